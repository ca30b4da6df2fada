// A view of an area that takes the whole app in one type rather than the interfaces it calls: only
// the app and the program see it.
#include "app/AppActions.h"

// The widget export reaching for the whole app rather than the interfaces it calls.
#include "app/AppActions.h"

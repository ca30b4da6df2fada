// A view of an area that reaches for the server's session: the area's include roots do not publish it.
#include "server/SessionStore.h"

// A view of an area that reaches for a service's implementation (the card picture cache) rather
// than its interface: the area's include roots publish only the app's interface.
#include "app/cardart/CardArtCache.h"

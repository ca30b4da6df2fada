// A view of an area that reaches for the data store: the area's include roots do not publish it.
#include "store/AppDataStore.h"

// A fixture of the layer check: the document, at the bottom, reaching up into an area.
#include "model/calendar/Clock.h"
#include "model/bills/BillsDue.h"

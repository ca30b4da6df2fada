// A fixture of the layer check: an area that includes what its table row names, and a file at the
// model's top, which no row names.
#include "model/bills/BillsDue.h"
#include "model/loans/InstallmentSchedule.h"
#include "model/document/AppData.h"
#include "model/Loose.h"

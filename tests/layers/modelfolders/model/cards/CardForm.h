// A fixture of the layer check: a model area that includes its own header, one of a folder its
// table row names, and one of a folder it does not name.
#include "model/cards/CardList.h"
#include "model/document/CreditLine.h"
#include "model/bills/BillStatus.h"

// A fixture of the layer check: an area that includes another area's header and its own.
#include "features/cards/CardsPage.h"
#include "features/transactions/TransactionsPage.h"

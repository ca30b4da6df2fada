#pragma once
// A fixture of the layer check: includes of its own area only.
#include "features/transactions/TransactionsRows.h"

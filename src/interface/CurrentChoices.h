#pragma once

#include "model/categories/CategoryLooks.h"
#include "model/currency/CurrencyLists.h"

namespace pennrook::app {

// What the process's stores hold now, for the model's pure functions, which never read them
// themselves (main thread).

// The shown document's names for built-in categories and the symbols and colours chosen for the
// active local account.
model::categories::CategoryLooks currentCategoryLooks();
// The display currency as money text uses it and as the user chose it.
model::currency::DisplayCodes currentDisplayCodes();

}  // namespace pennrook::app

/*
 * Reads the process-wide stores anew on each call and keeps nothing here, so a caller asks again
 * after a choice changes.
 */
#include "interface/CurrentChoices.h"

#include "currency/MoneyText.h"
#include "locale/AmountDisplayStore.h"
#include "model/categories/CategoryLabels.h"
#include "model/categories/CategoryOverrideStores.h"

namespace pennrook::app {

model::categories::CategoryLooks currentCategoryLooks()
{
    using namespace model::categories;
    return {CategoryOverridesStore::shared().overrides(), CategoryIconStore::shared().overrides(),
            CategoryColorStore::shared().overrides()};
}

model::currency::DisplayCodes currentDisplayCodes()
{
    // Only the first code is upper-cased here; the second stays as its store gives it.
    return {currency::displayCurrencyCode().toUpper(), locale::AmountDisplayStore::shared().currencyCode()};
}

}  // namespace pennrook::app

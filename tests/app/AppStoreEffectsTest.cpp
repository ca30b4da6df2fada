#include "app/AppStoreEffects.h"

#include "currency/FxContext.h"
#include "model/categories/CategoryLabels.h"
#include "locale/AmountDisplayStore.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace appStoreEffectsTest {

using pennrook::app::AppStoreEffects;
using pennrook::model::AppData;

namespace {

// The product's effects touch process-wide services; each case puts them back as it found them.
class ProductStoreEffects : public testsupport::TempHomeTest {
protected:
    void TearDown() override
    {
        pennrook::model::CategoryOverridesStore::shared().setOverrides({});
        pennrook::locale::AmountDisplayStore::shared().setCurrencyCode(displayCurrency);
        pennrook::currency::FxContext::shared().update([](const pennrook::currency::FxRates& held) {
            auto next = held;
            next.own.clear();
            return next;
        });
    }

    AppStoreEffects effects;
    const QString displayCurrency = pennrook::locale::AmountDisplayStore::shared().currencyCode();
};

}  // namespace

TEST_F(ProductStoreEffects, TheCategoryRenamesReachTheSharedLabels)
{
    pennrook::model::BuiltInCategoryOverrides renames;
    renames.expense.insert(QStringLiteral("food"), QStringLiteral("Groceries"));
    effects.setCategoryOverrides(renames);
    EXPECT_EQ(pennrook::model::CategoryOverridesStore::shared().overrides(), renames);
    EXPECT_EQ(pennrook::model::expenseCategoryLabel(QStringLiteral("food")), QStringLiteral("Groceries"));
}

TEST_F(ProductStoreEffects, TheDocumentsCurrenciesBecomeTheDisplayCurrencyAndTheOwnRates)
{
    auto& display = pennrook::locale::AmountDisplayStore::shared();
    auto& fx = pennrook::currency::FxContext::shared();
    display.setCurrencyCode(QStringLiteral("IDR"));

    AppData document = AppData::empty();
    document.mainCurrency = QStringLiteral("USD");
    document.currencyRates = QMap<QString, double>{{QStringLiteral("USD"), 16'000.0}};
    effects.applyDocumentCurrencies(document);
    EXPECT_EQ(display.currencyCode(), QStringLiteral("USD"));
    EXPECT_EQ(fx.rates().own, (QHash<QString, double>{{QStringLiteral("USD"), 16'000.0}}));

    // A main currency the table does not know is left alone; rates left out clear the own rates.
    document.mainCurrency = QStringLiteral("XQZ");
    document.currencyRates.reset();
    effects.applyDocumentCurrencies(document);
    EXPECT_EQ(display.currencyCode(), QStringLiteral("USD"));
    EXPECT_TRUE(fx.rates().own.isEmpty());
}

}  // namespace appStoreEffectsTest

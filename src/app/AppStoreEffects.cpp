#include "app/AppStoreEffects.h"

#include "currency/Currency.h"
#include "currency/FxContext.h"
#include "model/categories/CategoryLabels.h"
#include "ui/locale/AmountDisplayStore.h"

namespace pennrook::app {

void AppStoreEffects::scheduleWidgetSnapshot(const std::optional<model::AppData>& document)
{
    m_widgetSnapshot.schedule(document);
}

void AppStoreEffects::clearWidgetSnapshot()
{
    m_widgetSnapshot.clear();
}

void AppStoreEffects::prefetchCardArt(const QStringList& sources)
{
    m_cardArt.prefetch(sources);
}

void AppStoreEffects::resetCardArt(bool removeFromDisk)
{
    m_cardArt.reset(removeFromDisk);
}

void AppStoreEffects::setCategoryOverrides(const model::BuiltInCategoryOverrides& overrides)
{
    model::CategoryOverridesStore::shared().setOverrides(overrides);
}

void AppStoreEffects::applyDocumentCurrencies(const model::AppData& document)
{
    // The document's main currency becomes the display currency when the table knows it; the
    // display store's own assignment then moves the shared rates' main currency along.
    auto& display = locale::AmountDisplayStore::shared();
    if (document.mainCurrency && *document.mainCurrency != display.currencyCode().toUpper() &&
        currency::Currency::lookup(*document.mainCurrency))
        display.setCurrencyCode(*document.mainCurrency);

    QHash<QString, double> own;
    if (document.currencyRates)
        for (auto it = document.currencyRates->cbegin(); it != document.currencyRates->cend(); ++it)
            own.insert(it.key(), it.value());
    currency::FxContext::shared().update([&own](const currency::FxRates& held) {
        currency::FxRates next = held;
        next.own = own;
        return next;
    });
}

}  // namespace pennrook::app

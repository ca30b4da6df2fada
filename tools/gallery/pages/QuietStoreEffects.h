#pragma once

#include "model/AppData.h"
#include "model/categories/CategoryLabels.h"
#include "store/StoreEffects.h"

namespace pennrook::gallery {

// A store's outside effects for pictures: no widget snapshot, no card art fetched, no currencies
// applied; the document's category names are applied as the application does, so a page shows
// them (the gallery puts the shared names back before each shot).
struct QuietStoreEffects final : store::StoreEffects {
    void scheduleWidgetSnapshot(const std::optional<model::AppData>&) override {}
    void clearWidgetSnapshot() override {}
    void prefetchCardArt(const QStringList&) override {}
    void resetCardArt(bool) override {}
    void setCategoryOverrides(const model::BuiltInCategoryOverrides& overrides) override
    {
        model::CategoryOverridesStore::shared().setOverrides(overrides);
    }
    void applyDocumentCurrencies(const model::AppData&) override {}
};

}  // namespace pennrook::gallery

#pragma once

#include "model/document/AppDataFwd.h"
#include "store/StoreEffects.h"

namespace pennrook::gallery {

// A store's outside effects for pictures: no widget snapshot, no card art fetched, nothing applied
// beyond the store itself.
struct QuietStoreEffects final : store::StoreEffects {
    void scheduleWidgetSnapshot(const std::optional<model::AppData>&) override {}
    void clearWidgetSnapshot() override {}
    void prefetchCardArt(const QStringList&) override {}
    void resetCardArt(bool) override {}
    void setCategoryOverrides(const model::BuiltInCategoryOverrides&) override {}
    void applyDocumentCurrencies(const model::AppData&) override {}
};

}  // namespace pennrook::gallery

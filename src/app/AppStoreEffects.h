#pragma once

#include "store/StoreEffects.h"

namespace pennrook::app {

// The widget snapshot builder does not exist yet: it arrives with the widget export, which replaces
// this with the builder's schedule and clear. Until then a document change reaches no widget, on
// purpose.
struct NoWidgetSnapshotYet {
    void schedule(const std::optional<model::AppData>&) {}
    void clear() {}
};

// The product's store effects: the shared category renames, the shared exchange rates and the card
// picture cache for real, the widget snapshot through the placeholder above.
class AppStoreEffects final : public store::StoreEffects {
public:
    void scheduleWidgetSnapshot(const std::optional<model::AppData>& document) override;
    void clearWidgetSnapshot() override;
    void prefetchCardArt(const QStringList& sources) override;
    void resetCardArt(bool removeFromDisk) override;
    void setCategoryOverrides(const model::BuiltInCategoryOverrides& overrides) override;
    void applyDocumentCurrencies(const model::AppData& document) override;

private:
    NoWidgetSnapshotYet m_widgetSnapshot;
};

}  // namespace pennrook::app

#pragma once

#include "interface/WidgetSnapshotFeed.h"
#include "store/StoreEffects.h"

namespace pennrook::app {

// The product's store effects: the shared category renames, the shared exchange rates, the card
// picture cache and the widget snapshot, whose hooks the widget export hands in through the feed.
class AppStoreEffects final : public store::StoreEffects, public WidgetSnapshotFeed {
public:
    void setWidgetSnapshotHooks(WidgetSnapshotHooks hooks) override { m_widgetSnapshot = std::move(hooks); }

    void scheduleWidgetSnapshot(const std::optional<model::AppData>& document) override;
    void clearWidgetSnapshot() override;
    void prefetchCardArt(const QStringList& sources) override;
    void resetCardArt(bool removeFromDisk) override;
    void setCategoryOverrides(const model::BuiltInCategoryOverrides& overrides) override;
    void applyDocumentCurrencies(const model::AppData& document) override;

private:
    WidgetSnapshotHooks m_widgetSnapshot;
};

}  // namespace pennrook::app

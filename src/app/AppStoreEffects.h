#pragma once

#include "store/StoreEffects.h"

#include <functional>

namespace pennrook::app {

// Where the store's document reaches the widget snapshot. The builder lives in the widget export,
// above this layer, so the program hands its two operations in; until then a document change
// reaches no widget.
struct WidgetSnapshotHooks {
    std::function<void(const std::optional<model::AppData>&)> schedule;  // take this input, rebuild soon
    std::function<void()> clear;                                         // remove the widget files
};

// The product's store effects: the shared category renames, the shared exchange rates, the card
// picture cache and the widget snapshot.
class AppStoreEffects final : public store::StoreEffects {
public:
    void setWidgetSnapshotHooks(WidgetSnapshotHooks hooks) { m_widgetSnapshot = std::move(hooks); }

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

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

// The card-art cache does not exist yet: it arrives with the card forms and card art, which replace
// this with the cache's prefetch and reset. Until then no card picture is loaded or kept, so there
// is nothing to forget either.
struct NoCardArtCacheYet {
    void prefetch(const QStringList&) {}
    void reset(bool /*removeFromDisk*/) {}
};

// The product's store effects: the shared category renames and the shared exchange rates for real,
// the widget snapshot and the card-art cache through the placeholders above.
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
    NoCardArtCacheYet m_cardArt;
};

}  // namespace pennrook::app

#include "app/AppStoreEffects.h"

#include "app/cardart/CardArtCache.h"
#include "model/categories/CategoryLabels.h"
#include "model/document/AppData.h"
#include "store/prices/FxHistory.h"

namespace pennrook::app {

void AppStoreEffects::scheduleWidgetSnapshot(const std::optional<model::AppData>& document)
{
    if (m_widgetSnapshot.schedule) m_widgetSnapshot.schedule(document);
}

void AppStoreEffects::clearWidgetSnapshot()
{
    if (m_widgetSnapshot.clear) m_widgetSnapshot.clear();
}

void AppStoreEffects::prefetchCardArt(const QStringList& sources)
{
    CardArtCache::shared().prefetch(sources);
}

void AppStoreEffects::resetCardArt(bool removeFromDisk)
{
    // Only the shared cache is ever reset: the thumbnails' keys carry the account, and their
    // folder holds nothing but catalogue pictures.
    CardArtCache::shared().reset(removeFromDisk);
}

void AppStoreEffects::setCategoryOverrides(const model::BuiltInCategoryOverrides& overrides)
{
    model::categories::CategoryOverridesStore::shared().setOverrides(overrides);
}

void AppStoreEffects::applyDocumentCurrencies(const model::AppData& document)
{
    // The rate history keeps the shared rates: the document's main currency becomes the display
    // currency when the table knows it, and its own rates the shared own rates.
    store::FxHistory::shared().applyDocumentCurrencies(document);
}

}  // namespace pennrook::app

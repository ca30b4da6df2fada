#pragma once

#include "model/document/AppDataFwd.h"
#include "model/document/Categories.h"

#include <QtCore/QStringList>

#include <optional>

namespace pennrook::store {

// What the data store hands to the application's shared services when its document changes: the
// widget snapshot, the card-picture cache, the shared category renames and the document's own
// currency settings. Those services live in layers above the store, so the application passes them
// in when it creates a store. Every entry is required: an implementation that leaves one out does
// not compile, and a service that does not exist yet is an explicit no-op on the application's side
// (tests pass recorders).
//
// Called on the GUI thread only.
class StoreEffects {
public:
    virtual ~StoreEffects() = default;

    // The widget snapshot builder takes this document (or none) and schedules a rebuild.
    virtual void scheduleWidgetSnapshot(const std::optional<model::AppData>& document) = 0;
    // Removes the widget files (a household reset).
    virtual void clearWidgetSnapshot() = 0;
    // Loads these card pictures in the background.
    virtual void prefetchCardArt(const QStringList& sources) = 0;
    // Forgets every card picture, with the copies on disk when asked.
    virtual void resetCardArt(bool removeFromDisk) = 0;
    // The built-in category renames of a restored or server-confirmed document.
    virtual void setCategoryOverrides(const model::BuiltInCategoryOverrides& overrides) = 0;
    // The document's main currency and own exchange rates take effect (the display currency and the
    // shared rates); when that changes the rates, the process announces new rates.
    virtual void applyDocumentCurrencies(const model::AppData& document) = 0;
};

}  // namespace pennrook::store

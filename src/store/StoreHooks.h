#pragma once

#include "model/AppData.h"

#include <QtCore/QStringList>

#include <functional>
#include <optional>

namespace pennrook::store {

// What the data store hands to the application's shared services when its document changes: the
// widget snapshot, the card-picture cache, the shared category renames and the document's own
// currency settings. Those services live in layers above the store and install their entry points
// here once at start-up; an entry left empty does nothing (tests install recorders).
struct StoreHooks {
    // The widget snapshot builder takes this document (or none) and schedules a rebuild.
    std::function<void(const std::optional<model::AppData>&)> scheduleWidgetSnapshot;
    // Removes the widget files (a household reset).
    std::function<void()> clearWidgetSnapshot;
    // Loads these card pictures in the background.
    std::function<void(const QStringList& sources)> prefetchCardArt;
    // Forgets every card picture, with the copies on disk when asked.
    std::function<void(bool removeFromDisk)> resetCardArt;
    // The built-in category renames of a restored or server-confirmed document.
    std::function<void(const model::BuiltInCategoryOverrides&)> setCategoryOverrides;
    // The document's main currency and own exchange rates take effect (the display currency and the
    // shared rates); when that changes the rates, the process announces new rates.
    std::function<void(const model::AppData&)> applyDocumentCurrencies;
};

// The process's hooks (GUI thread).
StoreHooks& storeHooks();

}  // namespace pennrook::store

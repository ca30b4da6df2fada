#pragma once

#include "model/categories/CategoryCatalog.h"
#include "model/categories/CategoryStyle.h"
#include "interface/AppEvents.h"
#include "interface/RecordSave.h"
#include "ui/DesignTokens.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

namespace pennrook::app {
class AreaContext;
class CategoryActions;
class DocumentView;
}  // namespace pennrook::app

// What the category screens share: colours from the category styles, the redraw on every change
// they show, and starting an operation whose answer nobody waits for.
namespace pennrook::features::categories {

// What the category screens read and call: the category operations, the app's change signals (whose
// object also tells whether the app is still there) and the document bound at the moment, which
// changes with every account binding. A default one is a read-only screen.
struct CategoryViewParts {
    app::CategoryActions* categories = nullptr;
    QPointer<app::AppEvents> events;
    std::function<app::DocumentView*()> document;

    // The category operations while the app is there; none otherwise.
    app::CategoryActions* actions() const { return events ? categories : nullptr; }
    // The bound document while the app is there; none otherwise.
    app::DocumentView* store() const { return events && document ? document() : nullptr; }
};

// The parts of the app's context the category screens use.
CategoryViewParts categoryViewParts(app::AreaContext& context);

ui::AdaptiveColor colorOf(const model::categories::AdaptiveHex& hex);
// A palette entry by an index clamped into the palette.
ui::AdaptiveColor paletteColor(qint64 index);

// Calls `refresh` (on `owner`'s thread, while it lives, once per turn of the event loop) whenever
// what a category screen shows may have changed: the model's store or its document, the category
// names, symbols and colours, the language or the appearance.
void followCategoryChanges(QWidget* owner, const CategoryViewParts& parts, std::function<void()> refresh);

// Whether a sheet or a confirmation is on show (a closed one may wait for its deletion).
template <class Widget>
bool isOpen(const QPointer<Widget>& window)
{
    return window && window->isVisible();
}

// Starts an operation from a menu, a toggle or an arrow: it runs to its end on the GUI thread, and
// its answer is not used (the screen follows the document).
void runDetached(QCoro::Task<bool> operation);
// The answer of an operation that cannot run (the model is gone): false.
QCoro::Task<bool> refusedOperation();
// The answer of an edit sheet's save that cannot run: nothing saved, no reason to show.
QCoro::Task<app::RecordSaveResult> refusedSave();
// An operation that answers only whether it saved, as an edit sheet's save.
QCoro::Task<app::RecordSaveResult> asSheetSave(QCoro::Task<bool> operation);

}  // namespace pennrook::features::categories

#pragma once

#include "model/categories/CategoryCatalog.h"
#include "model/categories/CategoryStyle.h"
#include "ui/DesignTokens.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

namespace pennrook::app {
class AppActions;
}

// What the category screens share: colours from the category styles, the redraw on every change
// they show, and starting an operation whose answer nobody waits for.
namespace pennrook::features::categories {

ui::AdaptiveColor colorOf(const model::AdaptiveHex& hex);
// A palette entry by an index clamped into the palette.
ui::AdaptiveColor paletteColor(qint64 index);

// Calls `refresh` (on `owner`'s thread, while it lives, once per turn of the event loop) whenever
// what a category screen shows may have changed: the model's store or its document, the category
// names, symbols and colours, the language or the appearance.
void followCategoryChanges(QWidget* owner, app::AppActions* model, std::function<void()> refresh);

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

}  // namespace pennrook::features::categories

#pragma once

#include <QtCore/QString>

#include <functional>

class QAction;
class QMenu;

namespace pennrook::ui {

// A ticked item of a one-of-many menu choice. Picking another item calls `choose`; picking the
// current choice again does nothing: the item stays ticked and `choose` is not called, so a menu
// can never end up with no choice ticked. `title` is shown as it is ("&" included).
QAction* addMenuChoice(QMenu* menu, const QString& title, bool current, std::function<void()> choose);

}  // namespace pennrook::ui

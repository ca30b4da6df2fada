#include "ui/controls/MenuChoice.h"

#include "ui/PlainText.h"

#include <QtWidgets/QMenu>

namespace pennrook::ui {

QAction* addMenuChoice(QMenu* menu, const QString& title, bool current, std::function<void()> choose)
{
    QAction* action = menu->addAction(withoutMnemonics(title));
    action->setCheckable(true);
    action->setChecked(current);
    // A checkable action unticks itself when it is picked while ticked; the current choice puts
    // its tick back instead of being switched off.
    QObject::connect(action, &QAction::triggered, menu, [action, choose = std::move(choose)](bool on) {
        if (!on) {
            action->setChecked(true);
            return;
        }
        choose();
    });
    return action;
}

}  // namespace pennrook::ui

/*
 * Empties a layout from the front, treating each widget apart from the item that held it.
 */
#include "ui/layout/RetiredItems.h"

#include <QtWidgets/QLayout>
#include <QtWidgets/QWidget>

namespace pennrook::ui {

void retireLayoutItems(QLayout* layout, RetiredWidgets widgets, const QWidget* keep)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget(); w && w != keep) {
            w->hide();
            if (widgets == RetiredWidgets::leaveParent) w->setParent(nullptr);
            w->deleteLater();
        }
        // takeAt gave up ownership of the item.
        delete item;
    }
}

} // namespace pennrook::ui

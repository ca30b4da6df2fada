#pragma once

#include <QtCore/QRect>
#include <QtCore/QString>

class QWidget;

namespace pennrook::features::admin {

// A widget that paints its items itself (the rows of a list, the tiles of a map) and lists them in
// the accessibility tree: one button per item, named and described by the widget and pressed as a
// click on it would be. The widget derives from this too and calls `listPaintedItems` once.
class AdminPaintedItems {
public:
    virtual ~AdminPaintedItems() = default;
    virtual int paintedItemCount() const = 0;
    virtual QString paintedItemName(int item) const = 0;
    virtual QString paintedItemDescription(int item) const { return (void)item, QString(); }
    // The item's state in words ("Selected"), empty when it has none.
    virtual QString paintedItemValue(int item) const { return (void)item, QString(); }
    // In the widget's coordinates.
    virtual QRect paintedItemRect(int item) const = 0;
    virtual void pressPaintedItem(int item) = 0;
};

// Lets the accessibility tree find the items of every widget that is also `AdminPaintedItems`.
void listPaintedItems();

}  // namespace pennrook::features::admin

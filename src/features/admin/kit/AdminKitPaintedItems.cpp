/*
 * Gives assistive tools a list of buttons for a widget that draws its own items. Once the factory
 * is installed, asking Qt for such a widget's interface builds a list node, which makes item nodes
 * as they are asked for. An item node holds just the widget and an index and reads name, place and
 * validity from the widget at each call, so no copy can go stale. Registered item nodes belong to
 * Qt's interface cache, and the list node deletes them by id when it goes.
 */
#include "features/admin/kit/AdminKitPaintedItems.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtGui/QAccessible>
#include <QtWidgets/QAccessibleWidget>
#include <QtWidgets/QWidget>

namespace pennrook::features::admin {

namespace {

// A cross-cast between two unrelated bases of one object; it needs dynamic_cast because
// AdminPaintedItems is not a QObject. Null for a null widget or one that paints no items.
AdminPaintedItems* itemsOf(QWidget* widget) { return dynamic_cast<AdminPaintedItems*>(widget); }

class PaintedItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PaintedItemAccessible(QWidget* widget, int item) : m_widget(widget), m_item(item) {}

    // The widget is tested first because itemsOf gives null once it is gone. A node can outlive
    // its item: with index 4 it is invalid while the widget has 3 items and valid again when it
    // has 5.
    bool isValid() const override { return m_widget && m_item < itemsOf(m_widget)->paintedItemCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_widget ? m_widget->window()->windowHandle() : nullptr; }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override
    {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_widget); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid()) return {};
        if (t == QAccessible::Name) return itemsOf(m_widget)->paintedItemName(m_item);
        if (t == QAccessible::Description) return itemsOf(m_widget)->paintedItemDescription(m_item);
        if (t == QAccessible::Value) return itemsOf(m_widget)->paintedItemValue(m_item);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid()) return {};
        const QRect local = itemsOf(m_widget)->paintedItemRect(m_item);
        // The size stays and just the corner moves: in a widget at (100, 200) on screen, an item
        // at (0, 40) is reported at (100, 240).
        return QRect(m_widget->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invalid = !isValid();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Qt finds the press action through this cast; without it the item would be listed but
        // could not be pressed.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        // Validity is checked again here, since the items may have changed after the tool found
        // this node.
        if (name == pressAction() && isValid()) itemsOf(m_widget)->pressPaintedItem(m_item);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QWidget> m_widget;
    int m_item;
};

class PaintedItemsAccessible : public QAccessibleWidget {
public:
    explicit PaintedItemsAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::List) {}
    ~PaintedItemsAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(m_children)) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return itemsOf(widget())->paintedItemCount(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount()) return nullptr;
        // The same index gives the same node on every call, so a tool can compare and keep it. The
        // range check above comes first, as ids of items that have since dropped out remain in the
        // hash.
        if (const auto it = m_children.constFind(index); it != m_children.cend()) return QAccessible::accessibleInterface(*it);
        auto* item = new PaintedItemAccessible(widget(), index);
        m_children.insert(index, QAccessible::registerAccessibleInterface(item));
        return item;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Compares against nodes already handed out, so looking up a stranger creates nothing and
        // gives -1.
        for (auto it = m_children.cbegin(); it != m_children.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child) return it.key();
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
        // Where rectangles overlap, the item with the lowest index wins.
        for (int i = 0; i < childCount(); ++i)
            if (itemsOf(widget())->paintedItemRect(i).contains(local)) return child(i);
        return nullptr;
    }

private:
    mutable QHash<int, QAccessible::Id> m_children;
};

QAccessibleInterface* paintedItemsFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // Null for other widgets lets Qt go on to its remaining factories.
    return widget && itemsOf(widget) ? new PaintedItemsAccessible(widget) : nullptr;
}

}  // namespace

void listPaintedItems()
{
    // The initializer runs on the first call only, so every such widget may call this as it is
    // built.
    static const bool installed = [] {
        QAccessible::installFactory(&paintedItemsFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace pennrook::features::admin

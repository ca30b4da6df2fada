#pragma once

#include "features/categories/CategoryViewSupport.h"
#include "model/categories/CategoryCatalog.h"
#include "ui/controls/KitButton.h"
#include "ui/entry/EntrySheet.h"

#include <QtCore/QPointer>

#include <functional>

namespace pennrook::app {
}
namespace pennrook::ui {
class EntryGroup;
}

namespace pennrook::features::categories {

// The up and down buttons of a row that can move one place: each a chevron on a small circle,
// greyed while it cannot move that way. `moved` reports −1 for up and +1 for down.
class ReorderArrows : public QWidget {
    Q_OBJECT
public:
    ReorderArrows(bool canMoveUp, bool canMoveDown, const QString& name, QWidget* parent = nullptr);
    ui::KitButton* upButton() const { return m_up; }
    ui::KitButton* downButton() const { return m_down; }

Q_SIGNALS:
    void moved(int offset);

private:
    ui::KitButton* m_up;
    ui::KitButton* m_down;
};

// A row of the reorder and subcategory sheets: the symbol on its tile and the name, with arrows
// at the trailing end (and whatever the sheet puts before them).
QWidget* categoryRow(const QString& symbol, const ui::AdaptiveColor& color, const QString& label, QWidget* leading,
                     ReorderArrows* arrows, QWidget* parent);

// The sheet in which the user's own categories of a kind are put in order, one place per press.
// It keeps no list of its own: every change of the document redraws the rows in the stored order.
class CategoryReorderSheet : public ui::DetailSheet {
    Q_OBJECT
public:
    CategoryReorderSheet(CategoryViewParts parts, model::categories::CategoryKind kind, const QString& title, QWidget* parent = nullptr);

    QStringList keys() const { return m_keys; }
    ReorderArrows* arrows(int row) const;

private:
    void rebuild();

    CategoryViewParts m_parts;
    model::categories::CategoryKind m_kind;
    ui::EntryGroup* m_group = nullptr;
    QWidget* m_holder;
    QStringList m_keys;
    QList<ReorderArrows*> m_arrows;
};

}  // namespace pennrook::features::categories

#pragma once

#include "features/categories/CategoryViewSupport.h"
#include "ui/entry/EntrySheet.h"

#include <QtCore/QPointer>

#include <optional>

class QMenu;

namespace pennrook::app {
}
namespace pennrook::ui {
class EntryExtraChip;
class EntryGroup;
class EntryHint;
}  // namespace pennrook::ui

namespace pennrook::features::categories {

class CategoryEditSheet;
class ReorderArrows;

// The subcategories of one expense category: the document's list under the category's key, with
// each name's symbol and colour. A name is renamed (with its symbol and colour) from its row, moved
// with the arrows and deleted from its menu; the chip adds one. The list is read from the document
// on every change, never kept.
class SubcategorySheet : public ui::DetailSheet {
    Q_OBJECT
public:
    SubcategorySheet(CategoryViewParts parts, QString categoryKey, QString categoryLabel, QWidget* parent = nullptr);

    QString categoryKey() const { return m_categoryKey; }
    QStringList subcategories() const;

    // The rows as shown, for tests.
    QWidget* row(int index) const { return m_rows.value(index); }
    ReorderArrows* arrows(int index) const { return m_arrows.value(index); }
    ui::EntryExtraChip* addChip() const { return m_add; }
    ui::EntryHint* emptyHint() const { return m_empty; }
    // The menu a row offers (rename, delete).
    QMenu* rowMenu(int index);

    // The states the opener sees: the name whose rename sheet is open, whether the add sheet is.
    std::optional<QString> editing() const;
    bool isAdding() const;
    CategoryEditSheet* openSheet() const;

    void openRename(const QString& name);
    void openAdd();
    // Moves the row at `index` by `offset` places (the arrows' action).
    void moveSubcategory(int index, int offset);
    void deleteSubcategory(const QString& name);

private:
    void rebuild();

    CategoryViewParts m_parts;
    QString m_categoryKey;
    QWidget* m_holder;
    ui::EntryHint* m_empty;
    ui::EntryGroup* m_group = nullptr;
    ui::EntryExtraChip* m_add;
    QList<QWidget*> m_rows;
    QList<ReorderArrows*> m_arrows;
    QString m_editingName;
    QPointer<CategoryEditSheet> m_editSheet;
    QPointer<CategoryEditSheet> m_addSheet;
};

}  // namespace pennrook::features::categories

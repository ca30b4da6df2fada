#pragma once

#include "features/categories/CategoryViewSupport.h"
#include "model/categories/CategoryFilter.h"
#include "ui/entry/EntrySheet.h"

#include <QtCore/QPointer>

#include <functional>

namespace pennrook::app {
}
namespace pennrook::ui {
class AnimatedNumber;
class EntryHint;
class EntrySheetSwitch;
class KitSwitch;
class TileList;
}  // namespace pennrook::ui

namespace pennrook::features::categories {

// The sheet in which the user chooses which categories count towards the spending and income
// totals. It lists the categories of one kind with their totals in the period the transactions
// page shows, each with a switch that changes the document at once; the reset counts every category
// of both kinds again. Closing only closes: there is nothing to apply.
class TransactionsCategoryFilterSheet : public ui::EntrySheet {
    Q_OBJECT
public:
    using Entries = QList<model::categories::CategoryFilterEntry>;

    // `periodEntries` are the rows of the shown period; `allEntries` reads the whole merged list of
    // the current document (a category used in another period is listed too).
    TransactionsCategoryFilterSheet(CategoryViewParts parts, Entries periodEntries, std::function<Entries()> allEntries,
                                    const QString& periodLabel, model::SpendingType kind, QWidget* parent = nullptr);

    model::SpendingType kind() const { return m_kind; }
    void setKind(model::SpendingType kind);
    const model::categories::CategoryFilterFigures& figures() const { return m_figures; }

    ui::EntrySheetSwitch* kindSwitch() const { return m_switch; }
    ui::KitButton* resetButton() const { return m_reset; }
    ui::EntryHint* emptyHint() const { return m_empty; }
    QString countedText() const;
    QString allText() const;
    // The switch of a listed category.
    ui::KitSwitch* countSwitch(const QString& key) const;

    void reset();

private:
    void rebuild();

    CategoryViewParts m_parts;
    Entries m_period;
    std::function<Entries()> m_all;
    model::SpendingType m_kind;
    model::categories::CategoryFilterFigures m_figures;
    ui::EntrySheetSwitch* m_switch;
    ui::AnimatedNumber* m_counted;
    class OfAll;
    OfAll* m_of;
    ui::KitButton* m_reset;
    ui::EntryHint* m_empty;
    QWidget* m_rowsHolder;
    ui::TileList* m_rows = nullptr;
    QHash<QString, ui::KitSwitch*> m_switches;
};

}  // namespace pennrook::features::categories

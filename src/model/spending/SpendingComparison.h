#pragma once

#include "model/spending/SpendingDisplay.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

// The figures of the sheet that compares a period's spending (or income) with the period before:
// one row per category, per subcategory of a chosen category, or the entries of one subcategory.
namespace pennrook::model::spending {

// The sheet's level, decided by what is chosen: a category (key) and then a subcategory (the
// empty text standing for the entries without one).
struct ComparisonSelection {
    std::optional<QString> category;
    std::optional<QString> subcategory;
    bool operator==(const ComparisonSelection&) const = default;
};

struct ComparisonRow {
    QString id;         // category key, or subcategory ("" for none)
    double value = 0;   // the shown period's sum, base currency
    double before = 0;  // the previous period's sum
    bool operator==(const ComparisonRow&) const = default;
};

// A row's grouping key at a level: the category while none is chosen, else the subcategory ("" for
// none).
QString comparisonGroupKey(const SpendingDisplayEntry& entry, const ComparisonSelection& selection);

// The rows of the category or subcategory level: one per key of either period (a key of the
// previous period only still gets a row), larger `value` first, then larger `before`.
QList<ComparisonRow> comparisonRows(const QList<SpendingDisplayEntry>& entries,
                                    const QList<SpendingDisplayEntry>& previous,
                                    const ComparisonSelection& selection);

// The entries of the entry level: the shown period's entries of the chosen category and
// subcategory, newest first.
QList<SpendingDisplayEntry> comparisonEntries(const QList<SpendingDisplayEntry>& entries, const ComparisonSelection& selection);

// The bars' scale: the largest sum of either period over the rows, never below 1.
double comparisonBarScale(const QList<ComparisonRow>& rows);
// The filled width of a bar for a fraction of the offered width: 0 for nothing, else at least 4.
double comparisonBarWidth(double fraction, double offeredWidth);

// The chip beside a row's sum.
struct ComparisonChange {
    enum class Direction { equal, up, down };
    Direction direction = Direction::equal;
    double magnitude = 0;  // |value − before|, 0 when equal
    bool good = false;     // a fall of expenses or a rise of income
    bool operator==(const ComparisonChange&) const = default;
};
ComparisonChange comparisonChange(const ComparisonRow& row, SpendingType type);

// Going down a level: a row chosen on the category level picks the category, on the subcategory
// level the subcategory.
ComparisonSelection selectingComparison(const ComparisonSelection& selection, const QString& key);

}  // namespace pennrook::model::spending

#pragma once

#include "model/document/DocumentSettings.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

// The figures of the category filter: which categories of a kind are listed with their totals in
// the shown period, in which order, and how much of the period is counted.
namespace pennrook::model::categories {

// What the filter reads of a row of the merged spending list.
struct CategoryFilterEntry {
    SpendingType type = SpendingType::expense;
    QString category;
    double amount = 0;  // base currency
    bool operator==(const CategoryFilterEntry&) const = default;
};

struct CategoryFilterItem {
    QString key;
    double total = 0;  // in the period; 0 when the period has none
    bool counted = true;
    bool operator==(const CategoryFilterItem&) const = default;
};

struct CategoryFilterFigures {
    QList<CategoryFilterItem> items;
    double counted = 0;        // the period's total of the listed categories that are counted
    double all = 0;            // the period's total of every listed category
    bool anyExcluded = false;  // either kind has a category that is not counted (the reset applies)
};

using LabelCompare = std::function<int(const QString& a, const QString& b)>;

// Listed: every category of `kind` used anywhere in `everything`, and every not-counted one of
// `kind` (so it can be counted again after its last entry went), each once. Ordered by the period
// total, largest first; equal totals (categories without spending in the period among them) by
// their labels, compared with `compare` (negative: a first).
CategoryFilterFigures categoryFilterFigures(const QList<CategoryFilterEntry>& period,
                                            const QList<CategoryFilterEntry>& everything,
                                            const std::optional<ExcludedCategories>& excluded, SpendingType kind,
                                            const std::function<QString(const QString& key)>& labelOf,
                                            const LabelCompare& compare);

}  // namespace pennrook::model::categories

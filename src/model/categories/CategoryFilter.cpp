/*
 * Sums the period's amounts per category key, gathers the keys to list, sorts them by total and
 * label, then adds up the two figures over the sorted items. The period supplies only amounts; the
 * keys come from the not-counted ones and from `everything`. A key found only in the period is
 * therefore summed but not listed, and reaches neither figure.
 */
#include "model/categories/CategoryFilter.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>

namespace pennrook::model::categories {

CategoryFilterFigures categoryFilterFigures(const QList<CategoryFilterEntry>& period,
                                            const QList<CategoryFilterEntry>& everything,
                                            const std::optional<ExcludedCategories>& excluded, SpendingType kind,
                                            const std::function<QString(const QString& key)>& labelOf,
                                            const LabelCompare& compare)
{
    const QList<QString> notCounted =
        excluded ? (kind == SpendingType::income ? excluded->income : excluded->expense) : QList<QString>{};

    QHash<QString, double> totals;
    for (const CategoryFilterEntry& e : period)
        if (e.type == kind) totals[e.category] += e.amount;

    // The set answers whether a key is listed already, while the list keeps the order of first
    // appearance, which the stable sort preserves for keys equal in both total and label.
    QList<QString> keys;
    QSet<QString> seen;
    const auto list = [&](const QString& key) {
        if (!seen.contains(key)) {
            seen.insert(key);
            keys.append(key);
        }
    };
    for (const QString& key : notCounted) list(key);
    for (const CategoryFilterEntry& e : everything)
        if (e.type == kind) list(e.category);

    // Looked up once per key beforehand, so the sort does not call `labelOf` for each comparison.
    QHash<QString, QString> labels;
    for (const QString& key : keys) labels.insert(key, labelOf(key));
    std::stable_sort(keys.begin(), keys.end(), [&](const QString& a, const QString& b) {
        // A key without entries in the period reads as 0: with totals A 30, B none and C 30, A and
        // C come first, ordered by label, then B.
        const double ta = totals.value(a), tb = totals.value(b);
        if (ta != tb) return ta > tb;
        return compare(labels.value(a), labels.value(b)) < 0;
    });

    CategoryFilterFigures figures;
    for (const QString& key : keys) {
        const double total = totals.value(key);
        const bool counted = !notCounted.contains(key);
        figures.items.append({key, total, counted});
        figures.all += total;
        if (counted) figures.counted += total;
    }
    figures.anyExcluded = excluded && (!excluded->expense.isEmpty() || !excluded->income.isEmpty());
    return figures;
}

}  // namespace pennrook::model::categories

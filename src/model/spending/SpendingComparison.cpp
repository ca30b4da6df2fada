/*
 * Sums two periods' rows under a shared set of keys and turns each pair of sums into a row, a bar
 * width and a change chip. One ComparisonSelection decides both which rows take part and what they
 * are grouped by, and selectingComparison gives the selection for the next level down. Nothing is
 * kept between calls, so results depend on the arguments alone.
 */
#include "model/spending/SpendingComparison.h"

#include <QtCore/QHash>

#include <algorithm>
#include <cmath>

namespace pennrook::model::spending {

namespace {

bool belongs(const SpendingDisplayEntry& entry, const ComparisonSelection& selection)
{
    return !selection.category || entry.category() == *selection.category;
}

// Sums per key, with the keys in the order they first occur.
void sumInto(const QList<SpendingDisplayEntry>& list, const ComparisonSelection& selection, QHash<QString, double>& sums,
             QStringList& keys)
{
    for (const SpendingDisplayEntry& e : list) {
        if (!belongs(e, selection)) continue;
        const QString key = comparisonGroupKey(e, selection);
        auto it = sums.find(key);
        if (it == sums.end()) {
            sums.insert(key, e.amount);
            // The second period's pass starts with empty sums but a filled `keys`, so a key both
            // periods have must not be added again. The linear search runs just once per key and
            // period.
            if (!keys.contains(key)) keys.append(key);
        } else {
            *it += e.amount;
        }
    }
}

}  // namespace

QString comparisonGroupKey(const SpendingDisplayEntry& entry, const ComparisonSelection& selection)
{
    if (!selection.category) return entry.category();
    return entry.subcategory().value_or(QString());
}

QList<ComparisonRow> comparisonRows(const QList<SpendingDisplayEntry>& entries,
                                    const QList<SpendingDisplayEntry>& previous,
                                    const ComparisonSelection& selection)
{
    QHash<QString, double> current;
    QHash<QString, double> before;
    QStringList keys;
    sumInto(entries, selection, current, keys);
    sumInto(previous, selection, before, keys);
    QList<ComparisonRow> rows;
    rows.reserve(keys.size());
    for (const QString& key : std::as_const(keys)) rows.append({key, current.value(key, 0), before.value(key, 0)});
    // Sums of 50 before 10 and 50 before 30 put the second row first; full ties keep the order in
    // which their keys first occurred.
    std::stable_sort(rows.begin(), rows.end(), [](const ComparisonRow& a, const ComparisonRow& b) {
        if (a.value != b.value) return a.value > b.value;
        return a.before > b.before;
    });
    return rows;
}

QList<SpendingDisplayEntry> comparisonEntries(const QList<SpendingDisplayEntry>& entries, const ComparisonSelection& selection)
{
    QList<SpendingDisplayEntry> out;
    if (!selection.category || !selection.subcategory) return out;
    for (const SpendingDisplayEntry& e : entries)
        if (e.category() == *selection.category && e.subcategory().value_or(QString()) == *selection.subcategory)
            out.append(e);
    std::stable_sort(out.begin(), out.end(), spending::newestFirst);
    return out;
}

double comparisonBarScale(const QList<ComparisonRow>& rows)
{
    double scale = 1;
    for (const ComparisonRow& r : rows) scale = std::max({scale, r.value, r.before});
    return scale;
}

double comparisonBarWidth(double fraction, double offeredWidth)
{
    // Written as a negation so that NaN gives 0 as well. With 200 offered, a fraction of 0.01
    // gives 2 and is raised to 4, and 1.5 is cut to 200.
    if (!(fraction > 0)) return 0;
    return std::max(std::min(fraction, 1.0) * offeredWidth, 4.0);
}

ComparisonChange comparisonChange(const ComparisonRow& row, SpendingType type)
{
    const double d = row.value - row.before;
    // Sums less than half a hundredth apart count as equal, which hides the rounding left by
    // adding doubles.
    if (std::abs(d) < 0.005) return {};
    ComparisonChange c;
    c.direction = d > 0 ? ComparisonChange::Direction::up : ComparisonChange::Direction::down;
    c.magnitude = std::abs(d);
    // Expenses of 80 after 100 give down, 20 and good; the same fall of income is not good.
    c.good = type == SpendingType::expense ? d < 0 : d > 0;
    return c;
}

ComparisonSelection selectingComparison(const ComparisonSelection& selection, const QString& key)
{
    if (selection.category) return {selection.category, key};
    return {key, std::nullopt};
}

}  // namespace pennrook::model::spending

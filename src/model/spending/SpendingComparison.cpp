#include "model/spending/SpendingComparison.h"

#include <QtCore/QHash>

#include <algorithm>
#include <cmath>

namespace pennrook::model::SpendingComparison {

namespace {

bool belongs(const SpendingDisplayEntry& entry, const Selection& selection)
{
    return !selection.category || entry.category() == *selection.category;
}

// Sums per key, with the keys in the order they first occur.
void sumInto(const QList<SpendingDisplayEntry>& list, const Selection& selection, QHash<QString, double>& sums,
             QStringList& keys)
{
    for (const SpendingDisplayEntry& e : list) {
        if (!belongs(e, selection)) continue;
        const QString key = groupKey(e, selection);
        auto it = sums.find(key);
        if (it == sums.end()) {
            sums.insert(key, e.amount);
            if (!keys.contains(key)) keys.append(key);
        } else {
            *it += e.amount;
        }
    }
}

}  // namespace

QString groupKey(const SpendingDisplayEntry& entry, const Selection& selection)
{
    if (!selection.category) return entry.category();
    return entry.subcategory().value_or(QString());
}

QList<Row> comparisonRows(const QList<SpendingDisplayEntry>& entries, const QList<SpendingDisplayEntry>& previous,
                          const Selection& selection)
{
    QHash<QString, double> current;
    QHash<QString, double> before;
    QStringList keys;
    sumInto(entries, selection, current, keys);
    sumInto(previous, selection, before, keys);
    QList<Row> rows;
    rows.reserve(keys.size());
    for (const QString& key : std::as_const(keys)) rows.append({key, current.value(key, 0), before.value(key, 0)});
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.value != b.value) return a.value > b.value;
        return a.before > b.before;
    });
    return rows;
}

QList<SpendingDisplayEntry> entryList(const QList<SpendingDisplayEntry>& entries, const Selection& selection)
{
    QList<SpendingDisplayEntry> out;
    if (!selection.category || !selection.subcategory) return out;
    for (const SpendingDisplayEntry& e : entries)
        if (e.category() == *selection.category && e.subcategory().value_or(QString()) == *selection.subcategory)
            out.append(e);
    std::stable_sort(out.begin(), out.end(), SpendingDisplay::newestFirst);
    return out;
}

double barScale(const QList<Row>& rows)
{
    double scale = 1;
    for (const Row& r : rows) scale = std::max({scale, r.value, r.before});
    return scale;
}

double barWidth(double fraction, double offeredWidth)
{
    if (!(fraction > 0)) return 0;
    return std::max(std::min(fraction, 1.0) * offeredWidth, 4.0);
}

Change change(const Row& row, SpendingType type)
{
    const double d = row.value - row.before;
    if (std::abs(d) < 0.005) return {};
    Change c;
    c.direction = d > 0 ? Change::Direction::up : Change::Direction::down;
    c.magnitude = std::abs(d);
    c.good = type == SpendingType::expense ? d < 0 : d > 0;
    return c;
}

Selection selecting(const Selection& selection, const QString& key)
{
    if (selection.category) return {selection.category, key};
    return {key, std::nullopt};
}

}  // namespace pennrook::model::SpendingComparison

#include "model/spending/SpendingMonthIndex.h"

#include <algorithm>

namespace pennrook::model::spending {

SpendingMonthIndex::SpendingMonthIndex(const QList<SpendingDisplayEntry>& rows)
{
    // Neighbouring rows nearly always share a month: the hash is only asked when it changes, so
    // the pass makes one month key per run rather than one per row.
    QList<Run>* current = nullptr;
    QStringView currentMonth;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QStringView month = QStringView(rows[i].date()).left(7);
        if (!current || month != currentMonth) {
            current = &m_runs[month.toString()];
            currentMonth = month;
        }
        if (!current->isEmpty() && current->last().second == i) current->last().second = i + 1;
        else current->append({i, i + 1});
    }
}

QList<SpendingMonthIndex::Run> SpendingMonthIndex::runs(const QList<QString>& months) const
{
    QList<Run> out;
    QList<QString> seen;
    for (const QString& month : months) {
        if (seen.contains(month)) continue;
        seen.append(month);
        const auto it = m_runs.constFind(month);
        if (it != m_runs.cend()) out.append(*it);
    }
    // The runs of different months never overlap: ordering them by their start restores list order.
    std::sort(out.begin(), out.end());
    return out;
}

qsizetype SpendingMonthIndex::rowCount(const QList<Run>& runs)
{
    qsizetype n = 0;
    for (const Run& r : runs) n += r.second - r.first;
    return n;
}

}  // namespace pennrook::model::spending

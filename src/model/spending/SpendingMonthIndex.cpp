#include "model/spending/SpendingMonthIndex.h"

#include <QtCore/QDate>

#include <algorithm>

namespace pennrook::model::spending {

SpendingMonthIndex::SpendingMonthIndex(const QList<SpendingDisplayEntry>& rows)
{
    // Neighbouring rows nearly always share a month: the hash is only asked when it changes, so
    // the pass makes one month key per run rather than one per row. A row whose day number lies in
    // the month of the run is in it without a look at its date's text (a plain day's month is the
    // first 7 characters of its date); only the first row of a month, and a row without a plain
    // day, is read as text.
    //
    // The rows of the month met last run from `runStart` to the row being read; they are added to
    // its runs when another month comes (or the list ends), so a row costs only its day's test.
    QList<Run>* current = nullptr;
    QStringView currentMonth;
    qsizetype runStart = 0;
    qint64 monthFirst = 0;  // the day numbers of the run's month, [first, end); none when 0
    qint64 monthEnd = 0;
    const auto endRun = [&](qsizetype end) {
        if (!current || runStart == end) return;
        if (!current->isEmpty() && current->constLast().second == runStart) current->last().second = end;
        else current->append({runStart, end});
    };
    const model::spending::SpendingDisplayEntry* row = rows.constData();
    const qsizetype count = rows.size();
    for (qsizetype i = 0; i < count; ++i, ++row) {
        const qint64 day = row->julianDay();
        if (current && day != 0 && day >= monthFirst && day < monthEnd) continue;
        const QStringView month = QStringView(row->date()).left(7);
        if (!current || month != currentMonth) {
            endRun(i);
            current = &m_runs[month.toString()];
            currentMonth = month;
            runStart = i;
        }
        monthFirst = monthEnd = 0;
        if (day != 0) {
            const QDate date = QDate::fromJulianDay(day);
            const QDate first(date.year(), date.month(), 1);
            monthFirst = first.toJulianDay();
            monthEnd = first.addMonths(1).toJulianDay();
        }
    }
    endRun(count);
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

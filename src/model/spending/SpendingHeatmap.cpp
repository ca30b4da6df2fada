/*
 * Turns dated amounts into a twelve-month calendar grid with a shade level per day. Entries are
 * first summed per day, then the positive sums are sorted, and only then are cells filled, because
 * a day's level is its rank among the whole window's sums. Months are handled as one running
 * integer, so stepping across a year end is plain addition, and are turned back into text keys for
 * matching. Choosing the window's last month is a separate step whose result can be passed to the
 * build as its last month.
 */
#include "model/spending/SpendingHeatmap.h"

#include <QtCore/QHash>

#include <algorithm>

namespace pennrook::model::spending {

namespace {

struct Tally {
    double total = 0;
    int count = 0;
};

// The level of a positive total among the window's positive totals (ascending): by position, so a
// few very large days do not wash every other day out to the faintest shade.
int levelOf(double total, const QList<double>& positives)
{
    if (!(total > 0) || positives.isEmpty()) return 0;
    const qsizetype n = positives.size();
    // Counts the totals not above this one, so equal days share a level. The next line rounds 4p/n
    // up: with totals 10, 20, 30, 40 and 5000 the levels are 1, 2, 3, 4 and 4, and a single active
    // day gets 4.
    const qsizetype p = std::upper_bound(positives.cbegin(), positives.cend(), total) - positives.cbegin();
    const qsizetype level = (4 * p + n - 1) / n;
    return int(std::clamp<qsizetype>(level, 1, 4));
}

QString twoDigits(int n) { return QString::asprintf("%02d", n); }

}  // namespace

QList<SpendingHeatmap::Day> SpendingHeatmap::Month::days() const
{
    QList<Day> out;
    for (const Week& week : weeks)
        for (const auto& cell : week)
            if (cell) out.append(*cell);
    return out;
}

std::optional<int> SpendingHeatmap::monthIndex(QStringView key)
{
    const auto pieces = key.split(u'-', Qt::SkipEmptyParts);
    // Pieces after the second are ignored, which lets a day key through: "2024-05-17" gives 2024 *
    // 12 + 4 = 24292.
    if (pieces.size() < 2) return std::nullopt;
    const auto number = [](QStringView piece) -> std::optional<int> {
        if (piece.isEmpty() || piece.size() > 9) return std::nullopt;
        for (const QChar c : piece)
            if (c < u'0' || c > u'9') return std::nullopt;
        return piece.toInt();
    };
    const auto year = number(pieces[0]);
    const auto month = number(pieces[1]);
    if (!year || !month || *month < 1 || *month > 12) return std::nullopt;
    return *year * 12 + *month - 1;
}

QString SpendingHeatmap::monthKey(int index)
{
    // Floor division, so that an index before year 0 still names a month 1 to 12.
    const int year = index >= 0 ? index / 12 : -((-index + 11) / 12);
    const int month = index - year * 12 + 1;
    return QString::asprintf("%04d-%02d", year, month);
}

int SpendingHeatmap::daysInMonth(int year, int month)
{
    switch (month) {
    case 2: return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
    case 4: case 6: case 9: case 11: return 30;
    default: return 31;
    }
}

int SpendingHeatmap::weekdayOfFirst(int year, int month)
{
    static constexpr int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count with the previous year, so a leap day affects only the months
    // after it.
    const int y = month < 3 ? year - 1 : year;
    const int w = (y + y / 4 - y / 100 + y / 400 + t[month - 1] + 1) % 7;
    return w < 0 ? w + 7 : w;
}

SpendingHeatmap SpendingHeatmap::build(const QList<std::pair<QString, double>>& entries, const QString& lastMonth,
                                       const QString& today)
{
    const int last = monthIndex(lastMonth).value_or(monthIndex(today).value_or(0));
    const int first = last - 11;
    const QString firstKey = monthKey(first);
    const QString lastKey = monthKey(last);

    // Keyed by views into the callers' dates, which outlive the build: no text is copied per entry.
    QHash<QStringView, Tally> tallies;
    tallies.reserve(512);
    for (const auto& [date, amount] : entries) {
        if (date.size() < 10) continue;
        const QStringView day = QStringView(date).left(10);
        const QStringView month = day.left(7);
        // Zero-padded keys sort as text in calendar order, so no date is parsed per entry.
        if (month < QStringView(firstKey) || month > QStringView(lastKey)) continue;
        Tally& tally = tallies[day];
        tally.total += amount;
        tally.count += 1;
    }

    QList<double> positives;
    for (const Tally& t : std::as_const(tallies))
        if (t.total > 0) positives.append(t.total);
    std::sort(positives.begin(), positives.end());

    SpendingHeatmap map;
    map.activeDays = int(positives.size());
    map.months.reserve(12);
    for (int i = first; i <= last; ++i) {
        Month m;
        m.id = monthKey(i);
        m.year = i >= 0 ? i / 12 : -((-i + 11) / 12);
        m.month = i - m.year * 12 + 1;
        // Shifts Sunday-based weekdays to Monday-based blanks: March 2024 starts on a Friday (5),
        // so lead is 4 and (4 + 31 + 6) / 7 gives 5 weeks.
        const int lead = (weekdayOfFirst(m.year, m.month) + 6) % 7;
        const int days = daysInMonth(m.year, m.month);
        const int weeks = (lead + days + 6) / 7;
        m.weeks.resize(weeks);
        for (int k = 0; k < weeks; ++k) {
            for (int c = 0; c < 7; ++c) {
                const int d = 7 * k + c - lead + 1;
                if (d < 1 || d > days) continue;
                Day cell;
                cell.id = m.id + u'-' + twoDigits(d);
                cell.day = d;
                const auto it = tallies.constFind(QStringView(cell.id));
                if (it != tallies.cend()) {
                    cell.total = it->total;
                    cell.count = it->count;
                }
                cell.level = levelOf(cell.total, positives);
                cell.isToday = cell.id == today;
                cell.isFuture = today < cell.id;
                m.weeks[k][c] = std::move(cell);
            }
        }
        map.months.append(std::move(m));
    }
    return map;
}

QString SpendingHeatmap::endMonth(const QString& periodFirst, const QString& periodLast, const QString& todayMonth)
{
    const auto a = monthIndex(periodFirst);
    const auto b = monthIndex(periodLast);
    const auto t = monthIndex(todayMonth);
    if (!a || !b || !t) return todayMonth;
    int end = 0;
    if (*t < *a) end = *b;
    else if (*a > *t - 12) end = *t;
    else end = std::min(*t, *b);
    return monthKey(end);
}

}  // namespace pennrook::model::spending

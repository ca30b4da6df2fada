/*
 * Works out recurring due dates by arithmetic on a year, a month and a day, with date as the base
 * of the other builders. clampedDate first cuts the day to the month's length through daysInMonth,
 * which itself asks date for that month's last day. The occurrence rules form a candidate in the
 * current month or year and form it anew one period away when it falls on the wrong side of today
 * or the reference. An invalid QDate is the failure value passed up through these steps, and the
 * occurrence and counting rules turn it into today, the reference day or 0.
 */
#include "model/calendar/DueDates.h"

#include <algorithm>
#include <climits>

namespace pennrook::model::calendar {

namespace {

// Numbers from a document are not range-checked; beyond these bounds no calendar date can result,
// and keeping them here keeps the arithmetic below free of overflow.
constexpr qint64 bound = 1'000'000'000'000LL;

qint64 bounded(qint64 v)
{
    return std::clamp(v, -bound, bound);
}

// Rounds down where C++ division rounds toward zero. Month 0 needs this: floorDiv(-1, 12) is -1,
// the year before, while -1 / 12 is 0. `b` must not be 0.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

QDate dueOrToday(QDate d, const Clock& clock)
{
    return d.isValid() ? d : clock.today();
}

}  // namespace

// The day is cut from above only, so day 0 still reaches the month before. For 2023, 2, 31,
// daysInMonth(2023, 1) is 28 and the result is 28 February.
QDate clampedDate(qint64 year, qint64 month, qint64 day)
{
    return date(year, month, std::min(bounded(day), qint64(daysInMonth(year, month - 1))));
}

QDate addingDays(QDate d, qint64 days)
{
    if (!d.isValid()) return {};
    return d.addDays(bounded(days));
}

QDate date(qint64 year, qint64 month, qint64 day)
{
    year = bounded(year);
    month = bounded(month);
    day = bounded(day);
    // Whole years contained in the month number, counted from zero-based January. Month 14 of 2024
    // gives carry 1, so February 2025; month 0 gives carry -1, so December 2023.
    const qint64 carry = floorDiv(month - 1, 12);
    const qint64 y = year + carry;
    const qint64 m = month - 1 - carry * 12 + 1;
    // Must come before the casts below, as a year outside int would be changed by the narrowing.
    if (y < INT_MIN / 2 || y > INT_MAX / 2) return {};
    const QDate first(int(y), int(m), 1);
    if (!first.isValid()) return {};
    // The day is an offset from the 1st, which is what lets day 0 or day 40 run into a
    // neighbouring month.
    return first.addDays(day - 1);
}

int daysInMonth(qint64 year, qint64 monthIndex)
{
    // Index + 2 is the following month in one-based numbers, and its day 0 is the last day wanted:
    // index 1 asks for day 0 of March and gets 28 or 29 February.
    const QDate last = date(year, bounded(monthIndex) + 2, 0);
    return last.isValid() ? last.day() : 30;
}

qint64 daysBetween(QDate from, QDate to)
{
    if (!from.isValid() || !to.isValid()) return 0;
    return from.daysTo(to);
}

QDate latestOccurrence(Frequency frequency, qint64 day, std::optional<qint64> month, const Clock& clock)
{
    const QDate today = clock.today();
    const int y = today.year();
    const int m = today.month();
    if (frequency == Frequency::weekly) {
        // On a Wednesday (3) a Friday rule (5) gives -2, which becomes 5 days back. A match today
        // gives 0 and stays today.
        qint64 back = today.dayOfWeek() - bounded(day);
        if (back < 0) back += 7;
        return dueOrToday(addingDays(today, -back), clock);
    }
    if (frequency == Frequency::yearly && month) {
        QDate c = clampedDate(y, *month, day);
        if (c.isValid() && c > today) c = clampedDate(y - 1, *month, day);
        return dueOrToday(c, clock);
    }
    QDate c = clampedDate(y, m, day);
    // The candidate is clamped again for the earlier month, not moved back from the first one: on
    // 30 March a rule for day 31 goes from 31 March to the end of February. In January, month 0
    // becomes December of the year before.
    if (c.isValid() && c > today) c = clampedDate(y, m - 1, day);
    return dueOrToday(c, clock);
}

QDate nextOccurrence(Frequency frequency, qint64 day, std::optional<qint64> month,
                     std::optional<QDate> reference, const Clock& clock)
{
    // An invalid reference counts as none. This day is also the answer when no date can be formed,
    // unlike latestOccurrence, which falls back to today.
    const QDate from = reference && reference->isValid() ? *reference : clock.today();
    const int y = from.year();
    const int m = from.month();
    if (frequency == Frequency::weekly) {
        qint64 ahead = bounded(day) - from.dayOfWeek();
        if (ahead < 0) ahead += 7;
        const QDate d = addingDays(from, ahead);
        return d.isValid() ? d : from;
    }
    QDate c;
    if (frequency == Frequency::yearly && month) {
        c = clampedDate(y, *month, day);
        if (c.isValid() && c < from) c = clampedDate(y + 1, *month, day);
    } else {
        c = clampedDate(y, m, day);
        if (c.isValid() && c < from) c = clampedDate(y, m + 1, day);
    }
    return c.isValid() ? c : from;
}

QDate statementDate(qint64 statementDay, qint64 dueDay, const Clock& clock)
{
    const QDate today = clock.today();
    const int y = today.year();
    const int m = today.month();
    QDate due = clampedDate(y, m, dueDay);
    // Zero-based month of the next due date; once this month's due day has passed, the one-based
    // `m` is already the zero-based number of the next month.
    qint64 k = m - 1;
    if (due.isValid() && due < today) {
        due = clampedDate(y, m + 1, dueDay);
        k = m;
    }
    // A statement day later in the month than the due day belongs to the month before the payment.
    // With statement day 25, due day 10 and today 20 March, the next due date is 10 April and the
    // result is 25 March.
    if (statementDay > dueDay) k -= 1;
    return dueOrToday(clampedDate(y, k + 1, statementDay), clock);
}

qint64 daysUntilYearly(qint64 month, qint64 day, const Clock& clock)
{
    const QDate today = clock.today();
    QDate c = clampedDate(today.year(), month, day);
    if (c.isValid() && c < today) c = clampedDate(today.year() + 1, month, day);
    // If no date could be formed, `c` is invalid and daysBetween answers 0, the same as for a day
    // that is today.
    return daysBetween(today, c);
}

qint64 daysUntilWeekday(qint64 weekday, const Clock& clock)
{
    const qint64 d = bounded(weekday) - clock.today().dayOfWeek();
    return d < 0 ? d + 7 : d;
}

qint64 daysUntilMonthDay(qint64 day, const Clock& clock)
{
    const QDate today = clock.today();
    QDate c = clampedDate(today.year(), today.month(), day);
    if (c.isValid() && c < today) c = clampedDate(today.year(), today.month() + 1, day);
    return daysBetween(today, c);
}

namespace {

// Splits a day key at "-" (empty pieces dropped) into three decimal integers.
std::optional<std::array<qint64, 3>> dayKeyNumbers(QStringView text)
{
    const auto pieces = text.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (pieces.size() != 3) return std::nullopt;
    std::array<qint64, 3> out{};
    for (int i = 0; i < 3; ++i) {
        QStringView p = pieces[i];
        // One leading plus is accepted, so "+5" reads as 5; a second one fails the digit check
        // below. A minus cannot get here, since the split consumes it.
        if (p.startsWith(QLatin1Char('+'))) p = p.mid(1);
        if (p.isEmpty()) return std::nullopt;
        for (QChar c : p)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        bool ok = false;
        out[i] = p.toLongLong(&ok);
        // The text is digits by now, so this catches numbers too large for 64 bits.
        if (!ok) return std::nullopt;
    }
    return out;
}

}  // namespace

qint64 daysUntilDayKey(const QString& key, const Clock& clock)
{
    const auto n = dayKeyNumbers(QStringView(key).left(10));
    if (!n) return 0;
    const auto [year, month, day] = *n;
    if (month < 1 || month > 12 || day < 1 || day > 31) return 0;
    const QDate d = date(year, month, day);
    // date is lenient and rolls over, so the parts are compared with what was asked: 2023-02-30
    // comes back as 2 March and is refused.
    if (!d.isValid() || d.year() != year || d.month() != month || d.day() != day) return 0;
    return daysBetween(clock.today(), d);
}

}  // namespace pennrook::model::calendar

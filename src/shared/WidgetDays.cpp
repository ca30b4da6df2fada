/*
 * Turns day texts into dates and day counts in three steps: dayTextNumbers splits out the numbers,
 * lenientDay rolls them into a date, and daysUntilDay measures from the moment's local date.
 * Failure at any step reaches the caller as nullopt.
 */
#include "shared/WidgetDays.h"

#include <QtCore/QDateTime>

#include <limits>

namespace pennrook::shared {

namespace {

// Digits with an optional leading "+"; the 64-bit range, else nothing.
std::optional<qint64> widgetDayPiece(QStringView piece)
{
    if (piece.startsWith(u'+')) piece = piece.mid(1);
    if (piece.isEmpty()) return std::nullopt;
    qint64 value = 0;
    for (const QChar c : piece) {
        if (c < u'0' || c > u'9') return std::nullopt;
        const int digit = c.unicode() - u'0';
        // Tests before multiplying, so the signed value never overflows: at 922337203685477580 a
        // further 7 still fits, an 8 does not.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

QList<qint64> dayTextNumbers(QStringView text)
{
    QList<qint64> numbers;
    for (const QStringView piece : text.split(u'-', Qt::SkipEmptyParts))
        if (const auto n = widgetDayPiece(piece)) numbers << *n;
    return numbers;
}

std::optional<QDate> lenientDay(qint64 year, qint64 month, qint64 day)
{
    // Far beyond any date a snapshot holds, and well inside what QDate and int arithmetic reach.
    constexpr qint64 kYearReach = 1'000'000;
    constexpr qint64 kMonthReach = 12 * kYearReach;
    constexpr qint64 kDayReach = 366 * kYearReach;
    if (year < -kYearReach || year > kYearReach || month < -kMonthReach || month > kMonthReach
        || day < -kDayReach || day > kDayReach)
        return std::nullopt;
    const QDate first(int(year), 1, 1);
    if (!first.isValid()) return std::nullopt;
    // Starting from the 1st keeps addMonths from clamping to a shorter month. For 2025, 13, 0: 12
    // months on is 2026-01-01, then -1 day gives 2025-12-31.
    const QDate date = first.addMonths(int(month - 1)).addDays(day - 1);
    if (!date.isValid()) return std::nullopt;
    return date;
}

std::optional<QDate> widgetDay(QStringView dayText)
{
    // The cut can fall inside a time: "2025-1-6T10:00" leaves "6T1" as its last piece, which is
    // skipped, so only two numbers remain and there is no day.
    const QList<qint64> n = dayTextNumbers(dayText.left(10));
    if (n.size() != 3) return std::nullopt;
    return lenientDay(n[0], n[1], n[2]);
}

std::optional<int> daysUntilDay(QStringView dayText, const QDateTime& moment, const QTimeZone& zone)
{
    const std::optional<QDate> day = widgetDay(dayText);
    if (!day || !moment.isValid()) return std::nullopt;
    const QDate today = zone.isValid() ? moment.toTimeZone(zone).date() : moment.toLocalTime().date();
    return int(today.daysTo(*day));
}

}  // namespace pennrook::shared

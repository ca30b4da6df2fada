/*
 * Reads a day key in two steps: dayParts picks out the numbers, and dateFromDayKey lets QDate
 * decide whether they name a real day.
 */
#include "model/calendar/DayKeys.h"

#include <QtCore/QList>

namespace pennrook::model::calendar {

namespace {

std::optional<int> dayKeyNumber(QStringView piece)
{
    // Nine digits reach at most 999,999,999, which fits an int, so toInt cannot overflow.
    if (piece.isEmpty() || piece.size() > 9) return std::nullopt;
    for (const QChar c : piece)
        if (c < u'0' || c > u'9') return std::nullopt;
    return piece.toInt();
}

}  // namespace

std::optional<DayParts> dayParts(QStringView key)
{
    QList<int> numbers;
    // Pieces that are no number are skipped, not refused: "24-x-05-06" still gives 24, 5 and 6.
    for (const QStringView piece : key.left(10).split(u'-', Qt::SkipEmptyParts))
        if (const auto n = dayKeyNumber(piece)) numbers.append(*n);
    if (numbers.size() != 3) return std::nullopt;
    return DayParts{numbers[0], numbers[1], numbers[2]};
}

std::optional<QDate> dateFromDayKey(QStringView key)
{
    const auto parts = dayParts(key);
    if (!parts) return std::nullopt;
    const QDate date(parts->year, parts->month, parts->day);
    if (!date.isValid()) return std::nullopt;
    return date;
}

}  // namespace pennrook::model::calendar

#pragma once

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QStringView>
#include <QtCore/QTimeZone>

#include <optional>

class QDateTime;

namespace pennrook::shared {

// The numbers of a day or month text: the pieces between "-" (empty pieces dropped), each read as
// a whole decimal number with an optional leading "+" and nothing else, within the 64-bit range;
// a piece that is no such number is skipped. "2025-01-06" gives 2025, 1, 6; "2025-1-6" the same.
QList<qint64> dayTextNumbers(QStringView text);

// The calendar day of a year, month and day read leniently, as a calendar that rolls over does:
// month 13 is January of the next year, day 0 the last day of the month before, day 32 of January
// the 1st of February. Nothing for numbers no calendar reaches.
std::optional<QDate> lenientDay(qint64 year, qint64 month, qint64 day);

// The day of a day text: its first ten characters, which must hold exactly three numbers
// (`dayTextNumbers`), made into a day by `lenientDay`. "2025-01-06T10:00:00Z" is 6 January 2025;
// "2025/01/06" and "2025-01" are no day.
std::optional<QDate> widgetDay(QStringView dayText);

// Whole calendar days from the day of `moment` in `zone` to the day of `dayText`: 0 for the same
// day at any time of it, 1 for the next, negative for days before. Counted in days of the calendar,
// so a day-saving change never moves the count. Nothing when `dayText` holds no day.
std::optional<int> daysUntilDay(QStringView dayText, const QDateTime& moment,
                                const QTimeZone& zone = QTimeZone::systemTimeZone());

}  // namespace pennrook::shared

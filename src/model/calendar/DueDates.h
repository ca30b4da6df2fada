#pragma once

#include "model/calendar/Clock.h"
#include "model/calendar/Frequency.h"

#include <QtCore/QDate>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model::calendar {

// The due-date rules: they turn recurrence fields (a frequency, a day of the month or a weekday, a
// month) into calendar days, day counts and short texts; the bills and loans areas apply them to
// their records. Every rule is a pure function of its arguments and the clock (today, in the
// clock's time zone, Gregorian calendar).
//
// Dates are formed leniently from a year, a month and a day: month 13 is January of the next year,
// month 0 December of the year before, day 0 the last day of the month before. A day of the month
// beyond the month's length is clamped to its last day (31 falls on 30 April, 29 to 31 on 28 or 29
// February). Where no date can be formed at all (absurd numbers from a damaged document), today
// stands in, so every rule always answers.
//
// Stored weekday numbers run Monday = 1 to Sunday = 7, like QDate::dayOfWeek.

// The date of year y, month m (1-12, lenient), day d (lenient), or an invalid date when none can be
// formed.
QDate date(qint64 year, qint64 month, qint64 day);
// Days of month k + 1 of `year` (k zero-based: 0 is January; 12 is January of the next year);
// 30 when no such month can be formed.
int daysInMonth(qint64 year, qint64 monthIndex);
// Whole calendar days from `from` to `to`; 0 when either is not a date.
qint64 daysBetween(QDate from, QDate to);

// The latest date on or before today that satisfies the rule (yearly without a month counts as
// monthly). A card line's payment period is the day key of the monthly rule on its due day.
QDate latestOccurrence(Frequency frequency, qint64 day, std::optional<qint64> month = std::nullopt,
                       const Clock& clock = Clock::system());
// The next date on or after `reference` (today by default) that satisfies the rule.
QDate nextOccurrence(Frequency frequency, qint64 day, std::optional<qint64> month = std::nullopt,
                     std::optional<QDate> reference = std::nullopt, const Clock& clock = Clock::system());

// The date of `day` in year y, month m (lenient), the day clamped to the month's length.
QDate clampedDate(qint64 year, qint64 month, qint64 day);
// `d` moved by `days` (bounded), or an invalid date when `d` is not a date.
QDate addingDays(QDate d, qint64 days);

// The closing day of the statement that the next due date on or after today pays.
QDate statementDate(qint64 statementDay, qint64 dueDay, const Clock& clock = Clock::system());
// Days from today to the next `month`/`day` on or after today (29 February counts to 28 February
// in common years).
qint64 daysUntilYearly(qint64 month, qint64 day, const Clock& clock = Clock::system());
// Days from today to the next such weekday, 0 to 6.
qint64 daysUntilWeekday(qint64 weekday, const Clock& clock = Clock::system());
// Days from today to that day of this month, or of next month when this month's has passed.
qint64 daysUntilMonthDay(qint64 day, const Clock& clock = Clock::system());
// The display text of a "yyyy-MM-dd" key: day and month in the current year, else the full date;
// any other text comes back unchanged.
QString dayKeyLabel(const QString& key, const Clock& clock = Clock::system());
// Days from today to the day named by a "yyyy-MM-dd" key (its first 10 characters); 0 when the
// text names no real day.
qint64 daysUntilDayKey(const QString& key, const Clock& clock = Clock::system());
// "Day <n>" in the current language.
QString dayOfMonthLabel(qint64 day);
// "Every <weekday>" in the current language.
QString everyWeekdayLabel(qint64 weekday);

}  // namespace pennrook::model::calendar

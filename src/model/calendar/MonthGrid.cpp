/*
 * Maps between weekdays and calendar columns by arithmetic modulo 7, and uses the column of the
 * 1st to find where a month's grid begins.
 */
#include "model/calendar/MonthGrid.h"

namespace pennrook::model::calendar {

// With Sunday (7) first, column 0 gives 6 % 7 + 1 = 7 and column 1 gives 7 % 7 + 1 = 1, Monday.
int monthGridWeekday(int column) { return (kMonthGridFirstWeekday - 1 + column) % 7 + 1; }

// Adding 7 keeps the remainder from going negative: Wednesday gives (3 - 7 + 7) % 7 = 3.
int monthGridColumn(QDate day) { return (day.dayOfWeek() - kMonthGridFirstWeekday + 7) % 7; }

QDate monthGridStart(QDate dayOfMonth)
{
    if (!dayOfMonth.isValid()) return {};
    const QDate first(dayOfMonth.year(), dayOfMonth.month(), 1);
    // 1 May 2024 is a Wednesday in column 3, so its grid starts on Sunday 28 April.
    return first.addDays(-monthGridColumn(first));
}

}  // namespace pennrook::model::calendar

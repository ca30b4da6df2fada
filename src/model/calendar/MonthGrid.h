#pragma once

#include <QtCore/QDate>

// The weeks of a month as the app's month calendars lay them out: the bill calendar of the bills
// page and the date picker of every form. Both start their weeks on Sunday, the bill calendar's
// day, so that two calendars side by side never put a day in different columns.
namespace pennrook::model::calendar {

// The weekday of the first column, in Qt's numbering (Monday = 1 … Sunday = 7).
inline constexpr int kMonthGridFirstWeekday = Qt::Sunday;

// The weekday (Monday = 1 … Sunday = 7) of column `column` (0 to 6, from the leading edge).
int monthGridWeekday(int column);

// The column (0 to 6) of a day.
int monthGridColumn(QDate day);

// The first day the grid of a day's month shows: the 1st itself when it starts a week, else the
// start of its week in the month before. An invalid day gives an invalid day.
QDate monthGridStart(QDate dayOfMonth);

}  // namespace pennrook::model::calendar

#pragma once

#include "model/calendar/Clock.h"

#include <QtCore/QDate>
#include <QtCore/QString>

namespace pennrook::model {
struct Bill;
}

namespace pennrook::model::bills {

// The calendar's due-date rules applied to a bill's recurrence fields.

// The due date of the bill's current period, which may lie before today. Its day key identifies
// the period in the bill's `paidPeriods`.
QDate currentDueDate(const Bill& bill, const calendar::Clock& clock = calendar::Clock::system());
// Days from today to the current due date: negative when overdue, 0 on the due day.
qint64 daysUntilDue(const Bill& bill, const calendar::Clock& clock = calendar::Clock::system());
// Days from today to the bill's next due date on or after today (never negative for sane fields).
qint64 daysUntilNextDue(const Bill& bill, const calendar::Clock& clock = calendar::Clock::system());
// The bill's due text: the day and month of its current due date, or "Every <weekday>".
QString billDueLabel(const Bill& bill, const calendar::Clock& clock = calendar::Clock::system());

}  // namespace pennrook::model::bills

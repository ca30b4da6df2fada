#pragma once

#include "model/document/Bill.h"
#include "model/calendar/Clock.h"

namespace pennrook::model::bills {

// Whether the bill is paid for the period whose due date is `due` (its day key is in paidPeriods).
bool isPaidFor(const Bill& bill, QDate due);

// The number of overdue bills: current due date in this month, not paid for it, and before today.
// The sidebar shows it beside the bills page.
int overdueBillCount(const QList<Bill>& bills, const calendar::Clock& clock = calendar::Clock::system());

}  // namespace pennrook::model::bills

#pragma once

#include "model/document/Bill.h"
#include "model/calendar/Clock.h"

namespace pennrook::model::bills {

// Whether the bill is paid for the period whose due date is `due` (its day key is in paidPeriods).
bool isPaidFor(const Bill& bill, QDate due);

// The number of overdue bills: current due date in this month, not paid for it, and before today.
// The sidebar shows it beside the bills page.
int overdueBillCount(const QList<Bill>& bills, const calendar::Clock& clock = calendar::Clock::system());

// `overdueBillCount`, kept while the bills (the list itself) and the day are the ones it was counted
// for: the sidebar counts again on each of the store's signals after every edit, and an edit of a
// card or a goal leaves the bills as they were. Kept in the account's `KeptResultsOwner`; GUI thread
// only.
class KeptOverdueBills {
public:
    int count(const QList<Bill>& bills, const calendar::Clock& clock);

private:
    QList<Bill> m_bills;
    QDate m_day;
    int m_count = 0;
};

}  // namespace pennrook::model::bills

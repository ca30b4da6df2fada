#include "model/bills/BillsDue.h"

#include "model/cards/DueDates.h"

#include <algorithm>

namespace pennrook::model {

bool isPaidFor(const Bill& bill, QDate due)
{
    if (!bill.paidPeriods) return false;
    // Marks are appended as periods are paid: a recent period, when marked, is near the end.
    const QString key = dayKey(due);
    return std::find(bill.paidPeriods->crbegin(), bill.paidPeriods->crend(), key) != bill.paidPeriods->crend();
}

int overdueBillCount(const QList<Bill>& bills, const Clock& clock)
{
    const QDate today = clock.today();
    int count = 0;
    for (const Bill& bill : bills) {
        const QDate due = DueDates::currentDueDate(bill, clock);
        if (due.year() != today.year() || due.month() != today.month()) continue;
        if (isPaidFor(bill, due)) continue;
        if (DueDates::daysBetween(today, due) < 0) ++count;
    }
    return count;
}

}  // namespace pennrook::model

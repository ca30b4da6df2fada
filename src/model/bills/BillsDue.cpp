#include "model/bills/BillsDue.h"

#include "model/bills/BillStatus.h"
#include "model/calendar/DueDates.h"
#include "model/bills/BillDueDates.h"

namespace pennrook::model::bills {

bool isPaidFor(const Bill& bill, QDate due)
{
    return hasPaidPeriod(bill, calendar::dayKey(due));
}

int overdueBillCount(const QList<Bill>& bills, const calendar::Clock& clock)
{
    const QDate today = clock.today();
    int count = 0;
    for (const Bill& bill : bills) {
        const QDate due = currentDueDate(bill, clock);
        if (due.year() != today.year() || due.month() != today.month()) continue;
        if (isPaidFor(bill, due)) continue;
        if (calendar::daysBetween(today, due) < 0) ++count;
    }
    return count;
}

}  // namespace pennrook::model::bills

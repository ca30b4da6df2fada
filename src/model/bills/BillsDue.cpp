#include "model/bills/BillsDue.h"

#include "model/bills/BillStatus.h"
#include "model/calendar/DueDates.h"
#include "model/bills/BillDueDates.h"
#include "model/bills/BillsOrdering.h"

namespace pennrook::model::bills {

bool isPaidFor(const Bill& bill, QDate due)
{
    return hasPaidPeriod(bill, calendar::dayKey(due));
}

int overdueBillCount(const QList<Bill>& bills, const calendar::Clock& clock)
{
    return overduePeriodCount(billPeriods(bills, clock), clock);
}

int overduePeriodCount(const QList<BillPeriod>& periods, const calendar::Clock& clock)
{
    int count = 0;
    for (const BillPeriod& p : periods)
        if (isDueThisMonth(p, clock) && !p.paid && p.daysLeft < 0) ++count;
    return count;
}

}  // namespace pennrook::model::bills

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
    // Every bill at the same moment, whose day is found once: a count made across midnight does
    // not judge half of the bills by one day and half by the next.
    const calendar::Clock at = calendar::Clock::fixed(clock.now(), clock.timeZone());
    const QDate today = at.today();
    int count = 0;
    for (const Bill& bill : bills) {
        const QDate due = currentDueDate(bill, at);
        if (due.year() != today.year() || due.month() != today.month()) continue;
        if (isPaidFor(bill, due)) continue;
        if (calendar::daysBetween(today, due) < 0) ++count;
    }
    return count;
}

int KeptOverdueBills::count(const QList<Bill>& bills, const calendar::Clock& clock)
{
    const calendar::Clock at = calendar::Clock::fixed(clock.now(), clock.timeZone());
    const QDate today = at.today();
    if (m_day.isValid() && today == m_day && bills.isSharedWith(m_bills)) return m_count;
    m_count = overdueBillCount(bills, at);
    m_bills = bills;
    m_day = today;
    return m_count;
}

}  // namespace pennrook::model::bills

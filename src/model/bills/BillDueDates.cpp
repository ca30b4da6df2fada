#include "model/bills/BillDueDates.h"

#include "model/calendar/DueDates.h"
#include "model/document/Bill.h"

#include "locale/DateNames.h"

#include <algorithm>
#include <climits>

namespace pennrook::model::bills {

namespace {

int billDayNumber(qint64 v)
{
    return int(std::clamp<qint64>(v, INT_MIN, INT_MAX));
}

QDate billDueOrToday(QDate d, const calendar::Clock& clock)
{
    return d.isValid() ? d : clock.today();
}

}  // namespace

QDate currentDueDate(const Bill& bill, const calendar::Clock& clock)
{
    const QDate today = clock.today();
    switch (bill.frequency) {
    case BillFrequency::weekly: {
        // The latest occurrence, except in the first days of a month whose latest occurrence fell in
        // the month before: then the coming one, so that each month's bills belong to that month.
        const QDate p = calendar::latestOccurrence(BillFrequency::weekly, bill.dueDay, std::nullopt, clock);
        if (p.year() == today.year() && p.month() == today.month()) return p;
        const QDate next = p.addDays(7);
        return next.isValid() ? next : p;
    }
    case BillFrequency::yearly:
        if (bill.dueMonth && *bill.dueMonth != today.month())
            return billDueOrToday(calendar::addingDays(today, calendar::daysUntilYearly(*bill.dueMonth, bill.dueDay, clock)), clock);
        break;
    case BillFrequency::monthly: break;
    }
    return billDueOrToday(calendar::clampedDate(today.year(), today.month(), bill.dueDay), clock);
}

qint64 daysUntilDue(const Bill& bill, const calendar::Clock& clock)
{
    return calendar::daysBetween(clock.today(), currentDueDate(bill, clock));
}

qint64 daysUntilNextDue(const Bill& bill, const calendar::Clock& clock)
{
    if (bill.frequency == BillFrequency::yearly && bill.dueMonth) return calendar::daysUntilYearly(*bill.dueMonth, bill.dueDay, clock);
    if (bill.frequency == BillFrequency::weekly) return calendar::daysUntilWeekday(bill.dueDay, clock);
    return calendar::daysUntilMonthDay(bill.dueDay, clock);
}

QString billDueLabel(const Bill& bill, const calendar::Clock& clock)
{
    if (bill.frequency == BillFrequency::yearly && bill.dueMonth)
        return locale::formatDayMonth(billDayNumber(*bill.dueMonth), billDayNumber(bill.dueDay));
    if (bill.frequency == BillFrequency::weekly) return calendar::everyWeekdayLabel(bill.dueDay);
    // The day of the current period, which an unpaid bill is still due on once it has passed.
    const QDate d = currentDueDate(bill, clock);
    if (!d.isValid()) return locale::formatDayMonth(1, billDayNumber(bill.dueDay));
    return locale::formatDayMonth(d.month(), d.day());
}

}  // namespace pennrook::model::bills

/*
 * Lists the month's loan payments in two views: what is still due, at most one item per loan, and
 * what was paid, one item per paid row. Both draw their rows from the caller's `LoanRowSources`,
 * walk mortgages before plans and end in the same sort. The due view leaves the choice of payment
 * to the next-due functions; the paid view reads the rows itself.
 */
#include "model/loans/LoanPaymentsOfMonth.h"

#include "model/calendar/DueDates.h"
#include "model/document/AppData.h"
#include "model/loans/LoanNextDue.h"

#include <algorithm>

namespace pennrook::model::loans {

namespace {

QString loanMonthKey(const calendar::Clock& clock) { return calendar::dayKey(clock.today()).left(7); }

calendar::UpcomingItem loanItemOfDay(const QString& id, const QString& name, const QString& category, double amount,
                           const QString& date, const calendar::Clock& clock)
{
    return {id, name, category, amount, calendar::dayKeyLabel(date, clock), calendar::daysUntilDayKey(date, clock), std::nullopt};
}

// Stability keeps items with equal days left in the order they were added: mortgages before plans,
// each in document order.
void sortLoanItemsByDaysLeft(QList<calendar::UpcomingItem>& items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const calendar::UpcomingItem& a, const calendar::UpcomingItem& b) { return a.daysLeft < b.daysLeft; });
}

}  // namespace

QList<calendar::UpcomingItem> loanDueItemsThisMonth(const AppData& data, const LoanRowSources& rows, const calendar::Clock& clock)
{
    QList<calendar::UpcomingItem> items;
    for (const Mortgage& m : data.mortgages) {
        // The next-due function makes the same test, but its rows are an argument and would be
        // fetched first; skipping here spares building a schedule for a loan that is paid off.
        if (!(m.remainingBalance > 0)) continue;
        if (const auto due = mortgageNextDue(m, rows.mortgageRows(m), clock); due && isDueByThisMonth(*due, clock))
            items.append(loanItemOfDay(m.id, m.propertyName, calendar::UpcomingCategory::mortgage, due->amount, due->date, clock));
    }
    for (const Installment& plan : data.installments) {
        if (!(plan.remainingBalance > 0)) continue;
        if (const auto due = installmentNextDue(plan, rows.installmentRows(plan), clock); due && isDueByThisMonth(*due, clock))
            items.append(loanItemOfDay(plan.id, plan.name, calendar::UpcomingCategory::installment, due->amount, due->date, clock));
    }
    sortLoanItemsByDaysLeft(items);
    return items;
}

QList<calendar::UpcomingItem> paidLoanItemsThisMonth(const AppData& data, const LoanRowSources& rows, const calendar::Clock& clock)
{
    const QString month = loanMonthKey(clock);
    QList<calendar::UpcomingItem> items;
    // No balance test here, so the payment that cleared a loan still shows in its month. The row's
    // position goes into the item id, so a loan with two paid rows in the month gets two distinct
    // ids, such as "<id>-m3" and "<id>-m4".
    for (const Mortgage& m : data.mortgages)
        for (const auto& row : rows.mortgageRows(m))
            if (row.paid && row.date.startsWith(month))
                items.append(loanItemOfDay(m.id + QStringLiteral("-m") + QString::number(row.month), m.propertyName,
                                           calendar::UpcomingCategory::mortgage, row.amount, row.date, clock));
    for (const Installment& plan : data.installments)
        for (const auto& row : rows.installmentRows(plan))
            if (row.paid && !row.impliedPaid && row.date.startsWith(month))
                items.append(loanItemOfDay(plan.id + QLatin1Char('-') + row.id, plan.name, calendar::UpcomingCategory::installment,
                                           row.amount, row.date, clock));
    sortLoanItemsByDaysLeft(items);
    return items;
}

}  // namespace pennrook::model::loans

/*
 * Turns bills, loan payments and view options into the lists of the bills page. Bills are sorted
 * first, then narrowed and split by month and paid state, and the due and paid groups are each
 * merged with their loan payments. Because every step keeps the incoming order, the first sort
 * also settles ties in the merged rows. The setting that shows loans acts earlier, when the loan
 * lists are built.
 */
#include "model/bills/BillsSections.h"

#include "model/bills/BillStatus.h"
#include "platform/SoftAssert.h"
#include "platform/UserDefaults.h"

namespace pennrook::model::bills {

bool showLoansInBills(const platform::UserDefaults& defaults)
{
    return defaults.boolValue(kShowLoansInBillsKey, true);
}

void setShowLoansInBills(platform::UserDefaults& defaults, bool shown) { defaults.setBool(kShowLoansInBillsKey, shown); }

BillsLoanLists billsLoanLists(const AppData* data, bool loansShown, const loans::LoanRowSources& rows, const calendar::Clock& clock)
{
    if (!data || !loansShown) return {};
    return {BillsLoanPayment::all(*data, rows, clock), BillsLoanPayment::paidThisMonth(*data, rows, clock)};
}

BillsSections billsSections(const QList<Bill>& bills, const BillsLoanLists& loans, const BillsListOptions& options,
                            const calendar::Clock& clock, const QLocale& locale)
{
    return billsSections(bills, billPeriods(bills, clock), loans, options, clock, locale);
}

BillsSections billsSections(const QList<Bill>& bills, const QList<BillPeriod>& periods, const BillsLoanLists& loans,
                            const BillsListOptions& options, const calendar::Clock& clock, const QLocale& locale)
{
    // On a size mismatch the periods are worked out again from the bills. That call passes lists
    // of equal length, so it comes back here at most once.
    PENNROOK_ASSERT(periods.size() == bills.size(), return billsSections(bills, loans, options, clock, locale));
    const QDate today = clock.today();

    QList<Bill> dueBills, paidBills;
    // Each day count sits at the same index as its bill, so the two lists must be appended to
    // together.
    QList<qint64> dueDays, paidDays;
    BillsSections sections;
    for (const qsizetype i : sortedBillPositions(bills, periods, options.sort, locale)) {
        const Bill& b = bills[i];
        const BillPeriod& p = periods[i];
        const bool thisMonth = p.due.year() == today.year() && p.due.month() == today.month();
        // The paid filter keeps only this month's bills; the day and category narrow further.
        if (options.filter != BillsFilter::all && !(thisMonth && p.paid == (options.filter == BillsFilter::paid)))
            continue;
        // A chosen day also drops bills of other months, so the 15th of this month never brings in
        // a bill due on the 15th of the next.
        if (options.selectedDueDay && !(thisMonth && p.due.day() == *options.selectedDueDay)) continue;
        if (options.selectedCategory && b.category != *options.selectedCategory) continue;
        // Paid and unpaid bills of other months go into one list, in sorted order.
        if (!thisMonth) {
            sections.otherMonthBills.append(b);
        } else if (p.paid) {
            paidBills.append(b);
            paidDays.append(p.daysLeft);
        } else {
            dueBills.append(b);
            dueDays.append(p.daysLeft);
        }
    }

    // The paid filter isn't tested here, because the calls below already choose between the due
    // and paid lists.
    const auto loanPasses = [&](const BillsLoanPayment& l) {
        if (options.selectedDueDay && l.dueDate.day() != *options.selectedDueDay) return false;
        return !options.selectedCategory || l.item.category == *options.selectedCategory;
    };
    const auto appendRows = [&](const QList<Bill>& rowBills, const QList<qint64>& days,
                                const QList<BillsLoanPayment>& candidates) {
        QList<BillsLoanPayment> rowLoans;
        for (const BillsLoanPayment& l : candidates)
            if (loanPasses(l)) rowLoans.append(l);
        // Positions refer to the narrowed lists, so `rowLoans` has to be complete before this
        // call.
        for (const qsizetype i : payableRowPositions(rowBills, days, rowLoans, options.sort, locale)) {
            if (i < rowBills.size())
                sections.rows.append({rowBills[i]});
            else
                sections.rows.append({rowLoans[i - rowBills.size()]});
        }
    };
    // Each group is sorted by itself and due rows are appended first, so under `all` a large paid
    // amount still comes after a small due one.
    if (options.filter != BillsFilter::paid) appendRows(dueBills, dueDays, loans.due);
    if (options.filter != BillsFilter::unpaid) appendRows(paidBills, paidDays, loans.paid);
    return sections;
}

bool billsPageHasAnything(const QList<Bill>& bills, const BillsLoanLists& loans)
{
    // No options are taken into account, so a filter that matches nothing doesn't make this false.
    return !bills.isEmpty() || !loans.due.isEmpty() || !loans.paid.isEmpty();
}

}  // namespace pennrook::model::bills

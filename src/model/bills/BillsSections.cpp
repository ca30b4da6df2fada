#include "model/bills/BillsSections.h"

#include "model/bills/BillStatus.h"
#include "platform/UserDefaults.h"

namespace pennrook::model {

bool showLoansInBills(const platform::UserDefaults& defaults)
{
    return defaults.boolValue(kShowLoansInBillsKey, true);
}

void setShowLoansInBills(platform::UserDefaults& defaults, bool shown) { defaults.setBool(kShowLoansInBillsKey, shown); }

BillsLoanLists billsLoanLists(const AppData* data, bool loansShown, const LoanRowSources& rows, const Clock& clock)
{
    if (!data || !loansShown) return {};
    return {BillsLoanPayment::all(*data, rows, clock), BillsLoanPayment::paidThisMonth(*data, rows, clock)};
}

BillsSections billsSections(const QList<Bill>& bills, const BillsLoanLists& loans, const BillsListOptions& options,
                            const Clock& clock, const QLocale& locale)
{
    const QList<Bill> visible = filteredBills(sortedBills(bills, options.sort, clock, locale), options.filter, clock);

    QList<Bill> dueBills;
    QList<Bill> paidBills;
    BillsSections sections;
    for (const Bill& b : visible) {
        if (options.selectedCategory && b.category != *options.selectedCategory) continue;
        const BillPeriod p = billPeriod(b, clock);
        const bool thisMonth = isDueThisMonth(p, clock);
        if (options.selectedDueDay && !(thisMonth && p.due.day() == *options.selectedDueDay)) continue;
        if (!thisMonth)
            sections.otherMonthBills.append(b);
        else if (p.paid)
            paidBills.append(b);
        else
            dueBills.append(b);
    }

    const auto loanPasses = [&](const BillsLoanPayment& l) {
        if (options.selectedDueDay && l.dueDate.day() != *options.selectedDueDay) return false;
        return !options.selectedCategory || l.item.category == *options.selectedCategory;
    };
    QList<BillsLoanPayment> dueLoans;
    QList<BillsLoanPayment> paidLoans;
    if (options.filter != BillsFilter::paid)
        for (const BillsLoanPayment& l : loans.due)
            if (loanPasses(l)) dueLoans.append(l);
    if (options.filter != BillsFilter::unpaid)
        for (const BillsLoanPayment& l : loans.paid)
            if (loanPasses(l)) paidLoans.append(l);

    if (options.filter != BillsFilter::paid)
        sections.rows = payableRows(dueBills, dueLoans, options.sort, clock, locale);
    if (options.filter != BillsFilter::unpaid)
        sections.rows += payableRows(paidBills, paidLoans, options.sort, clock, locale);
    return sections;
}

bool billsPageHasAnything(const QList<Bill>& bills, const BillsLoanLists& loans)
{
    return !bills.isEmpty() || !loans.due.isEmpty() || !loans.paid.isEmpty();
}

}  // namespace pennrook::model

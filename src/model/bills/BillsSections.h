#pragma once

#include "model/document/AppDataFwd.h"
#include "model/calendar/Clock.h"
#include "model/bills/BillsLoanPayment.h"
#include "model/bills/BillsOrdering.h"

#include <QtCore/QList>
#include <QtCore/QLocale>
#include <QtCore/QString>

#include <optional>

namespace pennrook::platform {
class UserDefaults;
}

namespace pennrook::model::bills {

// The bills page's one remembered choice: whether loan payments are listed, counted and kept in
// the paid history among the bills. On unless the user switched it off.
inline const QString kShowLoansInBillsKey = QStringLiteral("bills.showLoansInBills");
bool showLoansInBills(const platform::UserDefaults& defaults);
void setShowLoansInBills(platform::UserDefaults& defaults, bool shown);

// The loan payments of this month as the bills page lists them: none without a document or while
// loans are not shown among the bills.
struct BillsLoanLists {
    QList<BillsLoanPayment> due;   // unpaid
    QList<BillsLoanPayment> paid;

    QList<BillsLoanPayment> joined() const { return due + paid; }
};
BillsLoanLists billsLoanLists(const AppData* data, bool loansShown, const loans::LoanRowSources& rows, const calendar::Clock& clock);

// The view state that narrows the lists of the bills page.
struct BillsListOptions {
    BillsSort sort = BillsSort::dueDate;
    BillsFilter filter = BillsFilter::all;
    std::optional<int> selectedDueDay;  // a day of the current month chosen in the calendar
    std::optional<QString> selectedCategory;
};

// What the main column of the bills page lists.
struct BillsSections {
    QList<BillsPayableRow> rows;   // the due-payment cards: due rows, then paid rows (per filter)
    QList<Bill> otherMonthBills;   // bills whose current period is in another month; none with a day chosen

    bool operator==(const BillsSections&) const = default;
};

// The list pipeline: the bills in `sortedBills` order, narrowed by the paid filter, the chosen day
// and the chosen category, split into the due and paid bills of this month (merged with the loan
// payments passing the same tests into payable rows) and the bills of other months.
BillsSections billsSections(const QList<Bill>& bills, const BillsLoanLists& loans, const BillsListOptions& options,
                            const calendar::Clock& clock, const QLocale& locale = QLocale());
// The same, from each bill's current period as `billPeriods(bills, clock)` gives them (one redraw
// works them out once for the lists, the calendar and the overdue count).
BillsSections billsSections(const QList<Bill>& bills, const QList<BillPeriod>& periods, const BillsLoanLists& loans,
                            const BillsListOptions& options, const calendar::Clock& clock, const QLocale& locale = QLocale());

// Whether the page has anything to list (otherwise it shows its empty state).
bool billsPageHasAnything(const QList<Bill>& bills, const BillsLoanLists& loans);

}  // namespace pennrook::model::bills

#pragma once

#include "model/document/AppDataFwd.h"
#include "model/calendar/Clock.h"
#include "model/loans/InstallmentSchedule.h"
#include "model/loans/MortgageScheduleRows.h"
#include "model/calendar/UpcomingItem.h"

#include <QtCore/QList>

#include <functional>

namespace pennrook::model::loans {

// Where the schedule rows of loans come from. The bills pages pass the data store's caches, so a
// redraw never rebuilds a schedule of an unchanged loan.
struct LoanRowSources {
    std::function<QList<MortgageMonthlyRow>(const Mortgage&)> mortgageRows;
    std::function<QList<InstallmentMonthlyRow>(const Installment&)> installmentRows;
};

// The loan payments still to be made by the end of this month, fewest days first (stable): for each
// mortgage, then each plan, with a balance left, its next due (`mortgageNextDue`,
// `installmentNextDue`) when it falls in this month or, overdue, before it; so the bills page shows
// the same payment as the loan's page and the upcoming dues. A month the schedule counts as paid
// only because the remaining balance implies it (`impliedPaid`) is paid here too, so it is not
// listed, though it is no paid payment either (below). The item id is the loan's id.
QList<calendar::UpcomingItem> loanDueItemsThisMonth(const AppData& data, const LoanRowSources& rows, const calendar::Clock& clock);
// The loan payments of this month already paid, fewest days first (stable): every paid mortgage
// row of this month ("<id>-m<month>"), then every installment month paid by the user, not only by
// implication ("<id>-<row id>"); every loan takes part, whatever its balance.
QList<calendar::UpcomingItem> paidLoanItemsThisMonth(const AppData& data, const LoanRowSources& rows, const calendar::Clock& clock);

}  // namespace pennrook::model::loans

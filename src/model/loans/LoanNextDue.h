#pragma once

#include "model/calendar/Clock.h"
#include "model/document/Installment.h"
#include "model/document/Mortgage.h"
#include "model/loans/InstallmentSchedule.h"
#include "model/loans/MortgageScheduleRows.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model::loans {

// The payment a loan is due next: the one answer the loan's page, the bills page, the upcoming
// dues (Due soon), the widget and the reminders all show. It is the first month of the schedule
// not paid, wherever it falls: a month whose day has passed stays due, and reads overdue, until it
// is ticked; it never gives way to a later month of the calendar. A loan without schedule rows is
// due on its next due day on or after today. Nothing once no balance remains, or every row is paid.
struct LoanNextDue {
    QString date;  // "yyyy-MM-dd"
    double amount = 0;
    std::optional<QString> rowId;  // the schedule row the payment ticks; none without rows
    bool operator==(const LoanNextDue&) const = default;
};

std::optional<LoanNextDue> mortgageNextDue(const Mortgage& mortgage, const QList<MortgageMonthlyRow>& rows,
                                           const calendar::Clock& clock);
std::optional<LoanNextDue> installmentNextDue(const Installment& plan, const QList<InstallmentMonthlyRow>& rows,
                                              const calendar::Clock& clock);

// Whether a next due falls in today's month or before it: the bills page lists it then, an
// overdue month of an earlier month as much as this month's.
bool isDueByThisMonth(const LoanNextDue& due, const calendar::Clock& clock);

}  // namespace pennrook::model::loans

/*
 * Words the due day by payment frequency, because dueDay holds a weekday for weekly mortgages and
 * a day of the month otherwise.
 */
#include "model/loans/MortgageDueLabel.h"

#include "model/calendar/DueDates.h"
#include "model/document/Mortgage.h"

namespace pennrook::model::loans {

QString mortgageDueLabel(const Mortgage& mortgage)
{
    if (mortgage.paymentFrequency == MortgagePaymentFrequency::weekly) return calendar::everyWeekdayLabel(mortgage.dueDay);
    return calendar::dayOfMonthLabel(mortgage.dueDay);
}

}  // namespace pennrook::model::loans

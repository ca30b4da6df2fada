/*
 * Picks one next payment per loan in three steps: no due without a balance, else the first row
 * still to pay, else, for a loan without rows, a date from its due day. The row finders and the
 * payment amounts come from the schedule code, so this code decides only which source applies.
 * `isDueByThisMonth` then tests the result against the clock's month.
 */
#include "model/loans/LoanNextDue.h"

#include "model/calendar/DueDates.h"
#include "model/loans/InstallmentList.h"
#include "model/loans/MortgageDetailFigures.h"

namespace pennrook::model::loans {

namespace {

// The row the loan's page names as its next payment, as the due of every other place.
template <class Row>
std::optional<LoanNextDue> dueOfRow(const QList<Row>& rows, std::optional<qsizetype> index)
{
    // No index means no row is left to pay. The loan then has no due even if a balance remains,
    // since `unscheduled` serves only loans with an empty row list.
    if (!index) return std::nullopt;
    const Row& row = rows.at(*index);
    return LoanNextDue{row.date, row.amount, row.id};
}

std::optional<LoanNextDue> unscheduled(calendar::Frequency frequency, qint64 dueDay, double amount, const calendar::Clock& clock)
{
    const QDate due = calendar::nextOccurrence(frequency, dueDay, std::nullopt, std::nullopt, clock);
    if (!due.isValid()) return std::nullopt;
    return LoanNextDue{calendar::dayKey(due), amount, std::nullopt};
}

}  // namespace

std::optional<LoanNextDue> mortgageNextDue(const Mortgage& mortgage, const QList<MortgageMonthlyRow>& rows,
                                           const calendar::Clock& clock)
{
    // The negated test also turns away a NaN balance, which `<= 0` would let through.
    if (!(mortgage.remainingBalance > 0)) return std::nullopt;
    if (!rows.isEmpty()) return dueOfRow(rows, firstUnpaidMortgageRow(rows));
    const bool weekly = mortgage.paymentFrequency == MortgagePaymentFrequency::weekly;
    return unscheduled(weekly ? calendar::Frequency::weekly : calendar::Frequency::monthly, mortgage.dueDay,
                       mortgageNextPaymentAmount(mortgage, clock), clock);
}

std::optional<LoanNextDue> installmentNextDue(const Installment& plan, const QList<InstallmentMonthlyRow>& rows,
                                              const calendar::Clock& clock)
{
    if (!(plan.remainingBalance > 0)) return std::nullopt;
    // A month covered only by the remaining balance still has to be paid.
    if (!rows.isEmpty()) return dueOfRow(rows, nextInstallmentRowIndex(rows));
    return unscheduled(calendar::Frequency::monthly, plan.dueDay, plan.monthlyInstallment, clock);
}

bool isDueByThisMonth(const LoanNextDue& due, const calendar::Clock& clock)
{
    // Compares only the "yyyy-MM" part, where text order is date order: on 2025-03-10 a due of
    // "2025-02-27" or "2025-03-31" passes and "2025-04-01" does not.
    return QStringView(due.date).left(7) <= QStringView(calendar::dayKey(clock.today())).left(7);
}

}  // namespace pennrook::model::loans

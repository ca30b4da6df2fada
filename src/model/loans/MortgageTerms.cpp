/*
 * Checks whether a mortgage's terms would repay it and words the problems found. The check plans a
 * schedule on a copy of the mortgage, expands it into rows and takes the last row's balance as
 * what stays owed. A mortgage without a schedule is put through it with a single tier drawn from
 * its own figures. The text functions turn the results into localised sentences.
 */
#include "model/loans/MortgageTerms.h"

#include "model/loans/MortgageChanges.h"
#include "model/loans/MortgageScheduleRows.h"
#include "model/loans/RateScheduleDrafts.h"

#include "currency/MoneyText.h"
#include "locale/Localize.h"

#include <QtCore/QStringList>

namespace pennrook::model::loans {

std::optional<MortgageShortfall> mortgageShortfall(const Mortgage& mortgage, const QString& startKey, qint64 bankDueDay,
                                   const QList<MortgageSchedulePeriod>& periods, const calendar::Clock& clock)
{
    Mortgage planned = mortgage;
    planned.schedule = plannedMortgageSchedule(mortgage, startKey, bankDueDay, periods, clock);
    const QList<MortgageMonthlyRow> rows = mortgageMonthlyRows(planned, clock);
    // No row at all: nothing was owed, or nothing is ever paid (no interest, no instalment).
    const double opening = mortgageOpeningBalance(planned);
    const double left = rows.isEmpty() ? opening : rows.last().balance;
    // Below one unit of the base currency is the rounding of the monthly figures, not a debt.
    if (!(left >= 1)) return std::nullopt;
    MortgageShortfall out;
    out.left = left;
    // Counts every month of the plan, including those that give no row.
    out.months = planned.schedule->amortization.size();
    if (!rows.isEmpty()) {
        out.firstInterest = rows.first().interest;
        // The first row alone decides this: 1000000 owed at 12 percent costs 10000 of interest, so
        // an instalment of 8000 repays nothing.
        out.coversNoPrincipal = rows.first().principal <= 0 && rows.first().interest > 0;
    }
    return out;
}

MortgageFormConcerns mortgageFormConcerns(const Mortgage& mortgage, const calendar::Clock& clock)
{
    MortgageFormConcerns out;
    out.remainingAboveOriginal = mortgage.remainingBalance > mortgage.originalLoan;
    // With a schedule stored, only the comparison above applies; term and instalment are examined
    // before the first schedule exists.
    if (mortgage.schedule) return out;
    // Returns before anything is planned, so a term that is too long and a shortfall are not
    // reported together.
    if (mortgage.tenorMonths > kMaxMortgageScheduleMonths) {
        out.termBeyondSchedule = true;
        return out;
    }
    // Nothing to measure until the form holds a term and an instalment.
    const MortgageSchedulePeriod tier = firstRateTier(mortgage);
    if (mortgage.tenorMonths < 1 || !(tier.monthlyAmount > 0)) return out;
    const qint64 dueDay = initialBankDueDay(mortgage);
    const QDate start = initialFirstPaymentDate(mortgage, clock.today());
    out.shortfall = mortgageShortfall(mortgage, calendar::dayKey(start), dueDay, {tier}, clock);
    return out;
}

QString mortgageShortfallText(const MortgageShortfall& shortfall, locale::AppLanguage language)
{
    // The amount has to fit the sentence chosen below: the first month's interest when no
    // principal is covered, otherwise what is left at the end.
    const QString amount = pennrook::currency::formatMoney(shortfall.coversNoPrincipal ? shortfall.firstInterest : shortfall.left);
    if (shortfall.coversNoPrincipal) return locale::localize(u"mac.installmentBelowInterest", {{u"amount", amount}}, language);
    return locale::localize(u"mac.installmentsLeaveBalance", {{u"months", qint64(shortfall.months)}, {u"amount", amount}},
                            language);
}

QString mortgageFormConcernsText(const MortgageFormConcerns& concerns, locale::AppLanguage language)
{
    // The sentences keep this order, and no concern gives an empty text.
    QStringList sentences;
    if (concerns.remainingAboveOriginal) sentences.append(locale::localize(u"mac.remainingAboveOriginal", {}, language));
    if (concerns.termBeyondSchedule)
        sentences.append(locale::localize(u"mac.termBeyondSchedule",
                                          {{u"months", qint64(kMaxMortgageScheduleMonths)}}, language));
    if (concerns.shortfall) sentences.append(mortgageShortfallText(*concerns.shortfall, language));
    return sentences.join(u' ');
}

}  // namespace pennrook::model::loans

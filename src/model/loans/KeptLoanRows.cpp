/*
 * Builds a loan's monthly rows on first request and hands back the kept list until the loan's
 * record differs from the one the rows were built from. The other loan code reaches the cache
 * through the functions of `sources`, while `follow` prunes it as documents change. Plans also
 * depend on the day, so their whole cache goes at the first request on a new day.
 */
#include "model/loans/KeptLoanRows.h"

#include "model/document/AppData.h"
#include "model/document/KeptResultsOwner.h"

#include <QtCore/QSet>

namespace pennrook::model::loans {

QList<MortgageMonthlyRow> KeptLoanRows::mortgageRows(const Mortgage& mortgage, const calendar::Clock& clock)
{
    const auto same = [&](const Mortgage& kept) { return kept == mortgage; };
    if (const auto* kept = m_mortgages.findMatching(mortgage.id, same)) return *kept;
    return m_mortgages.keep(mortgage.id, mortgage, mortgageMonthlyRows(mortgage, clock));
}

QList<InstallmentMonthlyRow> KeptLoanRows::installmentRows(const Installment& installment, const calendar::Clock& clock)
{
    // The day test must precede the lookup: an unchanged plan would still match its entry and
    // return rows worked out on an earlier day.
    const QString day = calendar::dayKey(clock.today());
    if (day != m_installmentsDay) {
        m_installments.clear();
        m_installmentsDay = day;
    }
    const auto same = [&](const Installment& kept) { return kept == installment; };
    if (const auto* kept = m_installments.findMatching(installment.id, same)) return *kept;
    return m_installments.keep(installment.id, installment, installmentMonthlyRows(installment, clock));
}

LoanRowSources KeptLoanRows::sources(const calendar::Clock& clock)
{
    // Both functions hold `this` and a copy of the clock, so they must not be called once this
    // object is gone. Each call may fill the cache.
    return {[this, clock](const Mortgage& m) { return mortgageRows(m, clock); },
            [this, clock](const Installment& i) { return installmentRows(i, clock); }};
}

void KeptLoanRows::follow(const AppData&, const AppData& now, const DocumentChanges& changes)
{
    QSet<QString> mortgages;
    for (const Mortgage& m : now.mortgages) mortgages.insert(m.id);
    m_mortgages.keepIf([&](const QString& id, const Mortgage&) { return mortgages.contains(id); });
    if (!changes.installments) return;
    QSet<QString> plans;
    for (const Installment& plan : now.installments) plans.insert(plan.id);
    m_installments.keepIf([&](const QString& id, const Installment&) { return plans.contains(id); });
}

}  // namespace pennrook::model::loans

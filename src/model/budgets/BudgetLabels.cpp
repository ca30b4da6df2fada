/*
 * Turns a budget's cycle, pace and used share into short display texts. Most functions choose a
 * text key and pass it to locale::localize with the caller's language; the percent text is built
 * directly and takes none. Of the two forms of budgetPaceText, the shorter fetches the current
 * display settings and hands over to the other.
 */
#include "model/budgets/BudgetLabels.h"

#include "currency/MoneyText.h"
#include "locale/Localize.h"

#include <algorithm>
#include <cmath>

namespace pennrook::model::budgets {

namespace {

// 999.99 times 100 is the largest percent shown: five digits.
constexpr double kLargestShownBudgetShare = 999.99;

}  // namespace

QString budgetCycleTitle(BudgetCycle cycle, locale::AppLanguage language)
{
    // Whole keys, so the check of the text tables sees each one.
    switch (cycle) {
    case BudgetCycle::daily: return locale::localize(QStringLiteral(u"budget.cycle.daily"), {}, language);
    case BudgetCycle::weekly: return locale::localize(QStringLiteral(u"budget.cycle.weekly"), {}, language);
    case BudgetCycle::monthly: return locale::localize(QStringLiteral(u"budget.cycle.monthly"), {}, language);
    case BudgetCycle::quarterly: return locale::localize(QStringLiteral(u"budget.cycle.quarterly"), {}, language);
    case BudgetCycle::yearly: return locale::localize(QStringLiteral(u"budget.cycle.yearly"), {}, language);
    }
    // Reached only by a value outside the cases above. Without a default label, compilers can warn
    // when a new cycle has no case.
    return {};
}

QString budgetCycleUnitLabel(BudgetCycle cycle, locale::AppLanguage language)
{
    switch (cycle) {
    case BudgetCycle::daily: return locale::localize(QStringLiteral(u"budget.unit.daily"), {}, language);
    case BudgetCycle::weekly: return locale::localize(QStringLiteral(u"budget.unit.weekly"), {}, language);
    case BudgetCycle::monthly: return locale::localize(QStringLiteral(u"budget.unit.monthly"), {}, language);
    case BudgetCycle::quarterly: return locale::localize(QStringLiteral(u"budget.unit.quarterly"), {}, language);
    case BudgetCycle::yearly: return locale::localize(QStringLiteral(u"budget.unit.yearly"), {}, language);
    }
    return {};
}

QString budgetPaceKey(PaceState state)
{
    switch (state) {
    case PaceState::good: return QStringLiteral("budget.paceGood");
    case PaceState::warning: return QStringLiteral("budget.paceWarning");
    case PaceState::critical: return QStringLiteral("budget.paceCritical");
    }
    return QStringLiteral("budget.paceGood");
}

QString budgetPercentText(double fraction)
{
    // Has to come first: NaN would fail both comparisons below and then reach an integer
    // conversion that is undefined for it. Infinity also ends here and reads "0%", not as a large
    // share.
    if (!std::isfinite(fraction)) return QStringLiteral("0%");
    // A share past the largest shown says that it is more, never a figure it is not.
    if (fraction > kLargestShownBudgetShare) return QStringLiteral(">99999%");
    const double percent = fraction <= 0 ? 0.0 : fraction * 100;
    // Cutting instead of rounding keeps 0.999 at "99%", so "100%" does not show before the budget
    // is used up.
    return QString::number(qint64(std::trunc(percent))) + u'%';
}

QString budgetPaceText(PaceState state, double spent, double budget, locale::AppLanguage language)
{
    return budgetPaceText(state, spent, budget, pennrook::currency::MoneyDisplay::current(), language);
}

QString budgetPaceText(PaceState state, double spent, double budget, const pennrook::currency::MoneyDisplay& display,
                       locale::AppLanguage language)
{
    // The same condition as BudgetSummary::over(), so text and notice change together. Without the
    // test for a budget above 0, a category with no budget would read as over by everything spent.
    // At exactly the budget the amount shown is 0.
    if (budget > 0 && spent >= budget)
        return locale::localize(u"budget.overBy", {{u"amount", pennrook::currency::formatMoney(spent - budget, display)}}, language);
    return locale::localize(budgetPaceKey(state), {}, language);
}

}  // namespace pennrook::model::budgets

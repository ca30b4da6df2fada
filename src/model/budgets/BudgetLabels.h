#pragma once

#include "locale/AppLanguage.h"
#include "model/budgets/Budgets.h"

#include <QtCore/QString>

namespace pennrook::currency {
struct MoneyDisplay;
}

// The short texts every budget screen shows. The forms without a language read the app language
// and the display settings (main thread).
namespace pennrook::model::budgets {

// "Monthly", "Bulanan": the cycle's name; and "month", "bulan": its unit in a sentence.
QString budgetCycleTitle(BudgetCycle cycle, locale::AppLanguage language);
QString budgetCycleUnitLabel(BudgetCycle cycle, locale::AppLanguage language);

// The text key of a pace: "budget.paceGood", "budget.paceWarning" or "budget.paceCritical".
QString budgetPaceKey(PaceState state);

// The share of a budget used, as "45%": whole percent cut toward zero (0.29 shows 28%, as its
// product in floating point is 28.999...), "0%" for a share that is 0 or less or no number, and
// never more than "99999%": a larger share reads ">99999%".
QString budgetPercentText(double fraction);

// "Over by Rp20,000" once the spending reaches a budget above 0, else the pace's own text.
QString budgetPaceText(PaceState state, double spent, double budget, locale::AppLanguage language);
QString budgetPaceText(PaceState state, double spent, double budget, const pennrook::currency::MoneyDisplay& display,
                       locale::AppLanguage language);

}  // namespace pennrook::model::budgets

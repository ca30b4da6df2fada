/*
 * Clamps what is left of an overspent budget to 0 and divides only by a day count of at least 1.
 */
#include "model/budgets/DailyAllowance.h"

#include <algorithm>

namespace pennrook::model::budgets {

std::optional<double> dailyAllowance(double budget, double spent, int daysAfterToday)
{
    if (daysAfterToday < 1) return std::nullopt;
    return std::max(budget - spent, 0.0) / daysAfterToday;
}

}  // namespace pennrook::model::budgets

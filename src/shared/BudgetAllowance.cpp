/*
 * Clamps negative day counts to zero before adding one, so 4 divides by 5 and -3 by 1.
 */
#include "shared/BudgetAllowance.h"

#include <algorithm>

namespace pennrook::shared {

int allowanceDayCount(int daysUntilPeriodEnd) { return std::max(daysUntilPeriodEnd, 0) + 1; }

double perDayAllowance(double left, int daysUntilPeriodEnd) { return left / allowanceDayCount(daysUntilPeriodEnd); }

}  // namespace pennrook::shared

#pragma once

#include <optional>

namespace pennrook::model::budgets {

// What may still be spent a day of a running budget period: what is left of `budget` after
// `spent` (never below 0) spread over the days after today, `daysAfterToday` (the calendar days
// from today to the period's last day: 0 on the last day). Today's spending is already in `spent`,
// so today is not one of the days to come. Nothing on the last day or after it: there is no day
// left to spread over, and what is left is all for today.
//
// The one figure of the budget page, the menu-bar panel and the safe-to-spend widget: each takes
// it from here, so they never disagree.
std::optional<double> dailyAllowance(double budget, double spent, int daysAfterToday);

}  // namespace pennrook::model::budgets

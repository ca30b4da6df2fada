#pragma once

namespace pennrook::shared {

// The days a budget period's remaining allowance is spread over, from a day that lies
// `daysUntilPeriodEnd` days before the period's last day: that day itself and every day up to the
// end, so the last day counts as one. The application's preview and the safe-to-spend widget both
// divide by this count, so they never disagree about the daily figure.
int allowanceDayCount(int daysUntilPeriodEnd);

// What may be spent per day: `left` over the allowance day count (all of it on the last day).
double perDayAllowance(double left, int daysUntilPeriodEnd);

}  // namespace pennrook::shared

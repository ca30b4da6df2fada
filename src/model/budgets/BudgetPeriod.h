#pragma once

#include "model/Clock.h"
#include "model/budgets/BudgetChanges.h"

#include <QtCore/QDate>
#include <QtCore/QString>

#include <array>
#include <optional>

namespace pennrook::model {

// The cycles in the order that measures their distance from one another.
inline constexpr std::array<BudgetCycle, 5> allBudgetCycles{BudgetCycle::daily, BudgetCycle::weekly,
                                                           BudgetCycle::monthly, BudgetCycle::quarterly,
                                                           BudgetCycle::yearly};

// One concrete day, week (Monday to Sunday), month, quarter or year, as the day keys of its first
// and last day (both included).
struct BudgetPeriod {
    BudgetCycle cycle = BudgetCycle::monthly;
    QString start;
    QString end;

    bool operator==(const BudgetPeriod&) const = default;

    // The period of `cycle` that contains `day`.
    static BudgetPeriod containing(QDate day, BudgetCycle cycle);
    // The period `n` cycles later (earlier for n below 0); unchanged when its start is no day key.
    BudgetPeriod shifted(int n) const;
    // Days from start to end, both included; 1 when a bound is no day key.
    int dayCount() const;
    // The days of the period that have passed on `day`, that day included: 0 before the period,
    // the day count after it.
    int elapsedDays(QDate day) const;
    // Whether `day` lies in the period.
    bool contains(QDate day) const;
};

namespace Budgets {

// The day named by the first ten characters of a "yyyy-MM-dd" text (pieces split at "-", no
// leading zeros needed), or an invalid date.
QDate parseDayKey(QStringView text);
// What `Budget.month` holds for a budget of the period: "yyyy-MM" for a month, else the cycle's
// name; and the same with "total:" in front for the overall budget.
QString periodKey(const BudgetPeriod& period);
QString totalKey(const BudgetPeriod& period);

}  // namespace Budgets

}  // namespace pennrook::model

#pragma once

#include "model/budgets/BudgetPeriod.h"
#include "model/statistics/StatsSeries.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

// What the statistics views derive from the figures: the trend chart's totals, domains, axis
// positions, the point under the pointer and its readout, and the budget period a frequency row
// opens. Pure, so the views only place what these return.
namespace pennrook::model::statistics {

struct StatsSeriesTotals {
    double income = 0;
    double expense = 0;
    bool operator==(const StatsSeriesTotals&) const = default;
};
// The sums over every point, those after today included.
StatsSeriesTotals statsSeriesTotals(const QList<IncomeExpenseTrendPoint>& points);

// How many points are drawn: up to and with the first one marked today, all when none is.
qsizetype statsPlottedCount(const QList<IncomeExpenseTrendPoint>& points);

// The top of the value axis: 1.1 × the largest income or expense of any point, drawn or not; 1
// when nothing is above 0 (so the domain is never empty).
double statsYUpperBound(const QList<IncomeExpenseTrendPoint>& points);

// The 1-based place of the first point with `key`; 1 when none has it.
qsizetype statsPosition(const QList<IncomeExpenseTrendPoint>& points, const QString& key);

// The numbered positions that carry a label under a month's days or a quarter's weeks: about six,
// evenly stepped from 1, always ending on the last one (31 days: 1, 6, 11, …, 31).
QList<qsizetype> statsXAxisPositions(qsizetype count);

// The drawn point under a value of the month or quarter scale (positions from 1): the nearest
// whole position (halves up), held between the first and the last drawn point. None without drawn
// points or for a value that is no number.
std::optional<qsizetype> statsPositionIndex(double value, qsizetype plotted);
// The drawn point under a value of the year's band scale (bands centred on 0, 1, …): the band
// holding it when that band is among the drawn points; none beside the bands or over a month after
// today.
std::optional<qsizetype> statsCategoryIndex(double value, qsizetype plotted, qsizetype all);

// The point the headline reads: the hovered key, else the pinned one, each only when a point still
// has it.
std::optional<qsizetype> statsActivePoint(const QList<IncomeExpenseTrendPoint>& points,
                                          const std::optional<QString>& hovered, const std::optional<QString>& pinned);

// A point's name in the headline: "Week 7" for a week key, "Mar 5" for a day key, "Mar 2025" for a
// month key.
QString statsPointLabel(const IncomeExpenseTrendPoint& point, locale::AppLanguage language);

// The budget period that matches a statistics period: its month, the quarter or year holding its
// first month; the month of today when the period names no month.
budgets::BudgetPeriod statsBudgetPeriod(StatsPeriodKind kind, const QList<QString>& monthKeys, QDate today);

}  // namespace pennrook::model::statistics

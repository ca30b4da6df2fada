#pragma once

#include "model/statistics/StatsPeriod.h"
#include "model/statistics/StatsSeries.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model::statistics {

// A written observation about the period: a symbol, its colour and the finished sentence.
struct StatsInsight {
    QString icon;
    std::optional<categories::AdaptiveHex> color;  // none: the accent of the moment
    QString text;
    bool operator==(const StatsInsight&) const = default;
};

// A percentage (or a count of tenths) as a whole number, halves away from zero. A ratio against a
// tiny base (a previous month with one small expense) can be astronomically large: it is held to
// ±kStatsWholeLimit before it becomes an integer, and a value that is no number at all counts as 0.
inline constexpr qint64 kStatsWholeLimit = 999'999'999'999;
qint64 statsWholeNumber(double value);
// The share `part` is of `whole` in whole percent, halves away from zero. A share that is some but
// not all of the whole reads between 1 and 99: 44,805 of 44,899 is 99 %, never the 100 % of the
// whole; 0 without a whole.
qint64 statsSharePercent(double part, double whole);

// The savings rate of a period: what part of the income was kept. Without income there is no rate.
struct StatsSavingsRate {
    bool hasIncome = false;
    double rate = 0;       // (income − expense) / income; 0 without income
    qint64 percent = 0;    // the rate as a signed whole percent
    qint64 magnitude = 0;  // |rate| as a whole percent, for the sentence of an overspent period
    bool isNegative() const { return rate < 0; }
    bool operator==(const StatsSavingsRate&) const = default;
};
StatsSavingsRate statsSavingsRate(double income, double expense);

// The period to show and the one before it, for the caller to fetch the counted entries of both
// (the data store keeps those slices, so repeated paints do not filter the whole list again).
struct StatsPeriod {
    StatsPeriodKind kind = StatsPeriodKind::month;
    qint64 offset = 0;
    QList<QString> monthKeys;
    QList<QString> previousMonthKeys;
    static StatsPeriod make(StatsPeriodKind kind, qint64 offset, QDate today);
};

// Everything the statistics page shows for one period.
struct StatsFigures {
    StatsPeriodKind kind = StatsPeriodKind::month;
    qint64 offset = 0;
    QList<QString> monthKeys;
    QString label;
    QList<spending::SpendingDisplayEntry> entries;  // the period's counted entries, in the store's order
    double income = 0;
    double expense = 0;
    double adminFees = 0;  // of income and expense entries alike
    QList<IncomeExpenseTrendPoint> trendPoints;
    QList<StatsCardBucket> buckets;
    QList<StatsFrequency> frequentCategories;     // at most 4
    QList<StatsFrequency> frequentSubcategories;  // at most 6
    QList<StatsInsight> insights;                 // at most 3
    QString netTitle;
    QString phrase;  // the period inside a sentence: "this month", "in Apr 2025"
    QString emptyText;

    // The figures of `period` from the counted entries of its months and of the previous period's
    // months, and the document's credit lines (none without a document).
    static StatsFigures build(const StatsPeriod& period, const QList<spending::SpendingDisplayEntry>& entries,
                              const QList<spending::SpendingDisplayEntry>& previousEntries, const QList<CreditLine>& lines,
                              const StatsContext& context);
};

}  // namespace pennrook::model::statistics

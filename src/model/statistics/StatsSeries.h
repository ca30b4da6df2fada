#pragma once

#include "model/categories/CategoryStyle.h"
#include "model/spending/SpendingDisplay.h"
#include "model/statistics/StatsPeriod.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model::statistics {

// One point of an income-and-expense series: a day, a week or a month of the period.
struct IncomeExpenseTrendPoint {
    QString key;    // day "yyyy-MM-dd", week "yyyy-Www" or month "yyyy-MM"
    QString label;  // day number, 1-based week position or short month name
    double income = 0;
    double expense = 0;
    bool isToday = false;
    bool operator==(const IncomeExpenseTrendPoint&) const = default;
};

// Where the period's expenses were paid from: credit cards, debit cards, or anything else.
struct StatsCardBucket {
    QString id;  // "credit", "debit" or "other"
    QString label;
    QString hint;  // "2 cards · 5 transactions"
    QString icon;
    std::optional<categories::AdaptiveHex> color;  // none: the accent of the moment
    double total = 0;
    qint64 count = 0;
    bool operator==(const StatsCardBucket&) const = default;
};

// A row of the most frequent categories (with their total) or subcategories (total 0; the category
// that uses the name most).
struct StatsFrequency {
    QString label;
    QString categoryKey;
    qint64 count = 0;
    double total = 0;
    QString id() const { return categoryKey + u'|' + label; }
    bool operator==(const StatsFrequency&) const = default;
};

// The series of a month (one point per day), a quarter (one per week of the region's numbering,
// the first and last reaching into the neighbouring quarters) and a year (one per month). Entries
// outside the points are left out; malformed months give no points.
QList<IncomeExpenseTrendPoint> dailyTrendPoints(const QList<QString>& monthKeys,
                                                const QList<spending::SpendingDisplayEntry>& entries, const StatsContext& context);
QList<IncomeExpenseTrendPoint> weeklyTrendPoints(const QList<QString>& monthKeys,
                                                 const QList<spending::SpendingDisplayEntry>& entries, const StatsContext& context);
QList<IncomeExpenseTrendPoint> monthlyTrendPoints(const QList<QString>& monthKeys,
                                                  const QList<spending::SpendingDisplayEntry>& entries, const StatsContext& context);

// The groupings of a period's expenses in one pass, each row's texts read once: the page asks for
// them on every paint, at tens of thousands of entries in a year.
struct StatsGroupings {
    QList<StatsCardBucket> buckets;
    QList<StatsFrequency> frequentCategories;     // at most 4
    QList<StatsFrequency> frequentSubcategories;  // at most 6
    // The category with the largest expense sum above 0 (the first to appear among equal sums): the
    // head of the expense category totals.
    std::optional<spending::CategoryTotal> biggestExpense;
};
StatsGroupings statsGroupings(const QList<spending::SpendingDisplayEntry>& entries, const QList<CreditLine>& lines,
                              const StatsContext& context);

// The same groupings one at a time.
// The expenses per bucket, only buckets that hold some. A charge to a card that is gone, to a
// pay-later or a loan line, and every manual entry count as "other".
QList<StatsCardBucket> statsCardBuckets(const QList<spending::SpendingDisplayEntry>& entries, const QList<CreditLine>& lines,
                                        locale::AppLanguage language);
QString cardCountText(qint64 n, locale::AppLanguage language);
QString transactionCountText(qint64 n, locale::AppLanguage language);

// More entries first, then the larger total, then the label in code-point order; rows equal in all
// three keep their order.
void sortFrequencies(QList<StatsFrequency>& rows);
// The four expense categories with the most entries.
QList<StatsFrequency> categoryFrequencies(const QList<spending::SpendingDisplayEntry>& entries, const StatsContext& context);
// The six subcategory names with the most expense entries; one name used in two categories is one row.
QList<StatsFrequency> subcategoryFrequencies(const QList<spending::SpendingDisplayEntry>& entries);

}  // namespace pennrook::model::statistics

#pragma once

#include "model/budgets/BudgetPeriod.h"
#include "model/budgets/Budgets.h"
#include "model/spending/SpendingDisplay.h"
#include "locale/AppLanguage.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace pennrook::model {
struct AppData;
}

// The figures of the budget page's tiles and of one category's detail sheet: which tiles a period
// shows, the category's entries, budget, pace and days left, the split by subcategory, the years on
// offer and the twelve monthly bars of a year. The views only lay these out.
namespace pennrook::model::budgets {

// ---- The budget page

// What the page shows beside its summary card for a period on `today`.
struct DailyFigures {
    enum class Kind { none, safeToSpend, average };
    Kind kind = Kind::none;
    int dayCount = 1;
    int daysLeft = 0;   // the days after today (0 outside the period and on its last day)
    double perDay = 0;  // what may still be spent a day, or what was spent a day on average
};
// A running period with days after today: what is left spread over them; a past period of two
// days or more: the average spent; otherwise nothing.
DailyFigures dailyFigures(const BudgetFigures& figures, const BudgetPeriod& period, QDate today);

// ---- One category's detail sheet

// Income when the key is an income category (built-in or the document's) and not also an expense
// one; a key in neither list is an expense category.
bool isIncomeCategory(const std::optional<AppData>& document, const QString& key);

// The year of the period's start, else the year of `today`.
int openedYear(const BudgetPeriod& openedOn, QDate today);

// The entries whose day (their first ten characters) lies in the period, in their order.
QList<spending::SpendingDisplayEntry> entriesInPeriod(const QList<spending::SpendingDisplayEntry>& entries, const BudgetPeriod& period);

// The category's figures over a period. The budget is 0 for income or without a document.
struct BudgetSummary {
    double budget = 0;
    double spent = 0;
    PaceState pace = PaceState::good;
    int dayCount = 1;
    int daysLeft = 0;
    bool containsToday = false;
    bool showsDaysLeft() const { return containsToday && daysLeft > 0; }
    double fraction() const { return budget > 0 ? spent / budget : 0; }
    double leftToSpend() const { return budget - spent > 0 ? budget - spent : 0; }
    bool over() const { return budget > 0 && spent >= budget; }
};
BudgetSummary budgetSummary(const std::optional<AppData>& document, const QString& key, bool income,
                            const QList<spending::SpendingDisplayEntry>& periodEntries, const BudgetPeriod& period, QDate today,
                            const pennrook::currency::FxRates& rates);

// The notice of a running period that is over its budget: the days left of the month for a sheet
// opened on a month, else the period's unit. None when it is not due.
std::optional<QString> overBudgetNotice(const BudgetSummary& summary, BudgetCycle openedCycle, locale::AppLanguage language);

// One line of the subcategory breakdown. The closing line ("Other") holds the entries without a
// listed subcategory; it is always last.
struct SubcategoryRow {
    QString label;
    bool other = false;
    double total = 0;
    QList<spending::SpendingDisplayEntry> entries;  // newest first
};
struct SubcategoryBreakdown {
    QList<SubcategoryRow> rows;
    double total = 0;
};
// The listed subcategories by total, largest first (equal totals in list order), then the closing
// line labelled `otherLabel`.
SubcategoryBreakdown subcategoryBreakdown(const QList<spending::SpendingDisplayEntry>& periodEntries, const QStringList& names,
                                          const QString& otherLabel);
// A line's share of the breakdown in percent (0 without a positive total), and its text: "<1%" for
// a small positive share, else the nearest whole percent.
double subcategoryShare(double total, double breakdownTotal);
QString subcategoryShareText(double total, double breakdownTotal);
// "No transactions", "1 transaction", "5 transactions".
QString transactionCountText(qsizetype count);

// The years of the entries (those whose first four characters are a number) and the opened one,
// newest first.
QList<int> availableYears(const QList<spending::SpendingDisplayEntry>& entries, int openedYear);

// The period a sheet opened on a month moves to when its year changes: the same month in `year`.
// None for a sheet opened on another cycle, or when the month does not read.
std::optional<BudgetPeriod> periodForYear(const BudgetPeriod& openedOn, int year);

// What a click on a month's bar selects in a sheet opened on a month: that month, or nothing
// (back to the opened period) for no month or one that does not read. Sheets of other cycles
// keep `selected`.
std::optional<BudgetPeriod> selectedTrendMonth(const BudgetPeriod& openedOn, const std::optional<BudgetPeriod>& selected,
                                               const std::optional<QString>& monthKey);

// ---- The trend of one year

struct TrendPoint {
    QString monthKey;  // "yyyy-MM"
    int month = 1;
    double total = 0;
    bool operator==(const TrendPoint&) const = default;
};
// The twelve months of `year`, each the sum of the entries of that month.
QList<TrendPoint> trendMonthPoints(const QList<spending::SpendingDisplayEntry>& entries, int year);

// The trend as drawn: the points, the month of the sheet's period and the budget line's amount
// (only for a sheet opened on a month).
struct BudgetTrend {
    QList<TrendPoint> points;
    QString activeKey;
    std::optional<double> budget;

    // The month the summary line shows: the hovered one, else the active one, else the current
    // month (`currentMonth`), else the last; -1 without points.
    int shownIndex(const std::optional<QString>& hovered, const QString& currentMonth) const;
    // The bar drawn at full strength: the active month when the year holds it, else the shown one.
    std::optional<QString> focusKey(const std::optional<QString>& hovered, const QString& currentMonth) const;
    // The change of the shown month against the month before, in percent; none for January or
    // after a month of 0.
    std::optional<double> monthChange(const std::optional<QString>& hovered, const QString& currentMonth) const;
    // The budget line, when there is a budget and the year holds the active month.
    std::optional<double> budgetLine() const;
    // The top of the value scale: 12 % above the largest bar or the line, 1 when both are 0.
    double yAxisTop() const;
};
BudgetTrend makeTrend(const QList<spending::SpendingDisplayEntry>& entries, int year, const BudgetPeriod& current,
                      const BudgetPeriod& openedOn, double budget);

// "12.5%", "40%", "0.0%": the magnitude of a change with one decimal unless it is whole.
QString trendChangeText(double change);

}  // namespace pennrook::model::budgets

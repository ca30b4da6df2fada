// The figures behind the budget page's side tiles and one category's detail sheet: days left and
// what may be spent a day, the notice of an overspent period, the subcategory split and its shares,
// the years and months a sheet moves through, and the twelve bars of its trend.

#include "locale/LanguageStore.h"
#include "model/budgets/BudgetDetail.h"
#include "model/document/AppData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace budgetDetailTest {

using namespace pennrook::model;
namespace BD = budgets;

namespace {

spending::SpendingDisplayEntry spentOn(const char* date, double amount, const char* subcategory = nullptr)
{
    SpendingEntry r;
    r.id = QString::fromUtf8(date) + QString::number(amount);
    r.date = QString::fromUtf8(date);
    r.createdAt = QString::fromUtf8(date) + QStringLiteral("T10:00:00Z");
    r.amount = amount;
    r.category = QStringLiteral("foods_groceries");
    if (subcategory) r.subcategory = QString::fromUtf8(subcategory);
    return spending::entryRow(r, {});
}

budgets::BudgetPeriod month(const char* key) { return *budgets::BudgetPeriod::forMonth(QString::fromUtf8(key)); }

class BudgetDetailTest : public ::testing::Test {
protected:
    void SetUp() override { pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en); }
};

}  // namespace

TEST_F(BudgetDetailTest, DailyTilesFollowThePeriodAndToday)
{
    budgets::BudgetFigures f;
    f.budget = 1000;
    f.spent = 400;
    using Kind = BD::DailyFigures::Kind;
    struct Case {
        budgets::BudgetPeriod period;
        QDate today;
        Kind kind;
        int daysLeft;
        double perDay;
    } cases[] = {
        // Day 10 of 31: 21 days after today share what is left.
        {month("2025-03"), QDate(2025, 3, 10), Kind::safeToSpend, 21, 600.0 / 21},
        // The last day of a week leaves no day to spread over.
        {budgets::BudgetPeriod::containing(QDate(2025, 3, 9), budgets::BudgetCycle::weekly), QDate(2025, 3, 9), Kind::none, 0, 0},
        // A past month: the average over its 28 days.
        {month("2025-02"), QDate(2025, 3, 10), Kind::average, 0, 400.0 / 28},
        // A past day has no average, a future month no tile at all.
        {budgets::BudgetPeriod::containing(QDate(2025, 3, 1), budgets::BudgetCycle::daily), QDate(2025, 3, 10), Kind::none, 0, 0},
        {month("2025-04"), QDate(2025, 3, 10), Kind::none, 0, 0},
    };
    for (const Case& c : cases) {
        const BD::DailyFigures d = BD::dailyFigures(f, c.period, c.today);
        EXPECT_EQ(d.kind, c.kind) << c.period.start.toStdString();
        EXPECT_EQ(d.daysLeft, c.daysLeft) << c.period.start.toStdString();
        EXPECT_NEAR(d.perDay, c.perDay, 1e-9) << c.period.start.toStdString();
    }
    // Overspent: nothing is left to spend a day.
    f.spent = 1200;
    EXPECT_EQ(BD::dailyFigures(f, month("2025-03"), QDate(2025, 3, 10)).perDay, 0);
}

TEST_F(BudgetDetailTest, IncomeOnlyWhenNotAlsoAnExpense)
{
    AppData d;
    d.customCategories.income = {QStringLiteral("bonus"), QStringLiteral("side")};
    d.customCategories.expense = {QStringLiteral("side")};
    const std::optional<AppData> doc = d;
    EXPECT_TRUE(BD::isIncomeCategory(doc, QStringLiteral("salary")));
    EXPECT_TRUE(BD::isIncomeCategory(doc, QStringLiteral("bonus")));
    EXPECT_FALSE(BD::isIncomeCategory(doc, QStringLiteral("side")));
    EXPECT_FALSE(BD::isIncomeCategory(doc, QStringLiteral("credit_card_payment")));
    EXPECT_FALSE(BD::isIncomeCategory(std::nullopt, QStringLiteral("bonus")));
}

TEST_F(BudgetDetailTest, OverBudgetNoticeOnlyWhileThePeriodRuns)
{
    Budget food;
    food.id = QStringLiteral("b");
    food.categoryKey = QStringLiteral("foods_groceries");
    food.month = QStringLiteral("2025-03");
    food.amount = 1'000'000;
    AppData d;
    d.budgets = {food};
    const QList<spending::SpendingDisplayEntry> spent = {spentOn("2025-03-02", 1'000'000)};
    const auto sum = [&](QDate today, const budgets::BudgetPeriod& p) {
        return BD::budgetSummary(d, QStringLiteral("foods_groceries"), false, BD::entriesInPeriod(spent, p), p, today, {});
    };
    // Spent exactly the budget on day 20: over, 11 days left.
    const BD::BudgetSummary running = sum(QDate(2025, 3, 20), month("2025-03"));
    EXPECT_TRUE(running.over());
    EXPECT_EQ(running.leftToSpend(), 0);
    // The days after today, each count in words that read: the last day is no "0 days left".
    const struct {
        int day;
        const char* notice;
    } days[] = {
        {20, "You're over budget with 11 days left this month. Try to spend less here."},
        {30, "You're over budget with 1 day left this month. Try to spend less here."},
        {31, "You're over budget on the last day of this month. Try to spend less here next month."},
    };
    for (const auto& c : days) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(BD::overBudgetNotice(sum(QDate(2025, 3, c.day), month("2025-03")), budgets::BudgetCycle::monthly, pennrook::locale::AppLanguage::en),
                  QString::fromUtf8(c.notice));
    }
    // The same month seen from April: no notice, however far over.
    EXPECT_FALSE(BD::overBudgetNotice(sum(QDate(2025, 4, 2), month("2025-03")), budgets::BudgetCycle::monthly, pennrook::locale::AppLanguage::en));
    // A sheet opened on a quarter names the quarter.
    const budgets::BudgetPeriod quarter = budgets::BudgetPeriod::containing(QDate(2025, 3, 20), budgets::BudgetCycle::quarterly);
    BD::BudgetSummary q = sum(QDate(2025, 3, 20), quarter);
    q.budget = 500'000;
    EXPECT_EQ(BD::overBudgetNotice(q, budgets::BudgetCycle::quarterly, pennrook::locale::AppLanguage::en),
              QStringLiteral("You're over budget for this quarter. Try to spend less here until it ends."));
    // Income never has a budget.
    EXPECT_EQ(BD::budgetSummary(d, QStringLiteral("foods_groceries"), true, spent, month("2025-03"), QDate(2025, 3, 20), {}).budget, 0);
}

TEST_F(BudgetDetailTest, SubcategoriesByTotalThenOtherLast)
{
    const QList<spending::SpendingDisplayEntry> entries = {spentOn("2025-03-02", 50'000, "Lunch"),
                                                 spentOn("2025-03-05", 70'000, "Lunch"),
                                                 spentOn("2025-03-03", 30'000),
                                                 spentOn("2025-03-04", 20'000, "Snacks")};  // not listed
    const QStringList names = {QStringLiteral("Coffee"), QStringLiteral("Lunch"), QStringLiteral("Tea")};
    const BD::SubcategoryBreakdown b = BD::subcategoryBreakdown(entries, names, QStringLiteral("Other"));
    QStringList labels;
    for (const auto& row : b.rows) labels << row.label;
    // Lunch first by its total, the empty ones keep the list's order, the closing line last.
    EXPECT_EQ(labels, (QStringList{"Lunch", "Coffee", "Tea", "Other"}));
    EXPECT_EQ(b.rows[0].total, 120'000);
    EXPECT_EQ(b.rows[0].entries.first().date(), QStringLiteral("2025-03-05"));  // newest first
    EXPECT_TRUE(b.rows[3].other);
    EXPECT_EQ(b.rows[3].total, 50'000);
    EXPECT_EQ(b.total, 170'000);

    struct Share {
        double total;
        double of;
        const char* text;
    } shares[] = {{0.4, 100, "<1%"}, {12.5, 100, "13%"}, {99.5, 100, "100%"}, {0, 100, "0%"}, {0, 0, "0%"}};
    for (const Share& s : shares) EXPECT_EQ(BD::subcategoryShareText(s.total, s.of), QString::fromUtf8(s.text)) << s.total;
    EXPECT_EQ(BD::transactionCountText(0), QStringLiteral("No transactions"));
    EXPECT_EQ(BD::transactionCountText(1), QStringLiteral("1 transaction"));
    EXPECT_EQ(BD::transactionCountText(5), QStringLiteral("5 transactions"));
}

TEST_F(BudgetDetailTest, YearsAndMonthsTheSheetMovesThrough)
{
    const QList<spending::SpendingDisplayEntry> entries = {spentOn("2023-05-01", 1), spentOn("2025-01-01", 1),
                                                 spentOn("2025-02-01", 1)};
    EXPECT_EQ(BD::availableYears(entries, 2024), (QList<int>{2025, 2024, 2023}));
    EXPECT_EQ(BD::openedYear({budgets::BudgetCycle::monthly, QStringLiteral("x"), QStringLiteral("y")}, QDate(2026, 1, 1)), 2026);

    const budgets::BudgetPeriod march = month("2024-03");
    // A year change keeps the opened month, whatever month the trend had picked.
    EXPECT_EQ(BD::periodForYear(march, 2023), month("2023-03"));
    const budgets::BudgetPeriod week = budgets::BudgetPeriod::containing(QDate(2025, 3, 5), budgets::BudgetCycle::weekly);
    EXPECT_FALSE(BD::periodForYear(week, 2024));

    // Bars select months only in a sheet opened on a month.
    EXPECT_EQ(BD::selectedTrendMonth(march, std::nullopt, QStringLiteral("2024-06")), month("2024-06"));
    EXPECT_EQ(BD::selectedTrendMonth(march, month("2024-06"), std::nullopt), std::nullopt);
    EXPECT_EQ(BD::selectedTrendMonth(march, month("2024-06"), QStringLiteral("junk")), std::nullopt);
    EXPECT_EQ(BD::selectedTrendMonth(week, std::nullopt, QStringLiteral("2025-06")), std::nullopt);
}

TEST_F(BudgetDetailTest, TrendFocusChangeLineAndScale)
{
    const QList<spending::SpendingDisplayEntry> entries = {spentOn("2025-01-10", 90'000), spentOn("2025-02-10", 100'000),
                                                 spentOn("2025-03-10", 150'000), spentOn("2025-04-10", 100'000),
                                                 spentOn("2025-05-10", 100'000), spentOn("2024-12-10", 500'000)};
    const budgets::BudgetPeriod march = month("2025-03");
    const BD::BudgetTrend t = BD::makeTrend(entries, 2025, march, march, 120'000);
    ASSERT_EQ(t.points.size(), 12);
    EXPECT_EQ(t.points[2].monthKey, QStringLiteral("2025-03"));
    EXPECT_EQ(t.points[11].total, 0);
    const QString now = QStringLiteral("2025-05");
    struct Case {
        std::optional<QString> hovered;
        std::optional<double> change;
    } cases[] = {
        {std::nullopt, 50.0},                         // March against February
        {QStringLiteral("2025-04"), -100.0 / 3},      // April falls
        {QStringLiteral("2025-05"), 0.0},             // May holds
        {QStringLiteral("2025-01"), std::nullopt},    // January has no month before it in the year
        {QStringLiteral("2025-07"), std::nullopt},    // after a month of nothing
    };
    for (const Case& c : cases) {
        const auto change = t.monthChange(c.hovered, now);
        ASSERT_EQ(change.has_value(), c.change.has_value()) << c.hovered.value_or("-").toStdString();
        if (change) { EXPECT_NEAR(*change, *c.change, 1e-9); }
        // The sheet's month keeps the focus while another bar is hovered.
        EXPECT_EQ(t.focusKey(c.hovered, now), QStringLiteral("2025-03"));
    }
    EXPECT_EQ(t.budgetLine(), 120'000);
    EXPECT_DOUBLE_EQ(t.yAxisTop(), 150'000 * 1.12);

    // A weekly sheet shows no line; in a year without its month the focus follows the hovered bar,
    // then this month, then December.
    const budgets::BudgetPeriod week = budgets::BudgetPeriod::containing(QDate(2025, 3, 5), budgets::BudgetCycle::weekly);
    const BD::BudgetTrend other = BD::makeTrend({}, 2023, week, week, 120'000);
    EXPECT_FALSE(other.budgetLine());
    EXPECT_EQ(other.yAxisTop(), 1);
    EXPECT_EQ(other.focusKey(QStringLiteral("2023-04"), now), QStringLiteral("2023-04"));
    EXPECT_EQ(other.focusKey(std::nullopt, QStringLiteral("2023-08")), QStringLiteral("2023-08"));
    EXPECT_EQ(other.focusKey(std::nullopt, now), QStringLiteral("2023-12"));
    // A monthly sheet looking at another year: no line either.
    EXPECT_FALSE(BD::makeTrend(entries, 2024, march, march, 120'000).budgetLine());

    EXPECT_EQ(BD::trendChangeText(12.5), QStringLiteral("12.5%"));
    EXPECT_EQ(BD::trendChangeText(-40), QStringLiteral("40%"));
    EXPECT_EQ(BD::trendChangeText(0.04), QStringLiteral("0.0%"));
    EXPECT_EQ(BD::trendChangeText(-100.0 / 3), QStringLiteral("33.3%"));
}

}  // namespace budgetDetailTest

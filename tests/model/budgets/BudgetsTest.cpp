// Budget periods, amounts set or derived from another cycle, and the month's figures.

#include "model/budgets/Budgets.h"

#include <gtest/gtest.h>

namespace budgetsTest {

using namespace pennrook::model;

namespace {

Budget budget(const char* category, const char* month, double amount)
{
    Budget b;
    b.id = QString::fromUtf8(category) + QString::fromUtf8(month);
    b.categoryKey = QString::fromUtf8(category);
    b.month = QString::fromUtf8(month);
    b.amount = amount;
    return b;
}

SpendingDisplayEntry row(const char* date, double amount, const char* category)
{
    SpendingEntry r;
    r.date = QString::fromUtf8(date);
    r.amount = amount;
    r.category = QString::fromUtf8(category);
    return SpendingDisplay::entryRow(r, {});
}

}  // namespace

TEST(Budgets, PeriodsOfEveryCycle)
{
    struct Case {
        QDate day;
        BudgetCycle cycle;
        const char* start;
        const char* end;
        int days;
    } cases[] = {
        {QDate(2025, 3, 9), BudgetCycle::weekly, "2025-03-03", "2025-03-09", 7},   // a Sunday
        {QDate(2025, 3, 10), BudgetCycle::weekly, "2025-03-10", "2025-03-16", 7},  // a Monday
        {QDate(2024, 2, 15), BudgetCycle::quarterly, "2024-01-01", "2024-03-31", 91},
        {QDate(2024, 10, 1), BudgetCycle::quarterly, "2024-10-01", "2024-12-31", 92},
        {QDate(2024, 2, 10), BudgetCycle::monthly, "2024-02-01", "2024-02-29", 29},
        {QDate(2025, 7, 4), BudgetCycle::yearly, "2025-01-01", "2025-12-31", 365},
        {QDate(2025, 7, 4), BudgetCycle::daily, "2025-07-04", "2025-07-04", 1},
    };
    for (const Case& c : cases) {
        const BudgetPeriod p = BudgetPeriod::containing(c.day, c.cycle);
        EXPECT_EQ(p.start, QString::fromUtf8(c.start));
        EXPECT_EQ(p.end, QString::fromUtf8(c.end));
        EXPECT_EQ(p.dayCount(), c.days);
    }
    const BudgetPeriod march = BudgetPeriod::containing(QDate(2025, 3, 10), BudgetCycle::monthly);
    EXPECT_EQ(march.shifted(-1).end, QStringLiteral("2025-02-28"));
    EXPECT_EQ(march.elapsedDays(QDate(2025, 3, 1)), 1);
    EXPECT_EQ(march.elapsedDays(QDate(2025, 2, 28)), 0);
    EXPECT_EQ(march.elapsedDays(QDate(2025, 4, 1)), 31);
    EXPECT_EQ(Budgets::periodKey(march), QStringLiteral("2025-03"));
    EXPECT_EQ(Budgets::totalKey(march.shifted(0)), QStringLiteral("total:2025-03"));
    EXPECT_FALSE(Budgets::parseDayKey(u"weekly-01").isValid());
}

TEST(Budgets, AmountsSetOrDerivedFromTheNearestCycle)
{
    const pennrook::currency::FxRates rates;
    const QDate today(2025, 3, 5);
    const BudgetPeriod week = BudgetPeriod::containing(today, BudgetCycle::weekly);
    const BudgetPeriod month = BudgetPeriod::containing(today, BudgetCycle::monthly);
    const QList<Budget> budgets = {budget("dining", "2025-03", 3'100'000)};
    EXPECT_EQ(Budgets::budgetAmount(budgets, QStringLiteral("dining"), week, today, rates),
              (Budgets::Amount{700'000, BudgetCycle::monthly}));
    EXPECT_EQ(Budgets::budgetAmount(budgets, QStringLiteral("dining"), month, today, rates),
              (Budgets::Amount{3'100'000, std::nullopt}));
    EXPECT_EQ(Budgets::budgetAmount(budgets, QStringLiteral("transport"), month, today, rates), std::nullopt);

    // Equal distance: the shorter cycle wins; a zero budget is skipped.
    const QList<Budget> both = {budget("x", "quarterly", 9'000'000), budget("x", "weekly", 700'000)};
    EXPECT_EQ(Budgets::budgetAmount(both, QStringLiteral("x"), month, today, rates)->derivedFrom, BudgetCycle::weekly);
    const QList<Budget> zero = {budget("x", "weekly", 0), budget("x", "quarterly", 9'000'000)};
    EXPECT_EQ(Budgets::budgetAmount(zero, QStringLiteral("x"), month, today, rates)->derivedFrom, BudgetCycle::quarterly);

    // The overall budget is looked up under "total:".
    const QList<Budget> total = {budget("__total__", "total:weekly", 1'000'000)};
    EXPECT_EQ(Budgets::budgetAmount(total, Budgets::kTotalCategory, week, today, rates),
              (Budgets::Amount{1'000'000, std::nullopt}));
}

TEST(Budgets, MonthFiguresSumRowsOrUseTheOverallBudget)
{
    const pennrook::currency::FxRates rates;
    const QDate today(2025, 3, 20);
    const BudgetPeriod month = BudgetPeriod::containing(today, BudgetCycle::monthly);
    AppData document;
    document.customCategories.expense = {QStringLiteral("dining"), QStringLiteral("transport"), QStringLiteral("gifts")};
    document.budgets = {budget("dining", "2025-03", 2'000'000), budget("transport", "2025-03", 1'000'000)};
    const QList<SpendingDisplayEntry> rows = {row("2025-03-20", 500'000, "dining"), row("2025-03-02", 800'000, "transport"),
                                              row("2025-03-03", 300'000, "gifts"), row("2025-02-28", 999'000, "dining")};
    BudgetFigures f = BudgetFigures::make(document, rows, month, today, rates);
    EXPECT_DOUBLE_EQ(f.budget, 3'000'000);
    EXPECT_DOUBLE_EQ(f.spent, 1'300'000);  // gifts has no budget and no row
    ASSERT_EQ(f.rows.size(), 2);
    EXPECT_EQ(f.rows[0].key, QStringLiteral("transport"));  // 80 % used before 25 %
    EXPECT_TRUE(f.hasBudget);

    document.budgets.append(budget("__total__", "total:2025-03", 5'000'000));
    document.excludedCategories = ExcludedCategories{{QStringLiteral("gifts")}, {}};
    f = BudgetFigures::make(document, rows, month, today, rates);
    EXPECT_DOUBLE_EQ(f.budget, 5'000'000);
    EXPECT_DOUBLE_EQ(f.spent, 1'300'000);  // every counted expense of the month

    EXPECT_FALSE(BudgetFigures::make(std::nullopt, rows, month, today, rates).hasBudget);
}

}  // namespace budgetsTest

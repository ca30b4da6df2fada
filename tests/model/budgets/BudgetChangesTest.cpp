#include "model/budgets/BudgetChanges.h"

#include <gtest/gtest.h>

namespace budgetChangesTest {

using namespace pennrook::model;

namespace {

Budget budget(const char* id, const char* category, const char* month, double amount)
{
    Budget b;
    b.id = QLatin1String(id);
    b.categoryKey = QLatin1String(category);
    b.month = QLatin1String(month);
    b.amount = amount;
    return b;
}

BudgetPeriodSave period(BudgetCycle cycle, const char* start, double overall, QHash<QString, double> amounts,
                        QList<QString> categories)
{
    BudgetPeriodSave s;
    s.periodKey = budgetPeriodKey(cycle, QLatin1String(start));
    s.overallKey = overallBudgetKey(s.periodKey);
    s.overallAmount = overall;
    s.amounts = std::move(amounts);
    s.categories = std::move(categories);
    for (int i = 0; i <= s.categories.size(); ++i) s.newIds.append(QStringLiteral("N%1").arg(i));
    return s;
}

}  // namespace

TEST(BudgetChanges, PeriodKeys)
{
    EXPECT_EQ(budgetPeriodKey(BudgetCycle::monthly, QStringLiteral("2025-03-01")), "2025-03");
    EXPECT_EQ(overallBudgetKey(budgetPeriodKey(BudgetCycle::monthly, QStringLiteral("2025-03-01"))), "total:2025-03");
    EXPECT_EQ(budgetPeriodKey(BudgetCycle::weekly, QStringLiteral("2025-03-10")), "weekly");
    EXPECT_EQ(budgetPeriodKey(BudgetCycle::quarterly, QStringLiteral("2025-01-01")), "quarterly");
}

TEST(BudgetChanges, OnePeriodSetInOneStep)
{
    AppData d;
    d.budgets = {budget("old-food", "food", "2025-03", 1), budget("feb-fun", "fun", "2025-02", 9),
                 budget("old-fun", "fun", "2025-03", 2), budget("travel", "travel", "2025-03", 3)};
    d.budgets[0].ownerAccountId = 4;
    // food set, fun removed (0), transport missing from the amounts (removed: nothing there),
    // travel not listed (kept even though the amounts name it).
    const AppData out = settingBudgets(d, period(BudgetCycle::monthly, "2025-03-01", 900,
                                                 {{"food", 500}, {"fun", 0}, {"travel", 7}},
                                                 {"food", "fun", "transport"}));
    QStringList seen;
    for (const Budget& b : out.budgets) seen << b.id + u'=' + b.categoryKey + u'@' + b.month + u':' + QString::number(b.amount);
    EXPECT_EQ(seen, (QStringList{"old-food=food@2025-03:500", "feb-fun=fun@2025-02:9", "travel=travel@2025-03:3",
                                 "N0=__total__@total:2025-03:900"}));
    EXPECT_EQ(out.budgets[0].ownerAccountId, std::optional<qint64>(4));

    // The same period again updates in place: same ids, no new budgets.
    const AppData again = settingBudgets(out, period(BudgetCycle::monthly, "2025-03-15", 950, {{"food", 600}}, {"food"}));
    EXPECT_EQ(again.budgets.size(), out.budgets.size());
    EXPECT_EQ(again.budgets.last().id, "N0");
    EXPECT_EQ(again.budgets.last().amount, 950);
    EXPECT_EQ(again.budgets.first().amount, 600);

    // Nothing positive: the period's overall and listed budgets go.
    const AppData cleared = settingBudgets(again, period(BudgetCycle::monthly, "2025-03-01", 0, {}, {"food"}));
    EXPECT_EQ(cleared.budgets.size(), 2);
    EXPECT_EQ(settingBudgets(cleared, period(BudgetCycle::monthly, "2025-03-01", -1, {}, {"food"})), cleared);
}

TEST(BudgetChanges, TheMainCurrencyBeside)
{
    BudgetPeriodSave s = period(BudgetCycle::weekly, "2025-03-10", 100'000, {}, {});
    s.currency = BudgetCurrency{QStringLiteral("USD"), 16'000};
    const AppData out = settingBudgets(AppData{}, s);
    ASSERT_EQ(out.budgets.size(), 1);
    EXPECT_EQ(out.budgets[0].month, "total:weekly");
    EXPECT_EQ(out.budgets[0].currency, std::optional<QString>("USD"));
    EXPECT_EQ(out.budgets[0].currencyAmount, std::optional(6.25));
    // Kept in the base currency only: the currency fields go.
    s.currency.reset();
    EXPECT_FALSE(settingBudgets(out, s).budgets[0].currencyAmount);
    // Rounded half away from zero to cents.
    s.currency = BudgetCurrency{QStringLiteral("USD"), 3};
    s.overallAmount = 0.125 * 3;
    EXPECT_EQ(settingBudgets(AppData{}, s).budgets[0].currencyAmount, std::optional(0.13));
}

}  // namespace budgetChangesTest

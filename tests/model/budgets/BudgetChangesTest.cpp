#include "model/budgets/BudgetChanges.h"

#include "model/document/AppData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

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

budgets::BudgetPeriodSave period(budgets::BudgetCycle cycle, const char* start, double overall, QHash<QString, double> amounts,
                        QList<QString> categories)
{
    budgets::BudgetPeriodSave s;
    s.periodKey = budgets::budgetPeriodKey(cycle, QLatin1String(start));
    s.overallKey = budgets::overallBudgetKey(s.periodKey);
    s.overallAmount = overall;
    s.amounts = std::move(amounts);
    s.categories = std::move(categories);
    for (int i = 0; i <= s.categories.size(); ++i) s.newIds.append(QStringLiteral("N%1").arg(i));
    return s;
}

}  // namespace

TEST(BudgetChanges, PeriodKeys)
{
    EXPECT_EQ(budgets::budgetPeriodKey(budgets::BudgetCycle::monthly, QStringLiteral("2025-03-01")), "2025-03");
    EXPECT_EQ(budgets::overallBudgetKey(budgets::budgetPeriodKey(budgets::BudgetCycle::monthly, QStringLiteral("2025-03-01"))), "total:2025-03");
    EXPECT_EQ(budgets::budgetPeriodKey(budgets::BudgetCycle::weekly, QStringLiteral("2025-03-10")), "weekly");
    EXPECT_EQ(budgets::budgetPeriodKey(budgets::BudgetCycle::quarterly, QStringLiteral("2025-01-01")), "quarterly");
}

TEST(BudgetChanges, OnePeriodSetInOneStep)
{
    AppData d;
    d.budgets = {budget("old-food", "food", "2025-03", 1), budget("feb-fun", "fun", "2025-02", 9),
                 budget("old-fun", "fun", "2025-03", 2), budget("travel", "travel", "2025-03", 3)};
    d.budgets[0].ownerAccountId = 4;
    // food set, fun removed (0), transport missing from the amounts (removed: nothing there),
    // travel not listed (kept even though the amounts name it).
    const AppData out = budgets::settingBudgets(d, period(budgets::BudgetCycle::monthly, "2025-03-01", 900,
                                                 {{"food", 500}, {"fun", 0}, {"travel", 7}},
                                                 {"food", "fun", "transport"}));
    QStringList seen;
    for (const Budget& b : out.budgets) seen << b.id + u'=' + b.categoryKey + u'@' + b.month + u':' + QString::number(b.amount);
    EXPECT_EQ(seen, (QStringList{"old-food=food@2025-03:500", "feb-fun=fun@2025-02:9", "travel=travel@2025-03:3",
                                 "N0=__total__@total:2025-03:900"}));
    EXPECT_EQ(out.budgets[0].ownerAccountId, std::optional<qint64>(4));

    // The same period again updates in place: same ids, no new budgets.
    const AppData again = budgets::settingBudgets(out, period(budgets::BudgetCycle::monthly, "2025-03-15", 950, {{"food", 600}}, {"food"}));
    EXPECT_EQ(again.budgets.size(), out.budgets.size());
    EXPECT_EQ(again.budgets.last().id, "N0");
    EXPECT_EQ(again.budgets.last().amount, 950);
    EXPECT_EQ(again.budgets.first().amount, 600);

    // Nothing positive: the period's overall and listed budgets go.
    const AppData cleared = budgets::settingBudgets(again, period(budgets::BudgetCycle::monthly, "2025-03-01", 0, {}, {"food"}));
    EXPECT_EQ(cleared.budgets.size(), 2);
    EXPECT_EQ(budgets::settingBudgets(cleared, period(budgets::BudgetCycle::monthly, "2025-03-01", -1, {}, {"food"})), cleared);
}

TEST(BudgetChanges, TheMainCurrencyBeside)
{
    budgets::BudgetPeriodSave s = period(budgets::BudgetCycle::weekly, "2025-03-10", 100'000, {}, {});
    s.currency = budgets::BudgetCurrency{QStringLiteral("USD"), 16'000};
    const AppData out = budgets::settingBudgets(AppData{}, s);
    ASSERT_EQ(out.budgets.size(), 1);
    EXPECT_EQ(out.budgets[0].month, "total:weekly");
    EXPECT_EQ(out.budgets[0].currency, std::optional<QString>("USD"));
    EXPECT_EQ(out.budgets[0].currencyAmount, std::optional(6.25));
    // Kept in the base currency only: the currency fields go.
    s.currency.reset();
    EXPECT_FALSE(budgets::settingBudgets(out, s).budgets[0].currencyAmount);
    // Rounded half away from zero to cents.
    s.currency = budgets::BudgetCurrency{QStringLiteral("USD"), 3};
    s.overallAmount = 0.125 * 3;
    EXPECT_EQ(budgets::settingBudgets(AppData{}, s).budgets[0].currencyAmount, std::optional(0.13));
}

TEST(BudgetChanges, SheetSaveRemovesOnlyWhatTheUserCleared)
{
    // The sheet opened with food and fun set and nothing in transport or travel, and a total.
    budgets::BudgetSheetFields fields;
    fields.categories = {"food", "fun", "transport", "travel", "gifts", "rent"};
    fields.prefilled = {"food", "fun", "rent"};
    fields.typed = {{"food", 600}, {"travel", 250}, {"gifts", 0}, {"rent", -5}};
    fields.totalPrefilled = false;
    budgets::BudgetSheetSave save = budgets::budgetSheetSave(fields);
    // food kept, travel typed, fun and rent cleared; transport and gifts opened empty and stay out.
    EXPECT_EQ(save.categories, (QList<QString>{"food", "fun", "travel", "rent"}));
    EXPECT_EQ(save.amounts, (QHash<QString, double>{{"food", 600}, {"travel", 250}}));
    EXPECT_EQ(save.overallAmount, std::nullopt);

    // Meanwhile a partner's transport budget and an overall budget arrived by sync.
    AppData d;
    d.budgets = {budget("f", "food", "2025-03", 500), budget("u", "fun", "2025-03", 90),
                 budget("synced", "transport", "2025-03", 300), budget("t", "__total__", "total:2025-03", 2000),
                 budget("r", "rent", "2025-02", 700)};
    budgets::BudgetPeriodSave period = [&] {
        budgets::BudgetPeriodSave p;
        p.periodKey = QStringLiteral("2025-03");
        p.overallKey = QStringLiteral("total:2025-03");
        p.overallAmount = save.overallAmount;
        p.amounts = save.amounts;
        p.categories = save.categories;
        p.newIds = {"N0", "N1", "N2", "N3", "N4"};
        return p;
    }();
    QStringList seen;
    for (const Budget& b : budgets::settingBudgets(d, period).budgets)
        seen << b.id + u'=' + b.categoryKey + u'@' + b.month + u':' + QString::number(b.amount);
    EXPECT_EQ(seen, (QStringList{"f=food@2025-03:600", "synced=transport@2025-03:300", "t=__total__@total:2025-03:2000",
                                 "r=rent@2025-02:700", "N1=travel@2025-03:250"}));

    // The total: cleared after it opened set removes it; typed sets it; amounts that do not read
    // as money (none, beyond 1e15) count as empty.
    struct TotalCase {
        bool prefilled;
        std::optional<double> typed;
        std::optional<double> saved;
    } totals[] = {
        {true, std::nullopt, 0.0},
        {true, -5.0, 0.0},
        {false, 1'000.0, 1'000.0},
        {true, 1'000.0, 1'000.0},
        {false, 0.0, std::nullopt},
        {false, std::nan(""), std::nullopt},
        {true, 2e15, 0.0},
    };
    for (const TotalCase& c : totals) {
        fields.totalPrefilled = c.prefilled;
        fields.typedTotal = c.typed;
        EXPECT_EQ(budgets::budgetSheetSave(fields).overallAmount, c.saved) << c.prefilled << ' ' << c.typed.value_or(-1);
    }
    fields.typed.insert("transport", std::numeric_limits<double>::infinity());
    EXPECT_FALSE(budgets::budgetSheetSave(fields).categories.contains("transport"));

    // No total at all leaves the overall budget as it is.
    period.overallAmount = std::nullopt;
    const QList<Budget> kept = budgets::settingBudgets(d, period).budgets;
    EXPECT_TRUE(std::any_of(kept.cbegin(), kept.cend(), [](const Budget& b) { return b.id == "t" && b.amount == 2000; }));
}

// A field that still holds the amount it opened with is not saved: a budget another device set for
// it meanwhile stays. A changed or cleared one is.
TEST(BudgetChanges, TheSheetSavesOnlyTheAmountsItsUserChanged)
{
    budgets::BudgetSheetFields fields;
    fields.categories = {"food", "fun", "rent"};
    fields.prefilled = {"food", "fun", "rent"};
    fields.seeds = {{"food", 500}, {"fun", 90}, {"rent", 700}};
    fields.typed = {{"food", 500}, {"fun", 120}};
    fields.totalPrefilled = true;
    fields.totalSeed = 2000;
    fields.typedTotal = 2000;
    const budgets::BudgetSheetSave save = budgets::budgetSheetSave(fields);
    EXPECT_EQ(save.categories, (QList<QString>{"fun", "rent"}));
    EXPECT_EQ(save.amounts, (QHash<QString, double>{{"fun", 120}}));
    EXPECT_EQ(save.overallAmount, std::nullopt);
    fields.typedTotal = 2500;
    EXPECT_EQ(budgets::budgetSheetSave(fields).overallAmount, 2500.0);
}

TEST(BudgetChanges, SheetAllocatedTakesTypedAmountsOverShownOnes)
{
    const QList<QString> rows = {"food", "fun", "rent"};
    const QHash<QString, double> shown = {{"food", 500}, {"fun", 90}, {"gifts", 40}};
    struct Case {
        const char* what;
        QHash<QString, double> typed;
        double allocated;
    };
    const Case cases[] = {
        {"nothing typed: the shown amounts", {}, 590},
        {"a typed row replaces its shown amount", {{"food", 620}}, 710},
        {"a row typed as 0 counts 0, not what it showed", {{"fun", 0}}, 500},
        {"a row without a shown amount counts what is typed", {{"rent", 1000}}, 1590},
        {"a category that is no row counts nothing", {{"travel", 300}}, 590},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(budgets::budgetSheetAllocated(rows, c.typed, shown), c.allocated) << c.what;
    EXPECT_EQ(budgets::budgetSheetAllocated({}, {{"food", 1}}, shown), 0);
}

}  // namespace budgetChangesTest

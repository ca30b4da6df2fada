// The figures of a statistics period: totals, the texts that name the period, the insights (with
// an empty previous period, and against a tiny one) and the savings rate.

#include "model/document/AppData.h"
#include "model/statistics/StatsFigures.h"

#include "model/statistics/StatsTestRows.h"
#include "sample/SampleDocument.h"

#include <gtest/gtest.h>

#include <QtCore/QHash>

#include <limits>

namespace statsFiguresTest {

using namespace pennrook::model;
using namespace statsTestRows;
using pennrook::locale::AppLanguage;

// Builds statistics from hand-made rows and compares totals, wording, insights and percentages
// with values worked out by hand. Most tests go through this helper, which makes a month period
// `offset` months from `today` and passes `rows` and `previous` on as they are, so a test must
// itself put the right dates in each list. `textsOf` then reduces the result to its insight
// sentences. The tests towards the end call the rounding, savings rate and share functions
// directly, because limits and ties are easier to pin down there than through a sentence. No state
// is shared between tests.
statistics::StatsFigures monthFigures(const QList<spending::SpendingDisplayEntry>& rows, const QList<spending::SpendingDisplayEntry>& previous,
                          qint64 offset = 0, QDate today = QDate(2025, 4, 10), AppLanguage language = AppLanguage::en)
{
    // The fourth argument, the credit lines, stays empty, so what these tests see comes from the
    // rows and the context alone.
    return statistics::StatsFigures::build(statistics::StatsPeriod::make(statistics::StatsPeriodKind::month, offset, today), rows, previous, {},
                               context(today, language));
}

// Keeps the order of the insights, which the tests rely on when they take `first()`, `last()` or
// an index.
QStringList textsOf(const statistics::StatsFigures& f)
{
    QStringList out;
    for (const statistics::StatsInsight& i : f.insights) out << i.text;
    return out;
}

TEST(StatsFigures, TotalsAndTextsOfTheCurrentAndAnEarlierPeriod)
{
    // The last argument of the first two rows is a fee. The fees add up on their own, 2.5 + 1 =
    // 3.5, from an expense and an income alike, and leave expense at 200 + 50 = 250.
    const QList<spending::SpendingDisplayEntry> rows = {entryRow(SpendingType::expense, "foods_groceries", 200, "2025-04-02",
                                                       std::nullopt, 2.5),
                                              entryRow(SpendingType::income, "salary", 1000, "2025-04-01", std::nullopt, 1),
                                              expense("transportation", 50, "2025-04-03")};
    const statistics::StatsFigures now = monthFigures(rows, {});
    EXPECT_EQ(now.monthKeys, QList<QString>{QStringLiteral("2025-04")});
    EXPECT_EQ(now.label, QStringLiteral("Apr 2025"));
    EXPECT_EQ(now.income, 1000);
    EXPECT_EQ(now.expense, 250);
    EXPECT_EQ(now.adminFees, 3.5);
    EXPECT_EQ(now.entries.size(), 3);
    // One point for each day of April, though the rows fall on three days and today is only the
    // 10th.
    EXPECT_EQ(now.trendPoints.size(), 30);
    EXPECT_EQ(now.netTitle, QStringLiteral("Net This Month"));
    EXPECT_EQ(now.phrase, QStringLiteral("this month"));
    EXPECT_EQ(now.emptyText, QStringLiteral("Nothing to show for this month yet."));

    // Offset -1 from a day in May gives April again, now as a past month: the texts must name it
    // instead of saying "this month".
    const statistics::StatsFigures before = monthFigures({}, {}, -1, QDate(2025, 5, 20));
    EXPECT_EQ(before.netTitle, QStringLiteral("Net Apr 2025"));
    EXPECT_EQ(before.phrase, QStringLiteral("in Apr 2025"));
    EXPECT_EQ(before.emptyText, QStringLiteral("Nothing recorded in Apr 2025"));
    const statistics::StatsFigures sebelum = monthFigures({}, {}, -1, QDate(2025, 6, 20), AppLanguage::id);
    EXPECT_EQ(sebelum.netTitle, QStringLiteral("Bersih Mei 2025"));
    EXPECT_EQ(sebelum.phrase, QStringLiteral("di Mei 2025"));

    const auto year = statistics::StatsFigures::build(statistics::StatsPeriod::make(statistics::StatsPeriodKind::year, 0, QDate(2025, 4, 10)), rows, {}, {},
                                          context(QDate(2025, 4, 10)));
    // The trend's step follows the kind of period: days in a month, months in a year, weeks in a
    // quarter.
    EXPECT_EQ(year.trendPoints.size(), 12);
    EXPECT_EQ(year.netTitle, QStringLiteral("Net This Year"));
    const auto quarter = statistics::StatsFigures::build(statistics::StatsPeriod::make(statistics::StatsPeriodKind::quarter, -1, QDate(2025, 4, 10)), {},
                                             {}, {}, context(QDate(2025, 4, 10)));
    EXPECT_EQ(quarter.label, QStringLiteral("Q1 2025"));
    EXPECT_EQ(quarter.netTitle, QStringLiteral("Net Q1 2025"));
    // 1 January 2025 is a Wednesday in ISO week 1, so the quarter's first week carries the same
    // year as the quarter.
    EXPECT_EQ(quarter.trendPoints.first().key, QStringLiteral("2025-W01"));
}

// A generated household's year, from the rows the store hands the page: every figure is its rows
// added one after another in the store's order, to the last bit.
TEST(StatsFigures, AYearOfTheSampleDocumentSumsItsRowsInTheStoresOrder)
{
    pennrook::sample::DocumentShape shape;
    shape.cards = 6;
    shape.transactions = 6000;
    shape.spendingEntries = 800;
    shape.historyDays = 365;
    shape.lastDay = QDate(2025, 12, 31);
    const AppData document = pennrook::sample::generateDocument(shape);
    const QList<spending::SpendingDisplayEntry> counted =
        spending::countedEntries(spending::displayEntries(document, pennrook::currency::FxRates()), document.excludedCategories);
    const QDate today(2025, 12, 31);
    const statistics::StatsPeriod period = statistics::StatsPeriod::make(statistics::StatsPeriodKind::year, 0, today);
    QList<spending::SpendingDisplayEntry> rows;
    // The first seven characters of an ISO date are its month key, so "2025-12-31" matches
    // "2025-12". Appending in loop order keeps the order of `counted`, which the exact sums below
    // depend on.
    for (const auto& e : counted)
        if (period.monthKeys.contains(e.date().left(7))) rows << e;
    // Stops the test if the generator yields too few rows, since comparisons over a handful would
    // prove little about the order of adding.
    ASSERT_GT(rows.size(), 3000);

    const statistics::StatsFigures f = statistics::StatsFigures::build(period, rows, {}, document.creditLines, context(today));
    // Plain running sums, one per figure. Floating-point addition is not associative, so adding
    // month subtotals into a year total, or sorting the rows first, could change the last bits and
    // fail the exact comparisons.
    double income = 0;
    double expense = 0;
    QHash<QString, double> monthIncome;
    QHash<QString, double> monthExpense;
    QHash<QString, double> categoryTotal;
    QHash<QString, qint64> categoryCount;
    for (const auto& e : rows) {
        const QString month = e.date().left(7);
        if (e.type == SpendingType::income) {
            income += e.amount;
            monthIncome[month] += e.amount;
        } else {
            expense += e.amount;
            monthExpense[month] += e.amount;
            // Only expenses reach the category sums, so an income category among the frequent ones
            // would be compared with 0 and fail.
            categoryTotal[e.category()] += e.amount;
            ++categoryCount[e.category()];
        }
    }
    EXPECT_EQ(f.income, income);
    EXPECT_EQ(f.expense, expense);
    ASSERT_EQ(f.trendPoints.size(), 12);
    for (const auto& p : f.trendPoints) {
        // `value` gives 0 for a month without rows, which is what its trend point must then show.
        EXPECT_EQ(p.income, monthIncome.value(p.key)) << p.key.toStdString();
        EXPECT_EQ(p.expense, monthExpense.value(p.key)) << p.key.toStdString();
    }
    ASSERT_EQ(f.frequentCategories.size(), 4);
    for (const auto& c : f.frequentCategories) {
        EXPECT_EQ(c.total, categoryTotal.value(c.categoryKey)) << c.categoryKey.toStdString();
        EXPECT_EQ(c.count, categoryCount.value(c.categoryKey)) << c.categoryKey.toStdString();
    }
}

TEST(StatsFigures, AnEmptyPeriodShowsOnlyTheFallAgainstTheLastOne)
{
    // The fall is (0 - 400) / 400 = -100%. It carries the income colour because spending less is
    // good news, and no biggest expense or pace is told without entries.
    const statistics::StatsFigures f = monthFigures({}, {expense("foods_groceries", 400, "2025-03-10")});
    EXPECT_TRUE(f.entries.isEmpty());
    EXPECT_EQ(f.income + f.expense + f.adminFees, 0);
    // The chart keeps its full axis of days even when there is nothing to draw.
    EXPECT_EQ(f.trendPoints.size(), 30);
    for (const auto& p : f.trendPoints) EXPECT_EQ(p.income + p.expense, 0);
    EXPECT_TRUE(f.buckets.isEmpty());
    EXPECT_TRUE(f.frequentCategories.isEmpty());
    EXPECT_TRUE(f.frequentSubcategories.isEmpty());
    ASSERT_EQ(f.insights.size(), 1);
    EXPECT_EQ(f.insights[0], (statistics::StatsInsight{QStringLiteral("arrow.down.right"), categories::incomeColor(),
                                           QStringLiteral("Expenses are down 100% compared to last month.")}));

    // With nothing before either, nothing at all.
    EXPECT_TRUE(monthFigures({}, {}).insights.isEmpty());
}

TEST(StatsFigures, InsightsOfBiggestExpenseTrendAndPace)
{
    // Groceries 600 of 1,000 on the 10th day, 31 entries in all; last month 800.
    QList<spending::SpendingDisplayEntry> rows = {expense("foods_groceries", 600, "2025-04-01"), expense("transportation", 371, "2025-04-02")};
    // These 29 bring the total to 600 + 371 + 29 = 1,000 and the count to 31.
    for (int i = 0; i < 29; ++i) rows << expense("transportation", 1, "2025-04-03");
    const statistics::StatsFigures f = monthFigures(rows, {expense("foods_groceries", 800, "2025-03-01")});
    // Worked out: 600 / 1,000 = 60%, (1,000 - 800) / 800 = 25%, and 31 entries / 10 days elapsed =
    // 3.1. The order is part of what is checked.
    EXPECT_EQ(textsOf(f), (QStringList{"Foods is your biggest expense this month, 60% of the total.",
                                       "Expenses are up 25% compared to last month.",
                                       "You've logged 31 transactions this month, about 3.1 a day."}));
    EXPECT_EQ(f.insights[0].icon, QStringLiteral("flame.fill"));
    EXPECT_EQ(f.insights[0].color, categories::expenseColor());
    EXPECT_EQ(f.insights[1].icon, QStringLiteral("arrow.up.right"));
    EXPECT_EQ(f.insights[1].color, categories::expenseColor());
    EXPECT_FALSE(f.insights[2].color);  // the accent

    struct Case {
        double now;
        double before;
        // Without a previous total there is no base to divide by, so 500 against 0 must give no
        // trend rather than an endless rise.
        const char* trend;  // nullptr: no trend insight
    };
    const Case cases[] = {
        {1250, 1000, "Expenses are up 25% compared to last month."},
        {750, 1000, "Expenses are down 25% compared to last month."},
        {1004, 1000, nullptr},  // 0.4 % rounds to nothing
        {1005, 1000, "Expenses are up 1% compared to last month."},  // a half rounds away from zero
        {995, 1000, "Expenses are down 1% compared to last month."},
        {500, 0, nullptr},
    };
    for (const Case& c : cases) {
        const QList<spending::SpendingDisplayEntry> previous =
            c.before > 0 ? QList<spending::SpendingDisplayEntry>{expense("x", c.before, "2025-03-01")} : QList<spending::SpendingDisplayEntry>{};
        const statistics::StatsFigures g = monthFigures({expense("x", c.now, "2025-04-01")}, previous);
        QStringList trends;
        // Picks the trend by its arrow icon, because the other insights are in the list as well
        // and its position is not what is tested here.
        for (const statistics::StatsInsight& i : g.insights)
            if (i.icon.startsWith(u"arrow")) trends << i.text;
        EXPECT_EQ(trends, c.trend ? QStringList{QString::fromUtf8(c.trend)} : QStringList{}) << c.now << " " << c.before;
    }

    // A share of 12.5 % reads 13; 30 entries in 10 days about 3 a day; one on the first day about 1.
    QList<spending::SpendingDisplayEntry> share = {expense("foods_groceries", 125, "2025-04-01"), expense("rent", 875, "2025-04-01")};
    // Incomes count as logged transactions but not towards the expense total: 2 + 28 = 30 entries
    // over 10 days gives 3, written without a decimal.
    for (int i = 0; i < 28; ++i) share << income(1, "2025-04-02");
    const QStringList shareTexts = textsOf(monthFigures(share, {}));
    EXPECT_EQ(shareTexts.last(), QStringLiteral("You've logged 30 transactions this month, about 3 a day."));
    // Today is the 1st, so one day has elapsed and the pace is 1 / 1. The noun must also turn
    // singular.
    EXPECT_EQ(textsOf(monthFigures({expense("foods_groceries", 1, "2025-04-01")}, {}, 0, QDate(2025, 4, 1))).last(),
              QStringLiteral("You've logged 1 transaction this month, about 1 a day."));
    const QStringList minor = textsOf(monthFigures({expense("foods_groceries", 125, "2025-04-01"),
                                                    expense("rent", 875, "2025-04-01")},
                                                   {}));
    // 875 / 1,000 = 87.5%, a half that rounds up to 88.
    EXPECT_EQ(minor.first(), QStringLiteral("rent is your biggest expense this month, 88% of the total."));
    // Some but not all of the total never reads as all of it, nor a part of it as none.
    const QStringList almostAll = textsOf(monthFigures({expense("electronics", 44'805, "2025-04-01"),
                                                        expense("rent", 94, "2025-04-01")},
                                                       {}));
    // 44,805 / 44,899 is about 99.8%, which plain rounding would show as 100 although rent has a
    // part too.
    EXPECT_EQ(almostAll.first(), QStringLiteral("electronics is your biggest expense this month, 99% of the total."));
    const QStringList all = textsOf(monthFigures({expense("electronics", 44'899, "2025-04-01")}, {}));
    EXPECT_EQ(all.first(), QStringLiteral("electronics is your biggest expense this month, 100% of the total."));
    const QStringList eighth = textsOf(monthFigures({expense("foods_groceries", 125, "2025-04-01"),
                                                     income(5000, "2025-04-01")},
                                                    {expense("foods_groceries", 1000, "2025-03-01")}));
    // (125 - 1,000) / 1,000 = -87.5%, told as 88. The income of 5,000 must not enter the
    // comparison, and index 1 is the trend because the biggest expense comes first.
    EXPECT_EQ(eighth[1], QStringLiteral("Expenses are down 88% compared to last month."));

    // A past April counts its 30 days, whatever today is.
    QList<spending::SpendingDisplayEntry> april;
    // 45 / 30 = 1.5. Dividing by the two days elapsed in May would give 22.5.
    for (int i = 0; i < 45; ++i) april << expense("x", 1, "2025-04-15");
    EXPECT_EQ(textsOf(monthFigures(april, {}, -1, QDate(2025, 5, 2))).last(),
              QStringLiteral("You've logged 45 transactions in Apr 2025, about 1.5 a day."));
}

// A year of few entries: a pace that rounds to nothing a day is told per month instead.
TEST(StatsFigures, APaceBelowATenthADayIsToldPerMonth)
{
    // 2024 has 366 days: 200 / 366 = 0.55 and 40 / 366 = 0.11 still show a tenth or more a day. 10
    // / 366 = 0.03 would read as 0, so it is told per month, as is the single entry at 1 / 366 ×
    // 30.4375 = 0.08, shown as 0.1.
    const struct {
        int entries;
        AppLanguage language;
        const char* text;
    } cases[] = {
        {200, AppLanguage::en, "You've logged 200 transactions in 2024, about 0.5 a day."},
        {40, AppLanguage::en, "You've logged 40 transactions in 2024, about 0.1 a day."},
        {10, AppLanguage::en, "You've logged 10 transactions in 2024, about 0.8 a month."},  // 10 / 366 × 30.4375
        {1, AppLanguage::en, "You've logged 1 transaction in 2024, about 0.1 a month."},
        {10, AppLanguage::id, "Kamu sudah mencatat 10 transaksi di 2024, sekitar 0.8 per bulan."},
    };
    const QDate today(2025, 4, 10);
    for (const auto& c : cases) {
        QList<spending::SpendingDisplayEntry> rows;
        for (int i = 0; i < c.entries; ++i) rows << expense("x", 1, "2024-06-01");
        const auto year = statistics::StatsFigures::build(statistics::StatsPeriod::make(statistics::StatsPeriodKind::year, -1, today), rows, {}, {},
                                              context(today, c.language));
        EXPECT_EQ(textsOf(year).last(), QString::fromUtf8(c.text)) << c.entries;
    }
}

TEST(StatsFigures, PercentagesAgainstATinyBaseAreHeldBeforeTheyBecomeWholeNumbers)
{
    // One tiny expense last month against a huge one now: the ratio is far beyond any integer.
    const statistics::StatsFigures f = monthFigures({expense("x", 1e300, "2025-04-01")}, {expense("x", 1e-300, "2025-03-01")});
    ASSERT_EQ(f.insights.size(), 3);
    // `%1` is replaced by the limit and the `%` after it stays as the percent sign.
    EXPECT_EQ(f.insights[1].text, QStringLiteral("Expenses are up %1% compared to last month.").arg(statistics::kStatsWholeLimit));

    struct Case {
        double value;
        qint64 whole;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Converting a double that does not fit into an integer is undefined in C++, so infinities and
    // huge values must be held to the limit first, keeping their sign. NaN has no sign or size to
    // keep and becomes 0.
    const Case cases[] = {{12.5, 13},    {-12.5, -13}, {0.49, 0},
                          {1e30, statistics::kStatsWholeLimit}, {-1e30, -statistics::kStatsWholeLimit}, {inf, statistics::kStatsWholeLimit},
                          {-inf, -statistics::kStatsWholeLimit}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const Case& c : cases) EXPECT_EQ(statistics::statsWholeNumber(c.value), c.whole) << c.value;
}

TEST(StatsFigures, SavingsRate)
{
    struct Case {
        double income;
        double expense;
        statistics::StatsSavingsRate rate;
    };
    // The rate is (income - expense) / income, so 1,000 against 875 gives 0.125, and both the
    // percent and its magnitude round to 13. At zero or negative income the ratio means nothing,
    // and the default result is expected.
    const Case cases[] = {
        {1000, 250, {true, 0.75, 75, 75}},
        {1000, 1250, {true, -0.25, -25, 25}},
        {1000, 1000, {true, 0, 0, 0}},
        {1000, 875, {true, 0.125, 13, 13}},
        {1000, 1125, {true, -0.125, -13, 13}},
        {0, 500, {}},
        {-10, 500, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(statistics::statsSavingsRate(c.income, c.expense), c.rate) << c.income << " " << c.expense;
    EXPECT_TRUE(statistics::statsSavingsRate(1000, 1250).isNegative());
    // Income a tiny fraction of expenses.
    const statistics::StatsSavingsRate tiny = statistics::statsSavingsRate(1e-300, 1e300);
    // The ratio overflows to minus infinity, so the percent stops at the negative limit and its
    // magnitude at the positive one.
    EXPECT_EQ(tiny.percent, -statistics::kStatsWholeLimit);
    EXPECT_EQ(tiny.magnitude, statistics::kStatsWholeLimit);
}

TEST(StatsFigures, ASharePercentBelowTheWholeNeverReadsAllOrNone)
{
    // 94 of 44,899 is about 0.2% and is raised to 1, while a true 0 stays 0. A whole of 0 gives 0
    // instead of dividing, and a part larger than its whole is not cut to 100: 50,000 of 1 reads
    // 5,000,000.
    const struct {
        double part, whole;
        qint64 percent;
    } cases[] = {
        {44'805, 44'899, 99}, {94, 44'899, 1}, {44'899, 44'899, 100}, {0, 44'899, 0},
        {125, 1'000, 13},     {1, 3, 33},      {5, 0, 0},              {50'000, 1, 5'000'000},
    };
    for (const auto& c : cases) EXPECT_EQ(statistics::statsSharePercent(c.part, c.whole), c.percent) << c.part << " of " << c.whole;
}

}  // namespace statsFiguresTest

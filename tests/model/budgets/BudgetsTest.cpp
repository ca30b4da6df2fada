// Budget periods, amounts set or derived from another cycle, and the month's figures.

#include "model/budgets/Budgets.h"

#include "model/document/AppData.h"

#include <gtest/gtest.h>

#include <algorithm>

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

spending::SpendingDisplayEntry row(const char* date, double amount, const char* category)
{
    SpendingEntry r;
    r.date = QString::fromUtf8(date);
    r.amount = amount;
    r.category = QString::fromUtf8(category);
    return spending::entryRow(r, {});
}

spending::SpendingDisplayEntry paidIn(const char* date, double amount, const char* category, const char* currency)
{
    spending::SpendingDisplayEntry entry = row(date, amount, category);
    entry.setNativeCurrency(QString::fromUtf8(currency));
    return entry;
}

QStringList rowKeys(const budgets::BudgetFigures& figures)
{
    QStringList keys;
    for (const budgets::BudgetFigures::Row& r : figures.rows) keys << r.key;
    return keys;
}

}  // namespace

TEST(Budgets, PeriodsOfEveryCycle)
{
    struct Case {
        QDate day;
        budgets::BudgetCycle cycle;
        const char* start;
        const char* end;
        int days;
    } cases[] = {
        {QDate(2025, 3, 9), budgets::BudgetCycle::weekly, "2025-03-03", "2025-03-09", 7},   // a Sunday
        {QDate(2025, 3, 10), budgets::BudgetCycle::weekly, "2025-03-10", "2025-03-16", 7},  // a Monday
        {QDate(2024, 2, 15), budgets::BudgetCycle::quarterly, "2024-01-01", "2024-03-31", 91},
        {QDate(2024, 10, 1), budgets::BudgetCycle::quarterly, "2024-10-01", "2024-12-31", 92},
        {QDate(2024, 2, 10), budgets::BudgetCycle::monthly, "2024-02-01", "2024-02-29", 29},
        {QDate(2025, 7, 4), budgets::BudgetCycle::yearly, "2025-01-01", "2025-12-31", 365},
        {QDate(2025, 7, 4), budgets::BudgetCycle::daily, "2025-07-04", "2025-07-04", 1},
    };
    for (const Case& c : cases) {
        const budgets::BudgetPeriod p = budgets::BudgetPeriod::containing(c.day, c.cycle);
        EXPECT_EQ(p.start, QString::fromUtf8(c.start));
        EXPECT_EQ(p.end, QString::fromUtf8(c.end));
        EXPECT_EQ(p.dayCount(), c.days);
    }
    const budgets::BudgetPeriod march = budgets::BudgetPeriod::containing(QDate(2025, 3, 10), budgets::BudgetCycle::monthly);
    EXPECT_EQ(march.shifted(-1).end, QStringLiteral("2025-02-28"));
    EXPECT_EQ(march.elapsedDays(QDate(2025, 3, 1)), 1);
    EXPECT_EQ(march.elapsedDays(QDate(2025, 2, 28)), 0);
    EXPECT_EQ(march.elapsedDays(QDate(2025, 4, 1)), 31);
    EXPECT_EQ(budgets::periodKey(march), QStringLiteral("2025-03"));
    EXPECT_EQ(budgets::totalKey(march.shifted(0)), QStringLiteral("total:2025-03"));
    EXPECT_FALSE(budgets::parseDayKey(u"weekly-01").isValid());
}

// A row falls in a period by the first ten characters of its date, compared as texts with the
// bounds; rows and bounds that are plain days are compared by day number, which must agree.
TEST(Budgets, PeriodSumsPlaceEachRowByTheTextOfItsDay)
{
    const QList<spending::SpendingDisplayEntry> rows = {row("2025-03-01", 1, "a"),        row("2025-03-31", 2, "a"),
                                              row("2025-02-28", 4, "a"),        row("2025-04-01", 8, "a"),
                                              row("2025-03-31T23:59", 16, "a"), row("2025-03", 32, "a"),
                                              row("2025-3-15", 64, "a")};
    struct Case {
        const char* name;
        budgets::BudgetPeriod period;
        double sum;
    };
    const Case cases[] = {
        {"a month", {budgets::BudgetCycle::monthly, "2025-03-01", "2025-03-31"}, 1 + 2 + 16},
        {"a day", {budgets::BudgetCycle::daily, "2025-03-31", "2025-03-31"}, 2 + 16},
        {"the month before", {budgets::BudgetCycle::monthly, "2025-02-01", "2025-02-28"}, 4},
        {"a start that is no day", {budgets::BudgetCycle::monthly, "2025-03", "2025-03-31"}, 1 + 2 + 16 + 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(budgets::totalSpent(rows, c.period, std::nullopt), c.sum);
        EXPECT_EQ(budgets::spent(rows, QStringLiteral("a"), c.period), c.sum);
        double picked = 0;
        for (const spending::SpendingDisplayEntry& r : budgets::expenseRowsIn(rows, c.period)) picked += r.amount;
        EXPECT_EQ(picked, c.sum);
    }
}

// A page reads only the rows of the period's months: its figures must be those of all rows, for a
// period of every cycle, one across a month's or a year's end, and rows whose dates are odd.
TEST(Budgets, TheRowsOfThePeriodsMonthsGiveTheFiguresOfAllRows)
{
    const pennrook::currency::FxRates rates;
    AppData document;
    document.customCategories.expense = {QStringLiteral("dining"), QStringLiteral("transport")};
    const QList<spending::SpendingDisplayEntry> rows = {
        row("2025-01-02", 100, "dining"),  row("2024-12-30", 200, "dining"),     row("2024-12-31T23:10", 300, "transport"),
        row("2025-03-31", 400, "dining"),  row("2025-04-01", 500, "transport"),  row("2025-03-30", 600, "dining"),
        row("2025-03", 700, "dining"),     row("2025-03-1", 800, "transport"),   row("2025", 900, "dining"),
        row("2025-06-15", 1000, "dining"), row("2025-02-28", 1100, "transport"), row("", 1200, "dining")};
    QSet<QString> monthSet;
    for (const spending::SpendingDisplayEntry& r : rows) monthSet.insert(r.date().left(7));
    const QList<QString> months(monthSet.cbegin(), monthSet.cend());
    for (const QDate today : {QDate(2025, 1, 2), QDate(2025, 3, 31), QDate(2024, 12, 31)})
        for (const budgets::BudgetCycle cycle :
             {budgets::BudgetCycle::daily, budgets::BudgetCycle::weekly, budgets::BudgetCycle::monthly, budgets::BudgetCycle::quarterly, budgets::BudgetCycle::yearly}) {
            const budgets::BudgetPeriod period = budgets::BudgetPeriod::containing(today, cycle);
            document.budgets = {budget("dining", budgets::periodKey(period).toUtf8().constData(), 5'000),
                                budget("transport", budgets::periodKey(period).toUtf8().constData(), 5'000)};
            const QList<QString> picked = budgets::periodMonths(period, months);
            QList<spending::SpendingDisplayEntry> narrowed;
            for (const spending::SpendingDisplayEntry& r : rows)
                if (picked.contains(r.date().left(7))) narrowed.append(r);
            const budgets::BudgetFigures all = budgets::BudgetFigures::make(document, rows, period, today, rates, pennrook::locale::AppLanguage::en, {});
            EXPECT_EQ(budgets::BudgetFigures::make(document, narrowed, period, today, rates, pennrook::locale::AppLanguage::en, {}), all)
                << period.start.toStdString() << " to " << period.end.toStdString();
            EXPECT_TRUE(std::is_sorted(picked.cbegin(), picked.cend()));
        }
}

TEST(Budgets, AmountsSetOrDerivedFromTheNearestCycle)
{
    const pennrook::currency::FxRates rates;
    const QDate today(2025, 3, 5);
    const budgets::BudgetPeriod week = budgets::BudgetPeriod::containing(today, budgets::BudgetCycle::weekly);
    const budgets::BudgetPeriod month = budgets::BudgetPeriod::containing(today, budgets::BudgetCycle::monthly);
    const QList<Budget> budgets = {budget("dining", "2025-03", 3'100'000)};
    EXPECT_EQ(budgets::budgetAmount(budgets, QStringLiteral("dining"), week, today, rates),
              (budgets::BudgetAmount{700'000, budgets::BudgetCycle::monthly}));
    EXPECT_EQ(budgets::budgetAmount(budgets, QStringLiteral("dining"), month, today, rates),
              (budgets::BudgetAmount{3'100'000, std::nullopt}));
    EXPECT_EQ(budgets::budgetAmount(budgets, QStringLiteral("transport"), month, today, rates), std::nullopt);

    // Equal distance: the shorter cycle wins; a zero budget is skipped.
    const QList<Budget> both = {budget("x", "quarterly", 9'000'000), budget("x", "weekly", 700'000)};
    EXPECT_EQ(budgets::budgetAmount(both, QStringLiteral("x"), month, today, rates)->derivedFrom, budgets::BudgetCycle::weekly);
    const QList<Budget> zero = {budget("x", "weekly", 0), budget("x", "quarterly", 9'000'000)};
    EXPECT_EQ(budgets::budgetAmount(zero, QStringLiteral("x"), month, today, rates)->derivedFrom, budgets::BudgetCycle::quarterly);

    // The overall budget is looked up under "total:".
    const QList<Budget> total = {budget("__total__", "total:weekly", 1'000'000)};
    EXPECT_EQ(budgets::budgetAmount(total, budgets::kTotalCategory, week, today, rates),
              (budgets::BudgetAmount{1'000'000, std::nullopt}));
}

TEST(Budgets, MonthFiguresSumRowsOrUseTheOverallBudget)
{
    const pennrook::currency::FxRates rates;
    const QDate today(2025, 3, 20);
    const budgets::BudgetPeriod month = budgets::BudgetPeriod::containing(today, budgets::BudgetCycle::monthly);
    AppData document;
    document.customCategories.expense = {QStringLiteral("dining"), QStringLiteral("transport"), QStringLiteral("gifts")};
    document.budgets = {budget("dining", "2025-03", 2'000'000), budget("transport", "2025-03", 1'000'000)};
    const QList<spending::SpendingDisplayEntry> rows = {row("2025-03-20", 500'000, "dining"), row("2025-03-02", 800'000, "transport"),
                                              row("2025-03-03", 300'000, "gifts"), row("2025-02-28", 999'000, "dining")};
    budgets::BudgetFigures f = budgets::BudgetFigures::make(document, rows, month, today, rates, pennrook::locale::AppLanguage::en, {});
    EXPECT_DOUBLE_EQ(f.budget, 3'000'000);
    EXPECT_DOUBLE_EQ(f.spent, 1'300'000);  // gifts has no budget and no row
    ASSERT_EQ(f.rows.size(), 2);
    EXPECT_EQ(f.rows[0].key, QStringLiteral("transport"));  // 80 % used before 25 %
    EXPECT_TRUE(f.hasBudget);

    document.budgets.append(budget("__total__", "total:2025-03", 5'000'000));
    document.excludedCategories = ExcludedCategories{{QStringLiteral("gifts")}, {}};
    f = budgets::BudgetFigures::make(document, rows, month, today, rates, pennrook::locale::AppLanguage::en, {});
    EXPECT_DOUBLE_EQ(f.budget, 5'000'000);
    EXPECT_DOUBLE_EQ(f.spent, 1'300'000);  // every counted expense of the month

    EXPECT_FALSE(budgets::BudgetFigures::make(std::nullopt, rows, month, today, rates, pennrook::locale::AppLanguage::en, {}).hasBudget);
}

TEST(Budgets, DerivedFromEachOtherCycleRoundedHalfAwayFromZero)
{
    const pennrook::currency::FxRates rates;
    struct Case {
        const char* name;
        QDate today;
        budgets::BudgetCycle target;
        QDate viewed;  // a day of the period looked at
        const char* storedMonth;
        double stored;
        double expected;
        budgets::BudgetCycle from;
    } cases[] = {
        {"week from March", QDate(2025, 3, 5), budgets::BudgetCycle::weekly, QDate(2025, 3, 5), "2025-03", 3'100'000, 700'000,
         budgets::BudgetCycle::monthly},
        {"day from March", QDate(2025, 3, 5), budgets::BudgetCycle::daily, QDate(2025, 3, 5), "2025-03", 3'100'000, 100'000,
         budgets::BudgetCycle::monthly},
        {"quarter from July", QDate(2025, 7, 10), budgets::BudgetCycle::quarterly, QDate(2025, 8, 1), "2025-07", 1'000'000,
         2'967'742, budgets::BudgetCycle::monthly},
        {"month from a week", QDate(2025, 3, 5), budgets::BudgetCycle::monthly, QDate(2025, 3, 5), "weekly", 700'000,
         3'100'000, budgets::BudgetCycle::weekly},
        {"month from a day", QDate(2025, 2, 5), budgets::BudgetCycle::monthly, QDate(2025, 2, 5), "daily", 100'000, 2'800'000,
         budgets::BudgetCycle::daily},
        {"month from a quarter", QDate(2025, 2, 5), budgets::BudgetCycle::monthly, QDate(2025, 2, 5), "quarterly", 1'000'000,
         311'111, budgets::BudgetCycle::quarterly},  // 1,000,000 / 90 x 28 = 311,111.1
        {"year from a day", QDate(2024, 6, 1), budgets::BudgetCycle::yearly, QDate(2024, 6, 1), "daily", 10, 3'660,
         budgets::BudgetCycle::daily},  // a leap year
        {"day from a year, a half", QDate(2025, 6, 1), budgets::BudgetCycle::daily, QDate(2025, 6, 1), "yearly", 182.5, 1,
         budgets::BudgetCycle::yearly},
        {"week from a day, a half", QDate(2025, 6, 1), budgets::BudgetCycle::weekly, QDate(2025, 6, 1), "daily", 100.5, 704,
         budgets::BudgetCycle::daily},
        // A past month measures the week that holds its first day; that week's budget is "weekly".
        {"past month from a week", QDate(2025, 3, 5), budgets::BudgetCycle::monthly, QDate(2025, 2, 14), "weekly", 70, 280,
         budgets::BudgetCycle::weekly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Budget stored = budget("food", c.storedMonth, c.stored);
        const budgets::BudgetPeriod target = budgets::BudgetPeriod::containing(c.viewed, c.target);
        EXPECT_EQ(budgets::budgetAmount({stored}, QStringLiteral("food"), target, c.today, rates),
                  (budgets::BudgetAmount{c.expected, c.from}));
    }

    // Derived quarters reach the month holding today, not the first month of the quarter.
    const budgets::BudgetPeriod quarter = budgets::BudgetPeriod::containing(QDate(2025, 8, 20), budgets::BudgetCycle::quarterly);
    EXPECT_EQ(budgets::budgetAmount({budget("food", "2025-07", 1'000'000)}, QStringLiteral("food"), quarter,
                                    QDate(2025, 8, 20), rates),
              std::nullopt);
    // A stored 0 for the period itself stands; no derivation around it.
    const budgets::BudgetPeriod march = budgets::BudgetPeriod::containing(QDate(2025, 3, 5), budgets::BudgetCycle::monthly);
    EXPECT_EQ(budgets::budgetAmount({budget("food", "2025-03", 0), budget("food", "weekly", 700'000)},
                                    QStringLiteral("food"), march, QDate(2025, 3, 5), rates),
              (budgets::BudgetAmount{0, std::nullopt}));
}

TEST(Budgets, AmountsTypedInTheDisplayCurrencyFollowItsRate)
{
    pennrook::currency::FxRates rates;
    rates.main = QStringLiteral("USD");
    rates.today = {{QStringLiteral("USD"), 16'500}};
    Budget food = budget("food", "2025-03", 1'000'000);
    food.currency = QStringLiteral("usd");
    food.currencyAmount = 62.5;
    EXPECT_DOUBLE_EQ(budgets::effectiveAmount(food, rates), 1'031'250);
    const budgets::BudgetPeriod march = budgets::BudgetPeriod::containing(QDate(2025, 3, 5), budgets::BudgetCycle::monthly);
    EXPECT_EQ(budgets::budgetAmount({food}, QStringLiteral("food"), march, QDate(2025, 3, 5), rates)->amount, 1'031'250);
    // Another display currency: the stored base amount.
    rates.main = QStringLiteral("IDR");
    EXPECT_DOUBLE_EQ(budgets::effectiveAmount(food, rates), 1'000'000);

    // The overall budget set for a period: any period of a recurring cycle, never derived.
    const QList<Budget> budgets = {budget("__total__", "total:weekly", 2'000'000),
                                   budget("__total__", "total:2025-03", 9'000'000)};
    EXPECT_EQ(budgets::totalBudget(budgets, budgets::BudgetCycle::weekly, QStringLiteral("2026-07-06"), rates), 2'000'000);
    EXPECT_EQ(budgets::totalBudget(budgets, budgets::BudgetCycle::monthly, QStringLiteral("2025-03-01"), rates), 9'000'000);
    EXPECT_EQ(budgets::totalBudget(budgets, budgets::BudgetCycle::monthly, QStringLiteral("2025-04-01"), rates), std::nullopt);
    EXPECT_EQ(budgets::totalBudget(budgets, budgets::BudgetCycle::daily, QStringLiteral("2025-03-01"), rates), std::nullopt);
}

TEST(Budgets, PaceAtItsThresholds)
{
    using Pace = budgets::PaceState;
    const QDate feb7(2025, 2, 7);  // a quarter of February's 28 days has passed
    const budgets::BudgetPeriod february = budgets::BudgetPeriod::containing(feb7, budgets::BudgetCycle::monthly);
    const budgets::BudgetPeriod january = february.shifted(-1);
    const budgets::BudgetPeriod march31 = budgets::BudgetPeriod::containing(QDate(2025, 3, 10), budgets::BudgetCycle::monthly);
    const budgets::BudgetPeriod week = budgets::BudgetPeriod::containing(QDate(2025, 3, 3), budgets::BudgetCycle::weekly);
    const budgets::BudgetPeriod day = budgets::BudgetPeriod::containing(feb7, budgets::BudgetCycle::daily);
    struct Case {
        double spent;
        double budget;
        budgets::BudgetPeriod period;
        QDate today;
        Pace expected;
    } cases[] = {
        {300, 1000, february, feb7, Pace::good},       // exactly 5 points ahead
        {301, 1000, february, feb7, Pace::warning},
        {450, 1000, february, feb7, Pace::warning},    // exactly 20 points ahead
        {451, 1000, february, feb7, Pace::critical},
        {1000, 1000, february, feb7, Pace::critical},  // 100 % whatever the days
        {350, 1000, march31, QDate(2025, 3, 10), Pace::good},
        {500, 1000, march31, QDate(2025, 3, 10), Pace::warning},
        {600, 1000, march31, QDate(2025, 3, 10), Pace::critical},
        {200, 1000, week, QDate(2025, 3, 3), Pace::warning},  // 20 % on the first of seven days
        {899, 1000, january, feb7, Pace::good},               // a past period: 90 % is the line
        {900, 1000, january, feb7, Pace::warning},
        {1000, 1000, january, feb7, Pace::critical},
        {899, 1000, february.shifted(1), feb7, Pace::good},   // so is a future one
        {95, 100, day, feb7, Pace::warning},                  // a day is never judged by time
        {89, 100, day, feb7, Pace::good},
        {100, 100, day, feb7, Pace::critical},
        {500, 0, february, feb7, Pace::good},
        {500, -10, february, feb7, Pace::good},
        {500, std::nan(""), february, feb7, Pace::good},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spent << " of " << c.budget << " in " << c.period.start.toStdString());
        EXPECT_EQ(budgets::pace(c.spent, c.budget, c.period, c.today), c.expected);
    }
}

TEST(Budgets, FiguresSplitByTheCurrencyPaidIn)
{
    pennrook::currency::FxRates rates;
    rates.main = QStringLiteral("usd");
    rates.today = {{QStringLiteral("USD"), 16'000}};
    const QDate today(2025, 3, 20);
    const budgets::BudgetPeriod month = budgets::BudgetPeriod::containing(today, budgets::BudgetCycle::monthly);
    AppData document;
    document.customCategories.expense = {QStringLiteral("dining"), QStringLiteral("transport"), QStringLiteral("gifts")};
    document.budgets = {budget("dining", "2025-03", 2'000'000), budget("transport", "2025-03", 1'000'000)};
    const QList<spending::SpendingDisplayEntry> rows = {
        paidIn("2025-03-20", 160'000, "dining", "USD"), row("2025-03-02", 300'000, "transport"),
        paidIn("2025-03-03", 300'000, "gifts", "JPY"),   paidIn("2025-03-04", 100'000, "dining", "JPY"),
        row("2025-03-05", 100'000, "dining"),            paidIn("2025-02-28", 999'000, "dining", "USD"),
    };

    // Without an overall budget only the budgeted categories count; spending in the base currency
    // counts under the display currency.
    budgets::BudgetFigures f = budgets::BudgetFigures::make(document, rows, month, today, rates, pennrook::locale::AppLanguage::en, {});
    EXPECT_DOUBLE_EQ(f.spent, 660'000);
    EXPECT_EQ(f.currencies, (QList<budgets::CurrencySpent>{{"USD", 560'000}, {"JPY", 100'000}}));

    // With one, every counted category: the excluded ones stay out.
    document.budgets.append(budget("__total__", "total:2025-03", 5'000'000));
    document.excludedCategories = ExcludedCategories{{QStringLiteral("transport")}, {}};
    f = budgets::BudgetFigures::make(document, rows, month, today, rates, pennrook::locale::AppLanguage::en, {});
    EXPECT_DOUBLE_EQ(f.spent, 660'000);
    EXPECT_EQ(f.currencies, (QList<budgets::CurrencySpent>{{"JPY", 400'000}, {"USD", 260'000}}));
    EXPECT_EQ(rowKeys(f), (QStringList{"transport", "dining"}));  // an excluded category keeps its row

    // Equal sums by code; an empty set of categories counts nothing.
    const QList<spending::SpendingDisplayEntry> even = {paidIn("2025-03-01", 100, "a", "USD"), row("2025-03-01", 300, "a"),
                                              paidIn("2025-03-01", 100, "a", "JPY")};
    EXPECT_EQ(budgets::currencySpent(even, month, QStringLiteral("IDR"), std::nullopt, std::nullopt),
              (QList<budgets::CurrencySpent>{{"IDR", 300}, {"JPY", 100}, {"USD", 100}}));
    EXPECT_TRUE(budgets::currencySpent(even, month, QStringLiteral("IDR"), std::nullopt, QSet<QString>{}).isEmpty());
}

TEST(Budgets, FigureRowsAndTheirOrder)
{
    const pennrook::currency::FxRates rates;
    const QDate today(2025, 3, 20);
    const budgets::BudgetPeriod month = budgets::BudgetPeriod::containing(today, budgets::BudgetCycle::monthly);
    AppData document;
    document.customCategories.expense = {QStringLiteral("zeta"), QStringLiteral("beta"), QStringLiteral("Alpha"),
                                         QStringLiteral("alpha"), QStringLiteral("kappa"), QStringLiteral("omega")};
    document.budgets = {budget("zeta", "2025-03", 1'000), budget("beta", "2025-03", 1'000),
                        budget("Alpha", "2025-03", 1'000), budget("alpha", "2025-03", 1'000),
                        budget("kappa", "weekly", 700), budget("omega", "2025-03", 500),
                        budget("removed", "2025-03", 100), budget("gone", "weekly", 100)};
    const QList<spending::SpendingDisplayEntry> rows = {row("2025-03-02", 400, "omega"), row("2025-03-03", 800, "zeta")};
    const budgets::BudgetFigures f = budgets::BudgetFigures::make(document, rows, month, today, rates, pennrook::locale::AppLanguage::en, {});
    // 80 % used twice: more spent first. Nothing spent: by label, case ignored, then by key. A
    // category no longer listed keeps its row while this month has a budget for it; one with only
    // another cycle's budget has none.
    EXPECT_EQ(rowKeys(f), (QStringList{"zeta", "omega", "Alpha", "alpha", "beta", "kappa", "removed"}));
    EXPECT_EQ(f.rows[5].derivedFrom, budgets::BudgetCycle::weekly);
    EXPECT_DOUBLE_EQ(f.rows[5].budget, 3'100);
    EXPECT_EQ(f.derivedFrom, std::nullopt);  // set and derived rows mixed
    EXPECT_DOUBLE_EQ(f.budget, 1'000 * 4 + 3'100 + 500 + 100);
    // The labels are the user's names: a renamed category sorts by its new name.
    pennrook::model::categories::CategoryLooks looks;
    looks.renames.expense.insert(QStringLiteral("removed"), QStringLiteral("Aardvark"));
    EXPECT_EQ(rowKeys(budgets::BudgetFigures::make(document, rows, month, today, rates, pennrook::locale::AppLanguage::en, looks)),
              (QStringList{"zeta", "omega", "removed", "Alpha", "alpha", "beta", "kappa"}));

    // All rows derived from one cycle: the figures say so.
    AppData weekly;
    weekly.customCategories.expense = {QStringLiteral("kappa"), QStringLiteral("zeta")};
    weekly.budgets = {budget("kappa", "weekly", 700), budget("zeta", "weekly", 70)};
    EXPECT_EQ(budgets::BudgetFigures::make(weekly, rows, month, today, rates, pennrook::locale::AppLanguage::en, {}).derivedFrom, budgets::BudgetCycle::weekly);
}

}  // namespace budgetsTest

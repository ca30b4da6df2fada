// The tray panel's figures: credit remaining with shared limits counted once, spent today, safe to
// spend per day and the unpaid bills of this month, overdue ones included.

#include "model/bills/BillsDue.h"
#include "model/tray/TrayFigures.h"
#include "model/document/AppData.h"
#include "locale/LanguageStore.h"

#include <gtest/gtest.h>

namespace trayFiguresTest {

using namespace pennrook::model;

namespace {

CreditLine line(const char* id, CreditLineType type, std::optional<QString> group = std::nullopt)
{
    CreditLine l;
    l.id = QString::fromUtf8(id);
    l.type = type;
    l.sharedLimitGroupId = std::move(group);
    return l;
}

CreditLineFigures::Figure figure(double limit, double blocked)
{
    CreditLineFigures::Figure f;
    f.limit = limit;
    f.blocked = blocked;
    f.remaining = limit - blocked;
    return f;
}

Bill bill(const char* id, qint64 dueDay, QList<QString> paid = {})
{
    Bill b;
    b.id = QString::fromUtf8(id);
    b.name = b.id;
    b.category = QStringLiteral("housing_utilities");
    b.amount = 100000;
    b.dueDay = dueDay;
    if (!paid.isEmpty()) b.paidPeriods = paid;
    return b;
}

spending::SpendingDisplayEntry row(const char* date, double amount, const char* category = "dining",
                         SpendingType type = SpendingType::expense)
{
    SpendingEntry r;
    r.id = QString::fromUtf8(date) + QString::number(amount);
    r.date = QString::fromUtf8(date);
    r.amount = amount;
    r.category = QString::fromUtf8(category);
    r.type = type;
    return spending::entryRow(r, {});
}

QStringList ids(const QList<tray::TrayFigures::DueBill>& bills)
{
    QStringList out;
    for (const auto& b : bills) out << b.bill.id + QLatin1Char(':') + QString::number(b.days);
    return out;
}

}  // namespace

TEST(TrayFigures, CreditTotalsCountASharedLimitOnceAndSkipDebitCards)
{
    CreditLineFigures figures;
    figures.byID = {{QStringLiteral("a"), figure(10'000'000, 2'000'000)},
                    {QStringLiteral("b"), figure(10'000'000, 2'000'000)},  // shares a's limit
                    {QStringLiteral("c"), figure(5'000'000, 6'000'000)},   // over its limit
                    {QStringLiteral("d"), figure(3'000'000, 0)},           // debit: its balance
                    {QStringLiteral("g2"), figure(7'000'000, 1'000'000)}};
    const QList<CreditLine> lines = {
        line("a", CreditLineType::creditCard, QStringLiteral("g")),
        line("b", CreditLineType::paylater, QStringLiteral("g")),
        line("c", CreditLineType::kta),
        line("d", CreditLineType::debitCard),
        // The first line of group h has no figure, yet it takes the group: g2 is not counted.
        line("nofigure", CreditLineType::creditCard, QStringLiteral("h")),
        line("g2", CreditLineType::creditCard, QStringLiteral("h")),
    };
    const auto credit = tray::creditTotals(lines, figures);
    EXPECT_DOUBLE_EQ(credit.limit, 15'000'000);
    EXPECT_DOUBLE_EQ(credit.used, 8'000'000);
    EXPECT_DOUBLE_EQ(credit.remaining, 7'000'000);
    EXPECT_NEAR(credit.fraction, 8.0 / 15.0, 1e-12);

    const auto none = tray::creditTotals({line("d", CreditLineType::debitCard)}, figures);
    EXPECT_EQ(none, tray::TrayFigures::Credit{});

    figures.byID[QStringLiteral("c")] = figure(1'000'000, 3'000'000);
    const auto over = tray::creditTotals({line("c", CreditLineType::kta)}, figures);
    EXPECT_DOUBLE_EQ(over.remaining, -2'000'000);
    EXPECT_DOUBLE_EQ(over.fraction, 3.0);
}

TEST(TrayFigures, SpentTodayCountsOnlyTodaysCountedExpenses)
{
    const QList<spending::SpendingDisplayEntry> rows = {
        row("2025-03-14", 50'000),
        row("2025-03-14", 20'000, "transport"),
        row("2025-03-14", 900'000, "salary", SpendingType::income),
        row("2025-03-14", 70'000, "gifts"),  // excluded below
        row("2025-03-13", 10'000),
        row("2025-03-14T08:00", 5'000),  // a date-time text is no day key: not today's
    };
    ExcludedCategories excluded;
    excluded.expense = {QStringLiteral("gifts")};
    EXPECT_DOUBLE_EQ(tray::spentToday(rows, excluded, QDate(2025, 3, 14)), 70'000);
    EXPECT_DOUBLE_EQ(tray::spentToday(rows, std::nullopt, QDate(2025, 3, 14)), 140'000);
    EXPECT_DOUBLE_EQ(tray::spentToday({}, std::nullopt, QDate(2025, 3, 14)), 0);
}

TEST(TrayFigures, DaysLeftAndSafeToSpendPerDay)
{
    struct Case {
        QDate today;
        int daysLeft;
    } cases[] = {
        {QDate(2025, 4, 1), 29}, {QDate(2025, 4, 30), 0}, {QDate(2024, 2, 28), 1}, {QDate(2025, 3, 14), 17},
    };
    for (const Case& c : cases) EXPECT_EQ(tray::daysLeftInMonth(c.today), c.daysLeft) << qPrintable(c.today.toString());

    EXPECT_EQ(tray::safeToSpendPerDay(3'000'000, 1'000'000, 20), 100'000);
    EXPECT_EQ(tray::safeToSpendPerDay(3'000'000, 4'000'000, 20), 0.0);  // over budget: nothing per day
    EXPECT_EQ(tray::safeToSpendPerDay(0, 0, 20), std::nullopt);           // no budget
    EXPECT_EQ(tray::safeToSpendPerDay(3'000'000, 0, 0), std::nullopt);    // the last day of the month
}

TEST(TrayFigures, UpcomingBillsListUnpaidBillsOfThisMonthWithOverdueOnes)
{
    const calendar::Clock clock = calendar::Clock::atDay(QDate(2025, 3, 14));
    const QList<Bill> bills = {
        bill("rent", 1),                                   // due the 1st, unpaid: overdue
        bill("water", 5, {QStringLiteral("2025-03-05")}),  // due the 5th, paid
        bill("phone", 14),                                 // due today
        bill("net", 15),                                   // tomorrow
        bill("gym", 20, {QStringLiteral("2025-03-20")}),   // paid ahead
        bill("tv", 28),
        bill("power", 31),
    };
    EXPECT_EQ(ids(tray::upcomingBills(bills, clock)),
              (QStringList{QStringLiteral("rent:-13"), QStringLiteral("phone:0"), QStringLiteral("net:1")}));

    // Equal days keep the document's order; a bill paid for this month whose next due date is
    // early next month is not listed.
    const QList<Bill> tied = {bill("b", 20), bill("a", 20), bill("next", 2, {QStringLiteral("2025-03-02")})};
    EXPECT_EQ(ids(tray::upcomingBills(tied, clock)), (QStringList{QStringLiteral("b:6"), QStringLiteral("a:6")}));

    // On the last day of a 31-day month a bill due on the 31st is due today.
    EXPECT_EQ(ids(tray::upcomingBills({bill("power", 31)}, calendar::Clock::atDay(QDate(2025, 3, 31)))),
              QStringList{QStringLiteral("power:0")});
}

TEST(TrayFigures, DueTextsNameOverdueTodayTomorrowAndDaysLeft)
{
    pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en);
    EXPECT_EQ(tray::dueText(-3), QStringLiteral("Overdue"));
    EXPECT_EQ(tray::dueText(0), QStringLiteral("Due today"));
    EXPECT_EQ(tray::dueText(1), QStringLiteral("Tomorrow"));
    EXPECT_EQ(tray::dueText(6), QStringLiteral("6d left"));
}

TEST(TrayFigures, OverdueCountOfTheSidebar)
{
    const calendar::Clock clock = calendar::Clock::atDay(QDate(2025, 3, 14));
    const QList<Bill> bills = {bill("rent", 1), bill("water", 5, {QStringLiteral("2025-03-05")}), bill("phone", 14),
                               bill("net", 15), bill("old", 10, {QStringLiteral("2025-02-10")})};
    EXPECT_EQ(bills::overdueBillCount(bills, clock), 2);  // rent and old; today's bill is not overdue
    EXPECT_EQ(bills::overdueBillCount({}, clock), 0);
}

TEST(TrayFigures, MakeCombinesTheMonthBudgetWithTodaysFigures)
{
    const calendar::Clock clock = calendar::Clock::atDay(QDate(2025, 3, 21));
    AppData document;
    document.customCategories.expense = {QStringLiteral("dining"), QStringLiteral("transport")};
    Budget total;
    total.id = QStringLiteral("t");
    total.categoryKey = QStringLiteral("__total__");
    total.month = QStringLiteral("total:2025-03");
    total.amount = 3'100'000;
    document.budgets = {total};
    const QList<spending::SpendingDisplayEntry> rows = {row("2025-03-21", 100'000), row("2025-03-02", 900'000, "transport"),
                                              row("2025-02-27", 500'000)};
    pennrook::currency::FxRates rates;
    const tray::TrayFigures f = tray::make(document, {}, rows, clock, rates);
    EXPECT_DOUBLE_EQ(f.spentToday, 100'000);
    EXPECT_EQ(f.daysLeft, 10);
    ASSERT_TRUE(f.safePerDay);
    EXPECT_DOUBLE_EQ(*f.safePerDay, (3'100'000 - 1'000'000) / 10.0);

    // Without any budget the tile is left out.
    document.budgets.clear();
    EXPECT_EQ(tray::make(document, {}, rows, clock, rates).safePerDay, std::nullopt);
}

}  // namespace trayFiguresTest

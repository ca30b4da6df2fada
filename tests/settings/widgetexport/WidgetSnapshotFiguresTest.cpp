#include "features/FeatureDocuments.h"

#include "currency/FxRates.h"
#include "model/calendar/Clock.h"
#include "model/cards/StatementPayments.h"
#include "model/document/CreditLineFigures.h"
#include "model/spending/SpendingDisplay.h"
#include "widgetexport/WidgetSnapshotFigures.h"

#include <QtCore/QSemaphore>
#include <QtCore/QThreadPool>

#include <gtest/gtest.h>

namespace widgetSnapshotFiguresTest {

using namespace pennrook;
using shared::WidgetSnapshot;
using widgetexport::draftWidgetSnapshot;
using widgetexport::finishWidgetSnapshot;
using widgetexport::WidgetSnapshotSettings;

namespace {

const QDate kToday(2025, 3, 10);

model::calendar::Clock todayClock() { return model::calendar::Clock::atDay(kToday); }

model::Bill monthlyBill(const QString& id, qint64 dueDay, double amount)
{
    model::Bill bill;
    bill.id = id;
    bill.name = QStringLiteral("Bill ") + id;
    bill.category = QStringLiteral("utilities");
    bill.amount = amount;
    bill.dueDay = dueDay;
    return bill;
}

model::NetWorthSnapshot worthOn(const char* date, double value)
{
    model::NetWorthSnapshot s;
    s.date = QLatin1String(date);
    s.value = value;
    return s;
}

model::Asset cashAsset(double value)
{
    model::Asset a;
    a.id = QStringLiteral("cash");
    a.name = QStringLiteral("Savings");
    a.category = QStringLiteral("cash");
    a.value = value;
    a.updatedAt = QStringLiteral("2025-03-01T00:00:00Z");
    return a;
}

// Two cards sharing one limit, a card of its own, a debit card, bills and a net-worth history.
model::AppData fixtureDocument()
{
    model::SharedLimitGroup group;
    group.id = QStringLiteral("family");
    group.name = QStringLiteral("Family");
    group.totalLimit = 10'000'000;

    auto first = testlite::card("first", model::CreditLineType::creditCard, std::nullopt,
                                {testlite::charge("f1", 1'000'000, "2025-03-02")});
    first.sharedLimitGroupId = group.id;
    first.last4 = QStringLiteral("4242");
    auto second = testlite::card("second", model::CreditLineType::paylater, std::nullopt,
                                 {testlite::charge("s1", 2'000'000, "2025-03-03")});
    second.sharedLimitGroupId = group.id;
    second.accentColor = QStringLiteral("#000000");
    auto own = testlite::card("own", model::CreditLineType::creditCard, std::nullopt,
                              {testlite::charge("o1", 500'000, "2025-03-04")});
    own.totalLimit = 5'000'000;
    auto debit = testlite::card("debit", model::CreditLineType::debitCard);

    model::AppData d = testlite::withCategories({first, second, own, debit});
    d.sharedLimitGroups = {group};
    // Ten bills due in the coming days and one of nothing, which is no due.
    for (int i = 0; i < 10; ++i) d.bills.append(monthlyBill(QStringLiteral("b%1").arg(i), 11 + i, 100'000));
    d.bills.append(monthlyBill(QStringLiteral("free"), 11, 0));
    d.assets = {cashAsset(20'000'000)};
    // Nine earlier months, the latest of them twice (the later day counts), and this month.
    const char* const months[] = {"2024-05-28", "2024-06-28", "2024-07-28", "2024-08-28", "2024-09-28",
                                  "2024-10-28", "2024-11-28", "2024-12-28", "2025-01-10"};
    double value = 1'000'000;
    for (const char* day : months) d.netWorthHistory.append(worthOn(day, value += 1'000'000));
    d.netWorthHistory.append(worthOn("2025-01-28", 8'000'000));
    d.netWorthHistory.append(worthOn("2025-03-05", 123));
    return d;
}

WidgetSnapshot snapshotOf(const model::AppData& d, bool hidden = false)
{
    const currency::FxRates rates;
    const auto entries = model::spending::displayEntries(d, rates);
    WidgetSnapshotSettings settings;
    settings.isHidden = hidden;
    return finishWidgetSnapshot(draftWidgetSnapshot(d, entries, rates, todayClock()), d, settings,
                                [](const model::CreditLine&) { return false; });
}

}  // namespace

TEST(WidgetSnapshotFigures, ASharedLimitIsCountedOnceAndDebitCardsAreNoCards)
{
    const WidgetSnapshot s = snapshotOf(fixtureDocument());
    ASSERT_EQ(s.cards.size(), 3);
    EXPECT_EQ(s.cards[0].id, QStringLiteral("first"));
    EXPECT_EQ(s.cards[1].id, QStringLiteral("second"));
    EXPECT_EQ(s.cards[2].id, QStringLiteral("own"));
    // Both cards of the group show the group's limit and what the group used.
    for (int i : {0, 1}) {
        EXPECT_DOUBLE_EQ(s.cards[i].limit, 10'000'000) << i;
        EXPECT_DOUBLE_EQ(s.cards[i].remaining, 7'000'000) << i;
    }
    EXPECT_DOUBLE_EQ(s.cards[2].limit, 5'000'000);
    EXPECT_DOUBLE_EQ(s.cards[2].remaining, 4'500'000);
    EXPECT_DOUBLE_EQ(s.totalLimit, 15'000'000);
    EXPECT_DOUBLE_EQ(s.totalRemaining, 11'500'000);
    // A card of its own colour is shaded from it; the others wear their theme.
    EXPECT_EQ(s.cards[1].gradient, (QList<QString>{"#2E2E2E", "#000000", "#000000"}));
    EXPECT_EQ(s.cards[0].gradient, (QList<QString>{"#3F3F46", "#27272A", "#09090B"}));
}

// A card kept in dollars shows the room left its page and the card pickers show: its dollar limit
// at today's rate less what is in use, not the rupiah limit of the day it was made.
TEST(WidgetSnapshotFigures, AForeignCardsRoomLeftIsTheOneOfItsPageAndPickers)
{
    auto usd = testlite::card("usd", model::CreditLineType::creditCard, std::nullopt,
                              {testlite::charge("u1", 691.30 * 15'500, "2025-03-02")});
    usd.currency = QStringLiteral("USD");
    usd.currencyLimit = 3'000;
    usd.totalLimit = 45'000'000;
    usd.createdAt = QStringLiteral("2025-01-01T00:00:00Z");
    usd.transactions.edit(0, [](model::Transaction& t) { t.currencyAmount = 691.30; });
    const model::AppData d = testlite::withCategories({usd});
    currency::FxRates rates;
    rates.todayDate = QStringLiteral("2025-03-10");
    rates.today.insert(QStringLiteral("USD"), 16'000);
    const auto entries = model::spending::displayEntries(d, rates);
    const WidgetSnapshot s = finishWidgetSnapshot(draftWidgetSnapshot(d, entries, rates, todayClock()), d, WidgetSnapshotSettings{},
                                                  [](const model::CreditLine&) { return false; });
    ASSERT_EQ(s.cards.size(), 1);
    const auto figure = model::CreditLineFigures::of(d.creditLines.first(), d.creditLines, {}, {}, kToday, rates);
    EXPECT_NEAR(s.cards.first().limit, 3'000 * 16'000.0, 1e-6);
    EXPECT_NEAR(s.cards.first().remaining, (3'000 - 691.30) * 16'000, 1e-6);
    EXPECT_DOUBLE_EQ(s.cards.first().remaining, figure.remaining);
}

TEST(WidgetSnapshotFigures, DuesKeepTheFirstEightThatCostSomething)
{
    const WidgetSnapshot s = snapshotOf(fixtureDocument());
    ASSERT_EQ(s.dues.size(), widgetexport::kMaxWidgetDues);
    QString previous;
    for (const WidgetSnapshot::Due& due : s.dues) {
        EXPECT_NE(due.id, QStringLiteral("free"));
        EXPECT_GT(due.amount, 0);
        EXPECT_GE(due.dueDate, previous);
        previous = due.dueDate;
        if (due.kind == QStringLiteral("bill")) {
            ASSERT_TRUE(due.face);
            EXPECT_TRUE(due.subtitle);
        }
    }
    EXPECT_EQ(s.dues.first().dueDate, QStringLiteral("2025-03-11"));
}

// The Next Due widget asks the card's question as the app does: a card marked paid before its due
// day leaves the widget at once, not only once the day has passed.
TEST(WidgetSnapshotFigures, ACardMarkedPaidAheadOfItsDueDayLeavesTheDues)
{
    auto visa = testlite::card("visa", model::CreditLineType::creditCard, std::nullopt,
                               {testlite::charge("v1", 575'000, "2025-03-02")});
    visa.dueDay = 20;
    model::AppData d = testlite::withCategories({visa});
    const auto dueIds = [](const WidgetSnapshot& s) {
        QStringList ids;
        for (const WidgetSnapshot::Due& due : s.dues) ids.append(due.id);
        return ids;
    };
    ASSERT_EQ(dueIds(snapshotOf(d)), QStringList{QStringLiteral("visa")});
    const model::AppData paid = model::cards::markCardPaidNow(d, visa.id, visa, std::nullopt, todayClock());
    EXPECT_EQ(dueIds(snapshotOf(paid)), QStringList());
}

TEST(WidgetSnapshotFigures, NetWorthKeepsSixEarlierMonthsAndTheCurrentOne)
{
    const WidgetSnapshot s = snapshotOf(fixtureDocument());
    ASSERT_TRUE(s.netWorth);
    const WidgetSnapshot::NetWorth& worth = *s.netWorth;
    // Cards owe 3.5 million of their limits; the savings and the debit card's balance are assets.
    EXPECT_DOUBLE_EQ(worth.liabilities, 3'500'000);
    EXPECT_DOUBLE_EQ(worth.value, worth.assets - worth.liabilities);
    QStringList months;
    for (const auto& point : worth.history) months << point.month;
    EXPECT_EQ(months, (QStringList{"2024-08", "2024-09", "2024-10", "2024-11", "2024-12", "2025-01", "2025-03"}));
    EXPECT_DOUBLE_EQ(worth.history[5].value, 8'000'000);
    EXPECT_DOUBLE_EQ(worth.history.last().value, worth.value);
    ASSERT_TRUE(worth.changePercent);
    EXPECT_DOUBLE_EQ(*worth.changePercent, (worth.value - 8'000'000) / 8'000'000 * 100);

    // A previous month of nothing gives no change; a document of nothing has no net worth.
    model::AppData zero = fixtureDocument();
    zero.netWorthHistory.append(worthOn("2025-02-20", 0));
    EXPECT_FALSE(snapshotOf(zero).netWorth->changePercent);
    EXPECT_FALSE(snapshotOf(testlite::withCategories()).netWorth);
}

TEST(WidgetSnapshotFigures, WithTheAppLockOnNoAmountLeavesTheApplication)
{
    const WidgetSnapshot s = snapshotOf(fixtureDocument(), true);
    EXPECT_TRUE(s.isHidden);
    ASSERT_EQ(s.cards.size(), 3);
    ASSERT_EQ(s.dues.size(), widgetexport::kMaxWidgetDues);
    for (const auto& card : s.cards) {
        EXPECT_EQ(card.limit, 0);
        EXPECT_EQ(card.remaining, 0);
        EXPECT_FALSE(card.bankName.isEmpty());
    }
    for (const auto& due : s.dues) {
        EXPECT_EQ(due.amount, 0);
        EXPECT_FALSE(due.name.isEmpty());
    }
    EXPECT_EQ(s.totalLimit, 0);
    EXPECT_EQ(s.totalRemaining, 0);
    EXPECT_FALSE(s.budget);
    EXPECT_FALSE(s.spending);
    EXPECT_FALSE(s.netWorth);
    // Nor in the file: none of the document's figures is written.
    const QByteArray json = s.toJson();
    for (const char* figure : {"10000000", "7000000", "100000", "8000000", "20000000"})
        EXPECT_FALSE(json.contains(figure)) << figure;
}

TEST(WidgetSnapshotFigures, SpendingOfTheMonthByDayAndNoneWithoutSpending)
{
    model::AppData d = testlite::withCategories();
    auto first = testlite::entry("e1", 50'000);
    first.date = QStringLiteral("2025-03-01");
    auto earlier = testlite::entry("e0", 70'000);
    earlier.date = QStringLiteral("2025-01-15");
    // A date with a time falls on the day its first 10 characters name, in the bars as in the total.
    auto timed = testlite::entry("e2", 10'000);
    timed.date = QStringLiteral("2025-03-05T23:30:00Z");
    d.spendingEntries = {first, earlier, timed};
    const WidgetSnapshot s = snapshotOf(d);
    ASSERT_TRUE(s.spending);
    EXPECT_EQ(s.spending->month, QStringLiteral("2025-03"));
    ASSERT_EQ(s.spending->daily.size(), 31);
    EXPECT_DOUBLE_EQ(s.spending->daily[0], 50'000);
    EXPECT_DOUBLE_EQ(s.spending->daily[4], 10'000);
    for (qsizetype i = 1; i < s.spending->daily.size(); ++i)
        if (i != 4) { EXPECT_EQ(s.spending->daily[i], 0) << i; }
    EXPECT_DOUBLE_EQ(s.spending->spent, 60'000);
    EXPECT_DOUBLE_EQ(s.spending->topCategoryAmount, 60'000);
    EXPECT_TRUE(s.spending->topCategory && s.spending->topCategoryIcon && s.spending->topCategoryColor);
    ASSERT_TRUE(s.spending->earlier);
    ASSERT_EQ(s.spending->earlier->size(), 2);
    EXPECT_EQ(s.spending->earlier->at(0).month, QStringLiteral("2025-01"));
    EXPECT_EQ(s.spending->earlier->at(0).daily.size(), 31);
    EXPECT_EQ(s.spending->earlier->at(1).daily.size(), 28);

    // Spending two months back only: nothing to compare, so no spending at all.
    d.spendingEntries = {earlier};
    EXPECT_FALSE(snapshotOf(d).spending);
}

// Without a kept list the pool's worker makes the list and its figures, and the dues, on other
// threads of the pool (or on its own when none is free): the draft is the one made from the list,
// on documents with nothing, with cards, bills and history, with entries on the edges of months in
// several currencies, and with a card of no programme.
TEST(WidgetSnapshotFigures, TheDraftWithoutAKeptListIsTheOneFromTheList)
{
    model::AppData entriesOnEdges = fixtureDocument();
    const char* const days[] = {"2025-01-31", "2025-02-01", "2025-02-28", "2025-03-01", "2025-03-01", "2025-03-10"};
    int n = 0;
    for (const char* day : days) {
        model::SpendingEntry e;
        e.id = QStringLiteral("e%1").arg(++n);
        e.category = n % 2 ? QStringLiteral("foods_dining") : QStringLiteral("shopping");
        e.amount = 10'000 * n;
        e.date = QLatin1String(day);
        if (n == 3) {
            e.foreignCurrency = QStringLiteral("usd");
            e.foreignAmount = 2;
        }
        entriesOnEdges.spendingEntries.append(e);
    }
    // Rows the figures never read beside ones they do: earlier months, a later one, income, and
    // dates that are no plain day.
    model::AppData beyondTheMonths = entriesOnEdges;
    const struct {
        const char* day;
        model::SpendingType type;
    } beyond[] = {{"2024-12-31", model::SpendingType::expense}, {"2025-04-01", model::SpendingType::expense},
                  {"2025-03-05", model::SpendingType::income},  {"2025-3-5", model::SpendingType::expense},
                  {"2025-02-30", model::SpendingType::expense}};
    for (const auto& [day, type] : beyond) {
        model::SpendingEntry e;
        e.id = QStringLiteral("b%1").arg(++n);
        e.type = type;
        e.category = QStringLiteral("shopping");
        e.amount = 7'000 * n;
        e.date = QLatin1String(day);
        beyondTheMonths.spendingEntries.append(e);
    }
    beyondTheMonths.creditLines.append(testlite::card("old", model::CreditLineType::creditCard, std::nullopt,
                                                      {testlite::charge("o1", 50'000, "2024-11-30"),
                                                       testlite::charge("o2", 60'000, "2025-03-02")}));
    model::AppData noProgramme = testlite::withCategories({testlite::card("plain", model::CreditLineType::creditCard, std::nullopt,
                                                                          {testlite::charge("p1", 75'000, "2025-03-09")})});
    currency::FxRates usd;
    usd.main = QStringLiteral("USD");
    usd.todayDate = QStringLiteral("2025-03-10");
    usd.today = {{QStringLiteral("USD"), 16'000}, {QStringLiteral("EUR"), 17'500}};

    const struct {
        const char* name;
        model::AppData document;
    } cases[] = {{"nothing", model::AppData{}},
                 {"cards, bills and history", fixtureDocument()},
                 {"entries on the edges of months", entriesOnEdges},
                 {"records beyond the three months", beyondTheMonths},
                 {"a card with no programme", noProgramme}};
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int threads = pool.maxThreadCount();
    for (const auto& c : cases)
        for (const auto& [ratesName, rates] : {std::pair{"main IDR", currency::FxRates{}}, std::pair{"main USD", usd}})
            for (const bool poolBusy : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + ", " + ratesName + (poolBusy ? ", no thread free" : ""));
                const auto expected =
                    draftWidgetSnapshot(c.document, model::spending::displayEntries(c.document, rates), rates, todayClock());
                QSemaphore hold;
                if (poolBusy) {  // every thread of the pool taken, so the parts are worked out in turn
                    pool.setMaxThreadCount(1);
                    pool.start([&hold] { hold.acquire(); });
                }
                const auto draft = widgetexport::draftWidgetSnapshotOffTheGuiThread(c.document, std::nullopt, rates, todayClock());
                if (poolBusy) {
                    hold.release();
                    pool.waitForDone();
                    pool.setMaxThreadCount(threads);
                }
                EXPECT_EQ(draft.snapshot, expected.snapshot);
                EXPECT_EQ(draft.topCategoryKey, expected.topCategoryKey);
                ASSERT_EQ(draft.decorate.size(), expected.decorate.size());
                for (qsizetype i = 0; i < draft.decorate.size(); ++i) {
                    EXPECT_EQ(draft.decorate[i].index, expected.decorate[i].index);
                    EXPECT_EQ(draft.decorate[i].kind, expected.decorate[i].kind);
                    EXPECT_EQ(draft.decorate[i].billId, expected.decorate[i].billId);
                }
            }
}

TEST(WidgetSnapshotFigures, ShadesMoveEachComponentTowardsWhiteOrBlack)
{
    const struct {
        const char* hex;
        double amount;
        const char* shaded;
    } cases[] = {
        {"#000000", 0.18, "#2E2E2E"},
        {"#FFFFFF", -0.55, "#737373"},
        {"no digits", 0.5, "#808080"},
        {" \t#1a2b3c ", 0, "#1A2B3C"},
        {"#336699", 1, "#FFFFFF"},
        {"#336699", -1, "#000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(widgetexport::shadeHex(QString::fromLatin1(c.hex), c.amount), QLatin1String(c.shaded)) << c.hex;
}

}  // namespace widgetSnapshotFiguresTest

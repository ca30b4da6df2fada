/*
 * Checks the calculations that bill, transaction, asset and goal records make about themselves,
 * each test building small records in place and comparing exact results. Toggling a paid period
 * and removing a history entry return a changed copy, so the tests compare that copy and can go on
 * using the record they started from. Asset records are decoded from JSON, which leaves unnamed
 * fields unset and so exercises the fallbacks. Dates, time zones and exchange rates are passed in
 * as arguments, which keeps the results independent of the day the tests run.
 */
#include "model/ModelTestSupport.h"
#include "currency/FxRates.h"

#include <QtCore/QTimeZone>

namespace recordOperationsTest {

using namespace pennrook::model;
using modeltest::decodeOrFail;

namespace {
QList<QString> texts(std::initializer_list<const char*> list)
{
    QList<QString> out;
    for (const char* t : list) out.append(QString::fromUtf8(t));
    return out;
}
}  // namespace

// Toggling adds a period that is absent and removes one that is present.
TEST(BillRecord, TogglingAPaidPeriod)
{
    Bill bill;
    const Bill once = bill.togglingPaidPeriod(QStringLiteral("2025-03-15"));
    EXPECT_EQ(once.paidPeriods, texts({"2025-03-15"}));
    const Bill twice = once.togglingPaidPeriod(QStringLiteral("2025-03-15"));
    // Switching the last period off leaves an empty list, not an unset one. The assertion stops
    // the test here because the next line dereferences the optional.
    ASSERT_TRUE(twice.paidPeriods.has_value());
    EXPECT_TRUE(twice.paidPeriods->isEmpty());

    // With a period stored twice, one toggle removes the first occurrence and keeps the second, so
    // the period still counts as paid afterwards.
    bill.paidPeriods = texts({"2025-03-15", "2025-04-15", "2025-03-15"});
    EXPECT_EQ(bill.togglingPaidPeriod(QStringLiteral("2025-03-15")).paidPeriods, texts({"2025-04-15", "2025-03-15"}));
}

TEST(TransactionRecord, BillableCharges)
{
    // A billable charge needs a credit card, a positive amount and a category other than
    // installment_payment. Each refusal below changes one of these from the accepted case.
    CreditLine credit;
    credit.type = CreditLineType::creditCard;
    CreditLine debit;
    debit.type = CreditLineType::debitCard;
    Transaction charge;
    charge.amount = 100;
    EXPECT_TRUE(isBillableCharge(charge, credit));
    EXPECT_FALSE(isBillableCharge(charge, debit));
    Transaction payment;
    payment.amount = -100;
    EXPECT_FALSE(isBillableCharge(payment, credit));
    Transaction installment = charge;
    installment.category = QStringLiteral("installment_payment");
    EXPECT_FALSE(isBillableCharge(installment, credit));
    installment.category = QStringLiteral("food");
    EXPECT_TRUE(isBillableCharge(installment, credit));
}

TEST(AssetRecord, PriceHelpers)
{
    const auto asset = [](const char* json) { return decodeOrFail<Asset>(QByteArrayView(json)); };
    // Without an instrument the currency falls back to IDR, and there is neither a native amount
    // nor a rate to report.
    const Asset plain = asset(R"({"id":"a","name":"n","category":"c","value":1,"updatedAt":"d"})");
    EXPECT_EQ(plain.priceCurrency(), QStringLiteral("IDR"));
    EXPECT_FALSE(plain.nativeAmount().has_value());
    EXPECT_FALSE(plain.priceCurrencyRate().has_value());
    EXPECT_FALSE(plain.isAutoPriced());

    // Having a market price and being priced automatically are separate questions: this kind has a
    // market price, but with no "pricing" field it is not auto priced.
    const Asset noPricing = asset(R"({"id":"a","name":"n","category":"c","value":1,"updatedAt":"d",)"
                                  R"("instrument":{"kind":"stock_id","symbol":"BBCA","name":"BCA"}})");
    EXPECT_FALSE(noPricing.isAutoPriced());
    EXPECT_TRUE(noPricing.instrument->hasMarketPrice());

    // The fund:manual: symbol overrides what the stock_us kind would give: no market price, and
    // the stored USD is ignored in favour of IDR. isAutoPriced still answers true, since it
    // follows the "pricing" field.
    const Asset handFund = asset(R"({"id":"a","name":"n","category":"c","value":1,"updatedAt":"d",)"
                                 R"("instrument":{"kind":"stock_us","symbol":"fund:manual:0F0E","name":"F"},)"
                                 R"("lastPriceCurrency":"USD","pricing":"auto"})");
    EXPECT_FALSE(handFund.instrument->hasMarketPrice());
    EXPECT_EQ(handFund.priceCurrency(), QStringLiteral("IDR"));
    EXPECT_TRUE(handFund.isAutoPriced());

    // For a currency holding the code comes from the symbol, upper-cased, and the native amount is
    // the units held, 250. Under manual pricing the rate is manualPrice, 15800, ahead of the
    // stored fxRate of 16000.
    const Asset dollars = asset(R"({"id":"a","name":"n","category":"c","value":1,"updatedAt":"d","units":250,)"
                                R"("instrument":{"kind":"fx","symbol":"fx:usd","name":"USD"},"pricing":"manual",)"
                                R"("manualPrice":15800,"fxRate":16000})");
    EXPECT_EQ(dollars.priceCurrency(), QStringLiteral("USD"));
    EXPECT_EQ(dollars.nativeAmount(), 250.0);
    EXPECT_EQ(dollars.priceCurrencyRate(), 15800.0);

    // An empty currency code counts as no code, so the result is IDR with no native amount or
    // rate.
    const Asset emptyCode = asset(R"({"id":"a","name":"n","category":"c","value":1,"updatedAt":"d",)"
                                  R"("instrument":{"kind":"stock_us","symbol":"AAPL","name":"A"},"lastPriceCurrency":""})");
    EXPECT_EQ(emptyCode.priceCurrency(), QStringLiteral("IDR"));
    EXPECT_FALSE(emptyCode.nativeAmount().has_value());
    EXPECT_FALSE(emptyCode.priceCurrencyRate().has_value());

    // The native amount is worked back from the stored value: 1580000 / 15800 = 100. The
    // lower-case code comes out upper-cased.
    const Asset us = asset(R"({"id":"a","name":"n","category":"c","value":1580000,"updatedAt":"d","fxRate":15800,)"
                           R"("instrument":{"kind":"stock_us","symbol":"AAPL","name":"A"},"lastPriceCurrency":"usd"})");
    EXPECT_EQ(us.priceCurrency(), QStringLiteral("USD"));
    EXPECT_EQ(us.nativeAmount(), 100.0);
    EXPECT_EQ(us.priceCurrencyRate(), 15800.0);

    const Asset bond = asset(R"({"id":"a","name":"n","category":"c","value":1,"updatedAt":"d",)"
                             R"("instrument":{"kind":"bond","symbol":"ORI","name":"ORI"}})");
    EXPECT_FALSE(bond.instrument->hasMarketPrice());
    EXPECT_EQ(bond.priceCurrency(), QStringLiteral("IDR"));
}

TEST(GoalRecord, StartDayAndMonthIndex)
{
    struct Case {
        const char* createdAt;
        const char* startDay;  // nullptr: none
    };
    // The month must be 01 to 12 and the day at least 01, both with two digits. The day is not
    // checked against the month's length, so 31 February passes unchanged.
    for (const Case& c : {Case{"2024-05-05T05:05:05Z", "2024-05-05"}, Case{"2024-13-05T00:00:00Z", nullptr},
                          Case{"2024-02-31", "2024-02-31"}, Case{"2024-2-05T0", nullptr}, Case{"2024-05", nullptr},
                          Case{"2024-05-00T00:00:00Z", nullptr}, Case{"20x4-05-05", nullptr}}) {
        Goal g;
        g.createdAt = QString::fromUtf8(c.createdAt);
        EXPECT_EQ(g.startDay(QTimeZone::utc()), c.startDay ? std::optional(QString::fromUtf8(c.startDay)) : std::nullopt) << c.createdAt;
    }
    // The index is year * 12 plus the month counted from zero, so March 2025 gives 24302 and
    // subtracting two indexes gives the months between them. A day after the month is ignored.
    EXPECT_EQ(goalMonthIndex(QStringLiteral("2025-03")), 2025 * 12 + 2);
    EXPECT_EQ(goalMonthIndex(QStringLiteral("2025-03-31")), 2025 * 12 + 2);
    EXPECT_FALSE(goalMonthIndex(QStringLiteral("2025-3")).has_value());
    EXPECT_FALSE(goalMonthIndex(QStringLiteral("2025-13")).has_value());
    EXPECT_FALSE(goalMonthIndex(QStringLiteral("abcd-01")).has_value());
}

TEST(GoalRecord, DisplayHistoryAddsTheMissingLine)
{
    Goal g;
    // The unusable month leaves no start day, so the added start line falls back to the day passed
    // in.
    g.createdAt = QStringLiteral("2024-13-01T00:00:00Z");  // no start day
    g.currentAmount = 500000;
    auto shown = g.displayHistory(QStringLiteral("2025-03-10"), QTimeZone::utc());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].id, QStringLiteral("start"));
    EXPECT_EQ(shown[0].date, QStringLiteral("2025-03-10"));
    EXPECT_EQ(shown[0].kind, GoalEntryKind::start);

    // The entries add up to 300000 + 100000 = 400000 while the goal holds 500000, so a "gap" line
    // of 100000 is added to make the shown history agree with the amount.
    g.history = QList<GoalEntry>{{QStringLiteral("a"), QStringLiteral("2025-01-01"), 300000, GoalEntryKind::start, {}, {}},
                                 {QStringLiteral("b"), QStringLiteral("2025-03-10"), 100000, GoalEntryKind::add, {}, {}}};
    shown = g.displayHistory(QStringLiteral("2025-03-10"), QTimeZone::utc());
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].id, QStringLiteral("gap"));  // appended last, so first within its day
    EXPECT_EQ(shown[0].change, 100000);
    EXPECT_EQ(shown[1].id, QStringLiteral("b"));
    EXPECT_EQ(shown[2].id, QStringLiteral("a"));

    // The amount now differs from the entries' sum by 0.004, which is treated as rounding, so no
    // gap line appears.
    g.currentAmount = 400000.004;
    EXPECT_EQ(g.displayHistory(QStringLiteral("2025-03-10"), QTimeZone::utc()).size(), 2);
}

TEST(GoalRecord, RemovingEntriesAndLastChange)
{
    Goal g;
    // The start entry has the latest date but does not count as a change. Of the two entries dated
    // 2025-01-05 the one later in the list wins, hence "y".
    g.history = QList<GoalEntry>{{QStringLiteral("x"), QStringLiteral("2025-01-05"), 200000, GoalEntryKind::add, {}, {}},
                                 {QStringLiteral("s"), QStringLiteral("2025-09-01"), 50, GoalEntryKind::start, {}, {}},
                                 {QStringLiteral("y"), QStringLiteral("2025-01-05"), 7, GoalEntryKind::take, {}, {}},
                                 {QStringLiteral("x"), QStringLiteral("2024-01-05"), 1, GoalEntryKind::add, {}, {}}};
    EXPECT_EQ(g.lastChange()->id, QStringLiteral("y"));
    // Both entries with this id leave the history, while the amount drops by the first one's
    // 200000. The unset current amount counts as zero, which gives -200000.
    const Goal removed = g.removingHistoryEntry(QStringLiteral("x"));
    EXPECT_EQ(removed.currentAmount, -200000.0);
    EXPECT_EQ(removed.history->size(), 2);
    // An unknown id leaves the goal equal to what it was.
    EXPECT_EQ(g.removingHistoryEntry(QStringLiteral("none")), g);
    EXPECT_FALSE(Goal{}.lastChange().has_value());
}

TEST(GoalRecord, Projection)
{
    // The point after the given day and the one with an unreadable date are left out. The other
    // two total 600000 over February and March, which gives 300000 a month.
    const QList<GoalPoint> points = {{QStringLiteral("2025-03-02"), 300000}, {QStringLiteral("2025-02-10"), 300000},
                                     {QStringLiteral("2025-05-01"), 999999}, {QStringLiteral("bad"), 5}};
    const auto p = goalProjection(points, QStringLiteral("2025-03-15"), 0, 1000000);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->perMonth, 300000);
    EXPECT_EQ(p->year, 2025);
    // 1000000 / 300000 is 3.33, rounded up to four months.
    EXPECT_EQ(p->month, 7);  // four more months from March
    // No projection is given once the target is reached, within a small tolerance (0.004 is
    // missing here), or passed. The same holds for a target 601 months away and for a goal without
    // points.
    EXPECT_FALSE(goalProjection(points, QStringLiteral("2025-03-15"), 999999.996, 1000000).has_value());
    EXPECT_FALSE(goalProjection(points, QStringLiteral("2025-03-15"), 2000000, 1000000).has_value());
    EXPECT_FALSE(goalProjection(points, QStringLiteral("2025-03-15"), 0, 300000.0 * 601).has_value());
    EXPECT_FALSE(goalProjection({}, QStringLiteral("2025-03-15"), 0, 10).has_value());
}

TEST(GoalRecord, SourceNames)
{
    const AppData doc = modeltest::fixtureDocument();
    EXPECT_EQ(doc.goals[1].sourceName(doc.assets, doc.creditLines), QStringLiteral("Mandiri Tabungan"));
    EXPECT_EQ(doc.goals[2].sourceName(doc.assets, doc.creditLines), QStringLiteral("Antam gold"));
    // The same goal loses its name when the assets are empty, so its source is looked up in the
    // list passed in, not stored with the goal.
    EXPECT_FALSE(doc.goals[2].sourceName({}, doc.creditLines).has_value());
    EXPECT_FALSE(doc.goals[0].sourceName(doc.assets, doc.creditLines).has_value());
}

TEST(GoalRecord, CurrentValueFollowsItsSource)
{
    auto goal = [](GoalSource source, std::optional<double> amount = std::nullopt) {
        Goal g;
        g.id = QStringLiteral("g");
        g.source = std::move(source);
        g.currentAmount = amount;
        return g;
    };
    Asset gold;
    gold.id = QStringLiteral("gold");
    gold.value = 7'500'000;
    const QList<Asset> assets{gold};

    Transaction spent;
    spent.id = QStringLiteral("t1");
    spent.date = QStringLiteral("2025-03-01");
    spent.amount = 400'000;
    CreditLine idr;
    idr.id = QStringLiteral("idr");
    idr.type = CreditLineType::debitCard;
    idr.totalLimit = 5'000'000;
    idr.createdAt = QStringLiteral("2025-01-01T00:00:00Z");
    idr.transactions = {spent};
    // Copied from the first card, so it keeps totalLimit at 5000000, the base limit used when no
    // rate is known. Its transactions are cleared to leave the limit alone as the value.
    CreditLine usd = idr;
    usd.id = QStringLiteral("usd");
    usd.currency = QStringLiteral("usd");
    usd.currencyLimit = 1'000;
    usd.transactions = {};
    const QList<CreditLine> lines{idr, usd};

    pennrook::currency::FxRates rates;
    rates.todayDate = QStringLiteral("2025-03-10");
    // The rate is keyed by the upper-case code while the card stores "usd", so the lookup has to
    // bridge the difference in case.
    rates.today.insert(QStringLiteral("USD"), 16'000);

    EXPECT_EQ(goal(GoalSource::asset(QStringLiteral("gold"))).currentValue(assets, lines, rates), 7'500'000);
    // A source that no longer exists is worth zero, as is a manual goal with no amount.
    EXPECT_EQ(goal(GoalSource::asset(QStringLiteral("gone"))).currentValue(assets, lines, rates), 0);
    EXPECT_EQ(goal(GoalSource::manual(), 250'000).currentValue(assets, lines, rates), 250'000);
    EXPECT_EQ(goal(GoalSource::manual()).currentValue(assets, lines, rates), 0);
    // The debit card's value is its limit less what was spent: 5000000 - 400000.
    EXPECT_EQ(goal(GoalSource::debitCard(QStringLiteral("idr"))).currentValue(assets, lines, rates), 4'600'000);
    EXPECT_EQ(goal(GoalSource::debitCard(QStringLiteral("gone"))).currentValue(assets, lines, rates), 0);
    // A card in its own currency: its limit at today's rate; without a rate, the stored base limit.
    EXPECT_EQ(goal(GoalSource::debitCard(QStringLiteral("usd"))).currentValue(assets, lines, rates), 16'000'000);
    EXPECT_EQ(goal(GoalSource::debitCard(QStringLiteral("usd"))).currentValue(assets, lines, pennrook::currency::FxRates()),
              5'000'000);
}

}  // namespace recordOperationsTest

/*
 * Checks asset pricing from the JSON a price source returns to the figures and words shown for a
 * holding. Small builders make quotes and holdings in memory, and the tests hand them to the
 * valuation functions together with a day written as text, so the expected figures are fixed for
 * that day. Later tests carry such valuations on into the update logic, which compares them with
 * stored values, leaves out dismissed ones and writes the rest into a document. Bond values are
 * also compared bit for bit with a slower reference calculation kept here.
 */
#include "model/assets/PriceCacheFile.h"
#include "model/assets/PriceReplies.h"
#include "model/assets/PriceTexts.h"
#include "model/assets/PriceUpdates.h"
#include "model/assets/Valuation.h"
#include "model/ModelTestSupport.h"
#include "model/TestDocuments.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>

namespace assetPricingTest {

using namespace pennrook::model;
using namespace pennrook::model::assets;

namespace {

// An empty currency is the default, and the valuation tests read such a price as rupiah: BBCA at
// 9250 is valued with a rate of 1.0. The price is optional so that a test can hand in a quote that
// carries no figure.
Quote quote(const char* symbol, std::optional<double> price, const char* currency = "", const char* status = "ok",
            InstrumentKind kind = InstrumentKind::stockId)
{
    Quote q;
    q.symbol = QString::fromUtf8(symbol);
    q.kind = kind;
    q.source = QStringLiteral("test");
    q.price = price;
    q.currency = QString::fromUtf8(currency);
    q.status = QString::fromUtf8(status);
    return q;
}

// Keys each quote by its own symbol, so a second quote with the same symbol replaces the first.
// Exchange rates share the map with prices, under keys such as "fx:USD".
QuoteMap quotes(std::initializer_list<Quote> list)
{
    QuoteMap m;
    for (const Quote& q : list) m.insert(q.symbol, q);
    return m;
}

// Starts from a document asset with the amount 0, so a computed value cannot be confused with one
// already there. For bonds and deposits the units are the principal in rupiah, not a count.
Asset holding(const char* id, InstrumentKind kind, const char* symbol, double units,
              AssetPricingMode pricing = AssetPricingMode::automatic)
{
    Asset a = testdocs::asset(QString::fromUtf8(id), QStringLiteral("stocks"), 0);
    // The braces fill AssetInstrument by position, so this line depends on the order of its
    // fields. Tests that need a rate, coupon period or dates set those by name afterwards.
    a.instrument = AssetInstrument{kind, QString::fromUtf8(symbol), QString::fromUtf8(id), {}, {}, {}, {}, {}};
    a.units = units;
    a.pricing = pricing;
    return a;
}

}  // namespace

// Two treatments are kept apart here: an optional figure that is null or unusable becomes absent
// and its key is dropped on writing, while a missing required key fails the decoding. An unknown
// key such as "extra" is ignored and not written back.
TEST(PriceQuote, JsonKeepsRequiredKeysAndLeavesAbsentOnesOut)
{
    const auto q = modeltest::decodeOrFail<Quote>(
        R"({"symbol":"BBCA","kind":"stock_id","source":"idx","price":null,"currency":"","status":"ok","extra":1})");
    EXPECT_FALSE(q.price.has_value());
    EXPECT_EQ(modeltest::encodeOrFail(q), QByteArray(R"({"symbol":"BBCA","kind":"stock_id","source":"idx","currency":"","status":"ok"})"));
    // Figures beyond the double range are none: no file could keep them.
    const auto huge = modeltest::decodeOrFail<Quote>(
        R"({"symbol":"BBCA","kind":"stock_id","source":"idx","price":1e400,"prevPrice":-1e400,"changePct":1e999,"currency":"","status":"ok"})");
    EXPECT_FALSE(huge.price || huge.prevPrice || huge.changePct);
    EXPECT_EQ(modeltest::encodeOrFail(huge), QByteArray(R"({"symbol":"BBCA","kind":"stock_id","source":"idx","currency":"","status":"ok"})"));
    // A missing required key or an unknown kind fails the quote, and with it the whole reply.
    EXPECT_FALSE(pennrook::platform::decodeJson<Quote>(R"({"symbol":"A","kind":"stock_id","source":"s","currency":""})"));
    EXPECT_FALSE(pennrook::platform::decodeJson<QuotesResponse>(
        R"({"quotes":[{"symbol":"A","kind":"stock_id","source":"s","currency":"","status":"ok"},
                      {"symbol":"B","kind":"bogus","source":"s","currency":"","status":"ok"}]})"));
    EXPECT_FALSE(pennrook::platform::decodeJson<PriceHistoryResponse>(R"({})"));
    const auto hits = modeltest::decodeOrFail<InstrumentSearchResponse>(
        R"({"hits":[{"symbol":"X","kind":"bond","name":"N","detail":"D"},{"symbol":"X","kind":"bond","name":"M","detail":"D"}]})");
    ASSERT_EQ(hits.hits.size(), 2);
    EXPECT_FALSE(hits.hits[0].currency || hits.hits[0].unit || hits.hits[0].price);
    // The two hits agree in symbol, kind and detail and differ in name, so the name has to be part
    // of the identity. Without it they would count as one search result.
    EXPECT_NE(hits.hits[0].identity(), hits.hits[1].identity());
}

TEST(PriceCacheFile, ReadWholeOrNotAtAll)
{
    const auto empty = modeltest::decodeOrFail<PriceCacheFile>(R"({"quotes":{},"ignored":{}})");
    EXPECT_TRUE(empty.quotes.isEmpty());
    EXPECT_FALSE(empty.fetchedAt);
    // The time may be missing, but "ignored" may not: this text lacks it and fails as a whole
    // although the rest reads well.
    EXPECT_FALSE(pennrook::platform::decodeJson<PriceCacheFile>(R"({"quotes":{},"fetchedAt":0})"));
    // The time counts seconds from 2001-01-01 00:00 UTC, not from 1970. So 0 is a real time and
    // must stay distinct from an absent one.
    const auto atReference = modeltest::decodeOrFail<PriceCacheFile>(R"({"quotes":{},"fetchedAt":0,"ignored":{}})");
    EXPECT_EQ(atReference.fetchedAt, QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()));
    // No null is ever written for an absent time.
    EXPECT_EQ(modeltest::encodeOrFail(empty), QByteArray(R"({"quotes":{},"ignored":{}})"));
    // Quotes, time and dismissals are all filled, so a member lost in either direction breaks the
    // equality. The time lies 86,400 seconds, one day, after the reference date, and the ignored
    // entry has the form of a dismissal token without a price date.
    PriceCacheFile full{quotes({quote("fx:USD", 16250.5, "IDR", "ok", InstrumentKind::fx)}),
                        priceReferenceDate().addSecs(86400), {{QStringLiteral("a1"), QStringLiteral("5.0@")}}};
    EXPECT_EQ(modeltest::decodeOrFail<PriceCacheFile>(modeltest::encodeOrFail(full)), full);
}

// A market value is units × price × rate, rounded to a whole amount. When a usable price or a
// needed rate is missing the result is empty, so a caller has to test it before reading it.
TEST(Valuation, MarketQuotesAndRates)
{
    const QuoteMap q = quotes({quote("BBCA", 9250), quote("AAPL", 187.42, "USD"),
                               quote("fx:USD", 16250.5, "IDR", "ok", InstrumentKind::fx)});
    const auto idr = assetValuation(holding("b", InstrumentKind::stockId, "BBCA", 100), q, {}, u"2025-03-10", QStringLiteral("IDR"));
    ASSERT_TRUE(idr);
    EXPECT_EQ(idr->value, 925000);
    EXPECT_EQ(idr->fxRate, 1.0);
    EXPECT_EQ(idr->status, Valuation::Status::ok);

    // 10 × 187.42 is 1,874.20 dollars, and times 16,250.5 that is 30,456,687.1, kept as
    // 30,456,687. The rate comes from the "fx:USD" entry of the same map.
    const auto us = assetValuation(holding("a", InstrumentKind::stockUs, "AAPL", 10), q, {}, u"2025-03-10", QStringLiteral("IDR"));
    ASSERT_TRUE(us);
    EXPECT_EQ(us->value, 30456687);
    EXPECT_EQ(us->currency, QStringLiteral("USD"));
    EXPECT_EQ(us->fxRate, 16250.5);

    // For a currency holding the rate itself is the price: 250 × 16,250.5 = 4,062,625. The
    // lower-case symbol must still find "fx:USD", and the currency reported is the one held, not
    // the one the value is expressed in.
    const auto cash = assetValuation(holding("c", InstrumentKind::fx, "fx:usd", 250), q, {}, u"2025-03-10", QStringLiteral("IDR"));
    ASSERT_TRUE(cash);
    EXPECT_EQ(cash->value, 4062625);
    EXPECT_EQ(cash->price, 16250.5);
    EXPECT_EQ(cash->currency, QStringLiteral("USD"));

    // Staleness passes through from the rate: the price quote is still ok, yet the value rests on
    // an old rate and has to say so.
    QuoteMap staleRate = q;
    staleRate[QStringLiteral("fx:USD")].status = QStringLiteral("stale");
    EXPECT_EQ(assetValuation(holding("a", InstrumentKind::stockUs, "AAPL", 10), staleRate, {}, u"2025-03-10", QStringLiteral("IDR"))->status,
              Valuation::Status::stale);
    // Without a rate, dollars cannot be turned into rupiah. Falling back to 1 would value the
    // holding at 1,874 instead of some 30 million, so there is no result.
    QuoteMap noRate = q;
    noRate.remove(QStringLiteral("fx:USD"));
    EXPECT_FALSE(assetValuation(holding("a", InstrumentKind::stockUs, "AAPL", 10), noRate, {}, u"2025-03-10", QStringLiteral("IDR")));

    // Zero, a negative, infinity and a missing price are all refused. A zero let through would
    // show the holding as worth nothing, which looks the same as a real loss.
    for (const std::optional<double> bad : {std::optional<double>(0.0), std::optional<double>(-1.0),
                                            std::optional<double>(INFINITY), std::optional<double>()})
        EXPECT_FALSE(assetValuation(holding("b", InstrumentKind::stockId, "BBCA", 1), quotes({quote("BBCA", bad)}), {}, u"2025-03-10",
                               QStringLiteral("IDR")));
    // A price and a rate each in range whose product is not: no value, rather than an infinite one
    // that no later write of the document could store.
    const QuoteMap huge = quotes({quote("AAPL", 1e300, "USD"), quote("fx:USD", 1e300, "IDR", "ok", InstrumentKind::fx)});
    EXPECT_FALSE(assetValuation(holding("a", InstrumentKind::stockUs, "AAPL", 10), huge, {}, u"2025-03-10", QStringLiteral("IDR")));
    EXPECT_FALSE(assetValuation(holding("c", InstrumentKind::fx, "fx:usd", 1e300), huge, {}, u"2025-03-10", QStringLiteral("IDR")));
    // An asset with no pricing mode gets no valuation, even though the map holds a good quote for
    // its symbol.
    Asset unpriced = holding("b", InstrumentKind::stockId, "BBCA", 1);
    unpriced.pricing.reset();
    EXPECT_FALSE(assetValuation(unpriced, q, {}, u"2025-03-10", QStringLiteral("IDR")));
    // A currency against itself needs no quote: the rate is 1 and letter case does not matter.
    // rateToIDR gives no result for the same input, so the two functions are not interchangeable.
    EXPECT_EQ(quoteFxRate(QStringLiteral("idr"), QStringLiteral("IDR"), {}, {})->rate, 1.0);
    EXPECT_FALSE(rateToIDR(QStringLiteral("idr"), {}, {}));
}

TEST(Valuation, FormulasAndHandPrices)
{
    // 5 % of 10,000,000 is 500,000 a year, and 182 days have passed: 500,000 × 182 / 365 =
    // 249,315.07. The divisor stays 365 although 2024 is a leap year.
    Asset deposit = holding("d", InstrumentKind::deposit, "dep", 10'000'000);
    deposit.instrument->ratePct = 5;
    deposit.instrument->startDate = QStringLiteral("2024-01-01");
    EXPECT_EQ(assetValuation(deposit, {}, {}, u"2024-07-01", QStringLiteral("IDR"))->value, 10249315);
    // Interest stops at maturity, so a day more than a year later gives the same value as the
    // maturity day itself.
    deposit.instrument->maturityDate = QStringLiteral("2024-03-31");
    EXPECT_EQ(assetValuation(deposit, {}, {}, u"2025-07-01", QStringLiteral("IDR"))->value,
              assetValuation(deposit, {}, {}, u"2024-03-31", QStringLiteral("IDR"))->value);

    Asset bond = holding("b", InstrumentKind::bond, "bond", 100'000'000);
    bond.instrument->ratePct = 6.5;
    bond.instrument->couponMonths = 6;
    bond.instrument->startDate = QStringLiteral("2023-03-15");
    bond.instrument->maturityDate = QStringLiteral("2026-03-15");
    // The current period runs from 2024-03-15 to 2024-09-15, 184 days, of which 47 have passed.
    // Half a year's coupon is 3,250,000, and 3,250,000 × 47 / 184 = 830,163 comes on top of the
    // principal.
    EXPECT_EQ(assetValuation(bond, {}, {}, u"2024-05-01", QStringLiteral("IDR"))->value, 100830163);
    // On a coupon date a new period begins with 0 days elapsed, so the value drops back to the
    // principal. From the maturity day on it stays there.
    EXPECT_EQ(assetValuation(bond, {}, {}, u"2024-09-15", QStringLiteral("IDR"))->value, 100000000);
    EXPECT_EQ(assetValuation(bond, {}, {}, u"2026-04-01", QStringLiteral("IDR"))->status, Valuation::Status::formula);
    EXPECT_EQ(assetValuation(bond, {}, {}, u"2026-03-15", QStringLiteral("IDR"))->value, 100000000);
    // A start that does not read still ends the coupon search, at the principal.
    bond.instrument->startDate = QStringLiteral("not a day");
    EXPECT_EQ(assetValuation(bond, {}, {}, u"2024-05-01", QStringLiteral("IDR"))->value, 100000000);
    bond.instrument->startDate = QStringLiteral("2023-13-45");
    // No exact figure is fixed for a key with month 13 and day 45; the value must merely not turn
    // infinite or NaN.
    EXPECT_TRUE(std::isfinite(assetValuation(bond, {}, {}, u"2024-05-01", QStringLiteral("IDR"))->value));

    // 1234.5678 × 1520.33 = 1,876,950.46, rounded to 1,876,950. The day reported is that of the
    // typed price, not the valuation day, so an old price shows its age.
    Asset fund = holding("f", InstrumentKind::fund, "fund:manual:1", 1234.5678);
    fund.manualPrice = 1520.33;
    fund.manualPriceAt = QStringLiteral("2025-03-01");
    const auto v = assetValuation(fund, {}, {}, u"2025-03-10", QStringLiteral("IDR"));
    EXPECT_EQ(v->value, 1876950);
    EXPECT_EQ(v->status, Valuation::Status::manual);
    EXPECT_EQ(v->priceAt, QStringLiteral("2025-03-01"));

    // Where the target month is too short, the result is its last day: 31 January gives 29
    // February in a leap year. Text that is not a day comes back unchanged, which lets a loop
    // stepping through keys notice that it is stuck.
    EXPECT_EQ(addMonthsToKey(u"2024-01-31", 1), QStringLiteral("2024-02-29"));
    EXPECT_EQ(addMonthsToKey(u"2024-11-30", 3), QStringLiteral("2025-02-28"));
    EXPECT_EQ(addMonthsToKey(u"nonsense", 3), QStringLiteral("nonsense"));
}

TEST(Valuation, FormulaEdges)
{
    struct Case {
        const char* name;
        InstrumentKind kind;
        double principal;
        std::optional<double> ratePct;
        std::optional<qint64> couponMonths;
        const char* start;
        const char* today;
        double expected;
    };
    // The third row tells two ways of stepping apart. From the previous end, 2024-03-30 is day 1
    // of the 31 days after 03-29 and earns 310,000 / 31 = 10,000. Counted from the start day
    // instead, it would be day 30 of the 31 from 02-29 to 03-31 and earn 300,000. In the row dated
    // before the bond's start, the elapsed days are held at 0 rather than going negative.
    const Case cases[] = {
        // Monthly coupons: 12 % a year on 12,000,000 accrues 120,000 over 2024-01-01..02-01 (31 days).
        {"no coupon months accrue monthly", InstrumentKind::bond, 12'000'000, 12, std::nullopt, "2024-01-01", "2024-01-16", 12'058'065},
        {"coupon months 0 accrue monthly", InstrumentKind::bond, 12'000'000, 12, 0, "2024-01-01", "2024-01-16", 12'058'065},
        // 01-31, 02-29, 03-29, 04-29: a day cut short by February stays cut; 1 of 31 days elapsed.
        {"periods move on from the previous end", InstrumentKind::bond, 31'000'000, 12, 1, "2024-01-31", "2024-03-30", 31'010'000},
        {"before its start a bond is in its first period", InstrumentKind::bond, 1'000'000, 12, 6, "2025-01-01", "2024-06-01", 1'000'000},
        {"no rate", InstrumentKind::bond, 1'000'000, std::nullopt, 6, "2024-01-01", "2024-05-01", 1'000'000},
        {"rate 0", InstrumentKind::deposit, 1'000'000, 0, std::nullopt, "2024-01-01", "2024-05-01", 1'000'000},
        {"a deposit started in the future", InstrumentKind::deposit, 10'000'000, 5, std::nullopt, "2025-01-01", "2024-07-01", 10'000'000},
        {"a deposit over 365 days", InstrumentKind::deposit, 10'000'000, 5, std::nullopt, "2023-01-01", "2024-01-01", 10'500'000},
    };
    for (const Case& c : cases) {
        // All rows fail on the same few lines, so the trace is what names the row.
        SCOPED_TRACE(c.name);
        Asset a = holding("x", c.kind, "x", c.principal);
        a.instrument->ratePct = c.ratePct;
        a.instrument->couponMonths = c.couponMonths;
        a.instrument->startDate = QLatin1String(c.start);
        const auto v = assetValuation(a, {}, {}, QString::fromLatin1(c.today), QStringLiteral("IDR"));
        ASSERT_TRUE(v);
        EXPECT_EQ(v->value, c.expected);
        // A value from a formula is dated with the day it was computed for, unlike the hand-typed
        // fund price, which keeps its own day.
        EXPECT_EQ(v->priceAt, QLatin1String(c.today));
    }

    // A stale quote keeps its value and says so.
    const QuoteMap stale = quotes({quote("BBCA", 9250, "", "stale")});
    const auto v = assetValuation(holding("b", InstrumentKind::stockId, "BBCA", 100), stale, {}, u"2025-03-10", QStringLiteral("IDR"));
    EXPECT_EQ(v->value, 925000);
    EXPECT_EQ(v->status, Valuation::Status::stale);
}

namespace {

// The coupon search key by key, through the day keys' texts: what a bond's value must match
// however the search is made.
double bondValueKeyByKey(const AssetInstrument& instrument, QStringView today, double principal)
{
    // Whole days from one key to the other, negative when they are in reverse order and 0 when
    // either does not read.
    const auto days = [](QStringView from, QStringView to) -> qint64 {
        const auto a = priceDayDate(from);
        const auto b = priceDayDate(to);
        if (!a || !b) return 0;
        return qint64(std::round(double(a->secsTo(*b)) / 86400.0));
    };
    const double rate = instrument.ratePct.value_or(0) / 100.0;
    if (!instrument.startDate || rate <= 0 || principal <= 0) return principal;
    if (instrument.maturityDate && today.compare(*instrument.maturityDate) >= 0) return principal;
    // Absent, negative, 0 and 1 all mean monthly. The comparison uses the 64-bit value and the
    // cast follows it, so 2^32 passes as greater than 1 and then becomes 0 months, while 2^32 + 1
    // becomes 1.
    const int months = instrument.couponMonths && *instrument.couponMonths > 1 ? int(*instrument.couponMonths) : 1;
    QString period = *instrument.startDate;
    QString next = addMonthsToKey(period, months);
    // Keys in year-month-day form sort as text in date order, so a plain comparison finds the
    // first coupon date after today. The guard allows 12,000 steps, which is 1,000 years of
    // monthly coupons.
    for (int guard = 0; today.compare(next) >= 0 && guard < 12 * 1000; ++guard) {
        const QString after = addMonthsToKey(next, months);
        // A step that changes nothing would repeat until the guard ran out. Leaving before the
        // assignment keeps the last period that did move.
        if (after == next) break;
        period = next;
        next = after;
    }
    // At least 1, so two equal or unreadable ends do not divide by zero. The elapsed days are then
    // held between 0 and this length: a day before the start earns nothing, and one beyond the
    // last period found earns at most one full coupon.
    const qint64 length = std::max<qint64>(1, days(period, next));
    const qint64 elapsed = std::clamp<qint64>(days(period, today), 0, length);
    return principal + principal * rate * (double(months) / 12.0) * (double(elapsed) / double(length));
}

}  // namespace

TEST(Valuation, BondValueMatchesTheSearchByKeys)
{
    const auto check = [](const char* start, std::optional<qint64> months, const char* today) {
        SCOPED_TRACE(std::string(start) + " every " + (months ? std::to_string(*months) : "-") + " months, on " + today);
        AssetInstrument bond;
        bond.kind = InstrumentKind::bond;
        bond.ratePct = 6.25;
        bond.couponMonths = months;
        bond.startDate = QLatin1String(start);
        const QString on = QLatin1String(today);
        const double expected = bondValueKeyByKey(bond, on, 100'000'000);
        // Comparing bit patterns accepts no rounding difference, and unlike == it tells 0.0 from
        // -0.0. A change to bondValue must therefore find the same period and also keep an order
        // of multiplication that rounds the same way.
        EXPECT_EQ(std::bit_cast<quint64>(bondValue(bond, on, 100'000'000)), std::bit_cast<quint64>(expected)) << expected;
    };
    // Month ends and leap days, the first and last years a key holds, keys that roll over or do not
    // read, and coupon periods up to and past a century (one wraps to 0 months as an int).
    const char* starts[] = {"2015-03-15", "2024-01-31", "2024-02-29", "2023-08-31", "1900-02-28", "2000-02-29",
                            "9998-12-31", "9999-06-30", "2024/01/31", "2024-02-30", "2024-13-01", "+024-01-05",
                            "2024-1-05",  "0000-06-01", "not a day", "2024-01-31T00:00:00Z"};
    const std::optional<qint64> couponMonths[] = {std::nullopt, 1, 6, 13, 1200, 1201, (qint64(1) << 32) + 1, qint64(1) << 32};
    const char* todays[] = {"2015-03-15", "2025-03-10", "2024-02-29", "2024-13-01", "1999-12-31T23:59:59Z", ""};
    for (const char* start : starts)
        for (const auto& months : couponMonths)
            for (const char* today : todays) check(start, months, today);
    // Searches that run out of periods: at the search's bound, and at the last year a key holds.
    check("0001-01-01", 1, "zzzz");
    check("9998-12-31", 13, "zzzz");

    // Whole days between keys, as the seconds between their midnights tell them.
    const char* keys[] = {"2024-02-29", "2024-03-01", "2024-02-30", "1970-01-01", "0001-01-01", "9999-12-31", "2024-99-99", "+202-01-01", "bad"};
    // Each pair is tried in both orders and each key with itself, which covers negative and zero
    // distances. A key that does not read makes the distance 0 rather than an error.
    for (const char* a : keys)
        for (const char* b : keys) {
            const auto from = priceDayDate(QString::fromLatin1(a));
            const auto to = priceDayDate(QString::fromLatin1(b));
            const qint64 expected = from && to ? qint64(std::round(double(from->secsTo(*to)) / 86400.0)) : 0;
            EXPECT_EQ(daysBetweenKeys(QString::fromLatin1(a), QString::fromLatin1(b)), expected) << a << " to " << b;
        }
}

TEST(Valuation, SymbolsToAskFor)
{
    Asset fund = holding("f", InstrumentKind::fund, "fund:manual:1", 1);
    const QList<Asset> assets{holding("u", InstrumentKind::stockUs, "AAPL", 1), holding("i", InstrumentKind::stockId, "BBCA", 1),
                              holding("e", InstrumentKind::fx, "fx:eur", 1), fund,
                              holding("d", InstrumentKind::deposit, "dep", 1)};
    // A dollar stock brings its rate along, right after its own symbol, because its price alone
    // gives no rupiah value. The fund and the deposit ask for nothing, and "fx:eur" is requested
    // in upper case.
    EXPECT_EQ(refreshSymbols(assets, QStringLiteral("IDR")),
              (QStringList{"AAPL", "fx:USD", "BBCA", "fx:EUR"}));
    // This looks at the currencies of quotes already received. Dollars have their rate and rupiah
    // is the main currency, which leaves Singapore dollars.
    EXPECT_EQ(missingFxSymbols(quotes({quote("AAPL", 1, "USD"), quote("BTC", 1, "SGD", "ok", InstrumentKind::crypto),
                                       quote("fx:USD", 16000, "IDR", "ok", InstrumentKind::fx)}),
                               QStringLiteral("IDR")),
              QStringList{"fx:SGD"});
}

TEST(PriceUpdates, ThresholdsAndDismissals)
{
    const QuoteMap q = quotes({quote("BBCA", 10000)});
    Asset a = holding("a", InstrumentKind::stockId, "BBCA", 100);
    a.value = 1000000.4;
    // The quote makes the new value 1,000,000. A stored 1,000,000.4 is 0.4 away and counts as
    // unchanged; 999,999.5 is 0.5 away, which is enough for an update.
    EXPECT_FALSE(changedValuation(a, q, {}, u"2025-03-10"));
    a.value = 999999.5;
    const auto update = changedValuation(a, q, {}, u"2025-03-10");
    ASSERT_TRUE(update);
    EXPECT_EQ(update->previousValue, 999999.5);

    a.value = 1000000;
    a.fxRate = 1.00000002;  // a rate change alone makes an update
    EXPECT_TRUE(changedValuation(a, q, {}, u"2025-03-10"));
    a.fxRate = 1.000000005;  // within 1e-8 it is the same rate
    EXPECT_FALSE(changedValuation(a, q, {}, u"2025-03-10"));
    // A stored asset without a rate is not treated as changed when the new rate is 1.
    a.fxRate.reset();
    EXPECT_FALSE(changedValuation(a, q, {}, u"2025-03-10"));
    // The stored amount is 0 and the quote would give 10,000, so it is the manual mode alone that
    // holds this update back.
    EXPECT_FALSE(changedValuation(holding("m", InstrumentKind::stockId, "BBCA", 1, AssetPricingMode::manual), q, {}, u"2025-03-10"));

    Valuation v;
    v.value = 2500000;
    v.priceAt = QStringLiteral("2025-03-10");
    // The token joins value and price date, so a dismissal covers one exact proposal. A whole
    // value still keeps one decimal, and a missing date leaves nothing after the @. Tokens are
    // stored, so a change of format would stop earlier dismissals from matching.
    EXPECT_EQ(priceIgnoreToken(v), QStringLiteral("2500000.0@2025-03-10"));
    v.priceAt.reset();
    EXPECT_EQ(priceIgnoreToken(v), QStringLiteral("2500000.0@"));

    Asset b = holding("b", InstrumentKind::stockId, "BBCA", 250);  // new value 2,500,000
    QuoteMap dated = quotes({quote("BBCA", 10000)});
    dated[QStringLiteral("BBCA")].asOf = QStringLiteral("2025-03-10");
    const QMap<QString, QString> ignored{{QStringLiteral("b"), QStringLiteral("2500000.0@2025-03-10")}};
    EXPECT_TRUE(pendingUpdates({b}, dated, {}, u"2025-03-10", ignored).isEmpty());
    EXPECT_EQ(changedValuations({b}, dated, {}, u"2025-03-10").size(), 1);  // dismissed, still a change
    // The value is still 2,500,000, but the date in the token has moved on a day. The old
    // dismissal no longer matches and the update is offered again.
    dated[QStringLiteral("BBCA")].asOf = QStringLiteral("2025-03-11");
    EXPECT_EQ(pendingUpdates({b}, dated, {}, u"2025-03-11", ignored).size(), 1);

    AppData doc = AppData::empty().withAssets({b, a});
    // Valuations are keyed by asset id. Asset b takes its value and price date from its entry and
    // its change time from the last argument; a has no entry and must come back equal to what it
    // was.
    const AppData applied = applyValuations(doc, {{QStringLiteral("b"), *assetValuation(b, dated, {}, u"2025-03-11", QStringLiteral("IDR"))}},
                                            QStringLiteral("2025-03-11T01:00:00Z"));
    EXPECT_EQ(applied.assets[0].value, 2500000);
    EXPECT_EQ(applied.assets[0].lastPriceAt, QStringLiteral("2025-03-11"));
    EXPECT_EQ(applied.assets[0].updatedAt, QStringLiteral("2025-03-11T01:00:00Z"));
    EXPECT_EQ(applied.assets[1], doc.assets[1]);
}

TEST(PriceTexts, TimesUnitsAndPercentages)
{
    const auto words = pennrook::locale::assetPhrases(pennrook::locale::AppLanguage::en);
    const QTimeZone zone = QTimeZone::utc();
    const QDateTime now(QDate(2024, 3, 12), QTime(9, 0), zone);
    struct Case {
        std::optional<QString> text;
        QString expected;
    };
    // Now is 09:00, so 09:00:30 lies ahead and still reads "just now", while 08:00:24, 59 minutes
    // 36 seconds back, already shows a clock time. Days come from rounded elapsed time, not from
    // the calendar: 10 March 21:00:00.250 is just under 1.5 days back and reads "yesterday", and 9
    // March 12:00 is 2.875 days back and reads 3. Text that does not read as a time, such as one
    // with an hour but no zone, is returned as it stands.
    const Case cases[] = {
        {std::nullopt, QStringLiteral("never")},
        {QStringLiteral(""), QStringLiteral("never")},
        {QStringLiteral("2024-03-12T09:00:30Z"), QStringLiteral("just now")},
        {QStringLiteral("2024-03-12T08:58:31Z"), QStringLiteral("1 min ago")},
        {QStringLiteral("2024-03-12T08:00:24Z"), QStringLiteral("today 08:00")},
        {QStringLiteral("2024-03-12"), QStringLiteral("today 00:00")},
        {QStringLiteral("2024-03-10T21:00:00.250Z"), QStringLiteral("yesterday")},
        {QStringLiteral("2024-03-09T12:00:00Z"), QStringLiteral("3 days ago")},
        {QStringLiteral("2024-02-05"), QStringLiteral("5 Feb 2024")},
        {QStringLiteral("abcdefghij"), QStringLiteral("abcdefghij")},
        {QStringLiteral("2024-03-12T08:00:00"), QStringLiteral("2024-03-12T08:00:00")},
    };
    for (const auto& c : cases) EXPECT_EQ(priceUpdatedText(c.text, words, now, zone), c.expected) << c.text.value_or("-").toStdString();
    const auto id = pennrook::locale::assetPhrases(pennrook::locale::AppLanguage::id);
    EXPECT_EQ(priceUpdatedText(QStringLiteral("2024-03-12T07:05:00Z"), id, now, zone), QStringLiteral("hari ini 07.05"));
    // Arabic counts the days in the form its rules give each number.
    const auto ar = pennrook::locale::assetPhrases(pennrook::locale::AppLanguage::ar);
    for (const auto& [day, text] : {std::pair{"2024-03-10T09:00:00Z", "قبل يومين"}, {"2024-03-07T09:00:00Z", "قبل 5 أيام"},
                                    {"2024-02-21T09:00:00Z", "قبل 20 يومًا"}})
        EXPECT_EQ(priceUpdatedText(QString::fromLatin1(day), ar, now, zone), QString::fromUtf8(text)) << day;

    // Other separators are accepted, and a day past the month's end rolls over, so 30 February
    // 2024 is 1 March. Unpadded or non-digit parts make the key unreadable.
    EXPECT_EQ(priceDayDate(u"2024/02/05")->date(), QDate(2024, 2, 5));
    EXPECT_EQ(priceDayDate(u"2024-02-30")->date(), QDate(2024, 3, 1));
    EXPECT_FALSE(priceDayDate(u"2024-2-5"));
    EXPECT_FALSE(priceDayDate(u"2024-ab-05"));

    // A currency holding is labelled with its code in upper case, taken from the symbol. A bond
    // uses its own unit if it has one and otherwise gets an empty label.
    EXPECT_EQ(instrumentUnitLabel(AssetInstrument{InstrumentKind::fx, QStringLiteral("fx:usd"), {}, {}, {}, {}, {}, {}}, words, 2), QStringLiteral("USD"));
    AssetInstrument lot{InstrumentKind::bond, QStringLiteral("b"), {}, {}, {}, {}, {}, {}};
    lot.unit = QStringLiteral("lot");
    EXPECT_EQ(instrumentUnitLabel(lot, words, 2), QStringLiteral("lot"));
    EXPECT_EQ(instrumentUnitLabel(AssetInstrument{InstrumentKind::bond, QStringLiteral("b"), {}, {}, {}, {}, {}, {}}, words, 2), QString());

    // The decimals needed to show the number, with 8 as the limit: 0.125 needs 3, and a third,
    // which never ends, stops at 8.
    EXPECT_EQ(unitFractionDigits(2.5), 1);
    EXPECT_EQ(unitFractionDigits(0.125), 3);
    EXPECT_EQ(unitFractionDigits(1.0 / 3), 8);
    EXPECT_EQ(unitFractionDigits(-4), 0);
    // The first argument is the number of decimals. Rounding comes before grouping, so 999.5 gains
    // its comma as 1,000, and a negative that rounds to zero keeps its sign. Nine decimals, 2e18
    // and NaN each give "-".
    EXPECT_EQ(formatUnits(0, 999.5), QStringLiteral("1,000"));
    EXPECT_EQ(formatUnits(3, -0.0004), QStringLiteral("-0.000"));
    EXPECT_EQ(formatUnits(2, 1234.5), QStringLiteral("1,234.50"));
    EXPECT_EQ(formatUnits(9, 1), QStringLiteral("-"));
    EXPECT_EQ(formatUnits(0, 2e18), QStringLiteral("-"));
    EXPECT_EQ(formatUnits(0, NAN), QStringLiteral("-"));
    // Small changes get two decimals, since 0.05 would be lost or doubled with one; 12.345 and -7
    // get one. Zero carries no sign.
    EXPECT_EQ(pricePercentText(0.05), QStringLiteral("+0.05%"));
    EXPECT_EQ(pricePercentText(-0.05), QStringLiteral("-0.05%"));
    EXPECT_EQ(pricePercentText(12.345), QStringLiteral("+12.3%"));
    EXPECT_EQ(pricePercentText(-7), QStringLiteral("-7.0%"));
    EXPECT_EQ(pricePercentText(0), QStringLiteral("0.00%"));
}

}  // namespace assetPricingTest

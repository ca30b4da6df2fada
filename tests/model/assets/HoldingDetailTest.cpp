// The figures of one holding's detail sheet: the pill, the facts in their order with their tones,
// the units line, the lots newest first with their rows, and the price chart's band.

#include "currency/ForeignMoney.h"
#include "locale/AssetPhrases.h"
#include "locale/Localize.h"
#include "model/TestDocuments.h"
#include "model/assets/AssetTexts.h"
#include "model/assets/HoldingDetail.h"
#include "model/categories/CategoryLabels.h"

#include <gtest/gtest.h>

namespace holdingDetailTest {

using namespace pennrook::model;
using namespace pennrook::model::assets;
using pennrook::currency::MoneyDisplay;
using pennrook::locale::localize;

namespace {

// The code under test and the expected texts use this same display, so a change in money
// formatting does not break these tests; they check the figures.
const MoneyDisplay kRupiah{QStringLiteral("IDR"), 1.0, true, false};

QString rp(double v) { return pennrook::currency::formatMoney(v, kRupiah); }
// Wraps text in the Unicode left-to-right isolate and its closing mark, so that the sign stays in
// front of the amount inside right-to-left text. Signed gains are expected to carry these two
// invisible characters.
QString ltr(const QString& s) { return QChar(0x2066) + s + QChar(0x2069); }
// Noon on 10 March 2025 in UTC, the same day as the stored price's date in market().
calendar::Clock fixedClock() { return calendar::Clock::fixed(QDateTime(QDate(2025, 3, 10), QTime(12, 0), QTimeZone::utc()), QTimeZone::utc()); }
assets::PricingWords english() { return pennrook::locale::assetPhrases(pennrook::locale::AppLanguage::en); }

AssetLot lot(const char* id, const char* date, AssetLotKind type, double units, double price,
             std::optional<double> fee = std::nullopt)
{
    AssetLot l;
    l.id = QString::fromLatin1(id);
    l.date = QString::fromLatin1(date);
    l.type = type;
    l.units = units;
    l.price = price;
    l.fee = fee;
    return l;
}

// Always holds 500 units at a stored price of 10,000, whatever lots are passed, so units and lots
// need not agree. An empty list leaves the lots unset instead of storing an empty one.
Asset market(double value, QList<AssetLot> lots = {})
{
    Asset a = testdocs::asset(QStringLiteral("bbca"), QStringLiteral("stock"), value);
    a.name = QStringLiteral("BBCA");
    a.instrument = AssetInstrument{};
    a.instrument->kind = InstrumentKind::stockId;
    a.instrument->symbol = QStringLiteral("stock:BBCA");
    a.pricing = AssetPricingMode::automatic;
    a.units = 500;
    a.lastPrice = 10'000;
    a.lastPriceCurrency = QStringLiteral("IDR");
    a.lastPriceAt = QStringLiteral("2025-03-10");
    if (!lots.isEmpty()) a.lots = lots;
    return a;
}

// Price and change are separately optional, so a test can have a quote that brings a day change or
// a status but no price.
Quote quote(std::optional<double> price, std::optional<double> changePct, const char* status = "")
{
    Quote q;
    q.symbol = QStringLiteral("stock:BBCA");
    q.price = price;
    q.changePct = changePct;
    q.source = QStringLiteral("IDX");
    q.status = QString::fromLatin1(status);
    return q;
}

QStringList titles(const QList<HoldingFact>& facts)
{
    QStringList out;
    for (const HoldingFact& f : facts) out.append(f.title);
    return out;
}

// Looks the titles up in the current language instead of spelling them out, so the order of facts
// is tested without fixing their wording.
QStringList keys(std::initializer_list<const char16_t*> list)
{
    QStringList out;
    for (const char16_t* k : list) out.append(localize(k));
    return out;
}

}  // namespace

TEST(HoldingDetail, PillShowsTheLotGainElseTheDayChange)
{
    const QList<AssetLot> bought{lot("l1", "2025-01-02", AssetLotKind::buy, 500, 10'000)};
    // The lots cost 500 x 10,000 = 5,000,000, so a value of 5,750,000 is a gain of 750,000 or 15%,
    // and 4,000,000 a loss of 20%. Once all 500 are sold nothing is held to compare, and the pill
    // falls back to the day change of -0.5%. Zero counts as up, and without lots or a change there
    // is no pill.
    const struct {
        const char* name;
        Asset asset;
        std::optional<Quote> quote;
        std::optional<HoldingPill> pill;
    } cases[] = {
        {"gain", market(5'750'000, bought), quote(11'500, 1.25),
         HoldingPill{gainText(750'000, 15.0, kRupiah), true}},
        {"loss", market(4'000'000, bought), std::nullopt, HoldingPill{gainText(-1'000'000, -20.0, kRupiah), false}},
        {"even", market(5'000'000, bought), std::nullopt, HoldingPill{gainText(0, 0.0, kRupiah), true}},
        {"sold out", market(0, {bought[0], lot("l2", "2025-02-01", AssetLotKind::sell, 500, 12'000)}), quote(12'000, -0.5),
         HoldingPill{assets::pricePercentText(-0.5), false}},
        {"no lots", market(5'000'000), quote(10'000, 0.0), HoldingPill{assets::pricePercentText(0), true}},
        {"nothing", market(5'000'000), quote(10'000, std::nullopt), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(holdingPill(c.asset, c.quote, kRupiah), c.pill) << c.name;
}

TEST(HoldingDetail, FactsFollowTheKindInTheirOrder)
{
    Asset manual = testdocs::asset(QStringLiteral("house"), QStringLiteral("property"), 900'000'000);
    Asset bond = market(100'000'000);
    bond.instrument->kind = InstrumentKind::bond;
    bond.instrument->ratePct = 7.25;
    bond.instrument->startDate = QStringLiteral("2024-01-15");
    bond.instrument->maturityDate = QStringLiteral("2027-01-15");
    Asset fund = market(1'876'950);
    fund.instrument->kind = InstrumentKind::fund;
    fund.instrument->symbol = QStringLiteral("fund:manual:1");
    fund.manualPrice = 1'876.95;
    Asset unpricedFund = fund;
    // With the manual price gone, its fact has to disappear from the list rather than stay with an
    // empty value.
    unpricedFund.manualPrice.reset();
    const QList<AssetLot> mixed{lot("b", "2025-01-02", AssetLotKind::buy, 10, 1'000, 500),
                                lot("s", "2025-02-02", AssetLotKind::sell, 4, 1'200, 300)};
    // The cost and gain facts appear for the asset with lots, and the bond shows its terms in
    // place of a current price. The update time and category close each list.
    const struct {
        const char* name;
        Asset asset;
        std::optional<Quote> quote;
        QStringList titles;
    } cases[] = {
        {"manual", manual, std::nullopt, keys({u"price.updated", u"price.category"})},
        {"market, lots", market(7'000, mixed), quote(1'200, 1.0),
         keys({u"price.currentPrice", u"price.updated", u"price.avgCost", u"price.cost", u"price.unrealized", u"price.realized",
               u"price.category"})},
        {"bond", bond, std::nullopt,
         keys({u"price.ratePct", u"price.startDate", u"price.maturityDate", u"price.updated", u"price.category"})},
        {"fund", fund, std::nullopt, keys({u"price.manualNav", u"price.updated", u"price.category"})},
        {"fund without a price", unpricedFund, std::nullopt, keys({u"price.updated", u"price.category"})},
    };
    for (const auto& c : cases) {
        const QList<HoldingFact> facts = holdingFacts(c.asset, c.quote, english(), fixedClock(), kRupiah, {});
        EXPECT_EQ(titles(facts), c.titles) << c.name;
        // Ids are the positions in the finished list, without gaps where a fact was left out.
        for (int i = 0; i < facts.size(); ++i) EXPECT_EQ(facts[i].id, i) << c.name;
    }
}

TEST(HoldingDetail, FactValuesAndTones)
{
    // Bought 10 at 1,000 with a 500 fee, sold 4 at 1,200 with a 300 fee: 6 held at 6,300, 300
    // gained; worth 7,000 now.
    const QList<AssetLot> mixed{lot("b", "2025-01-02", AssetLotKind::buy, 10, 1'000, 500),
                                lot("s", "2025-02-02", AssetLotKind::sell, 4, 1'200, 300)};
    // The purchase costs 10,500, or 1,050 a unit, so the 4 sold cost 4,200 and brought 4,800 - 300
    // = 4,500: a realized gain of 300. The 6 left cost 6,300, and 7,000 - 6,300 leaves 700
    // unrealized.
    const auto facts = holdingFacts(market(7'000, mixed), quote(std::nullopt, 1.0, "stale"), english(), fixedClock(), kRupiah, {});
    // Stops the test here if a fact is missing, since the lines below index into the list.
    ASSERT_EQ(facts.size(), 7);
    EXPECT_EQ(facts[0].value, assetPriceText(QString(), nullptr, 10'000, kRupiah));  // the stored price stands in
    // Only the ending is compared: the quote's source and the stale mark. The date in front has
    // its own format.
    EXPECT_TRUE(facts[1].value.endsWith(QStringLiteral(" \u00B7 IDX \u00B7 ") + localize(u"price.stale")));
    EXPECT_EQ(facts[1].tone, FactTone::warning);
    EXPECT_EQ(facts[3].value, rp(6'300));
    EXPECT_EQ(facts[4].value, ltr(u'+' + rp(700)));
    EXPECT_EQ(facts[4].tone, FactTone::positive);
    EXPECT_EQ(facts[5].value, ltr(u'+' + rp(300)));
    EXPECT_EQ(facts[6].value, QStringLiteral("Stock"));
    // The category's name is the user's, when they gave one.
    categories::CategoryLooks looks;
    // Renames are looked up by the category's key, not by its displayed name.
    looks.renames.asset.insert(QStringLiteral("stock"), QStringLiteral("Shares I hold"));
    EXPECT_EQ(holdingFacts(market(7'000, mixed), std::nullopt, english(), fixedClock(), kRupiah, looks).last().value,
              QStringLiteral("Shares I hold"));

    // No price anywhere; a loss; an even holding has no sign.
    Asset unpriced = market(6'000, mixed);
    // With no stored, manual or quoted price the current price fact stays and says so. The gain
    // still works because it uses the asset's value: 6,000 - 6,300 = -300.
    unpriced.lastPrice.reset();
    const auto loss = holdingFacts(unpriced, std::nullopt, english(), fixedClock(), kRupiah, {});
    EXPECT_EQ(loss[0].value, localize(u"price.noPriceShort"));
    EXPECT_EQ(loss[4].value, ltr(u'-' + rp(300)));
    EXPECT_EQ(loss[4].tone, FactTone::negative);
    EXPECT_EQ(holdingFacts(market(6'300, mixed), std::nullopt, english(), fixedClock(), kRupiah, {})[4].value, ltr(rp(0)));

    // Rates as they are written.
    for (const auto& [rate, text] : {std::pair{std::optional<double>(), "0%"}, {7.25, "7.25%"}, {6.0, "6%"}}) {
        Asset bond = market(1);
        bond.instrument->kind = InstrumentKind::deposit;
        bond.instrument->ratePct = rate;
        // The rate is the first fact of a deposit. A missing rate reads as 0% instead of dropping
        // the fact, and trailing zeros are not written.
        EXPECT_EQ(holdingFacts(bond, std::nullopt, english(), fixedClock(), kRupiah, {})[0].value, QString::fromLatin1(text));
    }
}

TEST(HoldingDetail, UnitsLine)
{
    Asset deposit = market(10'000'000);
    deposit.instrument->kind = InstrumentKind::deposit;
    // A deposit's units are its principal, so they are shown as money with a label and not as a
    // count.
    deposit.units = 10'000'000;
    Asset coins = market(1);
    coins.instrument->kind = InstrumentKind::crypto;
    coins.instrument->unit = QStringLiteral("BTC");
    // Eight decimals must survive, as a rounded coin amount would show a different holding.
    coins.units = 0.12345678;
    Asset none = market(1);
    // Zero units give no units text, and the name line then drops the separator as well.
    none.units = 0;
    EXPECT_EQ(holdingUnitsText(deposit, english(), kRupiah), localize(u"price.principal") + u' ' + rp(10'000'000));
    EXPECT_EQ(holdingUnitsText(coins, english(), kRupiah), QStringLiteral("0.12345678 BTC"));
    EXPECT_EQ(holdingUnitsText(none, english(), kRupiah), std::nullopt);
    EXPECT_EQ(holdingNameLine(none, english(), kRupiah), QStringLiteral("BBCA"));
    EXPECT_EQ(holdingNameLine(coins, english(), kRupiah), QStringLiteral("BBCA \u00B7 0.12345678 BTC"));
}

TEST(HoldingDetail, LotsNewestFirstWithTheirRows)
{
    const QList<AssetLot> lots{lot("a", "2025-01-05", AssetLotKind::buy, 10, 1'000),
                               lot("b", "2025-03-01", AssetLotKind::buy, 1, 1'000),
                               lot("c", "2025-01-05", AssetLotKind::sell, 2, 1'100), lot("d", "bad", AssetLotKind::buy, 1, 1)};
    QStringList order;
    for (const AssetLot& l : sortedLots(lots)) order.append(l.id);
    // Lots "a" and "c" share a day and keep their stored order, so the sort has to be stable.
    EXPECT_EQ(order, (QStringList{"d", "b", "a", "c"}));  // text order: a stored "bad" sorts above digits
    EXPECT_TRUE(sortedLots(std::nullopt).isEmpty());

    Asset usd = market(1);
    usd.lastPriceCurrency = QStringLiteral("USD");
    usd.fxRate = 16'000;
    AssetLot sale = lot("s", "2025-02-03", AssetLotKind::sell, 2, 150, 0);
    // An empty string still makes the optional note present, which is what the separator count
    // below relies on.
    sale.note = QString();
    LotRowTexts row = lotRowTexts(sale, usd, english(), fixedClock(), kRupiah);
    EXPECT_FALSE(row.isBuy);
    EXPECT_EQ(row.amount, rp(2 * 150 * 16'000));  // the asset's rate; the amount itself is not negative
    EXPECT_TRUE(row.title.startsWith(localize(u"price.sell") + QStringLiteral(" \u00B7 ")));
    EXPECT_EQ(row.detail.count(QStringLiteral(" \u00B7 ")), 2);  // a fee of 0 and an empty note still count
    // The lot's own rate now beats the asset's 16,000, giving 2 x 150 x 15,000 = 4,500,000. With
    // both rates removed the amount is taken at one, so 300.
    sale.fxRate = 15'000;
    EXPECT_EQ(lotRowTexts(sale, usd, english(), fixedClock(), kRupiah).amount, rp(2 * 150 * 15'000));
    usd.fxRate.reset();
    sale.fxRate.reset();
    EXPECT_EQ(lotRowTexts(sale, usd, english(), fixedClock(), kRupiah).amount, rp(300));
    // An unreadable day shows today.
    EXPECT_EQ(assetDayText(QStringLiteral("2025-13-40"), fixedClock()), assetDayText(QStringLiteral("2025-03-10"), fixedClock()));
}

TEST(HoldingDetail, OfferedPriceFallsBack)
{
    Asset a = market(1);
    a.manualPrice = 7;
    // The order is the quote's price, then the stored last price, then the manual one. Each step
    // removes the source that won before, so the next has to show up.
    EXPECT_EQ(lotOfferedPrice(a, quote(12, std::nullopt)), 12);
    EXPECT_EQ(lotOfferedPrice(a, quote(std::nullopt, std::nullopt)), 10'000);
    a.lastPrice.reset();
    EXPECT_EQ(lotOfferedPrice(a, std::nullopt), 7);
}

TEST(HoldingDetail, PriceChartBandAndIndex)
{
    using P = assets::PriceHistoryPoint;
    const PriceChartScale rising = priceChartScale({P{"2025-03-01", 100}, P{"2025-03-02", 120}, P{"2025-03-03", 100}});
    // The margin is 15% of the spread between lowest and highest price: 0.15 x 20 = 3.
    EXPECT_DOUBLE_EQ(rising.margin, 3);
    EXPECT_FALSE(rising.falls);  // ends where it started
    EXPECT_EQ(rising.lastIndex, 2);
    const PriceChartScale flat = priceChartScale({P{"a", 50}, P{"b", 50}});
    // A flat line has no spread, so the margin comes from the price itself, here a thousandth of
    // 50. It must not be zero, or the chart's band would have no height.
    EXPECT_DOUBLE_EQ(flat.margin, 0.05);
    EXPECT_TRUE(priceChartScale({P{"a", 2}, P{"b", 1}}).falls);
    const PriceChartScale empty = priceChartScale({});
    EXPECT_DOUBLE_EQ(empty.margin, 0.0001);
    // With no points the last index is 1 rather than -1, which keeps the horizontal range from
    // being empty or reversed.
    EXPECT_EQ(empty.lastIndex, 1);

    EXPECT_EQ(priceChartIndexAt(0.4, 5), 0);
    // A position is rounded to the nearest point, with a half going up, and then held within the
    // first and last index: -3 gives 0, and 9 gives 4 for five points. With no points there is no
    // index.
    EXPECT_EQ(priceChartIndexAt(1.5, 5), 2);
    EXPECT_EQ(priceChartIndexAt(-3, 5), 0);
    EXPECT_EQ(priceChartIndexAt(9, 5), 4);
    EXPECT_EQ(priceChartIndexAt(1, 0), std::nullopt);
    // A date without leading zeros is not accepted and gives empty text, unlike assetDayText,
    // which falls back to today.
    EXPECT_EQ(historyDateText(QStringLiteral("2025-3-1"), fixedClock()), QString());
}

}  // namespace holdingDetailTest

/*
 * Checks the figures and texts drawn from the holdings of a document: which assets count, their
 * order, the split by kind, the gain over cost, and the labels beside them. The tests build a
 * document in memory, turn it into figures with one call, and read the results or pass the figures
 * on to the text functions. The figures are computed for the document at the time of the call, so
 * a test that changes the document computes them again. A missing document is allowed and yields
 * empty figures.
 */
#include "model/assets/PortfolioFigures.h"
#include "model/document/AppData.h"

#include "currency/MoneyText.h"
#include "locale/LanguageStore.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

namespace portfolioFiguresTest {

using namespace pennrook::model;
using namespace pennrook::model::assets;

namespace {

// Automatic pricing is the default because it is one of the conditions for counting as a holding;
// pass manual to get an asset that is left out. The name equals the id.
Asset holding(const char* id, InstrumentKind kind, const char* symbol, double value,
              AssetPricingMode pricing = AssetPricingMode::automatic)
{
    Asset a;
    a.id = QString::fromLatin1(id);
    a.name = a.id;
    a.category = QStringLiteral("stock");
    a.value = value;
    a.pricing = pricing;
    AssetInstrument instrument;
    instrument.kind = kind;
    instrument.symbol = QString::fromLatin1(symbol);
    instrument.name = a.id;
    a.instrument = instrument;
    return a;
}

// The cost of a lot is units times price, so buy(100, 8'000) cost 800'000.
AssetLot buy(double units, double price)
{
    AssetLot l;
    l.id = QStringLiteral("lot");
    l.date = QStringLiteral("2025-01-02");
    l.units = units;
    l.price = price;
    return l;
}

QStringList ids(const QList<Asset>& assets)
{
    QStringList out;
    for (const Asset& a : assets) out.append(a.id);
    return out;
}

// Takes the current money display. The tests that use it look at signs, percentages and leading
// words, not at how the amount itself is written.
pennrook::currency::MoneyDisplay rupiah()
{
    pennrook::currency::MoneyDisplay d = pennrook::currency::MoneyDisplay::current();
    return d;
}

}  // namespace

TEST(PortfolioFigures, HoldingsAreTheAutoPricedAssetsWithAnInstrumentLargestFirst)
{
    // The two assets that must be left out have by far the largest values, so either one would
    // lead the list and spoil the total if it got through.
    Asset noInstrument = holding("loose", InstrumentKind::stockId, "X", 9e9);
    noInstrument.instrument.reset();
    // A fund with a manual symbol still counts, because the pricing mode decides and not the
    // symbol.
    Asset handFund = holding("handFund", InstrumentKind::fund, "fund:manual:abc", 300);
    const AppData doc = AppData::empty().withAssets({
        holding("manual", InstrumentKind::stockId, "BBRI", 9e9, AssetPricingMode::manual),
        noInstrument,
        holding("bca", InstrumentKind::stockId, "BBCA", 500),
        handFund,
        holding("bond", InstrumentKind::bond, "bond:FR0100", 500),  // equal to bca: document order
        holding("deposit", InstrumentKind::deposit, "deposit:bca", 100),
        holding("gold", InstrumentKind::gold, "gold:antam", 900),
    });
    const PortfolioFigures f = portfolioFigures(&doc);
    EXPECT_EQ(ids(f.holdings), (QStringList{"gold", "bca", "bond", "handFund", "deposit"}));
    QList<InstrumentKind> kinds;
    for (const auto& a : f.allocations) kinds.append(a.kind);
    // The kinds follow the same order by value, with stock and bond tied at 500 and kept in
    // document order.
    EXPECT_EQ(kinds, (QList<InstrumentKind>{InstrumentKind::gold, InstrumentKind::stockId, InstrumentKind::bond, InstrumentKind::fund,
                                            InstrumentKind::deposit}));
    // 900 + 500 + 500 + 300 + 100, without the two excluded assets.
    EXPECT_EQ(f.allocationTotal(), 2300);
    EXPECT_TRUE(portfolioFigures(nullptr).holdings.isEmpty());
}

TEST(PortfolioFigures, TheGainCountsOnlyHoldingsWithACost)
{
    Asset bought = holding("bought", InstrumentKind::stockId, "BBCA", 1'000'000);
    bought.lots = QList<AssetLot>{buy(100, 8'000)};
    // The second holding has no lots and so no known cost.
    const AppData doc = AppData::empty().withAssets({bought, holding("gift", InstrumentKind::stockId, "BBRI", 500'000)});
    const PortfolioFigures f = portfolioFigures(&doc);
    EXPECT_EQ(f.totalValue, 1'500'000);
    EXPECT_EQ(f.totalCost, 800'000);
    // The value of the holding without a cost is part of totalValue but not of the gain: 1'000'000
    // - 800'000. Subtracting the two totals would give 700'000.
    EXPECT_EQ(f.unrealized, 200'000);
    ASSERT_TRUE(f.showsUnrealized());
    const QString text = portfolioGainText(f.unrealized, f.totalCost, rupiah());
    // U+2066 and U+2069 are the left-to-right isolate and its end. They keep sign, digits and
    // percentage in order inside right-to-left text, so the sign comes second in the string.
    EXPECT_TRUE(text.startsWith(QChar(0x2066) + QStringLiteral("+"))) << text.toStdString();
    // 200'000 gained on a cost of 800'000 is 25%.
    EXPECT_TRUE(text.endsWith(QStringLiteral("(+25.0%)") + QChar(0x2069))) << text.toStdString();

    // A loss carries a minus; exactly nothing carries no sign; no cost at all shows no line.
    EXPECT_TRUE(portfolioGainText(-5, 100, rupiah()).startsWith(QChar(0x2066) + QStringLiteral("-")));
    EXPECT_FALSE(portfolioGainText(0, 100, rupiah()).contains(u'+'));
    EXPECT_FALSE(portfolioGainText(0, 100, rupiah()).startsWith(QChar(0x2066) + QStringLiteral("-")));
    const AppData noCost = AppData::empty().withAssets({holding("gift", InstrumentKind::stockId, "BBRI", 500'000)});
    EXPECT_FALSE(portfolioFigures(&noCost).showsUnrealized());
}

TEST(PortfolioFigures, ThePickedKindHoldsWhileItHasHoldingsElseTheLargestIsShown)
{
    AppData doc = AppData::empty().withAssets(
        {holding("btc", InstrumentKind::crypto, "crypto:bitcoin", 10), holding("bca", InstrumentKind::stockId, "BBCA", 50)});
    PortfolioFigures f = portfolioFigures(&doc);
    // With nothing picked, the kind with the largest value is shown: 50 in stocks against 10 in
    // crypto.
    EXPECT_EQ(f.activeKind(std::nullopt), InstrumentKind::stockId);
    // A pick stands even if its kind is the smaller one.
    EXPECT_EQ(f.activeKind(InstrumentKind::crypto), InstrumentKind::crypto);
    doc = doc.withAssets({holding("bca", InstrumentKind::stockId, "BBCA", 50)});
    f = portfolioFigures(&doc);
    // The pick is still crypto but no crypto holding is left, so the largest kind takes over.
    EXPECT_EQ(f.activeKind(InstrumentKind::crypto), InstrumentKind::stockId);
    // Without holdings there is no kind to show, whatever was picked.
    EXPECT_FALSE(portfolioFigures(nullptr).activeKind(InstrumentKind::crypto));
}

TEST(PortfolioFigures, TextsOfKindsHoldingsAndTheLatestPrice)
{
    // The language is shared by the whole process and the expected texts are English, so it is set
    // before any text is made.
    pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en);
    const AppData doc = AppData::empty().withAssets({holding("a", InstrumentKind::fx, "fx:USD", 3),
                                                    holding("b", InstrumentKind::fx, "fx:usd", 2),
                                                    holding("c", InstrumentKind::fx, "fx:EUR", 1)});
    const PortfolioFigures f = portfolioFigures(&doc);
    // The codes are put in upper case, listed once and sorted by name: fx:USD and fx:usd become
    // one entry, and EUR comes first although it has the least value. The count is of holdings, so
    // it stays 3.
    EXPECT_EQ(portfolioKindSubtitle(f, InstrumentKind::fx), QStringLiteral("3 assets · EUR · USD"));

    Asset bond = holding("bond", InstrumentKind::bond, "bond:FR0100", 10);
    // A bond does not use the units text it is given; without units of its own it falls back to
    // the name of its kind.
    EXPECT_EQ(portfolioHoldingSubtitle(bond, InstrumentKind::bond, QStringLiteral("ignored"), rupiah()), QStringLiteral("Bonds"));
    bond.units = 10'000'000;
    // Once the bond has units, they are shown as its principal.
    EXPECT_TRUE(portfolioHoldingSubtitle(bond, InstrumentKind::bond, {}, rupiah()).startsWith(QStringLiteral("Principal ")));
    const Asset stock = holding("s", InstrumentKind::stockUs, "AAPL", 1);
    EXPECT_EQ(portfolioHoldingSubtitle(stock, InstrumentKind::stockUs, QStringLiteral("2 shares"), rupiah()), QStringLiteral("2 shares"));
    EXPECT_EQ(portfolioHoldingSubtitle(stock, InstrumentKind::stockUs, {}, rupiah()), QStringLiteral("US & other"));

    // The newest price time of the holdings; without one, the last refresh; else none.
    EXPECT_FALSE(portfolioLatestPriceTime(f, std::nullopt));
    // Later than both holdings' price times below, which shows that a holding's own time wins over
    // a newer refresh.
    const QDateTime fetched(QDate(2025, 3, 10), QTime(1, 2, 3), QTimeZone::utc());
    EXPECT_EQ(portfolioLatestPriceTime(f, fetched), QStringLiteral("2025-03-10T01:02:03Z"));
    Asset older = holding("x", InstrumentKind::gold, "gold:antam", 1);
    // A date without a time is accepted beside full time stamps.
    older.lastPriceAt = QStringLiteral("2025-03-01");
    Asset newer = holding("y", InstrumentKind::gold, "gold:antam", 2);
    newer.lastPriceAt = QStringLiteral("2025-03-09T08:00:00Z");
    const AppData priced = AppData::empty().withAssets({older, newer});
    EXPECT_EQ(portfolioLatestPriceTime(portfolioFigures(&priced), fetched), QStringLiteral("2025-03-09T08:00:00Z"));
}

TEST(PortfolioFigures, TheTickerOnAHoldingsCard)
{
    const struct {
        InstrumentKind kind;
        const char* symbol;
        const char* ticker;
    } cases[] = {
        {InstrumentKind::stockId, "stock:BBCA.JK", "BBCA"}, {InstrumentKind::stockId, "BBRI.JK", "BBRI"},
        {InstrumentKind::stockUs, "AAPL", "AAPL"},         {InstrumentKind::crypto, "crypto:bitcoin", "BTC"},
        {InstrumentKind::gold, "gold:antam", "AU"},        {InstrumentKind::fx, "fx:usd", "USD"},
        {InstrumentKind::fund, "fund:manual:abc", ""},     {InstrumentKind::deposit, "deposit:bca", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(instrumentTicker(*holding("x", c.kind, c.symbol, 1).instrument), QString::fromLatin1(c.ticker)) << c.symbol;
}

}  // namespace portfolioFiguresTest

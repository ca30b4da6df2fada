/*
 * Checks how a document's wallets and assets are grouped into one total per currency, and how the
 * exchange rates behind those totals are shown, typed and applied. The small builders at the top
 * make wallets and assets, each test puts them into an in-memory document with a hand-written rate
 * table or quote map, and the results are compared with figures that can be worked out by hand.
 * Rates are rupiah per unit of the foreign currency throughout, even where the main currency is
 * USD. The form tests at the end follow a typed rate from its parsing to the revalued holdings.
 * The tests share no state and can run in any order.
 */
#include "currency/ForeignMoney.h"
#include "model/TestDocuments.h"
#include "model/currency/CurrencyHoldings.h"
#include "model/currency/ExchangeRateForm.h"

#include <gtest/gtest.h>

namespace currencyHoldingsTest {

using namespace pennrook::model;
using namespace pennrook::model::currency;
using pennrook::model::assets::CurrencyTotal;

namespace {

// A debit card whose limit acts as its opening balance: with no transactions the limit is what it
// holds, and transaction amounts are taken off it, so 300 with 300 spent leaves zero. Without a
// currency the wallet counts in the main currency, whichever that is.
CreditLine wallet(const char* id, std::optional<QString> currency, double limit = 0, QList<Transaction> tx = {})
{
    CreditLine l = testdocs::line(QString::fromUtf8(id), CreditLineType::debitCard, limit, std::move(tx));
    l.currency = std::move(currency);
    return l;
}

// The category is "stocks" even for currency holdings, so what decides the currency card in these
// tests is the instrument, not the category. Without an instrument the asset counts in the main
// currency.
Asset held(const char* id, double value, std::optional<AssetInstrument> instrument = std::nullopt,
           std::optional<double> units = std::nullopt)
{
    Asset a = testdocs::asset(QString::fromUtf8(id), QStringLiteral("stocks"), value);
    a.instrument = std::move(instrument);
    a.units = units;
    a.pricing = AssetPricingMode::automatic;
    return a;
}

AssetInstrument instrument(InstrumentKind kind, const char* symbol)
{
    AssetInstrument i;
    i.kind = kind;
    i.symbol = QString::fromUtf8(symbol);
    return i;
}

// Formats to two decimals with the currency sign, which lets the pill test below feed in changes
// too small to show.
QString money(double v) { return pennrook::currency::formatMoneyInCurrency(QStringLiteral("USD"), v); }

}  // namespace

TEST(CurrencyHoldings, TotalsPerCurrency)
{
    const auto rates = testdocs::rates({{"USD", 16000}, {"EUR", 17000}, {"JPY", 105}});
    // With no document there is still one total, the main currency's, at zero.
    EXPECT_EQ(holdingTotals(std::nullopt, rates, QStringLiteral("IDR")), (QList<CurrencyTotal>{{QStringLiteral("IDR"), 0, 0}}));

    // Main currency USD: the plain wallet, an IDR stock, a bond and a hand-priced fund count as USD;
    // an IDR currency holding and an IDR wallet make an IDR card.
    auto usdMain = rates;
    // Changing the main currency leaves the rates as they are; it only decides which card takes
    // the holdings that have no foreign currency of their own.
    usdMain.main = QStringLiteral("USD");
    Asset idrStock = held("stock", 1'000'000, instrument(InstrumentKind::stockId, "BBCA"));
    idrStock.lastPriceCurrency = QStringLiteral("IDR");
    AppData doc = AppData::empty()
                      .withCreditLines({wallet("plain", std::nullopt, 500'000), wallet("idr", QStringLiteral("IDR"), 300'000)})
                      .withAssets({idrStock, held("bond", 2'000'000, instrument(InstrumentKind::bond, "b")),
                                   held("fund", 50'000, instrument(InstrumentKind::fund, "fund:manual:x")),
                                   held("rupiah", 40'000, instrument(InstrumentKind::fx, "fx:IDR"), 40'000),
                                   held("empty", 0, instrument(InstrumentKind::stockUs, "AAPL"))});
    const auto totals = holdingTotals(doc, usdMain, QStringLiteral("USD"));
    ASSERT_EQ(totals.size(), 2);
    // 500,000 wallet + 1,000,000 stock + 2,000,000 bond + 50,000 fund. The asset worth 0 changes
    // nothing.
    EXPECT_EQ(totals[0], (CurrencyTotal{QStringLiteral("USD"), 3'550'000, 3'550'000}));
    // 300,000 from the wallet and 40,000 from the currency holding.
    EXPECT_EQ(totals[1], (CurrencyTotal{QStringLiteral("IDR"), 340'000, 340'000}));

    // Equal values order by code; an overdrawn wallet adds nothing to what shares divide by.
    AppData two = AppData::empty().withAssets({held("j", 100, instrument(InstrumentKind::fx, "fx:JPY"), 1),
                                               held("e", 100, instrument(InstrumentKind::fx, "fx:EUR"), 1)})
                      .withCreditLines({wallet("over", QStringLiteral("USD"), 0,
                                               {testdocs::tx(QStringLiteral("t"), QStringLiteral("2025-03-01"), 32000)})});
    const auto ordered = holdingTotals(two, rates, QStringLiteral("IDR"));
    // IDR is listed although nothing is held in it, and USD although its wallet is below zero:
    // only a foreign balance of exactly zero drops out.
    ASSERT_EQ(ordered.size(), 4);
    EXPECT_EQ(ordered[1].currency, QStringLiteral("EUR"));
    EXPECT_EQ(ordered[2].currency, QStringLiteral("JPY"));
    EXPECT_EQ(ordered[3].currency, QStringLiteral("USD"));
    // EUR 100 + JPY 100. Were the wallet overdrawn by 32,000 subtracted, the sum would be negative
    // and every share would change its sign.
    EXPECT_EQ(grandTotal(ordered), 200);
    EXPECT_EQ(holdingSharePercentText(100, 200), QStringLiteral("50%"));
    EXPECT_EQ(holdingSharePercentText(1, 500), QStringLiteral("0.2%"));
    // A share may be negative: -6 / 400 = -1.5%. Dividing by a zero total gives "0%" rather than
    // an infinite or undefined number.
    EXPECT_EQ(holdingSharePercentText(-6, 400), QStringLiteral("-1.5%"));
    EXPECT_EQ(holdingSharePercentText(5, 0), QStringLiteral("0%"));
}

// The count of currencies held, worked out without the main currency's wallet balances, is the
// number of totals listed in every case: a foreign wallet spent to exactly zero lists nothing.
TEST(CurrencyHoldings, CountOfCurrenciesHeldIsTheTotalsListed)
{
    // USD is the main currency here, so a wallet without a currency and one marked USD fall on the
    // same card.
    auto rates = testdocs::rates({{"USD", 16000}, {"EUR", 17000}});
    rates.main = QStringLiteral("USD");
    const auto spent = [](const char* id, double amount) {
        return QList<Transaction>{testdocs::tx(QString::fromLatin1(id), QStringLiteral("2025-03-01"), amount)};
    };
    // Every count includes the main currency, which is listed even when empty. That is why no
    // document gives 1, and why the EUR wallet at 300 - 300 = 0 also leaves 1. The overdrawn main
    // wallet in the last case takes nothing from the count: main plus EUR is 2.
    const struct {
        const char* name;
        std::optional<AppData> doc;
        qsizetype count;
    } cases[] = {
        {"no document", std::nullopt, 1},
        {"main wallets only", AppData::empty().withCreditLines({wallet("plain", std::nullopt, 500'000),
                                                                 wallet("usd", QStringLiteral("USD"), 2'000)}), 1},
        {"a foreign wallet", AppData::empty().withCreditLines({wallet("plain", std::nullopt, 500'000),
                                                                wallet("eur", QStringLiteral("EUR"), 300)}), 2},
        {"a foreign wallet spent to zero",
         AppData::empty().withCreditLines({wallet("eur", QStringLiteral("EUR"), 300, spent("t", 300))}), 1},
        {"a foreign holding and an overdrawn main wallet",
         AppData::empty()
             .withCreditLines({wallet("over", std::nullopt, 0, spent("t", 9'000))})
             .withAssets({held("e", 100, instrument(InstrumentKind::fx, "fx:EUR"), 1)}),
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(heldCurrencyCount(c.doc, rates, QStringLiteral("USD")), c.count);
        // The count and the list are computed by separate calls, so both are held to the same
        // number; a change to the rule for one has to be made in the other.
        EXPECT_EQ(holdingTotals(c.doc, rates, QStringLiteral("USD")).size(), c.count);
        // Wallets worked out once give the same count and the same totals.
        const WalletHoldings wallets = walletHoldings(c.doc, rates);
        EXPECT_EQ(heldCurrencyCount(c.doc, wallets, QStringLiteral("USD")), c.count);
        EXPECT_EQ(holdingTotals(c.doc, wallets, rates, QStringLiteral("USD")), holdingTotals(c.doc, rates, QStringLiteral("USD")));
    }
}

TEST(CurrencyHoldings, CardColoursAndItems)
{
    // The first list names the cards to colour, the last one gives the order of currencies. SGD is
    // not in that order and must still get a colour of its own.
    const QStringList hexes =
        cardColorHexes({QStringLiteral("USD"), QStringLiteral("EUR"), QStringLiteral("SGD")}, QStringLiteral("USD"),
                       {QStringLiteral("USD"), QStringLiteral("EUR"), QStringLiteral("JPY")});
    EXPECT_EQ(hexes, (QStringList{"#2B5B4A", "#2C69B3", "#137654"}));
    QStringList nine;
    for (int i = 0; i < 9; ++i) nine.append(QStringLiteral("C%1").arg(i));
    // The ninth code receives the hex EUR has above, so a long list of currencies still ends in a
    // usable colour.
    EXPECT_EQ(cardColorHexes({QStringLiteral("C8")}, QStringLiteral("IDR"), nine), QStringList{"#2C69B3"});

    const auto rates = testdocs::rates({});
    AppData doc = AppData::empty()
                      .withAssets({held("a-equal", 500), held("big", 900), held("small", 10)})
                      .withCreditLines({wallet("w-equal", std::nullopt, 500), wallet("euro", QStringLiteral("EUR"), 999)});
    // Only three items come back, largest first, so "small" at 10 is cut. The EUR wallet has the
    // highest number, 999, but belongs to another currency's card.
    const auto items = mainCardItems(doc, rates, QStringLiteral("IDR"), QStringLiteral("IDR"));
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].name, QStringLiteral("big"));
    EXPECT_EQ(items[1].name, QStringLiteral("a-equal"));  // the asset before the wallet of equal value
    EXPECT_EQ(items[2].name, QStringLiteral("Bank w-equal"));
}

TEST(CurrencyHoldings, RateLinesAndWhoMaySetARate)
{
    auto rates = testdocs::rates({{"USD", 16000}, {"JPY", 105}, {"EUR", 17000}});
    // The foreign currency leads when one unit of it is worth more than one of the main currency.
    EXPECT_EQ(cardRateText(QStringLiteral("USD"), rates), QStringLiteral("$1 = Rp16,000"));
    rates.main = QStringLiteral("USD");
    // A yen is worth less than a dollar, so the line is turned round: 16,000 / 105 = 152.38 yen to
    // the dollar.
    EXPECT_EQ(cardRateText(QStringLiteral("JPY"), rates), QStringLiteral("$1 = ¥152.38"));
    // Both rates are in rupiah, so the cross rate is 17,000 / 16,000 = 1.0625, shown as 1.06.
    EXPECT_EQ(cardRateText(QStringLiteral("EUR"), rates), QStringLiteral("€1 = $1.06"));
    // No rate in the table gives no text at all, not a zero rate.
    EXPECT_FALSE(cardRateText(QStringLiteral("GBP"), rates));

    Asset usStock = held("s", 1000, instrument(InstrumentKind::stockUs, "AAPL"));
    usStock.lastPriceCurrency = QStringLiteral("USD");
    AppData doc = AppData::empty()
                      .withAssets({usStock, held("yen", 1000, instrument(InstrumentKind::fx, "fx:JPY"), 10)})
                      .withCreditLines({wallet("eur", QStringLiteral("eur"))});
    // The main currency has no rate against itself to change.
    EXPECT_FALSE(canChangeRate(doc, QStringLiteral("IDR"), QStringLiteral("IDR")));
    EXPECT_FALSE(canChangeRate(doc, QStringLiteral("USD"), QStringLiteral("IDR")));  // held only as a stock
    // A currency holding or a wallet makes the rate changeable. The wallet's code is stored as
    // "eur" and must still match EUR.
    EXPECT_TRUE(canChangeRate(doc, QStringLiteral("JPY"), QStringLiteral("IDR")));
    EXPECT_TRUE(canChangeRate(doc, QStringLiteral("EUR"), QStringLiteral("IDR")));
    // An own rate is an entry in the document's currencyRates. JPY may be changed, as shown above,
    // but has no entry yet.
    doc.currencyRates = QMap<QString, double>{{QStringLiteral("EUR"), 17100}};
    EXPECT_TRUE(hasOwnRate(doc, QStringLiteral("eur")));
    EXPECT_FALSE(hasOwnRate(doc, QStringLiteral("JPY")));
}

TEST(CurrencyHoldings, RateChangeSincePeriodStart)
{
    // The start is the first day of the calendar year or month that holds the given day, not a
    // year or a month counted back from it.
    EXPECT_EQ(periodStartDay(HoldingsHistoryPeriod::yearly, QStringLiteral("2026-03-15")), QStringLiteral("2026-01-01"));
    EXPECT_EQ(periodStartDay(HoldingsHistoryPeriod::monthly, QStringLiteral("2026-03-15")), QStringLiteral("2026-03-01"));

    struct Case {
        double change;
        QString text;
        ChangeTone tone;
        bool arrow;
    };
    // A change that rounds to $0.00 is flat and has no arrow, so the pill never colours a zero;
    // the text keeps its sign all the same.
    const Case cases[] = {{0.004, QStringLiteral("+$0.00"), ChangeTone::flat, false},
                          {-0.004, QStringLiteral("-$0.00"), ChangeTone::flat, false},
                          {250, QStringLiteral("+$250.00"), ChangeTone::positive, true},
                          {-250, QStringLiteral("-$250.00"), ChangeTone::negative, true}};
    for (const auto& c : cases) {
        const RateChange pill = rateChangePill(c.change, money(c.change));
        EXPECT_EQ(pill.pillText, c.text) << c.change;
        EXPECT_EQ(pill.tone, c.tone) << c.change;
        EXPECT_EQ(pill.arrow, c.arrow) << c.change;
    }

    // 1,000 USD held; the dollar went from 15,000 to 16,000 IDR since the first of the month.
    const auto rates = testdocs::rates({{"USD", 16000}}, {{"USD", {{"2025-03-01", 15000}}}});
    const QList<CurrencyTotal> totals{{QStringLiteral("IDR"), 5000, 5000}, {QStringLiteral("usd"), 1000, 16'000'000}};
    // 1,000 × (16,000 - 15,000) = 1,000,000. The IDR total adds nothing, being in the main
    // currency, and the lower-case "usd" still finds its rate and history.
    const auto change = rateChange(totals, rates, QStringLiteral("2025-03-01"), [](double v) { return QString::number(v); });
    ASSERT_TRUE(change);
    EXPECT_EQ(change->change, 1'000'000);
    EXPECT_EQ(change->tone, ChangeTone::positive);
    // A history that does not reach back to the start day: no row.
    EXPECT_FALSE(rateChange(totals, rates, QStringLiteral("2025-01-01"), [](double v) { return QString::number(v); }));
}

TEST(CurrencyHoldings, OneCurrencysDetail)
{
    const auto rates = testdocs::rates({{"USD", 16000}});
    CreditLine usd = wallet("usd", QStringLiteral("USD"), 0,
                            {testdocs::tx(QStringLiteral("a"), QStringLiteral("2025-03-01"), 1), testdocs::tx(QStringLiteral("b"), QStringLiteral("2025-03-02"), 1)});
    // The wallet's own-currency figures differ from its base ones on purpose: 1,000 - 150 - 50 =
    // 800 dollars, while the limit of 0 and the amounts of 1 would give -2.
    usd.currencyLimit = 1000;
    usd.transactions.edit(0, [&](auto& t) { t.currencyAmount = 150; });
    usd.transactions.edit(1, [&](auto& t) { t.currencyAmount = 50; });
    Asset cash = held("cash", 800'000, instrument(InstrumentKind::fx, "fx:USD"), 50);
    Asset lower = held("stock", 1'600'000, instrument(InstrumentKind::stockUs, "X"));
    // A stock belongs to the currency of its last price, whatever the case of the code. Its dollar
    // amount comes from its value: 1,600,000 / 16,000 = 100.
    lower.lastPriceCurrency = QStringLiteral("usd");
    lower.fxRate = 16000;
    AppData doc = AppData::empty().withCreditLines({usd, wallet("plain", std::nullopt, 10)}).withAssets({cash, lower});

    const auto detail = currencyDetail(doc, rates, QStringLiteral("USD"), QStringLiteral("IDR"));
    EXPECT_FALSE(detail.isMain);
    ASSERT_EQ(detail.lines.size(), 1);
    EXPECT_EQ(detail.lines[0].balanceNative, 800);
    // 800 × 16,000, from the native balance and the current rate.
    EXPECT_EQ(detail.lines[0].balanceBase, 12'800'000);
    ASSERT_EQ(detail.assets.size(), 2);
    EXPECT_EQ(detail.assets[0].asset.id, QStringLiteral("stock"));  // larger value first
    EXPECT_EQ(detail.assets[0].native, 100);
    // The holding of 50 units counts as 50 dollars, since a currency holding's units are the money
    // itself.
    EXPECT_EQ(detail.nativeTotal, 800 + 50 + 100);
    EXPECT_EQ(detail.baseTotal, 12'800'000 + 800'000 + 1'600'000);

    // The main currency's detail takes the wallet without a currency; both assets are in dollars
    // and stay out.
    const auto main = currencyDetail(doc, rates, QStringLiteral("IDR"), QStringLiteral("IDR"));
    ASSERT_EQ(main.lines.size(), 1);
    EXPECT_EQ(main.lines[0].line.id, QStringLiteral("plain"));
    EXPECT_TRUE(main.assets.isEmpty());
    EXPECT_EQ(currencyDetail(std::nullopt, rates, QStringLiteral("USD"), QStringLiteral("IDR")).baseTotal, 0);
}

TEST(ExchangeRateForm, DirectionsAndTypedRates)
{
    using Quotes = pennrook::model::assets::QuoteMap;
    const auto fx = [](double idr) {
        assets::Quote q;
        q.kind = InstrumentKind::fx;
        q.price = idr;
        q.status = QStringLiteral("ok");
        return q;
    };
    // KRW is left out so that the cases below can ask for a currency with no daily quote.
    const Quotes quotes{{QStringLiteral("fx:USD"), fx(16250)}, {QStringLiteral("fx:JPY"), fx(107)}};

    const auto usdAtIdr = RateQuotes::from(QStringLiteral("USD"), QStringLiteral("IDR"), quotes, {});
    EXPECT_FALSE(prefersInverseRate(usdAtIdr));
    EXPECT_EQ(dailyRateText(usdAtIdr), QStringLiteral("$1 = Rp16,250"));
    EXPECT_EQ(parsedRate(QStringLiteral("16300"), usdAtIdr), 16300);

    const auto jpyAtUsd = RateQuotes::from(QStringLiteral("JPY"), QStringLiteral("USD"), quotes, {});
    // One yen is about 0.0066 dollars, too small to type well, so the form asks for yen per dollar
    // instead.
    EXPECT_TRUE(prefersInverseRate(jpyAtUsd));
    // Whatever direction the rate was typed in, the parsed value is rupiah per unit: 16,250 /
    // 151.87 is about 107.
    EXPECT_NEAR(*parsedRate(QStringLiteral("151.87"), jpyAtUsd), 107.0, 0.01);
    EXPECT_EQ(dailyRateText(jpyAtUsd), QStringLiteral("$1 = ¥151.87"));

    // The direction is settled even without a quote, and depends on the main currency too: inverse
    // against USD, direct against IDR.
    EXPECT_TRUE(prefersInverseRate(RateQuotes::from(QStringLiteral("KRW"), QStringLiteral("USD"), quotes, {})));
    EXPECT_FALSE(prefersInverseRate(RateQuotes::from(QStringLiteral("KRW"), QStringLiteral("IDR"), quotes, {})));
    EXPECT_FALSE(dailyRateText(RateQuotes::from(QStringLiteral("KRW"), QStringLiteral("IDR"), quotes, {})));

    // Typed as every amount is: "," groups thousands, as the daily rate line writes them.
    EXPECT_EQ(parsedRate(QStringLiteral("16,250"), usdAtIdr), 16250);
    EXPECT_EQ(parsedRate(QStringLiteral("16.250.5"), usdAtIdr), std::nullopt);
    // Besides malformed text this covers what a plain number parser may accept, such as an
    // exponent, "inf" and "nan", and numbers that cannot be a rate: zero and below.
    for (const char* bad : {"1.2.3", "16k", "1e4", "0", "-5", "", "inf", "nan"})
        EXPECT_FALSE(parsedRate(QString::fromUtf8(bad), usdAtIdr)) << bad;
    // With no own rate and nothing typed, saving relies on the daily quote: KRW has none, USD has
    // one.
    EXPECT_FALSE(canSaveRate(false, QString(), RateQuotes::from(QStringLiteral("KRW"), QStringLiteral("IDR"), quotes, {})));
    EXPECT_TRUE(canSaveRate(false, QString(), usdAtIdr));

    AppData doc = AppData::empty();
    // Stored as rupiah per yen, the rate is turned round again for the field: 16,250 / 107 =
    // 151.87.
    doc.currencyRates = QMap<QString, double>{{QStringLiteral("JPY"), 107}};
    const auto start = rateFormStart(doc, jpyAtUsd);
    EXPECT_TRUE(start.ownRate);
    EXPECT_NEAR(start.rateText.toDouble(), 151.87, 0.01);

    // The document has no currencyRates entry here, yet a hand-priced currency holding counts as
    // an own rate and fills the field with its price.
    Asset manual = held("m", 0, instrument(InstrumentKind::fx, "fx:usd"), 1);
    manual.pricing = AssetPricingMode::manual;
    manual.manualPrice = 16100;
    EXPECT_EQ(rateFormStart(AppData::empty().withAssets({manual}), usdAtIdr), (RateFormStart{true, QStringLiteral("16100")}));
    EXPECT_FALSE(rateFormStart(AppData::empty(), usdAtIdr).ownRate);
}

TEST(ExchangeRateForm, OwnRateRevaluesTheCurrencyHoldings)
{
    const auto fx = [](double idr) {
        assets::Quote q;
        q.symbol = QStringLiteral("fx:USD");
        q.kind = InstrumentKind::fx;
        q.price = idr;
        q.status = QStringLiteral("ok");
        q.asOf = QStringLiteral("2025-03-10T09:00:00Z");
        return q;
    };
    const assets::QuoteMap quotes{{QStringLiteral("fx:USD"), fx(16250)}};
    Asset cash = held("cash", 0, instrument(InstrumentKind::fx, "fx:USD"), 120.5);
    // A holding in another currency, there to show that applying the USD rate leaves it untouched.
    Asset other = held("other", 7, instrument(InstrumentKind::fx, "fx:EUR"), 1);
    const AppData doc = AppData::empty().withAssets({cash, other});

    const AppData own = applyRate(doc, QStringLiteral("USD"), 16300, quotes, QStringLiteral("2025-03-10"),
                                  QStringLiteral("2025-03-10T10:00:00Z"));
    // 120.5 × 16,300. The stored value was 0, so the figure comes from units and rate alone.
    EXPECT_EQ(own.assets[0].value, 1'964'150);
    EXPECT_EQ(own.assets[0].pricing, AssetPricingMode::manual);
    EXPECT_EQ(own.assets[0].manualPriceAt, QStringLiteral("2025-03-10"));
    EXPECT_EQ(own.assets[1], other);
    EXPECT_EQ(own.currencyRates, (QMap<QString, double>{{QStringLiteral("USD"), 16300}}));

    // No rate means back to the daily one: the entry is removed, and with the last entry gone the
    // whole map is unset rather than left empty.
    const AppData back = applyRate(own, QStringLiteral("USD"), std::nullopt, quotes, QStringLiteral("2025-03-11"),
                                   QStringLiteral("2025-03-11T10:00:00Z"));
    EXPECT_FALSE(back.currencyRates.has_value());
    EXPECT_EQ(back.assets[0].pricing, AssetPricingMode::automatic);
    EXPECT_FALSE(back.assets[0].manualPrice);
    EXPECT_EQ(back.assets[0].value, 1'958'125);  // 120.5 × 16,250
    // The price carries the quote's own time, not the later moment at which the change was
    // applied.
    EXPECT_EQ(back.assets[0].lastPriceAt, QStringLiteral("2025-03-10T09:00:00Z"));

    // Without a quote the holding goes back to automatic pricing and keeps its value.
    const AppData noQuote = applyRate(own, QStringLiteral("USD"), std::nullopt, {}, QStringLiteral("2025-03-11"),
                                      QStringLiteral("2025-03-11T10:00:00Z"));
    EXPECT_EQ(noQuote.assets[0].value, 1'964'150);
    EXPECT_EQ(noQuote.assets[0].pricing, AssetPricingMode::automatic);
}

}  // namespace currencyHoldingsTest

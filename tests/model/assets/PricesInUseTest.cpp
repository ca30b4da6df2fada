/*
 * Checks the list of prices the app is relying on and the texts of its rows. The list starts from
 * the symbols in use, looks them up in the cached quotes, and is then adjusted for the currency on
 * display and sorted. Label, tile and price text are made from one quote at a time; the label also
 * looks at the holdings and the price text at the other exchange rates.
 */
#include "model/assets/PricesInUse.h"

#include "currency/ForeignMoney.h"
#include "currency/MoneyText.h"
#include "locale/LanguageStore.h"

#include <gtest/gtest.h>

namespace pricesInUseTest {

using namespace pennrook::model;
using namespace pennrook::model::assets;

namespace {

// An empty price stands for a symbol without a price so far, which the price text treats
// differently from a price of 0.
Quote quote(const char* symbol, InstrumentKind kind, std::optional<double> price, const char* currency = "IDR")
{
    Quote q;
    q.symbol = QString::fromLatin1(symbol);
    q.kind = kind;
    q.price = price;
    q.currency = QString::fromLatin1(currency);
    q.status = QStringLiteral("ok");
    return q;
}

// The key is the quote's own symbol, because the functions under test look quotes up by symbol.
QuoteMap mapOf(const QList<Quote>& list)
{
    QuoteMap m;
    for (const Quote& q : list) m.insert(q.symbol, q);
    return m;
}

// The name given here goes into the instrument, separate from the symbol, so sorting by label and
// falling back to the symbol can be told apart.
Asset holdingOf(const char* symbol, const char* name, InstrumentKind kind)
{
    Asset a;
    a.id = QString::fromLatin1(symbol);
    a.pricing = AssetPricingMode::automatic;
    AssetInstrument i;
    i.kind = kind;
    i.symbol = QString::fromLatin1(symbol);
    i.name = QString::fromLatin1(name);
    a.instrument = i;
    return a;
}

QStringList symbolsOf(const QList<Quote>& list)
{
    QStringList out;
    for (const Quote& q : list) out.append(q.symbol);
    return out;
}

}  // namespace

TEST(PricesInUse, WhichQuotesAndInWhatOrder)
{
    pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en);
    const QList<Asset> assets{holdingOf("stock:BBRI.JK", "Bank B", InstrumentKind::stockId),
                              holdingOf("stock:BBCA.JK", "Bank A", InstrumentKind::stockId),
                              holdingOf("AAPL", "Apple", InstrumentKind::stockUs)};
    const QuoteMap cached = mapOf({quote("stock:BBRI.JK", InstrumentKind::stockId, 4000),
                                   quote("stock:BBCA.JK", InstrumentKind::stockId, 9000),
                                   quote("AAPL", InstrumentKind::stockUs, 200, "USD"),
                                   quote("fx:USD", InstrumentKind::fx, 16250), quote("fx:EUR", InstrumentKind::fx, 17500)});
    // The dollar rate is not in this list, so it can only appear because the US stock needs it.
    // "missing" has no cached quote and gets no row.
    const QStringList symbols{"AAPL", "fx:EUR", "missing", "stock:BBCA.JK", "stock:BBRI.JK"};

    // Shown in euros: the euro's own rate is left out, the dollar rate the US stock needs comes in
    // and, being a currency, leads; stocks follow by kind, then by label.
    EXPECT_EQ(symbolsOf(quotesInUse(symbols, cached, QStringLiteral("eur"), assets)),
              (QStringList{"fx:USD", "AAPL", "stock:BBCA.JK", "stock:BBRI.JK"}));
    // Shown in dollars: no dollar row.
    EXPECT_EQ(symbolsOf(quotesInUse(symbols, cached, QStringLiteral("USD"), assets)),
              (QStringList{"fx:EUR", "AAPL", "stock:BBCA.JK", "stock:BBRI.JK"}));
    // With no symbols in use the list is empty, even though a holding priced in dollars is passed
    // along.
    EXPECT_TRUE(quotesInUse({}, cached, QStringLiteral("IDR"), assets).isEmpty());

    // A known currency shows its full name, an unknown one just its code.
    EXPECT_EQ(quoteLabel(cached.value(QStringLiteral("fx:USD")), assets), QStringLiteral("US Dollar"));
    EXPECT_EQ(quoteLabel(quote("fx:XYZ", InstrumentKind::fx, 1), assets), QStringLiteral("XYZ"));
    Quote named = quote("stock:TLKM.JK", InstrumentKind::stockId, 1);
    // For a stock that is not held, the quote's own name is the label, and without a name the
    // whole symbol is.
    EXPECT_EQ(quoteLabel(named, assets), QStringLiteral("stock:TLKM.JK"));
    named.name = QStringLiteral("Telkom");
    EXPECT_EQ(quoteLabel(named, assets), QStringLiteral("Telkom"));
}

TEST(PricesInUse, TileTexts)
{
    const struct {
        const char* symbol;
        InstrumentKind kind;
        const char* tile;
    } cases[] = {
        {"crypto:bitcoin", InstrumentKind::crypto, "BTC"}, {"crypto:pepe", InstrumentKind::crypto, "PEP"},
        {"gold:antam", InstrumentKind::gold, "AU"},        {"aa:bbbbb.cc", InstrumentKind::stockId, "BBBB"},
        {"aa:xy.z", InstrumentKind::stockUs, "XY"},        {"AAPL", InstrumentKind::stockUs, "AAPL"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quoteTileText(quote(c.symbol, c.kind, 1)), QString::fromLatin1(c.tile)) << c.symbol;
}

TEST(PricesInUse, PriceTexts)
{
    pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en);
    const auto money = pennrook::currency::MoneyDisplay::current();
    using pennrook::currency::currencySymbol;
    // Looked up instead of typed in, so the test checks how a price is put together and not which
    // symbol a currency has.
    const QString usd = currencySymbol(QStringLiteral("USD")), idr = currencySymbol(QStringLiteral("IDR")),
                  jpy = currencySymbol(QStringLiteral("JPY"));
    const Quote dollar = quote("fx:USD", InstrumentKind::fx, 16250);
    const Quote yen = quote("fx:JPY", InstrumentKind::fx, 105);
    const QuoteMap rates = mapOf({dollar, yen});
    // Large rates are written without decimals, while the rate of 105 below keeps two.
    EXPECT_EQ(quotePriceText(dollar, QStringLiteral("IDR"), rates, {}, money), usd + QStringLiteral("1 = ") + idr + QStringLiteral("16,250"));
    EXPECT_EQ(quotePriceText(yen, QStringLiteral("IDR"), rates, {}, money), jpy + QStringLiteral("1 = ") + idr + QStringLiteral("105.00"));
    // A yen is worth a small fraction of a dollar, so the line is turned round and shows yen for
    // one dollar. Both rates are in rupiah: 16'250 / 105 = 154.76.
    EXPECT_EQ(quotePriceText(yen, QStringLiteral("USD"), rates, {}, money), usd + QStringLiteral("1 = ") + jpy + QStringLiteral("154.76"));
    // No price and a price of 0 read differently: the first has not arrived, the second cannot be
    // shown as a rate.
    EXPECT_EQ(quotePriceText(quote("fx:EUR", InstrumentKind::fx, std::nullopt), QStringLiteral("IDR"), rates, {}, money),
              QStringLiteral("No price yet"));
    EXPECT_EQ(quotePriceText(quote("fx:EUR", InstrumentKind::fx, 0), QStringLiteral("IDR"), rates, {}, money), QStringLiteral("-"));
    const QString gold = quotePriceText(quote("gold:antam", InstrumentKind::gold, 1'250'000), QStringLiteral("IDR"), rates, {}, money);
    // The amount is formatted by the same function with the same display, so what is tested is
    // that it is used and that the unit, a gram, follows it.
    EXPECT_EQ(gold, pennrook::currency::formatMoney(1'250'000, money) + QStringLiteral(" / g"));
}

}  // namespace pricesInUseTest

/*
 * Feeds lists of assets and extra rows to currencyTotals and compares the full list of rows, so
 * order, code, amount and value are checked together. Each expected row holds the code, the amount
 * in that currency and the value in base money.
 */
#include "model/assets/CurrencyTotals.h"

#include "model/TestDocuments.h"

#include <gtest/gtest.h>

namespace currencyTotalsTest {

using namespace pennrook::model;
using namespace pennrook::model::assets;

namespace {

// The price currency and the last price stay unset unless given, which leaves the instrument, the
// rate or the main currency to decide the row.
Asset priced(const char* id, InstrumentKind kind, const char* symbol, double value, std::optional<double> units,
             std::optional<QString> priceCurrency = std::nullopt, std::optional<double> lastPrice = std::nullopt)
{
    Asset a = testdocs::asset(QString::fromLatin1(id), QStringLiteral("stocks"), value);
    a.instrument = AssetInstrument{kind, QString::fromLatin1(symbol), QString::fromLatin1(id), {}, {}, {}, {}, {}};
    a.pricing = AssetPricingMode::automatic;
    a.units = units;
    a.lastPriceCurrency = std::move(priceCurrency);
    a.lastPrice = lastPrice;
    return a;
}

}  // namespace

TEST(CurrencyTotals, RowsPerCurrencyMainFirst)
{
    const Asset idrStock = priced("bbca", InstrumentKind::stockId, "BBCA", 5'000'000, 100);
    const Asset usStock = priced("aapl", InstrumentKind::stockUs, "AAPL", 4'875'000, 3, QStringLiteral("usd"), 100);
    const Asset euros = priced("eur", InstrumentKind::fx, "fx:eur", 3'400'000, 200);
    Asset sgdByRate = priced("sgd", InstrumentKind::crypto, "BTC", 1'200'000, std::nullopt, QStringLiteral("SGD"));
    // There are no units and no last price to count, so the amount has to come from the value:
    // 1,200,000 / 12,000 = 100.
    sgdByRate.fxRate = 12'000;
    const Asset emptyYen = priced("jpy", InstrumentKind::fx, "fx:jpy", 0, 0);
    const Asset cash = testdocs::asset(QStringLiteral("cash"), QStringLiteral("cash"), 700'000);

    struct Case {
        const char* name;
        QList<Asset> assets;
        QList<CurrencyTotal> extra;
        const char* main;
        double mainAmount;
        QList<CurrencyTotal> expected;
    };
    // In the first case 5,000,000 + 4,875,000 = 9,875,000 goes under the main currency by base
    // value, not as 3 x 100 dollars. In the second the main row leads although it is the smallest.
    // In the last, 1,000 + 500 = 1,500 takes the extra row's value and ignores its 99, and AUD
    // precedes SGD because both are worth 120,000.
    const Case cases[] = {
        {"rupiah-priced assets and the main currency's own count under the main currency",
         {idrStock, usStock},
         {},
         "usd",
         0,
         {{QStringLiteral("USD"), 9'875'000, 9'875'000}}},
        {"a currency holding counts its units; larger values first",
         {cash, euros, sgdByRate},
         {},
         "IDR",
         0,
         {{QStringLiteral("IDR"), 700'000, 700'000},
          {QStringLiteral("EUR"), 200, 3'400'000},
          {QStringLiteral("SGD"), 100, 1'200'000}}},
        {"empty foreign rows go, the main row stays",
         {emptyYen},
         {},
         "IDR",
         0,
         {{QStringLiteral("IDR"), 0, 0}}},
        {"extra rows: foreign amounts as given, the main currency's in base amounts; equal values by code",
         {},
         {{QStringLiteral("sgd"), 10, 120'000}, {QStringLiteral("AUD"), 12, 120'000}, {QStringLiteral("IDR"), 99, 500}},
         "IDR",
         1000,
         {{QStringLiteral("IDR"), 1500, 1500},
          {QStringLiteral("AUD"), 12, 120'000},
          {QStringLiteral("SGD"), 10, 120'000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(currencyTotals(c.assets, c.extra, QString::fromLatin1(c.main), c.mainAmount), c.expected);
    }
}

}  // namespace currencyTotalsTest

#include "currency/ForeignMoney.h"
#include "currency/FxRates.h"
#include "model/TestDocuments.h"
#include "model/currency/CurrencySettingsRows.h"

#include <gtest/gtest.h>

namespace currencySettingsRowsTest {

using namespace pennrook::model;
using namespace pennrook::model::currency;

namespace {

assets::QuoteMap quotes(std::initializer_list<std::pair<const char*, double>> prices)
{
    assets::QuoteMap map;
    for (const auto& [symbol, price] : prices) {
        assets::Quote q;
        q.symbol = QString::fromUtf8(symbol);
        q.kind = InstrumentKind::fx;
        q.price = price;
        map.insert(q.symbol, q);
    }
    return map;
}

Asset cash(const char* id, const char* symbol, AssetPricingMode pricing, std::optional<double> manualPrice)
{
    Asset a = testdocs::asset(QString::fromUtf8(id), QStringLiteral("cash"), 0);
    AssetInstrument i;
    i.kind = InstrumentKind::fx;
    i.symbol = QString::fromUtf8(symbol);
    a.instrument = i;
    a.pricing = pricing;
    a.manualPrice = manualPrice;
    return a;
}

QString sym(const char* code) { return pennrook::currency::currencySymbol(QString::fromUtf8(code)); }

}  // namespace

TEST(CurrencySettingsRows, YourCurrenciesKeepFirstPlaceAndLeaveTheDisplayCurrencyOut)
{
    EXPECT_EQ(settingsCurrencies({"USD", "EUR"}, {"EUR", "JPY", "USD"}, {"SGD", "JPY"}, QStringLiteral("EUR")),
              (QStringList{"USD", "JPY", "SGD"}));
    // Compared exactly: a display setting in another letter case is not the same code.
    EXPECT_EQ(settingsCurrencies({}, {}, {"usd"}, QStringLiteral("USD")), QStringList{"usd"});
}

TEST(CurrencySettingsRows, RateKindsOwnThenHandPricedHoldingsThenDaily)
{
    const auto daily = quotes({{"fx:USD", 16250}, {"fx:SGD", 12000}});
    AppData doc = AppData::empty();
    doc.currencyRates = QMap<QString, double>{{QStringLiteral("USD"), 16300}};
    doc.assets = {cash("a", "fx:sgd", AssetPricingMode::manual, 11900), cash("b", "fx:SGD", AssetPricingMode::manual, 11800),
                  cash("c", "fx:JPY", AssetPricingMode::manual, 110), cash("d", "fx:JPY", AssetPricingMode::automatic, std::nullopt)};
    const std::optional<AppData> document = doc;

    EXPECT_EQ(settingsRate(document, QStringLiteral("USD"), daily), (SettingsRate{SettingsRateKind::own, 16300}));
    // Every holding of the currency priced by hand: the first one's price is the own rate.
    EXPECT_EQ(settingsRate(document, QStringLiteral("SGD"), daily), (SettingsRate{SettingsRateKind::own, 11900}));
    // One of them priced automatically: no own rate, and without a quote no daily one either.
    EXPECT_EQ(settingsRate(document, QStringLiteral("JPY"), daily), (SettingsRate{SettingsRateKind::none, std::nullopt}));
    EXPECT_EQ(settingsRate(std::nullopt, QStringLiteral("USD"), daily), (SettingsRate{SettingsRateKind::daily, 16250}));
}

TEST(CurrencySettingsRows, RateTextPutsTheMoreValuableCurrencyFirst)
{
    const auto none = quotes({});
    struct Case {
        double rate;
        QString expected;
    };
    const Case cases[] = {
        {16250, sym("USD") + "1 = " + sym("IDR") + "16,250"},
        {0.005, sym("IDR") + "1 = " + sym("USD") + "200.00"},
        {0.0005, sym("IDR") + "1 = " + sym("USD") + "2,000"},
        {1.5, sym("USD") + "1 = " + sym("IDR") + "1.50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settingsRateText(c.rate, QStringLiteral("USD"), QStringLiteral("IDR"), none, {}), c.expected) << c.rate;
    EXPECT_EQ(settingsRateText(std::nullopt, QStringLiteral("USD"), QStringLiteral("IDR"), none, {}), QStringLiteral("-"));
    EXPECT_EQ(settingsRateText(0, QStringLiteral("USD"), QStringLiteral("IDR"), none, {}), QString());

    // Under a dollar display the rates read against the dollar: the yen after it, the pound before.
    const auto fx = quotes({{"fx:USD", 16000}, {"fx:JPY", 100}});
    EXPECT_EQ(settingsRateText(100, QStringLiteral("JPY"), QStringLiteral("USD"), fx, {}),
              sym("USD") + "1 = " + sym("JPY") + "160.00");
    EXPECT_EQ(settingsRateText(20000, QStringLiteral("GBP"), QStringLiteral("USD"), fx, {}),
              sym("GBP") + "1 = " + sym("USD") + "1.25");
}

TEST(CurrencySettingsRows, UnderAmountsExampleUsesTheFirstCurrencyWithARate)
{
    pennrook::currency::FxRates rates;
    rates.main = QStringLiteral("EUR");
    rates.today = {{QStringLiteral("EUR"), 17500}, {QStringLiteral("SGD"), 12250}};
    // IDR and a currency without any rate are passed over.
    EXPECT_EQ(underAmountsExample({"IDR", "CHF", "SGD"}, rates), (UnderAmountsExample{"SGD", 350, 245}));
    // Nothing of the user's qualifies: the example is the dollar under a euro main currency...
    EXPECT_EQ(underAmountsExample({"CHF"}, rates).code, QStringLiteral("USD"));
    EXPECT_EQ(underAmountsExample({"CHF"}, rates).main, 0);  // no dollar rate known
    // ...and the euro otherwise; the main currency itself converts one to one.
    rates.main = QStringLiteral("IDR");
    EXPECT_EQ(underAmountsExample({}, rates), (UnderAmountsExample{"EUR", 350, 350 * 17500}));
    rates.main = QStringLiteral("SGD");
    rates.today.remove(QStringLiteral("EUR"));
    EXPECT_EQ(underAmountsExample({"SGD"}, rates), (UnderAmountsExample{"SGD", 350, 350}));
}

}  // namespace currencySettingsRowsTest

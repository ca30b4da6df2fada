// One rate per currency at a time: what money held in a currency is worth, what a price in it
// converts to, the rate typed against it and the money text that prints it all take the user's own
// rate where one is set, beside a quote that says otherwise, and the quote where none is.

#include "currency/Currency.h"
#include "currency/FxContext.h"
#include "currency/FxQuotes.h"
#include "currency/MoneyText.h"
#include "locale/AmountDisplayStore.h"
#include "locale/LanguageStore.h"
#include "locale/NumberText.h"
#include "model/TestDocuments.h"
#include "model/assets/AssetForm.h"
#include "model/assets/NetWorth.h"
#include "model/assets/PriceUpdates.h"
#include "model/assets/PricesInUse.h"
#include "model/assets/Valuation.h"
#include "model/currency/CurrencySettingsRows.h"
#include "model/currency/ExchangeRateForm.h"
#include "model/document/AppData.h"

#include <gtest/gtest.h>

namespace oneRatePerCurrencyTest {

using namespace pennrook::model;
using namespace pennrook::model::assets;
using pennrook::currency::FxContext;
using pennrook::currency::FxQuotes;
using pennrook::currency::FxRates;
using pennrook::currency::MoneyDisplay;

namespace {

const QString kToday = QStringLiteral("2025-06-10");
const QString kNow = QStringLiteral("2025-06-10T09:00:00Z");

const QString usd = QStringLiteral("USD");
const QString jpy = QStringLiteral("JPY");

Quote quote(const QString& symbol, double price, InstrumentKind kind, const QString& currency = QString())
{
    Quote q;
    q.symbol = symbol;
    q.kind = kind;
    q.source = QStringLiteral("test");
    q.price = price;
    q.currency = currency;
    q.status = QStringLiteral("ok");
    return q;
}

Asset holding(const char* id, InstrumentKind kind, const QString& symbol, double units)
{
    Asset a = testdocs::asset(QString::fromLatin1(id), QStringLiteral("savings"), 0);
    a.instrument = AssetInstrument{kind, symbol, QString::fromLatin1(id), {}, {}, {}, {}, {}};
    a.units = units;
    a.pricing = AssetPricingMode::automatic;
    return a;
}

// The quotes of the day and the user's own rates, as the price service, the shared rates and the
// document hold them, with the display currency USD.
struct Rates {
    double usdQuote;
    double yenQuote;
    std::optional<double> usdOwn;
    std::optional<double> yenOwn;

    QuoteMap quotes() const
    {
        QuoteMap q;
        for (const Quote& x : {quote(QStringLiteral("fx:USD"), usdQuote, InstrumentKind::fx, QStringLiteral("IDR")),
                               quote(QStringLiteral("fx:JPY"), yenQuote, InstrumentKind::fx, QStringLiteral("IDR")),
                               quote(QStringLiteral("AAPL"), 200, InstrumentKind::stockUs, usd)})
            q.insert(x.symbol, x);
        return q;
    }
    OwnRates own() const
    {
        OwnRates o;
        if (usdOwn) o.insert(usd, *usdOwn);
        if (yenOwn) o.insert(jpy, *yenOwn);
        return o;
    }
    void hold() const
    {
        FxQuotes::shared().setQuotes({{QStringLiteral("fx:USD"), {usdQuote, {}}}, {QStringLiteral("fx:JPY"), {yenQuote, {}}}});
        const OwnRates o = own();
        FxContext::shared().update([&](const FxRates&) {
            FxRates r;
            r.main = usd;
            r.todayDate = kToday;
            r.today = {{usd, usdQuote}, {jpy, yenQuote}};
            r.own = o;
            return r;
        });
    }
    AppData document(AppData d) const
    {
        d.mainCurrency = usd;
        d.currencyRates.reset();
        if (usdOwn) d.currencyRates = QMap<QString, double>{{usd, *usdOwn}};
        if (yenOwn) (d.currencyRates ? *d.currencyRates : d.currencyRates.emplace()).insert(jpy, *yenOwn);
        return d;
    }
};

// Dollars held, a US share priced in dollars and yen held, valued as the price service values them.
AppData valuedHoldings(const Rates& rates)
{
    AppData d;
    d.assets = {holding("dollars", InstrumentKind::fx, QStringLiteral("fx:usd"), 250),
                holding("share", InstrumentKind::stockUs, QStringLiteral("AAPL"), 10),
                holding("yen", InstrumentKind::fx, QStringLiteral("fx:JPY"), 15'000)};
    d = rates.document(d);
    const auto updates = changedValuations(d.assets, rates.quotes(), rates.own(), kToday);
    return applyValuations(d, valuationsById(updates), kNow);
}

double valueOf(const AppData& d, const char* id)
{
    for (const Asset& a : d.assets)
        if (a.id == QLatin1String(id)) return a.value;
    ADD_FAILURE() << "no holding " << id;
    return 0;
}

class OneRatePerCurrency : public ::testing::Test {
protected:
    void SetUp() override
    {
        pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en);
        auto& display = pennrook::locale::AmountDisplayStore::shared();
        display.setCurrencyCode(usd);
        display.setShowCurrencySymbol(true);
        display.setShowDecimals(true);
    }
    void TearDown() override
    {
        FxQuotes::shared().setQuotes({});
        FxContext::shared().update([](const FxRates&) { return FxRates{}; });
        pennrook::locale::AmountDisplayStore::shared().setCurrencyCode(QStringLiteral("IDR"));
    }
};

}  // namespace

// Every figure of the dollar and of the yen, printed in dollars: the same whichever rate stands, as
// long as the figures are made and printed at one rate per currency. 150 yen make a dollar at the
// user's own rates and at the quotes of the second row; the third row's quotes moved after the own
// rates were set, which the figures do not follow.
TEST_F(OneRatePerCurrency, EveryFigureOfACurrencyTakesItsOneRate)
{
    struct Case {
        const char* name;
        Rates rates;
        double yenQuoteInDollars;  // the market's yen, at the dollar's rate
    };
    const Case cases[] = {
        {"own rates beside the quotes", {16'133.6, 107, 15'968.42, 15'968.42 / 150}, 15'968.42 / 107},
        {"the quotes alone", {16'133.6, 16'133.6 / 150, std::nullopt, std::nullopt}, 150},
        {"own rates, the quotes moved since", {17'000, 90, 15'968.42, 15'968.42 / 150}, 15'968.42 / 90},
    };
    const QString yen = pennrook::currency::currencySymbol(jpy);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.rates.hold();
        const MoneyDisplay display = MoneyDisplay::current();
        const auto text = [&](double idr) { return pennrook::currency::formatMoney(idr, display); };
        const QuoteMap quotes = c.rates.quotes();
        const OwnRates own = c.rates.own();

        const AppData d = valuedHoldings(c.rates);
        EXPECT_EQ(text(valueOf(d, "dollars")), QStringLiteral("$250.00")) << "dollars held";
        EXPECT_EQ(text(valueOf(d, "share")), QStringLiteral("$2,000.00")) << "a share priced in dollars";
        EXPECT_EQ(text(valueOf(d, "yen")), QStringLiteral("$100.00")) << "yen held";
        EXPECT_EQ(text(netWorth(d, FxContext::shared().rates())), QStringLiteral("$2,350.00")) << "net worth";

        // Yen typed into the asset form, valued as it will be saved.
        AssetFormContext form;
        form.display = display;
        form.quotes = quotes;
        form.own = own;
        form.today = kToday;
        form.todayDate = QDate(2025, 6, 10);
        AssetDraft draft;
        draft.currency = jpy;
        draft.mainCurrency = usd;
        draft.valueText = QStringLiteral("30000");
        EXPECT_EQ(text(assetValueIDR(draft, form).value_or(0)), QStringLiteral("$200.00")) << "yen typed in the asset form";

        // The yen's rate as the currency settings write it, and as the exchange-rate sheet reads
        // a rate typed against the dollar.
        const auto rate = currency::settingsRate(d, jpy, quotes);
        EXPECT_EQ(currency::settingsRateText(rate.rate, jpy, usd, quotes, own), QStringLiteral("$1 = ") + yen + QStringLiteral("150.00"));
        const auto sheet = currency::RateQuotes::from(jpy, usd, quotes, own);
        const auto typed = currency::parsedRate(QStringLiteral("150"), sheet);
        ASSERT_TRUE(typed);
        EXPECT_EQ(text(15'000 * *typed), QStringLiteral("$100.00")) << "a rate typed as 150 yen to the dollar";
        if (c.rates.yenOwn) {
            EXPECT_EQ(currency::rateFormStart(d, sheet).rateText, QStringLiteral("150"));
        }

        // The automatic prices list writes the market's yen at the dollar's rate.
        EXPECT_EQ(quotePriceText(quotes.value(QStringLiteral("fx:JPY")), usd, quotes, own, display),
                  QStringLiteral("$1 = ") + yen + pennrook::currency::formatAmountNumber(c.yenQuoteInDollars, 2));
    }
}

// An own rate set or dropped in the exchange-rate sheet: the holdings of the currency and what is
// priced in it read in dollars as before, at once, without waiting for the next prices.
TEST_F(OneRatePerCurrency, SettingOrDroppingAnOwnRateMovesWhatIsPricedInItAtOnce)
{
    const Rates quoted{16'133.6, 107, std::nullopt, std::nullopt};
    const Rates ownRate{16'133.6, 107, 15'968.42, std::nullopt};
    const AppData before = valuedHoldings(quoted);

    const AppData set = currency::applyRate(before, usd, 15'968.42, quoted.quotes(), kToday, kNow);
    ownRate.hold();
    MoneyDisplay display = MoneyDisplay::current();
    EXPECT_EQ(pennrook::currency::formatMoney(valueOf(set, "dollars"), display), QStringLiteral("$250.00"));
    EXPECT_EQ(pennrook::currency::formatMoney(valueOf(set, "share"), display), QStringLiteral("$2,000.00"));
    EXPECT_EQ(valueOf(set, "yen"), valueOf(before, "yen"));  // the yen keep their rate
    // What the next prices make of it is what the sheet made.
    EXPECT_TRUE(changedValuations(set.assets, ownRate.quotes(), ownRate.own(), kToday).isEmpty());

    const AppData dropped = currency::applyRate(set, usd, std::nullopt, quoted.quotes(), kToday, kNow);
    quoted.hold();
    display = MoneyDisplay::current();
    EXPECT_FALSE(dropped.currencyRates);
    EXPECT_EQ(pennrook::currency::formatMoney(valueOf(dropped, "dollars"), display), QStringLiteral("$250.00"));
    EXPECT_EQ(pennrook::currency::formatMoney(valueOf(dropped, "share"), display), QStringLiteral("$2,000.00"));
    EXPECT_TRUE(changedValuations(dropped.assets, quoted.quotes(), quoted.own(), kToday).isEmpty());
}

// Money held in a currency with an own rate is worth that rate even where no quote is to be had.
TEST(OwnRateValuation, AHoldingOfACurrencyWithAnOwnRateNeedsNoQuote)
{
    const Asset francs = holding("francs", InstrumentKind::fx, QStringLiteral("fx:CHF"), 40);
    EXPECT_FALSE(assetValuation(francs, {}, {}, kToday, QStringLiteral("IDR")));
    const auto v = assetValuation(francs, {}, {{QStringLiteral("CHF"), 18'500}}, kToday, QStringLiteral("IDR"));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->value, 740'000);
    EXPECT_EQ(v->fxRate, 18'500);
    EXPECT_EQ(v->status, Valuation::Status::ok);
    // An own rate that is no rate is passed over.
    EXPECT_FALSE(assetValuation(francs, {}, {{QStringLiteral("CHF"), 0}}, kToday, QStringLiteral("IDR")));
}

}  // namespace oneRatePerCurrencyTest

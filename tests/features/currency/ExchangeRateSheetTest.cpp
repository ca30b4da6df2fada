/*
 * Stores and removes an own exchange rate through the rate sheet and checks what that does to the
 * saved document and to the value of a holding. The fixture pins prices on the development server,
 * commits one automatically priced dollar holding, and lends the sheet the app context, the store,
 * the price service and the rates. The tests set the sheet's fields, run storeRate() to its end
 * and read the result back from the store. The service and the lent context refer to the base
 * fixture's client and model, so they are made after its set-up and released before its tear-down.
 */
#include "app/AppModelTestSupport.h"
#include "currency/FxContext.h"
#include "features/currency/ExchangeRateSheet.h"
#include "program/ModelContext.h"
#include "store/prices/PriceService.h"
#include "locale/AmountDisplayStore.h"

namespace exchangeRateSheetTest {

using namespace apptest;
using namespace pennrook;

namespace {

// Ann's document on the development server, with a price service and rates of the test's own.
class ExchangeRateSheetTest : public AppModelTest {
protected:
    void SetUp() override
    {
        AppModelTest::SetUp();
        locale::AmountDisplayStore::shared().setCurrencyCode(QStringLiteral("IDR"));
        prices = std::make_unique<store::PriceService>(*client, QString());
        // This sets the price on the server only. The price service learns of it when quotes are
        // fetched, which is why the yen test refreshes first.
        pin("fx:USD", 16250);
        pin("fx:JPY", 107);
        model::Asset dollars;
        dollars.id = QStringLiteral("dollars");
        dollars.name = QStringLiteral("Dollar notes");
        dollars.category = QStringLiteral("cash");
        dollars.updatedAt = QStringLiteral("2025-01-01T00:00:00Z");
        dollars.instrument = model::AssetInstrument{model::InstrumentKind::fx, QStringLiteral("fx:USD"), QStringLiteral("US Dollar"), {}, {}, {}, {}, {}};
        dollars.units = 120.5;
        dollars.pricing = model::AssetPricingMode::automatic;
        // The holding is captured by value, so the change doesn't depend on the local variable. It
        // replaces the whole asset list, which leaves the dollars as the first and only asset.
        store::AppDataStore::Change change = [dollars](const model::AppData& d) { return d.withAssets({dollars}); };
        ASSERT_TRUE(run(store().commit(std::move(change)))) << store().saveError().value_or(QString()).toStdString();
    }
    void TearDown() override
    {
        prices.reset();
        lent.reset();
        // The yen test switches the shared display currency to dollars; this puts the rupiah back
        // for whatever runs next.
        locale::AmountDisplayStore::shared().setCurrencyCode(QStringLiteral("IDR"));
        currency::FxQuotes::shared().setQuotes({});
        AppModelTest::TearDown();
    }

    void pin(const char* symbol, double price)
    {
        const std::string body = boost::json::serialize(boost::json::object{{"symbol", symbol}, {"price", price}, {"kind", "fx"}});
        auto request = server::APIRequest::post(QStringLiteral("/api/test/prices/quote"));
        // This constructor copies the bytes, so the request doesn't depend on the local string.
        request.body = QByteArray(body.data(), qsizetype(body.size()));
        ASSERT_TRUE(run(client->send(std::move(request))).has_value());
    }

    features::CurrencyViewContext viewContext()
    {
        features::CurrencyViewContext c;
        c.app = &areaContext();
        c.store = &store();
        c.priceService = prices.get();
        c.fxContext = &context;
        return c;
    }
    // Looks the asset up in the current state at each call, so a check after storeRate() sees the
    // new value. The document must hold at least one asset.
    const model::Asset& dollars() { return store().state()->assets.first(); }

    // The model's parts as the registry hands them to the views.
    app::AreaContext& areaContext()
    {
        // Made at the first request and then reused, so every sheet in a test gets the same
        // context.
        if (!lent) lent = std::make_unique<program::ModelContext>(*model);
        return *lent;
    }

    std::unique_ptr<store::PriceService> prices;
    std::unique_ptr<program::ModelContext> lent;
    currency::FxContext context;
};

}  // namespace

TEST_F(ExchangeRateSheetTest, AnOwnRateRevaluesTheHoldingAndTheDailyRateComesBack)
{
    {
        features::ExchangeRateSheet sheet(viewContext(), QStringLiteral("USD"));
        sheet.setOwnRate(true);
        sheet.setRateText(QStringLiteral("16300"));
        ASSERT_TRUE(sheet.canSave());
        ASSERT_TRUE(run(sheet.storeRate(sheet.parsedRate())));
    }
    // 120.5 × 16,300. The own rate also turns the holding's pricing to manual, so both fields must
    // change together.
    EXPECT_EQ(dollars().value, 1'964'150);
    EXPECT_EQ(dollars().pricing, model::AssetPricingMode::manual);
    EXPECT_EQ(store().state()->currencyRates, (QMap<QString, double>{{QStringLiteral("USD"), 16300}}));

    // Opened again it shows the own rate; switched off, the quote is fetched and the holding valued by it.
    features::ExchangeRateSheet sheet(viewContext(), QStringLiteral("USD"));
    EXPECT_TRUE(sheet.ownRate());
    EXPECT_EQ(sheet.rateText(), QStringLiteral("16300"));
    sheet.setOwnRate(false);
    ASSERT_TRUE(run(sheet.storeRate(std::nullopt)));
    // Removing the last own rate leaves no map at all, rather than an empty one.
    EXPECT_FALSE(store().state()->currencyRates);
    EXPECT_EQ(dollars().pricing, model::AssetPricingMode::automatic);
    EXPECT_EQ(dollars().value, 1'958'125);  // 120.5 × 16,250
}

TEST_F(ExchangeRateSheetTest, YenUnderADollarDisplayIsTypedInverselyAndRefusedWhenLocked)
{
    run(prices->refresh({QStringLiteral("fx:USD"), QStringLiteral("fx:JPY")}));
    locale::AmountDisplayStore::shared().setCurrencyCode(QStringLiteral("USD"));
    features::ExchangeRateSheet sheet(viewContext(), QStringLiteral("JPY"));
    ASSERT_TRUE(sheet.isInverse());
    // Yen per dollar, from the two rupiah prices: 16,250 / 107 = 151.869, shown with two decimals.
    EXPECT_EQ(sheet.dailyRateText(), QStringLiteral("$1 = ¥151.87"));
    sheet.setOwnRate(true);
    sheet.setRateText(QStringLiteral("151,87"));  // a comma groups thousands: no number, and never 15,187
    EXPECT_FALSE(sheet.parsedRate());
    sheet.setRateText(QStringLiteral("151.87"));
    ASSERT_TRUE(sheet.parsedRate());
    // The typed figure is turned back into rupiah per yen: 16,250 / 151.87 = 106.9994. The
    // rounding of the shown rate is why the check allows a small difference.
    EXPECT_NEAR(*sheet.parsedRate(), 107.0, 0.01);

    model->setLocked(true);
    // While locked, storing answers false and leaves the document alone. The typed rate stays in
    // the sheet, so the same call succeeds once the lock is off.
    EXPECT_FALSE(run(sheet.storeRate(sheet.parsedRate())));
    EXPECT_FALSE(store().state()->currencyRates);
    model->setLocked(false);
    ASSERT_TRUE(run(sheet.storeRate(sheet.parsedRate())));
    EXPECT_NEAR(store().state()->currencyRates->value(QStringLiteral("JPY")), 107.0, 0.01);
}

}  // namespace exchangeRateSheetTest

#include "app/AppModelTestSupport.h"
#include "app/PriceEffects.h"
#include "app/RateRefresh.h"
#include "currency/FxContext.h"
#include "store/prices/FxHistory.h"
#include "store/prices/PriceService.h"
#include "locale/AmountDisplayStore.h"
#include "model/assets/AssetChanges.h"
#include "model/document/TransactionLinks.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>

namespace rateRefreshTest {

using namespace apptest;
using pennrook::app::RateRefreshServices;
using pennrook::model::AppData;

namespace {

QCoro::Task<> finished(pennrook::platform::SharedTask<> task) { co_await task; }

class RateRefreshTest : public AppModelTest {
protected:
    void SetUp() override
    {
        AppModelTest::SetUp();
        pennrook::locale::AmountDisplayStore::shared().setCurrencyCode(QStringLiteral("IDR"));
        prices = std::make_unique<pennrook::store::PriceService>(*client, pennrook::store::PriceService::defaultCacheFile());
        history = std::make_unique<pennrook::store::FxHistory>(*prices, *client, pennrook::store::FxHistory::defaultFile(), context);
    }
    void TearDown() override
    {
        history.reset();
        prices.reset();
        pennrook::currency::FxQuotes::shared().setQuotes({});
        AppModelTest::TearDown();
    }
    RateRefreshServices services() { return {history.get(), prices.get()}; }

    // The number of requests the price routes answered so far.
    qsizetype priceRequests()
    {
        auto reply = run(client->send(pennrook::server::APIRequest::get(QStringLiteral("/api/test/prices/requests"))));
        EXPECT_TRUE(reply.has_value());
        return reply ? qsizetype(boost::json::parse(std::string_view(reply->body.constData(), size_t(reply->body.size())))
                                     .at("requests")
                                     .as_array()
                                     .size())
                     : -1;
    }

    void holdDollars()
    {
        pennrook::model::CreditLine usd;
        usd.id = QStringLiteral("usd");
        usd.type = pennrook::model::CreditLineType::debitCard;
        usd.currency = QStringLiteral("USD");
        usd.createdAt = QStringLiteral("2025-01-01");
        usd.bankName = QStringLiteral("Jenius");
        usd.dueDay = 1;
        pennrook::store::AppDataStore::Change change = [usd](const AppData& d) { return d.withCreditLines({usd}); };
        ASSERT_TRUE(run(store().commit(std::move(change)))) << store().saveError().value_or(QString()).toStdString();
    }

    pennrook::currency::FxContext context;
    std::unique_ptr<pennrook::store::PriceService> prices;
    std::unique_ptr<pennrook::store::FxHistory> history;
};

}  // namespace

TEST_F(RateRefreshTest, ALoadedDocumentGetsItsRatesAndThenItsPrices)
{
    holdDollars();
    run(pennrook::app::refreshRatesOnDataChange(model.get(), {}, services()));
    // 400 days from the server (whose days end at its UTC date), and today's quote under this
    // computer's date, which may be the next day.
    EXPECT_EQ(history->data().rates.value(QStringLiteral("USD")).size(),
              400 + (QDate::currentDate() > QDateTime::currentDateTimeUtc().date() ? 1 : 0));
    EXPECT_TRUE(context.rates().today.contains(QStringLiteral("USD")));
    EXPECT_TRUE(prices->fetchedAt());  // the automatic full refresh ran

    // Within 300 s the price service skips the full refresh, and the history is not asked again.
    const qsizetype before = priceRequests();
    run(pennrook::app::refreshRatesOnDataChange(model.get(), {}, services()));
    EXPECT_EQ(priceRequests(), before);
}

TEST_F(RateRefreshTest, DemonstrationModeAndNoStoreOnlyRebuildTheRatesFromCachedQuotes)
{
    holdDollars();
    model->setDemo(true);
    run(pennrook::app::refreshRatesOnDataChange(model.get(), {}, services()));
    model->setDemo(false);
    model->unbindAccount();
    run(pennrook::app::refreshRatesOnDataChange(model.get(), {}, services()));
    EXPECT_EQ(priceRequests(), 0);
    EXPECT_FALSE(prices->fetchedAt());
    EXPECT_EQ(context.rates().todayDate, pennrook::currency::FxRates::dayKey(QDateTime::currentDateTime()));
}

TEST_F(RateRefreshTest, ACancelledOrOutdatedRunRefreshesNothing)
{
    holdDollars();
    pennrook::platform::CancellationSource cancel;
    cancel.cancel();
    run(pennrook::app::refreshRatesOnDataChange(model.get(), cancel.token(), services()));

    // The session ends: the store no longer belongs to the signed-in account.
    session->signOutLocally();
    run(pennrook::app::refreshRatesOnDataChange(model.get(), {}, services()));
    EXPECT_EQ(priceRequests(), 0);
}

TEST_F(RateRefreshTest, TheWaitEndsWithTheDocumentTheSessionOrItsSixtiethSleep)
{
    using namespace std::chrono_literals;
    holdDollars();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store().isSaving() && !store().hasPendingChanges(); }, 15000));
    const AppData document = *store().state();
    const auto fetched = [&] { return history->data().fetchedOn.contains(QStringLiteral("USD")); };

    // No document ever: the run ends by itself, after sixty sleeps and without a request.
    store().replaceState(std::nullopt);
    QElapsedTimer clock;
    clock.start();
    run(pennrook::app::refreshRatesOnDataChange(model.get(), {}, services(), 5ms));
    EXPECT_GE(clock.elapsed(), 50 * 5);  // timers may fire a little early, never sixty times at once
    EXPECT_EQ(priceRequests(), 0);
    EXPECT_FALSE(fetched());

    // The document arrives during the wait: the first look after it refreshes.
    QTimer::singleShot(100ms, model.get(), [&] { store().replaceState(document); });
    run(pennrook::app::refreshRatesOnDataChange(model.get(), {}, services(), 10ms));
    EXPECT_TRUE(fetched());
    EXPECT_TRUE(prices->fetchedAt());

    // The session ends during the wait: the document that then arrives is not refreshed for it,
    // although a new day would have the history asked again.
    history->setTodayForTesting([] { return QStringLiteral("2099-01-01"); });
    const qsizetype before = priceRequests();
    store().replaceState(std::nullopt);
    QTimer::singleShot(50ms, model.get(), [&] {
        session->signOutLocally();
        if (model->store()) model->store()->replaceState(document);
    });
    run(pennrook::app::refreshRatesOnDataChange(model.get(), {}, services(), 10ms));
    EXPECT_EQ(priceRequests(), before);
    EXPECT_NE(history->data().fetchedOn.value(QStringLiteral("USD")), QStringLiteral("2099-01-01"));
}

TEST_F(RateRefreshTest, TheRunnerRefreshesWhenAnotherStoreIsBound)
{
    holdDollars();
    pennrook::app::RateRefreshRunner runner(*model, std::chrono::milliseconds(0), services());
    // Binding the same account again only reloads its store; a new store comes after an unbinding.
    model->unbindAccount();
    model->bindAccount();
    run(finished(runner.task()));
    EXPECT_EQ(history->data().fetchedOn.value(QStringLiteral("USD")),
              pennrook::currency::FxRates::dayKey(QDateTime::currentDateTime()));
}

// New prices reach the document only through the model's own operation: a locked app keeps its
// data as they were, whether the refresh is the automatic one after the document loads or one the
// user asked for; once unlocked, the next refresh writes them.
TEST_F(RateRefreshTest, ALockedAppsHoldingsAreNotRepricedByARefresh)
{
    pennrook::app::OutsideEffects effects = model->outsideEffects();
    pennrook::app::usePriceService(effects, [this]() -> pennrook::store::PriceService& { return *prices; });
    model->setOutsideEffects(std::move(effects));
    pennrook::model::Asset bca;
    bca.id = QStringLiteral("bca");
    bca.name = QStringLiteral("BCA");
    bca.category = QStringLiteral("stock");
    bca.updatedAt = QStringLiteral("2025-01-01");
    pennrook::model::AssetInstrument instrument;
    instrument.kind = pennrook::model::InstrumentKind::stockId;
    instrument.symbol = QStringLiteral("BBCA");
    instrument.name = QStringLiteral("BCA");
    bca.instrument = instrument;
    bca.units = 100;
    bca.pricing = pennrook::model::AssetPricingMode::automatic;
    pennrook::store::AppDataStore::Change change = [bca](const AppData& d) { return d.withAssets({bca}); };
    ASSERT_TRUE(run(store().commit(std::move(change))));
    ASSERT_EQ(prices->mode(), pennrook::store::PriceService::Mode::direct);

    model->setLocked(true);
    run(pennrook::app::refreshRatesOnDataChange(model.get(), {}, services()));
    ASSERT_TRUE(prices->fetchedAt());  // the refresh itself ran
    ASSERT_TRUE(prices->quotes().contains(QStringLiteral("BBCA")));
    EXPECT_EQ(store().state()->assets.first().value, 0);
    run(model->refreshPrices(true));
    EXPECT_EQ(store().state()->assets.first().value, 0);

    model->setLocked(false);
    run(model->refreshPrices(true));
    EXPECT_EQ(store().state()->assets.first().value, *prices->quotes().value(QStringLiteral("BBCA")).price * 100);

    // Demonstration mode refreshes nothing from the page's button.
    const qsizetype before = priceRequests();
    model->setDemo(true);
    run(model->refreshPrices(true));
    EXPECT_EQ(priceRequests(), before);
}

TEST_F(RateRefreshTest, ThePriceServiceServesTheDocumentOperations)
{
    pennrook::app::OutsideEffects effects = pennrook::app::OutsideEffects::none();
    pennrook::app::usePriceService(effects, [this]() -> pennrook::store::PriceService& { return *prices; });
    pennrook::model::Asset bca;
    bca.id = QStringLiteral("bca");
    pennrook::model::AssetInstrument instrument;
    instrument.kind = pennrook::model::InstrumentKind::stockId;
    instrument.symbol = QStringLiteral("BBCA");
    bca.instrument = instrument;
    bca.units = 100;
    bca.pricing = pennrook::model::AssetPricingMode::automatic;
    EXPECT_TRUE(effects.changedValuations({bca}).isEmpty());
    run(effects.refreshQuotes({QStringLiteral("BBCA")}));
    ASSERT_EQ(effects.changedValuations({bca}).size(), 1);
    EXPECT_EQ(effects.pendingUpdates({bca}).size(), 1);
    EXPECT_TRUE(effects.appliesPricesDirectly());
    prices->setMode(pennrook::store::PriceService::Mode::review);
    EXPECT_FALSE(effects.appliesPricesDirectly());
}

TEST_F(RateRefreshTest, ThePriceServiceValuesHoldingsInLotChanges)
{
    using namespace pennrook::model;
    pennrook::app::useAssetValuation([this]() -> pennrook::store::PriceService& { return *prices; });
    Asset bca;
    bca.id = QStringLiteral("bca");
    bca.instrument = AssetInstrument{InstrumentKind::stockId, QStringLiteral("BBCA"), QStringLiteral("BCA"), {}, {}, {}, {}, {}};
    bca.units = 10;
    bca.pricing = AssetPricingMode::automatic;
    const auto value = assets::valuationSide().valuation;
    ASSERT_TRUE(value);
    EXPECT_FALSE(value(bca));
    run(prices->refresh({QStringLiteral("BBCA")}));
    EXPECT_TRUE(value(bca));

    // A deleted mirror takes its lot along; a deleted line leaves its lots unlinked.
    AssetLot lot;
    lot.id = QStringLiteral("lot");
    lot.date = QStringLiteral("2025-03-01");
    lot.units = 10;
    lot.fromLineId = QStringLiteral("debit");
    lot.fromTransactionId = QStringLiteral("mirror");
    bca.lots = QList<AssetLot>{lot};
    CreditLine debit;
    debit.id = QStringLiteral("debit");
    debit.type = CreditLineType::debitCard;
    Transaction mirror;
    mirror.id = QStringLiteral("mirror");
    mirror.date = lot.date;
    mirror.assetId = bca.id;
    mirror.assetLotId = lot.id;
    debit.transactions = {mirror};
    const AppData d = AppData::empty().withCreditLines({debit}).withAssets({bca});
    const AppData undone = TransactionLinks::deleteCardTransaction(QStringLiteral("mirror"), QStringLiteral("debit"), d);
    EXPECT_TRUE(undone.assets.first().lots->isEmpty());
    EXPECT_EQ(undone.assets.first().units, 0);
    const AppData detached = TransactionLinks::deleteLine(QStringLiteral("debit"), d);
    EXPECT_FALSE(detached.assets.first().lots->first().fromLineId);
}

}  // namespace rateRefreshTest

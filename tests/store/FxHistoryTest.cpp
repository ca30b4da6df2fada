#include "currency/FxContext.h"
#include "currency/FxQuotes.h"
#include "currency/MoneyText.h"
#include "model/document/CreditLineOperations.h"
#include "store/PricesTestSupport.h"

#include <QtCore/QFileInfo>
#include <QtTest/QSignalSpy>

namespace fxHistoryTest {

using namespace storetest;
using pennrook::model::CreditLine;
using pennrook::model::CreditLineType;
using pennrook::model::SpendingEntry;
using pennrook::model::Transaction;

namespace {

const QString kToday = pennrook::currency::FxRates::dayKey(QDateTime::currentDateTime());
// The days a 400-day history holds once today's quote is in: the server's days end at its own
// (UTC) date, so on a computer already in the next day today's quote adds one.
const qsizetype kHeldDays = 400 + (QDate::currentDate() > QDateTime::currentDateTimeUtc().date() ? 1 : 0);

// A USD wallet with one transaction a hundred days back, and a spending entry in yen.
AppData travelDocument()
{
    CreditLine usd;
    usd.id = QStringLiteral("usd-wallet");
    usd.type = CreditLineType::debitCard;
    usd.bankName = QStringLiteral("Jenius");
    usd.currency = QStringLiteral("USD");
    usd.totalLimit = 16'000'000;
    usd.createdAt = QStringLiteral("2024-01-01");
    Transaction t;
    t.id = QStringLiteral("t1");
    t.date = QDate::currentDate().addDays(-100).toString(Qt::ISODate);
    t.amount = 1'600'000;
    usd.transactions = {t};
    SpendingEntry e;
    e.id = QStringLiteral("e1");
    e.foreignCurrency = QStringLiteral("jpy");
    return AppData::empty().withCreditLines({usd}).withSpendingEntries({e});
}

}  // namespace

TEST_F(PricesTest, FirstRunFetchesFourHundredDaysOnceADayAndARestartStillConvertsPastDays)
{
    const AppData document = travelDocument();
    auto store = storeWith(document);
    run(history->refresh(store.get()));

    const auto histories = requestsTo("/api/prices/history");
    ASSERT_EQ(histories.size(), 2);
    EXPECT_EQ(histories[0].at("symbol").as_string(), "fx:JPY");
    EXPECT_EQ(histories[1].at("symbol").as_string(), "fx:USD");
    for (const auto& h : histories) EXPECT_EQ(h.at("days").as_int64(), 400);
    EXPECT_EQ(texts(requestsTo("/api/prices").first().at("symbols")), (QStringList{"fx:JPY", "fx:USD"}));
    const auto rates = context->rates();
    EXPECT_EQ(rates.days.value(QStringLiteral("USD")).size(), kHeldDays);
    EXPECT_EQ(rates.today.value(QStringLiteral("USD")), *prices->quotes().value(QStringLiteral("fx:USD")).price);
    EXPECT_EQ(history->data().fetchedOn.value(QStringLiteral("USD")), kToday);
    QFileInfo file(historyFile());
    ASSERT_TRUE(file.exists());
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());

    // A second run the same day sends nothing.
    const qsizetype before = priceRequests().size();
    run(history->refresh(store.get()));
    EXPECT_EQ(priceRequests().size(), before);

    // A restart: the past-dated transaction converts at its day's rate, not at today's.
    const Transaction& t = document.creditLines[0].transactions[0];
    const double dayRate = history->data().rates.value(QStringLiteral("USD")).value(t.date);
    ASSERT_GT(dayRate, 0);
    ASSERT_NE(dayRate, rates.today.value(QStringLiteral("USD")));
    makeServices();
    const auto restarted = context->rates();
    EXPECT_EQ(restarted.days.value(QStringLiteral("USD")).size(), kHeldDays);
    EXPECT_DOUBLE_EQ(pennrook::model::amountInCardCurrency(document.creditLines[0], t, restarted), t.amount / dayRate);
}

TEST_F(PricesTest, AFailedHistoryIsAskedAgainOnTheNextRun)
{
    auto store = storeWith(travelDocument());
    testRoute("fail", {{"symbol", "fx:USD"}});
    run(history->refresh(store.get()));
    EXPECT_FALSE(history->data().fetchedOn.contains(QStringLiteral("USD")));
    EXPECT_EQ(history->data().fetchedOn.value(QStringLiteral("JPY")), kToday);

    EXPECT_FALSE(context->rates().days.contains(QStringLiteral("USD")));

    testRoute("reset");
    run(history->refresh(store.get()));
    EXPECT_EQ(history->data().fetchedOn.value(QStringLiteral("USD")), kToday);
    const auto again = requestsTo("/api/prices/history");
    ASSERT_EQ(again.size(), 1);  // only the dollar was asked again
    EXPECT_EQ(again[0].at("symbol").as_string(), "fx:USD");
    EXPECT_EQ(context->rates().days.value(QStringLiteral("USD")).size(), kHeldDays);
}

TEST_F(PricesTest, DocumentCurrenciesReachTheSharedRates)
{
    QSignalSpy changed(context.get(), &pennrook::currency::FxContext::ratesChanged);
    AppData document = AppData::empty();
    document.mainCurrency = QStringLiteral("XXX");
    document.currencyRates = QMap<QString, double>{{QStringLiteral("SGD"), 11900}};
    history->applyDocumentCurrencies(document);
    EXPECT_EQ(pennrook::locale::AmountDisplayStore::shared().currencyCode(), QStringLiteral("IDR"));
    EXPECT_EQ(context->rates().own.value(QStringLiteral("SGD")), 11900);
    EXPECT_EQ(changed.size(), 1);
    history->applyDocumentCurrencies(document);  // nothing new: no announcement
    history->recordQuotes();
    history->recordQuotes();
    EXPECT_LE(changed.size(), 2);
    const qsizetype settled = changed.size();
    history->recordQuotes();
    EXPECT_EQ(changed.size(), settled);

    document.mainCurrency = QStringLiteral("USD");
    history->applyDocumentCurrencies(document);
    EXPECT_EQ(pennrook::locale::AmountDisplayStore::shared().currencyCode(), QStringLiteral("USD"));
}

// Over the rates the whole process reads: today's quotes go in beside the user's own rate, which
// money text then takes (the display currency is asked before the rates are locked for the update,
// as it reads them itself).
TEST_F(PricesTest, TodaysQuotesReachTheProcessRatesBesideAnOwnRate)
{
    pennrook::store::FxHistory shared(*prices, *device->client, historyFile(), pennrook::currency::FxContext::shared());
    pennrook::currency::FxQuotes::shared().setQuotes({{QStringLiteral("fx:USD"), {16000, {}}}});
    AppData document = AppData::empty();
    document.mainCurrency = QStringLiteral("USD");
    document.currencyRates = QMap<QString, double>{{QStringLiteral("USD"), 15000}};
    shared.applyDocumentCurrencies(document);
    shared.recordQuotes();
    const auto rates = pennrook::currency::FxContext::shared().rates();
    EXPECT_EQ(rates.main, QStringLiteral("USD"));
    EXPECT_EQ(rates.currentRate(QStringLiteral("USD")), 15000.0);
    EXPECT_DOUBLE_EQ(pennrook::currency::MoneyDisplay::current().rate, 1.0 / 15000);
}

TEST_F(PricesTest, ADocumentWithoutAMainCurrencyReceivesTheDisplayCurrency)
{
    auto store = device->makeStore();
    run(store->load());
    ASSERT_TRUE(store->state());
    ASSERT_FALSE(store->state()->mainCurrency);
    run(history->refresh(store.get()));
    EXPECT_FALSE(store->state()->mainCurrency);  // the display currency is IDR

    pennrook::locale::AmountDisplayStore::shared().setCurrencyCode(QStringLiteral("usd"));
    run(history->refresh(store.get()));
    EXPECT_EQ(store->state()->mainCurrency, QStringLiteral("USD"));
    // The display currency is in use, so its rate and history came along.
    EXPECT_TRUE(prices->quotes().contains(QStringLiteral("fx:USD")));
    EXPECT_EQ(context->rates().main, QStringLiteral("USD"));
}

}  // namespace fxHistoryTest

#include "app/AppModelTestSupport.h"
#include "currency/FxContext.h"
#include "currency/FxQuotes.h"
#include "model/document/BackupArchive.h"
#include "model/TestDocuments.h"
#include "platform/JsonReader.h"
#include "platform/UserDefaults.h"
#include "server/LocalAccountStorage.h"
#include "settings/CurrencySettings.h"
#include "settings/SectionContext.h"
#include "settings/SettingsRowList.h"
#include "store/prices/CurrencyLocalData.h"
#include "store/prices/FxHistory.h"
#include "store/prices/PriceService.h"
#include "support/FakeHttpServer.h"
#include "ui/controls/GlassControls.h"
#include "locale/AmountDisplayStore.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

namespace currencySettingsTest {

using namespace apptest;
using namespace pennrook;
using settings::CurrencySettings;

namespace {

const QString kUsd = QStringLiteral("USD");

void pressConfirm(QMessageBox* box)
{
    ASSERT_NE(box, nullptr);
    auto* confirm = box->findChild<QPushButton*>(QStringLiteral("confirmAction"));
    ASSERT_NE(confirm, nullptr);
    confirm->click();
}

// A card of Ann's kept in rupiah only, with one purchase, both of today: they convert at today's
// rate whatever history the server keeps for the days before.
model::CreditLine rupiahCard()
{
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    model::Transaction t;
    t.id = QStringLiteral("t1");
    t.date = today;
    t.amount = 1'625'000;
    t.description = QStringLiteral("Groceries");
    model::CreditLine line = testdocs::line(QStringLiteral("visa"), model::CreditLineType::creditCard, 16'250'000, {t});
    line.createdAt = today + QStringLiteral("T08:00:00Z");
    line.dueDay = 15;
    return line;
}

QStringList backups()
{
    return QDir(store::currencySwitchBackupFolder()).entryList({QStringLiteral("before-*.json")}, QDir::Files);
}

// Ann on the development server with her rupiah card, and price services of the test's own.
class CurrencySettingsTest : public settingstest::WithSectionContext<AppModelTest> {
protected:
    void SetUp() override
    {
        AppModelTest::SetUp();
        locale::AmountDisplayStore::shared().setCurrencyCode(QStringLiteral("IDR"));
        prices = std::make_unique<store::PriceService>(*client, QString());
        history = std::make_unique<store::FxHistory>(*prices, *client, QString(), fx);
        testRoute("quote", {{"symbol", "fx:USD"}, {"price", 16250}, {"kind", "fx"}});
        store::AppDataStore::Change change = [](const model::AppData& d) { return d.withCreditLines({rupiahCard()}); };
        ASSERT_TRUE(run(store().commit(std::move(change)))) << store().saveError().value_or(QString()).toStdString();
    }
    void TearDown() override
    {
        history.reset();
        prices.reset();
        locale::AmountDisplayStore::shared().setCurrencyCode(QStringLiteral("IDR"));
        currency::FxQuotes::shared().setQuotes({});
        AppModelTest::TearDown();
    }

    void testRoute(const char* route, const boost::json::object& fields)
    {
        const std::string body = boost::json::serialize(fields);
        auto request = server::APIRequest::post(QStringLiteral("/api/test/prices/") + QString::fromUtf8(route));
        request.body = QByteArray(body.data(), qsizetype(body.size()));
        ASSERT_TRUE(run(client->send(std::move(request))).has_value());
    }
    settings::CurrencyServices services() { return {prices.get(), history.get(), &fx}; }

    static bool idle(const CurrencySettings& page)
    {
        return QTest::qWaitFor([&] { return !page.busy() && !page.isSwitching() && !page.isLoadingRates(); }, 15000);
    }
    // Chooses the main currency on the page and waits until the choice (and its commit) ended.
    void choose(CurrencySettings& page, const QString& code)
    {
        page.selectMainCurrency(code);
        ASSERT_TRUE(idle(page));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !store().isSaving(); }, 15000));
    }
    const model::CreditLine& card() { return store().state()->creditLines.first(); }

    currency::FxContext fx;
    std::unique_ptr<store::PriceService> prices;
    std::unique_ptr<store::FxHistory> history;
};

}  // namespace

TEST_F(CurrencySettingsTest, ExactSwitchCopiesTheDocumentFirstThenKeepsAmountsInTheMainCurrency)
{
    CurrencySettings page(context(), services());
    EXPECT_FALSE(page.showsExactCard());  // a rupiah display needs no switch
    choose(page, kUsd);
    EXPECT_EQ(locale::AmountDisplayStore::shared().currencyCode(), kUsd);
    EXPECT_EQ(store().state()->mainCurrency, kUsd);
    EXPECT_FALSE(page.error());
    ASSERT_TRUE(page.showsExactCard());
    ASSERT_NE(page.findChild<QWidget*>(QStringLiteral("exactCurrencyCard")), nullptr);

    pressConfirm(page.askExactSwitch());
    ASSERT_TRUE(idle(page));
    ASSERT_TRUE(QTest::qWaitFor([&] { return card().currency.has_value(); }, 15000));
    EXPECT_FALSE(page.error());
    EXPECT_EQ(card().currency, kUsd);
    EXPECT_EQ(card().currencyLimit, 1000);
    EXPECT_EQ(card().transactions.first().currencyAmount, 100);
    EXPECT_EQ(card().totalLimit, 16'250'000);  // base amounts stay
    EXPECT_FALSE(page.showsExactCard());

    // The safety copy sits in the per-user data folder and holds the document as it was before.
    const QStringList written = backups();
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written.first().startsWith(QStringLiteral("before-USD-")));
    EXPECT_TRUE(QDir(store::currencySwitchBackupFolder()).absolutePath().startsWith(server::LocalAccountStorage::baseDirectory()));
    QFile file(QDir(store::currencySwitchBackupFolder()).filePath(written.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto archive = platform::decodeJson<model::BackupArchive>(file.readAll());
    ASSERT_TRUE(archive);
    ASSERT_EQ(archive->data.creditLines.size(), 1);
    EXPECT_FALSE(archive->data.creditLines.first().currency);
    EXPECT_FALSE(archive->data.creditLines.first().transactions.first().currencyAmount);
}

TEST_F(CurrencySettingsTest, ASafetyCopyThatCannotBeWrittenStopsTheSwitch)
{
    CurrencySettings page(context(), services());
    choose(page, kUsd);
    ASSERT_TRUE(page.showsExactCard());
    // Something that is not a folder stands where the copies go.
    const QString folder = store::currencySwitchBackupFolder();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).absolutePath()));
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const model::AppData before = *store().state();

    pressConfirm(page.askExactSwitch());
    ASSERT_TRUE(idle(page));
    EXPECT_EQ(page.error(), QStringLiteral("nav.saveNotReady"));
    auto* shown = page.findChild<QLabel*>(QStringLiteral("currencyError"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), QStringLiteral("Your data is still loading. Wait a moment, then try saving again."));
    QTest::qWait(200);  // nothing may arrive late either
    EXPECT_EQ(store().state()->creditLines, before.creditLines);
    EXPECT_EQ(store().state()->mainCurrency, kUsd);
    EXPECT_TRUE(page.showsExactCard());
}

TEST_F(CurrencySettingsTest, DemonstrationModeAsksTheServerForNoPrice)
{
    // Every price request would reach this server instead of the development one.
    testsupport::FakeHttpServer prices{[](const auto&) { return testsupport::FakeHttpServer::reply(200, "{\"quotes\":[]}"); }};
    platform::SessionKeychain otherKeychain{std::make_shared<platform::InMemorySecretStore>(), QStringLiteral("test.demo")};
    server::APIClient pricesClient(prices.url(), otherKeychain);
    store::PriceService demoPrices(pricesClient, QString());
    store::FxHistory demoHistory(demoPrices, pricesClient, QString(), fx);
    QTemporaryDir folder;
    auto demo = std::make_unique<store::AppDataStore>(*client, model->storeEffects(), folder.path());
    demo->replaceState(model::AppData::empty().withCreditLines({rupiahCard()}));
    model->showDemo(std::move(demo));
    store::saveAddedCurrencyCodes({QStringLiteral("SGD")});

    CurrencySettings page(context(), {&demoPrices, &demoHistory, &fx});
    EXPECT_EQ(page.yourCurrencies(), QStringList{QStringLiteral("SGD")});
    // Without a rate held, no currency can be chosen.
    page.selectMainCurrency(kUsd);
    ASSERT_TRUE(idle(page));
    EXPECT_EQ(page.error(), QStringLiteral("audit.currencyUnavailable"));
    EXPECT_EQ(locale::AmountDisplayStore::shared().currencyCode(), QStringLiteral("IDR"));
    page.addCurrency(QStringLiteral("chf"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.rateCurrency() == QStringLiteral("CHF"); }, 5000));

    // With the rates held from before, the choice and the switch work on the local document.
    model::assets::Quote usd;
    usd.symbol = QStringLiteral("fx:USD");
    usd.kind = model::InstrumentKind::fx;
    usd.price = 16000;
    demoPrices.setQuotes({{usd.symbol, usd}});
    fx.update([](currency::FxRates rates) {
        rates.today.insert(QStringLiteral("USD"), 16000);
        return rates;
    });
    choose(page, kUsd);
    EXPECT_FALSE(page.error());
    EXPECT_EQ(store().state()->mainCurrency, kUsd);
    pressConfirm(page.askExactSwitch());
    ASSERT_TRUE(idle(page));
    EXPECT_EQ(card().currency, kUsd);
    EXPECT_EQ(card().currencyLimit, 1015.63);
    EXPECT_EQ(backups().size(), 1);

    QTest::qWait(200);
    EXPECT_TRUE(prices.requests().isEmpty());
}

TEST_F(CurrencySettingsTest, SearchSelectionFailuresAndTheOffer)
{
    CurrencySettings page(context(), services());
    const auto listed = [&] {
        QStringList codes;
        for (const auto& row : page.currencyList()->rows()) codes.append(row.code);
        return codes;
    };
    page.searchField()->setText(QStringLiteral(" \t "));  // blanks count as no search
    EXPECT_TRUE(page.showsMainSection());
    EXPECT_EQ(listed().size(), 154);
    page.searchField()->setText(QStringLiteral("usd"));
    EXPECT_FALSE(page.showsMainSection());
    EXPECT_TRUE(listed().contains(kUsd));
    page.searchField()->setText(QStringLiteral("rupiah"));  // by the name
    EXPECT_EQ(listed(), QStringList{QStringLiteral("IDR")});
    page.searchField()->setText(QStringLiteral("zzzz"));
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(page.findChild<QLabel*>(QStringLiteral("noCurrencyMatch"))->isVisibleTo(&page));
    EXPECT_FALSE(page.currencyListView()->isVisibleTo(&page));
    page.searchField()->clear();

    // A currency whose rate cannot be had changes nothing; the rows are usable again afterwards.
    testRoute("fail", {{"symbol", "fx:CHF"}});
    page.selectMainCurrency(QStringLiteral("CHF"));
    EXPECT_FALSE(page.currencyList()->rows().first().enabled);
    ASSERT_TRUE(idle(page));
    EXPECT_EQ(page.error(), QStringLiteral("audit.currencyUnavailable"));
    EXPECT_EQ(locale::AmountDisplayStore::shared().currencyCode(), QStringLiteral("IDR"));
    EXPECT_TRUE(page.currencyList()->rows().first().enabled);
    choose(page, QStringLiteral("IDR"));  // always possible; the failure goes with the next choice
    EXPECT_FALSE(page.error());

    // From the keyboard: Return on a row of the table chooses it.
    page.searchField()->setText(QStringLiteral("us dollar"));
    auto* list = page.currencyListView();
    const auto usdRow = std::find_if(page.currencyList()->rows().begin(), page.currencyList()->rows().end(),
                                     [&](const auto& row) { return row.code == kUsd; });
    ASSERT_NE(usdRow, page.currencyList()->rows().end());
    list->setCurrentIndex(list->model()->index(int(usdRow - page.currencyList()->rows().begin()), 0));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(idle(page));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store().isSaving(); }, 15000));
    EXPECT_EQ(locale::AmountDisplayStore::shared().currencyCode(), kUsd);
    page.searchField()->clear();

    // "Not now" hides the offer for this account, also on the next page.
    ASSERT_TRUE(page.showsExactCard());
    page.findChild<ui::PNCapsuleButton*>(QStringLiteral("exactLater"))->click();
    EXPECT_FALSE(page.showsExactCard());
    EXPECT_TRUE(platform::UserDefaults::standard().boolValue(settings::exactDismissedKey(), false));
    EXPECT_TRUE(settings::exactDismissedKey().endsWith(server::LocalAccountStorage::activeAccountKeyOrSignedOut()));
    CurrencySettings again(context(), services());
    EXPECT_FALSE(again.showsExactCard());

    // Added codes are listed with their rate rows; removing one that the data do not use drops it.
    page.addCurrency(QStringLiteral("jpy"));
    EXPECT_EQ(store::loadAddedCurrencyCodes(), QStringList{QStringLiteral("JPY")});
    EXPECT_TRUE(page.yourCurrencies().contains(QStringLiteral("JPY")));
    EXPECT_NE(page.findChild<QWidget*>(QStringLiteral("rateRow.JPY")), nullptr);
    page.addCurrency(kUsd);  // the main currency is never added
    EXPECT_EQ(store::loadAddedCurrencyCodes(), QStringList{QStringLiteral("JPY")});
    page.removeCurrency(QStringLiteral("JPY"));
    EXPECT_TRUE(store::loadAddedCurrencyCodes().isEmpty());
    EXPECT_FALSE(page.yourCurrencies().contains(QStringLiteral("JPY")));
    // The test's price service goes with the test: let the page's requests end first.
    EXPECT_TRUE(idle(page));
    EXPECT_TRUE(idle(again));
}

}  // namespace currencySettingsTest

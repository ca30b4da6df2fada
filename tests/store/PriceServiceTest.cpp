/*
 * Runs the price and rate services against a test server and checks what is sent, what is held in
 * memory and what reaches the disk. A test scripts the server's answers by symbol with testRoute,
 * waits for a call with run, then reads the logged requests and the service's state. Calling
 * makeServices stands in for a restart, so whatever is still known afterwards has to come from
 * files. The display settings, the active account key and the shared exchange quotes live outside
 * the services and outlast that restart, so tests change them explicitly.
 */
#include "currency/MoneyText.h"
#include "model/assets/Valuation.h"
#include "platform/UserDefaults.h"
#include "server/LocalAccountStorage.h"
#include "store/PricesTestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

namespace priceServiceTest {

using namespace storetest;
using pennrook::model::Asset;
using pennrook::model::AssetInstrument;
using pennrook::model::AssetPricingMode;
using pennrook::model::InstrumentKind;
using pennrook::store::PriceService;

namespace {

// Builds an automatically priced asset whose value is left unset, so a test can tell when a
// refresh has filled it in. The id doubles as the name, and the category is the same for each
// kind, currency holdings included.
Asset holding(const char* id, InstrumentKind kind, const char* symbol, double units)
{
    Asset a;
    a.id = QString::fromUtf8(id);
    a.name = a.id;
    a.category = QStringLiteral("stocks");
    a.updatedAt = QStringLiteral("2025-01-01");
    AssetInstrument instrument;
    instrument.kind = kind;
    instrument.symbol = QString::fromUtf8(symbol);
    instrument.name = a.id;
    a.instrument = instrument;
    a.units = units;
    a.pricing = AssetPricingMode::automatic;
    return a;
}

// True when the file exists and grants nothing to group or others; the owner's own bits are not
// looked at. The existence check matters because a missing file reports no permissions and would
// otherwise pass.
bool ownerOnly(const QString& path)
{
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                        | QFile::ExeOther;
    return QFileInfo::exists(path) && (QFile::permissions(path) & others) == QFile::Permissions();
}

// Creates the parent directories first, because a test may write here before a service has saved
// anything. The function has to return void for ASSERT_TRUE to compile, and a failed open leaves
// this helper but not the calling test.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// A file that cannot be opened gives the same empty result as an empty one, so compare against
// non-empty content.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The key becomes the first character repeated 64 times, so "a" and "b" give two distinct
// accounts. A running service is told by accountChanged; a rebuilt one picks the account up at its
// start.
void activateAccount(const char* digit)
{
    pennrook::platform::UserDefaults::standard().setString(pennrook::server::LocalAccountStorage::kActiveAccountKey,
                                                          QString(64, QLatin1Char(*digit)));
}

}  // namespace

TEST_F(PricesTest, GivenSymbolsGoOutInSortedBatchesOfAHundredAndAFailureKeepsNothing)
{
    QStringList symbols;
    // Built from S249 down to S000, so sending them in the given order would fail the check below.
    // The zero padding makes text order equal number order: S002 sorts before S010.
    for (int i = 249; i >= 0; --i) symbols.append(QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0')));
    testRoute("quote", {{"symbol", "S001"}, {"price", 5}});
    run(prices->refresh(symbols));

    const auto gets = requestsTo("/api/prices");
    ASSERT_EQ(gets.size(), 3);
    QStringList sent;
    // Joining the batches in request order lets one comparison catch a lost, repeated or misplaced
    // symbol, across batch borders too.
    for (const auto& g : gets) sent += texts(g.at("symbols"));
    EXPECT_EQ(texts(gets[0].at("symbols")).size(), 100);
    EXPECT_EQ(texts(gets[1].at("symbols")).size(), 100);
    EXPECT_EQ(texts(gets[2].at("symbols")).size(), 50);
    QStringList sorted = symbols;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sent, sorted);
    EXPECT_EQ(prices->quotes().value(QStringLiteral("S001")).price, 5);
    EXPECT_FALSE(prices->lastError());
    EXPECT_TRUE(ownerOnly(pricesFile()));

    // Asked again, the priced symbol is not sent; a failing second batch keeps none of the call's quotes.
    makeServices();
    EXPECT_EQ(prices->quotes().value(QStringLiteral("S001")).price, 5);  // from the cache file
    // The reset clears the request log as well as the routes, so the count below covers the second
    // call alone.
    testRoute("reset");
    testRoute("quote", {{"symbol", "S002"}, {"price", 7}});
    // S002 falls in the first batch and S150 in the second, whether or not S001 is left out: the
    // second batch then runs from S101 to S200 instead of S100 to S199. The good quote therefore
    // arrives before the failure and still has to be dropped.
    testRoute("fail", {{"symbol", "S150"}});
    run(prices->refresh(symbols));
    EXPECT_EQ(requestsTo("/api/prices").size(), 2);  // the third batch is never sent
    EXPECT_FALSE(prices->quotes().contains(QStringLiteral("S002")));
    EXPECT_TRUE(prices->lastError());
}

TEST_F(PricesTest, ASymbolHoldingACommaIsNeverSentAndSearchTextArrivesWhole)
{
    run(prices->refresh({QStringLiteral("BBCA,BBRI")}));
    EXPECT_TRUE(requestsTo("/api/prices").isEmpty());

    // The space, &, # and ? all have a meaning in a URL. Unescaped, the & would end the parameter
    // after "S" and the # would cut off the rest.
    const auto hits = run(prices->search(QStringLiteral("S&P 500 #1?"), QStringLiteral("stock_us")));
    ASSERT_TRUE(hits.has_value());
    const auto searches = requestsTo("/api/instruments/search");
    ASSERT_EQ(searches.size(), 1);
    EXPECT_EQ(searches[0].at("q").as_string(), "S&P 500 #1?");
    // A search that matches nothing is a success holding an empty list; a failed one holds no
    // value at all.
    EXPECT_TRUE(hits->isEmpty());
    const auto found = run(prices->search(QStringLiteral("s&p"), QStringLiteral("stock_us")));
    ASSERT_TRUE(found.has_value());
    // Without this check an empty list would let the loop below pass without comparing anything.
    ASSERT_FALSE(found->isEmpty());
    for (const auto& h : *found) EXPECT_EQ(h.kind, InstrumentKind::stockUs);

    const auto points = run(prices->history(QStringLiteral("fx:USD"), 30));
    ASSERT_EQ(points.size(), 30);
    EXPECT_LT(points.first().date, points.last().date);
    EXPECT_EQ(requestsTo("/api/prices/history").last().at("days").as_int64(), 30);
    testRoute("fail", {{"symbol", "fx:USD"}});
    // History reports a failure as an empty list, so its caller cannot tell one from a symbol
    // without points.
    EXPECT_TRUE(run(prices->history(QStringLiteral("fx:USD"), 30)).isEmpty());
    EXPECT_FALSE(prices->lastError());  // history and search never touch it
}

TEST_F(PricesTest, OneMalformedQuoteFailsTheWholeRefreshAndChangesNothing)
{
    // Two holdings, so that the quote for BBCA is good while the one for AAPL is broken; the good
    // one must not be kept either.
    const AppData document = AppData::empty().withAssets(
        {holding("bca", InstrumentKind::stockId, "BBCA", 100), holding("apple", InstrumentKind::stockUs, "AAPL", 2)});
    auto store = storeWith(document);
    testRoute("malformed", {{"symbol", "AAPL"}});
    run(prices->refreshAll(store.get(), false));
    EXPECT_TRUE(prices->lastError());
    EXPECT_FALSE(prices->isRefreshing());
    EXPECT_TRUE(prices->quotes().isEmpty());
    EXPECT_FALSE(prices->fetchedAt());
    EXPECT_EQ(*store->state(), document);
    EXPECT_FALSE(QFileInfo::exists(pricesFile()));

    // Without the broken quote the refresh stores every quote (and the dollar rate the US stock
    // needs) and writes the new values into the assets.
    testRoute("reset");
    run(prices->refreshAll(store.get(), true));
    EXPECT_FALSE(prices->lastError());
    EXPECT_TRUE(prices->quotes().contains(QStringLiteral("fx:USD")));
    EXPECT_EQ(requestsTo("/api/prices").first().at("method").as_string(), "POST");
    // The asset values can land in the store after refreshAll has finished, hence the polling. The
    // holding starts without a value, so anything above zero shows the write arrived.
    ASSERT_TRUE(eventually([&] { return store->state()->assets[0].value > 0; }));
    EXPECT_EQ(store->state()->assets[0].value, *prices->quotes().value(QStringLiteral("BBCA")).price * 100);
}

TEST_F(PricesTest, AutomaticRefreshWaitsThreeHundredSecondsPerDisplayCurrency)
{
    QDateTime now(QDate(2025, 3, 10), QTime(9, 0), QTimeZone::utc());
    // The clock captures the local variable by reference, so moving now forward moves the
    // service's time without waiting. The variable has to outlive the calls that read it.
    prices->setNowForTesting([&now] { return now; });
    auto store = storeWith(AppData::empty().withAssets({holding("bca", InstrumentKind::stockId, "BBCA", 1)}));
    const auto refreshes = [&] { return requestsTo("/api/prices").size(); };

    run(prices->refreshIfStale(store.get()));
    EXPECT_EQ(refreshes(), 1);
    now = now.addSecs(299);
    run(prices->refreshIfStale(store.get()));
    EXPECT_EQ(refreshes(), 1);
    // 299 + 1 makes exactly 300 seconds, so the limit itself already counts as stale.
    now = now.addSecs(1);
    run(prices->refreshIfStale(store.get()));
    EXPECT_EQ(refreshes(), 2);
    // No time passes here: the change of display currency alone makes the prices due again.
    pennrook::locale::AmountDisplayStore::shared().setCurrencyCode(QStringLiteral("USD"));
    run(prices->refreshIfStale(store.get()));
    EXPECT_EQ(refreshes(), 3);
    EXPECT_EQ(prices->refreshedCurrency(), QStringLiteral("USD"));

    // After a restart the first automatic refresh always runs.
    makeServices();
    // The rebuilt service does not carry the earlier test clock, so it is set again. Time and
    // currency are both unchanged since the third refresh, which leaves the restart as the reason
    // for the fourth.
    prices->setNowForTesting([&now] { return now; });
    run(prices->refreshIfStale(store.get()));
    EXPECT_EQ(refreshes(), 4);
}

TEST_F(PricesTest, AStaleQuoteIsKeptAndMarksTheValuationStale)
{
    testRoute("stale", {{"symbol", "BBCA"}});
    run(prices->refresh({QStringLiteral("BBCA")}));
    const auto q = prices->quotes().value(QStringLiteral("BBCA"));
    EXPECT_TRUE(q.isStale());
    ASSERT_TRUE(q.price);
    // A stale quote still carries a price, so the holding gets a valuation, marked stale, rather
    // than none.
    const auto v = prices->valuation(holding("bca", InstrumentKind::stockId, "BBCA", 10));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->status, pennrook::model::assets::Valuation::Status::stale);
}

// Money held in a currency the user set a rate for is worth that rate, beside the server's quote,
// from the moment the document's own rates reach the rates; without one it is worth the quote.
TEST_F(PricesTest, AValuationTakesTheOwnRateOfTheDocumentBesideTheQuote)
{
    testRoute("quote", {{"symbol", "fx:USD"}, {"price", 16133.6}});
    run(prices->refresh({QStringLiteral("fx:USD")}));
    const Asset dollars = holding("usd", InstrumentKind::fx, "fx:USD", 250);
    const auto valueOf = [&] {
        const auto v = prices->valuation(dollars);
        // -1 stands for no valuation and cannot equal an expected amount.
        return v ? v->value : -1.0;
    };
    // 250 x 16,133.6 = 4,033,400.
    EXPECT_EQ(valueOf(), 4'033'400);

    pennrook::model::AppData document = pennrook::model::AppData::empty();
    document.currencyRates = QMap<QString, double>{{QStringLiteral("USD"), 15'968.42}};
    // The rate reaches the valuation through the history service, with no new price request: 250 x
    // 15,968.42 = 3,992,105.
    history->applyDocumentCurrencies(document);
    EXPECT_EQ(valueOf(), 3'992'105);
    const auto updates = prices->pendingUpdates({dollars});
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(updates.front().valuation.fxRate, 15'968.42);

    document.currencyRates.reset();
    history->applyDocumentCurrencies(document);
    EXPECT_EQ(valueOf(), 4'033'400);
}

TEST_F(PricesTest, DismissalsBelongToTheAccountThatMadeThem)
{
    testRoute("quote", {{"symbol", "BBCA"}, {"price", 10000}});
    run(prices->refresh({QStringLiteral("BBCA")}));
    const QList<Asset> assets{holding("bca", InstrumentKind::stockId, "BBCA", 100)};

    activateAccount("a");
    prices->accountChanged();
    ASSERT_EQ(prices->pendingUpdates(assets).size(), 1);
    prices->ignore(QStringLiteral("bca"), assets);
    EXPECT_TRUE(prices->pendingUpdates(assets).isEmpty());
    // The path is taken while account "a" is active, since the directory belongs to the active
    // account.
    const QString file = pennrook::server::LocalAccountStorage::accountDirectory() + QStringLiteral("/price-dismissals.json");
    EXPECT_TRUE(ownerOnly(file));

    // Another account, or nobody, sees none of them; the shared cache holds none.
    activateAccount("b");
    prices->accountChanged();
    EXPECT_TRUE(prices->ignored().isEmpty());
    EXPECT_EQ(prices->pendingUpdates(assets).size(), 1);
    pennrook::platform::UserDefaults::standard().remove(pennrook::server::LocalAccountStorage::kActiveAccountKey);
    prices->accountChanged();
    EXPECT_TRUE(prices->ignored().isEmpty());
    QFile shared(pricesFile());
    ASSERT_TRUE(shared.open(QIODevice::ReadOnly));
    // The shared price cache has an "ignored" member of its own, which must stay empty even after
    // account "a" has dismissed an update.
    EXPECT_TRUE(shared.readAll().contains("\"ignored\":{}"));

    activateAccount("a");
    makeServices();
    EXPECT_EQ(prices->ignored().size(), 1);
}

TEST_F(PricesTest, DamagedPriceFilesAreSetAsideBeforeTheNextSaveAndNoLinkIsWrittenThrough)
{
    activateAccount("a");
    const QString dismissals = pennrook::server::LocalAccountStorage::accountDirectory() + QStringLiteral("/price-dismissals.json");
    QTemporaryDir elsewhere;
    const QString notes = elsewhere.filePath(QStringLiteral("notes.txt"));
    writeBytes(notes, "the user's own notes");
    // "prices.json" is a link to a file of the user's; the other two were cut short.
    QDir().mkpath(QFileInfo(pricesFile()).absolutePath());
    // The link needs its directory to exist already, hence the mkpath before it. Its target is not
    // JSON, so the service finds the cache unreadable, and a save through the link would overwrite
    // the user's notes.
    ASSERT_TRUE(QFile::link(notes, pricesFile()));
    const QByteArray damagedHistory = R"({"rates":{"USD":{"2025-01-02":16)";
    const QByteArray damagedDismissals = R"({"ignored":{"bca":"2025-)";
    writeBytes(historyFile(), damagedHistory);
    writeBytes(dismissals, damagedDismissals);

    makeServices();
    prices->accountChanged();
    EXPECT_TRUE(prices->ignored().isEmpty());
    testRoute("quote", {{"symbol", "BBCA"}, {"price", 10000}});
    // The three calls from here on each save one of the files: the refresh writes the prices,
    // ignore the dismissals, and save the rate history. The quote has to come first, as the
    // dismissal concerns the value it gives.
    run(prices->refresh({QStringLiteral("BBCA")}));
    prices->ignore(QStringLiteral("bca"), {holding("bca", InstrumentKind::stockId, "BBCA", 100)});
    history->save();

    struct Case {
        QString file;
        QByteArray keptBytes;
    };
    for (const Case& c : {Case{pricesFile(), "the user's own notes"}, Case{historyFile(), damagedHistory},
                          Case{dismissals, damagedDismissals}}) {
        SCOPED_TRACE(c.file.toStdString());
        const QFileInfo info(c.file);
        // For prices.json the pattern is "prices.unreadable-*.json". Exactly one match is
        // expected, so a damaged file is set aside once, not again at each save.
        const QStringList kept = info.dir().entryList({info.completeBaseName() + QStringLiteral(".unreadable-*.json")},
                                                      QDir::Files | QDir::System);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(bytesOf(info.dir().filePath(kept.first())), c.keptBytes);
        // The new file is the service's own: a plain owner-only file in its place.
        EXPECT_FALSE(QFileInfo(c.file).isSymLink());
        EXPECT_TRUE(ownerOnly(c.file));
        EXPECT_TRUE(bytesOf(c.file).startsWith('{'));
    }
    EXPECT_EQ(bytesOf(notes), "the user's own notes");

    // What the new files hold reads back at the next start.
    makeServices();
    EXPECT_EQ(prices->ignored().size(), 1);
    EXPECT_TRUE(prices->quotes().contains(QStringLiteral("BBCA")));
}

TEST_F(PricesTest, AReplyWithoutItsListCountsAsAFailedRequest)
{
    // History and search hand the failure to their caller alone.
    testRoute("broken", {{"symbol", "fx:USD"}});
    // The search is matched by its text, so this route breaks the query "bca" below and leaves the
    // symbol BBCA alone.
    testRoute("broken", {{"symbol", "bca"}});
    EXPECT_TRUE(run(prices->history(QStringLiteral("fx:USD"), 30)).isEmpty());
    EXPECT_FALSE(run(prices->search(QStringLiteral("bca"), QStringLiteral("stock_id"))).has_value());
    EXPECT_FALSE(prices->lastError());
    // The rate history asks again on its next run.
    EXPECT_FALSE(run(history->fetchHistory({QStringLiteral("USD")}, 400)));
    // Recording the fetch day despite the failure would make the currency look up to date and hold
    // back the next attempt.
    EXPECT_FALSE(history->data().fetchedOn.contains(QStringLiteral("USD")));

    // Quotes: nothing of the call is kept, whichever refresh asked.
    testRoute("broken", {{"symbol", "BBCA"}});
    run(prices->refresh({QStringLiteral("BBRI"), QStringLiteral("BBCA")}));
    EXPECT_TRUE(prices->lastError());
    EXPECT_TRUE(prices->quotes().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pricesFile()));

    const AppData document = AppData::empty().withAssets({holding("bca", InstrumentKind::stockId, "BBCA", 100)});
    auto store = storeWith(document);
    // Both passes start from the same state, because the failed one before must leave the document
    // and the quotes as they were.
    for (const bool force : {false, true}) {
        run(prices->refreshAll(store.get(), force));
        EXPECT_TRUE(prices->lastError()) << force;
        EXPECT_FALSE(prices->isRefreshing()) << force;
        EXPECT_FALSE(prices->fetchedAt()) << force;
        EXPECT_TRUE(prices->quotes().isEmpty()) << force;
        EXPECT_EQ(*store->state(), document) << force;
    }
}

TEST_F(PricesTest, MoneyTextTurnsToDollarsOnceTheServersQuoteArrives)
{
    auto& display = pennrook::locale::AmountDisplayStore::shared();
    // The display store is shared by the whole process, so the old settings are put back at the
    // end. An ASSERT in between would return early and skip that, which is why the checks here are
    // EXPECTs.
    const bool symbolBefore = display.showCurrencySymbol(), decimalsBefore = display.showDecimals();
    display.setShowCurrencySymbol(true);
    display.setShowDecimals(true);
    testRoute("quote", {{"symbol", "fx:USD"}, {"price", 16000}});

    struct Case {
        double base;
        const char *rupiah, *dollars;
    };
    // At 16,000 rupiah to the dollar, 160,000 gives 10 and -2,456,000 gives -153.5, with the sign
    // before the symbol. Half a rupiah is about 0.00003 dollars and rounds to $0.00.
    const Case cases[] = {
        {160000, "Rp160,000.00", "$10.00"},
        {-2456000, "-Rp2,456,000.00", "-$153.50"},
        {1e9, "Rp1,000,000,000.00", "$62,500.00"},
        {0.5, "Rp0.50", "$0.00"},
    };
    const auto texts = [&] {
        QStringList out;
        for (const auto& c : cases) out.append(pennrook::currency::formatMoney(c.base));
        return out;
    };
    QStringList rupiah, dollars;
    for (const auto& c : cases) {
        rupiah.append(QString::fromUtf8(c.rupiah));
        dollars.append(QString::fromUtf8(c.dollars));
    }

    EXPECT_EQ(texts(), rupiah);
    // The dollar chosen before its quote is known: still rupiah, never dollars at a guessed rate.
    display.setCurrencyCode(QStringLiteral("USD"));
    // The code reported is the one amounts are really shown in, which differs from the chosen one
    // while its rate is missing.
    EXPECT_EQ(pennrook::currency::displayCurrencyCode(), QStringLiteral("IDR"));
    EXPECT_EQ(texts(), rupiah);
    run(prices->refresh({}));  // the display currency's rate is always asked for
    EXPECT_EQ(texts(), dollars);
    // A restart finds the quote in the cache before any request.
    pennrook::currency::FxQuotes::shared().setQuotes({});
    makeServices();
    EXPECT_EQ(texts(), dollars);

    display.setShowCurrencySymbol(symbolBefore);
    display.setShowDecimals(decimalsBefore);
}

}  // namespace priceServiceTest

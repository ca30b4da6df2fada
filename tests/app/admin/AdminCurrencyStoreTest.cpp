/*
 * Checks how AdminCurrencyStore chooses a currency, fetches and caches a dollar quote priced in
 * rupiah, and reports a rate it could not renew. Stored preferences are written before make(),
 * because the store is expected to hold the saved currency and quote as soon as it exists.
 * Refreshes go through the store to the fake server, whose request list shows whether a fetch took
 * place. In the refresh tests, caches written by hand carry other prices than the served 16250, so
 * the price tells where a quote came from.
 */
#include "AdminFakeApps.h"

#include "app/admin/AdminCurrencyStore.h"
#include "support/Await.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace adminCurrencyStoreTest {

using namespace adminFakeApps;
using namespace pennrook::model::admin;
using testsupport::run;

// The price goes in without quotation marks, so "0" or "16400.5" reaches the store as a JSON
// number. The closing brace is added last because asOf is optional; a null pointer leaves that
// member out instead of writing a null.
QByteArray quoteJson(const char* symbol, const char* currency, const char* status, const char* price,
                     const char* asOf = nullptr)
{
    QString text = QStringLiteral(R"({"symbol": "%1", "currency": "%2", "source": "fx", "status": "%3", "price": %4)")
                       .arg(QString::fromLatin1(symbol), QString::fromLatin1(currency), QString::fromLatin1(status),
                            QString::fromLatin1(price));
    if (asOf) text += QStringLiteral(R"(, "asOf": "%1")").arg(QString::fromLatin1(asOf));
    return (text + u'}').toUtf8();
}

QByteArray quotesReply(const QList<QByteArray>& quotes)
{
    return "{\"quotes\": [" + quotes.join(", ") + "]}";
}

const QByteArray kOkQuote = quoteJson("fx:USD", "IDR", "ok", "16250");

// The store over a fake price route, preferences in a temporary folder and a clock the test moves.
struct Fixture {
    QTemporaryDir dir;
    pennrook::platform::UserDefaults defaults{dir.path() + QStringLiteral("/defaults.json")};
    QDateTime clock = QDateTime(QDate(2025, 3, 10), QTime(12, 0), QTimeZone::utc());
    FakeApp::Answer answer{200, quotesReply({kOkQuote})};
    // The answer is looked up at each request, so a test can replace it after make(). The lambda
    // holds this fixture's address, so a Fixture must stay where it was built.
    std::shared_ptr<FakeApp> server = std::make_shared<FakeApp>(
        QStringLiteral("Pennrook"), [this](const AdminConsoleRequest&) { return answer; });

    std::unique_ptr<AdminCurrencyStore> make()
    {
        // The store asks for the time through the fixture, so a clock moved later is seen at its
        // next call, and the store must not outlive the fixture.
        return std::make_unique<AdminCurrencyStore>(server, defaults, [this] { return clock; });
    }
    // Puts a cache in place without going through a store. The fetch time is written as seconds
    // with three decimals, which keeps milliseconds, because a test compares the age read back
    // exactly.
    void writeCache(const QByteArray& quote, const QDateTime& fetchedAt)
    {
        defaults.setData(QString::fromLatin1(AdminCurrencyStore::kQuoteKey),
                         "{\"quote\": " + quote + ", \"fetchedAt\": " +
                             QByteArray::number(adminReferenceSeconds(fetchedAt), 'f', 3) + "}");
    }
};

TEST(AdminCurrencyStore, ReadsTheChoiceOnlyFromItsExactCode)
{
    struct Case {
        std::optional<QString> stored;
        AdminCurrency expected;
    };
    // Neither case folding nor trimming is done: "usd" and " USD" count as no choice and give
    // rupiah, the same as a missing key.
    const Case cases[] = {
        {std::nullopt, AdminCurrency::idr}, {QStringLiteral("USD"), AdminCurrency::usd},
        {QStringLiteral("IDR"), AdminCurrency::idr}, {QStringLiteral("usd"), AdminCurrency::idr},
        {QStringLiteral(" USD"), AdminCurrency::idr},
    };
    for (const auto& c : cases) {
        Fixture f;
        if (c.stored) f.defaults.setString(QString::fromLatin1(AdminCurrencyStore::kCurrencyKey), *c.stored);
        EXPECT_EQ(f.make()->currency(), c.expected) << c.stored.value_or(QStringLiteral("(none)")).toStdString();
        // Reading never rewrites the preference.
        EXPECT_EQ(f.defaults.stringValue(QString::fromLatin1(AdminCurrencyStore::kCurrencyKey)), c.stored);
    }
}

TEST(AdminCurrencyStore, StartsFromACachedUsableQuoteWhateverItsAge)
{
    struct Case {
        const char* name;
        QByteArray cache;  // empty: written from `quote`
        QByteArray quote;
        qint64 ageSeconds;
        bool used;
        bool lastAvailable;
    };
    // Being usable and being current are separate. A week-old ok quote (604800 seconds) and a
    // stale one of 60 seconds are both taken but flagged as the last available rate, while an
    // error status, a zero price or a symbol in lower case leaves the store with no quote at all.
    const Case cases[] = {
        {"fresh", {}, kOkQuote, 60, true, false},
        {"a week old", {}, kOkQuote, 7 * 86400, true, true},
        {"stale", {}, quoteJson("fx:USD", "IDR", "stale", "16000"), 60, true, true},
        {"error status", {}, quoteJson("fx:USD", "IDR", "error", "16000"), 60, false, false},
        {"zero price", {}, quoteJson("fx:USD", "IDR", "ok", "0"), 60, false, false},
        {"symbol in lower case", {}, quoteJson("fx:usd", "IDR", "ok", "16000"), 60, false, false},
        {"not JSON", "not json", {}, 0, false, false},
        {"without fetch time", R"({"quote": )" + kOkQuote + "}", {}, 0, false, false},
    };
    for (const auto& c : cases) {
        Fixture f;
        if (c.cache.isEmpty()) f.writeCache(c.quote, f.clock.addSecs(-c.ageSeconds));
        else f.defaults.setData(QString::fromLatin1(AdminCurrencyStore::kQuoteKey), c.cache);
        auto store = f.make();
        EXPECT_EQ(store->quote().has_value(), c.used) << c.name;
        EXPECT_EQ(store->usesLastAvailableRate(), c.lastAvailable) << c.name;
        if (c.used) {
            EXPECT_EQ(store->fetchedAt()->secsTo(f.clock), c.ageSeconds) << c.name;
        }
        // An unusable cache stays where it is.
        EXPECT_TRUE(f.defaults.dataValue(QString::fromLatin1(AdminCurrencyStore::kQuoteKey)).has_value()) << c.name;
    }
}

TEST(AdminCurrencyStore, UnforcedRefreshFetchesOnlyWhenTheQuoteIsDue)
{
    struct Case {
        const char* name;
        AdminCurrency currency;
        std::optional<qint64> cachedAgeSeconds;  // none: no cache
        const char* status;
        bool force;
        bool fetches;
    };
    // With rupiah chosen, not even force sends a request. For dollars the limit is inclusive:
    // 21540 seconds is still young, 21600 is due. A stale status makes a quote due after only 60
    // seconds, and force overrides a fresh one.
    const Case cases[] = {
        {"rupiah, forced", AdminCurrency::idr, std::nullopt, "ok", true, false},
        {"rupiah, old quote", AdminCurrency::idr, 86400, "ok", false, false},
        {"dollars, no quote", AdminCurrency::usd, std::nullopt, "ok", false, true},
        {"dollars, 5h59m", AdminCurrency::usd, 6 * 3600 - 60, "ok", false, false},
        {"dollars, exactly 6h", AdminCurrency::usd, 6 * 3600, "ok", false, true},
        {"dollars, stale and young", AdminCurrency::usd, 60, "stale", false, true},
        {"dollars, fresh, forced", AdminCurrency::usd, 60, "ok", true, true},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.defaults.setString(QString::fromLatin1(AdminCurrencyStore::kCurrencyKey), rawText(c.currency));
        if (c.cachedAgeSeconds)
            f.writeCache(quoteJson("fx:USD", "IDR", c.status, "16000"), f.clock.addSecs(-*c.cachedAgeSeconds));
        auto store = f.make();
        run(store->refresh(c.force));
        EXPECT_EQ(f.server->requests.size(), c.fetches ? 1 : 0) << c.name;
        EXPECT_FALSE(store->isRefreshing()) << c.name;
        if (!c.fetches) continue;
        const auto& request = f.server->requests.front();
        EXPECT_EQ(request.path, QStringLiteral("/api/prices")) << c.name;
        EXPECT_EQ(request.query, (QMap<QString, QString>{{QStringLiteral("symbols"), QStringLiteral("fx:USD")}})) << c.name;
        EXPECT_EQ(store->quote()->price, 16250) << c.name;
        EXPECT_EQ(store->fetchedAt(), f.clock) << c.name;
        EXPECT_FALSE(store->usesLastAvailableRate()) << c.name;
    }
}

TEST(AdminCurrencyStore, TakesTheFirstUsableQuoteAndCachesIt)
{
    Fixture f;
    f.defaults.setString(QString::fromLatin1(AdminCurrencyStore::kCurrencyKey), QStringLiteral("USD"));
    // The first quote is priced in the wrong currency and the second has an error status, so the
    // third wins with 16400.5; the fourth is just as usable but comes later.
    f.answer = {200, quotesReply({quoteJson("fx:USD", "USD", "ok", "1"), quoteJson("fx:USD", "IDR", "error", "15000"),
                                  quoteJson("fx:USD", "IDR", "ok", "16400.5", "2025-03-10T08:00:00Z"),
                                  quoteJson("fx:USD", "IDR", "ok", "17000")})};
    auto store = f.make();
    run(store->refresh(false));
    ASSERT_TRUE(store->quote().has_value());
    EXPECT_EQ(store->quote()->price, 16400.5);

    // A new store reads back the same quote and fetch time.
    f.clock = f.clock.addSecs(3600);
    auto again = f.make();
    EXPECT_EQ(again->quote(), store->quote());
    EXPECT_EQ(again->fetchedAt(), store->fetchedAt());
    // The quote is now 3600 seconds old, under the six-hour limit, so the count stays at the first
    // store's single request.
    run(again->refresh(false));
    EXPECT_EQ(f.server->requests.size(), 1);
}

TEST(AdminCurrencyStore, AFailedFetchKeepsTheOldQuoteAndIsRetriedUntilOneSucceeds)
{
    // Five ways to end up without a usable quote: an empty list, only an error quote, an
    // undecodable element, no list at all, and a refused request. The store must treat them alike.
    const FakeApp::Answer failures[] = {
        {200, quotesReply({})},
        {200, quotesReply({quoteJson("fx:USD", "IDR", "error", "15000")})},
        {200, R"({"quotes": [{"symbol": "fx:USD"}]})"},  // an element that does not decode
        {200, "{}"},
        {500, R"({"error": "Internal"})"},
    };
    for (const auto& failure : failures) {
        Fixture f;
        f.defaults.setString(QString::fromLatin1(AdminCurrencyStore::kCurrencyKey), QStringLiteral("USD"));
        f.writeCache(quoteJson("fx:USD", "IDR", "ok", "15900"), f.clock.addSecs(-60));
        auto store = f.make();
        const QByteArray cachedBefore = *f.defaults.dataValue(QString::fromLatin1(AdminCurrencyStore::kQuoteKey));
        f.answer = failure;
        // Force is needed because the cached quote is only 60 seconds old and would otherwise be
        // left alone.
        run(store->refresh(true));
        EXPECT_EQ(store->error(), AdminCurrencyStore::failureText()) << failure.body.toStdString();
        EXPECT_EQ(store->quote()->price, 15900);
        EXPECT_TRUE(store->usesLastAvailableRate());
        EXPECT_EQ(f.defaults.dataValue(QString::fromLatin1(AdminCurrencyStore::kQuoteKey)), cachedBefore);

        // The quote is young, but the failure makes the next unforced refresh try again.
        f.answer = {200, quotesReply({kOkQuote})};
        run(store->refresh(false));
        EXPECT_EQ(f.server->requests.size(), 2);
        EXPECT_FALSE(store->hasError());
        EXPECT_EQ(store->quote()->price, 16250);
        EXPECT_FALSE(store->usesLastAvailableRate());
    }
}

TEST(AdminCurrencyStore, TwoRefreshesAtOnceSendOneRequest)
{
    Fixture f;
    // The delay keeps the first request in flight while the second refresh is called. Both are
    // forced, so it is the running fetch, not the quote's age, that stops a second request.
    f.server->setDelay(20);
    f.defaults.setString(QString::fromLatin1(AdminCurrencyStore::kCurrencyKey), QStringLiteral("USD"));
    auto store = f.make();
    auto first = store->refresh(true);
    EXPECT_TRUE(store->isRefreshing());
    run(store->refresh(true));
    run(std::move(first));
    EXPECT_EQ(f.server->requests.size(), 1);
    EXPECT_FALSE(store->isRefreshing());
}

TEST(AdminCurrencyStore, ACancelledFetchSaysNothingAndChangesNothing)
{
    Fixture f;
    f.server->setDelay(50);
    f.defaults.setString(QString::fromLatin1(AdminCurrencyStore::kCurrencyKey), QStringLiteral("USD"));
    auto store = f.make();
    auto pending = store->refresh(true);
    store->cancel();
    // The task is still awaited after the cancel, so the coroutine has ended before the store and
    // the fixture are destroyed.
    run(std::move(pending));
    EXPECT_FALSE(store->hasError());
    EXPECT_FALSE(store->quote().has_value());
    EXPECT_FALSE(store->isRefreshing());
}

TEST(AdminCurrencyStore, SettingTheCurrencyAlwaysSavesItButSignalsOnlyAChange)
{
    Fixture f;
    auto store = f.make();
    QSignalSpy changed(store.get(), &pennrook::app::AdminCurrencyAccess::changed);
    // Rupiah is already the default, so nothing changes and no signal is sent, but the key goes
    // from absent to "IDR".
    store->setCurrency(AdminCurrency::idr);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(f.defaults.stringValue(QString::fromLatin1(AdminCurrencyStore::kCurrencyKey)), QStringLiteral("IDR"));
    store->setCurrency(AdminCurrency::usd);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(f.defaults.stringValue(QString::fromLatin1(AdminCurrencyStore::kCurrencyKey)), QStringLiteral("USD"));
    // Choosing dollars fetches nothing by itself.
    EXPECT_TRUE(f.server->requests.isEmpty());
}

}  // namespace adminCurrencyStoreTest

/*
 * Drives a real store against a scripted HTTP server and checks how push and pull answers change
 * its document, revisions, pending edits and errors. A test typically writes a cache file, lets
 * the store restore it, commits a bill and waits until saving has ended before it looks at the
 * store or at the request bodies the server recorded. The scripted push answer is shared state, so
 * a test sets it before the action that sends the push. Pull tests hold the server's answers
 * instead, so that a second load, an edit or a reset can happen while the request is still out.
 */
#include "StoreTestSupport.h"

#include "support/FakeHttpServer.h"

#include "server/ServerMessages.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <boost/json/parse.hpp>

namespace pushRepliesTest {

using namespace storetest;
using testsupport::FakeHttpServer;
using pennrook::model::SyncRevisions;
using pennrook::store::Cache;

namespace {

class PushReplies : public testsupport::TempHomeTest {
protected:
    void SetUp() override
    {
        device.signIn(QStringLiteral("token-1"));
        // The handler reads pushReply anew for every request, so assigning the field in mid-test
        // changes the next answer without installing another handler.
        server.setHandler([this](const FakeHttpServer::Request& r) {
            // Pulls get revision r1 and no state. A load answered this way still leaves a store
            // that had no cache with a document, which later tests rely on.
            if (r.method == "GET") return FakeHttpServer::reply(200, R"({"revisions":{"own":"r1"}})");
            return pushReply;
        });
    }
    std::unique_ptr<AppDataStore> restoredStore(std::optional<AppData> baseline) { return restoredStore(baseline, device); }
    // Builds a store whose cache holds bill "a" at revision r1 with nothing pending, so a push
    // seen later comes from the test's own commit. A null baseline stands for a cache that doesn't
    // know which document its edits were built on. The callers sign the device in first.
    std::unique_ptr<AppDataStore> restoredStore(std::optional<AppData> baseline, Device& on)
    {
        EXPECT_TRUE(pennrook::store::writeCacheFile(
            on.cacheFile(), Cache{withBills({"a"}), baseline, SyncRevisions{QStringLiteral("r1"), std::nullopt}, false, std::nullopt},
            false, QString()));
        auto store = on.makeStore();
        run(store->awaitCacheRestore());
        return store;
    }
    // Takes the last request of whatever method, so call it only once a push was the last thing
    // sent: a GET with an empty body would make the parser throw.
    boost::json::object lastPush() const
    {
        const QByteArray body = server.requests().last().body;
        return boost::json::parse(std::string_view(body.constData(), size_t(body.size()))).as_object();
    }
    // Skips pulls and later pushes, for tests where refusals lead to further requests. Gives an
    // empty object if no PUT has arrived.
    boost::json::object firstPush() const
    {
        for (const auto& r : server.requests())
            if (r.method == "PUT") return boost::json::parse(std::string_view(r.body.constData(), size_t(r.body.size()))).as_object();
        return {};
    }

    // Declared before the device, whose initializer needs the server's URL; members are built in
    // this order.
    FakeHttpServer server;
    Device device{server.url()};
    FakeHttpServer::Response pushReply = FakeHttpServer::reply(200, R"({"ok":true,"revisions":{"own":"r2"}})");
};

}  // namespace

TEST_F(PushReplies, AReplyThatSaysNotOkIsAFailureAndTheChangeStaysPending)
{
    // Status 200 with "ok" false: the body decides, not the status. The r2 and the state without
    // bills sent along must not be installed, hence the checks for r1 and for bills a and b below.
    pushReply = FakeHttpServer::reply(200, R"({"ok":false,"revisions":{"own":"r2"},"state":{"baseCurrency":"IDR"}})");
    auto store = restoredStore(withBills({"a"}));
    EXPECT_TRUE(run(store->commit(addBill("b"))));
    ASSERT_TRUE(eventually([&] { return !store->isSaving() && store->saveError(); }));
    EXPECT_EQ(store->saveError(), QStringLiteral("The sync didn't finish. Try again."));
    EXPECT_TRUE(store->hasPendingChanges());
    EXPECT_EQ(billIds(store->state()), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(store->revisions(), (SyncRevisions{QStringLiteral("r1"), std::nullopt}));
}

TEST_F(PushReplies, APushThatTimesOutIsOfflineAndTriedAgainInsteadOfDroppedAsCancelled)
{
    using namespace std::chrono_literals;
    // A second device on the same server with 300 ms limits, so that the hanging answer runs into
    // the timeout quickly.
    Device slow{server.url(), pennrook::server::APIClient::Timeouts{.standard = 300ms, .upload = 300ms, .auth = 300ms}};
    slow.signIn(QStringLiteral("token-1"));
    auto store = restoredStore(withBills({"a"}), slow);
    // An hour's delay keeps the automatic retry out of the test: the push that succeeds below is
    // the one retrySync() sends. The same hour is expected back from retryDelay().
    store->setRetryPolicyForTesting({.first = 1h, .cap = 1h});
    pushReply = FakeHttpServer::hanging();
    EXPECT_TRUE(run(store->commit(addBill("b"))));
    ASSERT_TRUE(eventually([&] { return store->isOffline() && !store->isSaving(); }));
    EXPECT_FALSE(store->saveError());
    EXPECT_TRUE(store->hasPendingChanges());
    EXPECT_EQ(store->retryDelay(), 1h);

    pushReply = FakeHttpServer::reply(200, R"({"ok":true,"revisions":{"own":"r2"}})");
    store->retrySync();
    ASSERT_TRUE(eventually([&] { return !store->hasPendingChanges() && !store->isSaving(); }));
    EXPECT_FALSE(store->isOffline());
    EXPECT_FALSE(store->retryDelay());
}

TEST_F(PushReplies, AReplyAskingForARefreshIsThePartnerConflict)
{
    // needsRefresh outweighs "ok": true, so the edit stays pending although the server reported
    // success.
    pushReply = FakeHttpServer::reply(200, R"({"ok":true,"needsRefresh":true,"revisions":{"own":"r2"}})");
    auto store = restoredStore(withBills({"a"}));
    EXPECT_TRUE(run(store->commit(addBill("b"))));
    ASSERT_TRUE(eventually([&] { return !store->isSaving() && store->saveError(); }));
    EXPECT_EQ(store->saveError(), QStringLiteral("Your partner's data changed. Reload before syncing again."));
    EXPECT_TRUE(pennrook::server::ServerMessages::isSyncConflict(*store->saveError()));
    EXPECT_TRUE(store->hasPendingChanges());
}

TEST_F(PushReplies, AnAcceptedPushWithoutStateInstallsThePushedDocument)
{
    auto store = restoredStore(withBills({"a"}));
    EXPECT_TRUE(run(store->commit(addBill("b"))));
    ASSERT_TRUE(eventually([&] { return !store->isSaving() && !store->hasPendingChanges(); }));
    // With no state in the answer, the document that was sent becomes the new baseline, and the
    // revision moves from r1 to the answer's r2.
    EXPECT_EQ(*store->baselineState(), *store->state());
    EXPECT_EQ(store->revisions(), (SyncRevisions{QStringLiteral("r2"), std::nullopt}));
    // The body carried the revisions and baseline it built on, and no keepMine.
    const auto body = lastPush();
    EXPECT_EQ(body.at("baseRevisions"), (boost::json::object{{"own", "r1"}}));
    EXPECT_TRUE(body.contains("baseState"));
    EXPECT_FALSE(body.contains("keepMine"));
}

TEST_F(PushReplies, KeepingMineWithoutABaselineSendsTheEmptyDocumentAsBase)
{
    pushReply = FakeHttpServer::reply(409, R"({"error":"Newer changes are available. Refresh before syncing again."})");
    auto store = restoredStore(std::nullopt);
    EXPECT_TRUE(run(store->commit(addBill("b"))));
    ASSERT_TRUE(eventually([&] { return !store->isSaving() && store->saveError(); }));
    // The edit's own push; the refusals that followed merged with the server's copy and sent
    // the merge on it, until the rounds ran out.
    EXPECT_FALSE(firstPush().contains("baseState"));

    // The server has to accept before keepMyChanges() runs, since that call sends the push
    // examined next.
    pushReply = FakeHttpServer::reply(200, R"({"ok":true,"revisions":{"own":"r3"}})");
    run(store->keepMyChanges());
    const auto body = lastPush();
    EXPECT_EQ(body.at("keepMine"), boost::json::value(true));
    // Both sides are compared as parsed JSON, so key order and spacing don't matter.
    const QByteArray empty = *pennrook::platform::encodeJson(AppData::empty());
    EXPECT_EQ(body.at("baseState"), boost::json::parse(std::string_view(empty.constData(), size_t(empty.size()))));
    EXPECT_FALSE(store->hasPendingChanges());
}

TEST_F(PushReplies, AnAnswerWithoutRevisionsIsIncompleteAndInstallsNothing)
{
    // A document without revisions gives later pushes nothing to name as their base, so the whole
    // answer is refused. The store starts without a cache here, and its state therefore stays
    // empty.
    server.setHandler([](const FakeHttpServer::Request&) {
        return FakeHttpServer::reply(200, R"({"state":{"baseCurrency":"IDR","bills":[]}})");
    });
    auto store = device.makeStore();
    run(store->load());
    EXPECT_EQ(store->loadError(), QStringLiteral("The sync didn't finish. Try again."));
    EXPECT_FALSE(store->state());
    EXPECT_FALSE(store->isLoading());
}

TEST_F(PushReplies, LoadsRunningTogetherShareOneRequest)
{
    // Holding starts before the loads, so the first request is certainly unanswered when the
    // second load begins.
    server.setHolding(true);
    auto store = device.makeStore();
    auto first = store->load();
    auto second = store->load();
    ASSERT_TRUE(eventually([&] { return server.heldCount() == 1; }));
    server.releaseHeld();
    run(std::move(first));
    run(std::move(second));
    EXPECT_EQ(server.requests().first().method, QByteArray("GET"));
    // Counted again after both loads have finished, which also rules out a second pull sent once
    // the first was answered.
    EXPECT_EQ(std::count_if(server.requests().cbegin(), server.requests().cend(), [](const auto& r) { return r.method == "GET"; }), 1);
    EXPECT_FALSE(store->loadTask().isValid());
    EXPECT_TRUE(store->state());
}

TEST_F(PushReplies, AnAnswerThatArrivesAfterAnEditIsDropped)
{
    auto store = restoredStore(withBills({"a"}));
    // The pull offers r9 and a document without bills, unlike anything the cache or the push
    // produces, so installing it would show in the bill list.
    server.setHandler([](const FakeHttpServer::Request& r) {
        if (r.method == "GET") return FakeHttpServer::reply(200, R"({"revisions":{"own":"r9"},"state":{"baseCurrency":"IDR"}})");
        return FakeHttpServer::reply(200, R"({"ok":true,"revisions":{"own":"r2"}})");
    });
    server.setHolding(true);
    auto load = store->load();
    ASSERT_TRUE(eventually([&] { return server.heldCount() == 1; }));
    // The commit has to come between the request's arrival and its release; this order makes the
    // answer older than the edit.
    EXPECT_TRUE(run(store->commit(addBill("b"))));
    server.releaseHeld();
    run(std::move(load));
    EXPECT_FALSE(store->isLoading());
    // A dropped answer doesn't count as a load, so no load time is recorded.
    EXPECT_FALSE(store->lastLoadedAt());
    ASSERT_TRUE(eventually([&] { return !store->isSaving() && !store->hasPendingChanges(); }));
    EXPECT_EQ(billIds(store->state()), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_F(PushReplies, ReloadingWhenStaleAsksOnlyAfterTheAgeHasPassed)
{
    auto clock = AppDataStore::Clock::now();
    auto store = device.makeStore();
    // The store reads the test's variable by reference, so adding to it moves time without
    // waiting. Ages at the calls: never loaded, pulls; 30 s, under the limit of 60, doesn't; 30 +
    // 60 = 90 s, pulls again.
    store->setClockForTesting([&] { return clock; });
    auto pulls = [&] {
        return std::count_if(server.requests().cbegin(), server.requests().cend(), [](const auto& r) { return r.method == "GET"; });
    };
    run(store->reloadIfStale(std::chrono::seconds(60)));  // never loaded: pulls
    EXPECT_EQ(pulls(), 1);
    clock += std::chrono::seconds(30);
    run(store->reloadIfStale(std::chrono::seconds(60)));
    EXPECT_EQ(pulls(), 1);
    clock += std::chrono::seconds(60);
    run(store->reloadIfStale(std::chrono::seconds(60)));
    EXPECT_EQ(pulls(), 2);
}

TEST_F(PushReplies, UpdateTimesWithFractionsAreNotRead)
{
    struct Case {
        const char* updatedAt;
        bool parses;
    };
    // The two accepted forms name the same instant: 15:15 at +07:00 is 08:15 UTC, so one expected
    // value serves both.
    for (const Case c : {Case{"2025-01-31T08:15:00Z", true}, Case{"2025-01-31T08:15:00.123Z", false},
                         Case{"2025-01-31T15:15:00+07:00", true}, Case{"yesterday", false}}) {
        server.setHandler([c](const FakeHttpServer::Request&) {
            return FakeHttpServer::reply(200, QByteArray(R"({"revisions":{"own":"r1"},"updatedAt":")") + c.updatedAt + "\"}");
        });
        // Removes the cache the previous round's store may have left, so that a time can come only
        // from this round's answer.
        QFile::remove(device.cacheFile());
        auto store = device.makeStore();
        run(store->load());
        EXPECT_EQ(store->lastUpdatedAt().has_value(), c.parses) << c.updatedAt;
        if (c.parses) {
            EXPECT_EQ(store->lastUpdatedAt()->toUTC(), QDateTime(QDate(2025, 1, 31), QTime(8, 15), Qt::UTC));
        }
    }
}

TEST_F(PushReplies, AHouseholdResetDuringAPullDropsItsAnswerAndTheNextLoadStartsAfresh)
{
    auto store = restoredStore(withBills({"a"}));
    server.setHolding(true);
    auto load = store->load();
    ASSERT_TRUE(eventually([&] { return server.heldCount() == 1; }));
    run(store->resetForHouseholdChange());
    // The load finishes while the server still holds its answer: the reset itself ends the wait.
    // Releasing first would let the answer race the reset.
    run(std::move(load));
    // The restored bill "a" is gone too, and the abandoned pull leaves no error behind.
    EXPECT_FALSE(store->state());
    EXPECT_FALSE(store->loadError());
    EXPECT_FALSE(store->loadTask().isValid());
    server.releaseHeld();

    run(store->load());
    EXPECT_TRUE(store->state());
    EXPECT_FALSE(store->isLoading());
    EXPECT_EQ(store->revisions(), (SyncRevisions{QStringLiteral("r1"), std::nullopt}));
}

TEST_F(PushReplies, ACacheFileDamagedByOneByteIsKeptAsideBeforeThePullReplacesIt)
{
    // The cache has a pending edit, the bill "unsynced", that the server never received, so
    // overwriting the file would lose its only copy.
    const QByteArray whole = *pennrook::store::encodeCache(
        Cache{withBills({"a", "unsynced"}), withBills({"a"}), SyncRevisions{QStringLiteral("r1"), std::nullopt}, true, std::nullopt});
    {
        QFile file(device.cacheFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Cutting off the last byte leaves the encoding incomplete. The enclosing block closes the
        // file, and so flushes it, before the store reads it.
        file.write(whole.chopped(1));
    }
    auto store = device.makeStore();
    run(store->load());
    // The server's document is installed and cached; the damaged file, edit and all, is beside it.
    EXPECT_TRUE(store->state());
    EXPECT_EQ(pennrook::store::readCache(device.cacheFile()).kind, pennrook::store::CacheRestore::Kind::cached);
    ASSERT_TRUE(store->keptAsideCacheFile());
    EXPECT_EQ(QFileInfo(*store->keptAsideCacheFile()).dir(), QFileInfo(device.cacheFile()).dir());
    QFile kept(*store->keptAsideCacheFile());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // Byte for byte what was on disk: the damaged file is set aside unchanged, neither repaired
    // nor encoded anew.
    EXPECT_EQ(kept.readAll(), whole.chopped(1));
}

}  // namespace pushRepliesTest

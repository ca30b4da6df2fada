#include "StoreTestSupport.h"

#include "support/FakeHttpServer.h"

#include "platform/JsonWriter.h"
#include "store/CacheFile.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace pullPushTest {

using namespace storetest;
using testsupport::FakeHttpServer;
using pennrook::model::SyncRevisions;
using pennrook::store::Cache;

namespace {

boost::json::value toJson(const QByteArray& bytes)
{
    return boost::json::parse(std::string_view(bytes.constData(), size_t(bytes.size())));
}

boost::json::value toJson(const AppData& document)
{
    return toJson(*pennrook::platform::encodeJson(document));
}

QByteArray toBytes(const boost::json::value& value)
{
    const std::string text = boost::json::serialize(value);
    return QByteArray(text.data(), qsizetype(text.size()));
}

// A store started with an edit still pending in its cache, so that its first pull pushes it; the
// server is a small script of the sync routes. It keeps one document and its revision, accepts a
// push that builds on that revision or on that very document (a client's queued edits), and refuses
// any other as changed on another device.
class PullPush : public testsupport::TempHomeTest {
protected:
    void SetUp() override
    {
        device.signIn(QStringLiteral("token-1"));
        http.setHandler([this](const FakeHttpServer::Request& r) { return answer(r); });
        ASSERT_TRUE(pennrook::store::writeCacheFile(
            device.cacheFile(), Cache{local, base, SyncRevisions{QStringLiteral("r1"), std::nullopt}, true, std::nullopt},
            false, QString()));
        store = device.makeStore();
        run(store->awaitCacheRestore());
        ASSERT_TRUE(store->hasPendingChanges());
    }

    FakeHttpServer::Response answer(const FakeHttpServer::Request& r)
    {
        const boost::json::value revisions = boost::json::object{{"own", "r" + std::to_string(revision)}};
        if (r.method == "GET")
            return FakeHttpServer::reply(200, toBytes(boost::json::object{{"revisions", revisions}, {"state", stored}}));
        const boost::json::object body = toJson(r.body).as_object();
        pushes.append(body);
        const auto* own = body.at("baseRevisions").as_object().if_contains("own");
        const auto* baseState = body.if_contains("baseState");
        if (!(own && *own == revisions.at("own")) && !(baseState && *baseState == stored))
            return FakeHttpServer::reply(
                409, R"({"error":"The same data changed on another device. Your edits are saved locally; review them before syncing."})");
        stored = body.at("state");
        ++revision;
        const boost::json::value next = boost::json::object{{"own", "r" + std::to_string(revision)}};
        return FakeHttpServer::reply(200, toBytes(boost::json::object{{"ok", true}, {"revisions", next}, {"state", stored}}));
    }

    // Starts the first pull and returns once its push of the pending edit waits at the server.
    QCoro::Task<> loadWithThePushHeld()
    {
        http.setHolding(true, [](const FakeHttpServer::Request& r) { return r.method == "PUT"; });
        QCoro::Task<> load = store->load();
        EXPECT_TRUE(eventually([&] { return http.heldCount() == 1; }));
        return load;
    }

    const AppData base = recordedToday(withBills({"a"}));
    const AppData local = recordedToday(withBills({"a", "local"}));
    boost::json::value stored = toJson(base);
    int revision = 1;
    QList<boost::json::object> pushes;

    FakeHttpServer http;
    Device device{http.url()};
    std::unique_ptr<AppDataStore> store;
};

}  // namespace

TEST_F(PullPush, ACommitMadeWhileThePullPushesQueuesBehindThatPushAndBuildsOnIt)
{
    auto load = loadWithThePushHeld();
    EXPECT_TRUE(run(store->commit(addBill("meanwhile"))));
    http.releaseHeld();
    run(std::move(load));
    ASSERT_TRUE(eventually([&] { return !store->isSaving() && !store->hasPendingChanges(); }));

    EXPECT_FALSE(store->saveError()) << store->saveError()->toStdString();
    EXPECT_EQ(billIds(store->state()), (QStringList{QStringLiteral("a"), QStringLiteral("local"), QStringLiteral("meanwhile")}));
    EXPECT_EQ(store->revisions(), (SyncRevisions{QStringLiteral("r3"), std::nullopt}));
    // The second push left after the first was answered, on top of the document the first stored.
    ASSERT_EQ(pushes.size(), 2);
    EXPECT_EQ(pushes[0].at("state"), toJson(local));
    EXPECT_EQ(pushes[1].at("baseState"), pushes[0].at("state"));
    EXPECT_EQ(stored, toJson(*store->state()));
}

namespace {

// The bills of every document the store installs from now on.
struct Installed {
    explicit Installed(AppDataStore& store)
    {
        QObject::connect(&store, &AppDataStore::stateChanged, &context,
                         [this, &store] { documents.append(billIds(store.state())); });
    }
    bool anyHas(const QString& id) const
    {
        return std::any_of(documents.cbegin(), documents.cend(), [&](const QStringList& d) { return d.contains(id); });
    }
    QObject context;
    QList<QStringList> documents;
};

}  // namespace

TEST_F(PullPush, DiscardingWhileThePullsPushIsAcceptedNeverInstallsThatPush)
{
    auto load = loadWithThePushHeld();
    Installed installed(*store);
    auto discard = store->discardLocalChanges();
    // The push was stored when it arrived; then another device kept its own version.
    http.releaseHeld();
    stored = toJson(recordedToday(withBills({"a", "theirs"})));
    revision = 3;
    run(std::move(discard));
    run(std::move(load));

    EXPECT_FALSE(installed.anyHas(QStringLiteral("local")));
    EXPECT_EQ(billIds(store->state()), (QStringList{QStringLiteral("a"), QStringLiteral("theirs")}));
    EXPECT_EQ(store->revisions(), (SyncRevisions{QStringLiteral("r3"), std::nullopt}));
    EXPECT_FALSE(store->hasPendingChanges());
    EXPECT_FALSE(store->saveError());
    const auto cached = storetest::storedCache(device.cacheFile());
    ASSERT_EQ(cached.kind, pennrook::store::CacheRestore::Kind::cached);
    EXPECT_EQ(billIds(cached.cache->state), (QStringList{QStringLiteral("a"), QStringLiteral("theirs")}));
    EXPECT_FALSE(cached.cache->pending);
}

TEST_F(PullPush, PushesQueuedBeforeADiscardNeverLeave)
{
    // The pull's push is out; two commits queue theirs behind it; then the user discards.
    auto load = loadWithThePushHeld();
    EXPECT_TRUE(run(store->commit(addBill("queued-1"))));
    EXPECT_TRUE(run(store->commit(addBill("queued-2"))));
    auto discard = store->discardLocalChanges();
    http.releaseHeld();
    run(std::move(discard));
    run(std::move(load));
    ASSERT_TRUE(eventually([&] { return !store->isSaving(); }));

    EXPECT_EQ(pushes.size(), 1);
    EXPECT_FALSE(store->hasPendingChanges());
    EXPECT_FALSE(store->saveError());
}

}  // namespace pullPushTest

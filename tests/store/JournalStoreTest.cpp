#include "StoreTestSupport.h"

#include "support/FakeHttpServer.h"

#include "platform/JsonWriter.h"
#include "platform/OwnerOnlyFiles.h"
#include "store/CacheFile.h"
#include "store/CacheJournal.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <cerrno>
#include <cstring>

namespace journalStoreTest {

using namespace storetest;
using testsupport::FakeHttpServer;
using pennrook::model::SyncRevisions;
using pennrook::store::Cache;
using pennrook::store::CacheJournal;
using pennrook::store::CacheRestore;

namespace {


// A store with its edit journal, started from a synchronised cache file; the server is a small
// script of the sync routes that takes every push and counts them.
class JournalStore : public testsupport::TempHomeTest {
protected:
    void SetUp() override
    {
        journalWasOn = AppDataStore::editJournalByDefault();
        AppDataStore::setEditJournalByDefault(true);
        device.signIn(QStringLiteral("token-1"));
        http.setHandler([this](const FakeHttpServer::Request& r) { return answer(r); });
        ASSERT_TRUE(pennrook::store::writeCacheFile(
            device.cacheFile(), Cache{base, base, SyncRevisions{QStringLiteral("r1"), std::nullopt}, false, std::nullopt},
            false, QString()));
        store = device.makeStore();
        run(store->awaitCacheRestore());
        ASSERT_TRUE(store->usesEditJournal());
    }
    void TearDown() override
    {
        store.reset();
        AppDataStore::setEditJournalByDefault(journalWasOn);
    }

    FakeHttpServer::Response answer(const FakeHttpServer::Request& r)
    {
        const std::string own = "r" + std::to_string(revision);
        if (r.method == "GET") {
            const std::string text = boost::json::serialize(boost::json::object{
                {"revisions", boost::json::object{{"own", own}}}, {"state", boost::json::parse(std::string_view(
                                                                                stored.constData(), size_t(stored.size())))}});
            return FakeHttpServer::reply(200, QByteArray::fromStdString(text));
        }
        const boost::json::object body =
            boost::json::parse(std::string_view(r.body.constData(), size_t(r.body.size()))).as_object();
        ++pushes;
        stored = QByteArray::fromStdString(boost::json::serialize(body.at("state")));
        ++revision;
        const std::string text = boost::json::serialize(boost::json::object{
            {"ok", true}, {"revisions", boost::json::object{{"own", "r" + std::to_string(revision)}}}, {"state", body.at("state")}});
        return FakeHttpServer::reply(200, QByteArray::fromStdString(text));
    }
    QString journalFile() const { return pennrook::store::journalPathFor(device.cacheFile()); }
    // The journal's frames, without the room written after them.
    QByteArray journalFrames() const
    {
        const QByteArray bytes = fileBytes(journalFile());
        return bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0'));
    }
    bool settled() const { return !store->isSaving() && !store->pushTask().isRunning() && !store->isCommitLocked(); }
    // What a start of another store finds on the disk.
    CacheRestore onDisk() const
    {
        return CacheJournal::peek(device.cacheFile(), QFileInfo(device.folder.path()).fileName());
    }

    bool journalWasOn = false;
    const AppData base = recordedToday(withBills({"a"}));
    QByteArray stored = *pennrook::platform::encodeJson(base);
    int revision = 1;
    int pushes = 0;

    FakeHttpServer http;
    Device device{http.url()};
    std::unique_ptr<AppDataStore> store;
};

}  // namespace

TEST_F(JournalStore, ACommitAppendsToTheJournalAndLeavesTheCacheFileAsItWas)
{
    const QByteArray cacheBefore = fileBytes(device.cacheFile());
    http.setHolding(true);
    ASSERT_TRUE(run(store->commit(addBill("b"))));
    EXPECT_EQ(fileBytes(device.cacheFile()), cacheBefore);
    EXPECT_TRUE(QFileInfo::exists(journalFile()));
    EXPECT_LT(journalFrames().size(), 2000);

    // Killed now, a start finds the edit pending.
    const CacheRestore restored = onDisk();
    ASSERT_EQ(restored.kind, CacheRestore::Kind::cached);
    EXPECT_EQ(billIds(restored.cache->state), (QStringList{"a", "b"}));
    EXPECT_TRUE(restored.cache->pending);
    EXPECT_TRUE(restored.cache->baseline == base);
    http.releaseHeld();
}

TEST_F(JournalStore, ABurstOfCommitsIsPushedInOrderAndEachConfirmationIsKept)
{
    // The first push is held at the server while the burst is committed behind it; each commit's
    // push follows in order, and each confirmation is a small record of its own.
    http.setHolding(true);
    ASSERT_TRUE(run(store->commit(addBill("b1"))));
    ASSERT_TRUE(eventually([&] { return http.heldCount() == 1; }));
    for (const char* id : {"b2", "b3", "b4", "b5"}) ASSERT_TRUE(run(store->commit(addBill(id))));
    http.releaseHeld();
    ASSERT_TRUE(eventually([&] { return settled() && !store->hasPendingChanges(); }));
    EXPECT_EQ(pushes, 5);
    EXPECT_FALSE(store->saveError());
    EXPECT_LT(journalFrames().size(), 8000);

    const CacheRestore restored = onDisk();
    ASSERT_EQ(restored.kind, CacheRestore::Kind::cached);
    EXPECT_EQ(billIds(restored.cache->state), (QStringList{"a", "b1", "b2", "b3", "b4", "b5"}));
    EXPECT_FALSE(restored.cache->pending);
    EXPECT_TRUE(restored.cache->baseline == restored.cache->state);
    EXPECT_EQ(restored.cache->revisions, (SyncRevisions{QStringLiteral("r6"), std::nullopt}));
}

TEST_F(JournalStore, AnIdleStoreWritesTheCacheFileWholeAndEmptiesTheJournal)
{
    http.setHolding(true);
    ASSERT_TRUE(run(store->commit(addBill("b"))));
    store->setIdleCompactionDelayForTesting(std::chrono::milliseconds(10));
    // An empty journal in its place: its first frame alone.
    ASSERT_TRUE(eventually([&] { return journalFrames().count('\n') == 2; }));
    const auto cache = pennrook::store::readCache(device.cacheFile());
    ASSERT_EQ(cache.kind, CacheRestore::Kind::cached);
    EXPECT_EQ(billIds(cache.cache->state), (QStringList{"a", "b"}));
    EXPECT_TRUE(cache.cache->pending);
    http.releaseHeld();
}

TEST_F(JournalStore, AFullDiskRefusesTheEditWithTheSystemsWordsAndKeepsTheDocument)
{
    pennrook::store::JournalHooks hooks;
    hooks.failAppend = [] { return ENOSPC; };
    http.setHolding(true);
    ASSERT_TRUE(run(store->commit(addBill("b"))));
    store->journalForTesting()->setHooks(&hooks);
    EXPECT_FALSE(run(store->commit(addBill("c"))));
    ASSERT_TRUE(store->saveError());
    EXPECT_EQ(*store->saveError(), QString::fromLocal8Bit(std::strerror(ENOSPC)));
    EXPECT_EQ(billIds(store->state()), (QStringList{"a", "b"}));
    EXPECT_EQ(billIds(onDisk().cache->state), (QStringList{"a", "b"}));
    store->journalForTesting()->setHooks(nullptr);
    ASSERT_TRUE(run(store->commit(addBill("d"))));
    EXPECT_EQ(billIds(onDisk().cache->state), (QStringList{"a", "b", "d"}));
    http.releaseHeld();
}

TEST_F(JournalStore, ANewStoreRestoresTheJournalsEditsAndTheHouseholdResetDeletesBoth)
{
    http.setHolding(true);
    ASSERT_TRUE(run(store->commit(addBill("b"))));
    ASSERT_TRUE(run(store->commit(addBill("c"))));
    auto second = device.makeStore();
    run(second->awaitCacheRestore());
    EXPECT_EQ(billIds(second->state()), (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(second->hasPendingChanges());
    second.reset();

    run(store->resetForHouseholdChange());
    EXPECT_FALSE(QFileInfo::exists(device.cacheFile()));
    EXPECT_FALSE(QFileInfo::exists(journalFile()));
    http.releaseHeld();
}

TEST_F(JournalStore, AStoreThatEndsAfterItsAccountsDataWasDeletedWritesNothingBack)
{
    http.setHolding(true);
    ASSERT_TRUE(run(store->commit(addBill("b"))));
    ASSERT_TRUE(pennrook::platform::removeWithoutFollowingLinks(device.folder.path()));
    // Idle, then at its end: neither brings the folder back.
    store->setIdleCompactionDelayForTesting(std::chrono::milliseconds(1));
    QTest::qWait(50);
    run(store->compactJournal());
    store.reset();
    EXPECT_FALSE(QFileInfo::exists(device.folder.path()));
    http.releaseHeld();
}

TEST_F(JournalStore, AnEndingStoreWritesItsEditsBackAndItsWriterLetsGoOfTheJournal)
{
    http.setHolding(true);
    ASSERT_TRUE(run(store->commit(addBill("b"))));
    // The journal holds a whole document: freeing it must not wait for the GUI thread to run
    // again (it would fall into whatever the next start is doing), so it is gone when the store is.
    std::weak_ptr<CacheJournal> journal = store->journalForTesting();
    store.reset();
    EXPECT_TRUE(journal.expired());
    // Beside the file, a journal of its first frame alone that names it, without room.
    EXPECT_EQ(fileBytes(journalFile()).count('\n'), 2);
    EXPECT_FALSE(fileBytes(journalFile()).contains('\0'));
    const auto cache = pennrook::store::readCache(device.cacheFile());
    ASSERT_EQ(cache.kind, CacheRestore::Kind::cached);
    EXPECT_EQ(billIds(cache.cache->state), (QStringList{"a", "b"}));
    http.releaseHeld();
}

}  // namespace journalStoreTest

// A computer's cache file found changed or gone at a start, against the development server: the user
// is told before anything of it is sent, the journal's edits are kept where they fit, and nothing
// the user saved leaves their hands in silence.
#include "StoreTestSupport.h"

#include "model/document/SyncResponse.h"
#include "store/CacheFile.h"
#include "store/CacheJournal.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace damagedCacheSyncTest {

using namespace storetest;
using pennrook::app::RestoreNotice;

namespace {



// A change that adds a bill of that amount.
AppDataStore::Change addingBill(const char* id, double amount)
{
    return [id = QString::fromUtf8(id), amount](const AppData& d) {
        auto bills = d.bills;
        pennrook::model::Bill b;
        b.id = id;
        b.name = id;
        b.category = QStringLiteral("housing");
        b.amount = amount;
        b.dueDay = 1;
        bills.append(b);
        return d.withBills(bills);
    };
}

// A computer that synchronised, then saved an entry of 51,000 while the server was out of reach.
class DamagedCache : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        if (HasFatalFailure()) return;
        probe = std::make_unique<Device>(server.baseUrl());
        probe->signIn(logIn(QStringLiteral("ann")));
        store = device->makeStore();
        run(store->load());
        ASSERT_TRUE(eventually([&] { return settled(*store) && !store->hasPendingChanges(); }));
        ASSERT_TRUE(run(store->commit(addBill("water"))));
        ASSERT_TRUE(eventually([&] { return settled(*store) && !store->hasPendingChanges(); }));
        server.stop();
        ASSERT_TRUE(run(store->commit(addingBill("rent", 51000))));
        ASSERT_TRUE(eventually([&] { return settled(*store); }));
        ASSERT_TRUE(store->hasPendingChanges());
    }

    QString journalFile() const { return pennrook::store::journalPathFor(device->cacheFile()); }
    // The process killed now: the two files as they are, not as the store's end leaves them.
    void killStore()
    {
        const QByteArray cache = fileBytes(device->cacheFile());
        const QByteArray journal = fileBytes(journalFile());
        store.reset();
        writeFileBytes(device->cacheFile(), cache);
        writeFileBytes(journalFile(), journal);
    }
    // One digit of the cache file's document changed.
    void changeDigit(const QByteArray& from, char to)
    {
        QByteArray bytes = fileBytes(device->cacheFile());
        const qsizetype at = bytes.indexOf(from);
        ASSERT_GE(at, 0);
        bytes[at] = to;
        writeFileBytes(device->cacheFile(), bytes);
    }
    // The first digit of the cache file's document changed, whatever figure it is part of.
    void changeFirstDigit()
    {
        QByteArray bytes = fileBytes(device->cacheFile());
        qsizetype at = bytes.indexOf("\"state\"");
        ASSERT_GE(at, 0);
        while (at < bytes.size() && !(bytes[at] >= '1' && bytes[at] <= '8')) ++at;
        ASSERT_LT(at, bytes.size());
        bytes[at] = char(bytes[at] + 1);
        writeFileBytes(device->cacheFile(), bytes);
    }
    void startAgain()
    {
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        store = device->makeStore();
        run(store->load());
        ASSERT_TRUE(eventually([&] { return settled(*store); }, 20000));
    }
    std::optional<AppData> serverDocument()
    {
        auto reply = run(probe->client->request<pennrook::model::SyncResponse>(
            pennrook::server::APIRequest::get(QStringLiteral("/api/sync"))));
        EXPECT_TRUE(reply.has_value()) << (reply ? "" : reply.error().message().toStdString());
        return reply ? reply->state : std::nullopt;
    }

    // After a start that found the file changed: told, the entry there as `rent`, and nothing sent
    // before the user has seen the notice; then what the user sees goes.
    void expectToldBeforeSent(double rent)
    {
        ASSERT_TRUE(store->restoreNotice().has_value());
        EXPECT_EQ(store->restoreNotice()->kind, RestoreNotice::Kind::cacheChanged);
        ASSERT_TRUE(store->restoreNotice()->keptAside.has_value());
        EXPECT_TRUE(QFileInfo::exists(*store->restoreNotice()->keptAside));
        EXPECT_EQ(billAmount(store->state(), "rent"), rent);
        EXPECT_TRUE(store->hasPendingChanges());
        QTest::qWait(200);
        EXPECT_EQ(billAmount(serverDocument(), "rent"), std::nullopt);
        EXPECT_EQ(billAmount(serverDocument(), "water"), 100);

        store->dismissRestoreNotice();
        ASSERT_TRUE(eventually([&] { return settled(*store) && !store->hasPendingChanges(); }, 20000))
            << describe(store->saveError());
        EXPECT_EQ(billAmount(serverDocument(), "rent"), rent);
    }

    std::unique_ptr<Device> probe;
    std::unique_ptr<AppDataStore> store;
};

}  // namespace

TEST_F(DamagedCache, AFigureChangedInTheCacheFileAfterAQuitIsToldAndNothingIsSentBeforeTheUserHasSeenIt)
{
    // The entry written into the cache file whole at the store's end, then one digit of it changed.
    store.reset();
    changeDigit("51000", '4');
    startAgain();
    expectToldBeforeSent(41000);
}

TEST_F(DamagedCache, AFigureChangedInTheCacheFileBesideTheEditsJournalKeepsThemAndIsTold)
{
    // Killed with the entry in the journal; a figure of the file the journal follows changed.
    killStore();
    changeFirstDigit();
    startAgain();
    expectToldBeforeSent(51000);
}

TEST_F(DamagedCache, AJournalBesideAMissingCacheFileIsToldAndItsEditsGoOntoTheServersCopy)
{
    killStore();
    ASSERT_TRUE(QFile::remove(device->cacheFile()));
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    store = device->makeStore();
    // What the edits left once the document agrees with the server, for the captures they held.
    QList<AppData> settledAfterLoss;
    QObject::connect(store.get(), &AppDataStore::lostEditsSettled, store.get(),
                     [&](const AppData& document, const QDateTime&) { settledAfterLoss.append(document); });
    run(store->load());
    ASSERT_TRUE(eventually([&] { return settled(*store); }, 20000));
    ASSERT_TRUE(store->restoreNotice().has_value());
    EXPECT_EQ(store->restoreNotice()->kind, RestoreNotice::Kind::cacheMissing);
    ASSERT_TRUE(store->restoreNotice()->keptAside.has_value());
    EXPECT_TRUE(QFileInfo::exists(*store->restoreNotice()->keptAside));
    // The server's copy, with the entry saved offline made onto it and sent.
    ASSERT_TRUE(eventually([&] { return settled(*store) && !store->hasPendingChanges(); }, 20000)) << describe(store->saveError());
    EXPECT_EQ(billAmount(store->state(), "rent"), 51000);
    EXPECT_EQ(billAmount(store->state(), "water"), 100);
    EXPECT_EQ(billAmount(serverDocument(), "rent"), 51000);
    ASSERT_EQ(settledAfterLoss.size(), 1);
    EXPECT_EQ(billAmount(settledAfterLoss.first(), "rent"), 51000);
    // A start after it finds the document whole, and says nothing.
    store.reset();
    store = device->makeStore();
    run(store->awaitCacheRestore());
    EXPECT_EQ(store->restoreNotice(), std::nullopt);
    EXPECT_EQ(billAmount(store->state(), "rent"), 51000);
}

}  // namespace damagedCacheSyncTest

#include "StoreTestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include "model/document/SyncResponse.h"
#include "platform/JsonWriter.h"
#include "server/ServerMessages.h"
#include "store/NetworkReturn.h"

#include <QtCore/QSet>

#include <boost/json/parse.hpp>

namespace appDataStoreSyncTest {

using namespace storetest;
using pennrook::model::AppData;

TEST_F(SyncTest, FirstStartPullsAndSecondStartShowsTheCachedDocumentBeforeThePull)
{
    {
        auto store = device->makeStore();
        EXPECT_TRUE(store->isLoading());
        EXPECT_FALSE(store->state());
        run(store->load());
        ASSERT_TRUE(store->state());
        // The empty document, with today's history entries recorded as a local edit.
        EXPECT_EQ(*store->state(), recordedToday(AppData::empty()));
        EXPECT_FALSE(store->isLoading());
        EXPECT_TRUE(store->revisions());
        ASSERT_TRUE(eventually([&] { return !store->hasPendingChanges() && !store->isSaving(); }));

        EXPECT_TRUE(run(store->commit(addBill("rent")))) << store->saveError().value_or(QString()).toStdString();
        EXPECT_TRUE(store->hasPendingChanges());
        ASSERT_TRUE(eventually([&] { return !store->hasPendingChanges() && !store->isSaving(); }));
        EXPECT_EQ(billIds(store->state()), QStringList{QStringLiteral("rent")});
        EXPECT_FALSE(store->saveError());
    }

    // Second start, server stopped: the cached document is there before any pull answers.
    server.stop();
    auto store = device->makeStore();
    run(store->awaitCacheRestore());
    EXPECT_FALSE(store->isLoading());
    EXPECT_EQ(billIds(store->state()), QStringList{QStringLiteral("rent")});
    run(store->load());
    EXPECT_TRUE(store->isOffline());
    EXPECT_FALSE(store->loadError());
    EXPECT_EQ(billIds(store->state()), QStringList{QStringLiteral("rent")});
}

namespace {

// A second computer of the same account, making its own edits.
class TwoDevices : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        other = std::make_unique<Device>(server.baseUrl());
        other->signIn(logIn(QStringLiteral("ann")));
        mine = device->makeStore();
        theirs = other->makeStore();
        run(mine->load());
        EXPECT_TRUE(run(mine->commit(addBill("shared"))));
        ASSERT_TRUE(eventually([&] { return !mine->hasPendingChanges() && !mine->isSaving(); }));
        run(theirs->load());
        ASSERT_EQ(billIds(theirs->state()), QStringList{QStringLiteral("shared")});
    }
    // The other computer adds a bill and changes the shared one's amount; this one then adds a bill
    // and changes the same amount to another value in its older copy. The additions merge; the
    // amounts collide.
    void makeConflict()
    {
        EXPECT_TRUE(run(theirs->commit(addBill("theirs"))));
        EXPECT_TRUE(run(theirs->commit(settingBillAmount("shared", 200))));
        ASSERT_TRUE(eventually([&] { return !theirs->hasPendingChanges() && !theirs->isSaving(); }));
        EXPECT_TRUE(run(mine->commit(addBill("mine"))));
        EXPECT_TRUE(run(mine->commit(settingBillAmount("shared", 300))));
        ASSERT_TRUE(eventually([&] { return !mine->isSaving() && mine->saveError().has_value(); }));
        EXPECT_EQ(mine->syncCollisions(),
                  QStringList{QStringLiteral("Bills \u203A shared \u203A Amount: here 300, on the other device 200")});
        // Everything else is merged already: the other computer's bill is here.
        EXPECT_EQ(billIds(mine->state()), (QStringList{QStringLiteral("shared"), QStringLiteral("mine"), QStringLiteral("theirs")}));
    }

    std::unique_ptr<Device> other;
    std::unique_ptr<AppDataStore> mine, theirs;
};

}  // namespace

TEST_F(SyncTest, AnEditMadeWhileTheServerIsDownIsPushedAfterItComesBack)
{
    auto store = device->makeStore();
    run(store->load());
    server.stop();
    EXPECT_TRUE(run(store->commit(addBill("offline"))));
    ASSERT_TRUE(eventually([&] { return store->isOffline() && !store->isSaving(); }));
    EXPECT_TRUE(store->hasPendingChanges());
    EXPECT_FALSE(store->saveError());

    // The application quits; on the next start the edit is still pending in the cache.
    store.reset();
    ASSERT_TRUE(server.start());
    store = device->makeStore();
    run(store->load());
    EXPECT_FALSE(store->hasPendingChanges());
    EXPECT_FALSE(store->isOffline());
    EXPECT_TRUE(store->lastLoadedAt());

    // Another computer sees it.
    Device other(server.baseUrl());
    other.signIn(logIn(QStringLiteral("ann")));
    auto fresh = other.makeStore();
    run(fresh->load());
    EXPECT_EQ(billIds(fresh->state()), QStringList{QStringLiteral("offline")});
}

TEST_F(SyncTest, ChangesSavedWhileTheServerIsDownLeaveWhenItIsBackWithoutAnotherEdit)
{
    using namespace std::chrono_literals;
    auto store = device->makeStore();
    store->setRetryPolicyForTesting({.first = 50ms, .cap = 200ms});
    run(store->load());
    ASSERT_TRUE(eventually([&] { return !store->hasPendingChanges() && !store->isSaving(); }));
    const auto sent = [&] {
        return !store->hasPendingChanges() && !store->isSaving() && !store->isOffline() && !store->isCommitLocked();
    };

    // Backing off while the server stays away, up to the cap; then it comes back on the same port.
    server.stop();
    EXPECT_TRUE(run(store->commit(addBill("first"))));
    EXPECT_TRUE(run(store->commit(addBill("second"))));
    ASSERT_TRUE(eventually([&] { return store->isOffline() && store->retryDelay() == 200ms; }));
    EXPECT_TRUE(store->hasPendingChanges());
    EXPECT_FALSE(store->saveError());
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(eventually(sent));
    EXPECT_FALSE(store->saveError());
    EXPECT_FALSE(store->retryDelay());

    // A long backoff gives way when the system says the network is back.
    store->setRetryPolicyForTesting({.first = 1h, .cap = 1h});
    server.stop();
    EXPECT_TRUE(run(store->commit(addBill("third"))));
    ASSERT_TRUE(eventually([&] { return store->isOffline() && store->retryDelay() == 1h; }));
    ASSERT_TRUE(server.start());
    Q_EMIT pennrook::store::NetworkReturn::shared().networkReturned();
    ASSERT_TRUE(eventually(sent));

    Device other(server.baseUrl());
    other.signIn(logIn(QStringLiteral("ann")));
    auto fresh = other.makeStore();
    run(fresh->load());
    EXPECT_EQ(billIds(fresh->state()), (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}));
}

TEST_F(SyncTest, QuickCommitsArePushedInOrderWithoutAFalseConflict)
{
    auto store = device->makeStore();
    run(store->load());
    ASSERT_TRUE(eventually([&] { return !store->hasPendingChanges() && !store->isSaving(); }));
    QList<int> baselines;
    QObject::connect(store.get(), &AppDataStore::baselineStateChanged,
                     [&] { baselines.append(int(store->baselineState()->bills.size())); });
    auto a = store->commit(addBill("1"));
    auto b = store->commit(addBill("2"));
    auto c = store->commit(addBill("3"));
    EXPECT_TRUE(run(std::move(a)));
    EXPECT_TRUE(run(std::move(b)));
    EXPECT_TRUE(run(std::move(c)));
    ASSERT_TRUE(eventually([&] { return !store->hasPendingChanges() && !store->isSaving(); }));
    EXPECT_FALSE(store->saveError());
    // Each accepted push moved the baseline to the document it sent, in commit order.
    EXPECT_EQ(baselines, (QList<int>{1, 2, 3}));
    EXPECT_EQ(billIds(store->state()), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
}

TEST_F(TwoDevices, AConflictOffersTheChoiceAndKeepingMineSendsMineWhereTheyCollide)
{
    makeConflict();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(pennrook::server::ServerMessages::isSyncConflict(*mine->saveError()));
    EXPECT_TRUE(mine->hasPendingChanges());
    run(mine->keepMyChanges());
    EXPECT_FALSE(mine->saveError());
    EXPECT_FALSE(mine->hasPendingChanges());
    EXPECT_TRUE(mine->syncCollisions().isEmpty());
    run(theirs->load());
    EXPECT_EQ(theirs->state(), mine->state());
    EXPECT_EQ(billIds(theirs->state()), (QStringList{QStringLiteral("shared"), QStringLiteral("mine"), QStringLiteral("theirs")}));
    EXPECT_EQ(billAmount(theirs->state(), "shared"), 300);
}

TEST_F(TwoDevices, DiscardingMineTakesTheServersSideWhereTheyCollideAndKeepsTheRest)
{
    makeConflict();
    if (HasFatalFailure()) return;
    run(mine->discardCollidingChanges());
    ASSERT_TRUE(eventually([&] { return !mine->isSaving() && !mine->hasPendingChanges(); }));
    EXPECT_FALSE(mine->saveError());
    EXPECT_EQ(billIds(mine->state()), (QStringList{QStringLiteral("shared"), QStringLiteral("mine"), QStringLiteral("theirs")}));
    EXPECT_EQ(billAmount(mine->state(), "shared"), 200);
    run(theirs->load());
    EXPECT_EQ(theirs->state(), mine->state());
}

TEST_F(TwoDevices, DiscardingEveryLocalChangeTakesTheServersDocument)
{
    makeConflict();
    if (HasFatalFailure()) return;
    run(mine->discardLocalChanges());
    EXPECT_FALSE(mine->saveError());
    EXPECT_FALSE(mine->hasPendingChanges());
    EXPECT_TRUE(mine->syncCollisions().isEmpty());
    // What did not collide went to the server while the question waited: it is the server's now.
    EXPECT_EQ(billIds(mine->state()), (QStringList{QStringLiteral("shared"), QStringLiteral("mine"), QStringLiteral("theirs")}));
    EXPECT_EQ(billAmount(mine->state(), "shared"), 200);
}

// While the question waits (answered Later, or not yet), everything that does not collide is on
// the server, the server's side of the collision with it; this device keeps its own side, the
// question stands through edits and a restart, and what the other device deletes meanwhile of
// what was sent stays deleted.
TEST_F(TwoDevices, WhileTheQuestionWaitsEverythingElseIsOnTheServerAndTheAnswerChangesOnlyTheCollision)
{
    makeConflict();
    if (HasFatalFailure()) return;
    const QString asked = QStringLiteral("Bills \u203A shared \u203A Amount: here 300, on the other device 200");
    run(theirs->load());
    EXPECT_EQ(billIds(theirs->state()), (QStringList{QStringLiteral("shared"), QStringLiteral("mine"), QStringLiteral("theirs")}));
    EXPECT_EQ(billAmount(theirs->state(), "shared"), 200);
    EXPECT_EQ(billAmount(mine->state(), "shared"), 300);
    EXPECT_TRUE(mine->hasPendingChanges());

    mine->decideLater();
    mine->setSaveError(std::nullopt);
    // The other computer deletes what this one sent around the question.
    EXPECT_TRUE(run(theirs->commit(removingBill("mine"))));
    ASSERT_TRUE(eventually([&] { return !theirs->hasPendingChanges() && !theirs->isSaving(); }));
    // An edit made meanwhile goes out too, and the question comes back with it, as it was.
    EXPECT_TRUE(run(mine->commit(addBill("more"))));
    ASSERT_TRUE(eventually([&] { return !mine->isSaving() && mine->saveError().has_value(); }));
    EXPECT_EQ(mine->syncCollisions(), QStringList{asked});
    run(theirs->load());
    EXPECT_EQ(billIds(theirs->state()), (QStringList{QStringLiteral("shared"), QStringLiteral("theirs"), QStringLiteral("more")}));
    EXPECT_EQ(billAmount(theirs->state(), "shared"), 200);
    EXPECT_EQ(billIds(mine->state()), billIds(theirs->state()));

    // Restarted before answering: asked again, its own side still here.
    mine.reset();
    mine = device->makeStore();
    run(mine->load());
    ASSERT_TRUE(eventually([&] { return !mine->isSaving() && mine->saveError().has_value(); }));
    EXPECT_EQ(mine->syncCollisions(), QStringList{asked});
    EXPECT_EQ(billAmount(mine->state(), "shared"), 300);

    run(mine->keepMyChanges());
    ASSERT_TRUE(eventually([&] { return !mine->isSaving() && !mine->hasPendingChanges(); }));
    EXPECT_FALSE(mine->saveError());
    run(theirs->load());
    EXPECT_EQ(theirs->state(), mine->state());
    EXPECT_EQ(billIds(theirs->state()), (QStringList{QStringLiteral("shared"), QStringLiteral("theirs"), QStringLiteral("more")}));
    EXPECT_EQ(billAmount(theirs->state(), "shared"), 300);
}

TEST_F(TwoDevices, DecidingLaterSilencesTheSameConflictUntilTheNextEdit)
{
    makeConflict();
    if (HasFatalFailure()) return;
    mine->decideLater();
    mine->setSaveError(std::nullopt);  // the alert closes
    // The same document pushed again (by a pull) conflicts silently.
    run(mine->load());
    EXPECT_FALSE(mine->saveError());
    EXPECT_TRUE(mine->hasPendingChanges());
    // One more edit and the conflict is shown again.
    EXPECT_TRUE(run(mine->commit(addBill("more"))));
    ASSERT_TRUE(eventually([&] { return !mine->isSaving() && mine->saveError().has_value(); }));
    EXPECT_TRUE(pennrook::server::ServerMessages::isSyncConflict(*mine->saveError()));
}

TEST_F(SyncTest, AServerDocumentThatIsUnreadableOrInvalidInstallsNothing)
{
    auto store = device->makeStore();
    run(store->load());
    EXPECT_TRUE(run(store->commit(addBill("kept"))));
    ASSERT_TRUE(eventually([&] { return !store->hasPendingChanges() && !store->isSaving(); }));

    // Another client stores a document in another base currency.
    Device other(server.baseUrl());
    other.signIn(logIn(QStringLiteral("ann")));
    auto put = pennrook::server::APIRequest::put(QStringLiteral("/api/sync"));
    put.body = QByteArray(R"({"state":{"baseCurrency":"USD"},"baseRevisions":{},"keepMine":true})");
    ASSERT_TRUE(run(other.client->send(std::move(put))));

    run(store->load());
    EXPECT_EQ(store->loadError(), QStringLiteral("The server response could not be read."));
    EXPECT_EQ(billIds(store->state()), QStringList{QStringLiteral("kept")});

    // A document that reads but breaks the document's rules (an id that could leave a folder).
    auto invalid = pennrook::server::APIRequest::put(QStringLiteral("/api/sync"));
    invalid.body = "{\"state\":" + *pennrook::platform::encodeJson(withBills({"../escape"})) +
                   ",\"baseRevisions\":{},\"keepMine\":true}";
    ASSERT_TRUE(run(other.client->send(std::move(invalid))));
    run(store->load());
    ASSERT_TRUE(store->loadError());
    EXPECT_EQ(*store->loadError(), QStringLiteral("An item in this data has no ID, or one Pennrook can't use."));
    EXPECT_EQ(billIds(store->state()), QStringList{QStringLiteral("kept")});

    auto restore = storetest::storedCache(device->cacheFile());
    ASSERT_EQ(restore.kind, pennrook::store::CacheRestore::Kind::cached);
    EXPECT_EQ(billIds(restore.cache->state), QStringList{QStringLiteral("kept")});
}

namespace {

// How many card transactions of `document` are records of `other`, not equal copies of them.
qsizetype recordsOf(const AppData& other, const AppData& document)
{
    QSet<const pennrook::model::Transaction*> theirs;
    for (const auto& card : other.creditLines)
        for (const auto& t : card.transactions) theirs.insert(&t);
    qsizetype n = 0;
    for (const auto& card : document.creditLines)
        for (const auto& t : card.transactions) n += theirs.contains(&t);
    return n;
}

AppDataStore::Change addCard(const char* id, int transactions)
{
    return [id = QString::fromUtf8(id), transactions](const AppData& d) {
        pennrook::model::CreditLine card;
        card.id = id;
        card.bankName = QStringLiteral("Bank");
        card.totalLimit = 5000;
        card.dueDay = 3;
        card.createdAt = QStringLiteral("2025-01-01T00:00:00Z");
        pennrook::model::TransactionList list;
        for (int i = 0; i < transactions; ++i) {
            pennrook::model::Transaction t;
            t.id = QStringLiteral("%1-%2").arg(id).arg(i);
            t.date = QStringLiteral("2025-03-01");
            t.description = QStringLiteral("Shop %1").arg(i);
            t.amount = 10.25 + i;
            list.append(t);
        }
        card.transactions = list;
        return d.withCreditLines(d.creditLines + QList{card});
    };
}

AppDataStore::Change editTransaction(int at, const QString& description)
{
    return [at, description](const AppData& d) {
        auto lines = d.creditLines;
        lines[0].transactions.edit(at, [&](auto& t) { t.description = description; });
        return d.withCreditLines(lines);
    };
}

}  // namespace

// The server answers an accepted push with its whole document: the one sent, or that with the
// partner's records. Installed, it keeps the records sent where they are unchanged, and holds
// exactly what the server holds, in memory, in the cache file and as the baseline, alone and in a
// household.
TEST_F(SyncTest, AnAnsweredPushInstallsExactlyWhatTheServerHoldsKeepingTheRecordsSentThatItLeftAsTheyWere)
{
    auto store = device->makeStore();
    run(store->load());
    const auto settled = [&] { return !store->hasPendingChanges() && !store->isSaving() && !store->isCommitLocked(); };
    ASSERT_TRUE(eventually(settled));
    Device probe(server.baseUrl());
    probe.signIn(logIn(QStringLiteral("ann")));
    const auto serverView = [&] {
        auto reply = run(probe.client->request<pennrook::model::SyncResponse>(
            pennrook::server::APIRequest::get(QStringLiteral("/api/sync"))));
        EXPECT_TRUE(reply.has_value());
        return reply ? reply->state : std::nullopt;
    };
    // One commit and its answer: the answer installed holds the records committed it left alone.
    const auto commitAndCheck = [&](const char* name, AppDataStore::Change change, qsizetype keptRecords) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(run(store->commit(std::move(change))));
        const AppData committed = *store->state();
        ASSERT_TRUE(eventually(settled));
        ASSERT_FALSE(store->saveError()) << store->saveError()->toStdString();
        const auto held = serverView();
        ASSERT_TRUE(held);
        EXPECT_EQ(*store->state(), *held);
        EXPECT_EQ(store->baselineState(), store->state());
        EXPECT_EQ(recordsOf(committed, *store->state()), keptRecords);
        const auto restore = storedCache(device->cacheFile());
        ASSERT_EQ(restore.kind, pennrook::store::CacheRestore::Kind::cached);
        EXPECT_EQ(restore.cache->state, *store->state());
        EXPECT_EQ(restore.cache->baseline, store->state());
        EXPECT_FALSE(restore.cache->pending);
    };

    commitAndCheck("a card added, alone", addCard("first", 600), 600);
    commitAndCheck("a transaction edited, alone", editTransaction(300, QStringLiteral("Edited alone")), 600);

    // Bob, with a bill of his own, invites Ann into his household.
    Device bob(server.baseUrl());
    bob.signIn(registerAccount(QStringLiteral("bob@example.com"), QStringLiteral("bob")));
    auto bobs = bob.makeStore();
    run(bobs->load());
    ASSERT_TRUE(run(bobs->commit(addBill("bobs"))));
    ASSERT_TRUE(eventually([&] { return !bobs->hasPendingChanges() && !bobs->isSaving(); }));
    pairInHousehold(bob, *device);
    if (HasFatalFailure()) return;
    run(store->load());
    ASSERT_TRUE(eventually(settled));
    ASSERT_TRUE(store->partner());

    // Every answer now holds Bob's bill beside what was sent.
    commitAndCheck("a bill added, in a household", addBill("anns"), 600);
    EXPECT_EQ(billIds(store->state()), (QStringList{QStringLiteral("anns"), QStringLiteral("bobs")}));
    commitAndCheck("a transaction edited, in a household", editTransaction(0, QStringLiteral("Edited together")), 600);
    commitAndCheck("a second card added, in a household", addCard("second", 3), 603);
}

}  // namespace appDataStoreSyncTest

/*
 * Drives an AppDataStore through installing, restoring, committing, discarding and resetting a
 * document while its server cannot be reached. A typical test signs the device in, writes a cache
 * file, makes a store and lets it restore that file, then runs commits to their end and compares
 * the document in memory with the bytes on disk. A commit passes a lock, a check of the changed
 * document and a write on the cache's own writer before the result is installed and a push is
 * tried, and several tests step in between those stages. The restore has to be finished, or be
 * awaited by the commit, before there is a document to edit.
 */
#include "StoreTestSupport.h"

#include "model/document/StateValidation.h"
#include "platform/AccountGeneration.h"
#include "platform/JsonWriter.h"
#include "platform/UserDefaults.h"
#include "store/CacheFile.h"
#include "store/CacheJournal.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QFile>
#include <QtCore/QThread>
#include <QtTest/QSignalSpy>

#include <atomic>
#include <functional>

namespace appDataStoreTest {

using namespace storetest;
using pennrook::model::AppData;
using pennrook::model::SyncRevisions;
using pennrook::store::Cache;

namespace {

// A store whose server cannot be reached: everything it does stays on this computer.
class OfflineStore : public testsupport::TempHomeTest {
protected:
    // The sign-in comes before a test makes its store, because a store made while nobody is signed
    // in never counts as current.
    void SetUp() override { device.signIn(QStringLiteral("token-1")); }

    // Returns void because ASSERT_TRUE needs that. A failed write ends this helper only, so the
    // calling test goes on with its failure already recorded.
    void writeCache(const Cache& cache)
    {
        ASSERT_TRUE(pennrook::store::writeCacheFile(device.cacheFile(), cache, false, QString()));
    }
    // A store that restored `document` (with today's history entries) as synchronised.
    std::unique_ptr<AppDataStore> restoredStore(AppData document)
    {
        // With today's entries already in the document, the store's daily step has nothing to add.
        // A later commit that changes nothing can then be seen to write nothing.
        document = recordedToday(document);
        // State and baseline are the same document and pending is false, so the store starts with
        // no difference to send.
        writeCache(Cache{document, document, SyncRevisions{QStringLiteral("r1"), std::nullopt}, false, std::nullopt});
        auto store = device.makeStore();
        run(store->awaitCacheRestore());
        return store;
    }

    // Loopback port 1 is expected to have no listener, so a push fails on this machine. GoogleTest
    // builds a new fixture for each test, which gives each one its own device.
    Device device{QUrl(QStringLiteral("http://127.0.0.1:1"))};
};

}  // namespace

TEST_F(OfflineStore, InstallingAnnouncesAndCountsOnlyRealChanges)
{
    auto store = device.makeStore();
    // A reference rather than a copy, so the checks below see the count as it grows.
    const int& scheduled = device.effects->widgetSnapshots;
    QSignalSpy stateSpy(store.get(), &AppDataStore::stateChanged);

    store->replaceState(withBills({"a"}));
    EXPECT_EQ(stateSpy.count(), 1);
    EXPECT_EQ(store->stateRevision(), 1);
    EXPECT_EQ(scheduled, 1);

    store->replaceState(withBills({"a"}));  // equal: nothing moves
    EXPECT_EQ(stateSpy.count(), 1);
    EXPECT_EQ(store->stateRevision(), 1);
    EXPECT_EQ(scheduled, 1);

    // Giving up the document counts as a change like installing one: the revision goes 1 to 2
    // here, after staying at 1 for the equal document.
    store->replaceState(std::nullopt);
    EXPECT_EQ(stateSpy.count(), 2);
    EXPECT_EQ(store->stateRevision(), 2);
}

TEST_F(OfflineStore, EveryInstalledDocumentHandsOnItsCategoryRenames)
{
    auto store = device.makeStore();
    AppData renamed = AppData::empty();
    renamed.builtInCategoryOverrides.expense.insert(QStringLiteral("transport"), QStringLiteral("Rides"));
    // The demonstration document is changed by installing it, not by a commit.
    store->replaceState(renamed);
    // The list must hold something before last() is called on it below.
    ASSERT_FALSE(device.effects->categoryOverrides.isEmpty());
    EXPECT_EQ(device.effects->categoryOverrides.last(), renamed.builtInCategoryOverrides);

    run(store->awaitCacheRestore());
    // The change receives the current document read-only and returns an altered copy. The commit
    // installs that copy, and so hands on the renames just as replaceState does.
    ASSERT_TRUE(run(store->commit([](const AppData& d) {
        auto overrides = d.builtInCategoryOverrides;
        overrides.expense.insert(QStringLiteral("transport"), QStringLiteral("Trips"));
        return d.withBuiltInCategoryOverrides(overrides);
    })));
    EXPECT_EQ(device.effects->categoryOverrides.last().expense.value(QStringLiteral("transport")), QStringLiteral("Trips"));

    // Letting the document go (signing out) leaves no account's names in the labels.
    store->replaceState(std::nullopt);
    EXPECT_EQ(device.effects->categoryOverrides.last(), pennrook::model::BuiltInCategoryOverrides{});
}

TEST_F(OfflineStore, TheSessionGuardFollowsTheKeychainAndTheAccountGeneration)
{
    auto store = device.makeStore();
    EXPECT_TRUE(store->isSessionCurrent());
    // The guard compares the token held now with the one the store was made with. It does not
    // remember that a sign-in took place, so going back to token-1 makes the store current again.
    device.signIn(QStringLiteral("another-token"));
    EXPECT_FALSE(store->isSessionCurrent());
    device.signIn(QStringLiteral("token-1"));
    EXPECT_TRUE(store->isSessionCurrent());
    device.signOut();
    EXPECT_FALSE(store->isSessionCurrent());
    device.signIn(QStringLiteral("token-1"));
    // The right token is back in place first, so the generation alone can be what makes the store
    // stale here. A matching token does not make up for a generation that moved on.
    pennrook::platform::advanceAccountGeneration();
    EXPECT_FALSE(store->isSessionCurrent());

    // A store made while nobody is signed in is never current.
    device.signOut();
    // Store and keychain agree here in having no token, and that agreement must still not pass for
    // a session.
    auto signedOut = device.makeStore();
    EXPECT_FALSE(signedOut->isSessionCurrent());
}

TEST_F(OfflineStore, TheRestoredCacheIsAppliedOnceAndEditedByTheFirstCommit)
{
    // State and baseline differ on purpose: bill a is only in the state, and pending is true. A
    // restore that mixed the two up would show in the checks below.
    writeCache(Cache{withBills({"a"}), withBills({}), SyncRevisions{QStringLiteral("r1"), std::nullopt}, true, std::nullopt});
    auto store = device.makeStore();
    // Making the store does not apply the cache yet. It counts as loading until the restore has
    // been applied.
    EXPECT_TRUE(store->isLoading());
    // A commit made before the restore was applied waits for it and edits the restored document.
    EXPECT_TRUE(run(store->commit(addBill("b"))));
    EXPECT_EQ(billIds(store->state()), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_FALSE(store->isLoading());
    // The commit moves the state alone. The baseline and its revision r1 still describe what was
    // last synchronised, which is what a later discard goes back to.
    EXPECT_EQ(billIds(store->baselineState()), QStringList());
    EXPECT_EQ(store->revisions(), (SyncRevisions{QStringLiteral("r1"), std::nullopt}));
    EXPECT_TRUE(store->hasPendingChanges());
    // Applying the cache a second time would put back the document with bill a alone and lose b.
    run(store->awaitCacheRestore());  // nothing applied again
    EXPECT_EQ(billIds(store->state()), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_F(OfflineStore, AnOlderCacheTakesItsPendingFlagAndRevisionsFromThePreferences)
{
    auto& defaults = pennrook::platform::UserDefaults::standard();
    // This key names the active account and is also the ending of the two per-account preference
    // names, so the store has to join them the same way to find the flag and the revisions.
    const QString key = QString(64, QLatin1Char('a'));
    defaults.setString(QStringLiteral("app.pennrook.activeLocalAccount"), key);
    defaults.setBool(QStringLiteral("app.pennrook.hasPendingSyncChanges.") + key, true);
    defaults.setData(QStringLiteral("app.pennrook.syncRevisions.") + key, QByteArray(R"({"own":"legacy-rev"})"));
    QFile file(device.cacheFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file holds the bare document, without the object that carries pending and revisions
    // around it. That absence is what sends the store to the preferences.
    file.write(*pennrook::platform::encodeJson(withBills({"old"})));
    // Closing flushes QFile's buffer, so the store made next reads the complete document.
    file.close();

    auto store = device.makeStore();
    run(store->awaitCacheRestore());
    EXPECT_EQ(billIds(store->state()), QStringList{QStringLiteral("old")});
    EXPECT_TRUE(store->hasPendingChanges());
    EXPECT_EQ(store->revisions(), (SyncRevisions{QStringLiteral("legacy-rev"), std::nullopt}));
    // No baseline file was written beside the older cache, so none is made up from the state.
    EXPECT_FALSE(store->baselineState());
}

TEST_F(OfflineStore, AnUnreadableCacheShowsItsTextAndKeepsLoading)
{
    QFile file(device.cacheFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Well-formed JSON with both expected members, but a number stands where the document belongs.
    // The failure therefore comes from reading the document, not from parsing.
    file.write("{\"state\": 5, \"pending\": true}");
    file.close();
    auto store = device.makeStore();
    run(store->awaitCacheRestore());
    EXPECT_EQ(store->loadError(),
              QStringLiteral("This app version can't read your data. Try again later or open Pennrook on the web."));
    // The store does not fall back to an empty document. It stays in the loading state, with the
    // reason in loadError.
    EXPECT_TRUE(store->isLoading());
    EXPECT_FALSE(store->state());
}

TEST_F(OfflineStore, CommitOutcomes)
{
    auto store = device.makeStore();
    // Nothing loaded yet.
    EXPECT_FALSE(run(store->commit(addBill("x"))));
    EXPECT_EQ(store->saveError(), QStringLiteral("Your data is still loading. Wait a moment, then try saving again."));

    store = restoredStore(withBills({"a"}));
    // With the file gone, its reappearance would show that a write took place.
    QFile::remove(device.cacheFile());
    // A change that changes nothing saves nothing and keeps an earlier error.
    store->setSaveError(QStringLiteral("earlier"));
    EXPECT_TRUE(run(store->commit([](const AppData& d) { return d; })));
    EXPECT_FALSE(QFile::exists(device.cacheFile()));
    EXPECT_EQ(store->saveError(), QStringLiteral("earlier"));
    // An equal result ends the commit early: no file, no push task and no step of the mutation
    // generation, though the caller still gets true.
    EXPECT_FALSE(store->pushTask().isValid());
    EXPECT_EQ(store->mutationGeneration(), 0);

    // A saved change is written as pending, installed, and pushed (which finds no server).
    EXPECT_TRUE(run(store->commit(addBill("b"))));
    EXPECT_EQ(store->mutationGeneration(), 1);
    EXPECT_TRUE(store->hasPendingChanges());
    EXPECT_FALSE(store->saveError());
    // Read from the disk rather than from the store, to show that the edit was already written as
    // pending when the commit returned.
    auto restore = storetest::storedCache(device.cacheFile());
    ASSERT_EQ(restore.kind, pennrook::store::CacheRestore::Kind::cached);
    EXPECT_TRUE(restore.cache->pending);
    EXPECT_EQ(billIds(restore.cache->state), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // The commit returns once the change is saved and installed, while the push goes on by itself.
    // The test therefore waits for the push to end before it looks at the offline flag.
    ASSERT_TRUE(eventually([&] { return store->isOffline() && !store->isSaving(); }));
    EXPECT_FALSE(store->saveError());
    EXPECT_TRUE(store->hasPendingChanges());
}

namespace {

// The outcome of a commit, or none when it ended with an exception (waiting on a task that throws
// would never return).
QCoro::Task<std::optional<bool>> settled(QCoro::Task<bool> commit)
{
    try {
        // The task is taken by value, so this coroutine keeps it alive until it has ended.
        // co_await throws again whatever ended the commit, and the handler below turns that into
        // an empty result.
        co_return co_await commit;
    } catch (...) {
        co_return std::nullopt;
    }
}

}  // namespace

TEST_F(OfflineStore, AChangeThatThrowsFailsItsOwnCommitAndTheQueueGoesOn)
{
    auto store = restoredStore(withBills({"a"}));
    QStringList saveErrors;
    // The signal also comes when an error is cleared, so only changes that leave a text behind are
    // collected.
    QObject::connect(store.get(), &AppDataStore::saveErrorChanged, [&] {
        if (store->saveError()) saveErrors.append(*store->saveError());
    });
    constexpr int kCommits = 120, kThrowing = 40;
    // The commits are all begun here without being awaited. QCoro tasks run at once up to their
    // first suspension, so they line up in the order of the loop.
    std::vector<QCoro::Task<std::optional<bool>>> commits;
    QStringList expected{QStringLiteral("a")};
    for (int i = 0; i < kCommits; ++i) {
        if (i == kThrowing) {
            commits.push_back(settled(store->commit([](const AppData&) -> AppData { throw std::bad_alloc(); })));
            continue;
        }
        const QByteArray id = "bill-" + QByteArray::number(i);
        commits.push_back(settled(store->commit(addBill(id.constData()))));
        expected.append(QString::fromLatin1(id));
    }
    // The first commit takes the lock straight away and the others queue behind it: 120 begun, 119
    // waiting.
    EXPECT_EQ(store->commitWaiterCount(), std::size_t(kCommits - 1));

    // Commit 40 must give false, not an empty optional: the exception is caught inside commit and
    // told as a save error. An empty result would mean that it had escaped to the caller.
    for (int i = 0; i < kCommits; ++i)
        EXPECT_EQ(run(std::move(commits[size_t(i)])), std::optional(i != kThrowing)) << "commit " << i;
    EXPECT_EQ(saveErrors, QStringList{QStringLiteral("Couldn't save this change. Try again.")});
    // The order matters as well as the content: a, then bill-0 to bill-119 without bill-40, which
    // makes 120 bills. Commits that wait are served first come, first served.
    EXPECT_EQ(billIds(store->state()), expected);
    EXPECT_FALSE(store->isCommitLocked());
    // Saving still works afterwards.
    EXPECT_TRUE(run(store->commit(addBill("later"))));
    ASSERT_TRUE(eventually([&] { return !store->isSaving(); }));
}

TEST_F(OfflineStore, ADocumentTooLargeToSaveIsRefusedWithThePlainTextAndTheOldOneStays)
{
    auto store = restoredStore(withBills({"a"}));
    const bool saved = run(store->commit([](const AppData& d) {
        pennrook::model::SpendingEntry e;
        e.id = QStringLiteral("huge");
        e.category = QStringLiteral("food");
        e.date = QStringLiteral("2025-03-01");
        // The description alone takes as many bytes as the whole cache file may have, since each x
        // is one byte in UTF-8. The names and quotes around it push the encoded document over the
        // limit.
        e.description = QString(int(pennrook::store::kMaxCacheBytes), QLatin1Char('x'));
        return d.withSpendingEntries({e});
    }));
    EXPECT_FALSE(saved);
    EXPECT_EQ(store->saveError(), QStringLiteral("Your data is too large to sync. Remove some large items and try again."));
    // Both places are compared with the starting document: the one in memory here, and the one on
    // disk below. A refused write must leave neither changed nor marked as pending.
    EXPECT_EQ(*store->state(), recordedToday(withBills({"a"})));
    EXPECT_FALSE(store->hasPendingChanges());
    auto restore = storetest::storedCache(device.cacheFile());
    ASSERT_EQ(restore.kind, pennrook::store::CacheRestore::Kind::cached);
    EXPECT_EQ(restore.cache->state, recordedToday(withBills({"a"})));
}

// A change the document's check refuses: the window hears it in words of its own (no key of the
// document), an automation caller alone hears it when it asked to, and nothing is saved either way.
TEST_F(OfflineStore, ARefusedChangeIsToldInWordsAndOnlyToWhoeverAsked)
{
    auto store = restoredStore(withBills({"a"}));
    // The entry is well formed apart from its amount, so the refusal can come only from the range
    // check.
    const auto refused = [](const AppData& d) {
        pennrook::model::SpendingEntry e;
        e.id = QStringLiteral("typed");
        e.category = QStringLiteral("food");
        e.date = QStringLiteral("2025-03-01");
        e.amount = 2e15;  // past what may be entered
        return d.withSpendingEntries({e});
    };
    int told = 0;
    QObject::connect(store.get(), &AppDataStore::saveErrorChanged, [&] { ++told; });

    // With FailureTold::caller the return value is the whole answer. The signal count shows that
    // no text was set even for a moment and then cleared.
    EXPECT_FALSE(run(store->commit(refused, AppDataStore::FailureTold::caller)));
    EXPECT_FALSE(store->saveError());
    EXPECT_EQ(told, 0);

    EXPECT_FALSE(run(store->commit(refused)));
    ASSERT_TRUE(store->saveError());
    EXPECT_EQ(*store->saveError(), QStringLiteral("Some of this data is outside what Pennrook can keep."));
    EXPECT_FALSE(store->saveError()->contains(QStringLiteral("state.")));
    EXPECT_EQ(*store->state(), recordedToday(withBills({"a"})));
    EXPECT_FALSE(store->hasPendingChanges());
}

// What the check found wrong, said in words the person can follow.
TEST_F(OfflineStore, ARefusedChangeSaysWhatIsWrongWithIt)
{
    auto store = restoredStore(withBills({"a", "b"}));
    // The outer lambda fixes the number of transactions and returns the change itself. The count
    // is captured by value because the change runs long after the outer call has returned.
    const auto withTransactions = [](qsizetype count) {
        return [count](const AppData& d) {
            pennrook::model::CreditLine line;
            line.id = QStringLiteral("card");
            line.bankName = QStringLiteral("Bank");
            line.totalLimit = 1000;
            line.dueDay = 5;
            QList<pennrook::model::Transaction> transactions;
            for (qsizetype i = 0; i < count; ++i) {
                pennrook::model::Transaction t;
                // The ids are distinct (t0, t1 and so on), so the check for duplicate ids does not
                // refuse the card before its length is looked at.
                t.id = QStringLiteral("t%1").arg(i);
                t.date = QStringLiteral("2025-03-01");
                t.description = QStringLiteral("Kopi");
                t.amount = 1;
                transactions.append(t);
            }
            line.transactions = pennrook::model::TransactionList(transactions.begin(), transactions.end());
            return std::optional(d.withCreditLines({line}));
        };
    };
    const struct {
        const char* name;
        AppDataStore::Change change;
        const char* text;
    } cases[] = {
        {"two bills of one id", addBill("a"), "Two items in this data have the same ID, so Pennrook can't tell them apart."},
        {"a bill without an id", addBill(""), "An item in this data has no ID, or one Pennrook can't use."},
        {"a card with too many transactions", withTransactions(pennrook::model::StateValidation::maxListElements + 1),
         "A card in this data has more transactions than Pennrook can keep on one card."},
    };
    // One store serves all the cases. That works because a refused change leaves bills a and b as
    // they were, which is checked on each round.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(run(store->commit(c.change)));
        ASSERT_TRUE(store->saveError());
        EXPECT_EQ(*store->saveError(), QString::fromUtf8(c.text));
        EXPECT_EQ(billIds(store->state()), (QStringList{"a", "b"}));
        // Without this, the text of one case would still be set in the next and could hide that
        // the next one reported nothing.
        store->setSaveError(std::nullopt);
    }
}

TEST_F(OfflineStore, AHouseholdResetWaitsForTheCommitThatHoldsTheLockAndDropsItsResult)
{
    auto store = restoredStore(withBills({"a"}));
    // The commit is past its checks and on the writer when the reset begins.
    auto commit = store->commit(addBill("b"));
    // The task has already run up to its wait for the writer, so it holds the lock although nobody
    // has awaited it yet.
    ASSERT_TRUE(store->isCommitLocked());
    auto reset = store->resetForHouseholdChange();
    EXPECT_FALSE(reset.isReady());
    // Awaiting the commit runs the event loop, which lets it finish and hand the lock to the
    // reset. It returns false because the reset began in the meantime, and its result with bill b
    // is not installed.
    EXPECT_FALSE(run(std::move(commit)));
    run(std::move(reset));
    EXPECT_FALSE(store->state());
    EXPECT_FALSE(store->revisions());
    EXPECT_FALSE(store->hasPendingChanges());
    EXPECT_FALSE(QFile::exists(device.cacheFile()));
    EXPECT_FALSE(store->isCommitLocked());
    // The pictures and the widget files of the old household go with it.
    EXPECT_EQ(device.effects->cardArtResets, QList<bool>{true});
    EXPECT_EQ(device.effects->widgetClears, 1);
    // A later commit finds no document.
    EXPECT_FALSE(run(store->commit(addBill("c"))));
}

namespace {

// Keeps the writer busy until `release`.
QCoro::Task<> holdWriter(pennrook::platform::SerialWorker& writer, std::atomic<bool>& release)
{
    // The flag is captured by reference, so the caller's atomic has to outlive this work. The
    // writer does one piece of work at a time, so whatever is queued after this one waits until
    // release is set.
    auto hold = [&release] {
        while (!release.load()) QThread::msleep(1);
    };
    co_await writer.run(std::move(hold));
}

}  // namespace

TEST_F(OfflineStore, WhatClosesWhileTheCommitIsOnTheWriterStopsItsWrite)
{
    // The commit's work waits on the writer behind other work; meanwhile, on the GUI thread, the
    // app is locked, the session ends or the generation moves on. Nothing of it is written or
    // installed.
    const struct {
        const char* name;
        std::function<void(AppDataStore&)> close;
    } cases[] = {
        {"the app locked", [](AppDataStore& s) { s.setEditGate([] { return false; }); }},
        {"the session ended", [this](AppDataStore&) { device.signIn(QStringLiteral("token-2")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The session case leaves token-2 in the keychain, so each round signs in again before it
        // makes its store.
        device.signIn(QStringLiteral("token-1"));
        auto store = restoredStore(withBills({"a"}));
        // The bytes are kept for an exact comparison, which would also notice the same document
        // being written again in another form.
        const QByteArray before = [&] {
            QFile f(device.cacheFile());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // The order of these steps makes the test reliable: occupy the writer, queue the commit
        // behind it, close, and only then release. Released earlier, the write could be through
        // before anything had closed.
        std::atomic<bool> release{false};
        auto held = holdWriter(store->cacheWriter(), release);
        auto commit = store->commit(addBill("b"));
        c.close(*store);
        release = true;
        EXPECT_FALSE(run(std::move(commit)));
        run(std::move(held));
        EXPECT_EQ(billIds(store->state()), QStringList{QStringLiteral("a")});
        EXPECT_FALSE(store->hasPendingChanges());
        QFile f(device.cacheFile());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
        // An edit could also reach the disk through the journal beside the cache file, which
        // comparing the cache file alone would miss.
        EXPECT_FALSE(QFile::exists(pennrook::store::journalPathFor(device.cacheFile())));
    }
}

TEST_F(OfflineStore, AnEditIsWrittenWhileTheGuiThreadIsBusyWithWorkQueuedBeforeIt)
{
    // The commit's question before its write goes ahead of what already waits for the GUI thread,
    // and the writer writes as soon as it has the answer: work queued earlier that keeps the GUI
    // thread busy for long does not hold the write back until the GUI thread is free.
    auto store = restoredStore(withBills({"a"}));
    bool writtenMeanwhile = false;
    // Runs on the GUI thread and sleeps without handling events, so that thread is blocked until
    // bill b is seen in the file. The kind is tested first because the cache may only be read when
    // there is one.
    auto busy = [&] {
        // If the write did wait for the GUI thread, neither side could go on. The deadline turns
        // that into a failed check instead of a test that hangs.
        QDeadlineTimer deadline(std::chrono::seconds(10));
        while (!writtenMeanwhile && !deadline.hasExpired()) {
            const auto stored = storedCache(device.cacheFile());
            writtenMeanwhile = stored.kind == pennrook::store::CacheRestore::Kind::cached &&
                               billIds(stored.cache->state).contains(QStringLiteral("b"));
            if (!writtenMeanwhile) QThread::msleep(1);
        }
    };
    // Queued before the commit begins, but started only when run() below handles events. It is
    // therefore ahead of anything the commit itself posts to this thread.
    QMetaObject::invokeMethod(qApp, std::move(busy), Qt::QueuedConnection);
    EXPECT_TRUE(run(store->commit(addBill("b"))));
    EXPECT_TRUE(writtenMeanwhile);
    EXPECT_EQ(billIds(store->state()), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_F(OfflineStore, DiscardingWhileOfflinePutsTheLastSynchronisedDocumentBack)
{
    auto store = restoredStore(withBills({"synced"}));
    EXPECT_TRUE(run(store->commit(addBill("local"))));
    ASSERT_TRUE(eventually([&] { return !store->isSaving(); }));
    // Set by hand to stand for a conflict, which cannot arise without a server. Discarding has to
    // clear it.
    store->setSaveError(QStringLiteral("The same data changed on another device."));

    run(store->discardLocalChanges());
    EXPECT_EQ(billIds(store->state()), QStringList{QStringLiteral("synced")});
    EXPECT_FALSE(store->hasPendingChanges());
    EXPECT_FALSE(store->saveError());
    // The discard took the document from the stored baseline, so it succeeded although the store
    // is still offline.
    EXPECT_TRUE(store->isOffline());
    auto restore = storetest::storedCache(device.cacheFile());
    ASSERT_EQ(restore.kind, pennrook::store::CacheRestore::Kind::cached);
    // The file has to agree with the memory, or the next start would bring the discarded edit back
    // as pending.
    EXPECT_FALSE(restore.cache->pending);
    EXPECT_EQ(billIds(restore.cache->state), QStringList{QStringLiteral("synced")});

    // The next edit does not carry the discarded one along.
    EXPECT_TRUE(run(store->commit(addBill("next"))));
    EXPECT_EQ(billIds(store->state()), (QStringList{QStringLiteral("synced"), QStringLiteral("next")}));
}

TEST_F(OfflineStore, KeepingMyChangesWithNothingPendingOnlyClearsTheError)
{
    auto store = restoredStore(withBills({"a"}));
    store->setSaveError(QStringLiteral("conflict"));
    // There is no difference to send, so no push begins: the store is neither saving nor marked
    // offline, as a failed attempt would have left it.
    run(store->keepMyChanges());
    EXPECT_FALSE(store->saveError());
    EXPECT_FALSE(store->isSaving());
    EXPECT_FALSE(store->isOffline());  // nothing was sent
}

TEST_F(OfflineStore, TodaysHistoryIsLeftAloneWhileThePartnersRecordsCannotBeToldApart)
{
    // A partner's revision but no partner recorded: the daily step changes nothing.
    writeCache(Cache{withBills({"a"}), withBills({"a"}), SyncRevisions{QStringLiteral("r1"), QStringLiteral("p1")}, false,
                     std::nullopt});
    // The store is made directly because restoredStore would add today's history entries, whose
    // absence is the point here.
    auto store = device.makeStore();
    run(store->awaitCacheRestore());
    ASSERT_TRUE(store->state());
    QFile::remove(device.cacheFile());
    // Returns the document as it is, so a file could appear only if the daily step had added
    // something to it.
    EXPECT_TRUE(run(store->commit([](const AppData& d) { return d; })));
    EXPECT_FALSE(QFile::exists(device.cacheFile()));
    EXPECT_TRUE(store->state()->netWorthHistory.isEmpty());
    EXPECT_TRUE(run(store->recordDailySnapshot(withBills({"a"}))).netWorthHistory.isEmpty());

    // Without revisions the entries are recorded.
    auto fresh = device.makeStore();
    // The cache file was removed above, so this store restored nothing and has no partner's
    // revision to hold it back.
    EXPECT_FALSE(run(fresh->recordDailySnapshot(withBills({"a"}))).netWorthHistory.isEmpty());
}

TEST(AppDataStoreCancellation, ACancelledLoadOrAStoppedTaskIsNotAFailure)
{
    using pennrook::server::APIError;
    using pennrook::server::TransportError;
    pennrook::platform::CancellationSource source;
    TransportError cancelled;
    cancelled.code = 5;  // QNetworkReply::OperationCanceledError
    EXPECT_TRUE(AppDataStore::isCancellation(APIError::transport(cancelled), source.token()));
    TransportError refused;
    // Code 1 is QNetworkReply::ConnectionRefusedError, a transport failure that nobody asked for
    // and that therefore has to be reported.
    refused.code = 1;
    EXPECT_FALSE(AppDataStore::isCancellation(APIError::transport(refused), source.token()));
    EXPECT_FALSE(AppDataStore::isCancellation(APIError::server(QStringLiteral("Not found.")), source.token()));
    source.cancel();
    // The same error was a failure a moment ago. Once the token is cancelled, any outcome of the
    // stopped task counts as cancellation, whatever the error says.
    EXPECT_TRUE(AppDataStore::isCancellation(APIError::server(QStringLiteral("Not found.")), source.token()));
}

}  // namespace appDataStoreTest

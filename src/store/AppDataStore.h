#pragma once

#include "interface/DocumentActions.h"
#include "interface/DocumentView.h"
#include "model/document/AppData.h"
#include "model/calendar/Clock.h"
#include "model/document/DocumentChanges.h"
#include "model/document/SyncRecords.h"
#include "model/spending/SpendingListAhead.h"
#include "platform/FifoAsyncLock.h"
#include "platform/SerialWorker.h"
#include "platform/SharedTask.h"
#include "store/CacheFile.h"
#include "store/CacheJournal.h"
#include "store/EarlyCacheRead.h"
#include "store/StoreEffects.h"
#include "store/UnansweredPushFile.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace pennrook::platform {
class SessionKeychain;
}
namespace pennrook::model {
namespace spending { class StampMemo; }
}
namespace pennrook::model::assets {
class KeptDailySnapshot;
}
namespace pennrook::model::sync {
struct CollisionLine;
}

namespace pennrook::server {
class APIClient;
class APIError;
struct Account;
}  // namespace pennrook::server

namespace pennrook::store {

// The signed-in account's document while the application runs, and the only way it changes.
//
// Every edit is a commit: under one first-in-first-out lock it is applied to the current document,
// written to the account's cache file marked pending, installed and pushed to the server. The store
// keeps the document in step with the server through one pull and a chain of pushes, with revision
// tokens, a baseline (the last document the server confirmed) and the user's choice on a conflict.
// At start it shows the cached document before the first pull answers.
//
// Lives on the GUI thread. File work, validation and the daily history step run on the store's
// own serial worker, so neither a commit nor a pull blocks drawing. Asynchronous work notes the
// account generation, the session token, the household generation and the mutation generation, and
// drops its result when one of them moved on while it waited.
class AppDataStore : public app::DocumentView {
    Q_OBJECT

public:
    // A change answers the new document, or nothing when it must not apply to the document it was
    // handed (a record it needs has gone meanwhile): the commit then ends false, having written,
    // installed and sent nothing.
    using Change = app::DocumentChange;
    using Clock = std::chrono::steady_clock;

    // `effects` reaches the application's shared services (never null; shared, because a store
    // dropped with deleteLater may outlive its creator). `directory` is the folder of the cache
    // file; none means the active local account's folder. The store belongs to the session whose
    // token the keychain holds now. `early` is a read of the cache file started before the store
    // (see EarlyCacheRead): taken over when it was read for this store's file under the account
    // generation of now, dropped otherwise.
    AppDataStore(server::APIClient& client, std::shared_ptr<StoreEffects> effects,
                 std::optional<QString> directory = std::nullopt, QObject* parent = nullptr,
                 std::unique_ptr<EarlyCacheRead> early = nullptr);
    ~AppDataStore() override;

    // ---- The document and the observed state ---------------------------------------------------
    const std::optional<model::AppData>& state() const override { return m_state; }
    // Installs a document (or none); observers and caches react only when it differs.
    void replaceState(std::optional<model::AppData> next);

    qint64 fxRevision() const override { return m_fxRevision; }
    qint64 stateRevision() const override { return m_stateRevision; }
    const std::optional<QDateTime>& lastUpdatedAt() const override { return m_lastUpdatedAt; }
    bool isLoading() const override { return m_isLoading; }
    const std::optional<QString>& loadError() const override { return m_loadError; }
    bool isSaving() const override { return m_isSaving; }
    const std::optional<QString>& saveError() const override { return m_saveError; }
    void setSaveError(std::optional<QString> text) override;
    bool saveErrorIsSyncConflict() const override;
    bool hasPendingChanges() const override { return m_hasPendingChanges; }
    bool isOffline() const override { return m_isOffline; }
    bool isBehindServer() const override { return m_isBehindServer; }
    const std::optional<app::RestoreNotice>& restoreNotice() const override { return m_restoreNotice; }
    void dismissRestoreNotice() override;
    const std::optional<model::SyncPartnerRef>& partner() const override { return m_partner; }
    const std::optional<model::SyncRevisions>& revisions() const { return m_revisions; }
    const std::optional<model::AppData>& baselineState() const { return m_baselineState; }
    qint64 mutationGeneration() const override { return m_mutationGeneration; }
    qint64 householdGeneration() const { return m_householdGeneration; }
    const platform::SharedTask<>& pushTask() const { return m_pushTask; }
    const platform::SharedTask<>& loadTask() const { return m_loadTask; }
    const QSet<QString>& prefetchedCardArtSources() const { return m_prefetchedCardArtSources; }
    const std::optional<qint64>& deferredConflictGeneration() const { return m_deferredConflictGeneration; }
    QString cacheFile() const { return m_cacheFile; }
    // Where the restore moved an unreadable cache file, so that nothing replaces it; none otherwise.
    const std::optional<QString>& keptAsideCacheFile() const { return m_keptAsideCacheFile; }

    // ---- Session -----------------------------------------------------------------------------
    // True only while this store still belongs to the signed-in session (the keychain is read on
    // every call, so a token removed or replaced anywhere is seen at once).
    bool isSessionCurrent() const override;
    // The application's services this store reaches (the price service asks them for a widget
    // snapshot after a full price refresh).
    StoreEffects& effects() const { return *m_effects; }
    // The account verified locally for this store's token, while the session is current.
    std::optional<server::Account> currentAccount() const;
    std::optional<qint64> accountId() const override;

    void prefetchCardArt(const model::AppData& document);
    // After the server confirmed a change of household: forgets the document, its cache file and
    // every running pull and push, so the next pull starts afresh.
    QCoro::Task<> resetForHouseholdChange();

    // ---- Commit lock ----------------------------------------------------------------------------
    // Taken by commits, pull and push results, the discard choice and the household reset.
    [[nodiscard]] platform::FifoAsyncLock::Awaiter acquireCommit() { return m_commitLock.acquire("acquireCommit()"); }
    bool isCommitLocked() const { return m_commitLock.isLocked(); }
    std::size_t commitWaiterCount() const { return m_commitLock.waiterCount(); }

    // ---- Commits ----------------------------------------------------------------------------------
    // Who hears why a commit failed: the window, through saveError (which it shows in an alert), or
    // only the caller, which says it its own way (an automation call answers its sender and never
    // puts a box in front of the user). The reason goes to the log either way.
    enum class FailureTold { window, caller };
    // Applies `change` to the document current under the lock and saves, installs and pushes the
    // result. True when saved, or when nothing changed; false when nothing was installed (the reason
    // is in saveError, or there is none because the work had become stale or the change refused).
    QCoro::Task<bool> commit(Change change, FailureTold told = FailureTold::window);
    // Whether the user may change the document now (signed in, the app lock open): asked by every
    // commit when its change is applied and again just before its result is written, so that a lock
    // engaged while commits wait in the queue stops the ones not yet applied. Unset: always.
    void setEditGate(std::function<bool()> mayEdit) { m_mayEdit = std::move(mayEdit); }
    QCoro::Task<bool> setSharing(model::SharingCategory category, bool enabled);
    QCoro::Task<bool> setExcludedCategories();

    // ---- Cache file -----------------------------------------------------------------------------
    struct CacheWriteFailure {
        bool stale = false;  // the session or the generation moved on; drop silently
        QString message;     // user-facing text otherwise
    };
    QCoro::Task<std::expected<void, CacheWriteFailure>> writeCache(model::AppData state,
                                                                   std::optional<model::AppData> baseline,
                                                                   std::optional<model::SyncRevisions> revisions,
                                                                   bool pending, bool validate);
    // Waits for the read of the cache file started at creation and applies it, once.
    QCoro::Task<> awaitCacheRestore();
    // Today's net-worth and asset-category entries recorded into `document` (on the worker).
    QCoro::Task<model::AppData> recordDailySnapshot(model::AppData document);
    // `document` (the server's copy, in place of a cache file that was gone) with the edits of the
    // journal that the start found beside no file, those that fit it; once.
    QCoro::Task<model::AppData> withOrphanEdits(model::AppData document);
    // The validated document of the active account's cache file, without a store.
    static std::optional<model::AppData> cachedDocumentForActiveAccount();
    // Whether the restore applied what a read started before the store found (see EarlyCacheRead).
    bool restoredFromEarlyRead() const { return m_restoredFromEarlyRead; }

    // ---- Edit journal -----------------------------------------------------------------------------
    // Whether the stores made from now on keep an edit journal beside the cache file (see
    // CacheJournal): a commit then appends its change instead of rewriting the file, the file is
    // rewritten whole when the app is idle, at quit and when the journal has grown.
    static void setEditJournalByDefault(bool on);
    static bool editJournalByDefault();
    bool usesEditJournal() const { return m_journal != nullptr; }
    // Rewrites the cache file whole and empties the journal, on the writer, unless it is empty.
    QCoro::Task<> compactJournal();
    // How long the store waits after the last write before it compacts the journal.
    void setIdleCompactionDelayForTesting(std::chrono::milliseconds delay);
    // The journal, to be touched on the cache writer only (tests).
    const std::shared_ptr<CacheJournal>& journalForTesting() const { return m_journal; }

    // ---- Pull ---------------------------------------------------------------------------------------
    // Starts a pull or joins the running one; returns when it has ended. Never fails: the outcome is
    // in the store's state.
    QCoro::Task<> load();
    QCoro::Task<> reloadIfStale(std::chrono::milliseconds maxAge) override;
    QCoro::Task<> checkServerRevisions() override;
    bool isCheckingServer() const { return m_checkingServer; }

    // ---- Push ---------------------------------------------------------------------------------------
    // Every push goes through one chain (`pushTask`): commits, the pull's push of pending edits and
    // the keep-mine choice each wait for the push before them, so no two pushes build on the same
    // revisions at once.
    static bool isCancellation(const server::APIError& error, const platform::CancellationToken& token);

    // Changes that could not reach the server for lack of a connection are sent again without
    // waiting for the next edit: after a delay that doubles from `first` up to `cap` while the
    // server stays out of reach, and at once when the system says the network is back.
    struct RetryPolicy {
        std::chrono::milliseconds first{std::chrono::seconds(10)};
        std::chrono::milliseconds cap{std::chrono::minutes(5)};
    };
    // Sends the changes waiting for the server now (through the push chain, or a pull when the
    // store has no revisions yet); a store that is only offline pulls to learn whether the server
    // is back. Nothing while a push or pull is running: its outcome decides the next try.
    void retrySync();

    // ---- Conflict choices ---------------------------------------------------------------------
    // A push the server refuses because its document moved on is merged with the server's copy
    // (through the baseline both last agreed on) and sent again on the server's revision, up to
    // `kMergeRounds` times in a row. Where the two collide the merge keeps this device's side and
    // the conflict is told; `syncCollisions` names each collision, and the choices apply to them
    // alone: keeping this device's side sends the merge as it stands, discarding it takes the
    // server's side there and keeps the rest merged.
    static constexpr int kMergeRounds = 3;
    QStringList syncCollisions() const override;
    // Keeping this device's side where the other side is the household partner replaces the
    // partner's values: once the push that carries the answer is accepted, the partner's inbox
    // gets one notice naming each of them.
    QCoro::Task<> keepMyChanges() override;
    QCoro::Task<> discardCollidingChanges() override;
    // Every local change dropped for the server's document (also what leaving a household asks).
    QCoro::Task<> discardLocalChanges() override;
    void decideLater() override;

    // ---- Kept results ---------------------------------------------------------------------------
    // The results the pages keep of this account's document; they follow every installed document
    // and go when the store is retired.
    model::KeptResultsOwner& kept() const override { return *m_kept; }
    // The store no longer stands for the bound account (its last push may still be finishing): what
    // its pages kept goes at once, not when the store itself does.
    void retire();

    // ---- For tests and benchmarks -------------------------------------------------------------
    void setClockForTesting(std::function<Clock::time_point()> now) { m_now = std::move(now); }
    void setRetryPolicyForTesting(RetryPolicy policy);
    // When the next try of the waiting changes is due; none while nothing waits for a connection.
    std::optional<std::chrono::milliseconds> retryDelay() const;
    // The calendar of the daily history step and of the day- and month-bound figures.
    void setDayClockForTesting(const model::calendar::Clock& clock) { m_dayClock = clock; }
    const model::calendar::Clock& dayClock() const override { return m_dayClock; }
    std::optional<Clock::time_point> lastLoadedAt() const { return m_lastLoadedAt; }
    platform::SerialWorker& cacheWriter() { return *m_cacheWriter; }

Q_SIGNALS:
    // After a start that could not read back every edit made since `since`, once the document
    // agrees with the server: what the edits left in `document` (see CaptureStore's
    // returnCapturesMissingFrom).
    void lostEditsSettled(const model::AppData& document, const QDateTime& since);
    void revisionsChanged();
    void baselineStateChanged();
    void pushTaskChanged();
    void loadTaskChanged();
    void prefetchedCardArtSourcesChanged();

protected:
    // Answers the question a commit puts to the GUI thread before its write (see commitHolding).
    bool event(QEvent* event) override;

private:
    // What differs between two documents (either may be absent): worked out where both are at hand,
    // so that a commit compares on the writer and the GUI thread only installs. Safe on any thread.
    struct StateDiff {
        bool any = false;
        model::DocumentChanges changes;
        bool currencies = false;  // the main currency or the document's own rates
    };
    static StateDiff diffStates(const std::optional<model::AppData>& old, const std::optional<model::AppData>& now);
    // Installs `next`, which differs from the current document as `diff` says.
    // `spending`: the new document's spending list, being made elsewhere (see KeptSpending).
    void installState(std::optional<model::AppData> next, const StateDiff& diff,
                      std::optional<model::spending::SpendingListAhead> spending = std::nullopt);
    // The workers the spending lists are made on ahead (GUI thread, for the first call).
    static QThreadPool& spendingWorkers();
    void stateDidChange(const StateDiff& diff);
    struct Prepared;
    // The commit's work once it holds the lock; may throw, which `commit` turns into a save error.
    QCoro::Task<bool> commitHolding(Change change, FailureTold told);
    // A commit's failure, told as `told` says.
    void commitFailed(const QString& reason, FailureTold told);
    bool mayEditNow() const;
    void exchangeRatesDidChange();

    void setFxRevision(qint64 v);
    void setStateRevision(qint64 v);
    void setLastUpdatedAt(std::optional<QDateTime> v);
    void setIsLoading(bool v);
    void setLoadError(std::optional<QString> v);
    void setIsSaving(bool v);
    void setHasPendingChanges(bool v);
    void setIsOffline(bool v);
    void setPartner(std::optional<model::SyncPartnerRef> v);
    void setRevisions(std::optional<model::SyncRevisions> v);
    void setBaselineState(std::optional<model::AppData> v);
    void setMutationGeneration(qint64 v);
    void setPushTask(platform::SharedTask<> v);
    void setLoadTask(platform::SharedTask<> v);
    void setPrefetchedCardArtSources(QSet<QString> v);

    std::optional<QString> readKeychainToken() const;
    QCoro::Task<CacheRestore> readCacheOnWorker();
    // The early read's result when the file is still the one it read, else a read of the store's own.
    QCoro::Task<CacheRestore> adoptEarlyRead(platform::SharedTask<EarlyCacheRead::Result> early);
    QCoro::Task<std::expected<void, CacheWriteFailure>> writeCacheChecked(model::AppData state,
                                                                          std::optional<model::AppData> baseline,
                                                                          std::optional<model::SyncRevisions> revisions,
                                                                          bool pending, bool validate,
                                                                          bool sessionJustChecked);
    // A document from the server checked on the cache writer: the failure's text, if any.
    QCoro::Task<std::expected<void, QString>> validateOnWriter(model::AppData document);
    void applyRestore(CacheRestore restore);
    void setCategoryOverrides(const model::AppData& document);

    // Pull and push.
    QCoro::Task<> pull(platform::CancellationToken cancel);
    QCoro::Task<> pullOnce(platform::CancellationToken cancel);
    void finishPull(qint64 household);
    void pullFailed(const server::APIError& error, const platform::CancellationToken& cancel, qint64 household);
    void pullFailedWithText(const QString& text, qint64 household);
    static QCoro::Task<> pushAfter(QPointer<AppDataStore> store, platform::SharedTask<> previous,
                                   model::AppData document, qint64 generation, qint64 discards,
                                   platform::CancellationToken cancel);
    static QCoro::Task<> keepMineAfter(QPointer<AppDataStore> store, platform::SharedTask<> previous, qint64 discards,
                                       platform::CancellationToken cancel);
    // The start of a discard: no push prepared until now leaves any more; once the one out has
    // ended, the commit hold (an empty one when the store or its lock went meanwhile).
    QCoro::Task<platform::FifoAsyncLock::Hold> holdWithPreparedPushesDropped();
    // `discards` is the discard generation the document was taken under (see m_discardGeneration);
    // `mergeRound` counts the merges that led to this push.
    QCoro::Task<> pushWithToken(model::AppData document, qint64 generation, bool keepMine, qint64 discards,
                                platform::CancellationToken cancel, int mergeRound = 0);
    // The push of `generation` was refused with `refusal` because the server's document moved on:
    // the server's copy is fetched and merged, and the merge pushed, or the collisions told.
    QCoro::Task<> mergeAfterRefusal(server::APIError refusal, qint64 generation, qint64 discards,
                                    platform::CancellationToken cancel, int round);
    // While the collisions of the merge held for the user wait for an answer, everything else goes
    // to the server on its copy `server` (at `serverRevisions`), with the server's side of each
    // collision; the document stays as it is, on its revision, the question with it.
    struct AroundCollisions;
    QCoro::Task<> sendAroundCollisions(AroundCollisions around, model::AppData server,
                                       model::SyncRevisions serverRevisions, qint64 discards,
                                       platform::CancellationToken cancel);
    // A push whose answer is not known may have been stored (see UnansweredPushFile.h).
    using UnansweredPush = store::UnansweredPush;
    // `document` becomes the store's, built on the server's copy `server` at `revisions` (pending
    // when it is to be sent), in the cache file first; any merge held for the user is settled.
    QCoro::Task<std::expected<void, CacheWriteFailure>> buildOnServerCopy(model::AppData document, model::AppData server,
                                                                          model::SyncRevisions revisions, bool pending);
    // On the mark's writer, before the push of `document` on `own` over `base` leaves: what it
    // leaves unanswered (with `prior`, an earlier push on the same revision still unanswered), in
    // its file beside `cacheFile` and on the disk once this returns. Whatever else stands in the
    // file's place (a folder) is set aside first.
    static std::expected<UnansweredPush, QString> markUnanswered(const QString& cacheFile, const QString& own,
                                                                 const std::optional<UnansweredPush>& prior,
                                                                 const model::AppData& base,
                                                                 const model::AppData& document);
    // The push left unanswered, read from its file the first time.
    QCoro::Task<std::optional<UnansweredPush>> unansweredPush();
    // What is left unanswered now, in memory and in its file (removed for none).
    void keepUnansweredPush(std::optional<UnansweredPush> push);
    // What its file already holds, as `markUnanswered` wrote it: in memory only.
    void notedUnansweredPush(UnansweredPush push);
    void forgetUnansweredPush() { keepUnansweredPush(std::nullopt); }
    // A push whose task threw (an allocation failed): the push is over and failed, the chain goes on.
    void pushThrew(const char* what);
    void pushFailed(const server::APIError& error, const platform::CancellationToken& cancel);
    void pushWriteFailed(platform::FifoAsyncLock::Hold& hold, const CacheWriteFailure& failure);
    void finishAcceptedPush(platform::FifoAsyncLock::Hold& hold, const std::optional<QString>& updatedAt);
    // The lines of the held merge, and those that tell the partner what an answer keeping this
    // device's side replaces of theirs; the notice goes out (and is forgotten) at once.
    QList<model::sync::CollisionLine> heldCollisionLines() const;
    QStringList partnerNoticeLines() const;
    void tellPartnerOfKeptChanges();
    // A document the server confirmed becomes the document, the baseline and the revisions.
    void installConfirmed(const model::AppData& server, const model::SyncRevisions& revisions);
    void pushFailedWithText(const QString& text);
    // What the server said it holds, in a pull's answer, a push's answer or a revision check: its
    // revisions and the partner whose records it merges in.
    struct ServerMark {
        model::SyncRevisions revisions;
        std::optional<qint64> partnerId;
        bool operator==(const ServerMark&) const = default;
    };
    void heardFromServer(ServerMark mark);
    // Keeps isBehindServer true while what was heard last differs from what is installed.
    void updateBehindServer();
    // Queues the push of `document` behind the push chain and makes it the chain's tail.
    void startPushChain(const model::AppData& document, qint64 generation);
    // A push or pull failed for lack of a connection: the next try is scheduled while changes wait.
    void scheduleRetry();
    // The server answered: the backoff starts again from its first delay next time.
    void resetRetry();
    QCoro::Task<> retryPendingPush();

    // Process-wide state read at creation.
    const quint64 m_accountGeneration;
    const std::optional<QString> m_token;
    server::APIClient& m_client;
    platform::SessionKeychain& m_keychain;
    const std::shared_ptr<StoreEffects> m_effects;
    QString m_cacheFile;

    // Observed state.
    std::optional<model::AppData> m_state;
    // Counts the installs, so that a commit knows whether the document it started from is still the
    // installed one.
    quint64 m_installs = 0;
    qint64 m_fxRevision = 0;
    qint64 m_stateRevision = 0;
    std::optional<QDateTime> m_lastUpdatedAt;
    bool m_isLoading = true;
    std::optional<QString> m_loadError;
    bool m_isSaving = false;
    std::optional<QString> m_saveError;
    bool m_hasPendingChanges = false;
    bool m_isOffline = false;
    std::optional<model::SyncPartnerRef> m_partner;
    std::optional<qint64> m_deferredConflictGeneration;
    std::optional<model::SyncRevisions> m_revisions;
    std::optional<ServerMark> m_heard;
    bool m_isBehindServer = true;  // nothing heard yet
    bool m_checkingServer = false;
    std::optional<model::AppData> m_baselineState;
    // The merge a refusal left collisions in, until the user answers or a later push or pull
    // settles it (store/AppDataStoreMerge.cpp).
    struct HeldMerge;
    std::shared_ptr<const HeldMerge> m_heldMerge;
    // What of the partner's the answer to a held merge replaced, told once its push is accepted;
    // a discard or a change of household forgets it.
    QStringList m_partnerNotice;
    // The push whose answer is not known (see UnansweredPush); unread until its file was read.
    bool m_unansweredRead = false;
    std::optional<UnansweredPush> m_unanswered;
    qint64 m_mutationGeneration = 0;
    platform::SharedTask<> m_pushTask;
    platform::SharedTask<> m_loadTask;
    std::optional<QUuid> m_loadTaskID;
    qint64 m_householdGeneration = 0;
    // Raised when a discard begins and again when it takes effect. A push carries the value under
    // which its document was taken: when it has moved on, the document holds discarded edits, so
    // the push is not sent, and an answer already under way installs nothing.
    qint64 m_discardGeneration = 0;
    std::optional<Clock::time_point> m_lastLoadedAt;
    QSet<QString> m_prefetchedCardArtSources;

    // Cache file.
    std::unique_ptr<platform::SerialWorker> m_cacheWriter;
    // The file of a push whose answer is not known, read, written and removed in one order of its
    // own: written before its push leaves, never ahead of an edit's write on the cache writer.
    std::unique_ptr<platform::SerialWorker> m_markWriter =
        std::make_unique<platform::SerialWorker>(QStringLiteral("unanswered-push"));
    platform::SharedTask<CacheRestore> m_cacheRestoreTask;
    // Touched on the cache writer only; shared so that queued writes keep it alive.
    std::shared_ptr<EncodedDocumentMemo> m_encodedMemo = std::make_shared<EncodedDocumentMemo>();
    // Today's history entries of the last commit, for the next one that changes nothing they are made
    // from. Used on the cache writer only.
    std::shared_ptr<model::assets::KeptDailySnapshot> m_dailySnapshots;
    std::shared_ptr<model::spending::StampMemo> m_stampMemo;  // the writer's, like the one above
    std::shared_ptr<CacheJournal> m_journal;  // likewise; none without the journal
    QTimer* m_idleCompaction = nullptr;
    // After a journal write: compaction when the journal has grown, and a little later when idle.
    void journalWritten();
    static QCoro::Task<> compactOnWriter(platform::SerialWorker& writer, std::shared_ptr<CacheJournal> journal,
                                         std::shared_ptr<EncodedDocumentMemo> memo, bool onlyWhenGrown,
                                         bool storeEnds = false);
    // Once no push is left to answer: the memo lets go of its spare storage, and after a pull (a
    // whole document received, read and checked beside the one in memory) the heaps hand what that
    // freed back to the system.
    void settleMemory();
    bool m_returnMemoryWhenSettled = false;
    // Once the store is still after a settle (no commit under way or queued, no push out): the memo
    // lets go of the storage it keeps for the next push too, and the heaps hand back what the push
    // and its answer freed (a body and a reply of the whole document, the answer read and checked).
    // Edits made in a row keep reusing that memory, since each one's push is still out or queued
    // when the one before settles.
    void releaseMemoryWhenStill();
    QTimer* m_stillMemory = nullptr;
    bool m_cacheRestored = false;
    bool m_earlyReadUsed = false;  // what the restore task found came from the early read
    bool m_restoredFromEarlyRead = false;
    std::optional<QString> m_keptAsideCacheFile;
    std::optional<app::RestoreNotice> m_restoreNotice;
    // The restore found the cache file changed under its journal: nothing is pushed until the user
    // has seen the notice.
    bool m_pushesHeldUntilTold = false;
    // The journal's edits that lay beside no cache file wait for the server's copy.
    bool m_orphanEditsWaiting = false;
    // The start could not read back every edit made since then; told once the document settles.
    std::optional<QDateTime> m_lostEditsSince;
    void settleLostEdits();

    // Made with the store, dropped when it is retired or goes; GUI thread only.
    mutable std::unique_ptr<model::KeptResultsOwner> m_kept;  // made with the store
    platform::FifoAsyncLock m_commitLock;
    std::function<bool()> m_mayEdit;
    std::function<Clock::time_point()> m_now = [] { return Clock::now(); };
    RetryPolicy m_retryPolicy;
    QTimer* m_retryTimer = nullptr;
    std::chrono::milliseconds m_nextRetryDelay = m_retryPolicy.first;
    bool m_watchesNetwork = false;
    model::calendar::Clock m_dayClock = model::calendar::Clock::system();
};

}  // namespace pennrook::store

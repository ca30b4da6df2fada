// Pulling the document, pushing changes and the user's answers to a sync conflict.
#include "store/AppDataStore.h"

#include "model/document/ListChanges.h"
#include "model/document/SyncResponse.h"
#include "platform/HeapTuning.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"
#include "platform/PhaseProbe.h"
#include "platform/PoolWork.h"
#include "server/APIClient.h"
#include "server/APIError.h"
#include "server/ServerMessages.h"
#include "store/NetworkReturn.h"
#include "store/SyncExchange.h"
#include "store/SyncMessages.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QTimer>

#include <algorithm>
#include <exception>

Q_LOGGING_CATEGORY(lcSync, "pennrook.store.sync")

namespace pennrook::store {

namespace {

// Resumes the awaiting coroutine from the event loop, after what runs now has returned.
struct NextEventLoopTurn {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        QTimer::singleShot(0, [handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};
NextEventLoopTurn nextEventLoopTurn()
{
    return {};
}

}  // namespace

QCoro::Task<std::expected<void, QString>> AppDataStore::validateOnWriter(model::AppData document)
{
    // The texts are looked up in the language of this moment, on the GUI thread.
    const locale::AppLanguage language = locale::LanguageStore::shared().language();
    // Checked on the pass that writes its JSON, which the cache write that usually follows then
    // finds in the memo.
    auto check = [document = std::move(document), language, memo = m_encodedMemo]() -> std::expected<void, QString> {
        auto encoded = memo->encode(document, language);
        if (!encoded) return std::unexpected(std::move(encoded.error()));
        return {};
    };
    co_return co_await m_cacheWriter->run(std::move(check));
}

bool AppDataStore::isCancellation(const server::APIError& error, const platform::CancellationToken& token)
{
    if (error.is(server::APIError::Kind::transport) && error.transportError().isCancellation()) return true;
    return token.isCancelled();
}

// ---- Pull ------------------------------------------------------------------------------------------

QCoro::Task<> AppDataStore::load()
{
    QPointer<AppDataStore> self(this);
    if (!isSessionCurrent()) co_return;
    co_await awaitCacheRestore();
    if (!self || !isSessionCurrent()) co_return;
    if (m_loadTask.isValid()) {
        // Join the pull that is running.
        const platform::SharedTask<> running = m_loadTask;
        co_await running;
        co_return;
    }
    const QUuid id = QUuid::createUuid();
    m_loadTaskID = id;
    const platform::SharedTask<> task =
        platform::SharedTask<>::start([this](platform::CancellationToken cancel) { return pull(std::move(cancel)); });
    if (task.isRunning()) setLoadTask(task);
    co_await task;
    if (!self) co_return;
    // A household reset cleared both and a newer load may have set its own.
    if (m_loadTaskID == id) {
        if (m_loadTask.isValid()) setLoadTask({});
        m_loadTaskID.reset();
    }
}

QCoro::Task<> AppDataStore::reloadIfStale(std::chrono::milliseconds maxAge)
{
    if (m_lastLoadedAt && m_now() - *m_lastLoadedAt < maxAge) co_return;
    co_await load();
}

QCoro::Task<> AppDataStore::checkServerRevisions()
{
    QPointer<AppDataStore> self(this);
    // A pull or a push under way is a check of its own, and one check at a time is plenty.
    if (!isSessionCurrent() || m_checkingServer || m_loadTask.isValid() || m_pushTask.isRunning()) co_return;
    m_checkingServer = true;
    const qint64 household = m_householdGeneration;
    auto reply = co_await m_client.request<model::SyncResponse>(server::APIRequest::get(kRevisionsPath).withToken(m_token));
    if (!self) co_return;
    m_checkingServer = false;
    if (!isSessionCurrent() || m_householdGeneration != household) co_return;
    if (!reply) {
        const server::APIError& error = reply.error();
        if (error.is(server::APIError::Kind::transport)) {
            if (error.transportError().isCancellation()) co_return;
            setIsOffline(true);
            scheduleRetry();
        } else if (!error.is(server::APIError::Kind::unauthorized)) {
            // A server without the light check: a pull, at most once per check, tells the same.
            co_await reloadIfStale(kServerCheckInterval);
        }
        co_return;
    }
    if (!reply->revisions) co_return;
    const ServerMark now{*reply->revisions, reply->partner ? std::optional(reply->partner->id) : std::nullopt};
    const bool news = m_heard != now;
    const bool wasOffline = m_isOffline;
    setIsOffline(false);
    heardFromServer(now);
    // Something started meanwhile brings its own answer.
    if (m_loadTask.isValid() || m_pushTask.isRunning()) co_return;
    // Behind with nothing of its own to send, the store pulls, again at each check while a pull
    // fails. With edits waiting, the pull sends them instead; after a conflict that is only worth
    // it when the server moved once more, not every minute.
    if (m_isBehindServer && (news || !m_hasPendingChanges)) {
        co_await load();
        co_return;
    }
    if (wasOffline && m_hasPendingChanges) retrySync();
}

void AppDataStore::finishPull(qint64 household)
{
    // After a household reset the load that follows it owns the loading state.
    if (m_householdGeneration == household) setIsLoading(false);
}

void AppDataStore::pullFailed(const server::APIError& error, const platform::CancellationToken& cancel, qint64 household)
{
    if (!isSessionCurrent() || isCancellation(error, cancel)) {
        finishPull(household);
        return;
    }
    switch (error.kind()) {
    case server::APIError::Kind::server:
        setLoadError(server::ServerMessages::localize(error.text()));
        break;
    case server::APIError::Kind::transport:
        setIsOffline(true);
        if (!m_state) setLoadError(locale::localize(u"nav.saveNotReady"));
        scheduleRetry();
        break;
    case server::APIError::Kind::unauthorized:
        setLoadError(locale::localize(u"nav.loadUnreadable"));
        break;
    case server::APIError::Kind::decoding:
    case server::APIError::Kind::encoding:
        setLoadError(error.message());
        break;
    }
    finishPull(household);
}

void AppDataStore::pullFailedWithText(const QString& text, qint64 household)
{
    if (isSessionCurrent()) setLoadError(text);
    finishPull(household);
}

QCoro::Task<> AppDataStore::pull(platform::CancellationToken cancel)
{
    QPointer<AppDataStore> self(this);
    const qint64 household = m_householdGeneration;
    // A pull that throws (an allocation failed) must still end, or every later load would join it
    // and wait for good. It ends as a pull that found nothing; the next load tries again.
    const char* fault = nullptr;
    try {
        co_await pullOnce(std::move(cancel));
    } catch (const std::exception& e) {
        fault = e.what();
    } catch (...) {
        fault = "an exception of unknown type";
    }
    if (!fault) co_return;
    qCWarning(lcSync) << "a pull failed with" << fault;
    if (self) finishPull(household);
}

QCoro::Task<> AppDataStore::pullOnce(platform::CancellationToken cancel)
{
    QPointer<AppDataStore> self(this);
    if (!isSessionCurrent() || cancel.isCancelled()) co_return;
    const qint64 household = m_householdGeneration;
    setIsLoading(!m_state.has_value());

    // Never fetch while this store's own push is in flight.
    if (m_pushTask.isValid()) {
        const platform::SharedTask<> pushing = m_pushTask;
        co_await pushing;
        if (!self) co_return;
    }
    if (!isSessionCurrent()) {
        finishPull(household);
        co_return;
    }
    const qint64 generation = m_mutationGeneration;

    // The server's document is usually the one installed, or that with a few changes.
    auto reply = co_await exchange<model::SyncResponse>(
        m_client, server::APIRequest::get(kSyncPath).withToken(m_token).withLargeReply().withCancellation(cancel), m_state);
    if (!self) co_return;
    if (!reply) {
        pullFailed(reply.error(), cancel, household);
        co_return;
    }
    setIsOffline(false);
    resetRetry();

    auto hold = co_await acquireCommit();
    if (!self || !hold) co_return;
    auto dropped = [&] { return !isSessionCurrent() || cancel.isCancelled() || m_mutationGeneration != generation; };
    // An edit committed while the request ran: its own push goes ahead, the answer is stale.
    if (dropped()) {
        hold.release();
        finishPull(household);
        co_return;
    }
    if (!reply->revisions) {
        hold.release();
        pullFailed(server::APIError::server(kIncomplete), cancel, household);
        co_return;
    }
    const model::AppData server = reply->state ? *reply->state : model::AppData::empty();
    auto valid = co_await validateOnWriter(server);
    if (!self) co_return;
    if (!valid) {
        hold.release();
        pullFailedWithText(valid.error(), household);
        co_return;
    }
    if (dropped()) {
        hold.release();
        finishPull(household);
        co_return;
    }
    heardFromServer({*reply->revisions, reply->partner ? std::optional(reply->partner->id) : std::nullopt});
    setPartner(reply->partner);

    if (m_hasPendingChanges && m_state) {
        // Local edits the server has not accepted win: they are pushed instead of being replaced.
        if (!m_revisions) {
            setRevisions(model::SyncRevisions{std::nullopt, reply->revisions->partner});
            if (!m_baselineState) setBaselineState(model::AppData::empty());
        }
        // Through the push chain like every push: a commit made while this one is out queues its
        // own push behind it and builds on its answer, instead of racing it on the same revisions.
        startPushChain(*m_state, generation);
        const platform::SharedTask<> pushing = m_pushTask;
        hold.release();
        co_await pushing;
        if (!self) co_return;
        if (!m_saveError && !m_isOffline) m_lastLoadedAt = m_now();
        finishPull(household);
        co_return;
    }

    auto written = co_await writeCache(server, server, reply->revisions, false, false);
    if (!self) co_return;
    if (!written) {
        hold.release();
        if (written.error().stale) finishPull(household);
        else pullFailedWithText(written.error().message, household);
        co_return;
    }
    installConfirmed(server, *reply->revisions);
    m_lastLoadedAt = m_now();
    setLoadError(std::nullopt);
    setIsOffline(false);
    setLastUpdatedAt(parseServerTime(reply->updatedAt));
    m_returnMemoryWhenSettled = true;

    // In place of a cache file that was gone: the edits of the journal beside it that fit.
    model::AppData local = co_await withOrphanEdits(server);
    if (!self) co_return;
    const model::AppData withToday = co_await recordDailySnapshot(std::move(local));
    if (!self) co_return;
    hold.release();
    if (withToday == server) {
        settleMemory();
        settleLostEdits();
        finishPull(household);
        co_return;
    }
    // Today's history entries become a local edit, pushed like any other, unless the document
    // changed meanwhile.
    Change followUp = [server, withToday](const model::AppData& current) {
        return current == server ? withToday : current;
    };
    co_await commit(std::move(followUp));
    if (!self) co_return;
    finishPull(household);
}

// ---- Push ------------------------------------------------------------------------------------------

QCoro::Task<> AppDataStore::pushAfter(QPointer<AppDataStore> store, platform::SharedTask<> previous,
                                      model::AppData document, qint64 generation, qint64 discards,
                                      platform::CancellationToken cancel)
{
    // Whoever made this task still holds the lock: the push begins once it has let go.
    co_await nextEventLoopTurn();
    co_await previous;
    // The push checks the session itself before anything else.
    if (!store || cancel.isCancelled()) co_return;
    // A push that throws (an allocation failed) must still end, or every later push would wait
    // behind it for good.
    const char* fault = nullptr;
    try {
        co_await store->pushWithToken(std::move(document), generation, false, discards, std::move(cancel));
    } catch (const std::exception& e) {
        fault = e.what();
    } catch (...) {
        fault = "an exception of unknown type";
    }
    if (fault && store) store->pushThrew(fault);
}

void AppDataStore::pushThrew(const char* what)
{
    qCWarning(lcSync) << "a push failed with" << what;
    pushFailedWithText(locale::localize(u"mac.saveChangeFailed"));
}

QCoro::Task<> AppDataStore::pushWithToken(model::AppData document, qint64 generation, bool keepMine, qint64 discards,
                                          platform::CancellationToken cancel, int mergeRound)
{
    QPointer<AppDataStore> self(this);
    // A store that has neither restored nor pulled revisions does not push; its pull will. A
    // document taken before a discard holds the discarded edits: it never leaves. Nor does one read
    // from a cache file that changed under its journal, before the user has seen the notice.
    std::optional<platform::PhaseProbe::Scope> phase(std::in_place, "gui.push.prepare");
    if (!isSessionCurrent() || cancel.isCancelled() || !m_revisions || m_discardGeneration != discards
        || m_pushesHeldUntilTold)
        co_return;
    const qint64 household = m_householdGeneration;
    // After a discard, nothing this push learns is applied: not its document, not its failure.
    auto discarded = [&] { return m_discardGeneration != discards; };
    setIsSaving(true);
    // A push on this revision still unanswered from before (a kill while it was out included).
    const std::optional<UnansweredPush> prior = co_await unansweredPush();
    if (!self) co_return;
    if (!isSessionCurrent() || cancel.isCancelled() || !m_revisions || discarded()) {
        setIsSaving(false);
        co_return;
    }

    const model::SyncRevisions sentOn = *m_revisions;
    const std::optional<UnansweredPush> before = prior && prior->isOn(sentOn) ? prior : std::nullopt;
    PushBody body{document, *m_revisions, m_baselineState, keepMine};
    if (!body.baseState && keepMine) body.baseState = model::AppData::empty();
    // The documents' JSON is that of the cache write before this push (the state it wrote, the
    // baseline it kept): the body is those texts, taken on the writer and sent as they stand, so that
    // a commit never waits behind a copy of the whole document and the push holds no copy of it.
    // What it changes is on the disk as unanswered before it leaves: killed while it is out, this
    // device must not take what the server may have stored of it for edits of its own next time.
    // That mark is worked out and written on a writer of its own after the body is taken, so that
    // an edit committed meanwhile never waits behind it; the request waits for it alone.
    const model::AppData markBase = body.baseState ? *body.baseState : model::AppData::empty();
    const QString sentOwn = body.baseRevisions.own.value_or(QString());
    auto take = [body = std::move(body), memo = m_encodedMemo]() -> std::expected<std::vector<QByteArray>, platform::EncodeError> {
        platform::PhaseProbe::Scope phase("writer.pushBody");
        auto parts = pushBodyParts(body, *memo);
        if (!parts) return std::unexpected(std::move(parts.error()));
        return std::move(*parts).pieces();
    };
    phase.reset();
    auto encoded = co_await m_cacheWriter->run(std::move(take));
    if (!self) co_return;
    std::optional<std::expected<UnansweredPush, QString>> unanswered;
    if (encoded && !discarded()) {
        auto mark = [cacheFile = m_cacheFile, sentOwn, prior, markBase, document] {
            platform::PhaseProbe::Scope phase("mark.unanswered");
            return markUnanswered(cacheFile, sentOwn, prior, markBase, document);
        };
        unanswered = co_await m_markWriter->run(std::move(mark));
        if (!self) co_return;
    }
    phase.emplace("gui.push.send");
    if (unanswered && *unanswered) notedUnansweredPush(**unanswered);
    // This push never left: what was unanswered before still is.
    auto neverLeft = [&] { keepUnansweredPush(before); };
    if (discarded()) {
        if (unanswered) neverLeft();
        setIsSaving(false);
        co_return;
    }
    if (!encoded) {
        pushFailed(server::APIError::encoding(encoded.error()), cancel);
        co_return;
    }
    if (!unanswered || !*unanswered) {
        // Sent without its mark, a kill while it is out could bring back what another device
        // deletes meanwhile: it waits, saved on this computer, and is tried again later.
        const QString reason = unanswered ? unanswered->error() : QString();
        qCWarning(lcSync) << "could not keep the push about to leave:" << reason;
        pushFailedWithText(locale::localize(u"mac.syncWaitsForMark", {{u"reason", reason}}));
        scheduleRetry();
        co_return;
    }
    server::APIRequest request = server::APIRequest::put(kSyncPath).withToken(m_token).withCancellation(cancel);
    request.bodyPieces = std::move(*encoded);
    auto sending = exchange<PushResponse>(m_client, std::move(request), document);
    phase.reset();
    auto reply = co_await std::move(sending);
    if (!self) co_return;
    phase.emplace("gui.push.outcome");
    if (discarded()) {
        setIsSaving(false);
        co_return;
    }
    if (!reply) {
        const server::APIError& error = reply.error();
        // An answer that says nothing was stored settles this push; without one (cancelled at a
        // sign-out or a quit, timed out, cut off, unreadable) it stays unanswered.
        if (!isCancellation(error, cancel) && saysNotStored(error)) neverLeft();
        // Refused because the server's document moved on: the two are merged, not overwritten.
        if (!keepMine && isSessionCurrent() && !isCancellation(error, cancel) && error.is(server::APIError::Kind::server)
            && server::ServerMessages::isSyncConflict(error.message())) {
            co_await mergeAfterRefusal(error, generation, discards, std::move(cancel), mergeRound);
            co_return;
        }
        pushFailed(error, cancel);
        co_return;
    }

    phase.reset();
    auto hold = co_await acquireCommit();
    if (!self || !hold) co_return;
    if (!isSessionCurrent() || cancel.isCancelled() || m_householdGeneration != household || discarded()) {
        hold.release();
        setIsSaving(false);
        co_return;
    }
    const qint64 mutation = m_mutationGeneration;
    // Nothing stored: the partner's document moved on, or the reply says so.
    if (reply->needsRefresh.value_or(false) || !reply->ok) neverLeft();
    if (reply->needsRefresh.value_or(false)) {
        hold.release();
        // The partner's document moved on: merged like any refusal.
        if (!keepMine) {
            co_await mergeAfterRefusal(server::APIError::server(kPartnerChanged), generation, discards, std::move(cancel),
                                       mergeRound);
            co_return;
        }
        pushFailed(server::APIError::server(kPartnerChanged), cancel);
        co_return;
    }
    // A reply that says it did not store the document is a failure: the change stays pending.
    if (!reply->ok) {
        hold.release();
        pushFailed(server::APIError::server(kIncomplete), cancel);
        co_return;
    }
    const model::AppData server = reply->state ? *reply->state : document;
    auto valid = co_await validateOnWriter(server);
    if (!self) co_return;
    if (!valid) {
        hold.release();
        pushFailedWithText(valid.error());
        co_return;
    }
    if (!isSessionCurrent() || cancel.isCancelled() || m_mutationGeneration != mutation ||
        m_householdGeneration != household || discarded()) {
        hold.release();
        setIsSaving(false);
        co_return;
    }

    // The answer names no partner: the one heard of last stands.
    heardFromServer({reply->revisions, m_heard ? m_heard->partnerId : std::nullopt});
    if (generation != m_mutationGeneration) {
        // A newer edit is queued behind this push: the server confirmed this document, so it
        // becomes the baseline, while the revisions and the pending mark wait for the last push.
        if (m_state) {
            auto written = co_await writeCache(*m_state, document, m_revisions, true, false);
            if (!self) co_return;
            if (!written) {
                pushWriteFailed(hold, written.error());
                co_return;
            }
            // A discard that began during the write restores the baseline next: it must not be this.
            if (discarded()) {
                hold.release();
                setIsSaving(false);
                co_return;
            }
            setBaselineState(document);
            // Stored, and the baseline says so: the next push marks only what it adds.
            forgetUnansweredPush();
        }
        finishAcceptedPush(hold, reply->updatedAt);
        co_return;
    }

    auto written = co_await writeCache(server, server, reply->revisions, false, false);
    if (!self) co_return;
    if (!written) {
        pushWriteFailed(hold, written.error());
        co_return;
    }
    // The file is rewritten by the discard that began during the write; memory keeps the edits out.
    if (discarded()) {
        hold.release();
        setIsSaving(false);
        co_return;
    }
    installConfirmed(server, reply->revisions);
    forgetUnansweredPush();
    setHasPendingChanges(false);
    finishAcceptedPush(hold, reply->updatedAt);
    settleMemory();
    settleLostEdits();
}

namespace {
// A free coroutine holding what it needs: it may be left to finish after the store is gone.
QCoro::Task<> settleOnWriter(platform::SerialWorker& writer, std::shared_ptr<EncodedDocumentMemo> memo,
                             std::vector<model::AppData> keep, bool returnToSystem)
{
    auto settle = [memo = std::move(memo), keep = std::move(keep), returnToSystem] {
        memo->releaseSpareStorage(keep);
        if (returnToSystem) platform::returnFreedHeapMemory();
    };
    co_await writer.run(std::move(settle));
}

QCoro::Task<> releaseStillOnWriter(platform::SerialWorker& writer, std::shared_ptr<EncodedDocumentMemo> memo,
                                   std::vector<model::AppData> keep)
{
    auto release = [memo = std::move(memo), keep = std::move(keep)] {
        memo->releaseSpareStorage(keep);
        platform::returnFreedHeapMemory();
    };
    co_await writer.run(std::move(release));
}

// How long the store stays still after a settle before its spare memory goes back. An edit made
// once the last push is answered finds the memory of that push where it was (handed back at once,
// it was faulted in again and the edit queued behind the return: several times slower).
constexpr std::chrono::milliseconds kStillMemoryDelay{1000};
}  // namespace

void AppDataStore::settleMemory()
{
    std::vector<model::AppData> keep;
    if (m_state) keep.push_back(*m_state);
    if (m_baselineState) keep.push_back(*m_baselineState);
    settleOnWriter(*m_cacheWriter, m_encodedMemo, std::move(keep), std::exchange(m_returnMemoryWhenSettled, false));
    if (!m_stillMemory) {
        m_stillMemory = new QTimer(this);
        m_stillMemory->setSingleShot(true);
        m_stillMemory->setInterval(kStillMemoryDelay);
        connect(m_stillMemory, &QTimer::timeout, this, [this] { releaseMemoryWhenStill(); });
    }
    m_stillMemory->start();
}

void AppDataStore::releaseMemoryWhenStill()
{
    // A commit under way or waiting, or a push out: its own settle comes later.
    if (m_commitLock.isLocked() || m_pushTask.isRunning() || !m_cacheWriter) return;
    std::vector<model::AppData> keep;
    if (m_state) keep.push_back(*m_state);
    if (m_baselineState) keep.push_back(*m_baselineState);
    releaseStillOnWriter(*m_cacheWriter, m_encodedMemo, std::move(keep));
}

void AppDataStore::installConfirmed(const model::AppData& server, const model::SyncRevisions& revisions)
{
    // What the server confirmed settles any merge held for the user and any push left unanswered.
    m_heldMerge.reset();
    if (!m_revisions || m_revisions->own != revisions.own) forgetUnansweredPush();
    setRevisions(revisions);
    setBaselineState(server);
    // An equal document is not installed again (nothing would redraw anyway).
    if (!m_state || *m_state != server) replaceState(server);
    setCategoryOverrides(server);
    prefetchCardArt(server);
}

void AppDataStore::finishAcceptedPush(platform::FifoAsyncLock::Hold& hold, const std::optional<QString>& updatedAt)
{
    setSaveError(std::nullopt);
    setIsOffline(false);
    resetRetry();
    setLastUpdatedAt(parseServerTime(updatedAt));
    hold.release();
    setIsSaving(false);
    tellPartnerOfKeptChanges();
}

void AppDataStore::pushWriteFailed(platform::FifoAsyncLock::Hold& hold, const CacheWriteFailure& failure)
{
    hold.release();
    if (failure.stale) setIsSaving(false);
    else pushFailedWithText(failure.message);
}

void AppDataStore::pushFailed(const server::APIError& error, const platform::CancellationToken& cancel)
{
    if (!isSessionCurrent() || isCancellation(error, cancel)) {
        setIsSaving(false);
        return;
    }
    if (error.is(server::APIError::Kind::transport)) {
        // Offline: the change stays pending, nothing to tell beyond the offline state, and it is
        // sent again once the connection may be back.
        setIsOffline(true);
        setIsSaving(false);
        scheduleRetry();
        return;
    }
    pushFailedWithText(error.message());
}

void AppDataStore::pushFailedWithText(const QString& text)
{
    if (!isSessionCurrent()) {
        setIsSaving(false);
        return;
    }
    setIsOffline(false);
    const bool conflict = server::ServerMessages::isSyncConflict(text);
    // A conflict says the server's document moved past this one's base. Unless that was heard
    // already (by the pull that sent these edits), what was heard of it is old.
    if (conflict && !m_isBehindServer) {
        m_heard.reset();
        updateBehindServer();
    }
    // The user deferred the decision for this very document.
    if (conflict && m_deferredConflictGeneration == m_mutationGeneration) {
        setIsSaving(false);
        return;
    }
    setSaveError(text);
    setIsSaving(false);
}

// ---- Retrying what found no connection ------------------------------------------------------------
//
// A desktop stays open for hours: changes saved while the server was out of reach must not wait for
// the user's next edit, a pull or the window's next activation to leave.

void AppDataStore::setRetryPolicyForTesting(RetryPolicy policy)
{
    m_retryPolicy = policy;
    m_nextRetryDelay = policy.first;
}

std::optional<std::chrono::milliseconds> AppDataStore::retryDelay() const
{
    if (!m_retryTimer || !m_retryTimer->isActive()) return std::nullopt;
    return m_retryTimer->intervalAsDuration();
}

void AppDataStore::scheduleRetry()
{
    if (!isSessionCurrent()) return;
    if (!m_watchesNetwork) {
        // Asked only once a store has gone offline, so a start-up never waits for the system's
        // network information.
        m_watchesNetwork = true;
        connect(&NetworkReturn::shared(), &NetworkReturn::networkReturned, this, &AppDataStore::retrySync);
    }
    if (!m_hasPendingChanges) return;
    if (!m_retryTimer) {
        m_retryTimer = new QTimer(this);
        m_retryTimer->setSingleShot(true);
        connect(m_retryTimer, &QTimer::timeout, this, &AppDataStore::retrySync);
    }
    // Several pushes of one outage fail one after another: they share one try.
    if (m_retryTimer->isActive()) return;
    m_retryTimer->start(m_nextRetryDelay);
    m_nextRetryDelay = std::min(m_nextRetryDelay * 2, m_retryPolicy.cap);
}

void AppDataStore::resetRetry()
{
    m_nextRetryDelay = m_retryPolicy.first;
    if (m_retryTimer) m_retryTimer->stop();
}

void AppDataStore::retrySync()
{
    if (m_retryTimer) m_retryTimer->stop();
    if (!isSessionCurrent()) return;
    // What runs now ends in an answer or in a failure that schedules the next try.
    if (m_pushTask.isRunning() || m_loadTask.isValid()) return;
    if (m_hasPendingChanges && m_state && m_revisions) {
        retryPendingPush();
        return;
    }
    // Without revisions only a pull can send the changes; without changes it tells whether the
    // server can be reached again.
    if (m_hasPendingChanges || m_isOffline) load();
}

QCoro::Task<> AppDataStore::retryPendingPush()
{
    QPointer<AppDataStore> self(this);
    auto hold = co_await acquireCommit();
    if (!self || !hold) co_return;
    // A commit or a pull that held the lock meanwhile has sent them already.
    if (!isSessionCurrent() || !m_hasPendingChanges || !m_state || !m_revisions || m_pushTask.isRunning()) co_return;
    startPushChain(*m_state, m_mutationGeneration);
}

}  // namespace pennrook::store

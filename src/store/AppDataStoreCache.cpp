// The store's side of the cache file: writing it under the commit lock, applying what was read at
// creation, and the daily history step that shares the writer's thread.
#include "store/AppDataStore.h"

#include "platform/HeapTuning.h"
#include "platform/JsonReader.h"
#include "platform/PhaseProbe.h"
#include "platform/SessionKeychain.h"
#include "platform/UserDefaults.h"
#include "store/StoreDependencies.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"

#include <QtCore/QDir>
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>

#include <atomic>

namespace pennrook::store {

namespace {
const QString kActiveLocalAccountKey = QStringLiteral("app.pennrook.activeLocalAccount");
const QString kLegacyPendingPrefix = QStringLiteral("app.pennrook.hasPendingSyncChanges.");
const QString kLegacyRevisionsPrefix = QStringLiteral("app.pennrook.syncRevisions.");
}  // namespace

QCoro::Task<std::expected<void, AppDataStore::CacheWriteFailure>> AppDataStore::writeCache(
    model::AppData state, std::optional<model::AppData> baseline, std::optional<model::SyncRevisions> revisions,
    bool pending, bool validate)
{
    return writeCacheChecked(std::move(state), std::move(baseline), std::move(revisions), pending, validate, false);
}

QCoro::Task<std::expected<void, AppDataStore::CacheWriteFailure>> AppDataStore::writeCacheChecked(
    model::AppData state, std::optional<model::AppData> baseline, std::optional<model::SyncRevisions> revisions,
    bool pending, bool validate, bool sessionJustChecked)
{
    using Result = std::expected<void, CacheWriteFailure>;
    const Result stale = std::unexpected(CacheWriteFailure{true, {}});
    QPointer<AppDataStore> self(this);
    // Each keychain read blocks the GUI thread for a round trip to the secret store; a caller that
    // has just asked, with nothing run in between, need not ask again.
    if (!sessionJustChecked && !isSessionCurrent()) co_return stale;
    const qint64 generation = m_mutationGeneration;
    Cache cache{std::move(state), std::move(baseline), std::move(revisions), pending, m_partner};
    // Looked up here: the text lookup reads the language on the GUI thread.
    const QString tooLarge = locale::localize(u"nav.saveTooLarge");
    const locale::AppLanguage language = locale::LanguageStore::shared().language();
    const QString path = m_cacheFile;

    auto write = [cache = std::move(cache), path, validate, tooLarge, language, memo = m_encodedMemo,
                  journal = m_journal] {
        if (journal) return journal->write(cache, validate, tooLarge, language, *memo);
        return writeCacheFile(path, cache, validate, tooLarge, language, nullptr, memo.get());
    };
    auto written = co_await m_cacheWriter->run(std::move(write));
    if (!self) co_return stale;
    if (!written) co_return std::unexpected(CacheWriteFailure{false, written.error()});
    if (m_journal) journalWritten();
    // The file is written; whoever asked drops its result when the world moved on meanwhile.
    if (!isSessionCurrent() || m_mutationGeneration != generation) co_return stale;
    co_return Result{};
}

namespace {
std::atomic<bool> editJournalSwitch{true};
constexpr std::chrono::seconds kIdleCompactionDelay{5};
}  // namespace

void AppDataStore::setEditJournalByDefault(bool on) { editJournalSwitch = on; }
bool AppDataStore::editJournalByDefault() { return editJournalSwitch; }

void AppDataStore::journalWritten()
{
    // Checked on the writer, behind the write: the journal is the writer's.
    compactOnWriter(*m_cacheWriter, m_journal, m_encodedMemo, true);
    if (!m_idleCompaction) {
        m_idleCompaction = new QTimer(this);
        m_idleCompaction->setSingleShot(true);
        m_idleCompaction->setInterval(kIdleCompactionDelay);
        connect(m_idleCompaction, &QTimer::timeout, this, [this] { compactJournal(); });
        // At quit the edits go into the cache file while the writer still runs.
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { compactJournal(); });
    }
    m_idleCompaction->start();
}

void AppDataStore::setIdleCompactionDelayForTesting(std::chrono::milliseconds delay)
{
    journalWritten();
    m_idleCompaction->setInterval(delay);
    m_idleCompaction->start();
}

QCoro::Task<> AppDataStore::compactJournal()
{
    if (!m_journal) co_return;
    co_await compactOnWriter(*m_cacheWriter, m_journal, m_encodedMemo, false);
}

// A free coroutine holding what it needs: it may be left to finish after the store is gone.
QCoro::Task<> AppDataStore::compactOnWriter(platform::SerialWorker& writer, std::shared_ptr<CacheJournal> journal,
                                            std::shared_ptr<EncodedDocumentMemo> memo, bool onlyWhenGrown,
                                            bool storeEnds)
{
    auto compact = [journal = std::move(journal), memo = std::move(memo), onlyWhenGrown, storeEnds]() mutable {
        // Behind the write that was just acknowledged.
        memo->releaseRetired();
        if (!onlyWhenGrown || journal->wantsCompaction()) {
            // A failure leaves the journal as it was, and the next write tries again.
            if (auto done = journal->compact(*memo, !storeEnds); !done)
                qWarning("the edit journal was not compacted: %s", qPrintable(done.error()));
            // The compaction of an idle store rewrote the whole file: what that took goes back to
            // the system, as it does once the store is still after a push.
            if (!onlyWhenGrown && !storeEnds) platform::returnFreedHeapMemory();
        }
        // Let go here: after the store has gone these hold the last copy of a whole document,
        // and freeing it would otherwise fall to the GUI thread when this coroutine resumes.
        journal.reset();
        memo.reset();
    };
    co_await writer.run(std::move(compact));
}

QCoro::Task<> AppDataStore::awaitCacheRestore()
{
    QPointer<AppDataStore> self(this);
    // The cheap tests first: once the cache is applied, the keychain need not be asked.
    if (m_cacheRestored || !m_cacheRestoreTask.isValid() || !isSessionCurrent()) co_return;
    const platform::SharedTask<CacheRestore> task = m_cacheRestoreTask;
    CacheRestore restore = co_await task;
    if (!self) co_return;
    // Several callers may have waited together: the first to resume applies the result.
    if (!isSessionCurrent() || m_cacheRestored) co_return;
    m_cacheRestored = true;
    m_cacheRestoreTask = {};
    m_restoredFromEarlyRead = m_earlyReadUsed;
    applyRestore(std::move(restore));
}

void AppDataStore::applyRestore(CacheRestore restore)
{
    platform::PhaseProbe::Scope phase("gui.restoreInstall");
    switch (restore.kind) {
    case CacheRestore::Kind::cached: {
        Cache& cache = *restore.cache;
        if (const auto& loss = restore.journalLoss) {
            using Kind = app::RestoreNotice::Kind;
            const Kind kind = loss->tooLarge ? Kind::editsTooLarge : loss->cacheChanged ? Kind::cacheChanged : Kind::editsMissing;
            m_restoreNotice = app::RestoreNotice{kind, loss->keptAside};
            // What the file holds may be wrong: the user sees it before any of it leaves.
            m_pushesHeldUntilTold = loss->cacheChanged;
            Q_EMIT restoreNoticeChanged();
        }
        replaceState(std::move(cache.state));
        setBaselineState(std::move(cache.baseline));
        setRevisions(std::move(cache.revisions));
        setHasPendingChanges(cache.pending);
        setPartner(std::move(cache.partner));
        break;
    }
    case CacheRestore::Kind::legacy: {
        replaceState(std::move(restore.legacyState));
        auto& defaults = platform::UserDefaults::standard();
        const QString account = defaults.stringValue(kActiveLocalAccountKey).value_or(QString());
        setHasPendingChanges(defaults.boolValue(kLegacyPendingPrefix + account).value_or(false));
        if (const auto data = defaults.dataValue(kLegacyRevisionsPrefix + account)) {
            auto revisions = platform::decodeJson<model::SyncRevisions>(*data);
            setRevisions(revisions ? std::optional(std::move(*revisions)) : std::nullopt);
        }
        setBaselineState(std::move(restore.legacyBaseline));
        // The older form's reader took a file this version wrote: damaged, as its journal shows.
        if (restore.journalLoss) {
            m_restoreNotice = app::RestoreNotice{app::RestoreNotice::Kind::cacheChanged, restore.journalLoss->keptAside};
            m_pushesHeldUntilTold = true;
            m_orphanEditsWaiting = restore.orphanEdits;
            Q_EMIT restoreNoticeChanged();
        }
        break;
    }
    case CacheRestore::Kind::absent:
        m_orphanEditsWaiting = restore.orphanEdits;
        if (restore.journalLoss && restore.journalLoss->cacheMissing) {
            m_restoreNotice = app::RestoreNotice{app::RestoreNotice::Kind::cacheMissing, restore.journalLoss->keptAside};
            Q_EMIT restoreNoticeChanged();
        }
        break;
    case CacheRestore::Kind::unreadable:
        setLoadError(locale::localize(u"nav.loadUnreadable"));
        m_orphanEditsWaiting = restore.orphanEdits;
        m_keptAsideCacheFile = std::move(restore.keptAside);
        // Edits that had not reached the server are in the file set aside: the user is told where.
        if (m_keptAsideCacheFile) {
            m_restoreNotice = app::RestoreNotice{app::RestoreNotice::Kind::cacheUnreadable, m_keptAsideCacheFile};
            Q_EMIT restoreNoticeChanged();
        }
        break;
    }
    // Edits the start could not read back may have held captures: once the document agrees with
    // the server, those whose transactions it lacks go back to the inbox.
    if (m_restoreNotice && restore.journalStarted) m_lostEditsSince = restore.journalStarted;
    if (m_state) {
        setIsLoading(false);
        setCategoryOverrides(*m_state);
        prefetchCardArt(*m_state);
    }
}

void AppDataStore::settleLostEdits()
{
    if (!m_lostEditsSince || m_hasPendingChanges || m_isOffline || !m_state) return;
    const QDateTime since = *std::exchange(m_lostEditsSince, std::nullopt);
    Q_EMIT lostEditsSettled(*m_state, since);
}

void AppDataStore::dismissRestoreNotice()
{
    if (!m_restoreNotice) return;
    m_restoreNotice.reset();
    Q_EMIT restoreNoticeChanged();
    if (std::exchange(m_pushesHeldUntilTold, false)) retrySync();
}

QCoro::Task<model::AppData> AppDataStore::withOrphanEdits(model::AppData document)
{
    if (!std::exchange(m_orphanEditsWaiting, false) || !m_journal) co_return document;
    auto replay = [journal = m_journal, document] { return journal->takeOrphanEdits(document); };
    std::optional<model::AppData> made = co_await m_cacheWriter->run(std::move(replay));
    co_return made ? std::move(*made) : document;
}

QCoro::Task<model::AppData> AppDataStore::recordDailySnapshot(model::AppData document)
{
    // A partner's revision without a recorded partner: the partner's records cannot be told apart.
    if (!m_partner && m_revisions && m_revisions->partner) co_return document;
    const QString day = model::calendar::dayKey(m_dayClock.today());
    const std::optional<qint64> partnerId = m_partner ? std::optional(m_partner->id) : std::nullopt;
    const model::calendar::Clock clock = m_dayClock;
    auto record = [document = std::move(document), day, partnerId, clock] {
        return deps::withDailySnapshot(document, day, partnerId, clock);
    };
    co_return co_await m_cacheWriter->run(std::move(record));
}

std::optional<model::AppData> AppDataStore::cachedDocumentForActiveAccount()
{
    if (!platform::SessionKeychain::shared().sessionToken()) return std::nullopt;
    if (!platform::UserDefaults::standard().contains(kActiveLocalAccountKey)) return std::nullopt;
    const QString folder = deps::accountDirectory();
    if (editJournalByDefault()) {
        // The edits the journal holds beside the file count as much as the file.
        auto restore = CacheJournal::peek(QDir(folder).filePath(kCacheFileName), QFileInfo(folder).fileName());
        if (restore.kind == CacheRestore::Kind::cached && validateDocument(restore.cache->state))
            return std::move(restore.cache->state);
    }
    QFile file(QDir(folder).filePath(kCacheFileName));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray data = file.readAll();
    if (file.error() != QFile::NoError) return std::nullopt;
    std::optional<model::AppData> document;
    if (auto cache = platform::decodeJson<Cache>(data)) {
        document = std::move(cache->state);
    } else if (auto archived = deps::readArchivedDocument(data)) {
        document = std::move(*archived);
    }
    if (!document || !validateDocument(*document)) return std::nullopt;
    return document;
}

}  // namespace pennrook::store

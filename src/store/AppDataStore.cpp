#include "store/AppDataStore.h"

#include "currency/FxContext.h"
#include "model/document/KeptResultsOwner.h"
#include "model/document/ListChanges.h"
#include "model/spending/KeptSpending.h"
#include "platform/PoolWork.h"
#include "platform/AccountGeneration.h"
#include "platform/SessionKeychain.h"
#include "server/APIClient.h"
#include "server/ServerMessages.h"
#include "store/StoreDependencies.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>

namespace pennrook::store {

AppDataStore::AppDataStore(server::APIClient& client, std::shared_ptr<StoreEffects> effects,
                           std::optional<QString> directory, QObject* parent, std::unique_ptr<EarlyCacheRead> early)
    : app::DocumentView(parent),
      m_accountGeneration(platform::currentAccountGeneration()),
      m_token(client.keychain().sessionToken()),
      m_client(client),
      m_keychain(client.keychain()),
      m_effects(std::move(effects)),
      m_kept(std::make_unique<model::KeptResultsOwner>())
{
    // A store without its effects would drop every outside effect without a word; that is a
    // programming error, found the first time any store is made.
    if (!m_effects) qFatal("AppDataStore needs its StoreEffects");
    const QString folder = directory ? *directory : deps::accountDirectory();
    m_cacheFile = QDir(folder).filePath(kCacheFileName);
    // The account's folder is named after it: a journal that names another folder is another's.
    if (editJournalByDefault()) m_journal = std::make_shared<CacheJournal>(m_cacheFile, QFileInfo(folder).fileName());

    // Creating the store only reads the file; what it found is applied by the first commit or pull.
    // A read started for this very file before the account changed in any way is taken over with
    // its writer, so the file work stays in one order on one thread.
    if (early && m_token && early->cacheFile() == m_cacheFile && early->accountGeneration() == m_accountGeneration) {
        m_cacheWriter = early->takeWriter();
        m_cacheRestoreTask = platform::SharedTask<CacheRestore>::start(
            [this, read = early->result()](platform::CancellationToken) { return adoptEarlyRead(read); });
    } else {
        m_cacheWriter = std::make_unique<platform::SerialWorker>(QStringLiteral("cache-writer"));
        m_cacheRestoreTask = platform::SharedTask<CacheRestore>::start(
            [this](platform::CancellationToken) { return readCacheOnWorker(); });
    }

    // New exchange rates revalue the figures kept in the base currency. The connection ends with
    // the store, so a late announcement finds nobody.
    connect(&currency::FxContext::shared(), &currency::FxContext::ratesChanged, this, [this] {
        Q_ASSERT(QThread::currentThread() == qApp->thread());
        exchangeRatesDidChange();
    });
}

// Work still queued on the writer finishes first (a cache write is completed, never torn), and
// the journal's edits are written into the cache file after it.
AppDataStore::~AppDataStore()
{
    // Handed over rather than shared, so that the writer lets go of them last, on its own thread.
    if (m_journal && m_cacheWriter && QCoreApplication::instance())
        compactOnWriter(*m_cacheWriter, std::move(m_journal), std::move(m_encodedMemo), false, true);
}

QCoro::Task<CacheRestore> AppDataStore::readCacheOnWorker()
{
    const QString path = m_cacheFile;
    if (m_journal) {
        auto read = [journal = m_journal] { return journal->restore(); };
        co_return co_await m_cacheWriter->run(std::move(read));
    }
    auto read = [path] { return restoreCache(path); };
    co_return co_await m_cacheWriter->run(std::move(read));
}

QCoro::Task<CacheRestore> AppDataStore::adoptEarlyRead(platform::SharedTask<EarlyCacheRead::Result> early)
{
    QPointer<AppDataStore> self(this);
    EarlyCacheRead::Result read = co_await early;
    if (!self) co_return CacheRestore::absent();
    // Only a whole document or no file at all is taken: a damaged file is the store's to keep aside,
    // and the older form reads more than this one file.
    const bool kept = read.restore.kind == CacheRestore::Kind::cached || read.restore.kind == CacheRestore::Kind::absent;
    if (kept && read.before == read.after && read.after == CacheFileStamp::of(m_cacheFile)) {
        m_earlyReadUsed = true;
        if (!m_journal) co_return std::move(read.restore);
        auto replay = [journal = m_journal, restore = std::move(read.restore)]() mutable {
            return journal->replayOnto(std::move(restore));
        };
        co_return co_await m_cacheWriter->run(std::move(replay));
    }
    co_return co_await readCacheOnWorker();
}

// ---- Session -------------------------------------------------------------------------------------

std::optional<QString> AppDataStore::readKeychainToken() const
{
    return m_keychain.sessionToken();
}

bool AppDataStore::isSessionCurrent() const
{
    if (m_accountGeneration != platform::currentAccountGeneration()) return false;
    if (!m_token) return false;
    const auto stored = readKeychainToken();
    return stored && *stored == *m_token;
}

std::optional<qint64> AppDataStore::accountId() const
{
    const auto account = currentAccount();
    return account ? account->id : std::nullopt;
}

std::optional<server::Account> AppDataStore::currentAccount() const
{
    if (!isSessionCurrent()) return std::nullopt;
    return deps::verifiedAccount(*m_token);
}

void AppDataStore::retire()
{
    // A new owner, empty: a late ask of this store's pages finds nothing of the account's.
    m_kept = std::make_unique<model::KeptResultsOwner>(m_kept->generation() + 1);
}

// ---- Installing a document --------------------------------------------------------------------

QThreadPool& AppDataStore::spendingWorkers()
{
    // What waits is only worth something while a window may read it.
    static platform::AppLifetimePool pool(2, platform::AppLifetimePool::AtExit::dropWaiting);
    return pool.get();
}

void AppDataStore::replaceState(std::optional<model::AppData> next)
{
    const StateDiff diff = diffStates(m_state, next);
    installState(std::move(next), diff);
}

void AppDataStore::installState(std::optional<model::AppData> next, const StateDiff& diff,
                                std::optional<model::spending::SpendingListAhead> spending)
{
    std::optional<model::AppData> old = std::exchange(m_state, std::move(next));
    ++m_installs;
    // Every installed document, the demonstration document's edits included, names the categories
    // that labels show; with no document (signed out) the built-in names show again, never the last
    // account's.
    if (m_state) setCategoryOverrides(*m_state);
    else if (old) m_effects->setCategoryOverrides(model::BuiltInCategoryOverrides{});
    // The kept results follow the new document before anyone hears of it: an observer of
    // stateChanged reads the spending lists and slices at once. A document equal to the one before
    // may hold its lists anew (read again), which the kept results take in place of the old ones.
    m_kept->follow(old, m_state, diff.changes);
    // The spending list is made on a worker from now on, for whoever reads it first.
    m_kept->of<model::spending::KeptSpending>().prepare(m_state, std::move(spending),
                                                        currency::FxContext::shared().snapshot(), spendingWorkers());
    if (diff.any) Q_EMIT stateChanged();
    stateDidChange(diff);
}

namespace {

// Whether a field of two documents differs, an absent document having every field absent.
template <class F>
bool differs(const std::optional<model::AppData>& a, const std::optional<model::AppData>& b, F field)
{
    if (!a && !b) return false;
    if (!a || !b) {
        // A list of a present document is always present; an optional field left out is alike to
        // the same field of an absent document.
        const auto& present = a ? *a : *b;
        using V = std::remove_cvref_t<decltype(field(present))>;
        if constexpr (requires(const V& v) { v.has_value(); }) return field(present).has_value();
        else return true;
    }
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field(*a))>, QList<model::CreditLine>>)
        return !model::sameCards(field(*a), field(*b));
    else
        return !(field(*a) == field(*b));
}

}  // namespace

AppDataStore::StateDiff AppDataStore::diffStates(const std::optional<model::AppData>& old,
                                                 const std::optional<model::AppData>& now)
{
    StateDiff diff;
    diff.changes = {
        .creditLines = differs(old, now, [](const model::AppData& d) -> const auto& { return d.creditLines; }),
        .spendingEntries = differs(old, now, [](const model::AppData& d) -> const auto& { return d.spendingEntries; }),
        .sharedLimitGroups = differs(old, now, [](const model::AppData& d) -> const auto& { return d.sharedLimitGroups; }),
        .installments = differs(old, now, [](const model::AppData& d) -> const auto& { return d.installments; }),
        .excludedCategories =
            differs(old, now, [](const model::AppData& d) -> const auto& { return d.excludedCategories; })};
    diff.currencies = differs(old, now, [](const model::AppData& d) -> const auto& { return d.currencyRates; })
                      || differs(old, now, [](const model::AppData& d) -> const auto& { return d.mainCurrency; });
    const auto& c = diff.changes;
    diff.any = c.creditLines || c.spendingEntries || c.sharedLimitGroups || c.installments || c.excludedCategories
               || diff.currencies || old.has_value() != now.has_value() || (old && !(*old == *now));
    return diff;
}

void AppDataStore::stateDidChange(const StateDiff& diff)
{
    if (!diff.any) return;
    setStateRevision(m_stateRevision + 1);

    const auto& now = m_state;
    if (now && diff.currencies) m_effects->applyDocumentCurrencies(*now);

    if (isSessionCurrent()) m_effects->scheduleWidgetSnapshot(m_state);
}

void AppDataStore::exchangeRatesDidChange()
{
    setFxRevision(m_fxRevision + 1);
    if (isSessionCurrent()) m_effects->scheduleWidgetSnapshot(m_state);
}

void AppDataStore::prefetchCardArt(const model::AppData& document)
{
    QStringList sources;
    for (const auto& line : document.creditLines)
        if (line.imageUrl) sources.append(*line.imageUrl);
    QSet<QString> set(sources.cbegin(), sources.cend());
    // The same pictures as last time: nothing to do, and no need to ask the keychain.
    if (set == m_prefetchedCardArtSources) return;
    if (!isSessionCurrent()) return;
    setPrefetchedCardArtSources(std::move(set));
    m_effects->prefetchCardArt(sources);
}

void AppDataStore::setCategoryOverrides(const model::AppData& document)
{
    m_effects->setCategoryOverrides(document.builtInCategoryOverrides);
}

QCoro::Task<> AppDataStore::resetForHouseholdChange()
{
    QPointer<AppDataStore> self(this);
    setMutationGeneration(m_mutationGeneration + 1);
    ++m_householdGeneration;
    m_partnerNotice.clear();

    // Work already running sees the change at its next check; it is not waited for.
    if (m_pushTask.isValid()) m_pushTask.cancel();
    if (m_loadTask.isValid()) m_loadTask.cancel();
    if (m_pushTask.isValid()) setPushTask({});
    if (m_loadTask.isValid()) setLoadTask({});
    m_loadTaskID.reset();

    // No cached document of the old household may be applied later.
    if (m_cacheRestoreTask.isValid()) m_cacheRestoreTask.cancel();
    m_cacheRestoreTask = {};
    m_cacheRestored = true;

    auto hold = co_await acquireCommit();
    if (!self || !hold) co_return;

    replaceState(std::nullopt);
    m_heldMerge.reset();
    forgetUnansweredPush();
    m_heard.reset();
    setRevisions(std::nullopt);
    setBaselineState(std::nullopt);
    setHasPendingChanges(false);
    setLastUpdatedAt(std::nullopt);
    m_lastLoadedAt.reset();
    setPartner(std::nullopt);

    const QString path = m_cacheFile;
    auto remove = [path, journal = m_journal] {
        if (journal) journal->forget();
        deleteCacheFile(path);
    };
    co_await m_cacheWriter->run(std::move(remove));
    if (!self) co_return;

    m_effects->resetCardArt(true);
    m_effects->clearWidgetSnapshot();
    setPrefetchedCardArtSources({});
    hold.release();
}

void AppDataStore::decideLater()
{
    m_deferredConflictGeneration = m_mutationGeneration;
}

// ---- Observed setters: announce only a real change ---------------------------------------------

void AppDataStore::setFxRevision(qint64 v)
{
    if (std::exchange(m_fxRevision, v) != v) Q_EMIT fxRevisionChanged();
}

void AppDataStore::setStateRevision(qint64 v)
{
    if (std::exchange(m_stateRevision, v) != v) Q_EMIT stateRevisionChanged();
}

void AppDataStore::setLastUpdatedAt(std::optional<QDateTime> v)
{
    if (std::exchange(m_lastUpdatedAt, v) != v) Q_EMIT lastUpdatedAtChanged();
}

void AppDataStore::setIsLoading(bool v)
{
    if (std::exchange(m_isLoading, v) != v) Q_EMIT isLoadingChanged();
}

void AppDataStore::setLoadError(std::optional<QString> v)
{
    if (std::exchange(m_loadError, v) != v) Q_EMIT loadErrorChanged();
}

void AppDataStore::setIsSaving(bool v)
{
    if (std::exchange(m_isSaving, v) != v) Q_EMIT isSavingChanged();
}

void AppDataStore::setSaveError(std::optional<QString> v)
{
    if (std::exchange(m_saveError, v) != v) Q_EMIT saveErrorChanged();
}

bool AppDataStore::saveErrorIsSyncConflict() const
{
    return m_saveError && server::ServerMessages::isSyncConflict(*m_saveError);
}

void AppDataStore::setHasPendingChanges(bool v)
{
    if (std::exchange(m_hasPendingChanges, v) != v) Q_EMIT hasPendingChangesChanged();
}

void AppDataStore::setIsOffline(bool v)
{
    if (std::exchange(m_isOffline, v) != v) Q_EMIT isOfflineChanged();
}

void AppDataStore::setPartner(std::optional<model::SyncPartnerRef> v)
{
    // Always announced: views show the partner's name on the partner's records.
    m_partner = std::move(v);
    updateBehindServer();
    Q_EMIT partnerChanged();
}

void AppDataStore::setRevisions(std::optional<model::SyncRevisions> v)
{
    if (std::exchange(m_revisions, v) != v) Q_EMIT revisionsChanged();
    updateBehindServer();
}

void AppDataStore::heardFromServer(ServerMark mark)
{
    m_heard = std::move(mark);
    updateBehindServer();
}

void AppDataStore::updateBehindServer()
{
    const bool behind = !m_heard || !m_revisions || *m_revisions != m_heard->revisions ||
                        m_heard->partnerId != (m_partner ? std::optional(m_partner->id) : std::nullopt);
    if (std::exchange(m_isBehindServer, behind) != behind) Q_EMIT isBehindServerChanged();
}

void AppDataStore::setBaselineState(std::optional<model::AppData> v)
{
    const bool changed = m_baselineState.has_value() != v.has_value() || (v && *m_baselineState != *v);
    m_baselineState = std::move(v);
    if (changed) Q_EMIT baselineStateChanged();
}

void AppDataStore::setMutationGeneration(qint64 v)
{
    if (std::exchange(m_mutationGeneration, v) != v) Q_EMIT mutationGenerationChanged();
}

void AppDataStore::setPushTask(platform::SharedTask<> v)
{
    if (!(std::exchange(m_pushTask, v) == v)) Q_EMIT pushTaskChanged();
}

void AppDataStore::setLoadTask(platform::SharedTask<> v)
{
    if (!(std::exchange(m_loadTask, v) == v)) Q_EMIT loadTaskChanged();
}

void AppDataStore::setPrefetchedCardArtSources(QSet<QString> v)
{
    if (std::exchange(m_prefetchedCardArtSources, v) != v) Q_EMIT prefetchedCardArtSourcesChanged();
}

}  // namespace pennrook::store

#include "moc_AppDataStore.cpp"

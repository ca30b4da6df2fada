// The commit pipeline: one edit of the document, from the change to the push that sends it.
#include "store/AppDataStore.h"

#include "currency/FxContext.h"
#include "model/assets/KeptDailySnapshot.h"
#include "model/document/KeptResultsOwner.h"
#include "model/document/ListChanges.h"
#include "model/spending/KeptSpending.h"
#include "model/spending/StampRecorder.h"
#include "platform/PhaseProbe.h"
#include "store/StoreDependencies.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QLoggingCategory>
#include <QtCore/QScopeGuard>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>

Q_LOGGING_CATEGORY(lcCommit, "pennrook.store.commit")

namespace pennrook::store {


struct AppDataStore::Prepared {
    model::AppData document;
    StateDiff diff;  // from the document the change was applied to
    // The write, when the writer made it in the same trip (see CommitGate).
    std::optional<std::expected<void, QString>> written;
    // The document's spending list, when the change touched what it is made of: made ready on the
    // writer once the result is written, and started once the commit is answered (or by its first
    // reader, should one come sooner).
    std::optional<model::spending::SpendingListAhead> spending;
};

namespace {

// Whether a commit's result may still be written, as the GUI thread found at its first turn after
// it handed the work to the writer: the writer writes in the same trip only once the GUI has said
// yes, so that a lock engaged, a session ended or a household reset meanwhile stops the write as
// before. The question goes ahead of the other work waiting for the GUI thread (a push's next step,
// say), and the writer waits for the answer: the commit cannot end before the GUI's turn anyway,
// and a second trip would cost two more hand-overs between the threads. Only a GUI thread that does
// not come to it for a long while (blocked, or quitting with the question unread) leaves the
// decision to when it resumes, and the write takes a second trip.
struct CommitGate {
    enum State { undecided, open, closed };

    // The first word holds.
    void decide(bool go)
    {
        {
            std::lock_guard lock(mutex);
            if (state != undecided) return;
            state = go ? open : closed;
        }
        decided.notify_all();
    }
    State awaitDecision(std::chrono::milliseconds patience)
    {
        std::unique_lock lock(mutex);
        decided.wait_for(lock, patience, [&] { return state != undecided; });
        return state;
    }

    std::mutex mutex;
    std::condition_variable decided;
    State state = undecided;
};
constexpr std::chrono::milliseconds kGatePatience{250};

// The question put to the GUI thread for one commit. Dropped unread (its store went first), it
// closes the gate, so the writer never waits for an answer that cannot come.
class GateQuestion final : public QEvent {
public:
    GateQuestion(std::shared_ptr<CommitGate> gate, std::function<bool()> mayWrite)
        : QEvent(kind()), m_gate(std::move(gate)), m_mayWrite(std::move(mayWrite))
    {
    }
    ~GateQuestion() override { m_gate->decide(false); }
    static QEvent::Type kind()
    {
        static const auto registered = QEvent::Type(QEvent::registerEventType());
        return registered;
    }
    void answer() { m_gate->decide(m_mayWrite()); }

private:
    std::shared_ptr<CommitGate> m_gate;
    std::function<bool()> m_mayWrite;
};

// Lets go of what the stamping memo gave up, on the writer behind the commit that gave it up.
QCoro::Task<> releaseOnWriter(platform::SerialWorker& writer, std::shared_ptr<model::spending::StampMemo> memo)
{
    auto release = [memo = std::move(memo)] { memo->releaseRetired(); };
    co_await writer.run(std::move(release));
}

}  // namespace

void AppDataStore::commitFailed(const QString& reason, FailureTold told)
{
    qCWarning(lcCommit).noquote() << "a commit was not saved:" << reason;
    if (told == FailureTold::window) setSaveError(reason);
}

QCoro::Task<bool> AppDataStore::commit(Change change, FailureTold told)
{
    QPointer<AppDataStore> self(this);
    // The account's cached document is installed before any edit is applied to it.
    co_await awaitCacheRestore();
    if (!self) co_return false;
    auto hold = co_await acquireCommit();
    if (!self || !hold) co_return false;

    // A change may throw (an allocation failed, a fault in the change itself), as may the whole-
    // document work after it. That commit fails with a save error and nothing of it is installed
    // unless it got that far; the lock goes on to the next commit in the queue either way.
    QString fault;
    try {
        co_return co_await commitHolding(std::move(change), told);
    } catch (const std::exception& e) {
        fault = QString::fromLocal8Bit(e.what());
    } catch (...) {
        fault = QStringLiteral("an exception of unknown type");
    }
    hold.release();
    qCWarning(lcCommit) << "a commit failed with" << fault;
    if (self) commitFailed(locale::localize(u"mac.saveChangeFailed"), told);
    co_return false;
}

QCoro::Task<bool> AppDataStore::commitHolding(Change change, FailureTold told)
{
    QPointer<AppDataStore> self(this);
    std::optional<platform::PhaseProbe::Scope> begin(std::in_place, "gui.begin");
    if (!isSessionCurrent() || !m_state) {
        commitFailed(locale::localize(u"nav.saveNotReady"), told);
        co_return false;
    }
    // Asked here, when the change is applied, not when it was queued: the app may have been locked
    // while this commit waited for the ones before it.
    if (!mayEditNow()) co_return false;
    const model::AppData snapshot = *m_state;
    const quint64 installs = m_installs;
    const qint64 generation = m_mutationGeneration;
    std::optional<model::AppData> result;
    {
        platform::PhaseProbe::Scope phase("gui.change");
        result = change(snapshot);
    }
    // A refused change leaves everything as it was, today's history entries included.
    if (!result) co_return false;
    model::AppData changed = std::move(*result);

    // The session was confirmed just above, with nothing run in between.
    const auto account = deps::verifiedAccount(*m_token);
    const std::optional<qint64> recorder = account ? account->id : std::nullopt;
    // Stamping, today's history entries, the comparisons and the write are the writer's: the GUI
    // thread only applies the change and installs the result, and the writer is asked once.
    const bool skipSnapshot = !m_partner && m_revisions && m_revisions->partner;
    const std::optional<qint64> partnerId = m_partner ? std::optional(m_partner->id) : std::nullopt;
    const model::calendar::Clock clock = m_dayClock;
    if (!m_dailySnapshots) m_dailySnapshots = std::make_shared<model::assets::KeptDailySnapshot>();
    if (!m_stampMemo) m_stampMemo = std::make_shared<model::spending::StampMemo>();
    // The sync state the file is written with: the commit lock keeps it as it is meanwhile.
    Cache rest{model::AppData(), m_baselineState, m_revisions, true, m_partner};
    const QString tooLarge = locale::localize(u"nav.saveTooLarge");
    const locale::AppLanguage language = locale::LanguageStore::shared().language();
    auto gate = std::make_shared<CommitGate>();
    std::shared_ptr<const currency::FxRates> rates = currency::FxContext::shared().snapshot();
    QThreadPool* spendingWorkers = &AppDataStore::spendingWorkers();
    std::optional<model::spending::SpendingListBasis> spendingBasis = m_kept->of<model::spending::KeptSpending>().basis();
    auto work = [snapshot, changed = std::move(changed), recorder, skipSnapshot, partnerId, clock, rates, spendingWorkers,
                 spendingBasis = std::move(spendingBasis),
                 dailySnapshots = m_dailySnapshots, stampMemo = m_stampMemo, rest = std::move(rest), tooLarge, language, gate,
                 journal = m_journal, memo = m_encodedMemo, path = m_cacheFile]() mutable {
        // The stamp, today's entries, the check and the journal record each look for what changed in
        // the edited cards: the first walks them, the others are told.
        model::ListComparisons comparisons;
        model::AppData stamped;
        {
            platform::PhaseProbe::Scope phase("writer.stamp");
            stamped = model::spending::stampRecorder(snapshot, changed, recorder, *stampMemo);
        }
        if (!skipSnapshot) {
            platform::PhaseProbe::Scope phase("writer.dailySnapshot");
            stamped = dailySnapshots->record(stamped, model::calendar::dayKey(clock.today()), partnerId, rates);
        }
        StateDiff diff;
        {
            platform::PhaseProbe::Scope phase("writer.compare");
            diff = diffStates(snapshot, stamped);
        }
        Prepared prepared{std::move(stamped), diff, std::nullopt, std::nullopt};
        // The spending list of a result that may be installed, when the change touched what it is made
        // of (today's history entries touch neither the entries nor the card lines). It is made ready
        // once the write is done and started once the commit is answered: the worker that makes it
        // would otherwise take a processor from the rest of the commit on a busy machine, and nothing
        // waits for the list this early (a reader who does starts it).
        const auto startSpending = [&] {
            const model::AppData& result = prepared.document;
            if (result.spendingEntries.isSharedWith(snapshot.spendingEntries) && result.creditLines.isSharedWith(snapshot.creditLines))
                return;
            prepared.spending =
                model::spending::SpendingListAhead::prepare(result, rates, *spendingWorkers, std::move(spendingBasis));
        };
        if (!prepared.diff.any) return prepared;
        switch (gate->awaitDecision(kGatePatience)) {
        case CommitGate::closed:
            return prepared;
        case CommitGate::undecided:
            // The GUI decides, and writes, when it resumes.
            startSpending();
            return prepared;
        case CommitGate::open:
            break;
        }
        rest.state = prepared.document;
        prepared.written = journal ? journal->write(rest, true, tooLarge, language, *memo)
                                   : writeCacheFile(path, rest, true, tooLarge, language, nullptr, memo.get());
        if (*prepared.written) startSpending();
        return prepared;
    };
    begin.reset();
    // At the GUI thread's next turn, while the writer works: the checks made before a write.
    auto mayWrite = [this, generation] { return isSessionCurrent() && m_mutationGeneration == generation && mayEditNow(); };
    QCoreApplication::postEvent(this, new GateQuestion(gate, std::move(mayWrite)), Qt::HighEventPriority);
    Prepared prepared = co_await m_cacheWriter->run(std::move(work));
    // A commit that installs nothing leaves its spending list unread.
    QScopeGuard unread([&prepared] {
        if (prepared.spending) prepared.spending->drop();
    });
    if (!self) co_return false;
    // However the commit ends, after its write.
    QScopeGuard released([self, memo = m_stampMemo] {
        if (self) releaseOnWriter(*self->m_cacheWriter, memo);
    });
    // The journal's upkeep after a write it took (a compaction looked for on the writer, the idle one
    // put off) waits until the result is installed, however the commit ends: the window is told first.
    QScopeGuard upkeep([self, journaled = prepared.written && *prepared.written && m_journal] {
        if (journaled && self) self->journalWritten();
    });
    if (prepared.written) {
        if (!*prepared.written) {
            commitFailed(prepared.written->error(), told);
            co_return false;
        }
        // The file is written; the result is dropped when the world moved on meanwhile.
        if (!isSessionCurrent() || m_mutationGeneration != generation) co_return false;
    } else {
        // A household reset raises the generation without waiting for the lock.
        if (!isSessionCurrent() || m_mutationGeneration != generation) co_return false;
        // The write is where the change takes effect; past it the result is installed whatever happens.
        if (!mayEditNow()) co_return false;
        if (!prepared.diff.any) co_return true;

        auto written = co_await writeCacheChecked(prepared.document, m_baselineState, m_revisions, true, true,
                                                  /*sessionJustChecked=*/true);
        if (!self) co_return false;
        if (!written) {
            if (!written.error().stale) commitFailed(written.error().message, told);
            co_return false;
        }
    }

    platform::PhaseProbe::Scope phase("gui.install");
    // The comparison made on the writer holds while the document it started from is installed (the
    // lock keeps others out; a test may still install one of its own).
    if (m_installs == installs) {
        // Its spending list starts at the GUI thread's next turn, once whoever awaited this commit
        // has been answered; a reader meanwhile starts it first.
        if (prepared.spending) {
            auto launch = [launcher = prepared.spending->launcher, dropped = prepared.spending->dropped] {
                if (!dropped->load()) (*launcher)();
            };
            QMetaObject::invokeMethod(this, std::move(launch), Qt::QueuedConnection);
        }
        installState(prepared.document, prepared.diff, std::exchange(prepared.spending, std::nullopt));
    } else {
        replaceState(prepared.document);
    }
    prefetchCardArt(prepared.document);
    setCategoryOverrides(prepared.document);
    setHasPendingChanges(true);
    setMutationGeneration(m_mutationGeneration + 1);
    setSaveError(std::nullopt);
    startPushChain(prepared.document, m_mutationGeneration);
    co_return true;
}

bool AppDataStore::mayEditNow() const { return !m_mayEdit || m_mayEdit(); }

bool AppDataStore::event(QEvent* event)
{
    if (event->type() != GateQuestion::kind()) return DocumentView::event(event);
    static_cast<GateQuestion*>(event)->answer();
    return true;
}

void AppDataStore::startPushChain(const model::AppData& document, qint64 generation)
{
    // Each push waits for the one before it, so pushes leave in commit order, each with its own
    // commit's document.
    const platform::SharedTask<> previous = m_pushTask;
    QPointer<AppDataStore> self(this);
    const qint64 discards = m_discardGeneration;
    setPushTask(platform::SharedTask<>::start(
        [self, previous, document, generation, discards](platform::CancellationToken cancel) {
            return pushAfter(self, previous, document, generation, discards, std::move(cancel));
        }));
}

QCoro::Task<bool> AppDataStore::setSharing(model::SharingCategory category, bool enabled)
{
    Change change = [category, enabled](const model::AppData& d) { return d.settingSharing(category, enabled); };
    co_return co_await commit(std::move(change));
}

QCoro::Task<bool> AppDataStore::setExcludedCategories()
{
    Change change = [](const model::AppData& d) { return d.withExcludedCategories({}, {}); };
    co_return co_await commit(std::move(change));
}

}  // namespace pennrook::store

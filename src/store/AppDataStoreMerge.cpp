// A push the server refused because its document moved on: the two documents merged, and the
// user's answers to what collides.
//
// The merge runs three ways through the baseline both devices last agreed on. What does not
// collide is sent at once on the server's revision (and merged again should another device have
// moved it meanwhile, a few rounds at most). What collides keeps this device's side in the
// document, which stays pending, and the conflict is told with each collision. Everything else
// goes out at once all the same, with the server's side of each collision in it, so that the other
// device sees this one's work while the question waits; the answer then sends this device's side
// or the server's of those alone.
//
// While the question waits, the document stays on the revision it was refused on, so that every
// push before the answer (a restart's included) is refused, merged and asked again, and carries
// out whatever else was done meanwhile. Its baseline is what the server stored of the merge, but
// for the colliding records, which keep the baseline they collided over: merged through it, they
// collide again, and nothing the server was sent can come back as this device's own edit.
//
// A push whose answer never came may have been stored, and another device may have undone it
// since: merged through the older baseline, the undone edit would come back as one of this
// device's. While such a push stands unanswered, every change of this device's that the server's
// copy does not hold is told as a collision instead of being merged in.
#include "store/AppDataStore.h"

#include "currency/ForeignMoney.h"
#include "currency/MoneyText.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "model/document/DocumentFields.h"
#include "model/sync/CollisionText.h"
#include "model/sync/DocumentMerge.h"
#include "platform/OwnerOnlyFiles.h"
#include "server/ServerMessages.h"
#include "store/InDoubtMerge.h"
#include "store/SyncExchange.h"
#include "store/SyncMessages.h"

#include "platform/JsonWriter.h"

#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <exception>
#include <functional>

Q_DECLARE_LOGGING_CATEGORY(lcSync)

namespace pennrook::store {

struct AppDataStore::HeldMerge {
    model::AppData base;                  // the baseline the merge was made through
    // The baseline a discard merges through: `base`, but for what may have been stored by a push
    // whose answer never came, where it holds this device's side.
    model::AppData discardBase;
    model::AppData server;                // the server's copy it was made with
    model::SyncRevisions serverRevisions;  // and that copy's revisions
    QList<model::sync::DocumentCollision> collisions;
};

// What goes to the server while a question waits: the merge with the server's side of each
// collision, and the baselines to keep once the server stores it.
struct AppDataStore::AroundCollisions {
    model::AppData document;      // the merge with the server's side where the two collide
    model::AppData baseline;      // `document`, with each colliding record as the baseline had it
    model::AppData discardBase;   // the same for a discard (what was in doubt as this device has it)
};

namespace {

// Runs `work` on the writer, after what is queued there, without waiting for it. A free coroutine
// holding only values: it may finish after the store is gone.
QCoro::Task<> sendToWriter(platform::SerialWorker& writer, std::function<void()> work)
{
    co_await writer.run(std::move(work));
}

// The mark of an unanswered push in its file at `path`, in one step. A folder (or anything else no
// file can replace) in its place is none of this program's: it is set aside, as a file that does
// not read is, and the mark takes its place.
std::expected<void, QString> writeMark(const QString& path, const QByteArray& bytes)
{
    auto written = platform::writeOwnerOnlyFile(path, bytes);
    const QFileInfo entry(path);
    if (written || !entry.exists() || entry.isSymLink() || entry.isFile()) return written;
    auto aside = platform::keepAside(path);
    if (!aside) return std::unexpected(aside.error());
    qCWarning(lcSync) << "set aside what stood in the place of the unanswered push:" << *aside;
    return platform::writeOwnerOnlyFile(path, bytes);
}

// A merge through a baseline a push left in doubt, the baseline its discard merges through, and,
// with collisions, what is sent meanwhile (see AroundCollisions).
struct RoundMerge {
    model::sync::MergedDocument merged;
    model::AppData discardBase;
    std::optional<model::AppData> around = std::nullopt, aroundBaseline = std::nullopt, aroundDiscardBase = std::nullopt;
};

}  // namespace

// ---- The merge -------------------------------------------------------------------------------------

QCoro::Task<> AppDataStore::mergeAfterRefusal(server::APIError refusal, qint64 generation, qint64 discards,
                                              platform::CancellationToken cancel, int round)
{
    QPointer<AppDataStore> self(this);
    const qint64 household = m_householdGeneration;
    auto discarded = [&] { return m_discardGeneration != discards; };
    // The server keeps moving: told as the conflict it is, with nothing merged to choose from.
    if (round >= kMergeRounds) {
        qCInfo(lcSync) << "a push was refused" << round << "times in a row over merges";
        pushFailed(refusal, cancel);
        co_return;
    }

    auto reply = co_await exchange<model::SyncResponse>(
        m_client, server::APIRequest::get(kSyncPath).withToken(m_token).withLargeReply().withCancellation(cancel), m_state);
    if (!self) co_return;
    if (discarded()) {
        setIsSaving(false);
        co_return;
    }
    if (!reply) {
        pushFailed(reply.error(), cancel);
        co_return;
    }
    if (!reply->revisions) {
        pushFailed(server::APIError::server(kIncomplete), cancel);
        co_return;
    }
    const model::AppData server = reply->state ? *reply->state : model::AppData::empty();
    const model::SyncRevisions serverRevisions = *reply->revisions;
    auto valid = co_await validateOnWriter(server);
    if (!self) co_return;
    if (!valid) {
        pushFailedWithText(valid.error());
        co_return;
    }
    const std::optional<UnansweredPush> unanswered = co_await unansweredPush();
    if (!self) co_return;

    // The merge is worked out without the commit hold: an edit saved meanwhile is taken at once,
    // and this round ends for the push queued behind it, which merges it with everything else.
    auto stale = [&] {
        return !isSessionCurrent() || cancel.isCancelled() || m_householdGeneration != household || discarded() || !m_state
            || generation != m_mutationGeneration;
    };
    if (stale()) {
        setIsSaving(false);
        co_return;
    }
    const model::AppData base = m_baselineState ? *m_baselineState : model::AppData::empty();
    const model::AppData mine = *m_state;
    // The changes of a push on this base whose answer never came, or all of this device's when
    // they are not known.
    PushDoubt inDoubt;
    if (unanswered && unanswered->isOn(m_revisions)) inDoubt = unanswered->changed;
    auto merge = [base, mine, server, clock = m_dayClock, inDoubt] {
        InDoubtMerge doubt = mergedInDoubt(base, mine, server, inDoubt, clock);
        RoundMerge out{std::move(doubt.merged), std::move(doubt.discardBase)};
        const qsizetype ownCollisions = doubt.ownCollisions;  // what is in doubt follows them
        if (out.merged.collisions.isEmpty()) return out;
        // The server's side of every collision, this device's work everywhere else.
        model::AppData around =
            model::sync::mergedDocuments(base, mine, server, model::MergeSide::theirs, clock).document;
        model::AppData baseline = around;
        model::AppData discardBase = around;
        for (qsizetype i = 0; i < out.merged.collisions.size(); ++i) {
            const auto& c = out.merged.collisions[i];
            // What is in doubt stays as the server has it until the user says otherwise.
            if (i >= ownCollisions) takeEntry(around, server, c.list, c.recordId);
            takeEntry(baseline, base, c.list, c.recordId);
            takeEntry(discardBase, out.discardBase, c.list, c.recordId);
        }
        out.around = std::move(around);
        out.aroundBaseline = std::move(baseline);
        out.aroundDiscardBase = std::move(discardBase);
        return out;
    };
    RoundMerge result = co_await platform::runInPool(syncPool(), std::move(merge));
    if (!self) co_return;
    model::sync::MergedDocument merged = std::move(result.merged);
    // Today's history entries follow from the merged records, as after any edit.
    merged.document = co_await recordDailySnapshot(std::move(merged.document));
    if (!self) co_return;
    // A merge the document's checks refuse (two sides' records that cannot stand together) is told
    // as the conflict, with the choices as they were.
    if (merged.document != mine && merged.document != server) {
        auto mergedValid = co_await validateOnWriter(merged.document);
        if (!self) co_return;
        if (!mergedValid) {
            qCWarning(lcSync) << "a merge failed the document's checks:" << mergedValid.error();
            pushFailed(refusal, cancel);
            co_return;
        }
    }
    // With collisions, what goes to the server while the user decides.
    std::optional<AroundCollisions> around;
    // Its history entries of today follow from its own records.
    if (result.around) {
        result.around = co_await recordDailySnapshot(std::move(*result.around));
        if (!self) co_return;
    }
    if (result.around && *result.around != server) {
        auto aroundValid = co_await validateOnWriter(*result.around);
        if (!self) co_return;
        if (aroundValid)
            around = AroundCollisions{std::move(*result.around), std::move(*result.aroundBaseline),
                                      std::move(*result.aroundDiscardBase)};
        else qCWarning(lcSync) << "the merge around the collisions failed the document's checks:" << aroundValid.error();
    }

    auto hold = co_await acquireCommit();
    if (!self || !hold) co_return;
    if (stale() || base != (m_baselineState ? *m_baselineState : model::AppData::empty()) || mine != *m_state) {
        hold.release();
        setIsSaving(false);
        co_return;
    }
    heardFromServer({serverRevisions, reply->partner ? std::optional(reply->partner->id) : std::nullopt});
    setPartner(reply->partner);

    if (merged.collisions.isEmpty()) {
        // Nothing to ask: the merge builds on the server's copy and goes out at once.
        auto written = co_await buildOnServerCopy(merged.document, server, serverRevisions, true);
        if (!self) co_return;
        if (!written) {
            pushWriteFailed(hold, written.error());
            co_return;
        }
        hold.release();
        co_await pushWithToken(std::move(merged.document), generation, false, discards, std::move(cancel), round + 1);
        co_return;
    }

    // The user decides what collides; everything else is in the document already. It stays on its
    // own base, so that any push before the answer is refused and merged again, until what is sent
    // meanwhile is stored.
    auto written = co_await writeCache(merged.document, m_baselineState, m_revisions, true, false);
    if (!self) co_return;
    if (!written) {
        pushWriteFailed(hold, written.error());
        co_return;
    }
    if (*m_state != merged.document) {
        replaceState(merged.document);
        setCategoryOverrides(merged.document);
        prefetchCardArt(merged.document);
    }
    m_heldMerge = std::make_shared<const HeldMerge>(
        HeldMerge{base, std::move(result.discardBase), server, serverRevisions, std::move(merged.collisions)});
    hold.release();
    if (around) {
        co_await sendAroundCollisions(std::move(*around), server, serverRevisions, discards, cancel);
        if (!self) co_return;
        if (discarded()) {
            setIsSaving(false);
            co_return;
        }
    }
    pushFailed(refusal, cancel);
}

QCoro::Task<> AppDataStore::sendAroundCollisions(AroundCollisions around, model::AppData server,
                                                 model::SyncRevisions serverRevisions, qint64 discards,
                                                 platform::CancellationToken cancel)
{
    QPointer<AppDataStore> self(this);
    const std::shared_ptr<const HeldMerge> held = m_heldMerge;
    if (!held || !m_revisions || !isSessionCurrent() || cancel.isCancelled()) co_return;
    const qint64 household = m_householdGeneration;
    auto dropped = [&] {
        return !isSessionCurrent() || cancel.isCancelled() || m_householdGeneration != household
            || m_discardGeneration != discards || m_heldMerge != held || !m_state || !m_revisions;
    };
    // Marked like any push, on the revision this device stays on: killed while it is out, what the
    // server may have stored of it is not taken for this device's own work next time.
    const std::optional<UnansweredPush> prior = co_await unansweredPush();
    if (!self || dropped()) co_return;
    const std::optional<UnansweredPush> before = prior && prior->isOn(*m_revisions) ? prior : std::nullopt;
    PushBody body{around.document, serverRevisions, server, false};
    auto take = [body = std::move(body), memo = m_encodedMemo]() -> std::expected<std::vector<QByteArray>, platform::EncodeError> {
        auto parts = pushBodyParts(body, *memo);
        if (!parts) return std::unexpected(std::move(parts.error()));
        return std::move(*parts).pieces();
    };
    auto encoded = co_await m_cacheWriter->run(std::move(take));
    if (!self) co_return;
    // The mark on a writer of its own, as every push's: no edit waits behind it.
    std::optional<std::expected<UnansweredPush, QString>> unanswered;
    if (encoded) {
        auto mark = [cacheFile = m_cacheFile, prior, own = m_revisions->own.value_or(QString()), base = held->base,
                     document = around.document] { return markUnanswered(cacheFile, own, prior, base, document); };
        unanswered = co_await m_markWriter->run(std::move(mark));
        if (!self) co_return;
    }
    if (!encoded || !unanswered || !*unanswered) {
        // Not sent: the question stands as it is, and the next push tries again.
        qCWarning(lcSync) << "could not send the work around the collisions";
        co_return;
    }
    notedUnansweredPush(**unanswered);
    auto neverLeft = [&] { keepUnansweredPush(before); };
    if (dropped()) {
        neverLeft();
        co_return;
    }
    server::APIRequest request = server::APIRequest::put(kSyncPath).withToken(m_token).withCancellation(cancel);
    request.bodyPieces = std::move(*encoded);
    auto reply = co_await exchange<PushResponse>(m_client, std::move(request), around.document);
    if (!self) co_return;
    if (!reply) {
        // Another device moved the server meanwhile, or it is out of reach: the next push merges
        // again. An answer that never came leaves the mark in place.
        if (!isCancellation(reply.error(), cancel) && saysNotStored(reply.error())) neverLeft();
        co_return;
    }
    if (!reply->ok || reply->needsRefresh.value_or(false)) {
        neverLeft();
        co_return;
    }
    model::AppData stored = reply->state ? *reply->state : around.document;
    auto hold = co_await acquireCommit();
    if (!self || !hold) co_return;
    if (dropped()) {
        hold.release();
        co_return;
    }
    // Stored: its records are what both now agree on, but for the colliding ones, which keep the
    // baseline they collided over. The document stays on its revision, so the question stands.
    auto written = co_await writeCache(*m_state, around.baseline, m_revisions, true, false);
    if (!self) co_return;
    if (!written || dropped()) {
        hold.release();
        co_return;
    }
    setBaselineState(std::move(around.baseline));
    // What was in doubt before still is; what this push carried is not.
    keepUnansweredPush(before);
    heardFromServer({reply->revisions, m_heard ? m_heard->partnerId : std::nullopt});
    m_heldMerge = std::make_shared<const HeldMerge>(
        HeldMerge{held->base, std::move(around.discardBase), std::move(stored), reply->revisions, held->collisions});
    hold.release();
}

QCoro::Task<std::expected<void, AppDataStore::CacheWriteFailure>> AppDataStore::buildOnServerCopy(model::AppData document,
                                                                                                  model::AppData server,
                                                                                                  model::SyncRevisions revisions,
                                                                                                  bool pending)
{
    QPointer<AppDataStore> self(this);
    auto written = co_await writeCache(document, server, revisions, pending, false);
    if (!self || !written) co_return written;
    m_heldMerge.reset();
    setRevisions(std::move(revisions));
    setBaselineState(std::move(server));
    if (!m_state || *m_state != document) {
        replaceState(document);
        setCategoryOverrides(document);
        prefetchCardArt(document);
    }
    setHasPendingChanges(pending);
    co_return written;
}

QList<model::sync::CollisionLine> AppDataStore::heldCollisionLines() const
{
    if (!m_heldMerge || !m_state) return {};
    // Each value as the pages show it: the display currency's money text, a card's own currency,
    // the partner by name where the other side is the partner.
    model::sync::CollisionLooks looks;
    looks.language = locale::LanguageStore::shared().language();
    looks.money = [display = currency::MoneyDisplay::current()](double base) { return currency::formatMoney(base, display); };
    looks.moneyIn = [](const QString& code, double amount) { return currency::formatMoneyInCurrency(code, amount); };
    looks.partner = m_partner;
    looks.onlyPartner = m_revisions && m_heldMerge->serverRevisions.own == m_revisions->own
                        && m_heldMerge->serverRevisions.partner != m_revisions->partner;
    return model::sync::collisionLines(m_heldMerge->collisions, m_heldMerge->base, *m_state, m_heldMerge->server, looks);
}

QStringList AppDataStore::syncCollisions() const
{
    QStringList lines;
    for (const auto& line : heldCollisionLines()) lines.append(line.text());
    return lines;
}

// ---- Telling the partner ----------------------------------------------------------------------------

namespace {

const QString kPartnerNoticePath = QStringLiteral("/api/household/notices");
// What the server takes of one notice.
constexpr qsizetype kPartnerNoticeLines = 50;
constexpr qsizetype kPartnerNoticeLineChars = 400;

struct PartnerNoticeBody {
    QStringList lines;
    void encode(platform::JsonWriter& w) const
    {
        w.beginObject();
        w.field("lines", lines);
        w.endObject();
    }
};

}  // namespace

QStringList AppDataStore::partnerNoticeLines() const
{
    QStringList lines;
    for (const auto& line : heldCollisionLines()) {
        // Only where the other side is the partner, and the partner's copy held the value; a record
        // the server never had replaced nothing of theirs.
        if (line.partner.isEmpty() || line.notOnServer) continue;
        QString text = locale::localize(u"merge.partnerNoticeLine",
                                        {{u"where", line.where}, {u"mine", line.mine}, {u"theirs", line.theirs}}, line.language);
        text.replace(u'\n', u' ');
        if (text.size() > kPartnerNoticeLineChars) text = text.left(kPartnerNoticeLineChars - 1) + u'\u2026';
        if (lines.size() == kPartnerNoticeLines - 1) {
            lines.append(QStringLiteral("\u2026"));
            break;
        }
        lines.append(std::move(text));
    }
    return lines;
}

void AppDataStore::tellPartnerOfKeptChanges()
{
    if (m_partnerNotice.isEmpty()) return;
    auto tell = [](QPointer<AppDataStore> self, server::APIRequest request) -> QCoro::Task<> {
        auto reply = co_await self->m_client.send(std::move(request));
        if (!reply) qCWarning(lcSync) << "could not tell the partner of the changes kept over theirs:" << reply.error().message();
    };
    tell(this, server::APIRequest::post(kPartnerNoticePath)
                   .withToken(m_token)
                   .withBody(PartnerNoticeBody{std::exchange(m_partnerNotice, {})}));
}

// ---- A push that may have been stored ---------------------------------------------------------------

std::expected<AppDataStore::UnansweredPush, QString> AppDataStore::markUnanswered(const QString& cacheFile,
                                                                                   const QString& own,
                                                                                   const std::optional<UnansweredPush>& prior,
                                                                                   const model::AppData& base,
                                                                                   const model::AppData& document)
{
    UnansweredPush push{own, QSet<std::pair<QString, QString>>()};
    const bool continuesPrior = prior && prior->isOn(model::SyncRevisions{own, std::nullopt});
    if (continuesPrior && !prior->changed) push.changed.reset();
    if (push.changed) {
        if (continuesPrior) *push.changed = *prior->changed;
        push.changed->unite(changesBetween(base, document));
    }
    // Without its cache file (the account's data deleted meanwhile) nothing is left to send again,
    // and its folder is not made again.
    if ((prior && *prior == push) || !QFileInfo::exists(cacheFile)) return push;
    const QString path = unansweredPushPathFor(cacheFile);
    if (auto written = writeMark(path, encodeUnansweredPush(push)); !written)
        return std::unexpected(path + QStringLiteral(": ") + written.error());
    return push;
}

QCoro::Task<std::optional<AppDataStore::UnansweredPush>> AppDataStore::unansweredPush()
{
    QPointer<AppDataStore> self(this);
    if (!m_unansweredRead) {
        auto read = [path = unansweredPushPathFor(m_cacheFile)] { return readUnansweredPush(path); };
        std::optional<UnansweredPush> found = co_await m_markWriter->run(std::move(read));
        if (!self) co_return std::nullopt;
        // A push that left meanwhile settled it first.
        if (!m_unansweredRead) {
            m_unansweredRead = true;
            m_unanswered = std::move(found);
        }
    }
    co_return m_unanswered;
}

void AppDataStore::keepUnansweredPush(std::optional<UnansweredPush> push)
{
    if (m_unansweredRead && m_unanswered == push) return;
    m_unansweredRead = true;
    m_unanswered = push;
    // After what is queued on the mark's writer, the mark of the push that just left included. Not
    // waited for: should it not reach the disk, what stays is a doubt too many, never one too few.
    std::function<void()> work = [cacheFile = m_cacheFile, path = unansweredPushPathFor(m_cacheFile), push = std::move(push)] {
        if (push) {
            if (!QFileInfo::exists(cacheFile)) return;
            if (auto written = writeMark(path, encodeUnansweredPush(*push)); !written)
                qCWarning(lcSync) << "could not keep the unanswered push:" << written.error();
        } else if (const QFileInfo entry(path); entry.isDir() && !entry.isSymLink()) {
            // A folder is none of this program's to empty.
            if (auto aside = platform::keepAside(path); !aside)
                qCWarning(lcSync) << "could not set aside what stands in the place of the unanswered push:" << aside.error();
        } else if (entry.exists() || entry.isSymLink()) {
            if (auto removed = platform::removeWithoutFollowingLinks(path); !removed)
                qCWarning(lcSync) << "could not remove the unanswered push:" << removed.error();
        }
    };
    sendToWriter(*m_markWriter, std::move(work));
}

void AppDataStore::notedUnansweredPush(UnansweredPush push)
{
    m_unansweredRead = true;
    m_unanswered = std::move(push);
}

// ---- Conflict choices ------------------------------------------------------------------------------

QCoro::Task<> AppDataStore::keepMineAfter(QPointer<AppDataStore> store, platform::SharedTask<> previous,
                                          qint64 discards, platform::CancellationToken cancel)
{
    co_await previous;
    if (!store || !store->isSessionCurrent() || cancel.isCancelled() || !store->m_hasPendingChanges || !store->m_state)
        co_return;
    const char* fault = nullptr;
    try {
        co_await store->pushWithToken(*store->m_state, store->m_mutationGeneration, true, discards, std::move(cancel));
    } catch (const std::exception& e) {
        fault = e.what();
    } catch (...) {
        fault = "an exception of unknown type";
    }
    if (fault && store) store->pushThrew(fault);
}

QCoro::Task<> AppDataStore::keepMyChanges()
{
    QPointer<AppDataStore> self(this);
    if (!isSessionCurrent()) co_return;
    setSaveError(std::nullopt);
    if (m_heldMerge) {
        // The document holds this device's side of each collision and the server's work beside it:
        // it now builds on the server's copy the merge was made with, and goes out as it is.
        auto hold = co_await acquireCommit();
        if (!self || !hold) co_return;
        // The partner is told what of theirs this answer replaces, once the server holds it.
        const QStringList notice = partnerNoticeLines();
        const std::shared_ptr<const HeldMerge> held = std::exchange(m_heldMerge, {});
        if (!held || !isSessionCurrent() || !m_state) co_return;
        auto written = co_await buildOnServerCopy(*m_state, held->server, held->serverRevisions, true);
        if (!self) co_return;
        if (!written) {
            hold.release();
            if (!written.error().stale) setSaveError(written.error().message);
            co_return;
        }
        m_partnerNotice = notice;
        startPushChain(*m_state, m_mutationGeneration);
        const platform::SharedTask<> pushing = m_pushTask;
        hold.release();
        co_await pushing;
        co_return;
    }
    // A conflict without a merge (the server kept moving, or the two could not stand together):
    // this device's document is sent over the server's, as it always was.
    const platform::SharedTask<> previous = m_pushTask;
    const qint64 discards = m_discardGeneration;
    const platform::SharedTask<> task =
        platform::SharedTask<>::start([self, previous, discards](platform::CancellationToken cancel) {
            return keepMineAfter(self, previous, discards, std::move(cancel));
        });
    setPushTask(task);
    co_await task;
}

QCoro::Task<platform::FifoAsyncLock::Hold> AppDataStore::holdWithPreparedPushesDropped()
{
    QPointer<AppDataStore> self(this);
    ++m_discardGeneration;
    if (m_pushTask.isValid()) {
        const platform::SharedTask<> pushing = m_pushTask;
        co_await pushing;
        if (!self) co_return platform::FifoAsyncLock::Hold();
    }
    co_return co_await acquireCommit();
}

QCoro::Task<> AppDataStore::discardCollidingChanges()
{
    QPointer<AppDataStore> self(this);
    if (!isSessionCurrent()) co_return;
    if (!m_heldMerge) {
        co_await discardLocalChanges();
        co_return;
    }
    setSaveError(std::nullopt);
    // Pushes prepared until now hold this device's side of the collisions: none leaves any more.
    auto hold = co_await holdWithPreparedPushesDropped();
    if (!self || !hold) co_return;
    const std::shared_ptr<const HeldMerge> held = std::exchange(m_heldMerge, {});
    if (!held || !isSessionCurrent() || !m_state) co_return;
    ++m_discardGeneration;
    m_partnerNotice.clear();
    // The server's side where the two collide; this device's work elsewhere, edits made since the
    // conflict was told included, stays merged.
    auto merge = [held, mine = *m_state, clock = m_dayClock] {
        return model::sync::mergedDocuments(held->discardBase, mine, held->server, model::MergeSide::theirs, clock).document;
    };
    model::AppData merged = co_await platform::runInPool(syncPool(), std::move(merge));
    if (!self) co_return;
    const model::AppData kept = co_await recordDailySnapshot(std::move(merged));
    if (!self) co_return;
    const bool pending = kept != held->server;
    auto written = co_await buildOnServerCopy(kept, held->server, held->serverRevisions, pending);
    if (!self) co_return;
    if (!written) {
        hold.release();
        if (!written.error().stale) setSaveError(written.error().message);
        co_return;
    }
    if (!pending) {
        hold.release();
        co_return;
    }
    startPushChain(kept, m_mutationGeneration);
    const platform::SharedTask<> pushing = m_pushTask;
    hold.release();
    co_await pushing;
}

QCoro::Task<> AppDataStore::discardLocalChanges()
{
    QPointer<AppDataStore> self(this);
    if (!isSessionCurrent()) co_return;
    m_heldMerge.reset();
    // Every push prepared until now carries the edits being discarded: none of them leaves any more,
    // and the answer of one already out installs nothing.
    auto hold = co_await holdWithPreparedPushesDropped();
    if (!self || !hold) co_return;
    if (!isSessionCurrent() || !m_state) co_return;
    // A pull or a commit that held the lock meanwhile may have queued another push of those edits.
    ++m_discardGeneration;
    m_heldMerge.reset();
    m_partnerNotice.clear();

    // The last document the server confirmed comes back here at once, so a discard made while
    // offline really drops the edits instead of leaving them to be pushed with the next one.
    const model::AppData restored = m_baselineState ? *m_baselineState : *m_state;
    auto written = co_await writeCache(restored, m_baselineState, m_revisions, false, false);
    if (!self) co_return;
    if (!written) {
        hold.release();
        if (!written.error().stale) setSaveError(written.error().message);
        co_return;
    }
    if (*m_state != restored) {
        replaceState(restored);
        setCategoryOverrides(restored);
        prefetchCardArt(restored);
    }
    setHasPendingChanges(false);
    setSaveError(std::nullopt);
    hold.release();
    // The server's document comes from a pull that starts now: one that began before the discard
    // may be the very pull whose push was just dropped, and it installs nothing.
    if (m_loadTask.isValid()) {
        const platform::SharedTask<> running = m_loadTask;
        co_await running;
        if (!self || !isSessionCurrent()) co_return;
    }
    co_await load();
}

}  // namespace pennrook::store

// The household and inbox operations, and what is shared with the household. Membership lives on
// the server and decides what the sync endpoint returns, so joining and leaving also take care of
// the local copy of the document.
#include "app/AppModel.h"

#include "app/RequestFailureOf.h"

#include "model/household/JoinCode.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"
#include "server/APIClient.h"
#include "locale/Localize.h"

namespace pennrook::app {

using platform::JsonObjectReader;
using server::APIRequest;

namespace {

// The reply types here share one pattern: a JsonObjectReader reads the fields into an empty reply
// with no check after each, and finish hands back either the filled reply or the DecodeError.
// Household and invite are both optional, so an account with neither still decodes, to two empty
// optionals.
struct HouseholdStatusReply {
    std::optional<HouseholdInfo> household;
    std::optional<PendingInvite> pendingInvite;
    static std::expected<HouseholdStatusReply, platform::DecodeError> decode(const platform::JsonReader& r)
    {
        JsonObjectReader o(r);
        HouseholdStatusReply reply;
        reply.household = o.optional<HouseholdInfo>("household");
        reply.pendingInvite = o.optional<PendingInvite>("pendingInvite");
        return o.finish(std::move(reply));
    }
};

// The invite is required, although the status reply reads the same type as optional: a request
// that creates an invite has to answer with one.
struct InviteReply {
    PendingInvite invite;
    static std::expected<InviteReply, platform::DecodeError> decode(const platform::JsonReader& r)
    {
        JsonObjectReader o(r);
        InviteReply reply;
        reply.invite = o.required<PendingInvite>("invite");
        return o.finish(std::move(reply));
    }
};

// The household is required because joinHousehold hands it straight to its caller and has no case
// for a join that names none.
struct JoinReply {
    HouseholdInfo household;
    static std::expected<JoinReply, platform::DecodeError> decode(const platform::JsonReader& r)
    {
        JsonObjectReader o(r);
        JoinReply reply;
        reply.household = o.required<HouseholdInfo>("household");
        return o.finish(std::move(reply));
    }
};

// A missing list is a decoding failure, not an empty inbox; an inbox with nothing in it has to
// arrive as an empty list.
struct NotificationsReply {
    QList<AccountNotification> notifications;
    static std::expected<NotificationsReply, platform::DecodeError> decode(const platform::JsonReader& r)
    {
        JsonObjectReader o(r);
        NotificationsReply reply;
        reply.notifications = o.required<QList<AccountNotification>>("notifications");
        return o.finish(std::move(reply));
    }
};

// Carries the code as joinCodeToSend returned it, not as it was typed.
struct JoinBody {
    QString code;
    void encode(platform::JsonWriter& w) const
    {
        w.beginObject();
        w.field("code", code);
        w.endObject();
    }
};

struct MarkReadBody {
    QList<qint64> ids;
    void encode(platform::JsonWriter& w) const
    {
        w.beginObject();
        w.field("ids", ids);
        w.endObject();
    }
};

struct FeedbackBody {
    QString message;
    SupportKind kind;
    void encode(platform::JsonWriter& w) const
    {
        w.beginObject();
        w.field("message", message);
        w.field("kind", rawString(kind));
        w.endObject();
    }
};

// The failure for a store that is absent or was deleted during a wait. It takes the form of a
// server failure, though no request has failed, so that it can carry a localized message; the
// refusals of a bad code and of pending edits do the same.
RequestFailure notReady()
{
    return RequestFailure::server(locale::localize(u"nav.saveNotReady"));
}

// Waits for the push running now, if any.
QCoro::Task<> finishPush(QPointer<store::AppDataStore> store)
{
    // The pointer is tested first because callers arrive here from another wait, during which the
    // store may have been deleted.
    if (!store || !store->pushTask().isValid()) co_return;
    // The wait is on a copy of the shared task, so it does not reach through the store once the
    // coroutine is suspended.
    const platform::SharedTask<> pushing = store->pushTask();
    co_await pushing;
}

}  // namespace

// Either half of the pair, or both, may be empty on success. As in the other requests here, the
// sign-in guard comes before anything is sent, and a failed request passes through
// requestFailureOf.
QCoro::Task<AppModel::Result<std::pair<std::optional<HouseholdInfo>, std::optional<PendingInvite>>>>
AppModel::loadHousehold()
{
    if (auto guard = requireSignedIn(); !guard) co_return std::unexpected(guard.error());
    auto request = APIRequest::get(QStringLiteral("/api/household"));
    auto reply = co_await m_client.request<HouseholdStatusReply>(std::move(request));
    if (!reply) co_return std::unexpected(requestFailureOf(reply.error()));
    co_return std::pair{reply->household, reply->pendingInvite};
}

// The address is the one loadHousehold and leaveHousehold use; the HTTP method tells them apart:
// GET reads, POST invites, DELETE leaves.
QCoro::Task<AppModel::Result<PendingInvite>> AppModel::createHouseholdInvite()
{
    if (auto guard = requireSignedIn(); !guard) co_return std::unexpected(guard.error());
    auto request = APIRequest::post(QStringLiteral("/api/household"));
    auto reply = co_await m_client.request<InviteReply>(std::move(request));
    if (!reply) co_return std::unexpected(requestFailureOf(reply.error()));
    co_return reply->invite;
}

// The order matters: check the code, bring the store up to date, refuse while edits are pending,
// join, then load again. Each of the earlier checks returns before the POST, so a refusal leaves
// the membership as it was.
QCoro::Task<AppModel::Result<HouseholdInfo>> AppModel::joinHousehold(QString code)
{
    if (auto guard = requireSignedIn(); !guard) co_return std::unexpected(guard.error());
    // Only six digits reach the server, whatever script they were typed in.
    const std::optional<QString> digits = model::household::joinCodeToSend(code);
    if (!digits) co_return std::unexpected(RequestFailure::server(locale::localize(u"account.householdCodeInvalid")));
    // The join holds on to the store of the account that started it.
    QPointer<store::AppDataStore> store(m_store.get());
    if (!store) co_return std::unexpected(notReady());
    // A pull that also lets a running push finish first.
    co_await store->load();
    // Tested again after the wait: a QPointer turns null when its object is deleted, which can
    // happen while the coroutine is suspended.
    if (!store) co_return std::unexpected(notReady());
    // Edits still pending here were made to the document held before the join, while the server
    // will answer with another one after it. The join is refused rather than carrying them across.
    if (store->hasPendingChanges())
        co_return std::unexpected(RequestFailure::server(locale::localize(u"audit.partnerSyncBeforeJoin")));

    const JoinBody body{*digits};
    auto request = APIRequest::post(QStringLiteral("/api/household/join")).withBody(body);
    auto reply = co_await m_client.request<JoinReply>(std::move(request));
    if (!reply) co_return std::unexpected(requestFailureOf(reply.error()));
    // The joined household's document.
    if (store) co_await store->load();
    // The server has accepted the join by now, so a store deleted meanwhile only skips the reload;
    // the household is still returned.
    co_return reply->household;
}

// Edits that could not be sent are an outcome, not an error. With such edits and discardPending
// false, the result is notLeft and no DELETE is sent; a second call with true drops them, leaves,
// and ends in leftHousehold. With nothing pending, the flag has no effect.
QCoro::Task<AppModel::Result<LeaveOutcome>> AppModel::leaveHousehold(bool discardPending)
{
    if (auto guard = requireSignedIn(); !guard) co_return std::unexpected(guard.error());
    QPointer<store::AppDataStore> store(m_store.get());
    if (!store) co_return std::unexpected(notReady());
    co_await store->load();
    // A push may still be running after the load; waiting for it keeps edits already on their way
    // from being counted as pending below.
    co_await finishPush(store);
    if (!store) co_return std::unexpected(notReady());

    if (store->hasPendingChanges()) {
        if (!discardPending) {
            // The household page offers to drop the edits and disconnect; the error it shows moves
            // into the outcome.
            std::optional<QString> message = store->saveError();
            // Cleared only after the copy above, so the message is shown once, by whoever receives
            // the outcome.
            store->setSaveError(std::nullopt);
            co_return LeaveOutcome::notLeft(std::move(message));
        }
        co_await store->discardLocalChanges();
        co_await finishPush(store);
        if (!store) co_return std::unexpected(notReady());
        // An error still set here is not reported: the caller has already chosen to give up the
        // edits.
        if (store->saveError()) store->setSaveError(std::nullopt);
    }

    auto request = APIRequest::del(QStringLiteral("/api/household"));
    auto reply = co_await m_client.request<server::OkResponse>(std::move(request));
    if (!reply) co_return std::unexpected(requestFailureOf(reply.error()));
    // The local copy is reset only once the server has confirmed; a failed request returns above
    // and leaves it alone. The reset has to precede the load, which then fills the store anew.
    if (store) co_await store->resetForHouseholdChange();
    // The account's own document as the server now gives it.
    if (store) co_await store->load();
    co_return LeaveOutcome::leftHousehold();
}

QCoro::Task<bool> AppModel::setSharing(model::SharingCategory category, bool enabled)
{
    // canEdit is true in demonstration mode even without an account, so the store needs its own
    // test.
    if (!canEdit() || !m_store) co_return false;
    if (m_isDemo) {
        if (!m_store->state()) co_return false;
        m_store->replaceState(m_store->state()->settingSharing(category, enabled));
        co_return true;
    }
    co_return co_await m_store->setSharing(category, enabled);
}

QCoro::Task<AppModel::Result<QList<AccountNotification>>> AppModel::loadNotifications()
{
    if (auto guard = requireSignedIn(); !guard) co_return std::unexpected(guard.error());
    auto request = APIRequest::get(QStringLiteral("/api/notifications"));
    auto reply = co_await m_client.request<NotificationsReply>(std::move(request));
    if (!reply) co_return std::unexpected(requestFailureOf(reply.error()));
    co_return reply->notifications;
}

QCoro::Task<AppModel::Result<void>> AppModel::markNotificationsRead(QList<qint64> ids)
{
    // The guard has the same type as this method's result, so its failure is returned as it is.
    if (auto guard = requireSignedIn(); !guard) co_return guard;
    if (ids.isEmpty()) co_return Result<void>{};  // an empty body would mean every notification
    const MarkReadBody body{std::move(ids)};
    auto request = APIRequest::patch(QStringLiteral("/api/notifications")).withBody(body);
    auto reply = co_await m_client.request<server::Ack>(std::move(request));
    if (!reply) co_return std::unexpected(requestFailureOf(reply.error()));
    co_return Result<void>{};
}

QCoro::Task<AppModel::Result<void>> AppModel::deleteNotification(qint64 id)
{
    if (auto guard = requireSignedIn(); !guard) co_return guard;
    // The id becomes the last part of the path in decimal: 42 gives /api/notifications/42.
    auto request = APIRequest::del(QStringLiteral("/api/notifications/") + QString::number(id));
    auto reply = co_await m_client.request<server::Ack>(std::move(request));
    if (!reply) co_return std::unexpected(requestFailureOf(reply.error()));
    co_return Result<void>{};
}

QCoro::Task<AppModel::Result<void>> AppModel::sendFeedback(QString message, SupportKind kind)
{
    if (auto guard = requireSignedIn(); !guard) co_return guard;
    // Blanks and line breaks around the message are dropped, those inside it stay.
    const FeedbackBody body{message.trimmed(), kind};
    auto request = APIRequest::post(QStringLiteral("/api/feature-requests")).withBody(body);
    auto reply = co_await m_client.request<server::OkResponse>(std::move(request));
    if (!reply) co_return std::unexpected(requestFailureOf(reply.error()));
    co_return Result<void>{};
}

}  // namespace pennrook::app

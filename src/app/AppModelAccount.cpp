// The account and security operations: user name, e-mail with its two codes, password, signed-in
// devices and account deletion. Each sends one request and passes failures on as they come.
#include "app/AppModel.h"

#include "app/RequestFailureOf.h"

#include "platform/AccountGeneration.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"
#include "platform/SessionKeychain.h"
#include "platform/TextFolding.h"
#include "server/APIClient.h"
#include "server/AuthService.h"
#include "server/LocalAccountStorage.h"
#include "server/SessionStore.h"
#include "locale/Localize.h"

#include <QtCore/QLoggingCategory>

// Gives a signed-in user control over the server account. Every operation first passes
// requireSignedIn, so demo mode and signed-out use end before a request is sent; then it builds a
// body from Fields, awaits m_client and checks the reply against one of the small reply types. An
// e-mail change runs over several calls: changeEmail yields a requestId, which the confirm, resend
// and cancel requests carry. Ending this computer's own session and deleting the account also
// alter local state, and only while the token and account generation noted before the request
// still hold.
Q_LOGGING_CATEGORY(lcAccountOps, "pennrook.app.account")

namespace pennrook::app {

using platform::JsonObjectReader;
using server::APIRequest;

namespace {

// A request body of text fields, written in the given order; absent values are left out.
struct Fields {
    // The keys are bare pointers, not copies, so they must outlive the body; the callers pass
    // string literals. Only deleteAccount passes parameters that are themselves optional.
    QList<std::pair<const char*, std::optional<QString>>> fields;

    void encode(platform::JsonWriter& w) const
    {
        w.beginObject();
        for (const auto& [key, value] : fields) w.optionalField(key, value);
        w.endObject();
    }
};

// The replies, each with the keys the operation requires ({"ok"} alone is server::OkResponse).
struct UsernameReply {
    // The values are read and dropped: reading them makes a reply without either key a decode
    // failure, and the caller needs nothing beyond success.
    static std::expected<UsernameReply, platform::DecodeError> decode(const platform::JsonReader& r)
    {
        JsonObjectReader o(r);
        o.required<bool>("ok");
        o.required<QString>("username");
        return o.finish(UsernameReply{});
    }
};

// Unlike the other confirmations this reply is kept, since the caller needs the requestId for the
// next step and both addresses come from the server's answer rather than from what was typed.
struct EmailChangeReply {
    EmailChangeRequest request;
    static std::expected<EmailChangeReply, platform::DecodeError> decode(const platform::JsonReader& r)
    {
        JsonObjectReader o(r);
        o.required<bool>("ok");
        EmailChangeReply reply;
        reply.request.requestId = o.required<QString>("requestId");
        reply.request.oldEmail = o.required<QString>("oldEmail");
        reply.request.newEmail = o.required<QString>("newEmail");
        return o.finish(std::move(reply));
    }
};

// The address is required but not stored, because confirmEmailChange takes the new one from
// m_session.refreshAccount().
struct EmailReply {
    static std::expected<EmailReply, platform::DecodeError> decode(const platform::JsonReader& r)
    {
        JsonObjectReader o(r);
        o.required<bool>("ok");
        o.required<QString>("email");
        return o.finish(EmailReply{});
    }
};

// This reply is the list itself, so no "ok" key is asked for here.
struct SessionsReply {
    QList<AccountSession> sessions;
    static std::expected<SessionsReply, platform::DecodeError> decode(const platform::JsonReader& r)
    {
        JsonObjectReader o(r);
        SessionsReply reply;
        reply.sessions = o.required<QList<AccountSession>>("sessions");
        return o.finish(std::move(reply));
    }
};

APIRequest withFields(APIRequest request, Fields body)
{
    return std::move(request).withBody(body);
}

}  // namespace

// Demo mode is tested first, so a demo gets its own message whatever the session holds. The
// failures are built like server ones, which lets callers show them the same way as a refused
// request.
AppModel::Result<void> AppModel::requireSignedIn() const
{
    if (m_isDemo) return std::unexpected(RequestFailure::server(locale::localize(u"mac.showingDemoDataNothingSigned")));
    if (!m_session.account()) return std::unexpected(RequestFailure::server(locale::localize(u"mac.notSigned")));
    return {};
}

// The parameters are taken by value because the coroutine outlives the call expression; a
// reference could dangle once it suspends. Nothing of the model is touched after the await, so no
// QPointer is needed here.
QCoro::Task<AppModel::Result<void>> AppModel::changeUsername(QString username)
{
    if (auto guard = requireSignedIn(); !guard) co_return guard;
    auto request = withFields(APIRequest::post(QStringLiteral("/api/auth/change-username")), Fields{{{"username", username}}});
    auto reply = co_await m_client.request<UsernameReply>(std::move(request));
    if (!reply) co_return std::unexpected(requestFailureOf(reply.error()));
    co_return Result<void>{};
}

QCoro::Task<AppModel::Result<EmailChangeRequest>> AppModel::changeEmail(QString newEmail, QString password)
{
    // The guard is a Result<void>, so its error has to be wrapped again for this return type; the
    // operations returning Result<void> can hand the guard back as it is.
    if (auto guard = requireSignedIn(); !guard) co_return std::unexpected(guard.error());
    auto request = withFields(APIRequest::post(QStringLiteral("/api/auth/change-email")),
                              Fields{{{"password", password}, {"newEmail", newEmail}}});
    auto reply = co_await m_client.request<EmailChangeReply>(std::move(request));
    if (!reply) co_return std::unexpected(requestFailureOf(reply.error()));
    co_return reply->request;
}

// Both codes go in one request together with the requestId from changeEmail. The model may be
// destroyed while the request runs, hence the QPointer tested before m_session is used.
QCoro::Task<AppModel::Result<void>> AppModel::confirmEmailChange(QString requestId, QString oldCode, QString newCode)
{
    if (auto guard = requireSignedIn(); !guard) co_return guard;
    QPointer<AppModel> self(this);
    // The code fields keep digits of any script; the server compares ASCII.
    auto request = withFields(APIRequest::post(QStringLiteral("/api/auth/confirm-email-change")),
                              Fields{{{"requestId", requestId},
                                      {"oldCode", platform::withAsciiDigits(oldCode)},
                                      {"newCode", platform::withAsciiDigits(newCode)}}});
    auto reply = co_await m_client.request<EmailReply>(std::move(request));
    if (!reply) co_return std::unexpected(requestFailureOf(reply.error()));
    // The signed-in account carries the new address when this returns.
    if (self) co_await m_session.refreshAccount();
    co_return Result<void>{};
}

// Works on the pending change named by requestId; the addresses and the password are not sent a
// second time.
QCoro::Task<AppModel::Result<void>> AppModel::resendEmailChangeCode(QString requestId)
{
    if (auto guard = requireSignedIn(); !guard) co_return guard;
    auto request = withFields(APIRequest::post(QStringLiteral("/api/auth/resend-email-change-code")),
                              Fields{{{"requestId", requestId}}});
    auto reply = co_await m_client.request<server::OkResponse>(std::move(request));
    if (!reply) co_return std::unexpected(requestFailureOf(reply.error()));
    co_return Result<void>{};
}

// Returns nothing, so a caller cannot tell a failed cancellation from a successful one; a failure
// only reaches the log. Without a signed-in account it ends silently.
QCoro::Task<> AppModel::cancelEmailChange(QString requestId)
{
    if (!requireSignedIn()) co_return;
    // The reply, even a failure or JSON null, is not read: the request simply lapses otherwise.
    auto request = withFields(APIRequest::post(QStringLiteral("/api/auth/cancel-email-change")),
                              Fields{{{"requestId", requestId}}});
    // Uses send rather than request<T>, so no reply type is imposed on the answer.
    auto reply = co_await m_client.send(std::move(request));
    if (!reply) qCInfo(lcAccountOps) << "cancelling the e-mail change failed:" << reply.error().message();
}

QCoro::Task<AppModel::Result<void>> AppModel::changePassword(QString currentPassword, QString newPassword)
{
    if (auto guard = requireSignedIn(); !guard) co_return guard;
    auto request = withFields(APIRequest::post(QStringLiteral("/api/auth/change-password")),
                              Fields{{{"currentPassword", currentPassword}, {"newPassword", newPassword}}});
    auto reply = co_await m_client.request<server::OkResponse>(std::move(request));
    if (!reply) co_return std::unexpected(requestFailureOf(reply.error()));
    co_return Result<void>{};
}

QCoro::Task<AppModel::Result<QList<AccountSession>>> AppModel::listSessions()
{
    // A failure to list is returned as an error, never as an empty list, so callers can tell the
    // two apart.
    if (auto guard = requireSignedIn(); !guard) co_return std::unexpected(guard.error());
    auto request = APIRequest::get(QStringLiteral("/api/auth/sessions"));
    auto reply = co_await m_client.request<SessionsReply>(std::move(request));
    if (!reply) co_return std::unexpected(requestFailureOf(reply.error()));
    co_return reply->sessions;
}

// Ends any one of the account's sessions. For another device the server call is all there is; for
// the current one a local sign-out follows.
QCoro::Task<AppModel::Result<void>> AppModel::revokeSession(AccountSession session)
{
    if (auto guard = requireSignedIn(); !guard) co_return guard;
    QPointer<AppModel> self(this);
    platform::SessionKeychain& keychain = m_client.keychain();
    // Token and generation are read before the await, as the state to compare with afterwards. The
    // same token is put on the request, so the session compared later is the one that made the
    // call.
    const std::optional<QString> token = keychain.sessionToken();
    const quint64 generation = platform::currentAccountGeneration();
    // The id goes into the path: session 42 is deleted at /api/auth/sessions/42.
    auto request = APIRequest::del(QStringLiteral("/api/auth/sessions/") + QString::number(session.id)).withToken(token);
    auto reply = co_await m_client.request<server::Ack>(std::move(request));
    if (!reply) co_return std::unexpected(requestFailureOf(reply.error()));
    // This computer's own session: sign out here too, unless this computer has signed out or into
    // another account meanwhile (that session is not the one the server just ended).
    if (!session.isCurrent || !self) co_return Result<void>{};
    // Either difference means the local session was replaced during the wait. The result is still
    // success, since the server did end the requested session, but signing out now would hit the
    // wrong one.
    if (generation != platform::currentAccountGeneration() || keychain.sessionToken() != token)
        co_return Result<void>{};
    server::AuthService::logout(m_client);
    m_session.signOutLocally();
    co_return Result<void>{};
}

// Either proof of identity may be absent, and an absent one is left out of the body. Local data is
// touched only after the server has accepted and this computer is still on the same account.
QCoro::Task<AppModel::Result<void>> AppModel::deleteAccount(std::optional<QString> password,
                                                            std::optional<QString> identityToken)
{
    if (auto guard = requireSignedIn(); !guard) co_return guard;
    QPointer<AppModel> self(this);
    platform::SessionKeychain& keychain = m_client.keychain();
    // Noted before the request for the same comparison as in revokeSession; here a mix-up would
    // erase another account's local data.
    const std::optional<QString> token = keychain.sessionToken();
    const quint64 generation = platform::currentAccountGeneration();

    auto request = withFields(APIRequest::del(QStringLiteral("/api/auth/account")),
                              Fields{{{"password", password}, {"identityToken", identityToken}}})
                       .withToken(token);
    auto reply = co_await m_client.request<server::OkResponse>(std::move(request));
    if (!reply) co_return std::unexpected(requestFailureOf(reply.error()));
    // Answered after a sign-out or an account switch: the deletion happened on the server, but
    // nothing on this computer belongs to that account any more.
    if (!self || generation != platform::currentAccountGeneration()) co_return Result<void>{};
    // Tested after self, because the keychain was reached through this model's client. It catches
    // a token that changed while the generation stayed the same.
    if (keychain.sessionToken() != token) co_return Result<void>{};
    // A reply can decode properly and still say false. Nothing local has been changed at this
    // point, so the user stays signed in with the data intact.
    if (!reply->ok)
        co_return std::unexpected(RequestFailure::server(locale::localize(u"account.deleteAccountConnError")));

    // Local clean-up runs before the sign-out, while the account is still the active one that
    // deleteActiveAccountData works on.
    m_effects->resetCardArt(true);
    // A failed removal is logged and does not stop the sign-out: the server account is already
    // gone, so the operation still reports success.
    if (auto removed = server::LocalAccountStorage::deleteActiveAccountData(); !removed)
        qCWarning(lcAccountOps) << "could not remove the account's data:" << removed.error();
    server::AuthService::logout(m_client);
    m_session.signOutLocally();
    co_return Result<void>{};
}

}  // namespace pennrook::app

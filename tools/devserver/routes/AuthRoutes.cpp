#include "Accounts.h"
#include "DevServer.h"
#include "Messages.h"
#include "Passwords.h"
#include "RequestBody.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

// Sign-in: registration, log-in by e-mail or user name, sign-out, the session check, and the list
// of signed-in devices with the sign-out of one of them.
//
//   POST   /api/auth/register   {email, username, password, deviceName, deviceId, client}
//                               -> {ok, token, isNewAccount: true}
//   POST   /api/auth/login      {email (or user name), password, deviceName, deviceId}
//                               -> {ok, token, isNewAccount: false}; 401 {ok: false, error}
//   POST   /api/auth/logout     -> {ok}
//   GET    /api/auth/status     -> {authenticated, id, email, username, hasPassword, isAdmin};
//                                  without a token {authenticated: false}; 401 for a dead token
//   GET    /api/auth/sessions   -> {sessions: [{id, deviceName, createdAt, lastUsedAt, isCurrent}]}
//   DELETE /api/auth/sessions/<id> -> {ok}
namespace devserver {
namespace {


json::object signedIn(const QByteArray& token, bool isNewAccount)
{
    return json::object{{"ok", true}, {"token", jsonText(token)}, {"isNewAccount", isNewAccount}};
}

QHttpServerResponse registerAccount(DevServer& server, const QHttpServerRequest& request)
{
    const RequestBody body(request);
    const auto email = body.text("email");
    const auto username = body.text("username");
    const auto password = body.text("password");
    if (!body.isObject() || !email || !username || !password) return body.invalid();

    const QString normalisedEmail = normaliseEmail(*email);
    const QString normalisedUsername = normaliseUsername(*username);
    if (!isValidEmail(normalisedEmail)) return DevServer::error(Status::BadRequest, messages::invalidEmail);
    if (!isValidUsername(normalisedUsername))
        return DevServer::error(Status::BadRequest, messages::usernameInvalid);
    if (!isLongEnoughPassword(*password))
        return DevServer::error(Status::BadRequest, messages::passwordTooShort);
    if (emailInUse(server, normalisedEmail) || usernameInUse(server, normalisedUsername))
        return DevServer::error(Status::Conflict, messages::accountExists);

    const QString hash = hashPassword(*password, server.settings().passwordIterations);
    if (hash.isEmpty()) return DevServer::error(Status::InternalServerError, messages::registerFailed);
    if (!server.db().transaction()) return DevServer::error(Status::InternalServerError, messages::registerFailed);
    auto inserted = server.query(
        QStringLiteral("INSERT INTO accounts(email, username, password_hash, client, created_at) VALUES(?, ?, ?, ?, ?)"),
        {normalisedEmail, normalisedUsername, hash, body.text("client").value_or(QString()).left(32), server.nowText()});
    const auto token = inserted ? createSession(server, inserted->lastInsertId().toLongLong(), body, request)
                                : std::nullopt;
    if (!token || !server.db().commit()) {
        server.db().rollback();
        // The unique columns also catch a registration that raced this one.
        return inserted ? DevServer::error(Status::InternalServerError, messages::registerFailed)
                        : DevServer::error(Status::Conflict, messages::accountExists);
    }
    return DevServer::json(signedIn(*token, true));
}

QHttpServerResponse login(DevServer& server, const QHttpServerRequest& request)
{
    const RequestBody body(request);
    const auto identifier = body.text("email");
    const auto password = body.text("password");
    if (!body.isObject() || !identifier || !password) return body.invalid();

    // User names are lower case and e-mail addresses compare in lower case, so one form serves both.
    const QString key = normaliseEmail(*identifier);
    const QString scope = QStringLiteral("login");
    if (server.attemptsExhausted(scope, key, server.settings().loginFailuresAllowed))
        return DevServer::error(Status::TooManyRequests, messages::tooManyAttempts);

    const auto account = findAccountByLogin(server, key);
    bool accepted = false;
    if (account && account->passwordHash)
        accepted = verifyPassword(*password, *account->passwordHash);
    else
        spendVerificationTime(*password, server.settings().passwordIterations);
    if (!accepted) {
        server.recordFailedAttempt(scope, key);
        return DevServer::json(json::object{{"ok", false}, {"error", jsonString(messages::wrongCredentials)}},
                               Status::Unauthorized);
    }
    server.clearAttempts(scope, key);
    const auto token = createSession(server, account->id, body, request);
    if (!token) return DevServer::error(Status::InternalServerError, messages::loginFailed);
    return DevServer::json(signedIn(*token, false));
}

QHttpServerResponse status(DevServer& server, const QHttpServerRequest& request)
{
    // Asking without any token is a question, not a failed sign-in; a token that names no session
    // is refused, so the app drops it.
    if (request.value("Authorization").isEmpty()) return DevServer::json(json::object{{"authenticated", false}});
    const auto caller = server.authenticate(request);
    if (!caller) return DevServer::unauthorized();
    const auto account = findAccount(server, caller->accountId);
    if (!account) return DevServer::unauthorized();
    return DevServer::json(account->status());
}

QHttpServerResponse listSessions(DevServer& server, const Caller& caller)
{
    // This device first, then the most recently used.
    auto q = server.query(QStringLiteral("SELECT id, device_name, created_at, last_seen_at FROM sessions"
                                         " WHERE account_id = ? ORDER BY id = ? DESC, last_seen_at DESC, id DESC"),
                          {caller.accountId, caller.sessionId});
    if (!q) return DevServer::failed();
    json::array sessions;
    while (q->next()) {
        const qint64 id = q->value(0).toLongLong();
        sessions.push_back(json::object{{"id", id},
                                        {"deviceName", jsonString(q->value(1).toString())},
                                        {"createdAt", jsonString(q->value(2).toString())},
                                        {"lastUsedAt", jsonString(q->value(3).toString())},
                                        {"isCurrent", id == caller.sessionId}});
    }
    return DevServer::json(json::object{{"sessions", std::move(sessions)}});
}

}  // namespace

DEVSERVER_ROUTES(auth)
{
    server.route(QStringLiteral("/api/auth/register"), Method::Post,
                 [&server](const QHttpServerRequest& request) { return registerAccount(server, request); });
    server.route(QStringLiteral("/api/auth/login"), Method::Post,
                 [&server](const QHttpServerRequest& request) { return login(server, request); });
    server.route(QStringLiteral("/api/auth/status"), Method::Get,
                 [&server](const QHttpServerRequest& request) { return status(server, request); });
    server.routeAuthed(QStringLiteral("/api/auth/logout"), Method::Post,
                       [&server](const Caller& caller, const QHttpServerRequest&) {
                           if (!server.query(QStringLiteral("DELETE FROM sessions WHERE id = ?"), {caller.sessionId}))
                               return DevServer::failed();
                           return DevServer::ok();
                       });
    server.routeAuthed(QStringLiteral("/api/auth/sessions"), Method::Get,
                       [&server](const Caller& caller, const QHttpServerRequest&) {
                           return listSessions(server, caller);
                       });
    server.routeAuthedWithId(
        QStringLiteral("/api/auth/sessions/<arg>"), Method::Delete,
        [&server](qint64 id, const Caller& caller, const QHttpServerRequest&) {
            // Only the caller's own sessions: another account's identifier is simply not found.
            return server.deleteOwned(QStringLiteral("sessions"), id, caller.accountId);
        });
    return {};
}

}  // namespace devserver

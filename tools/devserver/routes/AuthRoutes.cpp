#include "ConsoleGate.h"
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
//
// Passwords are hashed and checked on a worker thread (see DevServer::offload); the reply follows
// when that is done.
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

// Attempt scopes of sign-in by client address: failed log-ins and registrations.
const QString loginAddressScope = QStringLiteral("login-address");
const QString registerScope = QStringLiteral("register-address");

QHttpServerResponse tooManyAttempts() { return DevServer::error(Status::TooManyRequests, messages::tooManyAttempts); }

void registerAccount(DevServer& server, const QHttpServerRequest& request, const DeferredReply& reply)
{
    const RequestBody body(request);
    const auto email = body.text("email");
    const auto username = body.text("username");
    const auto password = body.text("password");
    if (!body.isObject() || !email || !username || !password) return reply.send(body.invalid());

    const QString normalisedEmail = normaliseEmail(*email);
    const QString normalisedUsername = normaliseUsername(*username);
    if (!isValidEmail(normalisedEmail)) return reply.send(DevServer::error(Status::BadRequest, messages::invalidEmail));
    if (!isValidUsername(normalisedUsername))
        return reply.send(DevServer::error(Status::BadRequest, messages::usernameInvalid));
    if (!isLongEnoughPassword(*password))
        return reply.send(DevServer::error(Status::BadRequest, messages::passwordTooShort));
    // Each new account would bring fresh allowances of every per-account limit.
    const auto& settings = server.settings();
    const QString address = DevServer::clientAddress(request);
    if (server.attemptsExhausted(registerScope, address, settings.registrationsPerAddress,
                                 settings.registrationWindowSeconds))
        return reply.send(tooManyAttempts());
    server.recordAttempt(registerScope, address);
    if (emailInUse(server, normalisedEmail) || usernameInUse(server, normalisedUsername))
        return reply.send(DevServer::error(Status::Conflict, messages::accountExists));

    auto hash = [password = *password, iterations = settings.passwordIterations] {
        return hashPassword(password, iterations);
    };
    auto finish = [&server, reply, normalisedEmail, normalisedUsername,
                   client = body.text("client").value_or(QString()).left(32),
                   start = SessionStart::from(body, request)](QString hash) {
        if (hash.isEmpty() || !server.db().transaction())
            return reply.send(DevServer::error(Status::InternalServerError, messages::registerFailed));
        auto inserted = server.query(
            QStringLiteral("INSERT INTO accounts(email, username, password_hash, client, created_at) VALUES(?, ?, ?, ?, ?)"),
            {normalisedEmail, normalisedUsername, hash, client, server.nowText()});
        const auto token = inserted ? createSession(server, inserted->lastInsertId().toLongLong(), start) : std::nullopt;
        // Asked for on the command line: the first account of an empty database administers it.
        if (inserted && server.settings().firstAccountAdmin)
            server.query(QStringLiteral("UPDATE accounts SET is_admin = 1 WHERE id = ? AND id = (SELECT MIN(id) FROM accounts)"),
                         {inserted->lastInsertId().toLongLong()});
        if (!token || !server.db().commit()) {
            server.db().rollback();
            // The unique columns also catch a registration that raced this one while it hashed.
            return reply.send(inserted ? DevServer::error(Status::InternalServerError, messages::registerFailed)
                                       : DevServer::error(Status::Conflict, messages::accountExists));
        }
        reply.send(DevServer::json(signedIn(*token, true)));
    };
    server.offload<QString>(std::move(hash), std::move(finish));
}

// Past the allowed failures an account takes one try per retry delay: someone guessing from
// elsewhere slows its owner down, but a right password still gets through after a short wait.
bool loginThrottled(DevServer& server, qint64 accountId)
{
    const auto& settings = server.settings();
    const QString subject = QString::number(accountId);
    if (server.attemptCount(loginAccountScope, subject) < settings.loginFailuresAllowed) return false;
    return server.lastAttemptAt(loginAccountScope, subject) >
           DevServer::timeText(server.now().addSecs(-settings.loginRetryDelaySeconds));
}

void login(DevServer& server, const QHttpServerRequest& request, const DeferredReply& reply)
{
    const RequestBody body(request);
    const auto identifier = body.text("email");
    const auto password = body.text("password");
    if (!body.isObject() || !identifier || !password) return reply.send(body.invalid());

    // Limits count per account, whichever name was typed, and per client address, whichever
    // account was tried; an address past its limit is refused outright.
    const auto& settings = server.settings();
    const QString address = DevServer::clientAddress(request);
    if (server.attemptsExhausted(loginAddressScope, address, settings.loginFailuresPerAddress))
        return reply.send(tooManyAttempts());
    // User names are lower case and e-mail addresses compare in lower case, so one form serves both.
    const auto account = findAccountByLogin(server, normaliseEmail(*identifier));
    if (account && loginThrottled(server, account->id)) return reply.send(tooManyAttempts());
    // Counted as failures until the hash says otherwise, so parallel guesses cannot all slip
    // under a limit.
    const qint64 addressAttempt = server.recordAttempt(loginAddressScope, address);
    if (account) server.recordAttempt(loginAccountScope, QString::number(account->id));

    const std::optional<QString> hash = account ? account->passwordHash : std::nullopt;
    auto check = [password = *password, hash, iterations = settings.passwordIterations] {
        if (hash) return verifyPassword(password, *hash);
        // No account (or none with a password): the answer takes as long as a real check.
        spendVerificationTime(password, iterations);
        return false;
    };
    auto finish = [&server, reply, addressAttempt, hash, accountId = account ? account->id : 0,
                   start = SessionStart::from(body, request)](bool matched) {
        // The account may have been deleted, or its password changed, while the hash was checked.
        const auto current = accountId ? findAccount(server, accountId) : std::nullopt;
        if (!matched || !current || current->passwordHash != hash)
            return reply.send(DevServer::json(
                json::object{{"ok", false}, {"error", jsonString(messages::wrongCredentials)}}, Status::Unauthorized));
        // The address keeps its other failures: signing in to one's own account between guesses
        // at others must not reset them.
        server.forgetAttempt(addressAttempt);
        server.clearAttempts(loginAccountScope, QString::number(accountId));
        const auto token = createSession(server, accountId, start);
        if (!token) return reply.send(DevServer::error(Status::InternalServerError, messages::loginFailed));
        reply.send(DevServer::json(signedIn(*token, false)));
    };
    server.offload<bool>(std::move(check), std::move(finish));
}

QHttpServerResponse status(DevServer& server, const QHttpServerRequest& request)
{
    // Asking without any token is a question, not a failed sign-in; a token that names no session
    // is refused, so the app drops it.
    if (request.value("Authorization").isEmpty()) return DevServer::json(json::object{{"authenticated", false}});
    // An administrator's API key (another admin app's console checks its key here).
    if (carriesAdminKey(request)) {
        if (!hasLiveAdminKey(server, request)) return DevServer::unauthorized();
        return DevServer::json(json::object{{"authenticated", true}, {"isAdmin", true}});
    }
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
    server.routeDeferred(QStringLiteral("/api/auth/register"), Method::Post,
                         [&server](const QHttpServerRequest& request, const DeferredReply& reply) {
                             registerAccount(server, request, reply);
                         });
    server.routeDeferred(QStringLiteral("/api/auth/login"), Method::Post,
                         [&server](const QHttpServerRequest& request, const DeferredReply& reply) {
                             login(server, request, reply);
                         });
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

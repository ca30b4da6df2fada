/*
 * Looks up accounts, checks the form of log-in names and passwords, starts sessions and verifies
 * the password for account changes. Account look-ups share one column list and one row reader, and
 * the SQL goes through the server object, which also keeps the attempt counts. The password check
 * is the one step that leaves the server's thread: it hashes on a worker and then reads the
 * account again before it answers.
 */
#include "Accounts.h"

#include "Passwords.h"
#include "RequestBody.h"

#include <QtCore/QRegularExpression>

namespace devserver {

namespace json = boost::json;

namespace {

// The order is a contract with readAccount, which reads these columns by position: a column added
// in the middle shifts those after it.
const QString accountColumns = QStringLiteral(
    "id, email, username, password_hash, is_admin, username_changed_at, email_changed_at");

AccountRow readAccount(const QSqlQuery& q)
{
    AccountRow a;
    a.id = q.value(0).toLongLong();
    a.email = q.value(1).toString();
    a.username = q.value(2).toString();
    // NULL must stay distinct from an empty text, because a missing hash is how the rest of the
    // code knows an account without a password.
    if (!q.value(3).isNull()) a.passwordHash = q.value(3).toString();
    a.isAdmin = q.value(4).toBool();
    a.usernameChangedAt = q.value(5).toString();
    a.emailChangedAt = q.value(6).toString();
    return a;
}

// `where` becomes part of the SQL itself, so it has to be fixed text from the code; anything that
// comes from a request belongs in `values`. A failed query and an empty result both give nothing.
std::optional<AccountRow> findOne(DevServer& server, const QString& where, const QVariantList& values)
{
    auto q = server.query(QStringLiteral("SELECT ") + accountColumns + QStringLiteral(" FROM accounts WHERE ") + where,
                          values);
    if (!q || !q->next()) return std::nullopt;
    return readAccount(*q);
}

bool exists(DevServer& server, const QString& sql, const QVariantList& values)
{
    auto q = server.query(sql, values);
    // A failed look-up counts as taken: refusing is safer than a duplicate.
    return !q || q->next();
}

// Trims before cutting, so leading blanks do not use up the length: "  Desk" with a limit of 3
// gives "Des". A missing text becomes an empty one.
QString clipped(const std::optional<QString>& text, qsizetype max)
{
    return text ? text->trimmed().left(max) : QString();
}

}  // namespace

json::object AccountRow::status() const
{
    return json::object{{"authenticated", true},
                        {"id", id},
                        {"email", jsonString(email)},
                        {"username", jsonString(username)},
                        {"hasPassword", passwordHash.has_value()},
                        {"isAdmin", isAdmin}};
}

json::object AccountRow::partner() const
{
    return json::object{{"id", id}, {"email", jsonString(email)}, {"username", jsonString(username)}};
}

std::optional<AccountRow> findAccount(DevServer& server, qint64 id)
{
    return findOne(server, QStringLiteral("id = ?"), {id});
}

std::optional<AccountRow> findAccountByLogin(DevServer& server, const QString& identifier)
{
    // User names cannot hold "@" and e-mail addresses must, so the two never collide.
    return findOne(server, QStringLiteral("email = ? OR username = ?"), {identifier, identifier});
}

bool emailInUse(DevServer& server, const QString& email)
{
    return exists(server, QStringLiteral("SELECT 1 FROM accounts WHERE email = ?"), {email});
}

bool usernameInUse(DevServer& server, const QString& username)
{
    return exists(server, QStringLiteral("SELECT 1 FROM accounts WHERE username = ?"), {username});
}

QString normaliseEmail(const QString& email) { return email.trimmed().toLower(); }

bool isValidEmail(const QString& email)
{
    static const QRegularExpression shape(QStringLiteral(R"(^[^\s@]+@[^\s@.]+(\.[^\s@.]+)+$)"));
    return email.size() <= 254 && shape.match(email).hasMatch();
}

QString normaliseUsername(const QString& username) { return username.trimmed().toLower(); }

bool isValidUsername(const QString& username)
{
    // Lower case only, so the name has to be normalised first: "Anna" fails where "anna" passes.
    static const QRegularExpression shape(QStringLiteral("^[a-z0-9_-]{3,20}$"));
    return shape.match(username).hasMatch();
}

// Counting UTF-16 units would let four emoji pass, as most take two units each; here they count as
// four.
bool isLongEnoughPassword(const QString& password) { return password.toUcs4().size() >= 8; }

SessionStart SessionStart::from(const RequestBody& body, const QHttpServerRequest& request)
{
    // The headers are decoded before they are cut, since a cut in the raw bytes could split a
    // multi-byte character.
    return SessionStart{clipped(body.text("deviceName"), 120), clipped(body.text("deviceId"), 64),
                        QString::fromUtf8(request.value("X-Pennrook-Platform")).left(32),
                        QString::fromUtf8(request.value("X-Pennrook-App-Version")).left(32),
                        QString::fromUtf8(request.value("X-Pennrook-App-Build")).left(32)};
}

std::optional<QByteArray> createSession(DevServer& server, qint64 accountId, const SessionStart& start)
{
    // A sign-in that names no device replaces nothing, as there is no id to find its earlier
    // session by.
    if (!start.deviceId.isEmpty())
        server.query(QStringLiteral("DELETE FROM sessions WHERE account_id = ? AND device_id = ?"),
                     {accountId, start.deviceId});
    const QByteArray token = DevServer::newToken();
    const QString now = server.nowText();
    auto q = server.query(
        QStringLiteral("INSERT INTO sessions(account_id, token_digest, device_name, device_id, platform, app_version,"
                       " app_build, created_at, last_seen_at) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {accountId, DevServer::tokenDigest(token), start.deviceName, start.deviceId, start.platform, start.appVersion,
         start.appBuild, now, now});
    if (!q) return std::nullopt;
    return token;
}

// `done` may run before this function returns (locked, or no password to compare) or later, after
// the worker, so callers must cope with both.
void checkAccountPassword(DevServer& server, const AccountRow& account, const std::optional<QString>& password,
                          std::function<void(PasswordCheck)> done)
{
    const QString& scope = passwordScope;
    const QString subject = QString::number(account.id);
    if (server.attemptsExhausted(scope, subject, server.settings().passwordFailuresAllowed))
        return done(PasswordCheck::Locked);
    // Counted as a failure until it is known to be right, so checks running side by side cannot
    // all slip under the limit.
    const qint64 attempt = server.recordAttempt(scope, subject);
    // Comes after the attempt is recorded, so a request without a password uses up a try as well.
    if (!password || !account.passwordHash) return done(PasswordCheck::Wrong);
    const QString hash = *account.passwordHash;
    // Holds copies only: the caller's account and password may be gone by the time the worker
    // runs.
    auto verify = [password = *password, hash] { return verifyPassword(password, hash); };
    // `server` is held by reference and has to outlive the check. `done` is moved away here, so it
    // cannot be called in this function any more.
    auto resume = [&server, accountId = account.id, hash, attempt, done = std::move(done)](bool matched) {
        // The password may have changed while the hash was checked: only the current one counts.
        const auto now = findAccount(server, accountId);
        if (!matched || !now || now->passwordHash != hash) return done(PasswordCheck::Wrong);
        // Takes back this one try; earlier failures are not touched here.
        server.forgetAttempt(attempt);
        done(PasswordCheck::Accepted);
    };
    server.offload<bool>(std::move(verify), std::move(resume));
}

}  // namespace devserver

/*
 * Decides whether a request may read the console, and makes and revokes the keys that open it. A
 * bearer token with the key prefix is judged as an admin key alone; anything else goes through
 * session authentication and the account's administrator flag. An empty result means "go on",
 * otherwise the caller sends back the response it got. Letting a request in also writes to the
 * database, since the synthetic visits are brought up to date first.
 */
#include "ConsoleGate.h"

#include "ConsoleDemoVisitors.h"

#include <QtCore/QRandomGenerator>

namespace devserver {

namespace {
QByteArray bearer(const QHttpServerRequest& request)
{
    // A missing header or another scheme gives an empty token, which lacks the key prefix and so
    // takes the session path.
    const QByteArray header = request.value("Authorization");
    static const QByteArray prefix = "Bearer ";
    if (!header.startsWith(prefix)) return {};
    return header.mid(prefix.size()).trimmed();
}
}  // namespace

std::optional<NewAdminKey> createAdminKey(DevServer& server, const QString& name)
{
    // The digest covers the prefix and the token together, so a lookup has to hash the key exactly
    // as it was handed out. The plain key leaves through the return value and is not stored.
    const QByteArray key = QByteArray(kAdminKeyPrefix) + DevServer::newToken();
    auto inserted = server.query(QStringLiteral("INSERT INTO admin_keys(name, key_digest, created_at) VALUES(?, ?, ?)"),
                                 {name, DevServer::tokenDigest(key), server.nowText()});
    if (!inserted) return std::nullopt;
    return NewAdminKey{inserted->lastInsertId().toLongLong(), key};
}

bool revokeAdminKey(DevServer& server, qint64 id)
{
    // The NULL condition keeps the first revocation time. Revoking again, or an unknown id,
    // changes no row and returns false.
    auto q = server.query(QStringLiteral("UPDATE admin_keys SET revoked_at = ? WHERE id = ? AND revoked_at IS NULL"),
                          {server.nowText(), id});
    return q && q->numRowsAffected() > 0;
}

bool carriesAdminKey(const QHttpServerRequest& request) { return bearer(request).startsWith(kAdminKeyPrefix); }

bool hasLiveAdminKey(DevServer& server, const QHttpServerRequest& request)
{
    const QByteArray key = bearer(request);
    if (!key.startsWith(kAdminKeyPrefix)) return false;
    auto q = server.query(QStringLiteral("SELECT id FROM admin_keys WHERE key_digest = ? AND revoked_at IS NULL"),
                          {DevServer::tokenDigest(key)});
    return q && q->next();
}

namespace {
std::optional<QHttpServerResponse> refusalOf(DevServer& server, const QHttpServerRequest& request)
{
    // A key that is unknown or revoked ends here with 401 and is not tried as a session token.
    if (carriesAdminKey(request)) {
        if (hasLiveAdminKey(server, request)) return std::nullopt;
        return DevServer::unauthorized();
    }
    const auto caller = server.authenticate(request);
    if (!caller) return DevServer::unauthorized();
    auto q = server.query(QStringLiteral("SELECT is_admin FROM accounts WHERE id = ?"), {caller->accountId});
    if (!q) return DevServer::failed();
    // An account row that is not found is treated like a non-administrator.
    if (q->next() && q->value(0).toBool()) return std::nullopt;
    return DevServer::error(Status::Forbidden, QStringLiteral("Forbidden"));
}
}  // namespace

std::optional<QHttpServerResponse> consoleRefusal(DevServer& server, const QHttpServerRequest& request)
{
    auto refusal = refusalOf(server, request);
    // What the console is let in to read includes the synthetic accounts' visits up to now.
    if (!refusal) seeDemoVisitors(server);
    return refusal;
}

QHttpServerResponse consoleNotOffered(DevServer& server, const QHttpServerRequest& request)
{
    // The gate runs first, so a caller without access gets the gate's refusal instead of the 404.
    if (auto refusal = consoleRefusal(server, request)) return std::move(*refusal);
    return DevServer::error(Status::NotFound, QStringLiteral("Not Found"));
}

}  // namespace devserver

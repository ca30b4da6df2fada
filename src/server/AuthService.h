#pragma once

#include "platform/Cancellation.h"
#include "server/APIClient.h"
#include "server/Account.h"
#include "server/SessionError.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <chrono>
#include <expected>
#include <functional>
#include <optional>

namespace pennrook::server {

// The calls through which this computer signs in to the product's server and out of it, the name
// and identifier it gives itself, and the small queue of sign-in failure reports it sends to the
// server's error log once the server can be reached. Everything runs on the GUI thread.
namespace AuthService {

using StringMap = QMap<QString, QString>;
// Removes this computer's push registrations on the server with the given token (the push
// service lives above this layer and hands it in).
using PushUnregister = std::function<QCoro::Task<>(QString token)>;

inline const QString kPendingFailureReportsKey = QStringLiteral("auth.pendingFailureReports");
inline constexpr int kMaxPendingFailureReports = 5;

// The reply of "/api/auth/logout"; nobody reads it.
using LogoutResponse = OkResponse;

// Logs in with an e-mail address or a user name; on success the new session token is stored in
// the keychain (the caller reads it from there). A network failure is retried for up to 20 s.
// Nothing is sent while the keyring does not answer; a token it refuses to keep after all is
// logged out on the server again, and either way the keyring's failure is the result.
QCoro::Task<std::expected<void, SessionError>> login(APIClient& client, QString email, QString password,
                                                     platform::CancellationToken cancel = {});
// Registers a new account and stores its token (the keyring is checked first, as for `login`).
// When the reply is lost to the network, the account may exist already: one log-in with the same
// details is tried before giving up.
QCoro::Task<std::expected<void, SessionError>> registerAccount(APIClient& client, QString email, QString username,
                                                               QString password,
                                                               platform::CancellationToken cancel = {});
// Deletes the stored token at once, then (when there was one) tells the server in the background:
// push registrations first, then "/api/auth/logout" with the old token. Never waits, never fails.
void logout(APIClient& client, PushUnregister unregisterPush = {});
// The account that `token` belongs to (GET "/api/auth/status").
QCoro::Task<std::expected<Account, APIError>> status(APIClient& client, QString token);

// A sign-in request with its network retries: waits of 1, 2, 3, 4, 4... seconds while the time
// since the first attempt plus the next wait stays within 20 s (none when retries are off).
QCoro::Task<std::expected<LoginResponse, SessionError>> postWithRetry(APIClient& client, QString path, StringMap body,
                                                                      bool retryOnNetworkFailure,
                                                                      platform::CancellationToken cancel = {});
// The next wait after `retryCount` network failures, `elapsed` into an attempt with `budget` in
// all: min(retryCount, 4) seconds while elapsed plus that wait stays below the budget; else none.
std::optional<std::chrono::milliseconds> nextRetryDelay(int retryCount, std::chrono::milliseconds elapsed,
                                                        std::chrono::milliseconds budget);

// "Pennrook macOS — " and this computer's name (the server lists sessions by it).
QString deviceName();
// This installation's identifier, made on first use and kept in the keychain for good.
QString deviceId(platform::SessionKeychain& keychain);

// " (-1009)"-style suffix for a failure's numeric code: the code of the network failure behind a
// transport error; "" for the server's own answers and for cancellations.
QString errorCodeSuffix(const SessionError& failure);

// Queues a report of a failed sign-in ("password" or "signUp") and starts a flush. At most five
// reports wait; the oldest go first.
void recordFailure(const SessionError& failure, const QString& method, double seconds,
                   APIClient& client = APIClient::shared());
// Sends the waiting reports one at a time, oldest first, stopping at the first one the server
// does not accept (it stays queued). A flush asked for while one runs is skipped.
QCoro::Task<> flushFailureReports(APIClient& client);
QList<StringMap> pendingFailureReports();
bool isFlushing();

}  // namespace AuthService

}  // namespace pennrook::server

#include "server/AuthService.h"

#include "platform/AsyncSleep.h"
#include "platform/JsonReader.h"
#include "platform/UserDefaults.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QSysInfo>
#include <QtCore/QUuid>

#include <cstdio>

namespace pennrook::server::AuthService {

using namespace std::chrono_literals;
using platform::SessionKeychain;

namespace {

bool g_isFlushing = false;

QString newUuidText() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

// The machine's model, as the firmware names it; the report leaves it out when it cannot be read.
std::optional<QString> hardwareModel()
{
    QFile file(QStringLiteral("/sys/devices/virtual/dmi/id/product_name"));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0) bytes.truncate(zero);
    const QString model = QString::fromUtf8(bytes).trimmed();
    if (model.isEmpty()) return std::nullopt;
    return model;
}

// "<domain> <number>" of the failure behind a report.
QString failureCode(const SessionError& failure)
{
    if (const auto* api = failure.api()) {
        if (api->kind() == APIError::Kind::transport)
            return api->transportError().domain + u' ' + QString::number(api->transportError().code);
        return QStringLiteral("APIError ") + QString::number(int(api->kind()));
    }
    if (const auto* keyring = failure.keyring())
        return QStringLiteral("SecretStoreError ") + QString::number(int(keyring->kind));
    return QStringLiteral("Cancelled 0");
}

// Tells the server that `token`'s session is over: push registrations first, then the sign-out.
// Runs on by itself; nobody waits for it or hears how it went.
QCoro::Task<> endServerSession(QPointer<APIClient> client, QString token, PushUnregister unregisterPush)
{
    if (unregisterPush) co_await unregisterPush(token);
    if (!client) co_return;
    co_await client->request<LogoutResponse>(APIRequest::post(QStringLiteral("/api/auth/logout")).withToken(token));
}

// Signing in where the token cannot be kept would leave a session on the server that nobody can
// end, one more at every try: without a keyring that answers, nothing is sent.
std::expected<void, SessionError> requireKeyring(APIClient& client)
{
    if (auto available = client.keychain().checkAvailable(); !available)
        return std::unexpected(SessionError(available.error()));
    return {};
}

std::expected<void, SessionError> storeToken(APIClient& client, const LoginResponse& reply, const QString& fallbackError)
{
    if (!reply.token) return std::unexpected(SessionError(APIError::server(reply.error.value_or(fallbackError))));
    // A token the keyring would not keep is a failed sign-in, said plainly, not a sign-in that
    // silently forgets itself; and the session it opened is closed again rather than left behind.
    if (auto saved = client.keychain().hold().saveChecked(*reply.token, SessionKeychain::kSessionToken); !saved) {
        endServerSession(&client, *reply.token, {});
        return std::unexpected(SessionError(saved.error()));
    }
    return {};
}

}  // namespace

QString deviceName()
{
    QString host = QSysInfo::machineHostName().trimmed();
    if (host.isEmpty()) host = QStringLiteral("Mac");
    return QStringLiteral("Pennrook macOS \u2014 ") + host;
}

QString deviceId(SessionKeychain& keychain)
{
    const auto access = keychain.hold();
    if (auto stored = access.read(SessionKeychain::kDeviceId); stored && !stored->isEmpty()) return *stored;
    const QString fresh = newUuidText();
    access.save(fresh, SessionKeychain::kDeviceId);
    return fresh;
}

std::optional<std::chrono::milliseconds> nextRetryDelay(int retryCount, std::chrono::milliseconds elapsed,
                                                        std::chrono::milliseconds budget)
{
    const std::chrono::milliseconds wait = std::chrono::seconds(std::min(retryCount, 4));
    if (elapsed + wait < budget) return wait;
    return std::nullopt;
}

QCoro::Task<std::expected<LoginResponse, SessionError>> postWithRetry(APIClient& client, QString path, StringMap body,
                                                                      bool retryOnNetworkFailure,
                                                                      platform::CancellationToken cancel)
{
    const auto start = std::chrono::steady_clock::now();
    const std::chrono::milliseconds budget = retryOnNetworkFailure ? 20s : 0s;
    int retries = 0;
    for (;;) {
        auto reply = co_await client.request<LoginResponse>(
            APIRequest::post(path).unauthenticated().withBody(body).withCancellation(cancel));
        if (reply) co_return std::move(*reply);
        if (reply.error().kind() != APIError::Kind::transport) co_return std::unexpected(SessionError(reply.error()));
        ++retries;
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        const auto delay = nextRetryDelay(retries, elapsed, budget);
        if (!delay) co_return std::unexpected(SessionError(reply.error()));
        if (!co_await platform::sleepFor(*delay, cancel)) co_return std::unexpected(SessionError(platform::Cancelled{}));
    }
}

QCoro::Task<std::expected<void, SessionError>> login(APIClient& client, QString email, QString password,
                                                     platform::CancellationToken cancel)
{
    if (auto keyring = requireKeyring(client); !keyring) co_return keyring;
    const StringMap body{{QStringLiteral("email"), email},
                         {QStringLiteral("password"), password},
                         {QStringLiteral("deviceName"), deviceName()},
                         {QStringLiteral("deviceId"), deviceId(client.keychain())}};
    auto reply = co_await postWithRetry(client, QStringLiteral("/api/auth/login"), body, true, cancel);
    if (!reply) co_return std::unexpected(reply.error());
    co_return storeToken(client, *reply, QStringLiteral("Login failed."));
}

QCoro::Task<std::expected<void, SessionError>> registerAccount(APIClient& client, QString email, QString username,
                                                               QString password, platform::CancellationToken cancel)
{
    if (auto keyring = requireKeyring(client); !keyring) co_return keyring;
    const StringMap body{{QStringLiteral("email"), email},
                         {QStringLiteral("username"), username},
                         {QStringLiteral("password"), password},
                         {QStringLiteral("deviceName"), deviceName()},
                         {QStringLiteral("deviceId"), deviceId(client.keychain())},
                         {QStringLiteral("client"), QStringLiteral("ios")}};
    auto reply = co_await postWithRetry(client, QStringLiteral("/api/auth/register"), body, false, cancel);
    if (!reply) {
        if (!reply.error().isApi(APIError::Kind::transport)) co_return std::unexpected(reply.error());
        // The account may have been made and only the answer lost: a log-in settles it. If that
        // fails too, the registration's own network failure is what the user hears about.
        if (auto loggedIn = co_await login(client, email, password, cancel); loggedIn) co_return loggedIn;
        co_return std::unexpected(reply.error());
    }
    co_return storeToken(client, *reply, QStringLiteral("Registration failed."));
}

void logout(APIClient& client, PushUnregister unregisterPush)
{
    std::optional<QString> token;
    {
        const auto access = client.keychain().hold();
        token = access.read(SessionKeychain::kSessionToken);
        access.remove(SessionKeychain::kSessionToken);
    }
    if (!token) return;
    // Not kept and not awaited: the computer is signed out already, the server hears of it when it can.
    endServerSession(&client, *token, std::move(unregisterPush));
}

QCoro::Task<std::expected<Account, APIError>> status(APIClient& client, QString token)
{
    return client.request<Account>(APIRequest::get(QStringLiteral("/api/auth/status")).withToken(std::move(token)));
}

QString errorCodeSuffix(const SessionError& failure)
{
    if (failure.isCancelled()) return {};
    if (const auto* api = failure.api()) {
        if (api->kind() != APIError::Kind::transport) return {};
        return QStringLiteral(" (") + QString::number(api->transportError().code) + u')';
    }
    return QStringLiteral(" (") + QString::number(int(failure.keyring()->kind)) + u')';
}

QList<StringMap> pendingFailureReports()
{
    return platform::UserDefaults::standard().stringMapListValue(kPendingFailureReportsKey).value_or(QList<StringMap>());
}

bool isFlushing() { return g_isFlushing; }

void recordFailure(const SessionError& failure, const QString& method, double seconds, APIClient& client)
{
    StringMap report;
    report.insert(QStringLiteral("method"), method);
    report.insert(QStringLiteral("code"), failureCode(failure));
    report.insert(QStringLiteral("error"), failure.describe().left(800));
    char secondsText[32];
    std::snprintf(secondsText, sizeof secondsText, "%.1f", seconds);  // C's rounding, as printf does it
    report.insert(QStringLiteral("seconds"), QString::fromLatin1(secondsText));
    report.insert(QStringLiteral("at"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    report.insert(QStringLiteral("reportId"), newUuidText());
    if (failure.isApi(APIError::Kind::transport)) {
        const QUrl& url = failure.api()->transportError().url;
        if (url.isValid() && !url.path().isEmpty()) report.insert(QStringLiteral("path"), url.path());
    }
    if (const auto model = hardwareModel()) report.insert(QStringLiteral("device"), *model);
    report.insert(QStringLiteral("system"), QStringLiteral("macOS ") + QSysInfo::prettyProductName());

    QList<StringMap> reports = pendingFailureReports();
    reports.append(report);
    if (reports.size() > kMaxPendingFailureReports) reports = reports.mid(reports.size() - kMaxPendingFailureReports);
    platform::UserDefaults::standard().setStringMapList(kPendingFailureReportsKey, reports);

    flushFailureReports(client);  // not kept: it runs on by itself
}

QCoro::Task<> flushFailureReports(APIClient& client)
{
    if (g_isFlushing) co_return;
    g_isFlushing = true;
    QPointer<APIClient> guard(&client);
    for (;;) {
        const QList<StringMap> reports = pendingFailureReports();
        if (reports.isEmpty() || !guard) break;
        const StringMap first = reports.first();
        const QString message = QStringLiteral("Sign-in failed (") +
                                first.value(QStringLiteral("method"), QStringLiteral("?")) + QStringLiteral("): ") +
                                first.value(QStringLiteral("code"), QStringLiteral("?")) + u' ' +
                                first.value(QStringLiteral("path"));
        // A source that begins with "client": the error log tells the apps' reports from the server's by it.
        const bool accepted = co_await guard->reportError(QStringLiteral("client:macos-auth"), message, first);
        if (!accepted) break;
        // Re-read: reports recorded while this one was on its way stay queued behind it.
        QList<StringMap> now = pendingFailureReports();
        now.removeOne(first);
        platform::UserDefaults::standard().setStringMapList(kPendingFailureReportsKey, now);
    }
    g_isFlushing = false;
}

}  // namespace pennrook::server::AuthService

#include "app/admin/AdminTransport.h"

#include "server/APIClient.h"
#include "server/ReplyFinished.h"

#include <QtCore/QPointer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkCookie>
#include <QtNetwork/QNetworkCookieJar>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

namespace pennrook::app::admin {

QString AdminRemoteError::message() const
{
    switch (kind) {
    case Kind::unauthorized:
        return text + QStringLiteral(" didn't accept the Admin API key. Reconnect it in Settings \u203A Apps.");
    case Kind::unreachable:
        return QStringLiteral("Couldn't reach ") + text + QStringLiteral(". Check its server address and your connection.");
    case Kind::server: return text;
    }
    return text;
}

QString missingKeyText(const AdminApp& app)
{
    return QStringLiteral("Reconnect ") + app.name + QStringLiteral(" in Settings \u203A Apps: its Admin API key is missing.");
}

QString adminFailureText(const AdminRequestError& error, const AdminApp& app)
{
    if (const auto* remote = std::get_if<AdminRemoteError>(&error.value)) return remote->message();
    if (std::holds_alternative<platform::Cancelled>(error.value)) return QStringLiteral("The request was cancelled.");
    const auto& api = std::get<server::APIError>(error.value);
    switch (api.kind()) {
    case server::APIError::Kind::server:
        // A non-administrator's session is refused with 403 "Forbidden"; the session itself stays.
        if (api.text() == QLatin1String("Forbidden")) return QStringLiteral("This account isn't an admin account.");
        return api.text();
    case server::APIError::Kind::unauthorized: return QStringLiteral("Your session ended. Sign in to Pennrook again.");
    case server::APIError::Kind::transport:
        return QStringLiteral("Couldn't reach ") + app.name + QStringLiteral(". Check your connection.");
    case server::APIError::Kind::decoding: return QStringLiteral("The server response could not be read.");
    case server::APIError::Kind::encoding: return api.message();
    }
    return api.message();
}

bool isAdminNotFound(const AdminRequestError& error)
{
    const auto* api = std::get_if<server::APIError>(&error.value);
    return api && api->is(server::APIError::Kind::server)
           && (api->text() == QLatin1String("Request failed (404).") || api->text() == QLatin1String("Not Found"));
}

bool isCancellation(const AdminRequestError& error)
{
    if (std::holds_alternative<platform::Cancelled>(error.value)) return true;
    const auto* api = std::get_if<server::APIError>(&error.value);
    return api && api->is(server::APIError::Kind::transport) && api->transportError().isCancellation();
}

QThreadPool& AdminRequesting::decodePool()
{
    // Replies nobody waits for any more are not worth decoding at exit.
    static platform::AppLifetimePool pool(2, platform::AppLifetimePool::AtExit::dropWaiting);
    return pool.get();
}

// ---- the built-in app ----------------------------------------------------------------------------

QCoro::Task<std::expected<AdminReplyBody, AdminRequestError>> BuiltInRequester::send(AdminConsoleRequest request)
{
    if (request.cancellation.isCancelled()) co_return std::unexpected(AdminRequestError(platform::Cancelled{}));
    server::APIRequest call = server::APIRequest::make(request.method, request.path);
    call.query = request.query;
    call.body = request.body;
    call.cancellation = request.cancellation;
    const platform::CancellationToken cancellation = request.cancellation;
    auto reply = co_await m_client.send(std::move(call));
    if (cancellation.isCancelled()) co_return std::unexpected(AdminRequestError(platform::Cancelled{}));
    if (!reply) co_return std::unexpected(AdminRequestError(std::move(reply.error())));
    co_return AdminReplyBody{std::move(reply->body)};
}

AdminRequestError BuiltInRequester::unreadable(const platform::DecodeError& error) const
{
    return server::APIError::decoding(server::describeDecodingError(error));
}

// ---- other admin apps ----------------------------------------------------------------------------

namespace {
// Keeps no cookie, sends none.
class RefusingCookieJar final : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

struct DeleteLater {
    QPointer<QNetworkReply> reply;
    ~DeleteLater()
    {
        if (reply) reply->deleteLater();
    }
};

QUrl requestUrl(const QUrl& base, const AdminConsoleRequest& request)
{
    QUrl url = base;
    url.setPath(request.path, QUrl::DecodedMode);
    if (!request.query.isEmpty()) {
        QUrl withQuery = url;
        withQuery.setQuery(server::encodedQuery(request.query), QUrl::StrictMode);
        if (withQuery.isValid()) url = withQuery;
    }
    return url;
}
}  // namespace

AdminRemoteClient::AdminRemoteClient(AdminApp app, QString key, std::chrono::milliseconds timeout)
    : m_app(std::move(app)), m_key(std::move(key)), m_timeout(timeout)
{
}

QNetworkAccessManager& AdminRemoteClient::network()
{
    static QNetworkAccessManager* manager = [] {
        auto* m = new QNetworkAccessManager();
        m->setCookieJar(new RefusingCookieJar(m));
        m->setCache(nullptr);
        m->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
        return m;
    }();
    return *manager;
}

QCoro::Task<std::expected<AdminReplyBody, AdminRequestError>> AdminRemoteClient::send(AdminConsoleRequest request)
{
    if (request.cancellation.isCancelled()) co_return std::unexpected(AdminRequestError(platform::Cancelled{}));
    QNetworkRequest out(requestUrl(m_app.baseURL, request));
    out.setTransferTimeout(int(m_timeout.count()));
    out.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    out.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    out.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    out.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    out.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    out.setRawHeader("Content-Type", "application/json");
    out.setRawHeader("Authorization", "Bearer " + m_key.toUtf8());

    QNetworkAccessManager& manager = network();
    QNetworkReply* raw = request.body || request.method != "GET"
                             ? manager.sendCustomRequest(out, request.method, request.body.value_or(QByteArray()))
                             : manager.get(out);
    const DeleteLater guard{raw};
    auto abortedByCaller = std::make_shared<bool>(false);
    if (request.cancellation.canBeCancelled())
        request.cancellation.onCancel(raw, [raw, abortedByCaller] {
            *abortedByCaller = true;
            raw->abort();
        });
    co_await server::ReplyFinished(raw);
    QNetworkReply* reply = guard.reply;
    if (*abortedByCaller || request.cancellation.isCancelled())
        co_return std::unexpected(AdminRequestError(platform::Cancelled{}));
    const AdminRemoteError unreachable{AdminRemoteError::Kind::unreachable, m_app.name};
    if (!reply) co_return std::unexpected(AdminRequestError(unreachable));
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int networkError = int(reply->error());
    // Connection failures (1-199) carry no usable reply, whatever status came before them.
    if (!statusAttribute.isValid() || (networkError >= 1 && networkError <= 199))
        co_return std::unexpected(AdminRequestError(unreachable));
    const int status = statusAttribute.toInt();
    if (status == 401 || status == 403)
        co_return std::unexpected(AdminRequestError(AdminRemoteError{AdminRemoteError::Kind::unauthorized, m_app.name}));
    const QByteArray body = reply->readAll();
    if (status >= 200 && status <= 299) co_return AdminReplyBody{body};
    const auto failure = platform::decodeJson<server::ErrorBody>(body);
    if (failure && failure->error)
        co_return std::unexpected(AdminRequestError(AdminRemoteError{AdminRemoteError::Kind::server, *failure->error}));
    co_return std::unexpected(AdminRequestError(AdminRemoteError{
        AdminRemoteError::Kind::server, m_app.name + QStringLiteral(" answered ") + QString::number(status) + u'.'}));
}

AdminRequestError AdminRemoteClient::unreadable(const platform::DecodeError&) const
{
    return AdminRemoteError{AdminRemoteError::Kind::server, m_app.name + QStringLiteral(" sent data this version can't read.")};
}

RemoteRequesterFactory defaultRemoteRequesters()
{
    return [](const AdminApp& app, const QString& key) -> std::shared_ptr<AdminRequesting> {
        return std::make_shared<AdminRemoteClient>(app, key);
    };
}

}  // namespace pennrook::app::admin

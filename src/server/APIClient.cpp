#include "server/APIClient.h"

#include "platform/AppConfig.h"
#include "platform/JsonReader.h"
#include "server/NetworkThread.h"
#include "server/ReplyBodies.h"
#include "server/ReplyFinished.h"
#include "server/SessionNotifications.h"

#include <QtCore/QPointer>
#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

#include <algorithm>
#include <coroutine>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

Q_LOGGING_CATEGORY(lcApi, "pennrook.api")

namespace pennrook::server {

using platform::DecodeError;

namespace {

// Deletes the reply (later, outside its own signals) when the request is done with it.
struct ReplyGuard {
    QPointer<QNetworkReply> reply;
    ~ReplyGuard()
    {
        if (reply) reply->deleteLater();
    }
};

// Errors of the connection itself (the socket, TLS, the proxy, timeouts, cancellation, redirects):
// the request got no usable reply, whatever status may have arrived before it broke. QtNetwork's
// content, protocol and server errors come with an HTTP status (400 is a "protocol" error to it),
// and that status decides instead.
bool isTransportFailure(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    return code >= 1 && code <= 199;
}


}  // namespace

std::expected<OkResponse, platform::DecodeError> OkResponse::decode(const platform::JsonReader& reader)
{
    platform::JsonObjectReader o(reader);
    OkResponse r;
    r.ok = o.required<bool>("ok");
    return o.finish(r);
}

QString encodedQuery(const QMap<QString, QString>& query)
{
    // QUrlQuery would leave "+" as it is, which a server reads as a space. QMap keeps the names sorted.
    QStringList items;
    items.reserve(query.size());
    for (auto it = query.cbegin(); it != query.cend(); ++it)
        items.append(QString::fromLatin1(QUrl::toPercentEncoding(it.key())) + u'=' +
                     QString::fromLatin1(QUrl::toPercentEncoding(it.value())));
    return items.join(u'&');
}

// ---- the client ----------------------------------------------------------------------------------

APIClient::APIClient(QUrl baseUrl, platform::SessionKeychain& keychain, platform::AppVersionInfo version,
                     Timeouts timeouts, QObject* parent)
    : QObject(parent),
      m_baseUrl(std::move(baseUrl)),
      m_keychain(keychain),
      m_version(std::move(version)),
      m_timeouts(timeouts),
      m_network(new QNetworkAccessManager(this))
{
    // Tokens must not follow a redirect to another origin (Qt's default would re-send the
    // Authorization header there).
    m_network->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

APIClient::~APIClient() = default;

APIClient& APIClient::shared()
{
    // Kept for the life of the process: requests may still be finishing while it shuts down.
    static APIClient* const client = [] {
        const auto origin = platform::AppConfig::serverBaseUrl();
        auto* c = new APIClient(origin.value_or(QUrl()));
        if (!origin) c->setConfigurationError(origin.error());
        return c;
    }();
    return *client;
}

QNetworkRequest APIClient::buildRequest(const APIRequest& request) const
{
    QUrl url = m_baseUrl;
    QString basePath = url.path(QUrl::FullyDecoded);
    if (basePath.endsWith(u'/')) basePath.chop(1);
    url.setPath(basePath + request.path, QUrl::DecodedMode);
    if (!request.query.isEmpty()) {
        QUrl withQuery = url;
        withQuery.setQuery(encodedQuery(request.query), QUrl::StrictMode);
        if (withQuery.isValid()) url = withQuery;
    }

    QNetworkRequest out(url);
    if (request.rawContentType) {
        // An upload sends its own content type and nothing about the app's version or features.
        out.setTransferTimeout(int(m_timeouts.upload.count()));
        out.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
        out.setRawHeader("X-Pennrook-Platform", "macos");
        out.setRawHeader("Content-Type", *request.rawContentType);
        return out;
    }
    const bool isAuthPath = request.path.startsWith(QStringLiteral("/api/auth/"));
    out.setTransferTimeout(int((isAuthPath ? m_timeouts.auth : m_timeouts.standard).count()));
    out.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    out.setRawHeader("X-Pennrook-Platform", "macos");
    if (m_version.shortVersion) out.setRawHeader("X-Pennrook-App-Version", m_version.shortVersion->toUtf8());
    if (m_version.buildNumber) out.setRawHeader("X-Pennrook-App-Build", m_version.buildNumber->toUtf8());
    out.setRawHeader("Content-Type", "application/json");
    out.setRawHeader("X-Pennrook-Features", "shared-budgets,multi-currency");
    return out;
}

QCoro::Task<std::expected<RawReply, APIError>> APIClient::send(APIRequest request)
{
    if (request.bodyError) co_return std::unexpected(APIError::encoding(*request.bodyError));
    if (!m_configurationError.isEmpty())
        co_return std::unexpected(APIError::transport(
            TransportError{int(QNetworkReply::ProtocolUnknownError), m_configurationError, m_baseUrl}));

    QNetworkRequest networkRequest = buildRequest(request);
    std::optional<QString> usedToken;
    if (request.authenticated) {
        usedToken = request.token ? request.token : m_keychain.sessionToken();
        if (usedToken) networkRequest.setRawHeader("Authorization", "Bearer " + usedToken->toUtf8());
    }

    Exchanged exchanged = Exchanged::abandonedOne();
    if (!request.bodyPieces.empty() || request.largeReply) {
        // A whole document goes out or comes back from a thread of its own (see NetworkThread).
        if (!m_documents) m_documents = std::make_unique<NetworkThread>();
        QPointer<APIClient> self(this);
        auto sending = m_documents->send(NetworkThread::Request{networkRequest, request.method, std::move(request.body),
                                                                std::move(request.bodyPieces), request.cancellation});
        exchanged = co_await std::move(sending);
        // Gone meanwhile, the client has nobody left to tell of a refused token.
        if (!self) exchanged = Exchanged::abandonedOne();
    } else {
        const QByteArray body = request.body.value_or(QByteArray());
        QNetworkReply* rawReply = nullptr;
        if (request.method == "GET" && !request.body) rawReply = m_network->get(networkRequest);
        else if (request.method == "POST") rawReply = m_network->post(networkRequest, body);
        else if (request.method == "PUT") rawReply = m_network->put(networkRequest, body);
        else if (request.method == "DELETE" && !request.body) rawReply = m_network->deleteResource(networkRequest);
        else rawReply = m_network->sendCustomRequest(networkRequest, request.method, body);  // PATCH, DELETE with a body
        const ReplyGuard guard{rawReply};

        // Qt ends a request that ran past its transfer timeout by aborting it, which looks exactly like
        // our own abort; only this flag tells the caller's cancellation from a timeout.
        auto abortedByCaller = std::make_shared<bool>(false);
        if (request.cancellation.canBeCancelled())
            request.cancellation.onCancel(rawReply, [rawReply, abortedByCaller] {
                *abortedByCaller = true;
                rawReply->abort();
            });

        ArrivingBody arriving(rawReply);
        co_await ReplyFinished(rawReply);
        if (QNetworkReply* reply = guard.reply) exchanged = exchangedOf(*reply, arriving, *abortedByCaller);
    }
    if (exchanged.abandoned)
        co_return std::unexpected(APIError::transport(TransportError{
            int(QNetworkReply::OperationCanceledError), QStringLiteral("The request was abandoned."), networkRequest.url()}));

    const auto error = exchanged.error;
    if (error == QNetworkReply::OperationCanceledError && !exchanged.abortedByCaller)
        co_return std::unexpected(APIError::transport(
            TransportError{int(QNetworkReply::TimeoutError), QStringLiteral("The request timed out."), exchanged.url}));
    const QVariant& statusAttribute = exchanged.status;
    if (isTransportFailure(error) || (error != QNetworkReply::NoError && !statusAttribute.isValid())) {
        co_return std::unexpected(APIError::transport(TransportError{int(error), exchanged.errorString, exchanged.url}));
    }
    if (!statusAttribute.isValid()) co_return std::unexpected(APIError::decoding(QStringLiteral("non-HTTP response")));

    const int status = statusAttribute.toInt();
    const QByteArray data = std::move(exchanged.body);

    if (status == 401 && request.authenticated) {
        // Only the token this request carried may go: a newer sign-in's token stays.
        if (m_keychain.deleteIfMatches(usedToken)) SessionNotifications::shared().postSessionExpired();
        co_return std::unexpected(APIError::unauthorized());
    }
    if (status < 200 || status > 299) co_return std::unexpected(refusalOf(status, data));
    co_return RawReply{status, data};
}

QCoro::Task<bool> APIClient::reportError(QString source, QString message, QMap<QString, QString> context)
{
    if (m_version.shortVersion) context.insert(QStringLiteral("appVersion"), *m_version.shortVersion);
    else context.remove(QStringLiteral("appVersion"));
    if (m_version.buildNumber) context.insert(QStringLiteral("build"), *m_version.buildNumber);
    else context.remove(QStringLiteral("build"));
    const ErrorReport report = redactErrorReport(ErrorReport{std::move(source), std::move(message), std::move(context)});
    auto result = co_await request<Ack>(
        APIRequest::post(QStringLiteral("/api/errors")).withBody(report));
    if (!result) qCInfo(lcApi) << "error report not accepted:" << result.error().message();
    co_return result.has_value();
}

}  // namespace pennrook::server

#include "moc_APIClient.cpp"

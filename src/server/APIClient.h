#pragma once

#include "platform/AppVersion.h"
#include "platform/Cancellation.h"
#include "platform/JsonCodec.h"
#include "platform/JsonWriter.h"
#include "platform/SessionKeychain.h"
#include "server/APIError.h"
#include "server/ErrorReport.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkRequest>

#include <chrono>
#include <expected>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;

namespace pennrook::server {

class NetworkThread;

// One call to the product's server, as APIClient::request takes it. Built fluently:
//   APIRequest::post("/api/auth/login").unauthenticated().withBody(body)
//   APIRequest::get("/api/auth/status").withToken(token)
struct APIRequest {
    QString path;                    // below the base address, beginning with "/api/"
    QByteArray method = "GET";       // GET, POST, PUT, PATCH or DELETE
    std::optional<QByteArray> body;  // the JSON body; none for bodiless calls
    // A JSON body too large to join (a whole document), sent as these pieces one after the other
    // instead of `body`. Such a request goes out from the client's network thread.
    std::vector<QByteArray> bodyPieces;
    // The reply is a whole document (a pull): the request goes out from the network thread too.
    bool largeReply = false;
    bool authenticated = true;       // attach the bearer token; the 401 rule applies
    QMap<QString, QString> query;    // sent sorted by name, every value fully percent-encoded
    std::optional<QString> token;    // a token to send instead of the stored one
    platform::CancellationToken cancellation;  // aborts the request in flight (a transport failure)
    std::optional<platform::EncodeError> bodyError;
    // A raw body of this content type instead of JSON (an upload): the request then carries only the
    // platform header, the content type and the authorization, with the upload timeout.
    std::optional<QByteArray> rawContentType;

    static APIRequest make(QByteArray method, QString path)
    {
        APIRequest r;
        r.method = std::move(method);
        r.path = std::move(path);
        return r;
    }
    static APIRequest get(QString path) { return make("GET", std::move(path)); }
    static APIRequest post(QString path) { return make("POST", std::move(path)); }
    static APIRequest put(QString path) { return make("PUT", std::move(path)); }
    static APIRequest patch(QString path) { return make("PATCH", std::move(path)); }
    static APIRequest del(QString path) { return make("DELETE", std::move(path)); }

    APIRequest unauthenticated() &&
    {
        authenticated = false;
        return std::move(*this);
    }
    APIRequest withToken(std::optional<QString> value) &&
    {
        token = std::move(value);
        return std::move(*this);
    }
    APIRequest withQuery(QMap<QString, QString> value) &&
    {
        query = std::move(value);
        return std::move(*this);
    }
    APIRequest withLargeReply() &&
    {
        largeReply = true;
        return std::move(*this);
    }
    APIRequest withCancellation(platform::CancellationToken value) &&
    {
        cancellation = std::move(value);
        return std::move(*this);
    }
    // Encodes `value` as the body. A value that cannot be encoded makes the request fail at once
    // with APIError::encoding, before anything is sent.
    template <class T>
    APIRequest withBody(const T& value) &&
    {
        auto encoded = platform::encodeJson(value);
        if (encoded) body = std::move(*encoded);
        else bodyError = std::move(encoded.error());
        return std::move(*this);
    }
};

// The body of a successful (2xx) reply, before decoding.
struct RawReply {
    int status = 0;
    QByteArray body;
};

// The reply of calls whose answer carries nothing of interest: any JSON value decodes.
struct Ack {
    static std::expected<Ack, platform::DecodeError> decode(const platform::JsonReader&) { return Ack{}; }
};

// A reply that says only {"ok": Boolean}; callers name it after their call and seldom read it.
struct OkResponse {
    bool ok = false;
    static std::expected<OkResponse, platform::DecodeError> decode(const platform::JsonReader& reader);
};

// Made with designated initialisers (`{.standard = 300ms, .auth = 200ms}`): a field added later
// would otherwise take the value meant for the one after it.
struct APIClientTimeouts {
    std::chrono::milliseconds standard{60'000};
    std::chrono::milliseconds upload{60'000};  // raw uploads, whatever their path
    std::chrono::milliseconds auth{20'000};  // paths under "/api/auth/"
};

// A query as every request of ours sends it: names sorted, every name and value fully
// percent-encoded ("+" too, which a server would read as a space), joined with "&".
QString encodedQuery(const QMap<QString, QString>& query);

// The one client of the product's REST server. Every call goes through `request`, which builds the
// request (address, sorted query, fixed headers, timeout, JSON body), attaches the session token,
// sends it, checks the reply and decodes it, turning every failure into an APIError.
//
// Lives on the GUI thread; requests are asynchronous (QtNetwork) and never block it. A request
// carrying a token follows redirects only within the same origin, so the token never travels to
// another server. The client outlives everything that uses it (the shared one lives as long as the
// process); requests still running when a client goes away end with a transport failure.
class APIClient : public QObject {
    Q_OBJECT
public:
    using Timeouts = APIClientTimeouts;

    // `baseUrl` is an origin checked by AppConfig::validateServerOrigin.
    explicit APIClient(QUrl baseUrl, platform::SessionKeychain& keychain = platform::SessionKeychain::shared(),
                       platform::AppVersionInfo version = platform::AppVersionInfo::current(),
                       Timeouts timeouts = Timeouts(), QObject* parent = nullptr);
    ~APIClient() override;

    // The process's client, created on first use from the configured server origin. When the
    // configuration is refused (plain HTTP to another computer), every request fails with a
    // transport error that says why.
    static APIClient& shared();

    QUrl baseUrl() const { return m_baseUrl; }
    platform::SessionKeychain& keychain() const { return m_keychain; }
    const platform::AppVersionInfo& version() const { return m_version; }

    // The request as it would go out, before the token is attached.
    QNetworkRequest buildRequest(const APIRequest& request) const;

    // Sends the request and gives the body of a 2xx reply; every other outcome is an APIError.
    QCoro::Task<std::expected<RawReply, APIError>> send(APIRequest request);

    // Sends the request and decodes a 2xx reply as a Reply (`APIClient::Ack` when nothing is read);
    // what calls it includes platform/JsonReader.h, where the decoding is.
    template <class Reply>
    QCoro::Task<std::expected<Reply, APIError>> request(APIRequest request)
    {
        auto reply = co_await send(std::move(request));
        if (!reply) co_return std::unexpected(std::move(reply.error()));
        auto decoded = platform::decodeJson<Reply>(reply->body);
        if (!decoded) co_return std::unexpected(APIError::decoding(describeDecodingError(decoded.error())));
        co_return std::move(*decoded);
    }

    // Posts raw bytes of `contentType` to `path` (authenticated) and decodes the 2xx reply.
    template <class Reply>
    QCoro::Task<std::expected<Reply, APIError>> upload(QString path, QByteArray bytes, QByteArray contentType)
    {
        APIRequest r = APIRequest::post(std::move(path));
        r.body = std::move(bytes);
        r.rawContentType = std::move(contentType);
        co_return co_await request<Reply>(std::move(r));
    }

    // Sends a client error report (authenticated when a token is stored). True when the server
    // accepted it; never fails otherwise. The context's "appVersion" and "build" always describe the
    // running application, and the report is stripped of secrets first.
    QCoro::Task<bool> reportError(QString source, QString message, QMap<QString, QString> context);

private:
    void setConfigurationError(QString error) { m_configurationError = std::move(error); }

    QUrl m_baseUrl;
    platform::SessionKeychain& m_keychain;
    platform::AppVersionInfo m_version;
    Timeouts m_timeouts;
    QNetworkAccessManager* m_network;
    std::unique_ptr<NetworkThread> m_documents;  // made for the first request that carries a document
    QString m_configurationError;
};

}  // namespace pennrook::server

#pragma once

#include "app/admin/AdminApps.h"
#include "platform/Cancellation.h"
#include "platform/JsonReader.h"
#include "platform/PoolWork.h"
#include "server/APIError.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <chrono>
#include <expected>
#include <memory>
#include <optional>
#include <variant>

class QNetworkAccessManager;

namespace pennrook::server {
class APIClient;
}

namespace pennrook::app::admin {

// One console request: a path under "/api/console/" (or "/api/auth/status" for a key check), its
// query (sent sorted by name) and an optional JSON body.
struct AdminConsoleRequest {
    QByteArray method = "GET";
    QString path;
    QMap<QString, QString> query;
    std::optional<QByteArray> body;
    platform::CancellationToken cancellation;

    static AdminConsoleRequest get(QString path, QMap<QString, QString> query = {})
    {
        AdminConsoleRequest r;
        r.path = std::move(path);
        r.query = std::move(query);
        return r;
    }
};

// A failure of another admin server, in the words the console shows. `text` is the app's name for
// unauthorized and unreachable, the message itself for server.
struct AdminRemoteError {
    enum class Kind { unauthorized, unreachable, server };
    Kind kind = Kind::server;
    QString text;

    QString message() const;
    bool operator==(const AdminRemoteError&) const = default;
};

// Every way a console request can fail: the product server's own failures for the built-in app,
// another server's for the rest, or a cancellation.
struct AdminRequestError {
    std::variant<server::APIError, AdminRemoteError, platform::Cancelled> value;

    AdminRequestError(server::APIError error) : value(std::move(error)) {}
    AdminRequestError(AdminRemoteError error) : value(std::move(error)) {}
    AdminRequestError(platform::Cancelled cancelled) : value(cancelled) {}
};

// The one line of plain English the console shows for a failure of a request to `app`.
QString adminFailureText(const AdminRequestError& error, const AdminApp& app);
// The product's server has no such report ("Request failed (404)." or "Not Found").
bool isAdminNotFound(const AdminRequestError& error);
// A cancelled request, however it came back (a transport failure that was a cancellation too).
bool isCancellation(const AdminRequestError& error);
// "Reconnect <name> in Settings › Apps: its Admin API key is missing."
QString missingKeyText(const AdminApp& app);

// The body of a 2xx reply, before decoding.
struct AdminReplyBody {
    QByteArray bytes;
};

// Who sends an app's console requests: the server client with the session (the built-in app), or
// a remote client with the app's Admin API key. Lives on the GUI thread.
class AdminRequesting {
public:
    virtual ~AdminRequesting() = default;
    // The body of a 2xx reply, or the failure.
    virtual QCoro::Task<std::expected<AdminReplyBody, AdminRequestError>> send(AdminConsoleRequest request) = 0;
    // What a 2xx body that does not decode becomes.
    virtual AdminRequestError unreadable(const platform::DecodeError& error) const = 0;

    // Sends the request and decodes its reply off the GUI thread (a page of users or a year of
    // purchases is too much to read between two frames).
    template <class Reply>
    QCoro::Task<std::expected<Reply, AdminRequestError>> request(AdminConsoleRequest request)
    {
        auto body = co_await send(std::move(request));
        if (!body) co_return std::unexpected(std::move(body.error()));
        auto decode = [bytes = std::move(body->bytes)] { return platform::decodeJson<Reply>(bytes); };
        auto decoded = co_await platform::runInPool(decodePool(), std::move(decode));
        if (!decoded) co_return std::unexpected(unreadable(decoded.error()));
        co_return std::move(*decoded);
    }

    // The threads that decode the console's replies.
    static QThreadPool& decodePool();
};

// The built-in app: through the product's server client, with the signed-in session's token.
class BuiltInRequester final : public AdminRequesting {
public:
    explicit BuiltInRequester(server::APIClient& client) : m_client(client) {}
    QCoro::Task<std::expected<AdminReplyBody, AdminRequestError>> send(AdminConsoleRequest request) override;
    AdminRequestError unreadable(const platform::DecodeError& error) const override;

private:
    server::APIClient& m_client;
};

// Any other admin app: its base address, its Admin API key as the bearer token and nothing else of
// ours (no product headers, no cookies, no disk cache). Redirects are followed only within the
// same origin, so the key never reaches another server.
class AdminRemoteClient final : public AdminRequesting {
public:
    AdminRemoteClient(AdminApp app, QString key, std::chrono::milliseconds timeout = std::chrono::seconds(60));
    QCoro::Task<std::expected<AdminReplyBody, AdminRequestError>> send(AdminConsoleRequest request) override;
    AdminRequestError unreadable(const platform::DecodeError& error) const override;

    // The one network access manager of every remote client: no cache, a cookie jar that keeps
    // nothing. Made on first use on the GUI thread.
    static QNetworkAccessManager& network();

private:
    AdminApp m_app;
    QString m_key;
    std::chrono::milliseconds m_timeout;
};

// Makes the requester of an app with its key; the store uses it for every app but the built-in one,
// tests give their own.
using RemoteRequesterFactory = std::function<std::shared_ptr<AdminRequesting>(const AdminApp&, const QString& key)>;
RemoteRequesterFactory defaultRemoteRequesters();

}  // namespace pennrook::app::admin

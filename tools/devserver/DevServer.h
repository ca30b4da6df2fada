#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtHttpServer/QHttpServer>
#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponse>
#include <QtSql/QSqlDatabase>

#include <boost/json/value.hpp>

#include <expected>
#include <functional>
#include <optional>
#include <vector>

namespace devserver {

// The signed-in caller of an authenticated route.
struct Caller {
    qint64 accountId = 0;
    qint64 sessionId = 0;
};

class DevServer {
public:
    DevServer();
    ~DevServer();

    // Opens (or creates) the database in `dataDir` and lets every route module create its tables.
    std::expected<void, QString> open(const QString& dataDir);
    // Listens on 127.0.0.1 only; port 0 picks a free port. Returns the port.
    std::expected<quint16, QString> listen(quint16 port);

    QHttpServer& http() { return m_http; }
    QSqlDatabase& db() { return m_db; }

    // Runs `sql` (one statement) and reports failure as text.
    std::expected<void, QString> exec(const QString& sql);

    // The account behind the request's bearer token, when the token names a live session.
    std::optional<Caller> authenticate(const QHttpServerRequest& request);

    // Replies.
    static QHttpServerResponse json(const boost::json::value& body,
                                    QHttpServerResponse::StatusCode status = QHttpServerResponse::StatusCode::Ok);
    static QHttpServerResponse error(QHttpServerResponse::StatusCode status, const QString& message);
    static QHttpServerResponse unauthorized();

    // The request body as JSON; nullopt when it is not valid JSON.
    static std::optional<boost::json::value> body(const QHttpServerRequest& request);

    // Tokens: random 256-bit values, handed out in hex; the database keeps only their SHA-256.
    static QByteArray newToken();
    static QByteArray tokenDigest(const QByteArray& token);

private:
    QHttpServer m_http;
    QSqlDatabase m_db;
    QString m_connectionName;
};

// Route modules register themselves with DEVSERVER_ROUTES; each gets the server once at start-up
// to create its tables and add its routes. The order between modules is the order of their names.
using RouteInstaller = std::function<std::expected<void, QString>(DevServer&)>;
struct RouteModule {
    const char* name;
    RouteInstaller install;
};
std::vector<RouteModule>& routeModules();
struct RouteModuleRegistrar {
    RouteModuleRegistrar(const char* name, RouteInstaller install);
};

}  // namespace devserver

#define DEVSERVER_ROUTES(name)                                                                  \
    static std::expected<void, QString> devserverInstall_##name(devserver::DevServer& server);   \
    static const devserver::RouteModuleRegistrar devserverRegistrar_##name(#name,               \
                                                                           &devserverInstall_##name); \
    static std::expected<void, QString> devserverInstall_##name(devserver::DevServer& server)

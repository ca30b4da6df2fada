#include "DevServer.h"

#include <QtSql/QSqlQuery>

#include <boost/json/object.hpp>

// GET /health: the server is up, its database answers, and how often it has started on this data
// (a restart that lost the data would start counting again).
// GET /health/auth: the bearer-token check alone.
DEVSERVER_ROUTES(health)
{
    if (auto r = server.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS server_info (key TEXT PRIMARY KEY, value INTEGER)")); !r)
        return r;
    if (auto r = server.exec(QStringLiteral("INSERT INTO server_info(key, value) VALUES('starts', 1) "
                                            "ON CONFLICT(key) DO UPDATE SET value = value + 1"));
        !r)
        return r;

    server.http().route(QStringLiteral("/health"), QHttpServerRequest::Method::Get,
                        [&server](const QHttpServerRequest&) {
                            QSqlQuery q(server.db());
                            boost::json::object o;
                            o["ok"] = server.db().isOpen();
                            if (q.exec(QStringLiteral("SELECT value FROM server_info WHERE key = 'starts'")) && q.next())
                                o["starts"] = q.value(0).toLongLong();
                            return devserver::DevServer::json(o);
                        });
    server.http().route(QStringLiteral("/health/auth"), QHttpServerRequest::Method::Get,
                        [&server](const QHttpServerRequest& request) {
                            const auto caller = server.authenticate(request);
                            if (!caller) return devserver::DevServer::unauthorized();
                            boost::json::object o;
                            o["ok"] = true;
                            return devserver::DevServer::json(o);
                        });
    return {};
}

#include "Accounts.h"
#include "DevServer.h"
#include "Messages.h"
#include "Notifications.h"
#include "RequestBody.h"

#include <QtCore/QUrlQuery>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>

// Routes for automated tests only, installed when the server runs with --test-mode and absent
// (404) otherwise: they read mail that a real server would have sent, move the clock, and set up
// what no public route can (an administrator, a notification).
//
//   GET  /api/test/outbox[?to=address]      -> {mail: [{to, kind, requestId, code, sentAt}]}
//   POST /api/test/clock {advanceSeconds}   -> {now}
//   POST /api/test/admin {email, isAdmin}   -> {ok}
//   POST /api/test/notifications {email, type, message} -> {id}
//   GET  /api/test/error-reports            -> {reports: [{accountId | null, source, message, context, platform}]}
//   GET  /api/test/feature-requests         -> {requests: [{accountId | null, kind, message}]}
namespace {

namespace json = boost::json;
namespace messages = devserver::messages;
using devserver::DevServer;
using Status = QHttpServerResponse::StatusCode;
using Method = QHttpServerRequest::Method;

QHttpServerResponse outbox(DevServer& server, const QHttpServerRequest& request)
{
    const QString to = request.query().queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded);
    json::array mail;
    for (const auto& m : server.outbox()) {
        if (!to.isEmpty() && m.to != to) continue;
        mail.push_back(json::object{{"to", devserver::jsonString(m.to)},
                                    {"kind", devserver::jsonString(m.kind)},
                                    {"requestId", devserver::jsonString(m.requestId)},
                                    {"code", devserver::jsonString(m.code)},
                                    {"sentAt", devserver::jsonString(m.sentAt)}});
    }
    return DevServer::json(json::object{{"mail", std::move(mail)}});
}

std::optional<devserver::AccountRow> accountOf(DevServer& server, const devserver::RequestBody& body)
{
    const auto email = body.text("email");
    if (!email) return std::nullopt;
    return devserver::findAccountByLogin(server, devserver::normaliseEmail(*email));
}

json::value nullableId(const QVariant& id)
{
    if (id.isNull()) return nullptr;
    return id.toLongLong();
}

QHttpServerResponse errorReports(DevServer& server)
{
    auto q = server.query(QStringLiteral("SELECT account_id, source, message, context, platform FROM error_reports ORDER BY id"));
    if (!q) return DevServer::failed();
    json::array reports;
    while (q->next()) {
        const QByteArray stored = q->value(3).toString().toUtf8();
        boost::system::error_code ec;
        json::value context = json::parse(devserver::jsonText(stored), ec);
        if (ec) context = nullptr;
        reports.push_back(json::object{{"accountId", nullableId(q->value(0))},
                                       {"source", devserver::jsonString(q->value(1).toString())},
                                       {"message", devserver::jsonString(q->value(2).toString())},
                                       {"context", std::move(context)},
                                       {"platform", devserver::jsonString(q->value(4).toString())}});
    }
    return DevServer::json(json::object{{"reports", std::move(reports)}});
}

QHttpServerResponse featureRequests(DevServer& server)
{
    auto q = server.query(QStringLiteral("SELECT account_id, kind, message FROM feature_requests ORDER BY id"));
    if (!q) return DevServer::failed();
    json::array requests;
    while (q->next())
        requests.push_back(json::object{{"accountId", nullableId(q->value(0))},
                                        {"kind", devserver::jsonString(q->value(1).toString())},
                                        {"message", devserver::jsonString(q->value(2).toString())}});
    return DevServer::json(json::object{{"requests", std::move(requests)}});
}

}  // namespace

DEVSERVER_ROUTES(testing)
{
    if (!server.settings().testMode) return {};

    server.route(QStringLiteral("/api/test/outbox"), Method::Get,
                 [&server](const QHttpServerRequest& request) { return outbox(server, request); });
    server.route(QStringLiteral("/api/test/clock"), Method::Post, [&server](const QHttpServerRequest& request) {
        const devserver::RequestBody body(request);
        const auto seconds = body.integer("advanceSeconds");
        if (!seconds || *seconds < 0) return body.invalid();
        server.advanceClock(*seconds);
        return DevServer::json(json::object{{"now", devserver::jsonString(server.nowText())}});
    });
    server.route(QStringLiteral("/api/test/admin"), Method::Post, [&server](const QHttpServerRequest& request) {
        const devserver::RequestBody body(request);
        const auto account = accountOf(server, body);
        const auto isAdmin = body.boolean("isAdmin");
        if (!isAdmin) return body.invalid();
        if (!account) return DevServer::error(Status::NotFound, messages::accountNotFound);
        if (!server.query(QStringLiteral("UPDATE accounts SET is_admin = ? WHERE id = ?"), {*isAdmin, account->id}))
            return DevServer::failed();
        return DevServer::ok();
    });
    server.route(QStringLiteral("/api/test/notifications"), Method::Post, [&server](const QHttpServerRequest& request) {
        const devserver::RequestBody body(request);
        const auto account = accountOf(server, body);
        const auto type = body.text("type");
        const auto message = body.text("message");
        if (!type || !message) return body.invalid();
        if (!account) return DevServer::error(Status::NotFound, messages::accountNotFound);
        const auto id = devserver::postNotification(server, account->id, *type, *message);
        if (!id) return DevServer::failed();
        return DevServer::json(json::object{{"id", *id}});
    });
    server.route(QStringLiteral("/api/test/error-reports"), Method::Get,
                 [&server](const QHttpServerRequest&) { return errorReports(server); });
    server.route(QStringLiteral("/api/test/feature-requests"), Method::Get,
                 [&server](const QHttpServerRequest&) { return featureRequests(server); });
    return {};
}

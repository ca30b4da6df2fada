#include "Accounts.h"
#include "DevServer.h"
#include "Messages.h"
#include "Notifications.h"
#include "RequestBody.h"

#include <QtCore/QUrlQuery>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

// Routes for automated tests only, installed when the server runs with --test-mode and absent
// (404) otherwise: they read mail that a real server would have sent, move the clock, and set up
// what no public route can (an administrator, a notification).
//
//   GET  /api/test/outbox[?to=address]      -> {mail: [{to, kind, requestId, code, sentAt}]}
//   POST /api/test/clock {advanceSeconds}   -> {now}
//   POST /api/test/admin {email, isAdmin}   -> {ok}
//   POST /api/test/notifications {email, type, message} -> {id}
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
    return {};
}

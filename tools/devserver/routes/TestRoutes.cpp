/*
 * Registers a handful of HTTP handlers on the server in one pass and answers them from the
 * DevServer they were given; no state is kept here between requests. The reading handlers walk the
 * outbox, the console route list or a database table and wrap the rows in an object with one
 * array. The writing handlers parse the body, check its fields and only then change the clock, an
 * account or the notifications. Two of them find their account by e-mail through the same helper.
 */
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
//   GET  /api/test/error-reports            -> {reports: [{accountId | null, source, message, context, platform}]}
//   GET  /api/test/feature-requests         -> {requests: [{accountId | null, kind, message}]}
//   GET  /api/test/console-routes           -> {routes: [{method, path}]}  every route behind the console's gate
namespace devserver {
namespace {


QHttpServerResponse outbox(DevServer& server, const QHttpServerRequest& request)
{
    // FullyDecoded turns percent codes back into characters, so "%40" is compared as "@". A
    // missing `to` gives an empty string, which the loop takes as no filter.
    const QString to = request.query().queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded);
    json::array mail;
    for (const auto& m : server.outbox()) {
        // An exact, case-sensitive match: unlike `accountOf`, this does not normalise the address
        // it is given.
        if (!to.isEmpty() && m.to != to) continue;
        mail.push_back(json::object{{"to", jsonString(m.to)},
                                    {"kind", jsonString(m.kind)},
                                    {"requestId", jsonString(m.requestId)},
                                    {"code", jsonString(m.code)},
                                    {"sentAt", jsonString(m.sentAt)}});
    }
    return DevServer::json(json::object{{"mail", std::move(mail)}});
}

// Nullopt stands both for a body without a usable `email` and for an address no account has, so
// the callers answer NotFound in either case. The address is normalised before the lookup.
std::optional<AccountRow> accountOf(DevServer& server, const RequestBody& body)
{
    const auto email = body.text("email");
    if (!email) return std::nullopt;
    return findAccountByLogin(server, normaliseEmail(*email));
}

// Keeps a row without an account apart from a real id: `toLongLong` on a null QVariant would give
// 0, and the reply would then name account 0.
json::value nullableId(const QVariant& id)
{
    if (id.isNull()) return nullptr;
    return id.toLongLong();
}

QHttpServerResponse errorReports(DevServer& server)
{
    // Values are read by position below, so a change to this column list has to change the indexes
    // too. Ordering by id gives tests a stable sequence to compare against.
    auto q = server.query(QStringLiteral("SELECT account_id, source, message, context, platform FROM error_reports ORDER BY id"));
    if (!q) return DevServer::failed();
    json::array reports;
    while (q->next()) {
        reports.push_back(json::object{{"accountId", nullableId(q->value(0))},
                                       {"source", jsonString(q->value(1).toString())},
                                       {"message", jsonString(q->value(2).toString())},
                                       {"context", DevServer::parseStored(q->value(3).toString())},
                                       {"platform", jsonString(q->value(4).toString())}});
    }
    return DevServer::json(json::object{{"reports", std::move(reports)}});
}

QHttpServerResponse featureRequests(DevServer& server)
{
    // Column order matters here as well: 0 is the account id, 1 the kind and 2 the message.
    auto q = server.query(QStringLiteral("SELECT account_id, kind, message FROM feature_requests ORDER BY id"));
    if (!q) return DevServer::failed();
    json::array requests;
    while (q->next())
        requests.push_back(json::object{{"accountId", nullableId(q->value(0))},
                                        {"kind", jsonString(q->value(1).toString())},
                                        {"message", jsonString(q->value(2).toString())}});
    return DevServer::json(json::object{{"requests", std::move(requests)}});
}

}  // namespace

DEVSERVER_ROUTES(testing)
{
    // Has to stay ahead of every `route` call: the mode is read once, at installation, and no
    // handler checks it again.
    if (!server.settings().testMode) return {};

    // The handlers hold `server` by reference and use it on each request, so it has to outlive
    // them.
    server.route(QStringLiteral("/api/test/outbox"), Method::Get,
                 [&server](const QHttpServerRequest& request) { return outbox(server, request); });
    server.route(QStringLiteral("/api/test/console-routes"), Method::Get, [&server](const QHttpServerRequest&) {
        json::array routes;
        // The list is asked for on each request, not while routes are being installed, so the
        // reply does not rest on a copy taken before other routes were registered.
        for (const auto& r : server.consoleRoutes()) {
            const char* method = r.method == Method::Get      ? "GET"
                                 : r.method == Method::Post   ? "POST"
                                 : r.method == Method::Patch  ? "PATCH"
                                 : r.method == Method::Delete ? "DELETE"
                                 : r.method == Method::Put    ? "PUT"
                                                              : "OTHER";
            routes.push_back(json::object{{"method", method}, {"path", jsonString(r.path)}});
        }
        return DevServer::json(json::object{{"routes", std::move(routes)}});
    });
    server.route(QStringLiteral("/api/test/clock"), Method::Post, [&server](const QHttpServerRequest& request) {
        const RequestBody body(request);
        const auto seconds = body.integer("advanceSeconds");
        // Zero is accepted and simply reports the current time; a negative step is refused, so
        // this route cannot turn the clock back.
        if (!seconds || *seconds < 0) return body.invalid();
        server.advanceClock(*seconds);
        return DevServer::json(json::object{{"now", jsonString(server.nowText())}});
    });
    server.route(QStringLiteral("/api/test/admin"), Method::Post, [&server](const QHttpServerRequest& request) {
        const RequestBody body(request);
        const auto account = accountOf(server, body);
        const auto isAdmin = body.boolean("isAdmin");
        // Tests whether the field is there, not its value: `{"isAdmin": false}` passes and takes
        // the administrator flag away. A body without the field is invalid even when the account
        // is unknown too.
        if (!isAdmin) return body.invalid();
        if (!account) return DevServer::error(Status::NotFound, messages::accountNotFound);
        // The values bind in the order of the question marks: the flag first, then the id.
        if (!server.query(QStringLiteral("UPDATE accounts SET is_admin = ? WHERE id = ?"), {*isAdmin, account->id}))
            return DevServer::failed();
        return DevServer::ok();
    });
    server.route(QStringLiteral("/api/test/notifications"), Method::Post, [&server](const QHttpServerRequest& request) {
        const RequestBody body(request);
        const auto account = accountOf(server, body);
        const auto type = body.text("type");
        const auto message = body.text("message");
        // Checked before the account, so a body lacking `type` or `message` is reported as invalid
        // whatever its e-mail. Nothing has been posted at this point.
        if (!type || !message) return body.invalid();
        if (!account) return DevServer::error(Status::NotFound, messages::accountNotFound);
        // An empty result means the notification was not posted; it has to be ruled out before
        // `*id` is read for the reply.
        const auto id = postNotification(server, account->id, *type, *message);
        if (!id) return DevServer::failed();
        return DevServer::json(json::object{{"id", *id}});
    });
    server.route(QStringLiteral("/api/test/error-reports"), Method::Get,
                 [&server](const QHttpServerRequest&) { return errorReports(server); });
    server.route(QStringLiteral("/api/test/feature-requests"), Method::Get,
                 [&server](const QHttpServerRequest&) { return featureRequests(server); });
    return {};
}

}  // namespace devserver

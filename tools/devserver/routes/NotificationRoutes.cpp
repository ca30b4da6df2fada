#include "DevServer.h"
#include "RequestBody.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

// The account's notification inbox (items are put there by other routes, e.g. when a partner
// joins or leaves the household).
//
//   GET    /api/notifications       -> {notifications: [{id, type, data: {message}, createdAt, read}]},
//                                      newest first
//   PATCH  /api/notifications       {ids: [id, ...]} -> {ok}; marks those of the caller's items read
//                                      (ids not the caller's are passed over); without a body, all of them
//   DELETE /api/notifications/<id>  -> {ok}; 404 for an item that is not the caller's
namespace devserver {
namespace {


// An inbox shows recent news; older items stay stored but are not sent.
constexpr int listedItems = 200;
constexpr std::size_t markedAtOnce = 1000;

QHttpServerResponse list(DevServer& server, const Caller& caller)
{
    auto q = server.query(QStringLiteral("SELECT id, type, data, created_at, read FROM notifications"
                                         " WHERE account_id = ? ORDER BY id DESC LIMIT ?"),
                          {caller.accountId, listedItems});
    if (!q) return DevServer::failed();
    json::array items;
    while (q->next()) {
        json::value payload = DevServer::parseStored(q->value(2).toString());
        if (!payload.is_object()) payload = json::object{};
        items.push_back(json::object{{"id", q->value(0).toLongLong()},
                                     {"type", jsonString(q->value(1).toString())},
                                     {"data", std::move(payload)},
                                     {"createdAt", jsonString(q->value(3).toString())},
                                     {"read", q->value(4).toBool()}});
    }
    return DevServer::json(json::object{{"notifications", std::move(items)}});
}

// Marks read what the caller names, so that an item that arrived after the caller's list was
// fetched stays unread; older clients send no body and mean everything.
QHttpServerResponse markRead(DevServer& server, const Caller& caller, const QHttpServerRequest& request)
{
    if (request.body().trimmed().isEmpty()) {
        if (!server.query(QStringLiteral("UPDATE notifications SET read = 1 WHERE account_id = ?"), {caller.accountId}))
            return DevServer::failed();
        return DevServer::ok();
    }
    const RequestBody body(request);
    const auto* ids = body.isObject() ? body.object().if_contains("ids") : nullptr;
    // A client names at most what one list held; far more is no inbox of ours.
    if (!ids || !ids->is_array() || ids->as_array().size() > markedAtOnce) return body.invalid();
    QList<qint64> marked;
    for (const json::value& id : ids->as_array()) {
        if (!id.is_int64()) return body.invalid();
        marked.append(id.as_int64());
    }
    for (const qint64 id : marked)
        if (!server.query(QStringLiteral("UPDATE notifications SET read = 1 WHERE id = ? AND account_id = ?"),
                          {id, caller.accountId}))
            return DevServer::failed();
    return DevServer::ok();
}

}  // namespace

DEVSERVER_ROUTES(notifications)
{
    if (auto r = server.exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS notifications ("
            " id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
            " type TEXT NOT NULL, data TEXT NOT NULL,"
            " created_at TEXT NOT NULL, read INTEGER NOT NULL DEFAULT 0)"));
        !r)
        return r;

    server.routeAuthed(QStringLiteral("/api/notifications"), Method::Get,
                       [&server](const Caller& caller, const QHttpServerRequest&) {
                           return list(server, caller);
                       });
    server.routeAuthed(QStringLiteral("/api/notifications"), Method::Patch,
                       [&server](const Caller& caller, const QHttpServerRequest& request) {
                           return markRead(server, caller, request);
                       });
    server.routeAuthedWithId(
        QStringLiteral("/api/notifications/<arg>"), Method::Delete,
        [&server](qint64 id, const Caller& caller, const QHttpServerRequest&) {
            return server.deleteOwned(QStringLiteral("notifications"), id, caller.accountId);
        });
    return {};
}

}  // namespace devserver

// The administration console's inboxes: its alerts, the users' feedback and the error log. Every
// route is behind the one gate of ConsoleGate.h.
//
//   GET    /api/console/alerts?cursor=        -> {notifications: [{id, data: {title, message, subtitle?,
//                                                 destination}, createdAt, read}], unreadCount, nextCursor?}
//                                                 newest first by their time, 50 a page
//   PATCH  /api/console/alerts {ids}          -> {ok}; at most 200 ids
//   POST   /api/console/alerts/test           -> {ok}; records a test alert
//   GET    /api/console/feature-requests?limit=&cursor=
//                                             -> {requests: [{id, message, status, kind, created_at, username?,
//                                                 email?}], stats: {total, features, issues, completed}, nextCursor?}
//                                                 (features and issues count the open ones)
//   PATCH  /api/console/feature-requests/<id> {status: "OPEN" | "DONE"} -> {ok}
//   DELETE /api/console/feature-requests/<id> -> {ok}
//   GET    /api/console/error-log?limit=&cursor=
//                                             -> {errors: [{id, source, message, stack?, context?, created_at,
//                                                 username?, email?}], stats: {total, recent, client, top?, daily},
//                                                 nextCursor?}
//   DELETE /api/console/error-log/<id>        -> {ok}
//   DELETE /api/console/error-log             -> {ok}
//
// Lists come newest first; a cursor is the id of a page's last row, after which the next page
// starts, and `limit` is clamped to 1...200 (50 when missing). Alerts are written by real events,
// as triggers of the tables they come from: a customer's sign-up and a feedback item. The name of
// this module sorts after "reports", which makes the tables these routes read.

#include "ConsoleGate.h"
#include "ConsoleInbox.h"
#include "ConsoleQuery.h"
#include "DevServer.h"
#include "RequestBody.h"

#include <QtCore/QUrlQuery>

#include <boost/json/array.hpp>
#include <boost/json/parse.hpp>

#include <algorithm>

namespace devserver {
namespace {
namespace inbox {

constexpr qint64 kAlertsPage = 50;
constexpr qint64 kMaxPage = 200;
constexpr qsizetype kMaxMarkedIds = 200;

using Paging = console_query::Paging;

// The page size and the cursor of a list request; nullopt for a parameter that is not a number.
std::optional<Paging> pagingOf(const QHttpServerRequest& request, qint64 defaultLimit)
{
    return console_query::paging(QUrlQuery(request.url()), console_query::PagingRule{.defaultLimit = defaultLimit,
                                                                                      .maxLimit = kMaxPage,
                                                                                      .lowestCursor = 0});
}

QHttpServerResponse badParameter() { return DevServer::error(Status::BadRequest, QStringLiteral("Invalid parameter.")); }

// The rows of one page (at most `limit` + 1 are read: the extra one says whether a next page exists).
QVariantList pageValues(const Paging& paging)
{
    return {paging.cursor ? *paging.cursor : std::numeric_limits<qint64>::max(), paging.limit + 1};
}

void putOptional(json::object& object, const char* key, const QVariant& value)
{
    if (!value.isNull()) object[key] = jsonString(value.toString());
}

// A page's rows and cursor: the last row's id when one more row was read than the page holds.
void finishPage(json::object& reply, const char* key, json::array rows, const Paging& paging, qint64 lastId)
{
    if (qint64(rows.size()) > paging.limit) {
        rows.pop_back();
        reply["nextCursor"] = lastId;
    }
    reply[key] = std::move(rows);
}

// ---- alerts --------------------------------------------------------------------------------------

QHttpServerResponse alerts(DevServer& server, const QHttpServerRequest& request)
{
    const auto paging = pagingOf(request, kAlertsPage);
    if (!paging) return badParameter();
    // Newest first by the time of the event, not by when its row was written: accounts made
    // together (the demo accounts, an import) joined at other times than their order says. The
    // cursor is the last alert of a page; the next page starts after it in this order.
    const QString select = QStringLiteral("SELECT id, title, message, subtitle, destination, created_at, read_at FROM console_alerts");
    const QString order = QStringLiteral(" ORDER BY created_at DESC, id DESC LIMIT ?");
    auto q = paging->cursor ? server.query(select + QStringLiteral(" WHERE (created_at, id) < (SELECT created_at, id FROM "
                                                                   "console_alerts WHERE id = ?)") + order,
                                           {*paging->cursor, paging->limit + 1})
                            : server.query(select + order, {paging->limit + 1});
    auto unread = server.query(QStringLiteral("SELECT COUNT(*) FROM console_alerts WHERE read_at IS NULL"));
    if (!q || !unread || !unread->next()) return DevServer::failed();
    json::array rows;
    qint64 lastId = 0;
    while (q->next()) {
        json::object data{{"title", jsonString(q->value(1).toString())},
                          {"message", jsonString(q->value(2).toString())},
                          {"destination", jsonString(q->value(4).toString())}};
        putOptional(data, "subtitle", q->value(3));
        if (qint64(rows.size()) < paging->limit) lastId = q->value(0).toLongLong();
        rows.push_back(json::object{{"id", q->value(0).toLongLong()},
                                    {"data", std::move(data)},
                                    {"createdAt", jsonString(q->value(5).toString())},
                                    {"read", !q->value(6).isNull()}});
    }
    json::object reply{{"unreadCount", unread->value(0).toLongLong()}};
    finishPage(reply, "notifications", std::move(rows), *paging, lastId);
    return DevServer::json(reply);
}

QHttpServerResponse markAlertsRead(DevServer& server, const QHttpServerRequest& request)
{
    const RequestBody body(request);
    const auto* ids = body.object().if_contains("ids");
    if (!body.isObject() || !ids || !ids->is_array() || qsizetype(ids->as_array().size()) > kMaxMarkedIds)
        return body.invalid();
    QVariantList values;
    for (const auto& id : ids->as_array()) {
        if (!id.is_int64()) return body.invalid();
        values.append(qint64(id.as_int64()));
    }
    const QString now = server.nowText();
    for (const QVariant& id : values)
        if (!server.query(QStringLiteral("UPDATE console_alerts SET read_at = ? WHERE id = ? AND read_at IS NULL"), {now, id}))
            return DevServer::failed();
    return DevServer::ok();
}

QHttpServerResponse testAlert(DevServer& server)
{
    if (!server.query(QStringLiteral("INSERT INTO console_alerts(title, message, destination, created_at) VALUES(?, ?, ?, ?)"),
                      {QStringLiteral("Test notification"), QStringLiteral("Console alerts reach this account."),
                       QStringLiteral("alerts"), server.nowText()}))
        return DevServer::failed();
    return DevServer::ok();
}

// ---- feedback ------------------------------------------------------------------------------------

QHttpServerResponse feedback(DevServer& server, const QHttpServerRequest& request)
{
    const auto paging = pagingOf(request, kAlertsPage);
    if (!paging) return badParameter();
    auto q = server.query(QStringLiteral("SELECT f.id, f.message, f.status, f.kind, f.created_at, a.username, a.email FROM "
                                         "feature_requests f LEFT JOIN accounts a ON a.id = f.account_id WHERE f.id < ? "
                                         "ORDER BY f.id DESC LIMIT ?"),
                          pageValues(*paging));
    const auto stats = consoleFeedbackStats(server);
    if (!q || !stats) return DevServer::failed();
    json::array rows;
    qint64 lastId = 0;
    while (q->next()) {
        json::object row{{"id", q->value(0).toLongLong()},
                         {"message", jsonString(q->value(1).toString())},
                         {"status", jsonString(q->value(2).toString())},
                         {"kind", jsonString(q->value(3).toString())},
                         {"created_at", jsonString(q->value(4).toString())}};
        putOptional(row, "username", q->value(5));
        putOptional(row, "email", q->value(6));
        if (qint64(rows.size()) < paging->limit) lastId = q->value(0).toLongLong();
        rows.push_back(std::move(row));
    }
    json::object reply{{"stats", *stats}};
    finishPage(reply, "requests", std::move(rows), *paging, lastId);
    return DevServer::json(reply);
}

// Changes one row; 404 "Not found." when there is none with the id.
QHttpServerResponse changedRow(DevServer& server, const QString& sql, const QVariantList& values)
{
    auto q = server.query(sql, values);
    if (!q) return DevServer::failed();
    if (q->numRowsAffected() < 1) return DevServer::error(Status::NotFound, QStringLiteral("Not found."));
    return DevServer::ok();
}

QHttpServerResponse setFeedbackStatus(DevServer& server, qint64 id, const QHttpServerRequest& request)
{
    const RequestBody body(request);
    const auto status = body.text("status");
    if (!status || (*status != u"OPEN" && *status != u"DONE")) return body.invalid();
    return changedRow(server, QStringLiteral("UPDATE feature_requests SET status = ? WHERE id = ?"), {*status, id});
}

// ---- the error log -------------------------------------------------------------------------------

QHttpServerResponse errorLog(DevServer& server, const QHttpServerRequest& request)
{
    const auto paging = pagingOf(request, kAlertsPage);
    if (!paging) return badParameter();
    auto q = server.query(QStringLiteral("SELECT e.id, e.source, e.message, e.context, e.created_at, a.username, a.email "
                                         "FROM error_reports e LEFT JOIN accounts a ON a.id = e.account_id WHERE e.id < ? "
                                         "ORDER BY e.id DESC LIMIT ?"),
                          pageValues(*paging));
    const auto stats = consoleErrorStats(server);
    if (!q || !stats) return DevServer::failed();
    json::array rows;
    qint64 lastId = 0;
    while (q->next()) {
        json::object row{{"id", q->value(0).toLongLong()},
                         {"source", jsonString(q->value(1).toString())},
                         {"message", jsonString(q->value(2).toString())},
                         {"created_at", jsonString(q->value(4).toString())}};
        // The context goes out as the text of its JSON object, as the apps read it; a stack the
        // reporter put in it is the entry's stack.
        const QString context = q->value(3).toString();
        if (!context.isEmpty() && context != u"{}") {
            row["context"] = jsonString(context);
            const json::value parsed = DevServer::parseStored(context);
            if (const auto* object = parsed.if_object())
                if (const auto* stack = object->if_contains("stack"); stack && stack->is_string())
                    row["stack"] = *stack;
        }
        putOptional(row, "username", q->value(5));
        putOptional(row, "email", q->value(6));
        if (qint64(rows.size()) < paging->limit) lastId = q->value(0).toLongLong();
        rows.push_back(std::move(row));
    }
    json::object reply{{"stats", *stats}};
    finishPage(reply, "errors", std::move(rows), *paging, lastId);
    return DevServer::json(reply);
}

// Every route of this file, behind the console's gate as every console path is.
template <class Handler>
void gated(DevServer& server, const char* path, Method method, Handler handler)
{
    server.route(QString::fromLatin1(path), method,
                 [&server, handler](const QHttpServerRequest& request) { return handler(server, request); });
}

template <class Handler>
void gatedWithId(DevServer& server, const char* path, Method method, Handler handler)
{
    server.routeWithId(QString::fromLatin1(path), method,
                       [&server, handler](qint64 id, const QHttpServerRequest& request) { return handler(server, id, request); });
}

}  // namespace inbox
}  // namespace

std::optional<json::object> consoleFeedbackStats(DevServer& server)
{
    // Features and issues still waiting; completed: every item marked done.
    auto q = server.query(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(kind <> 'issue' AND status = 'OPEN'), 0), "
                                         "COALESCE(SUM(kind = 'issue' AND status = 'OPEN'), 0), COALESCE(SUM(status = 'DONE'), 0) "
                                         "FROM feature_requests"));
    if (!q || !q->next()) return std::nullopt;
    return json::object{{"total", q->value(0).toLongLong()},
                        {"features", q->value(1).toLongLong()},
                        {"issues", q->value(2).toLongLong()},
                        {"completed", q->value(3).toLongLong()}};
}

std::optional<json::object> consoleErrorStats(DevServer& server)
{
    auto counts = server.query(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(created_at >= ?), 0), "
                                              "COALESCE(SUM(substr(source, 1, 6) = 'client'), 0) FROM error_reports"),
                               {DevServer::timeText(server.now().addDays(-1))});
    if (!counts || !counts->next()) return std::nullopt;
    json::array daily;
    auto perDay = server.query(QStringLiteral("SELECT substr(created_at, 1, 10) AS day, COUNT(*) FROM error_reports "
                                              "WHERE created_at >= ? GROUP BY day ORDER BY day"),
                               {DevServer::timeText(server.now().addDays(-30))});
    if (!perDay) return std::nullopt;
    while (perDay->next())
        daily.push_back(json::object{{"date", jsonString(perDay->value(0).toString())}, {"count", perDay->value(1).toLongLong()}});
    json::object stats{{"total", counts->value(0).toLongLong()},
                       {"recent", counts->value(1).toLongLong()},
                       {"client", counts->value(2).toLongLong()},
                       {"daily", std::move(daily)}};
    auto top = server.query(QStringLiteral("SELECT message FROM error_reports GROUP BY message ORDER BY COUNT(*) DESC, "
                                           "MAX(id) DESC LIMIT 1"));
    if (top && top->next()) stats["top"] = jsonString(top->value(0).toString());
    return stats;
}

DEVSERVER_ROUTES(reports_console)
{
    using namespace inbox;
    if (auto r = server.ensureColumn(QStringLiteral("feature_requests"), QStringLiteral("status"),
                                     QStringLiteral("TEXT NOT NULL DEFAULT 'OPEN'"));
        !r)
        return r;
    for (const char* sql : {
             "CREATE TABLE IF NOT EXISTS console_alerts ("
             " id INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT NOT NULL, message TEXT NOT NULL, subtitle TEXT,"
             " destination TEXT NOT NULL, created_at TEXT NOT NULL, read_at TEXT)",
             "CREATE INDEX IF NOT EXISTS console_alerts_by_time ON console_alerts(created_at, id)",
             // The events an administrator hears of, written where they happen.
             "CREATE TRIGGER IF NOT EXISTS console_alert_sign_up AFTER INSERT ON accounts WHEN NEW.is_admin = 0 BEGIN"
             " INSERT INTO console_alerts(title, message, destination, created_at)"
             " VALUES('New user', '@' || NEW.username || ' signed up.', 'users', NEW.created_at); END",
             "CREATE TRIGGER IF NOT EXISTS console_alert_feedback AFTER INSERT ON feature_requests BEGIN"
             " INSERT INTO console_alerts(title, message, destination, created_at)"
             " VALUES(CASE NEW.kind WHEN 'issue' THEN 'New issue report' ELSE 'New feature request' END,"
             " substr(NEW.message, 1, 140), 'feedback', NEW.created_at); END",
         })
        if (auto r = server.exec(QString::fromLatin1(sql)); !r) return r;

    gated(server, "/api/console/alerts", Method::Get, alerts);
    gated(server, "/api/console/alerts", Method::Patch, markAlertsRead);
    gated(server, "/api/console/alerts/test", Method::Post,
          [](DevServer& s, const QHttpServerRequest&) { return testAlert(s); });
    gated(server, "/api/console/feature-requests", Method::Get, feedback);
    gatedWithId(server, "/api/console/feature-requests/<arg>", Method::Patch, setFeedbackStatus);
    gatedWithId(server, "/api/console/feature-requests/<arg>", Method::Delete,
                [](DevServer& s, qint64 id, const QHttpServerRequest&) {
                    return changedRow(s, QStringLiteral("DELETE FROM feature_requests WHERE id = ?"), {id});
                });
    gated(server, "/api/console/error-log", Method::Get, errorLog);
    gatedWithId(server, "/api/console/error-log/<arg>", Method::Delete, [](DevServer& s, qint64 id, const QHttpServerRequest&) {
        return changedRow(s, QStringLiteral("DELETE FROM error_reports WHERE id = ?"), {id});
    });
    gated(server, "/api/console/error-log", Method::Delete, [](DevServer& s, const QHttpServerRequest&) {
        if (!s.query(QStringLiteral("DELETE FROM error_reports"))) return DevServer::failed();
        return DevServer::ok();
    });
    return {};
}

}  // namespace devserver

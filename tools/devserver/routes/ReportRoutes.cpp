#include "DevServer.h"
#include "Messages.h"
#include "RequestBody.h"

#include <QtCore/QDate>

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

// What the app reports to the server: that a session is in use, client errors, and feature
// requests or issue reports from its users.
//
//   POST /api/heartbeat        (no body) -> {ok}
//   POST /api/errors           {source, message, context: {text: text}} -> {ok}; kept with a source
//                              that begins with "client" ("client:" put before one without it);
//                              the bearer token is optional (sign-in failures are reported signed
//                              out), but a token that is sent must be alive; limited per account,
//                              and for anonymous reports per address, in size and all together
//   POST /api/feature-requests {message, kind: "feature" | "issue"} -> {ok, id}
namespace devserver {
namespace {


QString header(const QHttpServerRequest& request, const char* name)
{
    return QString::fromUtf8(request.value(name)).left(32);
}

QHttpServerResponse heartbeat(DevServer& server, const Caller& caller, const QHttpServerRequest& request)
{
    // Authenticating has already stamped the session as used; the app's version may have changed
    // since it signed in.
    const QString version = header(request, "X-Pennrook-App-Version");
    if (!version.isEmpty())
        server.query(QStringLiteral("UPDATE sessions SET app_version = ? WHERE id = ?"), {version, caller.sessionId});
    const QString build = header(request, "X-Pennrook-App-Build");
    if (!build.isEmpty())
        server.query(QStringLiteral("UPDATE sessions SET app_build = ? WHERE id = ?"), {build, caller.sessionId});
    return DevServer::ok();
}

// Every report posted here comes from an app: it is kept as a client's report whatever the app
// called it ("macos-auth" becomes "client:macos-auth"), so the error log counts and labels it as
// one, and nothing posted from outside passes for an error the server logged itself ("server").
QString clientSource(const QString& sent)
{
    if (sent.startsWith(QLatin1String("client"))) return sent;
    return QStringLiteral("client:") + sent;
}

// Attempt scopes of error reports: per account, per address (anonymous), and all anonymous ones.
const QString reportAccountScope = QStringLiteral("report-account");
const QString reportAddressScope = QStringLiteral("report-address");
const QString anonymousReportScope = QStringLiteral("report-anonymous");
const QString anyone = QStringLiteral("*");

QHttpServerResponse errorReport(DevServer& server, const QHttpServerRequest& request)
{
    const auto& settings = server.settings();
    if (request.body().size() > settings.maxReportBytes)
        return DevServer::error(Status::PayloadTooLarge, messages::tooLarge);
    std::optional<Caller> caller;
    if (!request.value("Authorization").isEmpty()) {
        caller = server.authenticate(request);
        if (!caller) return DevServer::unauthorized();
    }
    // Anyone can send a report without signing in: those get less room than a signed-in user's,
    // and all of them together have a ceiling, so they cannot crowd out the reports of users.
    const QString address = DevServer::clientAddress(request);
    if (!caller && request.body().size() > settings.maxAnonymousReportBytes)
        return DevServer::error(Status::PayloadTooLarge, messages::tooLarge);
    const int window = settings.reportWindowSeconds;
    const bool limited =
        caller ? server.attemptsExhausted(reportAccountScope, QString::number(caller->accountId), settings.reportsPerAccount, window)
               : server.attemptsExhausted(reportAddressScope, address, settings.anonymousReportsPerAddress, window) ||
                     server.attemptsExhausted(anonymousReportScope, anyone, settings.anonymousReportsPerWindow, window);
    if (limited) return DevServer::error(Status::TooManyRequests, messages::tooManyAttempts);
    const RequestBody body(request, false, {"message", "context"});
    const auto source = body.text("source");
    const auto message = body.text("message");
    const auto* context = body.object().if_contains("context");
    if (!body.isObject() || !source || !message) return body.invalid();
    json::object details;
    if (context) {
        if (!context->is_object()) return body.invalid();
        for (const auto& [key, value] : context->as_object()) {
            if (!value.is_string()) return body.invalid();
            details[key] = value;
        }
    }
    if (!server.query(QStringLiteral("INSERT INTO error_reports(account_id, source, message, context, platform,"
                                     " created_at) VALUES(?, ?, ?, ?, ?, ?)"),
                      {caller ? QVariant(caller->accountId) : QVariant(), clientSource(*source), *message,
                       QString::fromStdString(json::serialize(details)), header(request, "X-Pennrook-Platform"),
                       server.nowText()}))
        return DevServer::failed();
    if (caller) {
        server.recordAttempt(reportAccountScope, QString::number(caller->accountId));
    } else {
        server.recordAttempt(reportAddressScope, address);
        server.recordAttempt(anonymousReportScope, anyone);
    }
    return DevServer::ok();
}

QHttpServerResponse featureRequest(DevServer& server, const Caller& caller, const QHttpServerRequest& request)
{
    if (request.body().size() > server.settings().maxReportBytes)
        return DevServer::error(Status::PayloadTooLarge, messages::tooLarge);
    const RequestBody body(request, false, {"message"});
    const auto message = body.text("message");
    const auto kind = body.text("kind");
    if (!body.isObject() || !message || !kind) return body.invalid();
    if (*kind != u"feature" && *kind != u"issue") return body.invalid();
    const QString text = message->trimmed();
    if (text.isEmpty()) return DevServer::error(Status::BadRequest, messages::messageRequired);
    const int max = server.settings().featureRequestMaxLength;
    if (text.toUcs4().size() > max) return DevServer::error(Status::BadRequest, messages::messageMax(max));

    const QString today = DevServer::timeText(QDateTime(server.now().date(), QTime(0, 0), Qt::UTC));
    auto count = server.query(QStringLiteral("SELECT COUNT(*) FROM feature_requests WHERE account_id = ? AND created_at >= ?"),
                              {caller.accountId, today});
    if (!count || !count->next()) return DevServer::failed();
    if (count->value(0).toInt() >= server.settings().featureRequestsPerDay)
        return DevServer::error(Status::TooManyRequests, messages::dailyLimit);

    auto inserted = server.query(
        QStringLiteral("INSERT INTO feature_requests(account_id, kind, message, created_at) VALUES(?, ?, ?, ?)"),
        {caller.accountId, *kind, text, server.nowText()});
    if (!inserted) return DevServer::failed();
    return DevServer::json(json::object{{"ok", true}, {"id", inserted->lastInsertId().toLongLong()}});
}

}  // namespace

DEVSERVER_ROUTES(reports)
{
    // Reports outlive the account that sent them: they are the product's, not the user's data.
    for (const char* sql : {
             "CREATE TABLE IF NOT EXISTS error_reports ("
             " id INTEGER PRIMARY KEY AUTOINCREMENT,"
             " account_id INTEGER REFERENCES accounts(id) ON DELETE SET NULL,"
             " source TEXT NOT NULL, message TEXT NOT NULL, context TEXT NOT NULL,"
             " platform TEXT, created_at TEXT NOT NULL)",
             "CREATE TABLE IF NOT EXISTS feature_requests ("
             " id INTEGER PRIMARY KEY AUTOINCREMENT,"
             " account_id INTEGER REFERENCES accounts(id) ON DELETE SET NULL,"
             " kind TEXT NOT NULL, message TEXT NOT NULL, created_at TEXT NOT NULL)",
         })
        if (auto r = server.exec(QString::fromLatin1(sql)); !r) return r;
    // Reports an app posted before they were all kept as clients' ("macos-auth"): the server's own
    // are exactly "server".
    if (auto r = server.exec(QStringLiteral("UPDATE error_reports SET source = 'client:' || source "
                                            "WHERE substr(source, 1, 6) <> 'client' AND source <> 'server'"));
        !r)
        return r;
    for (const char* path : {"/api/errors", "/api/feature-requests"})
        server.limitBody(QString::fromLatin1(path), server.settings().maxReportBytes);

    server.routeAuthed(QStringLiteral("/api/heartbeat"), Method::Post,
                       [&server](const Caller& caller, const QHttpServerRequest& request) {
                           return heartbeat(server, caller, request);
                       });
    server.route(QStringLiteral("/api/errors"), Method::Post,
                 [&server](const QHttpServerRequest& request) { return errorReport(server, request); });
    server.routeAuthed(QStringLiteral("/api/feature-requests"), Method::Post,
                       [&server](const Caller& caller, const QHttpServerRequest& request) {
                           return featureRequest(server, caller, request);
                       });
    return {};
}

}  // namespace devserver

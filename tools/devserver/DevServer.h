#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QThreadPool>
#include <QtCore/QVariantList>
#include <QtHttpServer/QHttpServer>
#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponder>
#include <QtHttpServer/QHttpServerResponse>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace devserver {

namespace json = boost::json;
using Status = QHttpServerResponse::StatusCode;
using Method = QHttpServerRequest::Method;

// The signed-in caller of an authenticated route.
struct Caller {
    qint64 accountId = 0;
    qint64 sessionId = 0;
};

// What the server can be told on its command line, and the limits it enforces. The limits are
// fields so a reader finds them in one place; the command line sets the first three and the card
// picture allowance.
struct Settings {
    // Enables the routes under "/api/test/" (mail outbox, clock, fixtures). Never on by default.
    bool testMode = false;
    // Made-up plans, purchases and revenue for the console's reports (see ConsoleDemo.h).
    bool consoleDemo = false;
    // A server without accounts of its own: its console offers no retention report.
    bool noAccounts = false;
    // Synthetic accounts made at start-up (ids and details the same for every data folder), so the
    // console's users page can be seen with thousands of rows.
    int consoleDemoAccounts = 0;
    // The first account registered in an empty database becomes an administrator.
    bool firstAccountAdmin = false;
    // PBKDF2-HMAC-SHA256 rounds for new password hashes; each hash records its own count, so
    // lowering this (tests do, for speed) never locks out an existing account.
    int passwordIterations = 600000;
    // A session unused for this long is over: the next request with its token gets a 401.
    int sessionIdleDays = 30;

    int attemptWindowSeconds = 15 * 60;
    // Failed log-ins per account within the window; past them the account takes one try per
    // retry delay, so guesses from elsewhere slow the owner down but never lock them out.
    int loginFailuresAllowed = 10;
    int loginRetryDelaySeconds = 60;
    int loginFailuresPerAddress = 30;     // per client address within the window, all accounts together
    int registrationsPerAddress = 20;     // per client address within the registration window
    int registrationWindowSeconds = 60 * 60;
    int passwordFailuresAllowed = 10;     // per account, for changes that ask for the password
    int joinFailuresAllowed = 5;          // per account, wrong or stale invite codes
    // A wrong code cannot say which invite it was aimed at, so each open invite notes who sent wrong
    // codes while it was open: an account that sent this many, or that came after this many other
    // guessing accounts, can no longer join that invite. The invite itself lives on for everyone
    // else, so nobody's typos end somebody else's pairing.
    int inviteMissesPerGuesser = 5;
    int inviteGuessersAllowed = 5;
    int inviteLifetimeSeconds = 30 * 60;
    // Card pictures one account may keep at once, by count and by their bytes together (each at
    // most 2 MiB; the app's photos are a few hundred kilobytes). The app removes a picture once no
    // card uses it, so only a flood of uploads meets these.
    int cardArtPerAccount = 100;
    int cardArtMiBPerAccount = 32;
    int emailCodeLifetimeSeconds = 15 * 60;
    int emailCodeFailuresAllowed = 5;     // per e-mail change request
    int emailCodeResendsAllowed = 5;      // per e-mail change request
    int usernameCooldownDays = 30;
    int emailCooldownDays = 30;
    int featureRequestsPerDay = 10;
    int featureRequestMaxLength = 2000;
    // Error reports: signed-in reports are limited per account; anonymous ones per address and
    // all together, so a flood of them never stands in the way of a signed-in user's report.
    int reportWindowSeconds = 60 * 60;
    int reportsPerAccount = 30;
    int anonymousReportsPerAddress = 10;
    int anonymousReportsPerWindow = 50;
    qsizetype maxReportBytes = 64 * 1024;
    qsizetype maxAnonymousReportBytes = 16 * 1024;
    // Bodies of routes without a limit of their own, and request heads.
    qsizetype maxBodyBytes = 64 * 1024;
    qsizetype maxHeaderBytes = 64 * 1024;
};

// One message the server would have mailed. The development server cannot send mail: it writes
// each one to its log and, in test mode, keeps it for "/api/test/outbox".
struct Mail {
    QString to;
    QString kind;
    QString requestId;
    QString code;
    QString sentAt;
};

// A reply given after the handler has returned (once work off the event loop is done). Copies
// share one reply; it is written once, and not at all when the client has gone meanwhile.
class DeferredReply {
public:
    explicit DeferredReply(QHttpServerResponder&& responder);
    void send(const QHttpServerResponse& response) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

class DevServer {
public:
    explicit DevServer(Settings settings = {});
    ~DevServer();

    const Settings& settings() const { return m_settings; }

    // Opens (or creates) the database in `dataDir` and lets every route module create its tables.
    // A folder the server creates is made owner-only; an existing one is left as it is, and
    // refused when anyone but its owner (this process's user) can write to it.
    std::expected<void, QString> open(const QString& dataDir);
    // Listens on 127.0.0.1 only; port 0 picks a free port. Returns the port.
    std::expected<quint16, QString> listen(quint16 port);

    // The HTTP server, for routes whose argument is not an integer. A console route never goes
    // here: the routes below put the console's gate in front of every path under "/api/console/".
    QHttpServer& http() { return m_http; }
    QSqlDatabase& db() { return m_db; }

    // Runs `sql` (one statement) and reports failure as text.
    std::expected<void, QString> exec(const QString& sql);
    // Prepares `sql`, binds `values` in order and runs it; nullopt (with the reason logged) when
    // the statement fails. Every value from a request goes through a bound parameter.
    std::optional<QSqlQuery> query(const QString& sql, const QVariantList& values = {});
    // Deletes the row `id` of `table` when it belongs to the account: {ok}, or 404 "Not found." for
    // a row that is missing or someone else's (the two look alike to the caller).
    QHttpServerResponse deleteOwned(const QString& table, qint64 id, qint64 accountId);
    // Adds a column to a table made by an older build of this server.
    std::expected<void, QString> ensureColumn(const QString& table, const QString& column, const QString& declaration);

    // The account behind the request's bearer token, when the token names a live session (one
    // used within the idle limit; an idle one ends here).
    std::optional<Caller> authenticate(const QHttpServerRequest& request);
    // Signs out every session of the account but `keep` (after a password or e-mail change).
    bool endOtherSessions(qint64 accountId, qint64 keep);
    // The address the request came from, as the limits count it.
    static QString clientAddress(const QHttpServerRequest& request);

    // Routes. The authenticated forms answer 401 before the handler runs when the bearer token
    // names no live session, so a handler only ever sees its own caller. Every path under
    // "/api/console/" is behind the console's gate (ConsoleGate.h), whichever form adds it: its
    // handler runs only for an administrator's session or a live admin key.
    using Handler = std::function<QHttpServerResponse(const QHttpServerRequest&)>;
    using AuthedHandler = std::function<QHttpServerResponse(const Caller&, const QHttpServerRequest&)>;
    using AuthedIdHandler = std::function<QHttpServerResponse(qint64, const Caller&, const QHttpServerRequest&)>;
    // Deferred forms answer through the DeferredReply, possibly after returning. The request is
    // valid only until the handler returns: what later steps need must be copied out of it.
    using DeferredHandler = std::function<void(const QHttpServerRequest&, DeferredReply)>;
    using AuthedDeferredHandler = std::function<void(const Caller&, const QHttpServerRequest&, DeferredReply)>;
    void route(const QString& path, QHttpServerRequest::Method method, Handler handler);
    void routeAuthed(const QString& path, QHttpServerRequest::Method method, AuthedHandler handler);
    // `path` ends in "<arg>", an integer identifier.
    void routeAuthedWithId(const QString& path, QHttpServerRequest::Method method, AuthedIdHandler handler);
    // `path` ends in "<arg>", an integer identifier; the handler does its own gatekeeping.
    using IdHandler = std::function<QHttpServerResponse(qint64, const QHttpServerRequest&)>;
    void routeWithId(const QString& path, QHttpServerRequest::Method method, IdHandler handler);
    void routeDeferred(const QString& path, QHttpServerRequest::Method method, DeferredHandler handler);
    using DeferredIdHandler = std::function<void(qint64, const QHttpServerRequest&, DeferredReply)>;
    void routeDeferredWithId(const QString& path, QHttpServerRequest::Method method, DeferredIdHandler handler);
    // The console's routes as added (method and path), for the test that knocks on every one.
    struct RouteEntry {
        QHttpServerRequest::Method method;
        QString path;
    };
    const std::vector<RouteEntry>& consoleRoutes() const { return m_consoleRoutes; }
    void routeAuthedDeferred(const QString& path, QHttpServerRequest::Method method, AuthedDeferredHandler handler);
    // The largest body the route at `path` accepts (settings().maxBodyBytes unless set here). The
    // listening socket refuses a longer one by its Content-Length, before reading it.
    void limitBody(const QString& path, qsizetype bytes) { m_bodyLimits.insert(path.toUtf8(), bytes); }
    qsizetype bodyLimit(const QByteArray& path) const { return m_bodyLimits.value(path, m_settings.maxBodyBytes); }
    // The media type the route at `path` takes for its body ("application/json" unless set here).
    void takeMediaType(const QString& path, const QByteArray& type) { m_mediaTypes.insert(path.toUtf8(), type); }
    QByteArray mediaType(const QByteArray& path) const { return m_mediaTypes.value(path, QByteArrayLiteral("application/json")); }

    // Test mode: every request head that arrived, in order (method, path without query, whether it
    // carried an Authorization header).
    struct AccessLogEntry {
        QByteArray method;
        QByteArray path;
        bool authorized = false;
    };
    const std::vector<AccessLogEntry>& accessLog() const { return m_accessLog; }
    void clearAccessLog() { m_accessLog.clear(); }

    // Runs `work` on a worker thread (password hashing must not stall every other request), then
    // `done` with its result on the server's thread. `work` must not touch the database or the
    // server; `done` must re-check whatever may have changed meanwhile.
    template <class Result>
    void offload(std::function<Result()> work, std::function<void(Result)> done);

    // The server's clock in UTC, to the second. Test mode can move it forward so that expiry and
    // rate limits are tested without waiting.
    QDateTime now() const;
    QString nowText() const { return timeText(now()); }
    void advanceClock(qint64 seconds) { m_clockOffsetSeconds += seconds; }
    // Timestamps travel and are stored as "yyyy-MM-ddTHH:mm:ssZ": readable by the app and ordered
    // correctly as plain text in SQL.
    static QString timeText(const QDateTime& time);

    // Counting attempts (failed log-ins, invite codes, passwords; registrations, reports) of a
    // scope and subject within a window (the settings' attempt window unless given).
    int attemptCount(const QString& scope, const QString& subject, int windowSeconds = 0);
    bool attemptsExhausted(const QString& scope, const QString& subject, int allowed, int windowSeconds = 0);
    // When the last attempt was made; empty when there is none in the window.
    QString lastAttemptAt(const QString& scope, const QString& subject, int windowSeconds = 0);
    // Records an attempt and returns its identifier, so that one counted before its outcome was
    // known (parallel requests must not slip past a limit) can be taken back when it succeeds.
    qint64 recordAttempt(const QString& scope, const QString& subject);
    void recordFailedAttempt(const QString& scope, const QString& subject) { recordAttempt(scope, subject); }
    void forgetAttempt(qint64 id);
    void clearAttempts(const QString& scope, const QString& subject);

    // Work other modules must do when an account is deleted (inside the deletion's transaction).
    void onAccountDeleted(std::function<void(qint64 accountId)> hook) { m_accountDeletedHooks.push_back(std::move(hook)); }
    void runAccountDeletedHooks(qint64 accountId);

    // Mail stand-in: see Mail.
    void sendMail(Mail mail);
    const std::vector<Mail>& outbox() const { return m_outbox; }

    // Replies.
    static QHttpServerResponse json(const boost::json::value& body,
                                    QHttpServerResponse::StatusCode status = QHttpServerResponse::StatusCode::Ok);
    static QHttpServerResponse ok();  // {"ok": true}
    static QHttpServerResponse error(QHttpServerResponse::StatusCode status, const QString& message);
    static QHttpServerResponse unauthorized();
    static QHttpServerResponse failed();  // a database failure: 500 with a generic message

    // JSON text this server stored itself; null when it does not parse.
    static boost::json::value parseStored(const QString& text);
    // The request body as JSON; nullopt when it is not valid JSON, or holds a number too large
    // for a double (the parser would make it an infinity, which no JSON text can hold).
    static std::optional<boost::json::value> body(const QHttpServerRequest& request, boost::json::storage_ptr storage = {});

    // Tokens: random 256-bit values, handed out in hex; the database keeps only their SHA-256.
    static QByteArray newToken();
    static QByteArray tokenDigest(const QByteArray& token);
    // `count` decimal digits from the system's secure generator (confirmation and invite codes).
    static QString randomDigits(int count);
    // Compares secrets without an early exit, so the time taken says nothing about where they differ.
    static bool constantTimeEquals(const QByteArray& a, const QByteArray& b);

private:
    Settings m_settings;
    QHttpServer m_http;
    QSqlDatabase m_db;
    QString m_connectionName;
    qint64 m_clockOffsetSeconds = 0;
    std::vector<std::function<void(qint64)>> m_accountDeletedHooks;
    std::vector<Mail> m_outbox;
    QHash<QByteArray, qsizetype> m_bodyLimits;
    QHash<QByteArray, QByteArray> m_mediaTypes;
    std::vector<AccessLogEntry> m_accessLog;
    std::vector<RouteEntry> m_consoleRoutes;
    // Whether `path` is a console route, which is then noted.
    bool behindConsoleGate(const QString& path, QHttpServerRequest::Method method);
    // Results of offloaded work come back through the event loop to this object. The pool is
    // declared after it, so it is destroyed (waiting for running work) first.
    QObject m_context;
    QThreadPool m_workers;
};

template <class Result>
void DevServer::offload(std::function<Result()> work, std::function<void(Result)> done)
{
    QObject* context = &m_context;
    m_workers.start([context, work = std::move(work), done = std::move(done)]() mutable {
        auto result = std::make_shared<Result>(work());
        // `done` moves on with the result, so whatever it holds is released on the server's thread.
        QMetaObject::invokeMethod(
            context, [done = std::move(done), result] { done(std::move(*result)); }, Qt::QueuedConnection);
    });
}

// Text for the log: control characters (a NUL or an escape sequence in an e-mail address, say)
// are written as \xNN, so what a request sent cannot rewrite or hide lines of the log.
QString logText(const QString& text);

// QString and JSON text.
inline boost::json::string_view jsonText(const QByteArray& utf8) { return {utf8.constData(), size_t(utf8.size())}; }
boost::json::value jsonString(const QString& text);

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

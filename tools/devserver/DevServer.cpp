/*
 * Serves HTTP on the loopback address from one SQLite database. Route modules register themselves
 * before main, open() prepares the folder, the core tables and the fallback handlers and then
 * installs the modules, and listen() puts a rule-checking socket in front, so open() has to
 * succeed first. The route methods wrap each handler once, when it is added: a request passes the
 * console gate if its path needs it, then the session look-up in the authenticated forms, then the
 * handler. The database connection, attempt counts and mail list are shared without locks, so
 * these methods belong on the server's thread.
 */
#include "DevServer.h"

#include "ConsoleGate.h"
#include "JsonBody.h"
#include "Messages.h"
#include "RequestGate.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QRandomGenerator>
#include <QtCore/QUuid>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpSocket>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace devserver {

std::vector<RouteModule>& routeModules()
{
    // A function-local static is built on the first call, so registrars running during static
    // initialisation in other translation units find a finished vector whatever order they run in.
    static std::vector<RouteModule> modules;
    return modules;
}

RouteModuleRegistrar::RouteModuleRegistrar(const char* name, RouteInstaller install)
{
    // The name is kept as a bare pointer, so it must outlive the list; DEVSERVER_ROUTES passes a
    // string literal.
    routeModules().push_back({name, std::move(install)});
}

namespace {

// Creates the folders of `path` that do not exist yet, owner-only, and checks that nobody but this
// process's user can write to the folder. An existing folder keeps its mode: the server must not
// change a folder it did not make (made to run in the shared temporary folder, it would take the
// sticky bit off everyone's).
std::expected<QString, QString> prepareDataDir(const QString& path)
{
    // The path is made absolute and cleaned first, because the walk below goes up by cutting off
    // the last part, which needs a path without ".." or a trailing slash.
    const QString folder = QDir::cleanPath(QDir(path).absolutePath());
    QStringList missing;
    // Climbs to the nearest existing ancestor and prepends each step, so parents come before
    // children: with only /a present, /a/b/c gives the list /a/b, /a/b/c, the order in which mkdir
    // can succeed.
    for (QString p = folder; !QFileInfo::exists(p); p = QFileInfo(p).path()) {
        missing.prepend(p);
        // The root is its own parent; without this stop the loop would not end if even the root
        // were reported missing.
        if (QFileInfo(p).path() == p) break;
    }
    // EEXIST is accepted because another process may make the same folder between the walk and
    // this call; the checks below then judge the final folder as they find it.
    for (const QString& f : missing)
        if (::mkdir(QFile::encodeName(f).constData(), 0700) != 0 && errno != EEXIST)
            return std::unexpected(QStringLiteral("cannot create ") + f);

    // stat() follows symbolic links, so the owner and mode checked are those of the folder a link
    // leads to.
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::unexpected(folder + QStringLiteral(" is not a folder"));
    // Whoever else can write here can replace the database, or read it when they made it.
    if (info.st_uid != ::geteuid())
        return std::unexpected(folder + QStringLiteral(" belongs to another user; choose a folder of your own"));
    // One group or other write bit is enough to refuse: 0755 passes, while 0775 leaves 0020 and is
    // refused. The message prints the mode in octal, padded to four digits, as "0775".
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return std::unexpected(folder + QStringLiteral(" can be written by other users (mode %1); choose a folder only you can write to")
                                            .arg(info.st_mode & 07777, 4, 8, QLatin1Char('0')));
    return folder;
}

}  // namespace

// What all copies of a DeferredReply share. `responder` has to be declared before `socket`:
// members are initialised in that order, and `socket` is read from the responder already moved in.
struct DeferredReply::State {
    explicit State(QHttpServerResponder&& r) : responder(std::move(r)), socket(responder.socket()) {}
    QHttpServerResponder responder;
    // The connection closes (and its socket is deleted) when the client gives up waiting.
    QPointer<QTcpSocket> socket;
    // A plain bool without a lock, so send() is to be called from one thread, the server's.
    bool sent = false;
};

DeferredReply::DeferredReply(QHttpServerResponder&& responder)
    : m_state(std::make_shared<State>(std::move(responder)))
{
}

void DeferredReply::send(const QHttpServerResponse& response) const
{
    // Writing moves the responder out of the state, so a second write would use an emptied object.
    // The flag is set before the socket is looked at, so a reply to a client that has gone counts
    // as sent too.
    if (m_state->sent) return;
    m_state->sent = true;
    if (!m_state->socket || m_state->socket->state() != QAbstractSocket::ConnectedState) return;
    response.write(std::move(m_state->responder));
}

// Qt keeps database connections in a process-wide table by name, and adding a name twice replaces
// the first; a fresh UUID lets several servers live in one process.
DevServer::DevServer(Settings settings)
    : m_settings(std::move(settings)), m_connectionName(QUuid::createUuid().toString())
{
}

// The order matters. Running work is waited for first; then the m_db handle is replaced by an
// empty one, because removeDatabase() must not find a handle still using the connection.
DevServer::~DevServer()
{
    m_workers.waitForDone();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

// Returns at the first step that fails, with its reason. Each start runs every step again on the
// existing file, so a step added here must do no harm when its table, index or column is already
// there.
std::expected<void, QString> DevServer::open(const QString& dataDir)
{
    const auto folder = prepareDataDir(dataDir);
    if (!folder) return std::unexpected(folder.error());
    // The database holds password hashes: a new one is created owner-only, and SQLite gives its
    // journal files the same mode.
    const QString file = QDir(*folder).filePath(QStringLiteral("devserver.sqlite"));
    // O_EXCL makes this succeed only for a file that is not there yet; an existing database keeps
    // its content and mode. A failure is not reported here, since opening the database below
    // decides. The file must exist before that, or SQLite would create it with its own default
    // mode.
    if (const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); fd >= 0)
        ::close(fd);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(file);
    if (!m_db.open()) return std::unexpected(m_db.lastError().text());
    // A stored document is one row of up to tens of megabytes: replacing it reads the old row's
    // pages to free them, which a page cache smaller than the document reads from the file again
    // on every push. Up to 64 MiB of pages are kept (SQLite's own default keeps 2 MiB).
    for (const char* pragma :
         {"PRAGMA journal_mode=WAL", "PRAGMA foreign_keys=ON", "PRAGMA busy_timeout=5000", "PRAGMA cache_size=-65536"})
        if (auto r = exec(QString::fromLatin1(pragma)); !r) return r;

    // Accounts and their sessions are what every authenticated route needs. An account's e-mail
    // and user name are stored normalised (trimmed, lower case), so plain equality finds them.
    // password_hash is NULL for an account that has no password of its own.
    for (const char* sql : {
             "CREATE TABLE IF NOT EXISTS accounts ("
             " id INTEGER PRIMARY KEY AUTOINCREMENT,"
             " email TEXT NOT NULL UNIQUE,"
             " username TEXT NOT NULL UNIQUE,"
             " password_hash TEXT,"
             " is_admin INTEGER NOT NULL DEFAULT 0,"
             " client TEXT,"
             " created_at TEXT NOT NULL,"
             " username_changed_at TEXT,"
             " email_changed_at TEXT)",
             "CREATE TABLE IF NOT EXISTS sessions ("
             " id INTEGER PRIMARY KEY AUTOINCREMENT,"
             " account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
             " token_digest BLOB NOT NULL UNIQUE,"
             " device_name TEXT, platform TEXT,"
             " created_at TEXT NOT NULL, last_seen_at TEXT NOT NULL)",
             // An account's sessions: the console's pages of users and every sign-out or deletion.
             "CREATE INDEX IF NOT EXISTS sessions_by_account ON sessions(account_id, last_seen_at)",
             "CREATE TABLE IF NOT EXISTS attempts ("
             " scope TEXT NOT NULL, subject TEXT NOT NULL, at TEXT NOT NULL)",
             "CREATE INDEX IF NOT EXISTS attempts_by_subject ON attempts(scope, subject, at)",
             // The UTC days on which each account made an authenticated request (retention).
             "CREATE TABLE IF NOT EXISTS visit_days ("
             " account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,"
             " day TEXT NOT NULL, PRIMARY KEY(account_id, day))",
         })
        if (auto r = exec(QString::fromLatin1(sql)); !r) return r;
    // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so these columns are added
    // separately. A new database gets them the same way, which leaves one path for both.
    for (const auto& [column, declaration] : {std::pair{"device_id", "TEXT"}, std::pair{"app_version", "TEXT"},
                                               std::pair{"app_build", "TEXT"}})
        if (auto r = ensureColumn(QStringLiteral("sessions"), QString::fromLatin1(column), QString::fromLatin1(declaration)); !r)
            return r;

    m_http.setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        // A console report this server does not have, behind the console's gate like the others.
        if (request.url().path().startsWith(QStringLiteral("/api/console/")))
            return consoleNotOffered(*this, request).write(std::move(responder));
        responder.write(QByteArrayLiteral(R"({"error":"Not found."})"), QByteArrayLiteral("application/json"),
                        QHttpServerResponder::StatusCode::NotFound);
    });

    // The server's own failures go to the error log the console reads, as source "server": the
    // method and the path without its query (parameters may carry what a log must not keep).
    m_http.afterRequest([this](QHttpServerResponse&& response, const QHttpServerRequest& request) {
        const int status = int(response.statusCode());
        // Refusals in the 4xx range are ordinary answers and are not recorded.
        if (status >= 500) {
            const QString path = request.url().path().left(200);
            // The initial value stands for every method the switch does not list.
            QString method = QStringLiteral("GET");
            switch (request.method()) {
            case QHttpServerRequest::Method::Post: method = QStringLiteral("POST"); break;
            case QHttpServerRequest::Method::Put: method = QStringLiteral("PUT"); break;
            case QHttpServerRequest::Method::Patch: method = QStringLiteral("PATCH"); break;
            case QHttpServerRequest::Method::Delete: method = QStringLiteral("DELETE"); break;
            default: break;
            }
            json::object context{{"path", jsonString(path)}, {"status", std::to_string(status)}};
            // Gives a row such as "POST /api/x failed (500)." with the path and status again as
            // JSON. If the insert fails, query() writes that to stderr and the response still goes
            // out unchanged.
            query(QStringLiteral("INSERT INTO error_reports(account_id, source, message, context, platform, created_at) "
                                 "VALUES(NULL, 'server', ?, ?, NULL, ?)"),
                  QVariantList{QString(method + u' ' + path + QStringLiteral(" failed (") + QString::number(status) + u')' + u'.'),
                               QString::fromStdString(json::serialize(context)), nowText()});
        }
        return std::move(response);
    });

    // Sorts a copy, so the shared list keeps its order of registration.
    auto modules = routeModules();
    // One side is made a string_view so that the text is compared; two bare char pointers would be
    // ordered by address.
    std::sort(modules.begin(), modules.end(),
              [](const RouteModule& a, const RouteModule& b) { return std::string_view(a.name) < b.name; });
    // The first module that fails ends the start-up, and its name is put before the reason.
    // Modules earlier in the order have already been installed by then.
    for (const auto& m : modules)
        if (auto r = m.install(*this); !r)
            return std::unexpected(QString::fromLatin1(m.name) + QStringLiteral(": ") + r.error());
    return {};
}

// Call it after open(), from the thread that runs the event loop. The socket listens before it has
// its rules because they contain the port, which is known only then when 0 was asked for;
// connections are taken up by the event loop, so none is handled in between.
std::expected<quint16, QString> DevServer::listen(quint16 port)
{
    auto* tcp = new GatedTcpServer;
    if (!tcp->listen(QHostAddress::LocalHost, port)) {
        // Nothing owns the socket until bind() below, so this path has to delete it.
        delete tcp;
        return std::unexpected(QStringLiteral("cannot listen on 127.0.0.1:%1").arg(port));
    }
    const quint16 bound = tcp->serverPort();
    // The callbacks look the path up in this server's tables each time they are called, so a limit
    // or media type set by a route after this point still counts.
    GateRules rules{bound, m_settings.maxHeaderBytes, [this](const QByteArray& path) { return bodyLimit(path); },
                    [this](const QByteArray& path) { return mediaType(path); }, {}};
    // The access log grows with each request until it is cleared, so requests are recorded in test
    // mode alone.
    if (m_settings.testMode)
        rules.observe = [this](const RequestHead& head) {
            m_accessLog.push_back(AccessLogEntry{head.method, head.path, head.hasAuthorization});
        };
    tcp->setRules(std::move(rules));
    m_http.bind(tcp);  // takes ownership
    return bound;
}

std::expected<void, QString> DevServer::exec(const QString& sql)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql)) return std::unexpected(q.lastError().text());
    return {};
}

// An engaged result means the statement ran, even if it found no rows; nullopt means it failed.
// The query stands before its first row, so callers need next() before value().
std::optional<QSqlQuery> DevServer::query(const QString& sql, const QVariantList& values)
{
    QSqlQuery q(m_db);
    if (!q.prepare(sql)) {
        // The statement is logged with its placeholders and not with the bound values.
        std::fprintf(stderr, "devserver: cannot prepare %s: %s\n", qPrintable(sql), qPrintable(logText(q.lastError().text())));
        return std::nullopt;
    }
    // Binding is by position, so the values must match the question marks in number and order.
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) {
        std::fprintf(stderr, "devserver: %s: %s\n", qPrintable(sql), qPrintable(logText(q.lastError().text())));
        return std::nullopt;
    }
    return q;
}

// Ownership is part of the DELETE itself, so no other step can come between checking the owner and
// removing the row. The table needs both an id and an account_id column.
QHttpServerResponse DevServer::deleteOwned(const QString& table, qint64 id, qint64 accountId)
{
    // `table` is always a name from this program's code.
    auto q = query(QStringLiteral("DELETE FROM %1 WHERE id = ? AND account_id = ?").arg(table), {id, accountId});
    // A statement that failed is answered with a 500, one that ran and matched no row with a 404;
    // reading numRowsAffected() first would use an empty optional.
    if (!q) return failed();
    if (q->numRowsAffected() == 0) return error(Status::NotFound, messages::notFound);
    return ok();
}

// The names are compared with case, unlike SQLite's own, so `column` must be spelt as in the
// table; otherwise it is not found and ALTER TABLE fails on a duplicate. SQLite also refuses to
// add a NOT NULL column without a default.
std::expected<void, QString> DevServer::ensureColumn(const QString& table, const QString& column,
                                                     const QString& declaration)
{
    // Table and column names come from this program's own code, never from a request.
    QSqlQuery info(m_db);
    if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table))) return std::unexpected(info.lastError().text());
    // Field 1 of a table_info row is the column's name.
    while (info.next())
        if (info.value(1).toString() == column) return {};
    return exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, declaration));
}

// Has side effects: it ends the idle sessions of every account, renews the caller's session and
// notes the day of the visit. The idle limit therefore runs from the last request and not from the
// sign-in.
std::optional<Caller> DevServer::authenticate(const QHttpServerRequest& request)
{
    const QByteArray header = request.value("Authorization");
    static const QByteArray prefix = "Bearer ";
    // The scheme is matched with case and its one space; anything else counts as no token.
    if (!header.startsWith(prefix)) return std::nullopt;
    const QByteArray token = header.mid(prefix.size()).trimmed();
    if (token.isEmpty()) return std::nullopt;
    // Sessions left unused past the idle limit end before the look-up, so their tokens find nothing.
    query(QStringLiteral("DELETE FROM sessions WHERE last_seen_at <= ?"),
          {timeText(now().addDays(-m_settings.sessionIdleDays))});
    // Only digests are stored and looked up, so no stored secret is ever compared byte by byte
    // with what the caller sent.
    auto q = query(QStringLiteral("SELECT id, account_id FROM sessions WHERE token_digest = ?"), {tokenDigest(token)});
    // A failed look-up and an unknown token both end here as "not signed in", so a database error
    // refuses the request and does not let it through.
    if (!q || !q->next()) return std::nullopt;
    // Caller takes the account first, while the SELECT gives the session's id first, hence
    // value(1) before value(0).
    Caller caller{q->value(1).toLongLong(), q->value(0).toLongLong()};
    query(QStringLiteral("UPDATE sessions SET last_seen_at = ? WHERE id = ?"), {nowText(), caller.sessionId});
    // The primary key (account_id, day) with OR IGNORE keeps one row per account and UTC day,
    // however many requests arrive.
    query(QStringLiteral("INSERT OR IGNORE INTO visit_days(account_id, day) VALUES(?, ?)"),
          {caller.accountId, now().date().toString(Qt::ISODate)});
    return caller;
}

// True also when there was no other session to end; false means the statement failed. Session ids
// start at 1, so a `keep` of 0 spares none.
bool DevServer::endOtherSessions(qint64 accountId, qint64 keep)
{
    return query(QStringLiteral("DELETE FROM sessions WHERE account_id = ? AND id <> ?"), {accountId, keep}).has_value();
}

// On a dual-stack socket an IPv4 client can appear as an IPv4-mapped IPv6 address. Both forms are
// reduced to the plain IPv4 text, so one client is counted under one subject.
QString DevServer::clientAddress(const QHttpServerRequest& request)
{
    const QHostAddress address = request.remoteAddress();
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

// Has a side effect besides its answer, so call it once per route, as the methods below do while
// building their closures.
bool DevServer::behindConsoleGate(const QString& path, QHttpServerRequest::Method method)
{
    if (!path.startsWith(QLatin1String("/api/console/"))) return false;
    m_consoleRoutes.push_back({method, path});
    return true;
}

void DevServer::route(const QString& path, QHttpServerRequest::Method method, Handler handler)
{
    // `gated` is worked out here, when the route is added, and stored in the closure; requests
    // read the stored flag and do not compare the path again.
    m_http.route(path, method, [this, gated = behindConsoleGate(path, method), handler = std::move(handler)](const QHttpServerRequest& request) {
        if (gated)
            if (auto refusal = consoleRefusal(*this, request)) return std::move(*refusal);
        return handler(request);
    });
}

// The gate comes before the session look-up, so a refused console request gets the gate's answer
// and not the plain 401.
void DevServer::routeAuthed(const QString& path, QHttpServerRequest::Method method, AuthedHandler handler)
{
    m_http.route(path, method, [this, gated = behindConsoleGate(path, method), handler = std::move(handler)](const QHttpServerRequest& request) {
        if (gated)
            if (auto refusal = consoleRefusal(*this, request)) return std::move(*refusal);
        const auto caller = authenticate(request);
        if (!caller) return unauthorized();
        return handler(*caller, request);
    });
}

// The integer in the path is turned into `id` by Qt's router; a path whose last part is not an
// integer does not match and falls to the missing handler.
void DevServer::routeAuthedWithId(const QString& path, QHttpServerRequest::Method method, AuthedIdHandler handler)
{
    m_http.route(path, method, [this, gated = behindConsoleGate(path, method), handler = std::move(handler)](qint64 id, const QHttpServerRequest& request) {
        if (gated)
            if (auto refusal = consoleRefusal(*this, request)) return std::move(*refusal);
        const auto caller = authenticate(request);
        if (!caller) return unauthorized();
        return handler(id, *caller, request);
    });
}

// No session is looked up here: outside the console's paths, the handler receives the id from
// anyone.
void DevServer::routeWithId(const QString& path, QHttpServerRequest::Method method, IdHandler handler)
{
    m_http.route(path, method, [this, gated = behindConsoleGate(path, method), handler = std::move(handler)](qint64 id, const QHttpServerRequest& request) {
        if (gated)
            if (auto refusal = consoleRefusal(*this, request)) return std::move(*refusal);
        return handler(id, request);
    });
}

void DevServer::routeDeferred(const QString& path, QHttpServerRequest::Method method, DeferredHandler handler)
{
    m_http.route(path, method,
                 [this, gated = behindConsoleGate(path, method), handler = std::move(handler)](const QHttpServerRequest& request,
                                                                                             QHttpServerResponder&& responder) {
                     // The responder is moved into the reply before the gate is asked, so that a
                     // refusal goes through the same once-only send() as the handler's answer. The
                     // handler must see to it that some copy is sent, or the client gets no
                     // answer.
                     const DeferredReply reply(std::move(responder));
                     if (gated)
                         if (auto refusal = consoleRefusal(*this, request)) return reply.send(*refusal);
                     handler(request, reply);
                 });
}

void DevServer::routeDeferredWithId(const QString& path, QHttpServerRequest::Method method, DeferredIdHandler handler)
{
    m_http.route(path, method,
                 [this, gated = behindConsoleGate(path, method), handler = std::move(handler)](
                     qint64 id, const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                     const DeferredReply reply(std::move(responder));
                     if (gated)
                         if (auto refusal = consoleRefusal(*this, request)) return reply.send(*refusal);
                     handler(id, request, reply);
                 });
}

// `caller` lives in the wrapper and is handed over by reference, so work that goes on after the
// handler returns needs its own copy, as it does for the request.
void DevServer::routeAuthedDeferred(const QString& path, QHttpServerRequest::Method method, AuthedDeferredHandler handler)
{
    m_http.route(path, method,
                 [this, gated = behindConsoleGate(path, method), handler = std::move(handler)](const QHttpServerRequest& request,
                                                                                             QHttpServerResponder&& responder) {
                     const DeferredReply reply(std::move(responder));
                     if (gated)
                         if (auto refusal = consoleRefusal(*this, request)) return reply.send(*refusal);
                     const auto caller = authenticate(request);
                     if (!caller) return reply.send(unauthorized());
                     handler(*caller, request, reply);
                 });
}

// Whole seconds, like timeText(), so a time read back from the database compares equal to the one
// that was written.
QDateTime DevServer::now() const
{
    const qint64 seconds = QDateTime::currentSecsSinceEpoch() + m_clockOffsetSeconds;
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

QString DevServer::timeText(const QDateTime& time)
{
    // The Z is a literal in the format, so the conversion to UTC has to come first for it to be
    // true.
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

// A window of 0 or less means the settings' one, 900 seconds: at 12:00:00 `since` is 11:45:00, and
// an attempt made exactly then is out. The clean-up drops older rows of the whole scope, for every
// subject, so a scope must be counted with one window throughout; a shorter one would delete rows
// a longer one still needs.
int DevServer::attemptCount(const QString& scope, const QString& subject, int windowSeconds)
{
    const QString since = timeText(now().addSecs(-(windowSeconds > 0 ? windowSeconds : m_settings.attemptWindowSeconds)));
    query(QStringLiteral("DELETE FROM attempts WHERE scope = ? AND at <= ?"), {scope, since});
    auto q = query(QStringLiteral("SELECT COUNT(*) FROM attempts WHERE scope = ? AND subject = ? AND at > ?"),
                   {scope, subject, since});
    // A failing count errs on the side of refusing.
    if (!q || !q->next()) return INT_MAX;
    return q->value(0).toInt();
}

bool DevServer::attemptsExhausted(const QString& scope, const QString& subject, int allowed, int windowSeconds)
{
    // With 10 allowed, the tenth recorded attempt already exhausts them. The INT_MAX of a failed
    // count reaches any allowance.
    return attemptCount(scope, subject, windowSeconds) >= allowed;
}

// MAX works on the text because the timestamps sort as text. It gives one row even when nothing
// matches, and its NULL becomes the empty string.
QString DevServer::lastAttemptAt(const QString& scope, const QString& subject, int windowSeconds)
{
    const QString since = timeText(now().addSecs(-(windowSeconds > 0 ? windowSeconds : m_settings.attemptWindowSeconds)));
    auto q = query(QStringLiteral("SELECT MAX(at) FROM attempts WHERE scope = ? AND subject = ? AND at > ?"),
                   {scope, subject, since});
    return q && q->next() ? q->value(0).toString() : QString();
}

qint64 DevServer::recordAttempt(const QString& scope, const QString& subject)
{
    auto q = query(QStringLiteral("INSERT INTO attempts(scope, subject, at) VALUES(?, ?, ?)"), {scope, subject, nowText()});
    // 0 marks an attempt that could not be stored; real row ids start at 1, and forgetAttempt()
    // ignores 0.
    return q ? q->lastInsertId().toLongLong() : 0;
}

void DevServer::forgetAttempt(qint64 id)
{
    // The attempts table declares no id column, so SQLite's implicit rowid, which lastInsertId()
    // gave, names the row.
    if (id > 0) query(QStringLiteral("DELETE FROM attempts WHERE rowid = ?"), {id});
}

void DevServer::clearAttempts(const QString& scope, const QString& subject)
{
    query(QStringLiteral("DELETE FROM attempts WHERE scope = ? AND subject = ?"), {scope, subject});
}

void DevServer::runAccountDeletedHooks(qint64 accountId)
{
    // Hooks run in the order they were added and return nothing, so a hook that fails cannot
    // report it through this call.
    for (const auto& hook : m_accountDeletedHooks) hook(accountId);
}

void DevServer::sendMail(Mail mail)
{
    mail.sentAt = nowText();
    // The log is this server's mailbox: a developer reads the code here to finish the flow.
    std::fprintf(stderr, "devserver: mail to %s (%s, request %s): code %s\n", qPrintable(logText(mail.to)),
                 qPrintable(logText(mail.kind)), qPrintable(logText(mail.requestId)), qPrintable(logText(mail.code)));
    std::fflush(stderr);
    // Moving the mail away comes last, because the log line above reads its fields.
    if (m_settings.testMode) m_outbox.push_back(std::move(mail));
}

QHttpServerResponse DevServer::json(const json::value& body, QHttpServerResponse::StatusCode status)
{
    // The reply gets its own copy of the bytes, since `text` ends with this function.
    const std::string text = json::serialize(body);
    return QHttpServerResponse(QByteArrayLiteral("application/json"),
                               QByteArray(text.data(), qsizetype(text.size())), status);
}

QHttpServerResponse DevServer::ok()
{
    return json(json::object{{"ok", true}});
}

QHttpServerResponse DevServer::error(QHttpServerResponse::StatusCode status, const QString& message)
{
    json::object o;
    o["error"] = jsonString(message);
    return json(o, status);
}

QHttpServerResponse DevServer::unauthorized()
{
    return error(QHttpServerResponse::StatusCode::Unauthorized, messages::sessionRequired);
}

QHttpServerResponse DevServer::failed()
{
    return error(QHttpServerResponse::StatusCode::InternalServerError, messages::processingFailed);
}

json::value DevServer::parseStored(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    boost::system::error_code ec;
    // The error_code form reports bad text without throwing. A stored "null" and unreadable text
    // both come back as null, so callers cannot tell them apart.
    json::value v = json::parse(jsonText(utf8), ec);
    if (ec) return nullptr;
    return v;
}

std::optional<json::value> DevServer::body(const QHttpServerRequest& request, json::storage_ptr storage)
{
    return parseJsonBody(request.body(), std::move(storage));
}

QByteArray DevServer::newToken()
{
    // Eight 32-bit words make 32 bytes, which become 64 hex characters.
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex();
}

QByteArray DevServer::tokenDigest(const QByteArray& token)
{
    // The digest is 32 raw bytes, taken over the token's hex text and not over the bytes behind
    // it. Whoever stores a session must hash the text exactly as it is handed out, or
    // authenticate() will not find it.
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256);
}

QString DevServer::randomDigits(int count)
{
    QString digits;
    digits.reserve(count);
    // The result is text because leading zeros count: a code such as 004217 would lose two digits
    // as a number.
    for (int i = 0; i < count; ++i) digits.append(QChar(u'0' + QRandomGenerator::system()->bounded(10)));
    return digits;
}

bool DevServer::constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    // Only a difference in length ends the comparison early. After that each pair of bytes is
    // XORed and gathered with OR, so one differing bit anywhere leaves `diff` non-zero.
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QString logText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Works on UTF-16 units. Both halves of a surrogate pair lie outside the ranges below, so
        // characters such as emoji pass unchanged.
        const char16_t u = c.unicode();
        // C0 and C1 controls, DEL, line and paragraph separators, and the direction overrides
        // that would show a line's characters in another order than they were written.
        const bool hidden = u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0x200e || u == 0x200f ||
                            (u >= 0x2028 && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069);
        if (hidden) out += u <= 0xff ? QStringLiteral("\\x%1").arg(unsigned(u), 2, 16, QLatin1Char('0'))
                                     : QStringLiteral("\\u%1").arg(unsigned(u), 4, 16, QLatin1Char('0'));
        else if (u == u'\\') out += QStringLiteral("\\\\");
        else out += c;
    }
    return out;
}

json::value jsonString(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // json::string copies the characters, so the value stays valid after `utf8` is gone; the view
    // from jsonText() alone would not.
    return json::string(jsonText(utf8));
}

}  // namespace devserver

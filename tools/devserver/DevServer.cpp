#include "DevServer.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QRandomGenerator>
#include <QtCore/QUuid>
#include <QtNetwork/QHostAddress>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <algorithm>

namespace devserver {

namespace json = boost::json;

std::vector<RouteModule>& routeModules()
{
    static std::vector<RouteModule> modules;
    return modules;
}

RouteModuleRegistrar::RouteModuleRegistrar(const char* name, RouteInstaller install)
{
    routeModules().push_back({name, std::move(install)});
}

DevServer::DevServer() : m_connectionName(QUuid::createUuid().toString()) {}

DevServer::~DevServer()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

std::expected<void, QString> DevServer::open(const QString& dataDir)
{
    if (!QDir().mkpath(dataDir)) return std::unexpected(QStringLiteral("cannot create ") + dataDir);
    QFile::setPermissions(dataDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(QDir(dataDir).filePath(QStringLiteral("devserver.sqlite")));
    if (!m_db.open()) return std::unexpected(m_db.lastError().text());
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA foreign_keys=ON", "PRAGMA busy_timeout=5000"})
        if (auto r = exec(QString::fromLatin1(pragma)); !r) return r;

    // Sessions are the one table every authenticated route needs.
    if (auto r = exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS sessions ("
            " id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " account_id INTEGER NOT NULL,"
            " token_digest BLOB NOT NULL UNIQUE,"
            " device_name TEXT, platform TEXT,"
            " created_at TEXT NOT NULL, last_seen_at TEXT NOT NULL)"));
        !r)
        return r;

    m_http.setMissingHandler([](const QHttpServerRequest&, QHttpServerResponder&& responder) {
        responder.write(QByteArrayLiteral(R"({"error":"Not found."})"), QByteArrayLiteral("application/json"),
                        QHttpServerResponder::StatusCode::NotFound);
    });

    auto modules = routeModules();
    std::sort(modules.begin(), modules.end(),
              [](const RouteModule& a, const RouteModule& b) { return std::string_view(a.name) < b.name; });
    for (const auto& m : modules)
        if (auto r = m.install(*this); !r)
            return std::unexpected(QString::fromLatin1(m.name) + QStringLiteral(": ") + r.error());
    return {};
}

std::expected<quint16, QString> DevServer::listen(quint16 port)
{
    const quint16 bound = m_http.listen(QHostAddress::LocalHost, port);
    if (bound == 0) return std::unexpected(QStringLiteral("cannot listen on 127.0.0.1:%1").arg(port));
    return bound;
}

std::expected<void, QString> DevServer::exec(const QString& sql)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql)) return std::unexpected(q.lastError().text());
    return {};
}

std::optional<Caller> DevServer::authenticate(const QHttpServerRequest& request)
{
    const QByteArray header = request.value("Authorization");
    static const QByteArray prefix = "Bearer ";
    if (!header.startsWith(prefix)) return std::nullopt;
    const QByteArray token = header.mid(prefix.size()).trimmed();
    if (token.isEmpty()) return std::nullopt;
    // Only digests are stored, so the lookup never compares a secret byte by byte.
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT id, account_id FROM sessions WHERE token_digest = ?"));
    q.addBindValue(tokenDigest(token));
    if (!q.exec() || !q.next()) return std::nullopt;
    Caller caller{q.value(1).toLongLong(), q.value(0).toLongLong()};
    QSqlQuery touch(m_db);
    touch.prepare(QStringLiteral("UPDATE sessions SET last_seen_at = ? WHERE id = ?"));
    touch.addBindValue(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    touch.addBindValue(caller.sessionId);
    touch.exec();
    return caller;
}

QHttpServerResponse DevServer::json(const json::value& body, QHttpServerResponse::StatusCode status)
{
    const std::string text = json::serialize(body);
    return QHttpServerResponse(QByteArrayLiteral("application/json"),
                               QByteArray(text.data(), qsizetype(text.size())), status);
}

QHttpServerResponse DevServer::error(QHttpServerResponse::StatusCode status, const QString& message)
{
    json::object o;
    o["error"] = message.toStdString();
    return json(o, status);
}

QHttpServerResponse DevServer::unauthorized()
{
    return error(QHttpServerResponse::StatusCode::Unauthorized, QStringLiteral("Not authenticated."));
}

std::optional<json::value> DevServer::body(const QHttpServerRequest& request)
{
    const QByteArray bytes = request.body();
    boost::system::error_code ec;
    json::value v = json::parse(json::string_view(bytes.constData(), size_t(bytes.size())), ec);
    if (ec) return std::nullopt;
    return v;
}

QByteArray DevServer::newToken()
{
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex();
}

QByteArray DevServer::tokenDigest(const QByteArray& token)
{
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256);
}

}  // namespace devserver

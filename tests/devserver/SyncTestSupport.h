/*
 * Drives a running dev server from gtest tests by two routes: HTTP requests through its base URL,
 * and direct writes to the SQLite file in its data directory. A test typically seeds a session
 * first, then passes the returned token to each request, which carries it as a bearer header. The
 * waiting is done by spinning the Qt event loop, so a Qt application object must exist.
 */
#pragma once

#include "support/DevServerProcess.h"

#include <QtCore/QByteArray>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QUuid>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include <gtest/gtest.h>

namespace synctest {

struct Reply {
    // Stays 0 when no HTTP response arrived, such as on a refused connection.
    int status = 0;
    // Null when the body is empty or is not valid JSON, since the parse error is not reported.
    boost::json::value json;
};

inline Reply send(const testsupport::DevServerProcess& server, const QByteArray& method, const QString& path,
                  const QByteArray& token, const QByteArray& body = {})
{
    QNetworkAccessManager nam;
    QUrl url = server.baseUrl();
    // The path is taken as decoded text, so a "?" in it is percent-encoded and does not start a
    // query.
    url.setPath(path);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!token.isEmpty()) request.setRawHeader("Authorization", "Bearer " + token);
    QNetworkReply* reply = nam.sendCustomRequest(request, method, body);
    // A timeout records a failure but does not stop the function, because gtest's ASSERT macros
    // cannot be used where a value is returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, 20000));
    Reply r;
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray bytes = reply->readAll();
    boost::system::error_code ec;
    r.json = boost::json::parse(boost::json::string_view(bytes.constData(), size_t(bytes.size())), ec);
    reply->deleteLater();
    return r;
}

inline QByteArray text(const boost::json::value& v)
{
    const std::string s = boost::json::serialize(v);
    return QByteArray(s.data(), qsizetype(s.size()));
}

// Signs an account in by writing a session straight into the server's database, the way the
// sign-in route would: the tests of other routes need a caller, not the sign-in flow.
inline QByteArray seedSession(const testsupport::DevServerProcess& server, qint64 accountId,
                              const QString& username = {})
{
    // Qt keeps connections in a registry by name, so a fresh name keeps repeated calls from
    // replacing each other's connection.
    const QString name = QUuid::createUuid().toString();
    // Two 16-byte UUIDs in hex give 64 characters.
    QByteArray token = QUuid::createUuid().toRfc4122().toHex() + QUuid::createUuid().toRfc4122().toHex();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QDir(server.dataDir()).filePath(QStringLiteral("devserver.sqlite")));
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        // Waits up to five seconds for a lock held by the server process before failing as busy.
        q.exec(QStringLiteral("PRAGMA busy_timeout=5000"));
        const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
        if (db.tables().contains(QStringLiteral("accounts"))) {
            const QString user = username.isEmpty() ? QStringLiteral("user%1").arg(accountId) : username;
            q.prepare(QStringLiteral("INSERT OR IGNORE INTO accounts(id, email, username, created_at) VALUES(?, ?, ?, ?)"));
            q.addBindValue(accountId);
            q.addBindValue(QString(user + QStringLiteral("@example.com")));
            q.addBindValue(user);
            q.addBindValue(now);
            EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        q.prepare(QStringLiteral("INSERT INTO sessions(account_id, token_digest, created_at, last_seen_at) VALUES(?, ?, ?, ?)"));
        q.addBindValue(accountId);
        // The digest covers the hex text as sent in the header, not the UUID bytes behind it.
        q.addBindValue(QCryptographicHash::hash(token, QCryptographicHash::Sha256));
        q.addBindValue(now);
        q.addBindValue(now);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        db.close();
    }
    // Must come after the inner scope, once the database handle and query are destroyed, or Qt
    // warns that the connection is still in use.
    QSqlDatabase::removeDatabase(name);
    return token;
}

}  // namespace synctest

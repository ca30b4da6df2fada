#pragma once

#include "support/DevServerProcess.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkAccessManager>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace devservertest {

// One HTTP reply, with its body parsed when it is JSON.
struct Reply {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    QMap<QByteArray, QByteArray> headers;  // names lower-cased
    boost::json::value json;  // null when the body is not JSON

    // A member of the reply object: text, or "" when absent or not text.
    QString text(std::string_view key) const;
    QString error() const { return text("error"); }
    const boost::json::value* member(std::string_view key) const;
    qint64 integer(std::string_view key) const;
    bool boolean(std::string_view key) const;
};

// Splits a complete HTTP response; nullopt while it is still arriving.
std::optional<Reply> parseResponse(const QByteArray& data);

// Speaks to a running development server over real HTTP, as the app would.
class Api {
public:
    explicit Api(const testsupport::DevServerProcess& server) : m_server(server) {}

    Reply get(const QString& pathAndQuery, const QByteArray& token = {});
    Reply post(const QString& path, const boost::json::value& body, const QByteArray& token = {});
    Reply postEmpty(const QString& path, const QByteArray& token = {});
    Reply patch(const QString& path, const QByteArray& token = {});
    Reply del(const QString& path, const QByteArray& token = {}, std::optional<boost::json::value> body = {});
    // Any method, with a raw body (none when null).
    Reply send(const QByteArray& method, const QString& pathAndQuery, const QByteArray& body, const QByteArray& token);

    // A request written byte for byte over a socket of its own, from `from` (any address of the
    // loopback network): for what the app never sends, and for limits per client address.
    Reply raw(const QByteArray& request, const QHostAddress& from = QHostAddress(QHostAddress::LocalHost));
    // The bytes of a request: the request line, this server's Host unless `headers` has one,
    // `headers` ("Name: value" each), Content-Length when there is a body, and the body.
    QByteArray rawRequest(const QByteArray& method, const QString& path, const QByteArray& body = {},
                          const QList<QByteArray>& headers = {}) const;
    // A JSON request as the app sends it, from another loopback address.
    Reply sendFrom(const QHostAddress& from, const QByteArray& method, const QString& path, const boost::json::value& body,
                   const QByteArray& token = {});

    // Registers (or logs in) and returns the session token; records a test failure otherwise.
    QByteArray registerAccount(const QString& email, const QString& username, const QString& password = passwordFor(),
                               const QString& deviceId = {}, const QString& deviceName = QStringLiteral("Pennrook macOS — Test"));
    QByteArray login(const QString& identifier, const QString& password = passwordFor(), const QString& deviceId = {},
                     const QString& deviceName = QStringLiteral("Pennrook macOS — Test"));

    static QString passwordFor() { return QStringLiteral("correct horse battery"); }

private:
    const testsupport::DevServerProcess& m_server;
    QNetworkAccessManager m_nam;
};

// A server in test mode (its "/api/test/" routes on) with a client, fresh for each test.
class LiveServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.setExtraArguments({QStringLiteral("--test-mode")});
        ASSERT_TRUE(server.start()) << server.error().toStdString();
    }

    // Moves the server's clock forward (test mode).
    void advanceClock(qint64 seconds)
    {
        ASSERT_EQ(api.post(QStringLiteral("/api/test/clock"), boost::json::object{{"advanceSeconds", seconds}}).status, 200);
    }

    testsupport::DevServerProcess server;
    Api api{server};
};

// A server with an administrator (ann), a customer (bob) and a live admin key, for the console's
// routes.
class ConsoleServer : public LiveServer {
protected:
    void SetUp() override
    {
        LiveServer::SetUp();
        admin = api.registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
        ASSERT_EQ(api.post(QStringLiteral("/api/test/admin"), boost::json::object{{"email", "ann@example.com"}, {"isAdmin", true}}).status,
                  200);
        customer = api.registerAccount(QStringLiteral("bob@example.com"), QStringLiteral("bob"));
        const Reply made = api.post(QStringLiteral("/api/test/admin-keys"), boost::json::object{{"name", "second app"}});
        ASSERT_EQ(made.status, 200);
        key = made.text("key").toUtf8();
        keyId = made.integer("id");
    }

    QByteArray admin, customer, key;
    qint64 keyId = 0;
};

}  // namespace devservertest

#include "support/DevServerProcess.h"

#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

struct Reply {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
};

Reply get(const QUrl& url, const QByteArray& bearer = {})
{
    QNetworkAccessManager nam;
    QNetworkRequest request(url);
    if (!bearer.isEmpty()) request.setRawHeader("Authorization", "Bearer " + bearer);
    QNetworkReply* reply = nam.get(request);
    EXPECT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, 10000));
    Reply r{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
            reply->header(QNetworkRequest::ContentTypeHeader).toByteArray()};
    reply->deleteLater();
    return r;
}

QUrl at(const testsupport::DevServerProcess& server, const QString& path)
{
    QUrl url = server.baseUrl();
    url.setPath(path);
    return url;
}

}  // namespace

TEST(DevServer, AnswersHealthAndKeepsItsDataAcrossRestarts)
{
    testsupport::DevServerProcess server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    EXPECT_NE(server.port(), 0);

    Reply first = get(at(server, QStringLiteral("/health")));
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.contentType, QByteArray("application/json"));
    EXPECT_EQ(first.body, QByteArray(R"({"ok":true,"starts":1})"));

    ASSERT_TRUE(server.restart()) << server.error().toStdString();
    Reply second = get(at(server, QStringLiteral("/health")));
    EXPECT_EQ(second.body, QByteArray(R"({"ok":true,"starts":2})"));
}

TEST(DevServer, UnknownRoutesAndBadTokensGetJsonErrors)
{
    testsupport::DevServerProcess server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();

    Reply missing = get(at(server, QStringLiteral("/api/nothing-here")));
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, QByteArray(R"({"error":"Not found."})"));

    Reply noToken = get(at(server, QStringLiteral("/health/auth")));
    EXPECT_EQ(noToken.status, 401);
    EXPECT_EQ(noToken.body, QByteArray(R"({"error":"Not authenticated."})"));
    Reply badToken = get(at(server, QStringLiteral("/health/auth")), "00ff");
    EXPECT_EQ(badToken.status, 401);
}

TEST(DevServer, ListensOnLoopbackOnly)
{
    testsupport::DevServerProcess server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    EXPECT_EQ(server.baseUrl().host(), QStringLiteral("127.0.0.1"));
}

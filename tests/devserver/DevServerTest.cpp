#include "DevServerApi.h"

#include <gtest/gtest.h>

using devservertest::Api;
using devservertest::Reply;

TEST(DevServer, AnswersHealthAndKeepsItsDataAcrossRestarts)
{
    testsupport::DevServerProcess server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    EXPECT_NE(server.port(), 0);
    Api api(server);

    Reply first = api.get(QStringLiteral("/health"));
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.contentType, QByteArray("application/json"));
    EXPECT_EQ(first.body, QByteArray(R"({"ok":true,"starts":1})"));

    ASSERT_TRUE(server.restart()) << server.error().toStdString();
    Reply second = api.get(QStringLiteral("/health"));
    EXPECT_EQ(second.body, QByteArray(R"({"ok":true,"starts":2})"));
}

TEST(DevServer, UnknownRoutesAndBadTokensGetJsonErrors)
{
    testsupport::DevServerProcess server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    Api api(server);

    Reply missing = api.get(QStringLiteral("/api/nothing-here"));
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, QByteArray(R"({"error":"Not found."})"));

    Reply noToken = api.get(QStringLiteral("/health/auth"));
    EXPECT_EQ(noToken.status, 401);
    EXPECT_EQ(noToken.body, QByteArray(R"({"error":"A session is required."})"));
    Reply badToken = api.get(QStringLiteral("/health/auth"), "00ff");
    EXPECT_EQ(badToken.status, 401);
}

TEST(DevServer, ListensOnLoopbackOnly)
{
    testsupport::DevServerProcess server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    EXPECT_EQ(server.baseUrl().host(), QStringLiteral("127.0.0.1"));
}

TEST(DevServer, TestRoutesExistOnlyInTestMode)
{
    testsupport::DevServerProcess server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    Api api(server);
    EXPECT_EQ(api.get(QStringLiteral("/api/test/outbox")).status, 404);
    EXPECT_EQ(api.post(QStringLiteral("/api/test/clock"), boost::json::object{{"advanceSeconds", 60}}).status, 404);

    server.setExtraArguments({QStringLiteral("--test-mode")});
    ASSERT_TRUE(server.restart()) << server.error().toStdString();
    EXPECT_EQ(api.get(QStringLiteral("/api/test/outbox")).status, 200);
}

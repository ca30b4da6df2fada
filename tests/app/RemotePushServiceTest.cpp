#include "app/RemotePushService.h"
#include "platform/SessionKeychain.h"
#include "server/APIClient.h"
#include "support/FakeHttpServer.h"
#include "support/FakeNotificationServer.h"
#include "support/PrivateBus.h"
#include "support/TempHome.h"

#include <QCoro/QCoroTask>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace remotePushServiceTest {

using pennrook::app::RemotePushService;
using pennrook::platform::DesktopNotifications;
using pennrook::platform::InMemorySecretStore;
using pennrook::platform::NotificationRequest;
using pennrook::platform::SessionKeychain;
using pennrook::platform::UserDefaults;
using pennrook::server::Account;
using pennrook::server::APIClient;
using testsupport::FakeHttpServer;

namespace {

class RemotePushServiceTest : public testsupport::TempHomeTest {
protected:
    RemotePushServiceTest()
    {
        keychain.hold().save(QStringLiteral("session-1"), SessionKeychain::kSessionToken);
        service.configure(client, [this] { return account; });
        server.setHandler([](const FakeHttpServer::Request& r) {
            if (r.method == "GET") return FakeHttpServer::reply(200, R"({"macosPush": true})");
            return FakeHttpServer::reply(200, R"({"ok": true})");
        });
    }
    QStringList calls() const
    {
        QStringList out;
        for (const auto& r : server.requests()) out << QString::fromLatin1(r.method + ' ' + r.target);
        return out;
    }

    FakeHttpServer server;
    SessionKeychain keychain{std::make_shared<InMemorySecretStore>(), QStringLiteral("test.session")};
    APIClient client{server.url(), keychain};
    UserDefaults defaults{home.path() + QStringLiteral("/defaults.json")};
    RemotePushService service{defaults};
    std::optional<Account> account = Account{true, 7, QStringLiteral("a@example.com"), {}, true, true};
};

}  // namespace

TEST(RemotePushEnvironment, OnlyTheKnownEntitlementsNameAnEnvironment)
{
    EXPECT_EQ(RemotePushService::environmentFor(QStringLiteral("development")), QStringLiteral("sandbox"));
    EXPECT_EQ(RemotePushService::environmentFor(QStringLiteral("production")), QStringLiteral("production"));
    EXPECT_EQ(RemotePushService::environmentFor(QStringLiteral("Production")), std::nullopt);
    EXPECT_EQ(RemotePushService::environmentFor(std::nullopt), std::nullopt);
    EXPECT_EQ(RemotePushService::deviceTokenHex(QByteArray::fromHex("00ff0a")), QStringLiteral("00ff0a"));
}

// This desktop: no push environment, so nothing is ever asked for or sent, and the console's switch
// is not offered.
TEST_F(RemotePushServiceTest, WithoutAPushEnvironmentNothingIsRegistered)
{
    int tokenRequests = 0;
    service.setTokenRequest([&] { ++tokenRequests; });
    EXPECT_FALSE(service.isAvailable());
    QCoro::waitFor(service.registerForPush());
    QCoro::waitFor(service.sendDeviceToken(QStringLiteral("abcd")));
    QCoro::waitFor(service.registerConsole(QStringLiteral("abcd")));
    QCoro::waitFor(service.unregisterConsole(std::nullopt));
    QCoro::waitFor(service.unregister(QStringLiteral("session-1")));
    EXPECT_EQ(tokenRequests, 0);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(defaults.contains(RemotePushService::kPersonalTokenKey));
}

TEST_F(RemotePushServiceTest, WithAnEnvironmentBothRegistrationsAreMadeAndRemembered)
{
    service.setEnvironmentSource([] { return QStringLiteral("development"); });
    QCoro::waitFor(service.sendDeviceToken(QStringLiteral("abcd")));
    EXPECT_EQ(calls(), (QStringList{QStringLiteral("POST /api/push-token"), QStringLiteral("GET /api/console/push-token"),
                                    QStringLiteral("POST /api/console/push-token")}));
    EXPECT_EQ(server.requests()[0].body, QByteArray(R"({"token":"abcd","environment":"sandbox"})"));
    EXPECT_EQ(server.requests()[0].headers.value("authorization"), QByteArray("Bearer session-1"));
    EXPECT_EQ(defaults.stringValue(RemotePushService::kPersonalTokenKey), QStringLiteral("abcd"));
    EXPECT_EQ(defaults.stringValue(RemotePushService::kAdminTokenKey), QStringLiteral("abcd"));

    QCoro::waitFor(service.unregister(QStringLiteral("session-1")));
    EXPECT_EQ(calls().mid(3), (QStringList{QStringLiteral("DELETE /api/console/push-token"),
                                           QStringLiteral("DELETE /api/push-token")}));
    EXPECT_FALSE(defaults.contains(RemotePushService::kPersonalTokenKey));
    EXPECT_FALSE(defaults.contains(RemotePushService::kAdminTokenKey));
}

// A sign-out while the registration is on its way: the late answer writes nothing for a session
// that is gone, and no administrator registration follows.
TEST_F(RemotePushServiceTest, AnAnswerForASessionThatEndedMeanwhileIsDropped)
{
    service.setEnvironmentSource([] { return QStringLiteral("production"); });
    server.setHolding(true);
    auto sending = service.sendDeviceToken(QStringLiteral("abcd"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 1; }, 20000));
    keychain.hold().remove(SessionKeychain::kSessionToken);
    server.releaseHeld();
    QCoro::waitFor(std::move(sending));
    EXPECT_EQ(calls(), QStringList{QStringLiteral("POST /api/push-token")});
    EXPECT_FALSE(defaults.contains(RemotePushService::kPersonalTokenKey));
}

TEST_F(RemotePushServiceTest, OnlyAdministratorsWithAlertsOnAreRegisteredWithTheConsole)
{
    service.setEnvironmentSource([] { return QStringLiteral("production"); });
    account->isAdmin = false;
    QCoro::waitFor(service.registerConsole(QStringLiteral("abcd")));
    EXPECT_TRUE(server.requests().isEmpty());

    account->isAdmin = true;
    defaults.setBool(RemotePushService::kAdminAlertsKey, false);
    QCoro::waitFor(service.registerConsole(QStringLiteral("abcd")));
    EXPECT_TRUE(server.requests().isEmpty());
}

// Switching admin alerts off withdraws the admin events already shown, even with nothing
// registered.
TEST_F(RemotePushServiceTest, SwitchingAdminAlertsOffWithdrawsDeliveredAdminEvents)
{
    testsupport::PrivateBus bus;
    ASSERT_TRUE(bus.isReady());
    testsupport::FakeNotificationServer notificationServer(bus.connect(QStringLiteral("notifications")));
    ASSERT_TRUE(notificationServer.publish());
    DesktopNotifications notifications(bus.connect(QStringLiteral("app")), QStringLiteral("Pennrook"), QString());
    RemotePushService withNotifications{defaults, &notifications};
    NotificationRequest admin{QStringLiteral("pennrook.admin.1"), QStringLiteral("New feedback"), {}, {},
                              {{QStringLiteral("adminEvent"), QStringLiteral("true")}}};
    NotificationRequest reminder{QStringLiteral("pennrook.bill.1"), QStringLiteral("Bill due"), {}, {}, {}};
    ASSERT_TRUE(QCoro::waitFor(notifications.post(admin)));
    ASSERT_TRUE(QCoro::waitFor(notifications.post(reminder)));

    QCoro::waitFor(withNotifications.unregisterConsole(std::nullopt));
    ASSERT_EQ(notifications.delivered().size(), 1);
    EXPECT_EQ(notifications.delivered().first().identifier, QStringLiteral("pennrook.bill.1"));
    EXPECT_TRUE(server.requests().isEmpty());
}

}  // namespace remotePushServiceTest

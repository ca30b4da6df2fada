/*
 * Checks how the push service reads a stored switch and which delivered notifications it
 * withdraws. The first test needs only a defaults file and changes the switch between questions to
 * the same service. The second posts through a private bus to a fake server, then looks at what
 * the client still counts as delivered.
 */
#include "app/RemotePushService.h"
#include "support/FakeNotificationServer.h"
#include "support/PrivateBus.h"
#include "support/TempHome.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

namespace remotePushServiceTest {

using pennrook::app::RemotePushService;
using pennrook::platform::DesktopNotifications;
using pennrook::platform::NotificationRequest;
using pennrook::platform::UserDefaults;

namespace {

class RemotePushServiceTest : public testsupport::TempHomeTest {
protected:
    UserDefaults defaults{home.path() + QStringLiteral("/defaults.json")};
};

}  // namespace

// Admin alerts are on until the administrator switches them off.
TEST_F(RemotePushServiceTest, AdminAlertsAreOnUnlessSwitchedOff)
{
    RemotePushService service{defaults};
    EXPECT_TRUE(service.adminAlertsEnabled());
    // The service already exists when the switch is written, so a value read once at construction
    // would fail here.
    defaults.setBool(RemotePushService::kAdminAlertsKey, false);
    EXPECT_FALSE(service.adminAlertsEnabled());
    defaults.setBool(RemotePushService::kAdminAlertsKey, true);
    EXPECT_TRUE(service.adminAlertsEnabled());
}

// Only the admin events already shown are withdrawn; a bill reminder stays.
TEST_F(RemotePushServiceTest, WithdrawingAdminEventsLeavesTheOthers)
{
    testsupport::PrivateBus bus;
    ASSERT_TRUE(bus.isReady());
    testsupport::FakeNotificationServer notificationServer(bus.connect(QStringLiteral("notifications")));
    ASSERT_TRUE(notificationServer.publish());
    DesktopNotifications notifications(bus.connect(QStringLiteral("app")), QStringLiteral("Pennrook"), QString());
    // The service gets a plain pointer, so the notifications object is declared before it and
    // destroyed after it.
    RemotePushService withNotifications{defaults, &notifications};
    NotificationRequest admin{QStringLiteral("pennrook.admin.1"), QStringLiteral("New feedback"), {}, {},
                              {{QStringLiteral("adminEvent"), QStringLiteral("true")}}};
    NotificationRequest reminder{QStringLiteral("pennrook.bill.1"), QStringLiteral("Bill due"), {}, {}, {}};
    // Both posts must finish before the withdrawal; otherwise one remaining entry would not prove
    // that anything was removed.
    ASSERT_TRUE(QCoro::waitFor(notifications.post(admin)));
    ASSERT_TRUE(QCoro::waitFor(notifications.post(reminder)));

    withNotifications.removeDeliveredAdminNotifications();
    ASSERT_EQ(notifications.delivered().size(), 1);
    EXPECT_EQ(notifications.delivered().first().identifier, QStringLiteral("pennrook.bill.1"));
}

}  // namespace remotePushServiceTest

// The test notification of the notification settings goes where the reminders go: to the reminders
// agent when it is installed, so that a click on it reaches the agent that runs (and the
// application, started for it if need be); without an agent that answers, the application shows it.

#include "settings/NotificationCentre.h"

#include "platform/DesktopNotifications.h"
#include "platform/ReminderAgentProtocol.h"
#include "platform/Timers.h"
#include "support/Await.h"
#include "support/PrivateBus.h"
#include "support/TempHome.h"

#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusMetaType>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace notificationCentreTest {

using namespace pennrook;
using testsupport::PrivateBus;

namespace {

// The agent's side of a hand-over: records every Replace.
class FakeAgent : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.pennrook.Reminders1")
public:
    explicit FakeAgent(QDBusConnection bus) : m_bus(std::move(bus)) { platform::ReminderAgentBus::registerTypes(); }
    bool publish()
    {
        return m_bus.registerObject(QStringLiteral("/org/pennrook/Reminders"), this, QDBusConnection::ExportAllSlots) &&
               m_bus.registerService(QStringLiteral("org.pennrook.Reminders"));
    }
    QList<platform::AgentRequest> handed;

public Q_SLOTS:
    void Replace(const QString&, const QStringList&, const QList<QVariantMap>& requests)
    {
        for (const QVariantMap& map : requests)
            if (auto request = platform::AgentRequest::fromMap(map)) handed.append(std::move(*request));
    }

private:
    QDBusConnection m_bus;
};

class NotificationCentreTest : public testsupport::TempHomeTest {
protected:
    void SetUp() override { ASSERT_TRUE(bus.isReady()) << bus.error().toStdString(); }

    PrivateBus bus;
    QDBusConnection appBus = bus.connect(QStringLiteral("app"));
    platform::ManualTimers timers{QDateTime(QDate(2026, 3, 10), QTime(8, 0), QTimeZone::utc())};
    platform::DesktopNotifications own{appBus, QStringLiteral("Pennrook"), QString(), timers};
};

}  // namespace

TEST_F(NotificationCentreTest, TheTestNotificationGoesToTheAgentWhenOneIsThereAndElseIsTheApplicationsOwn)
{
    // No agent installed: the application shows it itself.
    testsupport::run(settings::NotificationCentre::onBus(appBus, own, false)->sendTest());
    EXPECT_EQ(own.pendingIdentifiers(), QStringList{QStringLiteral("pennrook.test")});
    own.removeAllPending();

    // Installed but not answering on the bus: still shown, by the application.
    testsupport::run(settings::NotificationCentre::onBus(appBus, own, true)->sendTest());
    EXPECT_EQ(own.pendingIdentifiers(), QStringList{QStringLiteral("pennrook.test")});
    own.removeAllPending();

    FakeAgent agent(bus.connect(QStringLiteral("agent")));
    ASSERT_TRUE(agent.publish());
    const QDateTime before = QDateTime::currentDateTimeUtc();
    testsupport::run(settings::NotificationCentre::onBus(appBus, own, true)->sendTest());
    EXPECT_TRUE(own.pendingIdentifiers().isEmpty());
    ASSERT_EQ(agent.handed.size(), 1);
    const platform::AgentRequest& test = agent.handed.first();
    EXPECT_EQ(test.id, QStringLiteral("pennrook.test"));
    EXPECT_EQ(test.title, QStringLiteral("Test reminder"));
    EXPECT_EQ(test.route, QStringLiteral("notifications"));  // a click opens the notification settings
    EXPECT_FALSE(test.pay);
    EXPECT_GE(test.fireAt, before.addSecs(4));
    EXPECT_LE(test.fireAt, QDateTime::currentDateTimeUtc().addSecs(6));
}

}  // namespace notificationCentreTest

#include "NotificationCentreTest.moc"

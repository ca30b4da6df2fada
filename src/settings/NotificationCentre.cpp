/*
 * Finds out whether desktop notifications can be shown and sends the test notification, over a
 * D-Bus connection given at construction. Both permission questions come down to one query: does
 * the notification service's name have an owner on the bus? The test goes to the reminders agent
 * first when that is installed, and is scheduled by the application itself when the agent does not
 * confirm it. The bus calls are awaited, so the caller's thread goes on handling events meanwhile.
 */
#include "settings/NotificationCentre.h"

#include "interface/LocalAccountData.h"
#include "locale/Localize.h"
#include "model/reminders/ReminderRequest.h"
#include "platform/DesktopNotifications.h"
#include "platform/ReminderAgentProtocol.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QtCore/QDateTime>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCall>
#include <QtDBus/QDBusPendingReply>

namespace pennrook::settings {

namespace {

constexpr int kTestDelaySeconds = 5;

// The coroutines use members after they resume, so the object, and the `notifications` it refers
// to, must outlive any call still waiting.
class DesktopNotificationCentre final : public NotificationCentre {
public:
    DesktopNotificationCentre(QDBusConnection bus, platform::DesktopNotifications& notifications, bool agentInstalled)
        : m_bus(std::move(bus)), m_notifications(notifications), m_agentInstalled(agentInstalled)
    {
    }

    // A lost bus, an error or a timeout also counts as denied, because serverRuns() answers false
    // for each.
    QCoro::Task<bool> isDenied() override { co_return !co_await serverRuns(); }
    // Nobody is asked anything: the answer is the same check that isDenied() turns round.
    QCoro::Task<bool> requestPermission() override { co_return co_await serverRuns(); }
    QCoro::Task<> sendTest() override
    {
        // Fixed before the agent is asked, so both routes aim at the same moment; UTC keeps it
        // clear of daylight-saving changes.
        const QDateTime at = QDateTime::currentDateTimeUtc().addSecs(kTestDelaySeconds);
        const QString title = locale::localize(u"notifications.testTitle");
        const QString body = locale::localize(u"notifications.testBody");
        // Shown by the agent, as the reminders are: its click reaches the agent that runs, which
        // starts the application for it once the application has closed.
        if (m_agentInstalled && co_await handToAgent(at, title, body)) co_return;
        platform::NotificationRequest request;
        request.identifier = model::reminders::testReminderId;
        request.title = title;
        request.body = body;
        request.userInfo.insert(QStringLiteral("route"), QStringLiteral("notifications"));
        m_notifications.schedule(std::move(request), at);
    }
    bool remindersWhileClosed() const override { return m_agentInstalled; }

private:
    // True only when the agent replied. No connection, an error reply or a timeout gives false,
    // which sends sendTest() on to its own scheduling. The texts are taken by value, so moving
    // them below leaves the caller's copies whole for that case.
    QCoro::Task<bool> handToAgent(QDateTime at, QString title, QString body)
    {
        if (!m_bus.isConnected()) co_return false;
        // Qt D-Bus can send a list of maps only once that type is registered, so this comes before
        // the call is made.
        platform::ReminderAgentBus::registerTypes();
        platform::AgentRequest test;
        test.id = model::reminders::testReminderId;
        test.fireAt = at;
        test.title = std::move(title);
        test.body = std::move(body);
        test.route = QStringLiteral("notifications");
        QDBusMessage call = QDBusMessage::createMethodCall(
            QString::fromLatin1(platform::ReminderAgentBus::kService), QString::fromLatin1(platform::ReminderAgentBus::kPath),
            QString::fromLatin1(platform::ReminderAgentBus::kInterface), QStringLiteral("Replace"));
        call << app::activeAccountKeyOrSignedOut() << QStringList() << QVariant::fromValue(QList<QVariantMap>{test.toMap()});
        // Lets the bus start the agent when it is not running; the limit of 5000 ms covers that
        // start as well.
        call.setAutoStartService(true);
        QDBusPendingCall handing = m_bus.asyncCall(call, 5000);
        const QDBusMessage handed = co_await handing;
        co_return handed.type() == QDBusMessage::ReplyMessage;
    }

    // Asked of the bus each time, without waiting on the GUI thread: a notification server may start
    // or stop while the settings are open.
    QCoro::Task<bool> serverRuns()
    {
        if (!m_bus.isConnected()) co_return false;
        QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                          QStringLiteral("/org/freedesktop/DBus"),
                                                          QStringLiteral("org.freedesktop.DBus"),
                                                          QStringLiteral("NameHasOwner"));
        // Only a running server owns the name: one that the bus could start on demand, but has
        // not, counts as absent.
        ask << QString::fromLatin1(platform::DesktopNotifications::kService);
        QDBusPendingCall call = m_bus.asyncCall(ask, 2000);
        const QDBusMessage answer = co_await call;
        // After 2000 ms without an answer Qt supplies an error message, which ends here too.
        if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) co_return false;
        co_return answer.arguments().constFirst().toBool();
    }

    QDBusConnection m_bus;
    platform::DesktopNotifications& m_notifications;
    bool m_agentInstalled;
};

}  // namespace

NotificationCentre& NotificationCentre::desktop()
{
    // Built on the first call and kept until the program ends. Whether the agent is installed is
    // asked just that once, so a later change shows after a restart.
    static DesktopNotificationCentre centre(QDBusConnection::sessionBus(), platform::DesktopNotifications::shared(),
                                            platform::reminderAgentInstalled());
    return centre;
}

std::unique_ptr<NotificationCentre> NotificationCentre::onBus(QDBusConnection bus, platform::DesktopNotifications& notifications,
                                                              bool agentInstalled)
{
    return std::make_unique<DesktopNotificationCentre>(std::move(bus), notifications, agentInstalled);
}

}  // namespace pennrook::settings

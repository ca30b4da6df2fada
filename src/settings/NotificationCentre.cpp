#include "settings/NotificationCentre.h"

#include "locale/Localize.h"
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

class DesktopNotificationCentre final : public NotificationCentre {
public:
    QCoro::Task<bool> isDenied() override { co_return !co_await serverRuns(); }
    QCoro::Task<bool> requestPermission() override { co_return co_await serverRuns(); }
    QCoro::Task<> sendTest() override
    {
        platform::NotificationRequest request;
        request.identifier = QStringLiteral("pennrook.test");
        request.title = locale::localize(u"notifications.testTitle");
        request.body = locale::localize(u"notifications.testBody");
        request.userInfo.insert(QStringLiteral("route"), QStringLiteral("notifications"));
        platform::DesktopNotifications::shared().schedule(std::move(request),
                                                          QDateTime::currentDateTimeUtc().addSecs(5));
        co_return;
    }
    bool remindersWhileClosed() const override { return platform::reminderAgentInstalled(); }

private:
    // Asked of the bus each time, without waiting on the GUI thread: a notification server may start
    // or stop while the settings are open.
    static QCoro::Task<bool> serverRuns()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) co_return false;
        QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                          QStringLiteral("/org/freedesktop/DBus"),
                                                          QStringLiteral("org.freedesktop.DBus"),
                                                          QStringLiteral("NameHasOwner"));
        ask << QString::fromLatin1(platform::DesktopNotifications::kService);
        QDBusPendingCall call = bus.asyncCall(ask, 2000);
        const QDBusMessage answer = co_await call;
        if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) co_return false;
        co_return answer.arguments().constFirst().toBool();
    }
};

}  // namespace

NotificationCentre& NotificationCentre::desktop()
{
    static DesktopNotificationCentre centre;
    return centre;
}

}  // namespace pennrook::settings

#pragma once

#include <QCoro/QCoroTask>

#include <memory>

class QDBusConnection;

namespace pennrook::platform {
class DesktopNotifications;
}

namespace pennrook::settings {

// What the notification settings ask of the desktop's notifications. The desktop has no
// per-application permission: notifications can be shown while a notification server runs on the
// session bus, and that is all "allowed" means here.
class NotificationCentre {
public:
    virtual ~NotificationCentre() = default;

    // Whether notifications cannot be shown now.
    virtual QCoro::Task<bool> isDenied() = 0;
    // Asks to be allowed to show notifications; the answer.
    virtual QCoro::Task<bool> requestPermission() = 0;
    // One test notification a few seconds from now ("pennrook.test"), shown by the reminders agent
    // when it is installed, as the reminders are (else by the application itself); a click on it
    // opens the notification settings.
    virtual QCoro::Task<> sendTest() = 0;
    // Whether reminders come while the application is closed: the agent that shows them then is
    // installed beside it.
    virtual bool remindersWhileClosed() const = 0;

    // Through the session bus's notification server, and the agent installed beside the program.
    static NotificationCentre& desktop();
    // The same on `bus`, with the application's own `notifications`.
    static std::unique_ptr<NotificationCentre> onBus(QDBusConnection bus, platform::DesktopNotifications& notifications,
                                                     bool agentInstalled);
};

}  // namespace pennrook::settings

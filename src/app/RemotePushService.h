#pragma once

#include "platform/DesktopNotifications.h"
#include "platform/UserDefaults.h"

#include <QtCore/QString>

namespace pennrook::app {

// What stands of push notifications on this desktop. There is no push service here, so the
// computer has no device token and nothing is registered with the server, at sign-in or at any
// other time. What the application still needs is the administrator's "admin alerts" preference,
// which decides whether an admin event is shown while the application is in front, and withdrawing
// the admin events already shown when the alerts go away (a sign-out, an account that is no
// administrator). GUI thread only.
class RemotePushService {
public:
    static inline const QString kAdminAlertsKey = QStringLiteral("mac.adminAlertsEnabled");

    explicit RemotePushService(platform::UserDefaults& defaults = platform::UserDefaults::standard(),
                               platform::DesktopNotifications* notifications = nullptr);
    static RemotePushService& shared();

    // On unless the administrator switched the alerts off.
    bool adminAlertsEnabled() const;
    // Withdraws the delivered notifications that are admin events; the others stay.
    void removeDeliveredAdminNotifications();

private:
    platform::UserDefaults& m_defaults;
    platform::DesktopNotifications* m_notifications;
};

}  // namespace pennrook::app

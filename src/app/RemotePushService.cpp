/*
 * Reads the admin alerts preference and withdraws admin notifications already shown, through a
 * notifications object that may be absent.
 */
#include "app/RemotePushService.h"

namespace pennrook::app {

RemotePushService::RemotePushService(platform::UserDefaults& defaults, platform::DesktopNotifications* notifications)
    : m_defaults(defaults), m_notifications(notifications)
{
}

RemotePushService& RemotePushService::shared()
{
    static RemotePushService service(platform::UserDefaults::standard(), &platform::DesktopNotifications::shared());
    return service;
}

bool RemotePushService::adminAlertsEnabled() const { return m_defaults.boolValue(kAdminAlertsKey).value_or(true); }

void RemotePushService::removeDeliveredAdminNotifications()
{
    // Null is the constructor's default; such an instance has nothing to withdraw.
    if (!m_notifications) return;
    m_notifications->removeDelivered([](const platform::NotificationRequest& request) {
        // The flag is text: a notification without exactly "true" stays.
        return request.userInfo.value(QStringLiteral("adminEvent")) == u"true";
    });
}

}  // namespace pennrook::app

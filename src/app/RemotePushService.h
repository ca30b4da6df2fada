#pragma once

#include "platform/DesktopNotifications.h"
#include "platform/UserDefaults.h"
#include "server/Account.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace pennrook::server {
class APIClient;
}

namespace pennrook::app {

// Registers this computer's push token with the product's server: personally for every signed-in
// user ("/api/push-token") and for administrators who keep admin alerts on
// ("/api/console/push-token"), and removes both registrations at sign-out or when admin alerts go
// off. It remembers which token each endpoint has, so it can remove exactly that one.
//
// This desktop has no push service: there is no push environment, so every registration stops at
// its first step and nothing is sent. The rest stands as the server expects it, so that a push
// environment (given through `setEnvironmentSource`) is all it takes. Every step after a server
// call re-reads the session token and gives up when the session changed meanwhile. Failures are
// silent and not retried. GUI thread only.
class RemotePushService {
public:
    static inline const QString kPersonalTokenKey = QStringLiteral("mac.remotePushToken");
    static inline const QString kAdminTokenKey = QStringLiteral("mac.adminRemotePushToken");
    static inline const QString kAdminAlertsKey = QStringLiteral("mac.adminAlertsEnabled");

    explicit RemotePushService(platform::UserDefaults& defaults = platform::UserDefaults::standard(),
                               platform::DesktopNotifications* notifications = nullptr);
    static RemotePushService& shared();

    // Done by the application model when it starts: until then nothing is registered or removed.
    void configure(server::APIClient& client, std::function<std::optional<server::Account>()> signedInAccount);
    bool isConfigured() const { return m_client != nullptr; }

    // The push environment's entitlement value ("development", "production"); none on this desktop.
    void setEnvironmentSource(std::function<std::optional<QString>()> entitlement)
    {
        m_entitlement = std::move(entitlement);
    }
    // Asks the platform for a device token; it arrives through sendDeviceToken.
    void setTokenRequest(std::function<void()> request) { m_requestToken = std::move(request); }

    static std::optional<QString> environmentFor(const std::optional<QString>& entitlement);
    std::optional<QString> apsEnvironment() const;
    // Whether this computer can be sent pushes at all: the admin console hides its "Notify me on
    // this Mac" switch when it cannot.
    bool isAvailable() const { return apsEnvironment().has_value(); }
    bool adminAlertsEnabled() const;

    QCoro::Task<> registerForPush();
    QCoro::Task<> sendDeviceToken(QString deviceToken);
    QCoro::Task<> registerConsole(QString deviceToken);
    QCoro::Task<> unregisterConsole(std::optional<QString> sessionToken);
    QCoro::Task<> unregister(QString sessionToken);
    void removeDeliveredAdminNotifications();

    // Two lower-case hexadecimal digits per byte, no separators.
    static QString deviceTokenHex(const QByteArray& token) { return QString::fromLatin1(token.toHex()); }

private:
    std::optional<QString> storedSessionToken() const;

    platform::UserDefaults& m_defaults;
    platform::DesktopNotifications* m_notifications;
    server::APIClient* m_client = nullptr;
    std::function<std::optional<server::Account>()> m_account;
    std::function<std::optional<QString>()> m_entitlement;
    std::function<void()> m_requestToken;
};

}  // namespace pennrook::app

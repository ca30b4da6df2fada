#include "app/RemotePushService.h"

#include "platform/AppConfig.h"
#include "server/APIClient.h"

namespace pennrook::app {

namespace {

struct PersonalRegistration {
    QString token;
    QString environment;
    void encode(platform::JsonWriter& w) const
    {
        w.beginObject();
        w.field("token", token);
        w.field("environment", environment);
        w.endObject();
    }
};

struct AdminRegistration {
    QString token;
    QString topic;
    QString environment;
    void encode(platform::JsonWriter& w) const
    {
        w.beginObject();
        w.field("token", token);
        w.field("topic", topic);
        w.field("environment", environment);
        w.endObject();
    }
};

struct Removal {
    QString token;
    void encode(platform::JsonWriter& w) const
    {
        w.beginObject();
        w.field("token", token);
        w.endObject();
    }
};

struct Capability {
    std::optional<bool> macosPush;
    static std::expected<Capability, platform::DecodeError> decode(const platform::JsonReader& reader)
    {
        platform::JsonObjectReader o(reader);
        Capability c;
        c.macosPush = o.optional<bool>("macosPush");
        return o.finish(std::move(c));
    }
};

const QString kPersonalPath = QStringLiteral("/api/push-token");
const QString kConsolePath = QStringLiteral("/api/console/push-token");

}  // namespace

RemotePushService::RemotePushService(platform::UserDefaults& defaults, platform::DesktopNotifications* notifications)
    : m_defaults(defaults), m_notifications(notifications)
{
}

RemotePushService& RemotePushService::shared()
{
    static RemotePushService service(platform::UserDefaults::standard(), &platform::DesktopNotifications::shared());
    return service;
}

void RemotePushService::configure(server::APIClient& client,
                                  std::function<std::optional<server::Account>()> signedInAccount)
{
    m_client = &client;
    m_account = std::move(signedInAccount);
}

std::optional<QString> RemotePushService::environmentFor(const std::optional<QString>& entitlement)
{
    if (entitlement == u"development") return QStringLiteral("sandbox");
    if (entitlement == u"production") return QStringLiteral("production");
    return std::nullopt;
}

std::optional<QString> RemotePushService::apsEnvironment() const
{
    return environmentFor(m_entitlement ? m_entitlement() : std::nullopt);
}

bool RemotePushService::adminAlertsEnabled() const { return m_defaults.boolValue(kAdminAlertsKey).value_or(true); }

std::optional<QString> RemotePushService::storedSessionToken() const
{
    return m_client ? m_client->keychain().sessionToken() : std::nullopt;
}

QCoro::Task<> RemotePushService::registerForPush()
{
    if (!isConfigured() || !apsEnvironment() || !storedSessionToken()) co_return;
    // Never asks the user for permission itself; the platform hands the token to sendDeviceToken.
    if (m_requestToken) m_requestToken();
}

QCoro::Task<> RemotePushService::sendDeviceToken(QString deviceToken)
{
    const auto environment = apsEnvironment();
    const auto token = storedSessionToken();
    if (!isConfigured() || !environment || !token) co_return;
    auto request = server::APIRequest::post(kPersonalPath)
                       .withToken(*token)
                       .withBody(PersonalRegistration{deviceToken, *environment});
    const auto reply = co_await m_client->request<server::OkResponse>(std::move(request));
    if (!reply) {
        co_await registerConsole(deviceToken);
        co_return;
    }
    if (!reply->ok) co_return;
    if (storedSessionToken() != token) co_return;  // signed out or in as someone else meanwhile
    m_defaults.setString(kPersonalTokenKey, deviceToken);
    co_await registerConsole(deviceToken);
}

QCoro::Task<> RemotePushService::registerConsole(QString deviceToken)
{
    if (!isConfigured() || !adminAlertsEnabled()) co_return;
    const std::optional<server::Account> account = m_account ? m_account() : std::nullopt;
    if (!account || account->isAdmin != true) co_return;
    const auto environment = apsEnvironment();
    const auto token = storedSessionToken();
    if (!environment || !token) co_return;

    auto query = server::APIRequest::get(kConsolePath).withToken(*token);
    const auto capability = co_await m_client->request<Capability>(std::move(query));
    if (!capability || capability->macosPush != true) co_return;
    if (storedSessionToken() != token || !adminAlertsEnabled()) co_return;

    auto registration = server::APIRequest::post(kConsolePath)
                            .withToken(*token)
                            .withBody(AdminRegistration{deviceToken, platform::AppConfig::defaultApplicationId(),
                                                        *environment});
    const auto reply = co_await m_client->request<server::OkResponse>(std::move(registration));
    if (!reply || !reply->ok) co_return;
    if (storedSessionToken() != token) co_return;
    m_defaults.setString(kAdminTokenKey, deviceToken);
    // Switched off while the registration was on its way: take it back at once.
    if (!adminAlertsEnabled()) co_await unregisterConsole(*token);
}

QCoro::Task<> RemotePushService::unregisterConsole(std::optional<QString> sessionToken)
{
    removeDeliveredAdminNotifications();
    if (!isConfigured()) co_return;
    const auto stored = m_defaults.stringValue(kAdminTokenKey);
    if (!stored) co_return;
    const std::optional<QString> token = sessionToken ? sessionToken : storedSessionToken();
    if (!token) co_return;
    auto removal = server::APIRequest::del(kConsolePath).withToken(*token).withBody(Removal{*stored});
    const auto reply = co_await m_client->request<server::OkResponse>(std::move(removal));
    if (!reply || !reply->ok) co_return;
    if (m_defaults.stringValue(kAdminTokenKey) != stored) co_return;
    const auto now = storedSessionToken();
    if (now && now != token) co_return;
    m_defaults.remove(kAdminTokenKey);
}

QCoro::Task<> RemotePushService::unregister(QString sessionToken)
{
    co_await unregisterConsole(sessionToken);
    if (!isConfigured()) co_return;
    const auto stored = m_defaults.stringValue(kPersonalTokenKey);
    if (!stored) co_return;
    auto removal = server::APIRequest::del(kPersonalPath).withToken(sessionToken).withBody(Removal{*stored});
    co_await m_client->request<server::Ack>(std::move(removal));
    // Forgotten whatever the server said, unless another session has taken over meanwhile.
    const auto now = storedSessionToken();
    if (m_defaults.stringValue(kPersonalTokenKey) == stored && (!now || now == sessionToken))
        m_defaults.remove(kPersonalTokenKey);
}

void RemotePushService::removeDeliveredAdminNotifications()
{
    if (!m_notifications) return;
    m_notifications->removeDelivered([](const platform::NotificationRequest& request) {
        return request.userInfo.value(QStringLiteral("adminEvent")) == u"true";
    });
}

}  // namespace pennrook::app

#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <expected>

namespace pennrook::platform {

// Where the settings that differ between a developer's machine and a user's live: the application
// identifier (names of secret-store items, the app-group suite), the server origin, and the
// product's web site and support mailbox. The first two are read from the environment first, then
// from the standard preferences, then the default; the last two from the preferences, then the
// default.
namespace AppConfig {

inline constexpr auto kServerUrlEnv = "PENNROOK_SERVER_URL";
inline constexpr auto kServerUrlKey = "app.pennrook.serverURL";
inline constexpr auto kApplicationIdEnv = "PENNROOK_APP_ID";
inline constexpr auto kApplicationIdKey = "app.pennrook.applicationId";
inline constexpr auto kWebsiteKey = "app.pennrook.websiteURL";
inline constexpr auto kSupportEmailKey = "app.pennrook.supportEmail";

// The development server's address: what a build talks to until a server is configured.
QString defaultServerUrl();
QString defaultApplicationId();

QString applicationId();

// The configured server origin, checked: HTTPS, or plain HTTP to a loopback address only.
std::expected<QUrl, QString> serverBaseUrl();

// The check alone, for tests and for the settings that accept an origin.
std::expected<QUrl, QString> validateServerOrigin(const QString& text);

// The product's web site (its legal pages live under it): an HTTPS origin. A configured value
// that is not one is passed over for the default.
QString defaultWebsiteOrigin();
QUrl websiteOrigin();
std::expected<QUrl, QString> validateWebsiteOrigin(const QString& text);

// The support mailbox that mail links address. A configured value that is not a plain address
// (one "@", nothing that would add recipients, headers or a body to the link) is passed over for
// the default.
QString defaultSupportEmail();
QString supportEmail();
bool isPlainEmailAddress(const QString& text);

}  // namespace AppConfig

}  // namespace pennrook::platform

#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <expected>

namespace pennrook::platform {

// Where the settings that differ between a developer's machine and a user's live: the application
// identifier (names of secret-store items, the app-group suite) and the server origin. Each is
// read from the environment first, then from the standard preferences, then the default.
namespace AppConfig {

inline constexpr auto kServerUrlEnv = "PENNROOK_SERVER_URL";
inline constexpr auto kServerUrlKey = "app.pennrook.serverURL";
inline constexpr auto kApplicationIdEnv = "PENNROOK_APP_ID";
inline constexpr auto kApplicationIdKey = "app.pennrook.applicationId";

// The development server's address: what a build talks to until a server is configured.
QString defaultServerUrl();
QString defaultApplicationId();

QString applicationId();

// The configured server origin, checked: HTTPS, or plain HTTP to a loopback address only.
std::expected<QUrl, QString> serverBaseUrl();

// The check alone, for tests and for the settings that accept an origin.
std::expected<QUrl, QString> validateServerOrigin(const QString& text);

}  // namespace AppConfig

}  // namespace pennrook::platform

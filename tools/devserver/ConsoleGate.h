#pragma once

#include "DevServer.h"

#include <QtCore/QString>

#include <optional>

// The one gate in front of every "/api/console/" route, and the administrators' API keys.
namespace devserver {

// Admin API keys: 256 random bits in hex behind a prefix that says what they are; the database
// keeps only their SHA-256. Made by `pennrook-devserver --new-admin-key NAME` (and a test route),
// shown once, never logged.
inline constexpr auto kAdminKeyPrefix = "pkadm_";

struct NewAdminKey {
    qint64 id = 0;
    QByteArray key;
};
std::optional<NewAdminKey> createAdminKey(DevServer& server, const QString& name);
bool revokeAdminKey(DevServer& server, qint64 id);

// The request carries a live admin key ("Authorization: Bearer pkadm_...").
bool hasLiveAdminKey(DevServer& server, const QHttpServerRequest& request);
// Whether the request's bearer token has the form of an admin key (live or not).
bool carriesAdminKey(const QHttpServerRequest& request);

// Nothing when the request may read the console: a live admin key, or a live session whose account
// is an administrator now (read on every request, not at sign-in). A non-administrator's session
// gets 403 {"error": "Forbidden"} (a 401 would end the session in the app); no session, an unknown
// key or a revoked one gets 401.
std::optional<QHttpServerResponse> consoleRefusal(DevServer& server, const QHttpServerRequest& request);

// A console report this server does not offer: behind the gate, 404 {"error": "Not Found"}, the
// words the console reads as "not offered".
QHttpServerResponse consoleNotOffered(DevServer& server, const QHttpServerRequest& request);

}  // namespace devserver

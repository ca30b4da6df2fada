#pragma once

#include "app/admin/AdminApps.h"
#include "app/admin/AdminTransport.h"
#include "platform/Cancellation.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <expected>
#include <optional>

namespace pennrook::app::admin {

// What the administrator typed to connect an app, or to give a connected one a new key.
struct AdminAppDraft {
    QString name;
    QString server;
    QString key;
    bool hasUsers = true;

    // A name, an address the rule accepts and a key, each not blank.
    bool canSave() const;
};

// The reply of "/api/auth/status" asked with a key: only `isAdmin` true lets the key in.
struct AdminKeyStatus {
    std::optional<bool> isAdmin;
    static std::expected<AdminKeyStatus, platform::DecodeError> decode(const platform::JsonReader& reader);
    // The key is an admin key: the reply said so in so many words.
    bool admitsKey() const { return isAdmin == true; }
};

// Checks the key against the server and, when it is an admin key, keeps it and (for a new app)
// adds the app. `reconnect` names the connected app that gets the new key; the built-in app's
// check stores nothing, as it is read with the session. Nothing is stored when the check fails,
// when the key cannot be kept in the secret store (the text says so, so that no app is left
// without its key) or when `cancellation` fires first (the sheet was closed). The failure is the
// text the sheet shows. The registry may go while the check runs (the console is dropped at
// sign-out); nothing is kept then.
QCoro::Task<std::expected<AdminApp, QString>> connectAdminApp(QPointer<AdminApps> apps, AdminAppDraft draft,
                                                             std::optional<AdminApp> reconnect,
                                                             RemoteRequesterFactory remote,
                                                             platform::CancellationToken cancellation = {});

}  // namespace pennrook::app::admin

/*
 * Connects a new admin app, or gives a connected one a new key. The address is normalized, the key
 * is tried against the server's status endpoint, and only then is it handed to the key store; a
 * new app joins the registry last, once its key is kept. The registry may vanish during a wait, so
 * it is held by a QPointer. A fixture registry skips both the network and the key store.
 */
#include "app/admin/AdminAppConnection.h"

#include "app/admin/AdminKeyStore.h"

#include <QtCore/QUuid>

namespace pennrook::app::admin {

bool AdminAppDraft::canSave() const
{
    return !trimmedOfSpacesAndTabs(name).isEmpty() && normalizedBaseURL(server) && !key.trimmed().isEmpty();
}

std::expected<AdminKeyStatus, platform::DecodeError> AdminKeyStatus::decode(const platform::JsonReader& reader)
{
    platform::JsonObjectReader o(reader);
    AdminKeyStatus s;
    // Without this field the value stays none, which admitsKey() refuses just like false.
    s.isAdmin = o.optional<bool>("isAdmin");
    return o.finish(s);
}

QCoro::Task<std::expected<AdminApp, QString>> connectAdminApp(QPointer<AdminApps> apps, AdminAppDraft draft,
                                                             std::optional<AdminApp> reconnect,
                                                             RemoteRequesterFactory remote,
                                                             platform::CancellationToken cancellation)
{
    // For a reconnect the address, name and user flag come from the connected app; the draft
    // supplies only the key.
    const auto base = normalizedBaseURL(reconnect ? reconnect->baseURL.toString() : draft.server);
    if (!base) co_return std::unexpected(QStringLiteral("Use the server's https address, without a path or port."));
    const QString key = draft.key.trimmed();
    const QString name = reconnect ? reconnect->name : trimmedOfSpacesAndTabs(draft.name);
    const bool hasUsers = reconnect ? reconnect->hasUsers : draft.hasUsers;
    // A new app is checked under the id "check"; its lasting id is made once the key has been
    // accepted.
    const AdminApp checked{reconnect ? reconnect->id : QStringLiteral("check"), name, *base, hasUsers};
    if (!apps) co_return std::unexpected(QString());
    // Taken before the first wait, so that the key can still be removed below when `apps` has
    // turned null.
    AdminKeyStore& keys = apps->keys();  // the process's; it outlives every registry
    // Read once, so the whole run keeps the mode it started in.
    const bool fixture = apps->isFixture();

    if (!fixture) {
        const std::shared_ptr<AdminRequesting> client = remote(checked, key);
        AdminConsoleRequest request = AdminConsoleRequest::get(QStringLiteral("/api/auth/status"));
        request.cancellation = cancellation;
        auto status = co_await client->request<AdminKeyStatus>(std::move(request));
        // Tested before the status, so a cancelled check ends with an empty text and not with a
        // request error.
        if (cancellation.isCancelled() || !apps) co_return std::unexpected(QString());
        if (!status) {
            // The sheet the key was typed in is where it is put right: sending the administrator to
            // Settings › Apps, where they already are, would help nobody.
            const auto* remote = std::get_if<AdminRemoteError>(&status.error().value);
            if (remote && remote->kind == AdminRemoteError::Kind::unauthorized)
                co_return std::unexpected(name + QStringLiteral(" didn't accept this Admin API key. Check the key and try again."));
            co_return std::unexpected(adminFailureText(status.error(), checked));
        }
        // A reply that decodes is not yet a pass: an `isAdmin` that is false or absent ends here.
        if (!status->admitsKey())
            co_return std::unexpected(name + QStringLiteral(" answered, but this key isn't an admin key."));
    }

    if (reconnect) {
        // The built-in app is read with the session: nothing of its check is kept.
        if (!reconnect->isBuiltIn() && !fixture) {
            const auto saved = co_await keys.saveKey(reconnect->id, key);
            if (!saved) co_return std::unexpected(AdminKeyStore::failureText(saved.error()));
        }
        co_return *reconnect;
    }

    const AdminApp added{QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), name, *base, hasUsers};
    if (!fixture) {
        // The key goes first because append() stores the app at once; a failed save returns before
        // that.
        const auto saved = co_await keys.saveKey(added.id, key);
        if (!saved) co_return std::unexpected(AdminKeyStore::failureText(saved.error()));
        if (cancellation.isCancelled() || !apps) {
            // Closed (or signed out) while the key was being kept: take it back, add nothing.
            (void)co_await keys.removeKey(added.id);
            co_return std::unexpected(QString());
        }
    }
    // `apps` is still set here: a fixture run has not waited at all, and any other run tested it
    // after its last wait.
    apps->append(added);
    co_return added;
}

}  // namespace pennrook::app::admin

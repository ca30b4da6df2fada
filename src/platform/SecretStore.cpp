/*
 * Keeps secrets under a service and an account, either in the desktop's keyring through libsecret
 * or in a hash in memory. In both stores a missing item is a successful read without a value, and
 * removing one succeeds too; errors are left for a store that can't be reached or refuses. Changes
 * are announced to watches whose lifetime controls the callback: once a watch is destroyed its
 * callback no longer runs. Keyring changes arrive over the session bus on the application's main
 * thread, whereas the in-memory store calls its watches directly from the thread that made the
 * change.
 */
#include "platform/SecretStore.h"

#include "platform/SecretServiceWatcher.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QPointer>
#include <QtCore/QStringDecoder>
#include <QtCore/QThread>
#include <QtDBus/QDBusConnection>

#include <mutex>

#include <libsecret/secret.h>

namespace pennrook::platform {

QString SecretStoreError::message() const
{
    if (kind == Kind::Unavailable)
        return QStringLiteral(
                   "No system keyring is available, so Pennrook cannot keep you signed in. Start or unlock your "
                   "desktop's keyring (a Secret Service such as GNOME Keyring or KWallet) and open Pennrook again.") +
               (detail.isEmpty() ? QString() : QStringLiteral(" (") + detail + QStringLiteral(")"));
    return QStringLiteral("The system keyring refused to keep Pennrook's sign-in. Unlock your keyring and try again.") +
           (detail.isEmpty() ? QString() : QStringLiteral(" (") + detail + QStringLiteral(")"));
}

std::shared_ptr<SecretStore> SecretStore::system()
{
    // Made at the first call, which C++ guards against concurrent callers, and then shared by the
    // whole process.
    static const std::shared_ptr<SecretStore> store = std::make_shared<LibsecretStore>();
    return store;
}

// ---- libsecret ----

namespace {

// Items carry exactly the service and the account; the schema name stands for "generic password".
const SecretSchema* schema()
{
    // The attribute list ends at the null name. With SECRET_SCHEMA_NONE the schema name takes part
    // in matching, so renaming it would hide the items already stored.
    static const SecretSchema s = {
        "app.pennrook.GenericPassword",
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &s;
}

// Takes ownership of `error`, which must not be null: the message is copied out before the error
// is freed, and the caller must not touch it again. Bus, I/O and spawn errors mean the service
// could not be reached; other domains, libsecret's own among them, mean it answered but refused.
SecretStoreError fromGError(GError* error)
{
    SecretStoreError out;
    const bool noService = error->domain == G_DBUS_ERROR || error->domain == G_IO_ERROR ||
                           error->domain == G_SPAWN_ERROR;
    out.kind = noService ? SecretStoreError::Kind::Unavailable : SecretStoreError::Kind::Failed;
    out.detail = QString::fromUtf8(error->message);
    g_error_free(error);
    return out;
}

}  // namespace

std::expected<std::optional<QByteArray>, SecretStoreError> LibsecretStore::read(const QString& service,
                                                                                const QString& account)
{
    // Named locals, because the call below takes raw pointers into these arrays. The attribute
    // names and values are variadic and must end with a null pointer.
    const QByteArray s = service.toUtf8();
    const QByteArray a = account.toUtf8();
    GError* error = nullptr;
    SecretValue* value = secret_password_lookup_binary_sync(schema(), nullptr, &error, "service", s.constData(),
                                                            "account", a.constData(), nullptr);
    if (error) return std::unexpected(fromGError(error));
    // Null without an error means that no item matched.
    if (!value) return std::optional<QByteArray>();
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    // Copied by length, so zero bytes inside a secret survive, and before the unref, since `bytes`
    // belongs to `value`.
    QByteArray out(bytes, qsizetype(length));
    secret_value_unref(value);
    return std::optional<QByteArray>(std::move(out));
}

std::expected<void, SecretStoreError> LibsecretStore::write(const QString& service, const QString& account,
                                                            const QByteArray& secret, const QString& label)
{
    const QByteArray s = service.toUtf8();
    const QByteArray a = account.toUtf8();
    const QByteArray l = label.toUtf8();
    // Text secrets say so, so the desktop's keyring manager shows them as text.
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)utf8.decode(secret);
    const char* contentType = utf8.hasError() ? "application/octet-stream" : "text/plain";
    SecretValue* value = secret_value_new(secret.constData(), gssize(secret.size()), contentType);
    GError* error = nullptr;
    // An item with the same service and account is replaced, not doubled; the label is for display
    // and takes no part in the match.
    secret_password_store_binary_sync(schema(), SECRET_COLLECTION_DEFAULT, l.constData(), value, nullptr, &error,
                                      "service", s.constData(), "account", a.constData(), nullptr);
    // Released before the error check so that both outcomes drop the reference.
    secret_value_unref(value);
    if (error) return std::unexpected(fromGError(error));
    return {};
}

std::expected<void, SecretStoreError> LibsecretStore::remove(const QString& service, const QString& account)
{
    const QByteArray s = service.toUtf8();
    const QByteArray a = account.toUtf8();
    GError* error = nullptr;
    // The returned flag is ignored: it is also false when nothing matched, which counts as success
    // here. Only `error` tells a failure.
    secret_password_clear_sync(schema(), nullptr, &error, "service", s.constData(), "account", a.constData(),
                               nullptr);
    if (error) return std::unexpected(fromGError(error));
    return {};
}

std::expected<void, SecretStoreError> LibsecretStore::removeAll(const QString& service)
{
    // Matching on the service alone: libsecret deletes every item that carries it.
    const QByteArray s = service.toUtf8();
    GError* error = nullptr;
    secret_password_clear_sync(schema(), nullptr, &error, "service", s.constData(), nullptr);
    if (error) return std::unexpected(fromGError(error));
    return {};
}

std::expected<void, SecretStoreError> LibsecretStore::checkAvailable()
{
    GError* error = nullptr;
    // Opening a session asks the service itself: a bare proxy is made even where nobody owns the
    // service's name, so it would call a bus without a keyring available.
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (error) return std::unexpected(fromGError(error));
    // The call hands over a reference of its own; the check needs nothing more from the service.
    if (service) g_object_unref(service);
    return {};
}

namespace {

// Owns the watcher behind one libsecret watch and may be destroyed on any thread. The callback
// must not destroy its own watch: SecretServiceWatcher holds a non-recursive mutex while calling
// it, and stop takes the same one.
class LibsecretWatch final : public SecretStore::Watch {
public:
    explicit LibsecretWatch(SecretServiceWatcher* watcher) : m_watcher(watcher) {}
    ~LibsecretWatch() override
    {
        if (!m_watcher) return;
        // Comes before the deletion: it waits for a running callback to finish, and deleteLater
        // may leave the watcher alive for a while, during which signals must find no callback.
        m_watcher->stop();
        // A QObject may be deleted directly only in the thread it lives in; from elsewhere its own
        // event loop has to do it.
        if (m_watcher->thread() == QThread::currentThread()) delete m_watcher.data();
        else m_watcher->deleteLater();
    }

private:
    QPointer<SecretServiceWatcher> m_watcher;
};

}  // namespace

// Returns null when there is no application object, no session bus, or the bus refuses a
// subscription, so callers must be ready to go without change notices.
std::unique_ptr<SecretStore::Watch> LibsecretStore::watchChanges(ChangeCallback onChange)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return nullptr;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return nullptr;
    auto watcher = std::make_unique<SecretServiceWatcher>(std::move(onChange));
    // Subscribing comes before the move below: moveToThread has to be called from the watcher's
    // current thread, and the child object that start creates then moves along with its parent.
    if (!watcher->start(bus)) return nullptr;
    // Signals are delivered through the event loop of the receiver's thread; only the main
    // thread's loop is sure to run for as long as the process does.
    if (watcher->thread() != app->thread()) watcher->moveToThread(app->thread());
    return std::make_unique<LibsecretWatch>(watcher.release());
}

// ---- in memory ----

struct InMemorySecretStore::Impl {
    // Guards `items` and `unavailable`. It is released before changed() runs, so a callback can
    // read the store without locking itself out.
    mutable QMutex mutex;
    QHash<QPair<QString, QString>, QByteArray> items;
    bool unavailable = false;

    // Callbacks run with this held, so none runs after its watch is gone.
    std::mutex watchMutex;
    QHash<quint64, ChangeCallback> watches;
    // Counts upwards and is not reset, so an old watch cannot remove a newer one's callback.
    quint64 nextWatch = 0;

    // Calls every watch on the current thread. A callback must not add or destroy a watch, nor
    // write a change to this store, because each of these would lock watchMutex a second time.
    void changed()
    {
        std::lock_guard lock(watchMutex);
        for (const auto& callback : std::as_const(watches)) callback();
    }

    // Expects the caller to hold `mutex`.
    std::expected<void, SecretStoreError> check() const
    {
        if (unavailable)
            return std::unexpected(SecretStoreError{SecretStoreError::Kind::Unavailable,
                                                    QStringLiteral("in-memory store set unavailable")});
        return {};
    }
};

// Shared with the watches, so that one outliving the store can still unregister itself.
InMemorySecretStore::InMemorySecretStore() : m_impl(std::make_shared<Impl>()) {}

std::expected<std::optional<QByteArray>, SecretStoreError> InMemorySecretStore::read(const QString& service,
                                                                                     const QString& account)
{
    QMutexLocker lock(&m_impl->mutex);
    if (auto ok = m_impl->check(); !ok) return std::unexpected(ok.error());
    const auto it = m_impl->items.constFind({service, account});
    if (it == m_impl->items.cend()) return std::optional<QByteArray>();
    return std::optional<QByteArray>(*it);
}

std::expected<void, SecretStoreError> InMemorySecretStore::write(const QString& service, const QString& account,
                                                                 const QByteArray& secret, const QString&)
{
    {
        QMutexLocker lock(&m_impl->mutex);
        if (auto ok = m_impl->check(); !ok) return ok;
        m_impl->items.insert({service, account}, secret);
    }
    // Called even when the new secret equals the old one.
    m_impl->changed();
    return {};
}

std::expected<void, SecretStoreError> InMemorySecretStore::remove(const QString& service, const QString& account)
{
    {
        QMutexLocker lock(&m_impl->mutex);
        if (auto ok = m_impl->check(); !ok) return ok;
        // Nothing was removed, so nothing is announced.
        if (!m_impl->items.remove({service, account})) return {};
    }
    m_impl->changed();
    return {};
}

std::expected<void, SecretStoreError> InMemorySecretStore::removeAll(const QString& service)
{
    {
        QMutexLocker lock(&m_impl->mutex);
        if (auto ok = m_impl->check(); !ok) return ok;
        // removeIf returns how many items went. With two accounts under the service both go, and
        // the watches hear one change, not two.
        if (!m_impl->items.removeIf([&](const auto& item) { return item.key().first == service; })) return {};
    }
    m_impl->changed();
    return {};
}

std::expected<void, SecretStoreError> InMemorySecretStore::checkAvailable()
{
    QMutexLocker lock(&m_impl->mutex);
    return m_impl->check();
}

namespace {

class InMemoryWatch final : public SecretStore::Watch {
public:
    using Remove = std::function<void()>;
    explicit InMemoryWatch(Remove remove) : m_remove(std::move(remove)) {}
    // Unregistering waits for watchMutex, and so for any callback round in progress on another
    // thread.
    ~InMemoryWatch() override { m_remove(); }

private:
    Remove m_remove;
};

}  // namespace

std::unique_ptr<SecretStore::Watch> InMemorySecretStore::watchChanges(ChangeCallback onChange)
{
    std::lock_guard lock(m_impl->watchMutex);
    const quint64 id = m_impl->nextWatch++;
    m_impl->watches.insert(id, std::move(onChange));
    // Captures the shared state rather than the store, which may be gone by the time the watch is
    // destroyed.
    return std::make_unique<InMemoryWatch>([impl = m_impl, id] {
        std::lock_guard lock(impl->watchMutex);
        impl->watches.remove(id);
    });
}

// Items are kept while the store is unavailable and can be read again afterwards. Watches hear of
// each real switch in either direction; setting the same state again is silent.
void InMemorySecretStore::setUnavailable(bool unavailable)
{
    {
        QMutexLocker lock(&m_impl->mutex);
        if (m_impl->unavailable == unavailable) return;
        m_impl->unavailable = unavailable;
    }
    m_impl->changed();
}

// Counts the items even while the store is set unavailable.
int InMemorySecretStore::itemCount() const
{
    QMutexLocker lock(&m_impl->mutex);
    return int(m_impl->items.size());
}

}  // namespace pennrook::platform

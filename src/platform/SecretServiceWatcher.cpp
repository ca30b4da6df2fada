#include "platform/SecretServiceWatcher.h"

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusServiceWatcher>

namespace pennrook::platform {

namespace {

const QString kService = QStringLiteral("org.freedesktop.secrets");
const QString kServiceInterface = QStringLiteral("org.freedesktop.Secret.Service");
const QString kCollectionInterface = QStringLiteral("org.freedesktop.Secret.Collection");

}  // namespace

SecretServiceWatcher::SecretServiceWatcher(std::function<void()> onChange) : m_onChange(std::move(onChange)) {}

bool SecretServiceWatcher::start(const QDBusConnection& bus)
{
    QDBusConnection connection = bus;
    if (!connection.isConnected()) return false;
    // An empty path matches the signal from every object: each collection, whatever its name.
    struct Subscription {
        const QString& interface;
        const char* name;
    };
    const Subscription subscriptions[] = {
        {kCollectionInterface, "ItemCreated"},       {kCollectionInterface, "ItemChanged"},
        {kCollectionInterface, "ItemDeleted"},       {kServiceInterface, "CollectionCreated"},
        {kServiceInterface, "CollectionChanged"},    {kServiceInterface, "CollectionDeleted"},
    };
    for (const auto& s : subscriptions)
        if (!connection.connect(kService, QString(), s.interface, QString::fromLatin1(s.name), this, SLOT(changed())))
            return false;
    // A restarted service has other items, perhaps a locked keyring.
    auto* owner = new QDBusServiceWatcher(kService, connection, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(owner, &QDBusServiceWatcher::serviceOwnerChanged, this, &SecretServiceWatcher::changed);
    // One round trip on the same connection: the bus handles its messages in order, so the match
    // rules above are in place once it answers.
    (void)connection.interface()->isServiceRegistered(kService);
    return true;
}

void SecretServiceWatcher::stop()
{
    std::lock_guard lock(m_mutex);
    m_onChange = nullptr;
}

void SecretServiceWatcher::changed()
{
    std::lock_guard lock(m_mutex);
    if (m_onChange) m_onChange();
}

}  // namespace pennrook::platform

#include "moc_SecretServiceWatcher.cpp"

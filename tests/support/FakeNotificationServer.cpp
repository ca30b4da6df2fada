/*
 * Answers a D-Bus client's notification calls and plays the user's clicks and closings back as
 * signals. Notify records the call, marks its number open and remembers the caller. The open list
 * then decides whether a close sends anything, and signalFor addresses both kinds of signal to the
 * remembered caller.
 */
#include "support/FakeNotificationServer.h"

#include <QtDBus/QDBusMessage>

namespace testsupport {

namespace {
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
}  // namespace

FakeNotificationServer::FakeNotificationServer(QDBusConnection bus) : m_bus(std::move(bus)) {}

bool FakeNotificationServer::publish()
{
    // The object goes up before the name, so a client that waits for the name finds something to
    // call.
    return m_bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots) &&
           m_bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

void FakeNotificationServer::unpublish()
{
    m_bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    m_bus.unregisterObject(kPath);
}

uint FakeNotificationServer::Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                                    const QString& body, const QStringList& actions, const QVariantMap& hints, int)
{
    uint id = replacesId;
    // A replaced number is kept only while it is open: once 1 is closed, a call replacing 1 gets a
    // new number, say 2.
    if (id == 0 || !m_open.contains(id)) id = ++m_next;
    const QString client = calledFromDBus() ? message().service() : QString();
    shown.append(Shown{id, appName, replacesId, summary, body, actions, hints, appIcon, client});
    if (!m_open.contains(id)) m_open.append(id);
    m_clients.insert(id, client);
    return id;
}

void FakeNotificationServer::CloseNotification(uint id)
{
    closeRequests.append(id);
    // Reason 3 goes with a close the client asked for, 2 with one by the user. Closing a number
    // twice sends one signal.
    if (m_open.removeAll(id) > 0) sendClosed(id, 3);
}

QStringList FakeNotificationServer::GetCapabilities() { return capabilities; }

void FakeNotificationServer::invoke(uint id, const QString& actionKey, bool thenClose)
{
    QDBusMessage signal = signalFor(id, QStringLiteral("ActionInvoked"));
    signal << id << actionKey;
    m_bus.send(signal);
    if (thenClose && m_open.removeAll(id) > 0) sendClosed(id, 2);
}

void FakeNotificationServer::closeByUser(uint id)
{
    if (m_open.removeAll(id) > 0) sendClosed(id, 2);
}

void FakeNotificationServer::sendClosed(uint id, uint reason)
{
    QDBusMessage signal = signalFor(id, QStringLiteral("NotificationClosed"));
    signal << id << reason;
    m_bus.send(signal);
}

QDBusMessage FakeNotificationServer::signalFor(uint id, const QString& name) const
{
    // Closing leaves the entry in m_clients, so the closing signal still finds its client.
    const QString client = m_clients.value(id);
    // A number nobody was given (a test's own) goes to everybody.
    return client.isEmpty() ? QDBusMessage::createSignal(kPath, kInterface, name)
                            : QDBusMessage::createTargetedSignal(client, kPath, kInterface, name);
}

}  // namespace testsupport

#include "moc_FakeNotificationServer.cpp"

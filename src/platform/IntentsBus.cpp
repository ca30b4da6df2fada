/*
 * Links two processes over D-Bus: one side registers an object and then a name, and turns an
 * incoming call into a Qt signal; the other sends that call and keeps no state.
 */
#include "platform/IntentsBus.h"

#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>

namespace pennrook::platform {

IntentsBus::IntentsBus(const QDBusConnection& bus, QObject* parent) : QObject(parent), m_bus(bus) {}

IntentsBus::~IntentsBus()
{
    // Set only once both registrations succeeded, so an instance that lost the name never releases
    // it here.
    if (!m_published) return;
    m_bus.unregisterService(QString::fromLatin1(kService));
    m_bus.unregisterObject(QString::fromLatin1(kPath));
}

bool IntentsBus::publish()
{
    if (m_published) return true;
    if (!m_bus.isConnected()) return false;
    // Only the one method: the object's signals stay in the process.
    if (!m_bus.registerObject(QString::fromLatin1(kPath), this, QDBusConnection::ExportScriptableSlots)) return false;
    // The name comes last: whoever finds it also finds the object behind it.
    if (!m_bus.registerService(QString::fromLatin1(kService))) {
        // Frees the path, so a later publish() can register it again.
        m_bus.unregisterObject(QString::fromLatin1(kPath));
        return false;
    }
    m_published = true;
    return true;
}

void IntentsBus::requestAddExpense(const QDBusConnection& bus)
{
    if (!bus.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       QString::fromLatin1(kInterface), QStringLiteral("AddExpense"));
    call.setAutoStartService(false);
    // The result is dropped, so callers cannot tell whether an application was reached.
    QDBusConnection(bus).call(call, QDBus::NoBlock);
}

void IntentsBus::AddExpense() { Q_EMIT addExpenseRequested(); }

}  // namespace pennrook::platform

#include "moc_IntentsBus.cpp"

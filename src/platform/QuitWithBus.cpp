#include "platform/QuitWithBus.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtDBus/QDBusConnection>

namespace pennrook::platform {

QuitWithBus::QuitWithBus(const QDBusConnection& bus, QObject* parent) : QObject(parent)
{
    // The library's own signal of a lost connection, sent to this process alone.
    QDBusConnection(bus).connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"), QStringLiteral("org.freedesktop.DBus.Local"),
                                 QStringLiteral("Disconnected"), this, SLOT(onDisconnected()));
    if (!bus.isConnected()) QMetaObject::invokeMethod(this, &QuitWithBus::onDisconnected, Qt::QueuedConnection);
}

void QuitWithBus::onDisconnected() { QCoreApplication::quit(); }

}  // namespace pennrook::platform

#include "moc_QuitWithBus.cpp"

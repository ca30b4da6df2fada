/*
 * Builds the reload signal without arguments and queues it on the given bus, returning false at
 * once when that bus is not connected.
 */
#include "shared/WidgetsReload.h"

#include <QtDBus/QDBusMessage>

namespace pennrook::shared {

bool WidgetsReload::send(const QDBusConnection& bus)
{
    if (!bus.isConnected()) return false;
    const QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                                                          QString::fromLatin1(kSignal));
    return QDBusConnection(bus).send(signal);
}

}  // namespace pennrook::shared

#pragma once

#include <QtCore/QObject>

class QDBusConnection;

namespace pennrook::platform {

// Quits the event loop, as QCoreApplication::quit does, the moment `bus` is lost: the bus daemon
// went (as the session's does when the session ends), and nothing can reach the program through it
// any more. A connection already lost quits at the next turn of the loop.
class QuitWithBus : public QObject {
    Q_OBJECT
public:
    explicit QuitWithBus(const QDBusConnection& bus, QObject* parent = nullptr);

private Q_SLOTS:
    void onDisconnected();
};

}  // namespace pennrook::platform

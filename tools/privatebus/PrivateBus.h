#pragma once

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtDBus/QDBusConnection>

#include <memory>

namespace pennrook::privatebus {

// A D-Bus message bus of the program's own: dbus-daemon started (as a helper, see HelperProcess.h)
// with a configuration written to a temporary folder, listening on a socket there. Plays the
// session bus or the system bus (a test's fake services own their names on it; the code under test
// is handed a connection to it). Anyone on it may own any name and talk to anyone, as on a session
// bus.
//
// Qt and GLib each keep the first session-bus connection of a process for the rest of its life: a
// bus that is to be the process's session bus is started before anything connects (before the
// application object), lives as long as the program and is what DBUS_SESSION_BUS_ADDRESS names;
// a child the program starts inherits it with its environment.
class PrivateBus {
public:
    enum class Kind { session, system };
    explicit PrivateBus(Kind kind = Kind::session);
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool isReady() const { return m_ready; }
    QString error() const { return m_error; }
    QString address() const { return m_address; }

    // A connection of its own under `name` (one per fake and one for the code under test, so each
    // has its own unique name, as separate processes would). Closed when the bus goes.
    QDBusConnection connect(const QString& name);

private:
    Kind m_kind;
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_daemon;
    QString m_address;
    QString m_error;
    QStringList m_connections;
    bool m_ready = false;
};

}  // namespace pennrook::privatebus

#pragma once

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtDBus/QDBusConnection>

#include <memory>

namespace testsupport {

// A D-Bus message bus of the test's own: dbus-daemon started with a configuration written to a
// temporary folder, listening on a socket there. Plays the session bus or the system bus (the fake
// services of a test own their names on it; the code under test is handed a connection to it).
// Anyone on it may own any name and talk to anyone, as on a session bus.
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

// The session bus of a whole test program. Qt and GLib each keep the first session-bus connection
// of a process for the rest of its life, so when the tests of one program talk to services on the
// session bus (the private Secret Service), they all have to find them on one bus that lives as
// long as the program: the test main starts it, before anything connects, and points
// DBUS_SESSION_BUS_ADDRESS at it. Only the programs that ask for it pay for a bus.
namespace ProgramSessionBus {

// Asks for the bus; called before main, by a static initialiser of the support files that need it
// (so a program asks exactly when it links them). Returns true.
bool request();
// What the test main calls first: the bus when one was asked for, else nothing.
std::unique_ptr<PrivateBus> startIfRequested();
// The bus's address; empty when the program has none.
QString address();

}  // namespace ProgramSessionBus

}  // namespace testsupport

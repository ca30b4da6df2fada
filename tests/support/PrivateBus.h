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

}  // namespace testsupport

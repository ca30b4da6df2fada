#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

#include <memory>

namespace pennrook::privatebus {

// gnome-keyring's Secret Service (org.freedesktop.secrets), unlocked, without a prompt, with a
// keyring of its own in a temporary folder, on the session bus at `busAddress` (a PrivateBus): what
// a test or a benchmark that stores secrets needs wherever it runs (a shell without a desktop), and
// never the user's own keyring. It runs as a helper (see HelperProcess.h) until stop() or its end.
class UnlockedKeyring {
public:
    // `password` is the login keyring's, which the service creates with it.
    UnlockedKeyring(const QString& busAddress, const QByteArray& password);
    ~UnlockedKeyring();
    UnlockedKeyring(const UnlockedKeyring&) = delete;
    UnlockedKeyring& operator=(const UnlockedKeyring&) = delete;

    // Whether the daemon started; false with the reason in error().
    bool isStarted() const { return m_error.isEmpty(); }
    bool isRunning() const { return m_keyring && m_keyring->state() != QProcess::NotRunning; }
    QString error() const { return m_error; }

    // Waits (up to ten seconds, less when the daemon ends first) for the service's name on the bus.
    // It asks over a connection of its own, closed afterwards, so the process's default connection
    // is not made here: call it whenever, even before the application object. False, with the
    // reason in error(), when the service did not appear.
    bool waitUntilServing();
    // Ends the daemon (terminated, killed after three seconds). Its name may still be on the bus for
    // a moment: waitForSecretServiceName(address, false) waits until the bus has let it go.
    void stop();

private:
    QTemporaryDir m_data;
    std::unique_ptr<QProcess> m_keyring;
    QString m_address;
    QString m_error;
};

// Whether the Secret Service's name is on (`present`) or gone from the bus at `address` within ten
// seconds, asked over a connection of its own, closed afterwards, so that the process's default
// connection is not bound here.
bool waitForSecretServiceName(const QString& address, bool present);

}  // namespace pennrook::privatebus

#pragma once

#include "privatebus/PrivateBus.h"
#include "privatebus/UnlockedKeyring.h"

#include <QtCore/QString>

#include <memory>

namespace pennrook::bench {

// A session bus of the program's own with gnome-keyring's Secret Service on it, unlocked, its
// keyring in a temporary folder: what a benchmark of the session checks needs wherever it runs (a
// shell without a desktop, scripts/bench), and never the user's own keyring. Qt and GLib keep their
// first session-bus connection for good, so the bus is started before anything connects (before
// the application object) and lives as long as the program; a child mode inherits it. Both daemons
// are helpers (privatebus/HelperProcess.h): they hold none of the program's descriptors and end
// with it, however it ends (a crash, a benchmark's abort).
class PrivateSecretService {
public:
    PrivateSecretService();
    ~PrivateSecretService();
    PrivateSecretService(const PrivateSecretService&) = delete;
    PrivateSecretService& operator=(const PrivateSecretService&) = delete;

    // Waits (up to ten seconds) for the service's name on the bus; call it once the application
    // object is there. False, with the reason in error(), when the bus or the keyring did not start.
    bool waitUntilReady();
    QString error() const { return m_error; }

private:
    privatebus::PrivateBus m_bus {privatebus::PrivateBus::Kind::session};
    std::unique_ptr<privatebus::UnlockedKeyring> m_keyring;  // after the bus, so it ends first
    QString m_error;
};

// Asks for the service; called from a static initialiser of the benchmark that needs it, so that a
// program starts one exactly when it holds that benchmark. Returns true.
bool requestPrivateSecretService();
// What the benchmarks' main calls first: the service when one was asked for and the program is not
// a child mode (which finds its parent's in its environment), else nothing.
std::unique_ptr<PrivateSecretService> startPrivateSecretServiceIfRequested(int argc, char** argv);

}  // namespace pennrook::bench

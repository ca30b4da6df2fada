#pragma once

#include <QtCore/QProcess>
#include <QtCore/QString>

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

// A private D-Bus session bus with gnome-keyring's Secret Service on it, unlocked, for the tests
// that store secrets. It must be created before anything in the process connects to the session
// bus (GLib keeps the first connection for the life of the process); the test programs run each
// test in a process of its own, so a fixture per test is enough. Needs a TempHome first, since the
// keyring files go under the data home.
class PrivateSecretService {
public:
    PrivateSecretService();
    ~PrivateSecretService();

    bool isReady() const { return m_ready; }
    QString error() const { return m_error; }
    QString busAddress() const { return m_address; }

private:
    std::unique_ptr<QProcess> m_bus;
    std::unique_ptr<QProcess> m_keyring;
    std::optional<QByteArray> m_savedAddress;
    QString m_address;
    QString m_error;
    bool m_ready = false;
};

}  // namespace testsupport

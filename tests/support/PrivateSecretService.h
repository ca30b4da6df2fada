#pragma once

#include "privatebus/UnlockedKeyring.h"

#include <QtCore/QString>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace testsupport {

// gnome-keyring's Secret Service, unlocked, with a keyring of its own in a temporary folder (see
// privatebus/UnlockedKeyring.h), for the tests that store secrets. It runs on the test program's
// session bus (ProgramSessionBus, which a program that links this file gets from the test main), so
// any number of them, one after another, serve one process: Qt and GLib keep their first
// session-bus connection for good. When it goes, the process's Secret Service client (libsecret's)
// is dropped, so the next one starts afresh.
class PrivateSecretService {
public:
    PrivateSecretService();
    ~PrivateSecretService();

    bool isReady() const { return m_ready; }
    QString error() const { return m_error; }
    QString busAddress() const { return m_address; }

private:
    std::unique_ptr<pennrook::privatebus::UnlockedKeyring> m_keyring;
    std::optional<QByteArray> m_savedAddress;
    QString m_address;
    QString m_error;
    bool m_ready = false;
};

}  // namespace testsupport

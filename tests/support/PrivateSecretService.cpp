#include "support/PrivateSecretService.h"

#include "support/PrivateBus.h"

#include <QtCore/QCoreApplication>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>

#include <libsecret/secret.h>

namespace testsupport {

namespace {

// The programs whose tests use a private Secret Service get a session bus of their own.
[[maybe_unused]] const bool kSecretServiceAsksForTheBus = ProgramSessionBus::request();

}  // namespace

PrivateSecretService::PrivateSecretService()
{
    m_address = ProgramSessionBus::address();
    if (m_address.isEmpty()) {
        m_error = QStringLiteral("the test program has no session bus");
        return;
    }
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) m_savedAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());

    m_keyring = std::make_unique<pennrook::privatebus::UnlockedKeyring>(m_address, "pennrook-test");
    m_ready = m_keyring->waitUntilServing();
    if (!m_ready) m_error = m_keyring->error();
}

PrivateSecretService::~PrivateSecretService()
{
    // libsecret keeps the service it found, with a session opened on this keyring, for the life of
    // the process; the next test's keyring is another.
    secret_service_disconnect();
    if (m_keyring && m_keyring->isRunning()) {
        m_keyring->stop();
        // The next keyring can only take the name once the bus has let this one's go.
        pennrook::privatebus::waitForSecretServiceName(m_address, false);
        // The bus tells the process's own connection of the keyring leaving before it answers this
        // call, so once the events are through, the application's watchers (the session keychain's
        // copy of the token) have heard that the keyring went.
        QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"));
        QCoreApplication::processEvents();
    }
    if (m_savedAddress) qputenv("DBUS_SESSION_BUS_ADDRESS", *m_savedAddress);
    else qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace testsupport

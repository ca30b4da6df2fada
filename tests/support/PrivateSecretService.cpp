#include "support/PrivateSecretService.h"

#include "support/HelperProcess.h"
#include "support/PrivateBus.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QThread>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>

#include <libsecret/secret.h>

namespace testsupport {

namespace {

// The programs whose tests use a private Secret Service get a session bus of their own.
[[maybe_unused]] const bool kSecretServiceAsksForTheBus = ProgramSessionBus::request();

const QString kSecretServiceBusName = QStringLiteral("org.freedesktop.secrets");

// Whether the Secret Service's name is (or is no longer) on the bus, asked over a connection of
// our own, closed afterwards, so that the process's default connection is not bound here.
bool waitForSecretsName(const QString& address, bool present)
{
    const QString name = QStringLiteral("pennrook-test-probe");
    bool reached = false;
    {
        QDBusConnection probe = QDBusConnection::connectToBus(address, name);
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            if (probe.isConnected() && probe.interface()->isServiceRegistered(kSecretServiceBusName).value() == present) {
                reached = true;
                break;
            }
            QThread::msleep(50);
        }
    }
    QDBusConnection::disconnectFromBus(name);
    return reached;
}

}  // namespace

PrivateSecretService::PrivateSecretService()
{
    m_address = ProgramSessionBus::address();
    if (m_address.isEmpty()) {
        m_error = QStringLiteral("the test program has no session bus");
        return;
    }
    if (!m_data.isValid()) {
        m_error = QStringLiteral("no temporary folder for the keyring");
        return;
    }
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) m_savedAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());

    // --unlock reads the login keyring's password from standard input and creates the keyring
    // unlocked, without a prompt (an empty password would ask for one). The keyring's files go
    // under the data home, here a folder of this service's own.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_data.path());
    m_keyring = std::make_unique<QProcess>();
    m_keyring->setProcessEnvironment(environment);
    startsAsHelper(*m_keyring);
    m_keyring->start(QStringLiteral("gnome-keyring-daemon"),
                     {QStringLiteral("--foreground"), QStringLiteral("--components=secrets"),
                      QStringLiteral("--unlock")});
    if (!m_keyring->waitForStarted(5000)) {
        m_error = QStringLiteral("gnome-keyring-daemon did not start: ") + m_keyring->errorString();
        return;
    }
    m_keyring->write("pennrook-test");
    m_keyring->waitForBytesWritten(5000);
    m_keyring->closeWriteChannel();

    m_ready = waitForSecretsName(m_address, true);
    if (!m_ready)
        m_error = QStringLiteral("the Secret Service did not appear on the private bus: ") +
                  QString::fromUtf8(m_keyring->readAllStandardError());
}

PrivateSecretService::~PrivateSecretService()
{
    // libsecret keeps the service it found, with a session opened on this keyring, for the life of
    // the process; the next test's keyring is another.
    secret_service_disconnect();
    if (m_keyring && m_keyring->state() != QProcess::NotRunning) {
        m_keyring->terminate();
        if (!m_keyring->waitForFinished(3000)) {
            m_keyring->kill();
            m_keyring->waitForFinished(3000);
        }
        // The next keyring can only take the name once the bus has let this one's go.
        waitForSecretsName(m_address, false);
        // The bus tells the process's own connection of the keyring leaving before it answers this
        // call, so once the events are through, the application's watchers (the session keychain's
        // copy of the token) have heard that the keyring went.
        QDBusConnection::sessionBus().interface()->isServiceRegistered(kSecretServiceBusName);
        QCoreApplication::processEvents();
    }
    if (m_savedAddress) qputenv("DBUS_SESSION_BUS_ADDRESS", *m_savedAddress);
    else qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace testsupport

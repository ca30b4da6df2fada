#include "support/PrivateSecretService.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QThread>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>

namespace testsupport {

namespace {

void stopProcess(QProcess* p)
{
    if (!p || p->state() == QProcess::NotRunning) return;
    p->terminate();
    if (!p->waitForFinished(3000)) {
        p->kill();
        p->waitForFinished(3000);
    }
}

}  // namespace

PrivateSecretService::PrivateSecretService()
{
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        m_savedAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");

    m_bus = std::make_unique<QProcess>();
    m_bus->start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                  QStringLiteral("--print-address=1")});
    if (!m_bus->waitForStarted(5000) || !m_bus->waitForReadyRead(5000)) {
        m_error = QStringLiteral("dbus-daemon did not start: ") + m_bus->errorString();
        return;
    }
    m_address = QString::fromUtf8(m_bus->readLine()).trimmed();
    if (m_address.isEmpty()) {
        m_error = QStringLiteral("dbus-daemon printed no address");
        return;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());

    // --unlock reads the login keyring's password from standard input and creates the keyring
    // unlocked, without a prompt (an empty password would ask for one).
    m_keyring = std::make_unique<QProcess>();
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

    // Ready when the service name is on the bus. A connection of our own, closed afterwards, so the
    // process's default connection is not bound early.
    const QString name = QStringLiteral("pennrook-test-probe");
    {
        QDBusConnection probe = QDBusConnection::connectToBus(m_address, name);
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            if (probe.isConnected() &&
                probe.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value()) {
                m_ready = true;
                break;
            }
            QThread::msleep(50);
        }
    }
    QDBusConnection::disconnectFromBus(name);
    if (!m_ready)
        m_error = QStringLiteral("the Secret Service did not appear on the private bus: ") +
                  QString::fromUtf8(m_keyring->readAllStandardError());
}

PrivateSecretService::~PrivateSecretService()
{
    stopProcess(m_keyring.get());
    stopProcess(m_bus.get());
    if (m_savedAddress) qputenv("DBUS_SESSION_BUS_ADDRESS", *m_savedAddress);
    else qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace testsupport

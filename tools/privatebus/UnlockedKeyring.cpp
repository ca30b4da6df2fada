#include "privatebus/UnlockedKeyring.h"

#include "privatebus/HelperProcess.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QThread>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>

#include <functional>

namespace pennrook::privatebus {

namespace {

const QString kSecretServiceName = QStringLiteral("org.freedesktop.secrets");

// Until the name is on (or gone from) the bus, ten seconds pass, or `goOn` says to give up.
bool waitForSecretServiceNameWhile(const QString& address, bool present, const std::function<bool()>& goOn)
{
    const QString name = QStringLiteral("pennrook-secrets-probe");
    bool reached = false;
    {
        QDBusConnection probe = QDBusConnection::connectToBus(address, name);
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && goOn()) {
            if (probe.isConnected() && probe.interface()->isServiceRegistered(kSecretServiceName).value() == present) {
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

UnlockedKeyring::UnlockedKeyring(const QString& busAddress, const QByteArray& password) : m_address(busAddress)
{
    if (!m_data.isValid()) {
        m_error = QStringLiteral("no temporary folder for the keyring");
        return;
    }
    // --unlock reads the login keyring's password from standard input and creates the keyring
    // unlocked, without a prompt (an empty password would ask for one). The keyring's files go
    // under the data home, here a folder of this service's own.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_data.path());
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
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
    m_keyring->write(password);
    m_keyring->waitForBytesWritten(5000);
    m_keyring->closeWriteChannel();
}

UnlockedKeyring::~UnlockedKeyring() { stop(); }

bool UnlockedKeyring::waitUntilServing()
{
    if (!isStarted()) return false;
    if (waitForSecretServiceNameWhile(m_address, true, [this] { return isRunning(); })) return true;
    m_error = QStringLiteral("the Secret Service did not appear on the private bus: ") +
              QString::fromUtf8(m_keyring->readAllStandardError());
    return false;
}

void UnlockedKeyring::stop()
{
    if (!isRunning()) return;
    m_keyring->terminate();
    if (!m_keyring->waitForFinished(3000)) {
        m_keyring->kill();
        m_keyring->waitForFinished(3000);
    }
}

bool waitForSecretServiceName(const QString& address, bool present)
{
    return waitForSecretServiceNameWhile(address, present, [] { return true; });
}

}  // namespace pennrook::privatebus

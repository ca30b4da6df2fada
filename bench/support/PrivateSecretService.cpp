#include "PrivateSecretService.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QFile>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QThread>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>

#include <csignal>
#include <cstring>

#include <sys/prctl.h>
#include <unistd.h>

namespace pennrook::bench {

namespace {

bool& secretServiceRequested()
{
    static bool requested = false;
    return requested;
}

// The daemons end with the program, however it ends (a crash, a benchmark's abort).
void endsWithProgram(QProcess& process)
{
    const pid_t program = ::getpid();
    process.setChildProcessModifier([program] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != program) ::_exit(127);
    });
}

void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

QByteArray sessionBusConfiguration(const QString& folder)
{
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:dir=" + folder.toUtf8() + "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

}  // namespace

PrivateSecretService::PrivateSecretService()
{
    if (!m_folder.isValid()) {
        m_error = QStringLiteral("no temporary folder for the keyring");
        return;
    }
    const QString configPath = m_folder.filePath(QStringLiteral("bus.conf"));
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly) || config.write(sessionBusConfiguration(m_folder.path())) < 0) {
        m_error = QStringLiteral("cannot write the bus configuration");
        return;
    }
    config.close();

    endsWithProgram(m_bus);
    m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + configPath, QStringLiteral("--nofork"),
                                               QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (!m_bus.waitForStarted(10000)) {
        m_error = QStringLiteral("dbus-daemon did not start: ") + m_bus.errorString();
        return;
    }
    while (!m_bus.canReadLine() && m_bus.waitForReadyRead(30000)) {
    }
    m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
    if (m_address.isEmpty()) {
        m_error = QStringLiteral("dbus-daemon printed no address");
        return;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());

    // --unlock reads the login keyring's password from standard input and makes the keyring
    // unlocked, without a prompt; its files go under a data home of the service's own.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_folder.filePath(QStringLiteral("data")));
    m_keyring.setProcessEnvironment(environment);
    endsWithProgram(m_keyring);
    m_keyring.start(QStringLiteral("gnome-keyring-daemon"), {QStringLiteral("--foreground"),
                                                           QStringLiteral("--components=secrets"),
                                                           QStringLiteral("--unlock")});
    if (!m_keyring.waitForStarted(5000)) {
        m_error = QStringLiteral("gnome-keyring-daemon did not start: ") + m_keyring.errorString();
        return;
    }
    m_keyring.write("pennrook-bench");
    m_keyring.waitForBytesWritten(5000);
    m_keyring.closeWriteChannel();
}

PrivateSecretService::~PrivateSecretService()
{
    stop(m_keyring);
    stop(m_bus);
}

bool PrivateSecretService::waitUntilReady()
{
    if (!m_error.isEmpty()) return false;
    // Over a connection of its own, closed afterwards: the program's default connection is the
    // benchmarks' to make.
    const QString name = QStringLiteral("pennrook-bench-secrets-probe");
    bool ready = false;
    {
        QDBusConnection probe = QDBusConnection::connectToBus(m_address, name);
        QDeadlineTimer deadline(10000);
        while (!ready && !deadline.hasExpired() && m_keyring.state() != QProcess::NotRunning) {
            ready = probe.isConnected() &&
                    probe.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
            if (!ready) QThread::msleep(50);
        }
    }
    QDBusConnection::disconnectFromBus(name);
    if (!ready)
        m_error = QStringLiteral("the Secret Service did not appear on the private bus: ") +
                  QString::fromUtf8(m_keyring.readAllStandardError());
    return ready;
}

bool requestPrivateSecretService()
{
    secretServiceRequested() = true;
    return true;
}

std::unique_ptr<PrivateSecretService> startPrivateSecretServiceIfRequested(int argc, char** argv)
{
    if (!secretServiceRequested()) return nullptr;
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return nullptr;
    return std::make_unique<PrivateSecretService>();
}

}  // namespace pennrook::bench

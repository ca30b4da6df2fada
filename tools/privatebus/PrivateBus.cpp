/*
 * Starts a dbus-daemon on a socket in a temporary folder and hands out connections to it. The
 * constructor writes the configuration, starts the daemon and reads back the address it prints; a
 * step that fails leaves its reason in m_error and returns with m_ready still false. connect()
 * uses that address and records each name, so that the destructor can close those connections
 * before it ends the daemon.
 */
#include "privatebus/PrivateBus.h"

#include "privatebus/HelperProcess.h"

#include <QtCore/QFile>

namespace pennrook::privatebus {

namespace {

int busSerial = 0;

QByteArray busConfiguration(PrivateBus::Kind kind, const QString& folder)
{
    const QByteArray type = kind == PrivateBus::Kind::system ? "system" : "session";
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>" + type + "</type>\n"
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

PrivateBus::PrivateBus(Kind kind) : m_kind(kind)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder for the bus");
        return;
    }
    const QString configPath = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly) || config.write(busConfiguration(kind, m_dir.path())) < 0) {
        m_error = QStringLiteral("cannot write the bus configuration");
        return;
    }
    // Closed before the daemon starts: QFile buffers writes, so until then the daemon could read
    // an empty or partial configuration.
    config.close();

    m_daemon = std::make_unique<QProcess>();
    startsAsHelper(*m_daemon);
    // --nofork keeps the daemon the direct child that m_daemon watches and ends. The configuration
    // names only a folder to listen in, so the socket's full address is known from the line
    // printed on standard output.
    m_daemon->start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--config-file=") + configPath, QStringLiteral("--nofork"),
                     QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (!m_daemon->waitForStarted(10000)) {
        m_error = QStringLiteral("dbus-daemon did not start: ") + m_daemon->errorString();
        return;
    }
    // Generous: a loaded machine may take a while to start a process.
    while (!m_daemon->canReadLine() && m_daemon->waitForReadyRead(30000)) {
    }
    // Empty when the wait above ended without a line, because the daemon exited or the time ran
    // out.
    m_address = QString::fromUtf8(m_daemon->readLine()).trimmed();
    if (m_address.isEmpty()) {
        m_error = QStringLiteral("dbus-daemon printed no address: ") + QString::fromUtf8(m_daemon->readAllStandardError());
        return;
    }
    m_ready = true;
}

PrivateBus::~PrivateBus()
{
    for (const QString& name : std::as_const(m_connections)) QDBusConnection::disconnectFromBus(name);
    // m_daemon is null when the constructor returned before creating it.
    if (m_daemon && m_daemon->state() != QProcess::NotRunning) {
        m_daemon->terminate();
        if (!m_daemon->waitForFinished(5000)) {
            m_daemon->kill();
            m_daemon->waitForFinished(5000);
        }
    }
}

QDBusConnection PrivateBus::connect(const QString& name)
{
    // Connection names are process-wide: two buses in one test must not share one.
    const QString unique = name + QLatin1Char('-') + QString::number(++busSerial) +
                           (m_kind == Kind::system ? QStringLiteral("-system") : QStringLiteral("-session"));
    // The first connect("fake") of the process, on a system bus, records "fake-1-system".
    m_connections.append(unique);
    return QDBusConnection::connectToBus(m_address, unique);
}

}  // namespace pennrook::privatebus

/*
 * Runs the server program as a child process and learns from its standard output which port it
 * took. A start ends any earlier child, passes the last known port (0 at first) and blocks until
 * the line with the server's address arrives. Port and data folder are kept here rather than in
 * the QProcess, which each start makes anew.
 */
#include "support/DevServerProcess.h"
#include "privatebus/HelperProcess.h"
#include "support/TestPaths.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QRegularExpression>

namespace testsupport {

DevServerProcess::DevServerProcess(QString dataDir) : m_dataDir(std::move(dataDir))
{
    if (m_dataDir.isEmpty()) {
        m_ownedDir = std::make_unique<QTemporaryDir>();
        m_dataDir = m_ownedDir->path();
    }
}

// Stopping here ends the child before the members go, so the server is no longer running when
// QTemporaryDir deletes an owned folder.
DevServerProcess::~DevServerProcess() { stop(); }

bool DevServerProcess::start()
{
    stop();
    m_error.clear();
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(devServerPath());
    // Tests sign in often: a low PBKDF2 round count keeps each sign-in fast. Every hash records
    // its own count, so the hashing itself is the same code as with the server's default.
    m_process->setArguments(QStringList{QStringLiteral("--port"), QString::number(m_port), QStringLiteral("--data-dir"),
                                        m_dataDir, QStringLiteral("--password-iterations"), QStringLiteral("1000")} +
                            m_extraArguments);
    // Kept apart, error output cannot break up the line matched below and can still be quoted in
    // m_error.
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    pennrook::privatebus::startsAsHelper(*m_process);
    m_process->start();
    if (!m_process->waitForStarted(10000)) {
        m_error = m_process->errorString();
        return false;
    }
    static const QRegularExpression listening(QStringLiteral("^listening on http://127\\.0\\.0\\.1:(\\d+)"));
    QByteArray out;
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        // One deadline covers all the waits. The wait also fails when the child exits, so a server
        // that dies early does not cost the full 15 seconds.
        if (!m_process->canReadLine() && !m_process->waitForReadyRead(int(deadline.remainingTime()))) break;
        while (m_process->canReadLine()) {
            const QString line = QString::fromUtf8(m_process->readLine()).trimmed();
            const auto m = listening.match(line);
            if (m.hasMatch()) {
                m_port = quint16(m.captured(1).toUInt());
                return true;
            }
        }
    }
    // Read before stop(), which destroys the QProcess along with its unread output.
    m_error = QStringLiteral("devserver did not start: ") + QString::fromUtf8(m_process->readAllStandardError());
    stop();
    return false;
}

void DevServerProcess::stop()
{
    if (!m_process) return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    m_process.reset();
}

bool DevServerProcess::restart()
{
    stop();
    return start();
}

bool DevServerProcess::isRunning() const { return m_process && m_process->state() == QProcess::Running; }

QUrl DevServerProcess::baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }

}  // namespace testsupport

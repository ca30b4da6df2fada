/*
 * Installs the reminders agent for the current user and can also start it directly. Installing
 * asks the bus whether systemd runs, writes the matching service files from templates, then has
 * systemd and the bus read them again, in that order. One command line, built from the agent's and
 * the application's paths, goes into each file and later serves to recognise the files as this
 * program's own. When the agent program is missing, those files are taken away instead.
 */
#include "app/ReminderAgentInstaller.h"

#include "platform/ReminderAgentProtocol.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>
#include <QtDBus/QDBusMessage>

namespace pennrook::app {

namespace {

const QString kUnitName = QStringLiteral("pennrook-reminders.service");

// Paths go into three file formats with three quoting rules (systemd, the bus, desktop entries).
// A path free of the characters any of them treats specially needs nothing but double quotes; a
// path with them is refused rather than escaped three ways.
bool quotable(const QString& path)
{
    // A relative path, the empty one included, is refused, since the files are read by other
    // processes with their own working folder.
    if (!QDir::isAbsolutePath(path)) return false;
    // Spaces pass, as the double quotes hold them: "/opt/My App/agent" is fine, while
    // "/opt/50%/agent" is refused. Codes below 0x20 include the line break, which would end the
    // entry in these line-based files.
    for (const QChar c : path)
        if (c.unicode() < 0x20 || c == u'"' || c == u'\\' || c == u'$' || c == u'`' || c == u'%' || c == u'\'')
            return false;
    return true;
}

QString quoted(const QString& path) { return QLatin1Char('"') + path + QLatin1Char('"'); }

QString resourceText(const QString& name)
{
    QFile file(QStringLiteral(":/agent/") + name);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// Writes `text` unless the file already holds it; the path either way.
std::expected<QString, QString> writeText(const QString& path, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    QFile current(path);
    // An unchanged file is not touched, so running this at every start costs one read per file.
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes) return path;
    current.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return std::unexpected(QStringLiteral("cannot make the folder of ") + path);
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed write
    // leaves the old file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return std::unexpected(path + QStringLiteral(": ") + file.errorString());
    return path;
}

// Takes away a file of ours that names `exec`; another program's file of the same name stays.
void removeIfNaming(const QString& path, const QString& exec)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    // `exec` holds both program paths, so a file written for a copy installed elsewhere does not
    // match and stays.
    const bool ours = QString::fromUtf8(file.readAll()).contains(exec);
    file.close();
    if (ours) QFile::remove(path);
}

// Both parameters are taken by value because the coroutine outlives the caller's expression while
// it waits, 10 seconds at most. A failure comes back as an error message, not as an exception.
QCoro::Task<QDBusMessage> callBus(QDBusConnection bus, QDBusMessage message)
{
    QDBusPendingCall pending = bus.asyncCall(message, 10000);
    co_return co_await pending;
}

}  // namespace

// Gives the paths of all files in place, also those that already held the right text, or the first
// error. Files written before an error stay, and a later run passes over them unchanged.
std::expected<QStringList, QString> ReminderAgentFiles::write() const
{
    if (!quotable(agentProgram) || !quotable(appProgram))
        return std::unexpected(QStringLiteral("a program path the service files cannot hold: ") + agentProgram);
    // For example "/opt/p/agent" --app "/opt/p/app", with the quotes part of the text.
    const QString exec = quoted(agentProgram) + QStringLiteral(" --app ") + quoted(appProgram);
    const QString activationPath = dataHome + QStringLiteral("/dbus-1/services/org.pennrook.Reminders.service");
    const QString unitFolder = configHome + QStringLiteral("/systemd/user");
    const QString unitPath = unitFolder + QLatin1Char('/') + kUnitName;
    const QString wantsLink = unitFolder + QStringLiteral("/default.target.wants/") + kUnitName;
    const QString autostartPath = configHome + QStringLiteral("/autostart/pennrook-reminders.desktop");
    // Files that name a program no longer there would have the bus or the session try to start it,
    // so they go before the error is returned.
    if (const QFileInfo program(agentProgram); !program.isFile() || !program.isExecutable()) {
        removeIfNaming(activationPath, exec);
        removeIfNaming(autostartPath, exec);
        if (QFileInfo(unitPath).exists()) {
            removeIfNaming(unitPath, exec);
            // The link goes only when the unit was really removed; a unit that names another
            // command keeps both its file and its link.
            if (!QFileInfo::exists(unitPath)) QFile::remove(wantsLink);
        }
        return std::unexpected(QStringLiteral("no reminders agent at ") + agentProgram);
    }
    QStringList written;

    QString activation = resourceText(QStringLiteral("org.pennrook.Reminders.service.in"));
    activation.replace(QStringLiteral("@AGENT_EXEC@"), exec);
    // With the SystemdService line the bus leaves the start to the systemd unit; without it the
    // bus runs the command itself.
    activation.replace(QStringLiteral("@SYSTEMD_SERVICE@"), systemd ? QStringLiteral("SystemdService=") + kUnitName : QString());
    auto done = writeText(activationPath, activation);
    if (!done) return std::unexpected(done.error());
    written.append(*done);

    if (systemd) {
        QString unit = resourceText(QStringLiteral("pennrook-reminders.service.in"));
        unit.replace(QStringLiteral("@AGENT_EXEC@"), exec);
        done = writeText(unitPath, unit);
        if (!done) return std::unexpected(done.error());
        written.append(*done);
        // What enabling the unit makes: a link in the session target's wants.
        if (!QFileInfo(wantsLink).isSymLink()) {
            QDir().mkpath(QFileInfo(wantsLink).absolutePath());
            // The target is relative to the link's own folder: from default.target.wants, ".."
            // leads back to the folder that holds the unit.
            if (!QFile::link(QStringLiteral("../") + kUnitName, wantsLink))
                return std::unexpected(QStringLiteral("cannot enable the unit at ") + wantsLink);
        }
        written.append(wantsLink);
    } else {
        // Without systemd a desktop autostart entry takes the unit's place and starts the agent at
        // login.
        QString entry = resourceText(QStringLiteral("pennrook-reminders.desktop.in"));
        entry.replace(QStringLiteral("@AGENT_EXEC@"), exec);
        done = writeText(autostartPath, entry);
        if (!done) return std::unexpected(done.error());
        written.append(*done);
    }
    return written;
}

ReminderAgentFiles ReminderAgentFiles::forThisProgram(bool systemd)
{
    ReminderAgentFiles files;
    files.agentProgram = platform::reminderAgentProgram();
    files.appProgram = QCoreApplication::applicationFilePath();
    files.configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    files.dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    files.systemd = systemd;
    return files;
}

QCoro::Task<> installReminderAgent(QDBusConnection bus)
{
    if (!bus.isConnected()) co_return;
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    ask << QStringLiteral("org.freedesktop.systemd1");
    const QDBusMessage answer = co_await callBus(bus, ask);
    // An error reply or an empty answer counts as no systemd, which selects the autostart entry.
    const bool systemd = answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty() &&
                         answer.arguments().constFirst().toBool();
    const auto written = ReminderAgentFiles::forThisProgram(systemd).write();
    if (!written) {
        qWarning("Pennrook: the reminders agent is not installed: %s", qPrintable(written.error()));
        co_return;
    }
    if (systemd) {
        // systemd must read the new unit before the bus learns of an activation file that refers
        // to it. The replies to both reloads are not looked at.
        const QDBusMessage reload = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.systemd1"), QStringLiteral("/org/freedesktop/systemd1"),
                                                                   QStringLiteral("org.freedesktop.systemd1.Manager"), QStringLiteral("Reload"));
        co_await callBus(bus, reload);
    }
    const QDBusMessage reread = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                               QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReloadConfig"));
    co_await callBus(bus, reread);
}

bool startReminderAgentProcess()
{
    // Only the two program paths are used here, so the systemd flag does not matter.
    const ReminderAgentFiles files = ReminderAgentFiles::forThisProgram(false);
    if (!platform::reminderAgentInstalled()) return false;
    // The arguments go as a list without a shell, so the paths need no quoting. Detached, the
    // agent keeps running after the application quits.
    return QProcess::startDetached(files.agentProgram, {QStringLiteral("--app"), files.appProgram});
}

}  // namespace pennrook::app

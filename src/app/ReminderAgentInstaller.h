#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtDBus/QDBusConnection>

#include <expected>

namespace pennrook::app {

// Puts the reminders agent in the hands of the user's service manager, in the user's own folders,
// with the real paths of the agent and of this program:
// - always the bus's activation file (~/.local/share/dbus-1/services/org.pennrook.Reminders.service),
//   so the first call of the application starts the agent;
// - with a systemd user manager, a user unit (~/.config/systemd/user/pennrook-reminders.service),
//   enabled for the session (default.target.wants), which the activation file names, so systemd
//   runs the agent at every login and restarts it when it fails;
// - without one, an autostart entry (~/.config/autostart/pennrook-reminders.desktop), so the
//   desktop starts it at login.
// A file already holding the same text is left alone. Nothing is written while the agent is not
// there to be started: files naming a program that is missing make the bus fail every hand-over,
// so those this program wrote for that path before are taken away again.
struct ReminderAgentFiles {
    QString agentProgram;  // absolute path of pennrook-reminders
    QString appProgram;    // absolute path of this program: what a click starts
    QString configHome;    // ~/.config
    QString dataHome;      // ~/.local/share
    bool systemd = false;  // a systemd user manager runs the session

    // The files for these paths: the paths written or already in place, or why nothing was written
    // (no agent program at its path, a program path the service files cannot quote safely, a folder
    // or file that could not be written).
    std::expected<QStringList, QString> write() const;

    // The agent beside this program, this program, and the user's folders.
    static ReminderAgentFiles forThisProgram(bool systemd);
};

// Writes the files (asking the bus whether a systemd user manager runs) and asks the service
// manager and the bus to read their folders again. Failures are logged: reminders then wait for
// an agent started some other way.
QCoro::Task<> installReminderAgent(QDBusConnection bus);

// Starts the agent beside this program by hand (where nothing could start it); true when it started.
bool startReminderAgentProcess();

}  // namespace pennrook::app

// pennrook-reminders: the user's reminders agent. Started by the user's service manager (a systemd
// user unit, D-Bus activation, or the desktop's autostart), it shows the reminders the application
// handed it at their time, whether or not the application runs.
//
//   pennrook-reminders [--app PROGRAM]
//
// PROGRAM is what a click starts when the application does not run (the application writes its own
// path there when it installs the agent's files).

#include "agent/ReminderAgent.h"

#include "platform/AppConfig.h"
#include "platform/CoreDumps.h"
#include "platform/QuitWithBus.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QCoreApplication>
#include <QtCore/QStandardPaths>

#include <cstdio>

using namespace pennrook;

int main(int argc, char** argv)
{
    // The bills it reminds of stay out of core dumps.
    platform::keepOutOfCoreDumps();
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pennrook-reminders"));
    QCommandLineParser parser;
    const QCommandLineOption appOption(QStringLiteral("app"), QStringLiteral("The program a click starts."),
                                       QStringLiteral("program"));
    parser.addOption(appOption);
    parser.addHelpOption();
    parser.process(application);

    const QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected()) {
        std::fprintf(stderr, "pennrook-reminders: no session bus\n");
        return 1;
    }
    platform::DesktopNotifications notifications(session, QStringLiteral("Pennrook"), platform::AppConfig::applicationId());
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/pennrook-reminders");
    agent::ReminderAgent reminders(session, notifications, platform::Timers::system(), agent::ReminderStore(folder),
                                   parser.value(appOption));
    reminders.watchSleep(QDBusConnection::systemBus());
    if (!reminders.start()) {
        std::fprintf(stderr, "pennrook-reminders: another agent holds %s\n", platform::ReminderAgentBus::kService);
        return 1;
    }
    // The session ends, the bus goes: nothing can reach the agent any more, and it ends with it.
    const platform::QuitWithBus endsWithSession(session);
    return application.exec();
}

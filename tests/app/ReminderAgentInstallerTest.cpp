#include "app/ReminderAgentInstaller.h"

#include "support/TempHome.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

namespace reminderAgentInstallerTest {

using pennrook::app::ReminderAgentFiles;

namespace {

QString textOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The programs' folder, with a space in its name, inside the home.
QString programsIn(const testsupport::TempHome& home) { return home.path() + QStringLiteral("/opt/pennrook 1/bin"); }

// An executable agent beside the program, as an installation puts it.
void installAgent(const testsupport::TempHome& home)
{
    ASSERT_TRUE(QDir().mkpath(programsIn(home)));
    QFile agent(programsIn(home) + QStringLiteral("/pennrook-reminders"));
    ASSERT_TRUE(agent.open(QIODevice::WriteOnly));
    agent.write("#!/bin/sh\n");
    agent.close();
    ASSERT_TRUE(agent.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

ReminderAgentFiles filesIn(const testsupport::TempHome& home, bool systemd)
{
    ReminderAgentFiles files;
    files.agentProgram = programsIn(home) + QStringLiteral("/pennrook-reminders");
    files.appProgram = programsIn(home) + QStringLiteral("/Pennrook");
    files.configHome = home.configHome();
    files.dataHome = home.dataHome();
    files.systemd = systemd;
    return files;
}

QString execOf(const testsupport::TempHome& home)
{
    return QStringLiteral("\"%1/pennrook-reminders\" --app \"%1/Pennrook\"").arg(programsIn(home));
}

QString activationIn(const testsupport::TempHome& home)
{
    return home.dataHome() + QStringLiteral("/dbus-1/services/org.pennrook.Reminders.service");
}

}  // namespace

// With a systemd user manager the bus hands activation to an enabled unit; without one the bus
// starts the agent itself and the desktop starts it at login. Both name the real programs.
TEST(ReminderAgentInstaller, WritesTheServiceManagersFilesWithTheRealProgramPaths)
{
    for (const bool systemd : {true, false}) {
        testsupport::TempHome home;
        installAgent(home);
        const QString kExec = execOf(home);
        const auto written = filesIn(home, systemd).write();
        ASSERT_TRUE(written) << written.error().toStdString();

        const QString activation = textOf(activationIn(home));
        EXPECT_TRUE(activation.contains(QStringLiteral("Name=org.pennrook.Reminders\n")));
        EXPECT_TRUE(activation.contains(QStringLiteral("Exec=") + kExec + QLatin1Char('\n'))) << activation.toStdString();
        EXPECT_EQ(activation.contains(QStringLiteral("SystemdService=pennrook-reminders.service")), systemd);

        const QString unitPath = home.configHome() + QStringLiteral("/systemd/user/pennrook-reminders.service");
        const QString link = home.configHome() + QStringLiteral("/systemd/user/default.target.wants/pennrook-reminders.service");
        const QString autostart = home.configHome() + QStringLiteral("/autostart/pennrook-reminders.desktop");
        if (systemd) {
            const QString unit = textOf(unitPath);
            EXPECT_TRUE(unit.contains(QStringLiteral("ExecStart=") + kExec + QLatin1Char('\n')));
            EXPECT_TRUE(unit.contains(QStringLiteral("BusName=org.pennrook.Reminders")));
            EXPECT_EQ(QFileInfo(link).symLinkTarget(), QFileInfo(unitPath).absoluteFilePath());
            EXPECT_FALSE(QFileInfo::exists(autostart));
        } else {
            EXPECT_TRUE(textOf(autostart).contains(QStringLiteral("Exec=") + kExec + QLatin1Char('\n')));
            EXPECT_FALSE(QFileInfo::exists(unitPath));
        }
        // Again: nothing to change, nothing fails.
        EXPECT_TRUE(filesIn(home, systemd).write());
    }
}

// A path the three file formats would read differently is refused instead of being written.
TEST(ReminderAgentInstaller, RefusesProgramPathsTheServiceFilesCannotHold)
{
    testsupport::TempHome home;
    for (const char* path : {"/opt/a\"b/pennrook-reminders", "/opt/%h/pennrook-reminders", "/opt/$HOME/pennrook-reminders",
                             "/opt/a\nExecStartPre=/bin/true/pennrook-reminders", "relative/pennrook-reminders"}) {
        ReminderAgentFiles files = filesIn(home, true);
        files.agentProgram = QString::fromUtf8(path);
        EXPECT_FALSE(files.write()) << path;
    }
    EXPECT_FALSE(QFileInfo::exists(activationIn(home)));
}

// Without the agent beside the program nothing names it: the bus would fail every hand-over trying
// to start a program that is not there. Files an earlier installation wrote for it go; another
// program's file of the same name stays.
TEST(ReminderAgentInstaller, WritesNothingWhileTheAgentIsMissingAndTakesBackWhatNamedIt)
{
    for (const bool systemd : {true, false}) {
        testsupport::TempHome home;
        EXPECT_FALSE(filesIn(home, systemd).write());
        EXPECT_FALSE(QFileInfo::exists(activationIn(home)));
        EXPECT_FALSE(QFileInfo::exists(home.configHome() + QStringLiteral("/systemd/user/pennrook-reminders.service")));
        EXPECT_FALSE(QFileInfo::exists(home.configHome() + QStringLiteral("/autostart/pennrook-reminders.desktop")));

        installAgent(home);
        const auto written = filesIn(home, systemd).write();
        ASSERT_TRUE(written) << written.error().toStdString();
        ASSERT_TRUE(QFile::remove(programsIn(home) + QStringLiteral("/pennrook-reminders")));
        EXPECT_FALSE(filesIn(home, systemd).write());
        for (const QString& path : *written) EXPECT_FALSE(QFileInfo(path).exists() || QFileInfo(path).isSymLink()) << path.toStdString();

        QFile other(activationIn(home));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("[D-BUS Service]\nName=org.pennrook.Reminders\nExec=/usr/bin/pennrook-reminders\n");
        other.close();
        EXPECT_FALSE(filesIn(home, systemd).write());
        EXPECT_TRUE(QFileInfo::exists(activationIn(home)));
    }
}

}  // namespace reminderAgentInstallerTest

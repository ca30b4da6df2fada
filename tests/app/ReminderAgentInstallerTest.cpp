#include "app/ReminderAgentInstaller.h"

#include "support/TempHome.h"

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

ReminderAgentFiles filesIn(const testsupport::TempHome& home, bool systemd)
{
    ReminderAgentFiles files;
    files.agentProgram = QStringLiteral("/opt/pennrook 1/bin/pennrook-reminders");
    files.appProgram = QStringLiteral("/opt/pennrook 1/bin/Pennrook");
    files.configHome = home.configHome();
    files.dataHome = home.dataHome();
    files.systemd = systemd;
    return files;
}

const QString kExec = QStringLiteral("\"/opt/pennrook 1/bin/pennrook-reminders\" --app \"/opt/pennrook 1/bin/Pennrook\"");

}  // namespace

// With a systemd user manager the bus hands activation to an enabled unit; without one the bus
// starts the agent itself and the desktop starts it at login. Both name the real programs.
TEST(ReminderAgentInstaller, WritesTheServiceManagersFilesWithTheRealProgramPaths)
{
    for (const bool systemd : {true, false}) {
        testsupport::TempHome home;
        const auto written = filesIn(home, systemd).write();
        ASSERT_TRUE(written) << written.error().toStdString();

        const QString activation = textOf(home.dataHome() + QStringLiteral("/dbus-1/services/org.pennrook.Reminders.service"));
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
    EXPECT_FALSE(QFileInfo::exists(home.dataHome() + QStringLiteral("/dbus-1/services/org.pennrook.Reminders.service")));
}

}  // namespace reminderAgentInstallerTest

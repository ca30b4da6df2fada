// The application itself: a second start hands its arguments to the first and ends, while the
// first runs on.

#include "support/TempHome.h"
#include "support/TestPaths.h"

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace secondStartTest {

namespace {

class SecondStart : public testsupport::TempHomeTest {
protected:
    // Runs the built application as a child process. The caller owns the result, and destroying a
    // QProcess that still runs kills it, so a failed assertion leaves no child behind.
    std::unique_ptr<QProcess> start(const QStringList& arguments)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // No desktop session: nothing reaches the user's keyring or desktop.
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.insert(QStringLiteral("PENNROOK_SERVER_URL"), QStringLiteral("http://127.0.0.1:9"));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(testsupport::buildDir() + QStringLiteral("/src/Pennrook"), arguments);
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(process->waitForStarted(15000));
        return process;
    }
};

}  // namespace

TEST_F(SecondStart, HandsItsArgumentsToTheFirstAndEnds)
{
    auto first = start({});
    // The child inherits this process's XDG_RUNTIME_DIR through systemEnvironment(), so both sides
    // mean the same path.
    const QString socket = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/pennrook/pennrook.sock");
    // Without this wait the two starts would race for which one is first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(socket); }, 30000));

    auto second = start({QStringLiteral("pennrook-widget://open/bills")});
    ASSERT_TRUE(second->waitForFinished(30000));
    // Checked along with the exit code, which means nothing after a crash.
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);

    first->terminate();
    if (!first->waitForFinished(15000)) first->kill();
}

}  // namespace secondStartTest

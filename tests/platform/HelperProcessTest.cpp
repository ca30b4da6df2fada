/*
 * Starts real sleep processes through startsAsHelper and checks under /proc what becomes of them:
 * which descriptors a helper holds, and whether it outlives the program that started it. The first
 * check looks for the link target of a pipe opened beforehand among the helper's own descriptors.
 * The second starts the helper inside a death test, whose process leaves the helper's process id
 * in a file for the parent to poll.
 */
#include "privatebus/HelperProcess.h"
#include "support/DeathTests.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include <gtest/gtest.h>

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace helperProcessTest {

namespace {

// Empty when the link cannot be read. readlink adds no terminating zero, so the text is built from
// the returned length.
QString linkTarget(const QString& path)
{
    char target[256];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    return length < 0 ? QString() : QString::fromLocal8Bit(target, length);
}

// Running, as opposed to gone or a zombie that nobody collected yet.
bool isRunning(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    const QByteArray fields = status.readAll();
    // The command name stands in parentheses and may itself hold ") ", so the last one counts: "12
    // (sleep) S 1" gives "S".
    const qsizetype state = fields.lastIndexOf(") ");
    return state >= 0 && fields.mid(state + 2, 1) != "Z";
}

}  // namespace

TEST(HelperProcess, HoldsNoDescriptorOfTheProgramsButItsStandardOnes)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);  // without close-on-exec, like a death test's status pipe
    const QString pipe = linkTarget(QStringLiteral("/proc/self/fd/%1").arg(ends[1]));
    ASSERT_TRUE(pipe.startsWith(QStringLiteral("pipe:"))) << pipe.toStdString();

    QProcess helper;
    pennrook::privatebus::startsAsHelper(helper);
    helper.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(helper.waitForStarted(10000)) << helper.errorString().toStdString();
    const QString held = QStringLiteral("/proc/%1/fd").arg(helper.processId());
    QStringList targets;
    // QDir::System keeps entries that lead to pipes; without it an inherited pipe would go
    // unlisted and unnoticed.
    for (const QString& fd : QDir(held).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        targets.append(linkTarget(held + u'/' + fd));
    EXPECT_FALSE(targets.isEmpty());
    EXPECT_FALSE(targets.contains(pipe)) << targets.join(u' ').toStdString();

    // What a death test waits for: the pipe ends as soon as the program closed its own end.
    ::close(ends[1]);
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    // Zero means that no write end is left; if the helper held one, the non-blocking read would
    // give -1 instead of waiting.
    char byte = 0;
    EXPECT_EQ(::read(ends[0], &byte, 1), 0);
    ::close(ends[0]);

    helper.kill();
    helper.waitForFinished(10000);
}

TEST(HelperProcess, EndsWithAProgramThatEndsWithoutCleaningUp)
{
    // This style runs the test body anew in the child, where dir is another directory, so both
    // sides need the parent's path.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pidFile =
        testsupport::handedToDeathTest("PENNROOK_TEST_HELPER_PID_FILE", dir.filePath(QStringLiteral("helper.pid")));
    const auto startAHelperAndExit = [&pidFile] {
        auto* helper = new QProcess;  // never stopped: the program exits without unwinding
        pennrook::privatebus::startsAsHelper(*helper);
        helper->start(QStringLiteral("sleep"), {QStringLiteral("60")});
        if (!helper->waitForStarted(10000)) ::_exit(1);
        QFile file(pidFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::number(helper->processId())) <= 0) ::_exit(2);
        file.close();
        ::_exit(0);
    };
    EXPECT_EXIT(startAHelperAndExit(), ::testing::ExitedWithCode(0), "");

    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const qint64 pid = file.readAll().toLongLong();
    // An empty or unreadable number gives 0, which kill would take as the whole process group.
    ASSERT_GT(pid, 0);
    QDeadlineTimer deadline(10000);
    while (isRunning(pid) && !deadline.hasExpired()) QThread::msleep(20);
    EXPECT_FALSE(isRunning(pid));
    if (isRunning(pid)) ::kill(pid_t(pid), SIGKILL);
}

}  // namespace helperProcessTest

// One application per user: the second start hands its arguments to the first over a socket in a
// folder only the user can enter.

#include "platform/SingleInstance.h"
#include "support/TempHome.h"

#include <QCoro/QCoroTask>
#include <QtCore/QFileInfo>
#include <QtNetwork/QLocalSocket>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace singleInstanceTest {

using pennrook::platform::SingleInstance;

namespace {

template <class T>
T run(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}

class SingleInstanceTest : public testsupport::TempHomeTest {};

}  // namespace

TEST_F(SingleInstanceTest, TheSecondStartForwardsItsArgumentsToTheFirst)
{
    SingleInstance first;
    auto role = run(first.start({}));
    ASSERT_TRUE(role.has_value()) << role.error().toStdString();
    EXPECT_EQ(*role, SingleInstance::Role::primary);

    QSignalSpy received(&first, &SingleInstance::argumentsReceived);
    SingleInstance second;
    const QStringList arguments{QStringLiteral("pennrook-widget://open/bills"), QStringLiteral("two words"), QString()};
    role = run(second.start(arguments));
    ASSERT_TRUE(role.has_value());
    EXPECT_EQ(*role, SingleInstance::Role::forwarded);
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.count() == 1; }, 10000));
    EXPECT_EQ(received.first().first().toStringList(), arguments);
}

TEST_F(SingleInstanceTest, TheFolderIsTheUsersOwnAndALeftoverSocketIsReplaced)
{
    const auto folder = SingleInstance::runtimeFolder();
    ASSERT_TRUE(folder.has_value());
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(*folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A folder others could enter is closed to them first.
    ::chmod(QFile::encodeName(*folder).constData(), 0755);
    ASSERT_TRUE(SingleInstance::runtimeFolder().has_value());
    ASSERT_EQ(::lstat(QFile::encodeName(*folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A socket file left by a crashed instance does not stop the next start.
    QFile leftover(*folder + QStringLiteral("/pennrook.sock"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    SingleInstance next;
    auto role = run(next.start({}));
    ASSERT_TRUE(role.has_value()) << role.error().toStdString();
    EXPECT_EQ(*role, SingleInstance::Role::primary);
}

TEST_F(SingleInstanceTest, AMessageThatIsNotOursIsDropped)
{
    SingleInstance first;
    ASSERT_TRUE(run(first.start({})).has_value());
    QSignalSpy received(&first, &SingleInstance::argumentsReceived);
    QLocalSocket socket;
    socket.connectToServer(first.socketPath());
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write(QByteArray(64, 'x'));
    socket.flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 5000));
    EXPECT_EQ(received.count(), 0);
}

}  // namespace singleInstanceTest

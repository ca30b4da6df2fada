// One application per user: the second start hands its arguments to the first over a socket in a
// folder only the user can enter.

#include "platform/SingleInstance.h"
#include "support/TempHome.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDataStream>
#include <QtCore/QFileInfo>
#include <QtNetwork/QLocalSocket>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace singleInstanceTest {

using pennrook::platform::SingleInstance;
using pennrook::platform::SingleInstanceError;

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
    ASSERT_TRUE(role.has_value()) << role.error().message().toStdString();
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
    ASSERT_TRUE(role.has_value()) << role.error().message().toStdString();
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

TEST_F(SingleInstanceTest, WithNobodyListeningTheStartDecidesWithoutWaiting)
{
    // No socket at all, then a socket file nobody listens on: both are known inside the call, so
    // the start is decided before the event loop runs once.
    SingleInstance first;
    auto alone = first.start({});
    ASSERT_TRUE(alone.isReady());
    EXPECT_EQ(QCoro::waitFor(std::move(alone)), SingleInstance::Role::primary);

    SingleInstance other(QStringLiteral("other.sock"));
    QFile leftover(SingleInstance::runtimeFolder().value() + QStringLiteral("/other.sock"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    auto afterCrash = other.start({});
    ASSERT_TRUE(afterCrash.isReady());
    EXPECT_EQ(QCoro::waitFor(std::move(afterCrash)), SingleInstance::Role::primary);
}

TEST_F(SingleInstanceTest, ArgumentsThatCannotBeHandedOverEndTheStartAndTheInstanceKeepsItsSocket)
{
    SingleInstance first;
    ASSERT_EQ(run(first.start({})), SingleInstance::Role::primary);
    QSignalSpy received(&first, &SingleInstance::argumentsReceived);

    SingleInstance second;
    const QString longLink = QStringLiteral("pennrook-widget://open/") + QString(40 * 1024, QLatin1Char('x'));
    const auto refused = run(second.start({longLink}));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().kind, SingleInstanceError::Kind::notHandedOver);

    // The first instance still answers on its socket: the next start is handed over to it.
    SingleInstance third;
    EXPECT_EQ(run(third.start({QStringLiteral("pennrook-widget://open/bills")})), SingleInstance::Role::forwarded);
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.count() == 1; }, 10000));
    EXPECT_EQ(received.first().first().toStringList(), QStringList{QStringLiteral("pennrook-widget://open/bills")});
}

TEST_F(SingleInstanceTest, ABusySocketIsNeverReplaced)
{
    // A listener that takes no connection and whose queue is full: somebody is there.
    const QString path = SingleInstance::runtimeFolder().value() + QStringLiteral("/busy.sock");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    struct stat before {};
    ASSERT_EQ(::lstat(native.constData(), &before), 0);
    std::vector<int> queued;
    for (int i = 0; i < 16; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        queued.push_back(fd);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) break;
    }

    SingleInstance start(QStringLiteral("busy.sock"));
    const auto role = run(start.start({QStringLiteral("pennrook-widget://open/bills")}));
    ASSERT_FALSE(role.has_value());
    EXPECT_EQ(role.error().kind, SingleInstanceError::Kind::notHandedOver);
    // Still the listener's own socket, untouched.
    struct stat after {};
    ASSERT_EQ(::lstat(native.constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    for (const int q : queued) ::close(q);
    ::close(listener);
}

TEST_F(SingleInstanceTest, ConnectionsThatSendTooLittleOrWhatCannotBeReadAreClosed)
{
    SingleInstance first;
    ASSERT_EQ(run(first.start({})), SingleInstance::Role::primary);
    QSignalSpy received(&first, &SingleInstance::argumentsReceived);

    // A text of an odd number of bytes can never be read, whatever follows: closed at once.
    QByteArray odd;
    {
        QDataStream out(&odd, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << quint32(0x504E524B) << quint32(1) << quint32(1) << quint32(3);
        out.writeRawData("abc", 3);
    }
    QLocalSocket oddSender;
    oddSender.connectToServer(first.socketPath());
    ASSERT_TRUE(oddSender.waitForConnected(5000));
    oddSender.write(odd);
    oddSender.flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return oddSender.state() == QLocalSocket::UnconnectedState; }, 1000));

    // Connections that stay silent: only a few are held, the rest closed on arrival, and the held
    // ones go once they have been idle for a while.
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    for (int i = 0; i < SingleInstance::kMaxOpenConnections + 4; ++i) {
        silent.push_back(std::make_unique<QLocalSocket>());
        silent.back()->connectToServer(first.socketPath());
        ASSERT_TRUE(silent.back()->waitForConnected(5000));
    }
    const auto closed = [&] {
        return std::count_if(silent.begin(), silent.end(),
                             [](const auto& s) { return s->state() == QLocalSocket::UnconnectedState; });
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed() == 4; }, 1000));
    EXPECT_EQ(first.openConnections(), SingleInstance::kMaxOpenConnections);
    const int idleMs = int(SingleInstance::kConnectionIdleTimeout.count());
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed() == qsizetype(silent.size()); }, idleMs * 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.openConnections() == 0; }, 1000));

    // A half-sent message is closed the same way; a whole one still arrives afterwards.
    QLocalSocket halfSender;
    halfSender.connectToServer(first.socketPath());
    ASSERT_TRUE(halfSender.waitForConnected(5000));
    halfSender.write(odd.left(10));
    halfSender.flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return halfSender.state() == QLocalSocket::UnconnectedState; }, idleMs * 3));
    SingleInstance later;
    EXPECT_EQ(run(later.start({QStringLiteral("x")})), SingleInstance::Role::forwarded);
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.count() == 1; }, 10000));
    EXPECT_EQ(received.first().first().toStringList(), QStringList{QStringLiteral("x")});
}

}  // namespace singleInstanceTest

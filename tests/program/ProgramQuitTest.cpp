// The program itself, started as a user starts it with an account signed in: quitting it ends the
// process at once, with the account's files on the disk. Every worker of the program (the static
// ones among them) has stopped with the application object, so nothing waits at the exit for a
// thread that can no longer be reached.

#include "platform/SessionKeychain.h"
#include "platform/JsonReader.h"
#include "privatebus/HelperProcess.h"
#include "server/APIClient.h"
#include "server/LocalAccountStorage.h"
#include "server/SessionStore.h"
#include "shared/WidgetContainer.h"
#include "store/CacheFile.h"
#include "support/DevServerProcess.h"
#include "support/PrivateSecretService.h"
#include "support/TempHome.h"
#include "support/TestPaths.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QProcess>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace programQuitTest {

using namespace pennrook;

namespace {

bool isWholeJson(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QJsonParseError error;
    QJsonDocument::fromJson(file.readAll(), &error);
    return error.error == QJsonParseError::NoError;
}

class ProgramQuit : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(secrets.isReady()) << secrets.error().toStdString();
        server.setExtraArguments({QStringLiteral("--test-mode")});
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        // Signed up at an earlier start: the token is in the keyring, the account is the active one.
        server::APIClient client(server.baseUrl(), platform::SessionKeychain::shared());
        server::SessionStore session(client);
        const auto registered = QCoro::waitFor(session.registerAccount(
            QStringLiteral("quit@example.com"), QStringLiteral("quitter"), QStringLiteral("correct horse")));
        ASSERT_TRUE(registered) << registered.error().describe().toStdString();
    }

    void start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), secrets.busAddress());
        env.insert(QStringLiteral("PENNROOK_SERVER_URL"), server.baseUrl().toString());
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        pennrook::privatebus::startsAsHelper(program);
        program.start(testsupport::buildDir() + QStringLiteral("/src/Pennrook"), {});
        ASSERT_TRUE(program.waitForStarted(15000));
    }

    void TearDown() override
    {
        if (program.state() == QProcess::NotRunning) return;
        program.kill();
        program.waitForFinished(5000);
    }

    testsupport::TempHome home;
    testsupport::PrivateSecretService secrets;
    testsupport::DevServerProcess server;
    QProcess program;
};

}  // namespace

TEST_F(ProgramQuit, QuittingEndsTheProcessWithItsFilesWritten)
{
    const QString cacheFile = QDir(server::LocalAccountStorage::accountDirectory()).filePath(store::kCacheFileName);
    const std::optional<QString> snapshot = shared::widgetSnapshotPath();
    ASSERT_TRUE(snapshot);
    start();
    // The account is bound: its document and the widgets' snapshot are on the disk.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(cacheFile) && QFileInfo::exists(*snapshot); }, 60000))
        << "the signed-in program wrote neither its cache file nor the widget snapshot";

    // The session's end asks the program to quit, as File › Quit does.
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(1000)) << "the program is still running a second after it was asked to quit";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(isWholeJson(cacheFile));
    EXPECT_TRUE(isWholeJson(*snapshot));
}

}  // namespace programQuitTest

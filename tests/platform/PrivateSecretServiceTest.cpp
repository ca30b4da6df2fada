/*
 * Runs the secret-tool program twice against a private secret service: the first run stores a
 * secret under two attributes, the second looks it up by the same two. The test stops before the
 * lookup if the service is not ready or the store fails.
 */
#include "support/PrivateSecretService.h"
#include "support/TempHome.h"

#include <QtCore/QProcess>

#include <gtest/gtest.h>

namespace privateSecretServiceTest {

// The harness itself: a secret stored on the private service reads back, and nothing reaches the
// user's own keyring.
TEST(PrivateSecretService, StoresAndLooksUpASecret)
{
    // Declared before the service so that it outlives it: locals are destroyed in reverse order.
    testsupport::TempHome home;
    testsupport::PrivateSecretService service;
    ASSERT_TRUE(service.isReady()) << service.error().toStdString();

    QProcess store;
    store.start(QStringLiteral("secret-tool"), {QStringLiteral("store"), QStringLiteral("--label=test"),
                                                QStringLiteral("service"), QStringLiteral("pennrook.test"),
                                                QStringLiteral("account"), QStringLiteral("probe")});
    ASSERT_TRUE(store.waitForStarted());
    store.write("s3cret");
    // secret-tool reads the secret from its standard input up to the end, so with the channel left
    // open it would wait until the ten seconds run out.
    store.closeWriteChannel();
    ASSERT_TRUE(store.waitForFinished(10000));
    ASSERT_EQ(store.exitCode(), 0) << store.readAllStandardError().toStdString();

    QProcess lookup;
    lookup.start(QStringLiteral("secret-tool"), {QStringLiteral("lookup"), QStringLiteral("service"),
                                                 QStringLiteral("pennrook.test"), QStringLiteral("account"),
                                                 QStringLiteral("probe")});
    ASSERT_TRUE(lookup.waitForFinished(10000));
    EXPECT_EQ(lookup.readAllStandardOutput(), QByteArray("s3cret"));
}

}  // namespace privateSecretServiceTest

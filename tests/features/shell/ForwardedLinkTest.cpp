// A link handed to a second start of the application reaches the running one and opens its place
// there; the second start ends.

#include "app/AppModel.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "platform/SingleInstance.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "store/AppDataStore.h"
#include "support/TempHome.h"
#include "support/TestPaths.h"

#include <QCoro/QCoroTask>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace forwardedLinkTest {

using namespace pennrook;

namespace {

// Starts the built application as a child process while this process holds the primary role, and
// follows the child's arguments through argumentsReceived and openArguments to the model's page
// and focused card. The document must be shown, the role taken and the signal connected before the
// child starts, or the link could arrive with nothing to open it.
class ForwardedLink : public testsupport::TempHomeTest {
protected:
    // The test's demonstration store goes after its model, still with this client and keychain.
    void TearDown() override
    {
        // The model is local to the test body and already destroyed here, while the fixture's
        // members live until TearDown returns. Waiting for the count to reach zero keeps them
        // alive for the retiring store.
        EXPECT_TRUE(QTest::qWaitFor([] { return app::AppModel::retiringStores() == 0; }, 15000));
    }

    // Each of the next three members takes the one declared before it, so their order must stay.
    std::shared_ptr<platform::InMemorySecretStore> secrets = std::make_shared<platform::InMemorySecretStore>();
    platform::SessionKeychain keychain{secrets, QStringLiteral("test.forwarded.session")};
    server::APIClient client{QUrl(QStringLiteral("http://127.0.0.1:9")), keychain};
    server::SessionStore session{client};
    QTemporaryDir folder;
};

}  // namespace

TEST_F(ForwardedLink, ALinkGivenToASecondStartOpensItsPlaceInTheRunningOne)
{
    // This process plays the running application, showing a document with a debit card.
    app::AppModel model(client, session);
    auto store = std::make_unique<store::AppDataStore>(client, model.storeEffects(), folder.path());
    model::AppData document;
    model::CreditLine debit;
    debit.id = QStringLiteral("debit-1");
    debit.bankName = QStringLiteral("Jago");
    debit.type = model::CreditLineType::debitCard;
    document.creditLines = {debit};
    store->replaceState(document);
    // The document is set before this because the move leaves the local pointer null.
    model.showDemo(std::move(store));

    platform::SingleInstance instance;
    const auto role = QCoro::waitFor(instance.start({}));
    ASSERT_TRUE(role.has_value()) << role.error().message().toStdString();
    ASSERT_EQ(*role, platform::SingleInstance::Role::primary);
    QObject::connect(&instance, &platform::SingleInstance::argumentsReceived, &model,
                     [&model](const QStringList& arguments) { model.openArguments(arguments); });

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.insert(QStringLiteral("PENNROOK_SERVER_URL"), QStringLiteral("http://127.0.0.1:9"));
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(testsupport::buildDir() + QStringLiteral("/src/Pennrook"),
                 {QStringLiteral("--some-option"), QStringLiteral("pennrook-widget://open/card/debit-1")});
    ASSERT_TRUE(second.waitForStarted(15000));
    // qWaitFor keeps this process's event loop turning, which it needs to take the child's
    // message; a blocking waitForFinished would stop that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    // The child's exit does not prove that its arguments have been handled here, so the page is
    // awaited separately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.page() == app::Page::debitCards; }, 20000));
    EXPECT_EQ(model.focusCardID(), QStringLiteral("debit-1"));
}

}  // namespace forwardedLinkTest

#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "support/CountingSecretStore.h"
#include "support/FreshProcess.h"
#include "support/PrivateBus.h"
#include "support/PrivateSecretService.h"
#include "support/TempHome.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace sessionKeychainTest {

using pennrook::platform::InMemorySecretStore;
using pennrook::platform::LibsecretStore;
using pennrook::platform::SecretStore;
using pennrook::platform::SecretStoreError;
using pennrook::platform::SessionKeychain;

namespace {

const QString kService = QStringLiteral("app.pennrook.test.session");

// Another process at work on the desktop's keyring.
bool secretTool(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"), arguments);
    if (!tool.waitForStarted(10000)) return false;
    tool.write(input);
    tool.closeWriteChannel();
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// The same contract checked on the desktop's real Secret Service (a private one) and on the
// in-memory stand-in that callers' unit tests use.
class SessionKeychainContract : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (GetParam()) {
            home = std::make_unique<testsupport::TempHome>();
            service = std::make_unique<testsupport::PrivateSecretService>();
            ASSERT_TRUE(service->isReady()) << service->error().toStdString();
            store = std::make_shared<LibsecretStore>();
        } else {
            store = std::make_shared<InMemorySecretStore>();
        }
        keychain = std::make_unique<SessionKeychain>(store, kService);
    }

    std::unique_ptr<testsupport::TempHome> home;
    std::unique_ptr<testsupport::PrivateSecretService> service;
    std::shared_ptr<SecretStore> store;
    std::unique_ptr<SessionKeychain> keychain;
};

}  // namespace

TEST_P(SessionKeychainContract, SavesReplacesAndDeletes)
{
    EXPECT_EQ(keychain->sessionToken(), std::nullopt);
    EXPECT_TRUE(keychain->checkAvailable().has_value());

    keychain->hold().save(QStringLiteral("first"), SessionKeychain::kSessionToken);
    keychain->hold().save(QStringLiteral("second — ünïcode"), SessionKeychain::kSessionToken);
    EXPECT_EQ(keychain->sessionToken(), QStringLiteral("second — ünïcode"));

    keychain->hold().save(QStringLiteral("DEVICE"), SessionKeychain::kDeviceId);
    keychain->hold().remove(SessionKeychain::kSessionToken);
    EXPECT_EQ(keychain->sessionToken(), std::nullopt);
    EXPECT_EQ(keychain->hold().read(SessionKeychain::kDeviceId), QStringLiteral("DEVICE"));
    keychain->hold().remove(SessionKeychain::kSessionToken);  // deleting nothing is fine
}

TEST_P(SessionKeychainContract, DeleteIfMatchesRemovesOnlyTheTokenItWasGiven)
{
    EXPECT_FALSE(keychain->deleteIfMatches(QStringLiteral("anything")));  // nothing stored
    keychain->hold().save(QStringLiteral("current"), SessionKeychain::kSessionToken);
    EXPECT_FALSE(keychain->deleteIfMatches(std::nullopt));
    EXPECT_FALSE(keychain->deleteIfMatches(QStringLiteral("older")));
    EXPECT_FALSE(keychain->deleteIfMatches(QStringLiteral("Current")));
    EXPECT_EQ(keychain->sessionToken(), QStringLiteral("current"));
    EXPECT_TRUE(keychain->deleteIfMatches(QStringLiteral("current")));
    EXPECT_EQ(keychain->sessionToken(), std::nullopt);
}

TEST_P(SessionKeychainContract, DataThatIsNotUtf8ReadsAsNothing)
{
    ASSERT_TRUE(store->write(kService, SessionKeychain::kSessionToken, QByteArray("\xff\xfe\x80", 3),
                             QStringLiteral("bad")));
    EXPECT_EQ(keychain->sessionToken(), std::nullopt);
    auto checked = keychain->sessionTokenChecked();
    ASSERT_TRUE(checked.has_value());
    EXPECT_EQ(*checked, std::nullopt);
}

TEST_P(SessionKeychainContract, ItemsBelongToTheirServiceOnly)
{
    keychain->hold().save(QStringLiteral("mine"), SessionKeychain::kSessionToken);
    SessionKeychain other(store, QStringLiteral("app.other.session"));
    EXPECT_EQ(other.sessionToken(), std::nullopt);
    EXPECT_FALSE(other.deleteIfMatches(QStringLiteral("mine")));
    EXPECT_EQ(keychain->sessionToken(), QStringLiteral("mine"));
}

INSTANTIATE_TEST_SUITE_P(Stores, SessionKeychainContract, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "SecretService" : "InMemory"; });

TEST(SessionKeychain, ASecondSaveUpdatesTheOneItemInTheSecretService)
{
    testsupport::TempHome home;
    testsupport::PrivateSecretService service;
    ASSERT_TRUE(service.isReady()) << service.error().toStdString();
    SessionKeychain keychain(std::make_shared<LibsecretStore>(), kService);
    keychain.hold().save(QStringLiteral("one"), SessionKeychain::kSessionToken);
    keychain.hold().save(QStringLiteral("two"), SessionKeychain::kSessionToken);

    QProcess search;
    search.start(QStringLiteral("secret-tool"), {QStringLiteral("search"), QStringLiteral("--all"),
                                                 QStringLiteral("service"), kService, QStringLiteral("account"),
                                                 SessionKeychain::kSessionToken});
    ASSERT_TRUE(search.waitForFinished(10000));
    const QString listing = QString::fromUtf8(search.readAllStandardOutput() + search.readAllStandardError());
    EXPECT_EQ(listing.count(QStringLiteral("secret = ")), 1) << listing.toStdString();
    EXPECT_TRUE(listing.contains(QStringLiteral("secret = two"))) << listing.toStdString();
}

TEST(SessionKeychain, ABusWithoutAKeyringIsNoKeyring)
{
    // A process that has not connected to D-Bus yet: GLib would keep an earlier test's connection.
    if (!testsupport::inFreshProcess()) return;
    testsupport::PrivateBus bus;
    ASSERT_TRUE(bus.isReady()) << bus.error().toStdString();
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    SessionKeychain keychain(std::make_shared<LibsecretStore>(), kService);

    auto available = keychain.checkAvailable();
    ASSERT_FALSE(available.has_value());
    EXPECT_EQ(available.error().kind, SecretStoreError::Kind::Unavailable);
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

TEST(SessionKeychain, NoSecretServiceIsAClearErrorNotAnEmptyKeyring)
{
    // A process that has not connected to D-Bus yet: GLib would keep an earlier test's connection.
    if (!testsupport::inFreshProcess()) return;
    testsupport::TempHome home;
    // A bus address that leads nowhere, set before anything in this process connects to D-Bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home.path().toUtf8() + "/no-bus-here");
    SessionKeychain keychain(std::make_shared<LibsecretStore>(), kService);

    auto available = keychain.checkAvailable();
    ASSERT_FALSE(available.has_value());
    EXPECT_EQ(available.error().kind, SecretStoreError::Kind::Unavailable);
    EXPECT_TRUE(available.error().message().contains(QStringLiteral("keyring")));

    auto token = keychain.sessionTokenChecked();
    ASSERT_FALSE(token.has_value());
    EXPECT_EQ(token.error().kind, SecretStoreError::Kind::Unavailable);
    EXPECT_FALSE(keychain.hold().saveChecked(QStringLiteral("t"), SessionKeychain::kSessionToken).has_value());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

// The session check runs on the GUI thread several times per save: once the token is known it
// costs no call to the Secret Service, and a change that another process makes still reaches it.
TEST(SessionKeychainCache, OwnWritesAreKeptAndOtherProcessesChangesAreNoticed)
{
    testsupport::TempHome home;
    testsupport::PrivateSecretService service;
    ASSERT_TRUE(service.isReady()) << service.error().toStdString();
    auto counted = std::make_shared<testsupport::CountingSecretStore>(std::make_shared<LibsecretStore>());
    SessionKeychain keychain(counted, kService);

    // Our own writes: a sign-in, then a 401 that deletes the token it carried.
    keychain.hold().save(QStringLiteral("mine"), SessionKeychain::kSessionToken);
    counted->resetCounts();
    for (int i = 0; i < 100; ++i) ASSERT_EQ(keychain.sessionToken(), QStringLiteral("mine"));
    EXPECT_EQ(counted->calls(), 0);
    EXPECT_TRUE(keychain.deleteIfMatches(QStringLiteral("mine")));
    counted->resetCounts();
    EXPECT_EQ(keychain.sessionToken(), std::nullopt);
    EXPECT_EQ(counted->reads, 0);

    // Another process (another copy of the application: its items carry our schema's name) signs
    // in, replaces the token and signs out.
    const QStringList item{QStringLiteral("service"), kService, QStringLiteral("account"), SessionKeychain::kSessionToken};
    const QStringList store{QStringLiteral("store"), QStringLiteral("--label=other"), QStringLiteral("xdg:schema"),
                            QStringLiteral("app.pennrook.GenericPassword")};
    ASSERT_TRUE(secretTool(store + item, "theirs"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return keychain.sessionToken() == QStringLiteral("theirs"); }, 15000));
    ASSERT_TRUE(secretTool(store + item, "replaced"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return keychain.sessionToken() == QStringLiteral("replaced"); }, 15000));
    ASSERT_TRUE(secretTool(QStringList{QStringLiteral("clear")} + item));
    EXPECT_TRUE(QTest::qWaitFor([&] { return keychain.sessionToken() == std::nullopt; }, 15000));

    // Signed in again here: checks are answered from memory, with the event loop turning between
    // them (news of our own write may still ask the service once more).
    keychain.hold().save(QStringLiteral("again"), SessionKeychain::kSessionToken);
    counted->resetCounts();
    for (int i = 0; i < 100; ++i) {
        QCoreApplication::processEvents();
        ASSERT_EQ(keychain.sessionToken(), QStringLiteral("again"));
    }
    EXPECT_LE(counted->reads, 1);
}

TEST(SessionKeychainCache, AStoreThatCannotTellOfChangesIsAskedEveryTime)
{
    auto inner = std::make_shared<InMemorySecretStore>();
    auto counted = std::make_shared<testsupport::CountingSecretStore>(inner, false);
    SessionKeychain keychain(counted, kService);
    keychain.hold().save(QStringLiteral("t"), SessionKeychain::kSessionToken);
    counted->resetCounts();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(keychain.sessionToken(), QStringLiteral("t"));
    EXPECT_EQ(counted->reads, 3);
    ASSERT_TRUE(inner->remove(kService, SessionKeychain::kSessionToken));  // behind its back
    EXPECT_EQ(keychain.sessionToken(), std::nullopt);
}

TEST(SessionKeychainCache, EveryKeychainOfAStoreHearsOfTheOthersChanges)
{
    auto inner = std::make_shared<InMemorySecretStore>();
    auto counted = std::make_shared<testsupport::CountingSecretStore>(inner);
    SessionKeychain reader(counted, kService);
    SessionKeychain writer(inner, kService);

    writer.hold().save(QStringLiteral("a"), SessionKeychain::kSessionToken);
    EXPECT_EQ(reader.sessionToken(), QStringLiteral("a"));
    counted->resetCounts();
    EXPECT_EQ(reader.sessionToken(), QStringLiteral("a"));
    EXPECT_EQ(counted->reads, 0);

    writer.hold().save(QStringLiteral("b"), SessionKeychain::kSessionToken);
    EXPECT_EQ(reader.sessionToken(), QStringLiteral("b"));
    writer.hold().remove(SessionKeychain::kSessionToken);
    EXPECT_EQ(reader.sessionToken(), std::nullopt);

    // A keyring gone away is an error again, not the token last seen.
    writer.hold().save(QStringLiteral("c"), SessionKeychain::kSessionToken);
    EXPECT_EQ(reader.sessionToken(), QStringLiteral("c"));
    inner->setUnavailable(true);
    auto gone = reader.sessionTokenChecked();
    ASSERT_FALSE(gone.has_value());
    EXPECT_EQ(gone.error().kind, SecretStoreError::Kind::Unavailable);
    EXPECT_FALSE(reader.hold().saveChecked(QStringLiteral("d"), SessionKeychain::kSessionToken).has_value());
    inner->setUnavailable(false);
    EXPECT_EQ(reader.sessionToken(), QStringLiteral("c"));
}

}  // namespace sessionKeychainTest

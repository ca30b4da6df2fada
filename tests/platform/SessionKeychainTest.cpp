#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "support/PrivateSecretService.h"
#include "support/TempHome.h"

#include <QtCore/QProcess>

#include <gtest/gtest.h>

using pennrook::platform::InMemorySecretStore;
using pennrook::platform::LibsecretStore;
using pennrook::platform::SecretStore;
using pennrook::platform::SecretStoreError;
using pennrook::platform::SessionKeychain;

namespace {

const QString kService = QStringLiteral("app.pennrook.test.session");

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

TEST(SessionKeychain, NoSecretServiceIsAClearErrorNotAnEmptyKeyring)
{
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

#include "platform/SecretStore.h"

#include "support/PrivateSecretService.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace secretStoreTest {

using pennrook::platform::InMemorySecretStore;
using pennrook::platform::LibsecretStore;
using pennrook::platform::SecretStore;

namespace {

// The same contract on the desktop's real Secret Service (a private one) and on the in-memory
// stand-in.
class SecretStoreContract : public ::testing::TestWithParam<bool> {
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
    }
    bool has(const QString& service, const QString& account)
    {
        auto value = store->read(service, account);
        EXPECT_TRUE(value.has_value());
        return value && value->has_value();
    }

    std::unique_ptr<testsupport::TempHome> home;
    std::unique_ptr<testsupport::PrivateSecretService> service;
    std::shared_ptr<SecretStore> store;
};

}  // namespace

TEST_P(SecretStoreContract, RemovingAllOfAServiceTakesEveryAccountAndNothingElse)
{
    const QString cards = QStringLiteral("app.pennrook.test.cardDetails");
    const QString other = QStringLiteral("app.pennrook.test.session");
    for (const QString& account : {QStringLiteral("alice:c1"), QStringLiteral("alice:c2"), QStringLiteral("bob:c1")})
        ASSERT_TRUE(store->write(cards, account, "{}", QStringLiteral("card")));
    ASSERT_TRUE(store->write(other, QStringLiteral("alice:c1"), "token", QStringLiteral("session")));

    ASSERT_TRUE(store->removeAll(cards));
    EXPECT_FALSE(has(cards, QStringLiteral("alice:c1")));
    EXPECT_FALSE(has(cards, QStringLiteral("alice:c2")));
    EXPECT_FALSE(has(cards, QStringLiteral("bob:c1")));
    EXPECT_TRUE(has(other, QStringLiteral("alice:c1")));
    // Nothing left to remove is not a failure.
    EXPECT_TRUE(store->removeAll(cards));
}

INSTANTIATE_TEST_SUITE_P(Stores, SecretStoreContract, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "SecretService" : "InMemory"; });

}  // namespace secretStoreTest

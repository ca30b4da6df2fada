// The account binding against the development server: the same account keeps its store, signing
// out lets go of it and of every open surface, a new account locks an enabled lock.

#include "AppModelTestSupport.h"

#include "platform/UserDefaults.h"
#include "server/Account.h"

namespace accountBindingTest {

using namespace apptest;
using pennrook::app::AppModel;

namespace {

class AccountBinding : public AppModelTest {};

}  // namespace

TEST(AccountKey, EmailElseUserNameElseAccount)
{
    pennrook::server::Account account;
    EXPECT_EQ(AppModel::accountKey(account), QStringLiteral("account"));
    account.username = QStringLiteral("ann");
    EXPECT_EQ(AppModel::accountKey(account), QStringLiteral("ann"));
    account.email = QStringLiteral("Ann@Example.com");
    EXPECT_EQ(AppModel::accountKey(account), QStringLiteral("Ann@Example.com"));  // no case folding
}

TEST_F(AccountBinding, TheSameAccountKeepsItsStoreAndSigningOutReleasesIt)
{
    pennrook::store::AppDataStore* first = model->store();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(model->storeAccountKey(), QStringLiteral("ann@example.com"));
    const auto load = model->bindingLoad();

    model->setSheet(pennrook::app::SheetRoute::asset(QStringLiteral("a1")));
    model->bindAccount();
    EXPECT_EQ(model->store(), first);
    EXPECT_TRUE(model->bindingLoad() == load);
    EXPECT_TRUE(model->sheet());  // navigation is kept

    session->signOutLocally();
    model->bindAccount();
    EXPECT_EQ(model->store(), nullptr);
    EXPECT_FALSE(model->storeAccountKey());
    EXPECT_FALSE(model->sheet());
    EXPECT_FALSE(model->isSignedIn());
}

TEST_F(AccountBinding, ALetGoStoreCountsAsRetiringUntilItIsGone)
{
    QPointer<pennrook::store::AppDataStore> first = model->store();
    ASSERT_TRUE(first);
    session->signOutLocally();
    model->bindAccount();
    // Idle, so asked to go at once; it still exists (and hears the shared rates) until it has gone.
    EXPECT_EQ(AppModel::retiringStores() == 0, first.isNull());
    ASSERT_TRUE(QTest::qWaitFor([] { return AppModel::retiringStores() == 0; }, 15000));
    EXPECT_TRUE(first.isNull());
}

TEST_F(AccountBinding, ANewAccountGetsANewStoreAndLocksAnEnabledLock)
{
    session->signOutLocally();
    model->bindAccount();
    ASSERT_TRUE(run(session->login(QStringLiteral("ann"), kPassword)).has_value());
    model->setLockEnabled(true);
    model->bindAccount();
    ASSERT_NE(model->store(), nullptr);
    EXPECT_TRUE(model->isLocked());
    EXPECT_FALSE(model->canEdit());
    run(awaitBinding());
    EXPECT_TRUE(model->store()->state().has_value());

    // Signing out opens the lock again.
    session->signOutLocally();
    model->bindAccount();
    EXPECT_FALSE(model->isLocked());
}

TEST_F(AccountBinding, NothingBindsInDemonstrationMode)
{
    pennrook::store::AppDataStore* first = model->store();
    model->setDemo(true);
    session->signOutLocally();
    model->bindAccount();
    EXPECT_EQ(model->store(), first);
}

TEST_F(AccountBinding, SigningOutDropsTheWidgetsPendingRequest)
{
    int cleared = 0;
    pennrook::app::AppModel::ShellServices services;
    services.clearWidgetSnapshot = [&] { ++cleared; };
    model->setShellServices(services);
    pennrook::platform::UserDefaults::appGroup().setBool(QStringLiteral("widget.pendingAddExpense"), true);
    session->signOutLocally();
    model->bindAccount();
    EXPECT_EQ(cleared, 1);
    EXPECT_FALSE(pennrook::platform::UserDefaults::appGroup().contains(QStringLiteral("widget.pendingAddExpense")));
}

}  // namespace accountBindingTest

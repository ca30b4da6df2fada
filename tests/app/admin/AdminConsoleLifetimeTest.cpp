// The console's store against the development server, as the app model makes and drops it.

#include "../AppModelTestSupport.h"

#include "app/admin/AdminConsole.h"
#include "app/admin/AdminStore.h"

namespace adminConsoleLifetimeTest {

using namespace apptest;
using pennrook::app::AdminPage;

class AdminConsoleLifetime : public AppModelTest {
protected:
    void makeAnnAdministrator(bool admin)
    {
        const int n = ++probes;
        OtherAccount probe{server.baseUrl(), QStringLiteral("probe%1@example.com").arg(n), QStringLiteral("probe%1").arg(n)};
        probe.call("POST", QStringLiteral("/api/test/admin"),
                   admin ? R"({"email":"ann@example.com","isAdmin":true})" : R"({"email":"ann@example.com","isAdmin":false})");
        run(session->refreshAccount());
    }
};

TEST_F(AdminConsoleLifetime, MadeForAnAdministratorAndDroppedAtSignOut)
{
    model->openAdminConsole(AdminPage::overview);
    EXPECT_EQ(model->adminConsole(), nullptr);  // not an administrator yet

    makeAnnAdministrator(true);
    model->openAdminConsole(AdminPage::settings);
    ASSERT_NE(model->adminConsole(), nullptr);
    auto& store = model->adminConsole()->store();
    run(store.refresh(AdminPage::settings, false, false));
    ASSERT_TRUE(store.summary().has_value()) << store.pageFailure(AdminPage::settings).value_or(QString()).toStdString();
    EXPECT_EQ(store.summary()->tierCounts->total, 1);  // the probe; Ann administers

    // No longer an administrator: the server says so, and the session stays.
    makeAnnAdministrator(false);
    run(store.refresh(AdminPage::settings, false, false));
    EXPECT_EQ(store.pageFailure(AdminPage::settings), QStringLiteral("This account isn't an admin account."));
    EXPECT_TRUE(model->isSignedIn());

    session->signOutLocally();
    model->bindAccount();
    EXPECT_EQ(model->adminConsole(), nullptr);
}

}  // namespace adminConsoleLifetimeTest

// The console's pages over the development server's own replies: what an operator sees after an
// account is deleted, when the server goes away after a search, and as feedback arrives and is done.

#include "features/admin/AdminOnTheServer.h"

#include "features/admin/AdminOverviewPage.h"
#include "features/admin/AdminUserInspector.h"
#include "features/admin/AdminUsersTable.h"
#include "features/admin/AdminUsersView.h"
#include "model/admin/AdminUserFacts.h"
#include "features/admin/AdminScaffold.h"
#include "features/admin/kit/AdminKitGrowth.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace adminConsoleOnTheServerTest {

using namespace admintest;
using namespace pennrook::features::admin;
using featuretest::eventually;
using featuretest::run;

class AdminConsoleOnTheServer : public ConsoleOnTheServer {
protected:
    // The texts of the page's banners that are showing.
    static QStringList bannerTexts(const QWidget& page)
    {
        QStringList texts;
        for (const AdminBanner* banner : page.findChildren<AdminBanner*>())
            if (banner->isVisibleTo(&page)) texts << banner->text();
        return texts;
    }
};

TEST_F(AdminConsoleOnTheServer, ADeletedAccountLeavesTheListWithoutAFailure)
{
    for (const char* name : {"anna", "bobby", "carla"}) registerAccount(name);
    run(store->loadUsers(QString(), false));
    AdminUsersView view(bridge, navigation());
    view.resize(1300, 800);
    view.show();
    ASSERT_EQ(view.visibleUsers().size(), 3);
    const QList<model::admin::AdminUser> listed = view.visibleUsers();
    const auto bobby = std::ranges::find(listed, QStringLiteral("bobby"), &model::admin::AdminUser::username);
    ASSERT_NE(bobby, listed.end());
    const QString key = adminUserRowKey(*bobby);
    view.selectRow(key);
    ASSERT_TRUE(view.inspector());

    auto* remove = view.inspector()->findChild<QAbstractButton*>(QStringLiteral("admin.inspector.delete"));
    ASSERT_TRUE(remove);
    remove->click();
    QMessageBox* ask = nullptr;
    ASSERT_TRUE(eventually([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("admin.users.confirmDelete") && w->isVisible()) ask = qobject_cast<QMessageBox*>(w);
        return ask != nullptr;
    }));
    QPushButton* confirm = nullptr;
    for (auto* b : ask->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Delete Account")) confirm = b;
    ASSERT_TRUE(confirm);
    confirm->click();

    ASSERT_TRUE(eventually([&] { return view.visibleUsers().size() == 2 && !view.selectedRow(); }));
    // Whatever the page and the store read after the deletion has come back.
    QTest::qWait(300);
    EXPECT_EQ(bridge.actionError(), std::nullopt);
    EXPECT_TRUE(bannerTexts(view).isEmpty()) << bannerTexts(view).join(u'|').toStdString();
    EXPECT_FALSE(store->knownUser(key).has_value());
    // The server has no such account any more.
    run(store->loadUsers(QString(), false));
    EXPECT_EQ(view.visibleUsers().size(), 2);
}

// The overview's account figures, which stand for every account, by their tiles.
QStringList accountFigures(const AdminOverviewPage& page)
{
    QStringList out;
    for (const char* id : {"users", "online", "lifetime", "free"}) {
        const auto* tile = page.findChild<GrowthTile*>(QStringLiteral("overview.metric.") + QLatin1String(id));
        out << (tile ? tile->data().value : QStringLiteral("<none>"));
    }
    return out;
}

TEST_F(AdminConsoleOnTheServer, TheOverviewNeverCountsTheAccountsOfASearch)
{
    for (const char* name : {"anna", "bobby", "bobbie", "carla"}) registerAccount(name);
    const QString dash = QStringLiteral("\u2014");
    AdminOverviewPage page(bridge, navigation());

    // Searched before the whole list was ever read: no account figures yet.
    store->setUserSearch(QStringLiteral("bobby"));
    run(store->loadUsers(std::nullopt, false));
    ASSERT_EQ(store->users().size(), 1);
    EXPECT_EQ(accountFigures(page), QStringList({dash, dash, dash, dash}));

    run(store->refresh(AdminPage::overview, false, false));
    const QStringList all = accountFigures(page);
    EXPECT_EQ(all.value(0), QStringLiteral("4"));
    EXPECT_EQ(all.value(3), QStringLiteral("4"));
    // A search on the users page, then the server goes away: the figures stay those of every account.
    run(store->loadUsers(std::nullopt, false));
    ASSERT_EQ(store->users().size(), 1);
    EXPECT_EQ(accountFigures(page), all);
    devServer.stop();
    run(store->refresh(AdminPage::overview, false, false));
    EXPECT_TRUE(store->pageFailure(AdminPage::overview).has_value());
    EXPECT_EQ(accountFigures(page), all);
}

}  // namespace adminConsoleOnTheServerTest

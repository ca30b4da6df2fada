// The console's pages over the development server's own replies: what an operator sees after an
// account is deleted, when the server goes away after a search, and as feedback arrives and is done.

#include "features/admin/AdminOnTheServer.h"

#include "features/admin/AdminUserInspector.h"
#include "features/admin/AdminUsersTable.h"
#include "features/admin/AdminUsersView.h"
#include "model/admin/AdminUserFacts.h"
#include "features/admin/AdminScaffold.h"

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

}  // namespace adminConsoleOnTheServerTest

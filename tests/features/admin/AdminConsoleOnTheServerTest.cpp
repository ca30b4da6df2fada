// The console's pages over the development server's own replies: what an operator sees after an
// account is deleted, when the server goes away after a search, and as feedback arrives and is done.

#include "features/admin/AdminOnTheServer.h"

#include "features/admin/AdminFeedbackPage.h"
#include "features/admin/AdminOverviewPage.h"
#include "features/admin/AdminSidebar.h"
#include "features/admin/AdminTestersPage.h"
#include "features/admin/AdminTransactionsPage.h"
#include "features/admin/AdminPurchaseViews.h"
#include "features/admin/AdminUserInspector.h"
#include "features/admin/AdminUsersTable.h"
#include "features/admin/AdminUsersView.h"
#include "model/admin/AdminUserFacts.h"
#include "ui/controls/KitButton.h"
#include "ui/controls/SearchCapsule.h"
#include "ui/entry/EntryFields.h"
#include "features/admin/AdminScaffold.h"
#include "features/admin/kit/AdminKitGrowth.h"
#include "features/admin/kit/AdminKitInbox.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>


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

// The badge and the stat cards count what the server counts after each refresh of any page and
// after each status the operator sets, whatever the feedback list said when it was read.
TEST_F(AdminConsoleOnTheServer, TheInboxBadgesAndFiguresFollowTheServer)
{
    const QString anna = registerAccount("anna");
    const auto send = [&](const char* message, const char* kind) {
        post("/api/feature-requests", {{"message", message}, {"kind", kind}}, anna);
    };
    send("Dark mode for the widgets", "feature");
    navigation().setAdminPage(AdminPage::feedback);
    AdminSidebarView sidebar(bridge, navigation(), events(), session());
    AdminFeedbackPage page(bridge);
    page.resize(1200, 800);
    page.show();
    const auto badge = [&] { return sidebar.row(AdminPage::feedback)->badgeText(); };
    const auto figures = [&] {
        QStringList values;
        for (auto* card : page.findChildren<AdminStatCard*>()) values << card->value();
        return values;  // features waiting, issues open, done
    };
    run(store->refresh(AdminPage::feedback, false, false));
    EXPECT_EQ(badge(), QStringLiteral("1"));
    EXPECT_EQ(figures(), (QStringList{"1", "0", "0"}));

    // New feedback while another page is shown: that page's refresh reads the summary.
    send("The sync stops at night", "issue");
    send("Export to CSV", "feature");
    navigation().setAdminPage(AdminPage::settings);
    run(store->refresh(AdminPage::settings, false, false));
    EXPECT_EQ(badge(), QStringLiteral("3"));
    EXPECT_EQ(figures(), (QStringList{"2", "1", "0"}));

    // Back on the inbox, which reads the list again as it opens, the shown item is marked done
    // from its detail.
    navigation().setAdminPage(AdminPage::feedback);
    run(store->refresh(AdminPage::feedback, false, true));
    EXPECT_EQ(page.visible().size(), 3);
    ASSERT_TRUE(page.shown());
    named<QAbstractButton>(&page, QStringLiteral("admin.feedbackStatus"))->click();
    ASSERT_TRUE(eventually([&] { return badge() == QStringLiteral("2"); }));
    EXPECT_EQ(figures().value(2), QStringLiteral("1"));
    EXPECT_EQ(figures().value(0).toInt() + figures().value(1).toInt(), 2);

    // The error log's badge likewise, once its page has been read.
    const auto errors = [&] { return sidebar.row(AdminPage::errors)->badgeText(); };
    run(store->refresh(AdminPage::errors, false, false));
    EXPECT_EQ(errors(), QString());
    post("/api/errors", {{"source", "client"}, {"message", "Sync failed"}, {"context", {{"text", "at start"}}}}, anna);
    navigation().setAdminPage(AdminPage::settings);
    run(store->refresh(AdminPage::settings, false, false));
    EXPECT_EQ(errors(), QStringLiteral("1"));
}

// A long search typed into the field that finds nobody is quoted back cut short, inside the list.
TEST_F(AdminConsoleOnTheServer, ASearchThatFindsNobodyIsQuotedWithinTheList)
{
    registerAccount("anna");
    run(store->loadUsers(QString(), false));
    AdminUsersView view(bridge, navigation());
    view.resize(1300, 800);
    view.show();
    auto* search = view.findChild<ui::SearchCapsule*>(QStringLiteral("admin.users.search"));
    ASSERT_TRUE(search);
    QTest::keyClicks(search->field(), QString(500, u'x'));
    ASSERT_TRUE(eventually([&] { return store->userSearch().size() == 500 && !store->isLoadingUsers() && store->users().isEmpty(); }));
    auto* empty = view.findChild<QLabel*>(QStringLiteral("admin.users.empty"));
    ASSERT_TRUE(empty);
    ASSERT_TRUE(eventually([&] { return empty->isVisible(); }));
    EXPECT_EQ(empty->text(), QStringLiteral("No accounts match \u201C") + QString(40, u'x') + QStringLiteral("\u2026\u201D."));
    QCoreApplication::processEvents();
    // Every line of it lies within the list's card.
    const QWidget* list = view.table();
    const QRect inList(empty->mapTo(list, QPoint(0, 0)), empty->size());
    EXPECT_TRUE(list->rect().contains(inList)) << inList.x() << ' ' << inList.width() << ' ' << list->width();
    EXPECT_LE(empty->minimumSizeHint().width(), list->width());
}

// A tester marked added from the detail moves into the added group, and the list scrolls with it.
TEST_F(AdminConsoleOnTheServer, ATesterMarkedAddedStaysInView)
{
    for (int i = 0; i < 24; ++i) {
        const std::string n = std::to_string(i);
        post("/api/test/testers", {{"email", "tester" + n + "@mail.test"}, {"name", "Tester " + n}, {"country", "ID"}, {"language", "id"}});
    }
    run(store->refresh(AdminPage::testers, false, false));
    AdminTestersPage page(bridge);
    page.resize(1300, 900);
    page.show();
    ASSERT_EQ(page.rows().size(), 24);
    page.rows().front()->click();
    const qint64 picked = page.rows().front()->tester().id;
    auto* list = page.findChild<QScrollArea*>(QStringLiteral("admin-testers-list"));
    ASSERT_TRUE(list);
    const auto inView = [&] {
        for (const AdminTesterRow* row : page.rows())
            if (row->tester().id == picked)
                return list->viewport()->rect().contains(QRect(row->mapTo(list->viewport(), QPoint(0, 0)), row->size()));
        return false;
    };
    ASSERT_TRUE(inView());

    page.findChild<QAbstractButton*>(QStringLiteral("testers.detail.markAdded"))->click();
    ASSERT_TRUE(eventually([&] { return !page.isWorking() && page.rows().size() == 24 && page.rows().back()->tester().id == picked; }));
    EXPECT_TRUE(eventually(inView));
}

}  // namespace adminConsoleOnTheServerTest

namespace adminConsoleOnTwoServersTest {

using namespace admintest;
using namespace pennrook::features::admin;
using featuretest::eventually;
using featuretest::run;

// The product's server and a second development server added as another admin app, both with
// made-up purchases of accounts made at start.
class AdminConsoleOnTwoServers : public ConsoleOnTheServer {
protected:
    QStringList serverArguments() const override
    {
        return {QStringLiteral("--test-mode"), QStringLiteral("--console-demo"), QStringLiteral("--console-demo-accounts"),
                QStringLiteral("60")};
    }
    void SetUp() override
    {
        ConsoleOnTheServer::SetUp();
        if (HasFatalFailure()) return;
        second.setExtraArguments(serverArguments());
        ASSERT_TRUE(second.start()) << second.error().toStdString();
        secondClient = std::make_unique<server::APIClient>(second.baseUrl(), keychain);
        const QString key = newAdminKey(*secondClient);
        ASSERT_FALSE(key.isEmpty());
        ASSERT_TRUE(keys.save(kSecond, key));
        apps->append(app::admin::AdminApp{kSecond, QStringLiteral("Second"), second.baseUrl(), true});
        makeStore();
    }
    void TearDown() override
    {
        ConsoleOnTheServer::TearDown();
        second.stop();
    }

    static inline const QString kSecond = QStringLiteral("second");
    testsupport::DevServerProcess second;
    std::unique_ptr<server::APIClient> secondClient;
};

// Whether the row of `key` is on the users page's table page and wholly within the list's view.
bool rowInView(AdminUsersView& page, const QString& key)
{
    const auto& rows = page.table()->rows().rows();
    const auto at = std::ranges::find(rows, key, [](const model::admin::AdminUser& u) { return adminUserRowKey(u); });
    if (at == rows.end()) return false;
    QListView* list = page.table()->list();
    const QRect row = list->visualRect(page.table()->rows().index(int(at - rows.begin())));
    return list->isVisible() && list->viewport()->rect().contains(row);
}

// "View Account" of a purchase of the second app, while the users page was left on its last page
// with a search that hides everyone: the page opens that buyer with their row in view.
TEST_F(AdminConsoleOnTwoServers, ViewAccountOpensABuyerOfAnyAppWithItsRowInView)
{
    run(store->refresh(AdminPage::users, false, false));
    AdminUsersView users(bridge, navigation());
    users.resize(1300, 800);
    users.show();
    ASSERT_TRUE(eventually([&] { return !store->isLoadingUsers() && store->users().size() > 100; }));
    users.findChild<QAbstractButton*>(QStringLiteral("admin-users-next-page"))->click();
    ASSERT_EQ(users.userPage(), 1);
    auto* search = users.findChild<ui::SearchCapsule*>(QStringLiteral("admin.users.search"));
    QTest::keyClicks(search->field(), QString(500, u'q'));
    ASSERT_TRUE(eventually([&] { return store->userSearch().size() == 500 && !store->isLoadingUsers() && store->users().isEmpty(); }));
    users.hide();

    AdminTransactionsPage transactions(bridge, navigation());
    transactions.resize(1300, 800);
    transactions.show();
    run(store->refresh(AdminPage::transactions, false, false));
    // The newest purchase of the second app, found by its row's title as the operator reads it.
    AdminTransactionRow* picked = nullptr;
    for (auto* row : transactions.findChildren<AdminTransactionRow*>())
        for (auto* label : row->findChildren<QLabel*>())
            if (!picked && label->text().startsWith(QStringLiteral("Second \u00b7"))) picked = row;
    ASSERT_TRUE(picked);
    const QString buyer = static_cast<ui::KitButton*>(picked->accountButton())->label();
    QTest::mouseClick(picked->infoButton(), Qt::LeftButton);
    ASSERT_TRUE(transactions.sheet());
    QTest::mouseClick(transactions.sheet()->viewAccountButton(), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return navigation().adminPage() == AdminPage::users; }));
    transactions.hide();
    users.show();

    // The buyer at once in the inspector; the search is gone and the list is read again, on the
    // table page that holds the buyer's row, scrolled to it.
    ASSERT_TRUE(users.selectedRow());
    const QString key = *users.selectedRow();
    EXPECT_TRUE(key.startsWith(kSecond + u':')) << key.toStdString();
    ASSERT_TRUE(users.inspector());
    EXPECT_EQ(users.inspector()->user().username, buyer);
    EXPECT_EQ(search->text(), QString());
    EXPECT_EQ(store->userSearch(), QString());
    ASSERT_TRUE(eventually([&] { return !store->isLoadingUsers() && rowInView(users, key); }));
    const QList<model::admin::AdminUser> visible = users.visibleUsers();
    const auto at = std::ranges::find(visible, key, [](const model::admin::AdminUser& u) { return adminUserRowKey(u); });
    ASSERT_NE(at, visible.end());
    EXPECT_EQ(users.userPage(), int(at - visible.begin()) / model::admin::kAdminUsersPageSize);
    EXPECT_EQ(users.table()->rows().inspectedKey(), key);
}

// An account that is not listed is read by its id from its own app's server, whichever app it is
// of; one that server does not have says so instead of loading for good.
TEST_F(AdminConsoleOnTwoServers, AnUnlistedAccountOfAnyAppIsReadByItsId)
{
    store->setUserSearch(QStringLiteral("nobody matches this"));
    run(store->loadUsers(std::nullopt, false));
    ASSERT_TRUE(store->users().isEmpty());
    AdminUsersView users(bridge, navigation());
    users.resize(1300, 800);
    users.show();
    for (const QString& app : {kSecond, QStringLiteral("pennrook")}) {
        users.selectRow(app + QStringLiteral(":7"));
        ASSERT_TRUE(eventually([&] { return users.inspector() != nullptr; })) << app.toStdString();
        EXPECT_EQ(users.inspector()->user().username, QStringLiteral("demo00007"));
        EXPECT_EQ(users.inspector()->user().appID, app);
    }
    EXPECT_EQ(store->userSearch(), QStringLiteral("nobody matches this"));  // a click keeps the search
    EXPECT_EQ(bridge.actionError(), std::nullopt);

    users.selectRow(kSecond + QStringLiteral(":9999"));
    ASSERT_TRUE(eventually([&] { return users.detailPlaceholder() == QStringLiteral("This account couldn't be opened."); }));
    EXPECT_TRUE(bridge.actionError().has_value());

    // A buyer found among the listed accounts stays known when a search then hides them.
    store->setUserSearch(QString());
    run(store->loadUsers(std::nullopt, false));
    model::admin::AdminActivityEvent purchase;
    purchase.appID = kSecond;
    purchase.account = QStringLiteral("demo00012");
    purchase.accountId = 12;
    const auto found = run(store->findBuyer(purchase));
    ASSERT_TRUE(found);
    store->setUserSearch(QStringLiteral("nobody matches this"));
    run(store->loadUsers(std::nullopt, false));
    ASSERT_TRUE(store->users().isEmpty());
    EXPECT_EQ(store->knownUser(kSecond + QStringLiteral(":12")), found);
}

// What the inspector says can be done to an account follows its app as the operator added it: the
// product's own accounts get their actions; an account of another app that keeps accounts is
// changed on that app's server (the console changes only the product's own); only an app added
// without accounts is said to have none.
TEST_F(AdminConsoleOnTwoServers, TheInspectorTellsWhatCanBeDoneAsTheAccountsAppKeepsAccounts)
{
    static const QString kThird = QStringLiteral("third");
    testsupport::DevServerProcess third;
    QStringList arguments = serverArguments();
    arguments << QStringLiteral("--no-accounts");
    third.setExtraArguments(arguments);
    ASSERT_TRUE(third.start()) << third.error().toStdString();
    server::APIClient thirdClient(third.baseUrl(), keychain);
    const QString key = newAdminKey(thirdClient);
    ASSERT_FALSE(key.isEmpty());
    ASSERT_TRUE(keys.save(kThird, key));
    apps->append(app::admin::AdminApp{kThird, QStringLiteral("Third"), third.baseUrl(), false});
    makeStore();

    AdminUsersView users(bridge, navigation());
    users.resize(1300, 800);
    users.show();
    const QString elsewhere =
        QStringLiteral("This account is changed on its app's own server. Its app activity and verified App Store purchases are shown here.");
    const QString noAccounts = QStringLiteral(
        "This app has no accounts. Anonymous app activity and verified App Store purchases are shown here; there are no account "
        "settings to change.");
    const struct {
        QString app;
        bool actions;
        QString note;
    } cases[] = {{QStringLiteral("pennrook"), true, {}}, {kSecond, false, elsewhere}, {kThird, false, noAccounts}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.app.toStdString());
        users.selectRow(c.app + QStringLiteral(":7"));
        ASSERT_TRUE(eventually([&] { return users.inspector() && users.inspector()->user().appID == c.app; }));
        const AdminUserInspector* inspector = users.inspector();
        EXPECT_FALSE(inspector->user().email.isEmpty());
        // What shows, once the account's reads are in.
        const auto shown = [&]<class W>(const char* name) -> const W* {
            for (const W* w : inspector->findChildren<W*>(QString::fromLatin1(name)))
                if (w->isVisibleTo(inspector)) return w;
            return nullptr;
        };
        const auto noteText = [&] {
            const QLabel* note = shown.operator()<QLabel>("admin.inspector.nothingToChange");
            return note ? note->text() : QString();
        };
        const auto hasActions = [&] { return shown.operator()<QWidget>("admin.inspector.editUsername") != nullptr; };
        eventually([&] { return noteText() == c.note && hasActions() == c.actions; });
        EXPECT_EQ(users.inspector(), inspector);
        EXPECT_EQ(noteText(), c.note);
        EXPECT_EQ(hasActions(), c.actions);
    }
    EXPECT_EQ(bridge.actionError(), std::nullopt);
    makeStore();  // lets go of the third server before it stops
    third.stop();
}

}  // namespace adminConsoleOnTwoServersTest

// The users page over a real store reading fake admin servers: the search sent after a pause, the
// filters and pages, the inspector and its history, the account sheets and the delete flow, and
// "View Account" from a purchase.

#include "features/admin/AdminConsoleTestSupport.h"
#include "support/FontChecks.h"

#include "features/admin/AdminAccountSheets.h"
#include "features/admin/AdminContainer.h"
#include "features/admin/AdminCustomerHistory.h"
#include "features/admin/AdminUserInspector.h"
#include "features/admin/AdminUsersNavigation.h"
#include "features/admin/AdminUsersTable.h"
#include "features/admin/AdminScaffold.h"
#include "features/admin/AdminUsersView.h"
#include "features/admin/kit/AdminKitButtons.h"
#include "features/admin/kit/AdminKitSheet.h"
#include "interface/AdminUsersAccess.h"
#include "model/admin/AdminDates.h"
#include "model/admin/AdminDisplay.h"
#include "model/admin/AdminUserFacts.h"
#include "platform/OutsideText.h"
#include "ui/entry/EntryFields.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/ElidedLabel.h"
#include "ui/controls/KitLabel.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/Typography.h"
#include "ui/entry/EntrySheet.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtCore/QTimeZone>
#include <QtGui/QClipboard>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>

namespace adminUsersViewTest {

using namespace admintest;
using namespace pennrook::features::admin;
using namespace pennrook::model::admin;
using featuretest::eventually;
using featuretest::run;

// The product's server with `count` accounts ("user1"…), the first an administrator; 3 has a
// history of five events; deletes and renames succeed; the detail of 4 fails, 5 has synced
// nothing, and the history of 6 fails.
FakeApp::Answerer accounts(int count, std::shared_ptr<QList<QString>> searches = nullptr)
{
    return [count, searches](const app::admin::AdminConsoleRequest& r) -> FakeApp::Answer {
        if (r.path == QLatin1String("/api/console/users")) {
            if (searches) searches->append(r.query.value(QStringLiteral("q"), QStringLiteral("<none>")));
            if (r.query.value(QStringLiteral("limit")) == QLatin1String("5"))
                return {200, R"({"users": [{"id": 900, "email": "nina@example.com", "username": "nina"}]})"};
            QStringList users;
            for (int i = 1; i <= count; ++i)
                users << QStringLiteral(R"({"id": %1, "email": "user%1@example.com", "username": "user%1", "isAdmin": %2,
                                            "createdAt": "2025-01-%3T10:00:00Z", "isLifetime": %4})")
                             .arg(i)
                             .arg(i == 1 ? "true" : "false")
                             .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                             .arg(i % 5 == 0 ? "true" : "false");
            return {200, (QStringLiteral(R"({"users": [)") + users.join(u',') + QStringLiteral("]}")).toUtf8()};
        }
        if (r.path == QLatin1String("/api/console/users/3/history"))
            return {200, R"({"subscription": {"tier": "premium", "productName": "Premium Monthly", "until": "2099-04-01T00:00:00Z",
                            "willRenew": true},
                            "events": [
                {"id": "e1", "type": "first_seen", "label": "Signed up", "source": "account", "at": "2025-01-01T10:00:00Z"},
                {"id": "e2", "type": "purchased", "label": "Bought Premium Monthly", "product": "Premium Monthly",
                 "source": "app_store", "at": "2025-02-01T10:00:00Z", "amount": 49000, "currency": "IDR"},
                {"id": "e3", "type": "renewed", "label": "Renewed Premium Monthly", "product": "Premium Monthly",
                 "source": "app_store", "at": "2025-03-01T10:00:00Z", "amount": 49000, "currency": "IDR"},
                {"id": "e4", "type": "billing_issue", "label": "Card declined", "source": "app_store", "at": "2025-03-02T10:00:00Z"},
                {"id": "e5", "type": "last_seen", "label": "Last seen", "source": "account", "at": "2025-03-05T10:00:00Z"}]})"};
        if (r.path == QLatin1String("/api/console/users/6/history")) return {500, R"({"error": "Database is locked"})"};
        // 12: texts a store and a customer wrote, with direction controls in them.
        if (r.path == QLatin1String("/api/console/users/12/history"))
            return {200, R"({"events": [{"id": "c", "type": "purchased", "label": "Bought \u202EPremium Monthly",
                 "product": "Premium Monthly\u2066", "source": "app_store", "at": "2025-02-01T10:00:00Z"}]})"};
        // 10: a title too long for one line and a large amount; 11: a plan with a long name.
        if (r.path == QLatin1String("/api/console/users/10/history"))
            return {200, R"({"events": [
                {"id": "s", "type": "renewed", "label": "Renewed", "source": "app_store", "at": "2025-03-03T10:00:00Z",
                 "amount": 1234567890, "currency": "IDR"},
                {"id": "l", "type": "product_changed", "label": "Moved from the monthly plan to the yearly plan after the billing retry period ended",
                 "source": "app_store", "at": "2025-03-02T10:00:00Z", "amount": 1234567890, "currency": "IDR"},
                {"id": "o", "type": "first_seen", "label": "Signed up", "source": "account", "at": "2025-03-01T10:00:00Z"}]})"};
        if (r.path == QLatin1String("/api/console/users/11/history"))
            return {200, R"({"subscription": {"tier": "premium", "productName": "Premium Yearly Family Sharing Introductory Offer",
                            "until": "2099-04-01T00:00:00Z", "willRenew": true}, "events": []})"};
        if (r.path.endsWith(QLatin1String("/history"))) return {200, R"({"events": []})"};
        if (r.path == QLatin1String("/api/console/users/5"))
            return {200, R"({"id": 5, "email": "user5@example.com", "username": "user5", "counts": {"bills": 0, "goals": 0}})"};
        if (r.path == QLatin1String("/api/console/users/4")) return {500, R"({"error": "Database is locked"})"};
        if (r.path.startsWith(QLatin1String("/api/console/users/"))) {
            if (r.method != "GET") return {200, R"({"ok": true})"};
            const QString id = r.path.section(u'/', -1);
            return {200, QStringLiteral(R"({"id": %1, "email": "u%1@example.com", "username": "opened%1",
                                           "counts": {"bills": 3, "creditLines": 2}})")
                             .arg(id)
                             .toUtf8()};
        }
        return summaryOnly(r);
    };
}

// Account `id` of the product's server as the list above names it.
AdminUser serverAccount(qint64 id)
{
    AdminUser u;
    u.id = id;
    u.username = QStringLiteral("user%1").arg(id);
    u.email = QStringLiteral("user%1@example.com").arg(id);
    return u;
}

// The bold runs of a rich text, as a reader sees them.
QStringList boldParts(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    QStringList out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const QTextFragment f = it.fragment(); f.isValid() && f.charFormat().fontWeight() >= QFont::Bold) out << f.text();
    return out;
}

class AdminUsersViewTest : public ConsoleViewTest {
protected:
    AdminUsersView& page(int count = 60, std::shared_ptr<QList<QString>> searches = nullptr)
    {
        app::admin::AdminStore& store = open(accounts(count, searches));
        run(store.loadUsers(QString(), false));
        if (searches) searches->clear();
        m_page = std::make_unique<AdminUsersView>(bridge, navigation());
        m_page->resize(1300, 800);
        m_page->show();
        return *m_page;
    }
    QStringList handles(const AdminUsersView& view) const
    {
        QStringList out;
        for (const auto& u : view.table()->rows().rows()) out << adminUserHandle(u);
        return out;
    }
    void TearDown() override
    {
        m_page.reset();
        ConsoleViewTest::TearDown();
    }
    std::unique_ptr<AdminUsersView> m_page;
};

TEST_F(AdminUsersViewTest, TheSearchReachesTheServerOnlyAfterThePause)
{
    auto searches = std::make_shared<QList<QString>>();
    AdminUsersView& view = page(60, searches);
    for (const char* typed : {"u", "us", "user1"}) view.setSearch(QString::fromLatin1(typed));
    // The table filters at once; the servers hear of the last text only.
    EXPECT_EQ(view.visibleUsers().size(), 11);  // user1, user10…user19
    EXPECT_TRUE(searches->isEmpty());
    ASSERT_TRUE(eventually([&] { return !searches->isEmpty(); }));
    QTest::qWait(AdminUsersView::kSearchPauseMs + 50);
    EXPECT_EQ(*searches, QStringList{"user1"});

    searches->clear();
    view.setSearch(QString());
    ASSERT_TRUE(eventually([&] { return !searches->isEmpty(); }));
    EXPECT_EQ(*searches, QStringList{"<none>"});
}

// A search the servers find nothing for says so, in the words that were searched for; it is no
// list that has not been loaded.
TEST_F(AdminUsersViewTest, ASearchThatFindsNobodySaysSo)
{
    const FakeApp::Answerer everyone = accounts(8);
    app::admin::AdminStore& store = open([everyone](const app::admin::AdminConsoleRequest& r) -> FakeApp::Answer {
        if (r.path == QLatin1String("/api/console/users") && r.query.contains(QStringLiteral("q"))) return {200, R"({"users": []})"};
        return everyone(r);
    });
    run(store.loadUsers(QString(), false));
    AdminUsersView view(bridge, navigation());
    view.resize(1300, 800);
    view.show();
    view.setSearch(QStringLiteral("nobody@example.com"));
    ASSERT_TRUE(eventually([&] { return bridge.users().users().isEmpty() && !bridge.users().isLoadingUsers(); }));
    EXPECT_EQ(view.table()->emptyText(), QStringLiteral("No accounts match \u201Cnobody@example.com\u201D."));
    view.setSearch(QString());
    ASSERT_TRUE(eventually([&] { return bridge.users().users().size() == 8; }));
}

TEST_F(AdminUsersViewTest, PagesFiltersAndTheInspectedAccount)
{
    AdminUsersView& view = page(60);
    EXPECT_EQ(view.footerText(), QStringLiteral("Showing 1\u201325 of 60"));
    ASSERT_TRUE(view.inspectedUser().has_value());
    EXPECT_EQ(view.inspectedUser()->id, view.table()->rows().rows().front().id);  // nothing selected: the first row

    view.setUserPage(2);
    EXPECT_EQ(view.footerText(), QStringLiteral("Showing 51\u201360 of 60"));
    view.setUserPage(7);  // held to the last page
    EXPECT_EQ(view.userPage(), 2);
    // The menus' buttons stand through the list's changes (nothing pointed at is taken away) and
    // read the current choice.
    const QPointer<AdminChipButton> tiers = view.findChild<AdminChipButton*>(QStringLiteral("admin.users.tier"));
    ASSERT_TRUE(tiers);
    EXPECT_EQ(tiers->title(), QStringLiteral("All tiers"));
    view.setTierFilter(AdminTier::lifetime);  // a filter starts from the first page
    EXPECT_EQ(view.userPage(), 0);
    EXPECT_EQ(view.footerText(), QStringLiteral("Showing 1\u201312 of 12"));
    ASSERT_TRUE(tiers);
    EXPECT_EQ(tiers->title(), view.tierTitle(AdminTier::lifetime));
    EXPECT_EQ(view.findChildren<AdminChipButton*>(QStringLiteral("admin.users.tier")).size(), 1);
    EXPECT_EQ(view.tierTitle(AdminTier::premium), QStringLiteral("Premium"));

    // A selected account stays in the inspector while a search hides it.
    view.setTierFilter(std::nullopt);
    view.selectRow(QStringLiteral("pennrook:7"));
    view.setSearch(QStringLiteral("nobody"));
    EXPECT_EQ(view.table()->emptyText(), QStringLiteral("No accounts match these filters."));
    ASSERT_TRUE(view.inspector());
    EXPECT_EQ(view.inspector()->user().id, 7);
    view.selectRow(std::nullopt);
    EXPECT_EQ(view.detailPlaceholder(), QStringLiteral("Select a user"));
    EXPECT_EQ(view.footerText(), QStringLiteral("0 accounts"));
}

// A new order shows the inspected row: the page's first when nothing is selected, the selected one
// when it is on the page, wherever the list was scrolled to.
TEST_F(AdminUsersViewTest, ANewOrderScrollsTheInspectedRowIntoView)
{
    AdminUsersView& view = page(60);
    QListView* list = view.table()->list();
    const auto inView = [&](const QString& key) {
        const auto& rows = view.table()->rows().rows();
        const auto at = std::ranges::find(rows, key, [](const AdminUser& u) { return adminUserRowKey(u); });
        if (at == rows.end()) return false;
        const QRect row = list->visualRect(view.table()->rows().index(int(at - rows.begin())));
        return list->viewport()->rect().contains(row);
    };
    auto* byName = view.findChild<QAbstractButton*>(QStringLiteral("admin.users.sortName"));
    auto* byJoined = view.findChild<QAbstractButton*>(QStringLiteral("admin.users.sortJoined"));
    ASSERT_TRUE(byName && byJoined);
    ASSERT_GT(list->verticalScrollBar()->maximum(), 0);  // a page longer than the list's view

    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QTest::mouseClick(byName, Qt::LeftButton);
    ASSERT_FALSE(view.selectedRow());
    EXPECT_TRUE(inView(view.table()->rows().inspectedKey()));
    EXPECT_EQ(view.table()->rows().inspectedKey(), adminUserRowKey(view.table()->rows().rows().front()));

    // The twentieth by name, selected while another order shows it elsewhere.
    const QString twentieth = adminUserRowKey(view.table()->rows().rows()[19]);
    QTest::mouseClick(byJoined, Qt::LeftButton);
    view.selectRow(twentieth);
    list->verticalScrollBar()->setValue(0);
    QTest::mouseClick(byName, Qt::LeftButton);
    EXPECT_EQ(view.table()->rows().inspectedKey(), twentieth);
    EXPECT_TRUE(inView(twentieth));
}

TEST_F(AdminUsersViewTest, TheInspectorShowsTheHistoryAndItsCategories)
{
    AdminUsersView& view = page(10);
    view.selectRow(QStringLiteral("pennrook:3"));
    ASSERT_TRUE(view.inspector());
    AdminCustomerHistory* history = view.inspector()->history();
    ASSERT_TRUE(eventually([&] { return history->shownEvents().size() == 3; }));
    EXPECT_EQ(history->shownEvents().front().id, QStringLiteral("e5"));  // newest first
    history->setShowAll(true);
    EXPECT_EQ(history->shownEvents().size(), 5);
    history->setCategory(AdminHistoryCategory::billing);
    ASSERT_EQ(history->shownEvents().size(), 1);
    EXPECT_EQ(history->shownEvents().front().id, QStringLiteral("e4"));
    history->setCategory(AdminHistoryCategory::account);
    EXPECT_EQ(history->shownEvents().size(), 2);
    // The subscription and the synced-data counts, once the detail is in and the card unfolded.
    view.inspector()->syncedToggle()->click();
    const QString renews = QStringLiteral("Renews ") + adminDateTimeText(QStringLiteral("2099-04-01T00:00:00Z"), false);
    EXPECT_TRUE(eventually([&] {
        const QStringList texts = view.inspector()->shownTexts();
        return texts.contains(renews) && texts.contains(QStringLiteral("Cards")) && texts.contains(QStringLiteral("Bills"));
    })) << view.inspector()->shownTexts().join(u'|').toStdString();

    // The export: the filtered events, written owner-only.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.csv"));
    ASSERT_TRUE(run(history->exportTo(path)));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("id,type,label,product,source,date,amount,currency\r\n"));
    EXPECT_EQ(written.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    EXPECT_FALSE(run(history->exportTo(dir.filePath(QStringLiteral("missing/folder/x.csv")) + QString(300, u'x'))));
    EXPECT_TRUE(history->exportError().startsWith(QStringLiteral("Couldn't save the history. ")));
}

// With the server down the page says so once, in its banner, however many of its reads fail; once
// the server answers again, nothing of the outage is left on the page.
TEST_F(AdminUsersViewTest, AServerOutageIsToldOnceAndGoesWhenTheServerIsBack)
{
    const FakeApp::Answerer inner = accounts(8);
    app::admin::AdminStore& store = open([inner](const app::admin::AdminConsoleRequest& r) -> FakeApp::Answer {
        if (r.path == QLatin1String("/api/console/stats/daily")) return {200, R"({"points": []})"};
        return inner(r);
    });
    run(store.refresh(AdminPage::users, false, false));
    AdminUsersView view(bridge, navigation());
    view.resize(1300, 800);
    view.show();
    view.selectRow(QStringLiteral("pennrook:3"));
    ASSERT_TRUE(eventually([&] { return bridge.users().hasLoadedDetail(QStringLiteral("pennrook:3")); }));
    auto* failure = view.findChild<AdminBanner*>(QStringLiteral("admin.failure"));
    auto* actionError = view.findChild<AdminBanner*>(QStringLiteral("admin.actionError"));
    ASSERT_TRUE(failure && actionError);
    const auto shownBanners = [&] {
        QStringList texts;
        for (AdminBanner* banner : {failure, actionError})
            if (banner->isVisibleTo(&view)) texts << banner->text();
        return texts;
    };

    console->builtIn->unreachable = true;
    run(bridge.refresh(AdminPage::users, false, false));
    view.selectRow(QStringLiteral("pennrook:5"));  // its reads fail as well
    ASSERT_TRUE(eventually([&] { return !bridge.users().isLoadingDetail(QStringLiteral("pennrook:5")); }));
    EXPECT_EQ(shownBanners(), QStringList{QStringLiteral("Couldn't reach Pennrook. Check your connection.")});

    console->builtIn->unreachable = false;
    console->clock = console->clock.addSecs(60);
    run(bridge.refresh(AdminPage::users, false, false));
    EXPECT_TRUE(eventually([&] { return shownBanners().isEmpty(); })) << shownBanners().join(u'|').toStdString();
    EXPECT_TRUE(eventually([&] { return bridge.users().hasLoadedDetail(QStringLiteral("pennrook:5")); }));
    EXPECT_EQ(bridge.actionError(), std::nullopt);
}

TEST_F(AdminUsersViewTest, AFailedDetailStillShowsTheHistory)
{
    AdminUsersView& view = page(10);
    view.selectRow(QStringLiteral("pennrook:4"));
    AdminCustomerHistory* history = view.inspector()->history();
    ASSERT_TRUE(eventually([&] { return history->stateText() == QStringLiteral("No purchases or plan changes yet."); }));
    EXPECT_EQ(bridge.actionError(), QStringLiteral("Database is locked"));
    view.inspector()->syncedToggle()->click();
    EXPECT_TRUE(eventually(
        [&] { return view.inspector()->shownTexts().contains(QStringLiteral("Couldn't load this account's data.")); }));
}

TEST(AdminUsersViewLayout, TheInspectorsWidthIsAThirdHeldBetweenBoundsThatFollowTheTextSize)
{
    const struct {
        double content, scale, width;
    } cases[] = {
        {1000, 1.0, 340},     // 333.2 raised
        {1400, 1.0, 420},     // 469.2 lowered
        {1200, 1.0, 401.2},   // a third of what is left after the gap
        {1000, 1.16, 394.4},  // larger text: larger bounds
        {1400, 1.16, 469.2},
        {1400, 0.93, 390.6},  // smaller text: smaller bounds
        {1000, 0.93, 333.2},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(AdminUsersView::inspectorWidth(c.content, c.scale), c.width, 1e-9) << c.content << " at " << c.scale;
}

// An account that was last seen a few minutes before a minute turns over.
AdminUser seenRecently(const QDateTime& now)
{
    AdminUser u;
    u.id = 3;
    u.appID = QStringLiteral("pennrook");
    u.username = QStringLiteral("user3");
    u.email = QStringLiteral("user3@example.com");
    u.createdAt = QStringLiteral("2025-01-01T10:00:00Z");
    u.lastSeenAt = now.addSecs(-180).toString(Qt::ISODateWithMs);
    u.premiumUntil = QStringLiteral("2025-04-01T00:00:00Z");
    u.trialEndsAt = QStringLiteral("2025-01-08T00:00:00Z");
    return u;
}

TEST_F(AdminUsersViewTest, TheInspectorRedrawsAtEachMinuteOnlyWhileShown)
{
    open(accounts(5));
    QDateTime now(QDate(2025, 3, 20), QTime(12, 3, 59, 900), QTimeZone::utc());
    // Paid access that ends within the minute: the tier pill turns with it.
    AdminUser user = seenRecently(now);
    user.premiumUntil = now.addSecs(30).toString(Qt::ISODateWithMs);
    AdminUserInspector inspector(bridge.users(), user, {}, [&] { return now; });
    EXPECT_FALSE(inspector.minuteTimer()->isActive());  // not shown yet
    EXPECT_TRUE(inspector.shownTexts().contains(QStringLiteral("Premium")));

    inspector.show();
    ASSERT_TRUE(inspector.minuteTimer()->isActive());
    EXPECT_LE(inspector.minuteTimer()->remainingTime(), 110);  // the start of the next minute
    now = now.addSecs(61);
    ASSERT_TRUE(eventually([&] { return inspector.shownTexts().contains(QStringLiteral("Free")); }));
    EXPECT_TRUE(inspector.minuteTimer()->isActive());  // and again a minute on

    // Once the account's reads are in, nothing but the minute draws it again.
    ASSERT_TRUE(eventually([&] { return bridge.users().hasLoadedDetail(QStringLiteral("pennrook:3")); }));
    inspector.hide();
    EXPECT_FALSE(inspector.minuteTimer()->isActive());
    const int redraws = inspector.redrawCount();
    now = now.addSecs(120);
    QTest::qWait(150);
    EXPECT_EQ(inspector.redrawCount(), redraws);
    EXPECT_TRUE(inspector.shownTexts().contains(QStringLiteral("Free")));
    inspector.show();
    EXPECT_TRUE(inspector.minuteTimer()->isActive());
}

TEST_F(AdminUsersViewTest, TheAccountDatesAndSyncedDataStartFoldedAndStayAsLeft)
{
    open(accounts(5));
    const QDateTime now(QDate(2025, 3, 20), QTime(12, 0), QTimeZone::utc());
    const QString premiumUntil = adminDateTimeText(QStringLiteral("2025-04-01T00:00:00Z"), true);
    const QString trialEnds = adminDateTimeText(QStringLiteral("2025-01-08T00:00:00Z"), false);
    const struct {
        const char* what;
        AdminInspectedApp app;
        bool lifetime;
        QString label, value;
    } cases[] = {
        {"premium", {}, false, QStringLiteral("Premium until"), premiumUntil},
        {"an app calling it Pro", {.pro = true}, false, QStringLiteral("Pro until"), premiumUntil},
        {"lifetime", {}, true, QStringLiteral("Premium until"), QStringLiteral("Lifetime access")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AdminUser user = seenRecently(now);
        user.isLifetime = c.lifetime;
        AdminUserInspector inspector(bridge.users(), user, c.app, [&] { return now; });
        inspector.show();
        ASSERT_TRUE(eventually([&] { return bridge.users().hasLoadedDetail(adminUserRowKey(user)); }));
        const QStringList folded = inspector.shownTexts();
        EXPECT_FALSE(folded.contains(c.label));
        EXPECT_FALSE(folded.contains(QStringLiteral("Bills")));
        inspector.datesToggle()->click();
        QStringList open = inspector.shownTexts();
        EXPECT_TRUE(open.contains(c.label) && open.contains(c.value)) << open.join(u'|').toStdString();
        EXPECT_TRUE(open.contains(QStringLiteral("Trial ends")) && open.contains(trialEnds));
        EXPECT_FALSE(open.contains(QStringLiteral("Bills")));  // the synced data stays folded
        inspector.syncedToggle()->click();
        EXPECT_TRUE(inspector.shownTexts().contains(QStringLiteral("Bills")));
        // Drawn again (new data, the minute), both stay open; folded again, they stay folded.
        Q_EMIT bridge.users().accountsChanged();
        open = inspector.shownTexts();
        EXPECT_TRUE(open.contains(c.label) && open.contains(QStringLiteral("Bills")));
        EXPECT_TRUE(inspector.datesToggle()->isChecked() && inspector.syncedToggle()->isChecked());
        inspector.datesToggle()->click();
        Q_EMIT bridge.users().accountsChanged();
        EXPECT_FALSE(inspector.shownTexts().contains(c.label));
        EXPECT_TRUE(inspector.shownTexts().contains(QStringLiteral("Bills")));
    }
    // Another account starts folded.
    AdminUsersView& view = page(10);
    view.selectRow(QStringLiteral("pennrook:3"));
    view.inspector()->datesToggle()->click();
    view.selectRow(QStringLiteral("pennrook:2"));
    EXPECT_FALSE(view.inspector()->datesToggle()->isChecked());
    EXPECT_FALSE(view.inspector()->syncedToggle()->isChecked());
}

TEST_F(AdminUsersViewTest, AmongSeveralAppsTheAvatarIsTheAppsIcon)
{
    const struct {
        const char* what;
        QStringList remotes;
        bool icon;
    } cases[] = {{"one app", {}, false}, {"two apps, all in scope", {QStringLiteral("tamsel")}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app::admin::AdminStore& store = open(accounts(5), c.remotes);
        run(store.loadUsers(QString(), false));
        AdminUsersView view(bridge, navigation());
        view.resize(1300, 800);
        view.show();
        view.selectRow(QStringLiteral("pennrook:3"));
        ASSERT_TRUE(view.inspector());
        auto* avatar = view.inspector()->findChild<UserAvatar*>(QStringLiteral("admin.inspector.avatar"));
        ASSERT_NE(avatar, nullptr);
        const std::optional<AdminAvatarApp> expected =
            c.icon ? std::optional(AdminAvatarApp{AdminAppIcon::pennrook}) : std::nullopt;
        EXPECT_EQ(avatar->app(), expected);
        // The table's rows the same; a row of an app no longer connected keeps its initials.
        EXPECT_EQ(view.table()->rows().avatarApp(QStringLiteral("pennrook")), expected);
        EXPECT_EQ(view.table()->rows().avatarApp(QStringLiteral("gone")), std::nullopt);
    }
}

// The inspector's cards for each kind of person and each state of its loads: the actions only for
// an account of the product's own server (two to a row), the facts for the kind of person, the
// subscription's card, and the synced data's counts.
TEST_F(AdminUsersViewTest, TheInspectorsCardsFollowThePersonAndItsLoads)
{
    open(accounts(8));
    const QDateTime now(QDate(2025, 3, 20), QTime(12, 0), QTimeZone::utc());
    const QString adminText = QStringLiteral("Administrator accounts can't be changed here.");
    const QString noAccounts = QStringLiteral(
        "This app has no accounts. Anonymous app activity and verified App Store purchases are shown here; there are no "
        "account settings to change.");
    const QString noAccount = QStringLiteral(
        "This customer has no account. Anonymous app activity and verified App Store purchases are shown here; there are no "
        "account settings to change.");
    const QString elsewhere =
        QStringLiteral("This account is changed on its app's own server. Its app activity and verified App Store purchases are shown here.");
    const auto person = [](qint64 id, const char* email, const char* app = "pennrook") {
        AdminUser u;
        u.id = id;
        u.username = QStringLiteral("user%1").arg(id);
        u.email = QString::fromLatin1(email);
        u.appID = QString::fromLatin1(app);
        u.createdAt = QStringLiteral("2025-01-01T10:00:00Z");
        return u;
    };
    AdminUser admin = person(1, "user1@example.com", "tamsel");
    admin.isAdmin = true;
    AdminUser observed = person(8, "");
    observed.firstSeenAt = QStringLiteral("2024-12-01T10:00:00Z");
    const struct {
        const char* what;
        AdminUser user;
        bool actions;
        QString note;  // the text instead of the actions
        int facts;
        bool synced;
        QStringList shows;
        bool appHasAccounts = true;  // as the app was added
    } cases[] = {
        {"an administrator of another app", admin, false, adminText, 6, false, {QStringLiteral("Administrator")}},
        {"an account with a subscription", person(3, "user3@example.com"), true, {}, 6, true,
         {QStringLiteral("Premium Monthly"), QStringLiteral("Auto-renew on"),
          QStringLiteral("Renews ") + adminDateTimeText(QStringLiteral("2099-04-01T00:00:00Z"), false)}},
        {"an account that bought nothing", person(2, "user2@example.com"), true, {}, 6, true,
         {QStringLiteral("No subscription"), QStringLiteral("Free, nothing purchased yet")}},
        {"an account whose history fails", person(6, "user6@example.com"), true, {}, 6, true,
         {QStringLiteral("Couldn't load the purchase history.")}},
        {"a customer of the product's server without e-mail", observed, false, noAccount, 8, false,
         {QStringLiteral("First observed")}},
        {"an account of another app that keeps accounts", person(7, "user7@example.com", "tamsel"), false, elsewhere, 6, false,
         {QStringLiteral("Not available")}},
        {"a customer of another app without accounts", person(5, "user5@example.com", "tamsel"), false, noAccounts, 6, false,
         {QStringLiteral("Not available")}, false},
        {"a purchase-only customer", person(9, "", "tamsel"), false, noAccounts, 2, false,
         {QStringLiteral("First purchase"), QStringLiteral("Customer number"), QStringLiteral("#user9")}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AdminUserInspector inspector(bridge.users(), c.user, {.hasUsers = c.appHasAccounts}, [&] { return now; });
        const auto shown = [&](const char* name) {
            const auto found = inspector.findChildren<QWidget*>(QString::fromLatin1(name));
            return std::any_of(found.begin(), found.end(), [&](const QWidget* w) { return w->isVisibleTo(&inspector); });
        };
        // Until the history is in, the subscription card turns.
        EXPECT_TRUE(shown("admin.inspector.subscriptionLoading"));
        inspector.resize(380, 900);
        inspector.show();
        ASSERT_TRUE(eventually([&] { return bridge.users().hasLoadedDetail(adminUserRowKey(c.user)); }));
        QCoreApplication::processEvents();
        const QStringList texts = inspector.shownTexts();
        for (const QString& text : c.shows) EXPECT_TRUE(texts.contains(text)) << text.toStdString() << " in " << texts.join(u'|').toStdString();
        if (!c.note.isEmpty()) { EXPECT_TRUE(texts.contains(c.note)); }
        int facts = 0;
        for (const QWidget* cell : inspector.findChildren<QWidget*>(QStringLiteral("admin.inspector.fact")))
            facts += cell->isVisibleTo(&inspector) && cell->parentWidget()->objectName() == QLatin1String("admin.inspector.factGrid");
        EXPECT_EQ(facts, c.facts);
        EXPECT_EQ(inspector.findChild<QWidget*>(QStringLiteral("admin.inspector.synced"))->isVisibleTo(&inspector), c.synced);
        EXPECT_EQ(shown("admin.inspector.editUsername"), c.actions);
        if (!c.actions) continue;
        const auto* rename = inspector.findChild<QWidget*>(QStringLiteral("admin.inspector.editUsername"));
        // Two to a row, each as wide as its column.
        const auto* password = inspector.findChild<QWidget*>(QStringLiteral("admin.inspector.setPassword"));
        const auto* remove = inspector.findChild<QWidget*>(QStringLiteral("admin.inspector.delete"));
        EXPECT_EQ(rename->y(), password->y());
        EXPECT_LT(rename->x(), password->x());
        EXPECT_GT(remove->y(), rename->y());
        EXPECT_EQ(remove->x(), rename->x());
        EXPECT_EQ(rename->width(), remove->width());
        EXPECT_EQ(rename->width(), password->width());
    }
}

TEST_F(AdminUsersViewTest, TheSyncedDataCardsStates)
{
    open(accounts(8));
    const struct {
        const char* what;
        qint64 id;
        QStringList shows;
        int rows;
    } cases[] = {
        {"counts", 3, {QStringLiteral("Cards"), QStringLiteral("2"), QStringLiteral("Bills"), QStringLiteral("3")}, 2},
        {"all zero", 5, {QStringLiteral("This account has not synced any data.")}, 0},
        {"a failed detail", 4, {QStringLiteral("Couldn't load this account's data.")}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AdminUser user;
        user.id = c.id;
        user.username = QStringLiteral("user%1").arg(c.id);
        user.email = QStringLiteral("user%1@example.com").arg(c.id);
        AdminUserInspector inspector(bridge.users(), user, {}, {});
        inspector.resize(380, 900);
        inspector.show();
        inspector.syncedToggle()->click();
        ASSERT_TRUE(eventually([&] { return bridge.users().hasLoadedDetail(adminUserRowKey(user)); }));
        QCoreApplication::processEvents();
        const QStringList texts = inspector.shownTexts();
        for (const QString& text : c.shows) EXPECT_TRUE(texts.contains(text)) << text.toStdString() << " in " << texts.join(u'|').toStdString();
        int rows = 0;
        QList<int> tops;
        for (const QWidget* row : inspector.findChildren<QWidget*>(QStringLiteral("admin.inspector.countRow")))
            if (row->isVisibleTo(&inspector)) {
                ++rows;
                tops << row->y();
            }
        EXPECT_EQ(rows, c.rows);
        if (rows == 2) { EXPECT_EQ(tops[0], tops[1]); }  // side by side at this width
    }
}

// A refresh that brings newer data reads the inspected account again: the store skips what it read
// lately, but a failed read is tried again.
TEST_F(AdminUsersViewTest, TheInspectorReadsTheAccountAgainWhenTheConsoleIsUpdated)
{
    auto reads = std::make_shared<int>(0);
    const FakeApp::Answerer inner = accounts(8);
    app::admin::AdminStore& store = open([reads, inner](const app::admin::AdminConsoleRequest& r) {
        if (r.path == QLatin1String("/api/console/users/6/history")) ++*reads;
        return inner(r);
    });
    run(store.loadUsers(QString(), false));
    AdminUsersView view(bridge, navigation());
    view.resize(1300, 800);
    view.show();
    view.selectRow(QStringLiteral("pennrook:6"));
    ASSERT_TRUE(eventually([&] { return bridge.users().hasLoadedDetail(QStringLiteral("pennrook:6")); }));
    EXPECT_EQ(*reads, 1);
    // Something else changing leaves it alone; a new last-updated time reads it again.
    Q_EMIT bridge.progressChanged();
    QTest::qWait(50);
    EXPECT_EQ(*reads, 1);
    run(store.refresh(pennrook::app::AdminPage::users, false, false));
    ASSERT_TRUE(eventually([&] { return *reads == 2; })) << *reads;
    // Hidden, the inspector waits to be shown again.
    view.inspector()->hide();
    console->clock = console->clock.addSecs(60);
    run(store.refresh(pennrook::app::AdminPage::users, false, false));
    QTest::qWait(50);
    EXPECT_EQ(*reads, 2);
    view.inspector()->show();
    ASSERT_TRUE(eventually([&] { return *reads == 3; })) << *reads;
}

// The inspector's history is compact: three rows until all are asked for; the full form lists
// eight. A new filter folds the list again, and an app that calls its plan "Pro" says so.
TEST_F(AdminUsersViewTest, TheHistoryFormsListAsManyRowsAsTheirLimit)
{
    AdminUsersView& view = page(10);
    view.selectRow(QStringLiteral("pennrook:3"));
    AdminUser user = *view.inspectedUser();
    ASSERT_TRUE(eventually([&] { return bridge.users().history(adminUserRowKey(user)).has_value(); }));
    const struct {
        const char* what;
        AdminCustomerHistory::Form form;
        int rows;
        bool showAll;
    } cases[] = {{"compact", AdminCustomerHistory::Form::compact, 3, true}, {"full", AdminCustomerHistory::Form::full, 5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AdminCustomerHistory history(bridge.users(), user, c.form);
        history.show();
        EXPECT_EQ(history.shownEvents().size(), c.rows);
        const auto* more = history.findChild<QAbstractButton*>(QStringLiteral("admin.history.showAll"));
        EXPECT_EQ(more->isVisible(), c.showAll);
        EXPECT_EQ(more->text(), QStringLiteral("Show all 5 events"));
        history.setShowAll(true);
        EXPECT_EQ(history.shownEvents().size(), 5);
        EXPECT_EQ(more->text(), QStringLiteral("Show fewer"));
        history.setCategory(AdminHistoryCategory::account);
        history.setCategory(AdminHistoryCategory::all);
        EXPECT_EQ(history.shownEvents().size(), c.rows);  // folded again by the change of filter
    }
    AdminCustomerHistory pro(bridge.users(), user, AdminCustomerHistory::Form::full, true);
    QStringList labels;
    for (const auto& e : pro.shownEvents()) labels << e.label;
    EXPECT_TRUE(labels.contains(QStringLiteral("Bought Pro Monthly"))) << labels.join(u'|').toStdString();
    EXPECT_FALSE(labels.join(u'|').contains(QStringLiteral("Premium")));
}

// An event's sheet: its kind's tile over its title, then its date, source, product and amount (each
// only when the event has one), its raw type and its id.
TEST_F(AdminUsersViewTest, TheEventSheetListsWhatTheEventHas)
{
    open(accounts(5));
    AdminUser user = serverAccount(3);
    run(bridge.users().loadHistory(user, true));
    AdminCustomerHistory history(bridge.users(), user, AdminCustomerHistory::Form::full);
    history.show();
    const struct {
        const char* id;
        QStringList rows;
        QString type;
        QStringList bold;
    } cases[] = {
        {"e2", {"Date", "Source", "Product", "Amount", "Type", "Event ID"}, QStringLiteral("purchased"), {"Premium Monthly"}},
        {"e4", {"Date", "Source", "Type", "Event ID"}, QStringLiteral("billing_issue"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const QList<AdminHistoryEvent> events = history.shownEvents();
        const auto event = std::find_if(events.begin(), events.end(), [&](const auto& e) { return e.id == QLatin1String(c.id); });
        ASSERT_NE(event, events.end());
        std::unique_ptr<pennrook::ui::DetailSheet> sheet(history.openEvent(*event));
        sheet->setAttribute(Qt::WA_DeleteOnClose, false);
        EXPECT_EQ(sheet->width(), 540);
        QStringList titles;
        QString type, id;
        for (const AdminSheetRow* row : sheet->findChildren<AdminSheetRow*>()) {
            titles << row->title();
            if (row->title() == QLatin1String("Type")) type = row->value();
            if (row->title() == QLatin1String("Event ID")) id = row->value();
        }
        EXPECT_EQ(titles, c.rows);
        // Every value fits on one line here: the rows are all one height, the date's included.
        sheet->show();
        QCoreApplication::processEvents();
        for (const AdminSheetRow* row : sheet->findChildren<AdminSheetRow*>())
            EXPECT_EQ(row->height(), AdminSheetRow::kMinimumHeight) << row->title().toStdString();
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(id, QString::fromLatin1(c.id));
        const auto* title = sheet->findChild<pennrook::ui::ThemedLabel*>(QStringLiteral("admin.historyEventSheet.title"));
        QTextDocument shown;
        shown.setHtml(title->text());
        EXPECT_EQ(shown.toPlainText(), event->label);
        EXPECT_EQ(boldParts(title->text()), c.bold);
    }
}

// The product's name in an event's title is bold, in the row and the sheet alike: only its first
// place, only in its own letter case; the server's texts stay plain text, whatever they hold.
TEST_F(AdminUsersViewTest, TheProductsNameInAnEventsTitleIsBold)
{
    const FakeApp::Answerer inner = accounts(13);
    open([inner](const app::admin::AdminConsoleRequest& r) -> FakeApp::Answer {
        if (r.path == QLatin1String("/api/console/users/12/history"))
            return {200, R"({"events": [
                {"id": "twice", "type": "renewed", "label": "Renewed Pro, now Pro", "product": "Pro", "source": "app_store",
                 "at": "2025-03-04T10:00:00Z"},
                {"id": "case", "type": "renewed", "label": "Renewed pro", "product": "Pro", "source": "app_store",
                 "at": "2025-03-03T10:00:00Z"},
                {"id": "markup", "type": "purchased", "label": "<i>Bought</i>  Gold & <b>Silver</b>", "product": "Gold & <b>Silver</b>",
                 "source": "app_store", "at": "2025-03-02T10:00:00Z"},
                {"id": "none", "type": "first_seen", "label": "Signed up", "source": "account", "at": "2025-03-01T10:00:00Z"}]})"};
        return inner(r);
    });
    AdminUser user = serverAccount(12);
    run(bridge.users().loadHistory(user, true));
    AdminCustomerHistory history(bridge.users(), user, AdminCustomerHistory::Form::full);
    history.resize(600, 700);
    history.show();
    const struct {
        const char* id;
        QStringList bold;
    } cases[] = {{"twice", {"Pro"}}, {"case", {}}, {"markup", {"Gold & <b>Silver</b>"}}, {"none", {}}};
    const QList<AdminHistoryEvent> events = history.shownEvents();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto event = std::find_if(events.begin(), events.end(), [&](const auto& e) { return e.id == QLatin1String(c.id); });
        ASSERT_NE(event, events.end());
        std::unique_ptr<pennrook::ui::DetailSheet> sheet(history.openEvent(*event));
        sheet->setAttribute(Qt::WA_DeleteOnClose, false);
        const auto* title = sheet->findChild<pennrook::ui::ThemedLabel*>(QStringLiteral("admin.historyEventSheet.title"));
        ASSERT_TRUE(title);
        QTextDocument shown;
        shown.setHtml(title->text());
        EXPECT_EQ(shown.toPlainText(), event->label);  // spaces kept, nothing read as markup
        EXPECT_EQ(boldParts(title->text()), c.bold);
    }
}

// The history's title and count stand beside the filter where both fit on one line, and above it,
// at the leading edge, where they do not.
TEST_F(AdminUsersViewTest, TheHistorysHeaderStacksWhereTitleAndFilterDoNotFitSideBySide)
{
    open(accounts(5));
    AdminUser user = serverAccount(3);
    run(bridge.users().loadHistory(user, true));
    const struct {
        const char* name;
        int width;
        bool stacked;
    } cases[] = {{"wide", 600, false}, {"narrow", 220, true}, {"wide again", 600, false}};
    AdminCustomerHistory history(bridge.users(), user, AdminCustomerHistory::Form::compact);
    history.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        history.resize(c.width, 700);
        QCoreApplication::processEvents();
        const auto* title = history.findChild<QWidget*>(QStringLiteral("admin.history.title"));
        const auto* count = history.findChild<QWidget*>(QStringLiteral("admin.history.count"));
        const auto* filter = history.findChild<QWidget*>(QStringLiteral("history-filter"));
        ASSERT_TRUE(title && count && filter);
        const auto in = [&](const QWidget* w) { return QRect(w->mapTo(&history, QPoint(0, 0)), w->size()); };
        const QRect t = in(title), n = in(count), f = in(filter);
        if (c.stacked) {
            EXPECT_GE(f.top(), n.bottom()) << "below the title block";
            EXPECT_EQ(f.left(), t.left()) << "at the leading edge";
        } else {
            EXPECT_LT(f.top(), n.bottom()) << "on the title block's line";
            EXPECT_GE(f.left(), t.right() + 12);
            EXPECT_LE(f.right(), history.width());
        }
    }
}

// A failed read shows its mark beside the store's text; while the history is read again the
// export row turns a spinner.
// A history event's label and product are what the store and the customer wrote: a right-to-left
// override in them must turn neither the row's title nor its sheet's around.
TEST_F(AdminUsersViewTest, AHistoryEventsOutsideTextsLoseTheirDirectionControls)
{
    open(accounts(12));
    AdminUser user = serverAccount(12);
    run(bridge.users().loadHistory(user, true));
    AdminCustomerHistory history(bridge.users(), user, AdminCustomerHistory::Form::full);
    history.show();
    const QList<AdminHistoryEvent> events = history.shownEvents();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].label, QStringLiteral("Bought Premium Monthly"));
    EXPECT_EQ(events[0].product, QStringLiteral("Premium Monthly"));
    std::unique_ptr<pennrook::ui::DetailSheet> sheet(history.openEvent(events[0]));
    sheet->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* title = sheet->findChild<QLabel*>(QStringLiteral("admin.historyEventSheet.title"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->text().contains(QStringLiteral("<b>Premium Monthly</b>"))) << title->text().toStdString();
    for (const AdminSheetRow* row : sheet->findChildren<AdminSheetRow*>())
        for (const QChar c : row->value()) EXPECT_FALSE(pennrook::platform::isStrayControl(c.unicode())) << row->title().toStdString();
}

TEST_F(AdminUsersViewTest, TheHistorysFailureMarkAndReadingSpinner)
{
    open(accounts(8));
    const auto person = [](qint64 id) {
        AdminUser u;
        u.id = id;
        u.username = QStringLiteral("user%1").arg(id);
        u.email = QStringLiteral("user%1@example.com").arg(id);
        return u;
    };
    const auto shown = [](const QWidget& root, const char* name) {
        const auto* w = root.findChild<QWidget*>(QString::fromLatin1(name));
        return w && w->isVisibleTo(&root);
    };
    AdminCustomerHistory failing(bridge.users(), person(6));
    EXPECT_TRUE(shown(failing, "admin.history.firstRead"));  // nothing read yet
    EXPECT_TRUE(shown(failing, "admin.history.state"));
    run(bridge.users().loadHistory(person(6), true));
    EXPECT_FALSE(shown(failing, "admin.history.firstRead"));
    EXPECT_TRUE(shown(failing, "admin.history.failureMark"));
    EXPECT_TRUE(shown(failing, "admin.history.failure"));
    EXPECT_TRUE(shown(failing, "admin.history.retry"));  // beside the failure, not under the text
    EXPECT_FALSE(shown(failing, "admin.history.stateRetry"));
    // "Try Again" is a small secondary capsule as wide as its title, idle while the read runs.
    const auto isSmallCapsule = [](const QWidget& root, const char* name) {
        const auto* b = root.findChild<pennrook::ui::PNCapsuleButton*>(QString::fromLatin1(name));
        if (!b) return false;
        const pennrook::ui::PNCapsuleButtonStyle style = b->buttonStyle();
        return style.kind == pennrook::ui::PNCapsuleButtonStyle::Kind::secondary && style.small && !style.fillsWidth;
    };
    EXPECT_TRUE(isSmallCapsule(failing, "admin.history.retry"));
    const auto* retry = failing.findChild<QWidget*>(QStringLiteral("admin.history.retry"));
    auto retrying = bridge.users().loadHistory(person(6), true);
    EXPECT_FALSE(retry->isEnabled());
    run(std::move(retrying));
    EXPECT_TRUE(retry->isEnabled());
    // A read the store skips (the account's app is not connected) ends without a failure: its
    // "Try Again" sits under the text.
    AdminUser elsewhere = person(4);
    elsewhere.appID = QStringLiteral("gone");
    AdminCustomerHistory skipped(bridge.users(), elsewhere);
    run(bridge.users().loadHistory(elsewhere, true));
    ASSERT_TRUE(bridge.users().hasLoadedDetail(adminUserRowKey(elsewhere)));
    ASSERT_FALSE(bridge.users().historyFailure(adminUserRowKey(elsewhere)));
    EXPECT_TRUE(shown(skipped, "admin.history.stateRetry"));
    EXPECT_FALSE(shown(skipped, "admin.history.retry"));
    EXPECT_TRUE(isSmallCapsule(skipped, "admin.history.stateRetry"));
    const auto* state = skipped.findChild<QWidget*>(QStringLiteral("admin.history.state"));
    skipped.resize(380, 400);
    skipped.show();
    QCoreApplication::processEvents();
    EXPECT_GT(skipped.findChild<QWidget*>(QStringLiteral("admin.history.stateRetry"))->y(), state->y());
    EXPECT_FALSE(shown(failing, "admin.history.reading"));  // no history, no export row

    AdminCustomerHistory fine(bridge.users(), person(3));
    run(bridge.users().loadHistory(person(3), true));
    EXPECT_FALSE(shown(fine, "admin.history.failureMark"));
    EXPECT_FALSE(shown(fine, "admin.history.reading"));
    auto again = bridge.users().loadHistory(person(3), true);
    EXPECT_TRUE(bridge.users().isLoadingDetail(QStringLiteral("pennrook:3")));
    EXPECT_TRUE(shown(fine, "admin.history.reading"));
    run(std::move(again));
    EXPECT_FALSE(shown(fine, "admin.history.reading"));
}

// A history row is as high as its texts need: a title too long for one line wraps and its row
// grows (and shrinks again as the list widens); the list shows every row whole. The amount keeps
// one line, at its size while it fits, shrunk as the row narrows, and never below 80 % of it.
TEST_F(AdminUsersViewTest, HistoryRowsGrowWithTheirTitlesAndTheAmountShrinksBeforeItIsCut)
{
    open(accounts(12));
    AdminUser user = serverAccount(10);
    run(bridge.users().loadHistory(user, true));
    AdminCustomerHistory history(bridge.users(), user, AdminCustomerHistory::Form::full);
    const auto* list = history.findChild<QListView*>(QStringLiteral("admin.history.events"));
    ASSERT_TRUE(list);
    const auto rowOf = [&](const char* id) {
        const QList<AdminHistoryEvent> events = history.shownEvents();
        for (int i = 0; i < events.size(); ++i)
            if (events[i].id == QLatin1String(id)) return i;
        return -1;
    };
    const auto layOut = [&](int width) {
        history.resize(width, 900);
        QCoreApplication::processEvents();
    };
    history.show();
    layOut(420);
    const int shortRow = rowOf("s"), longRow = rowOf("l");
    ASSERT_GE(shortRow, 0);
    ASSERT_GE(longRow, 0);
    const AdminHistoryRowGeometry shortTitled = history.rowGeometry(shortRow);
    const AdminHistoryRowGeometry narrow = history.rowGeometry(longRow);
    EXPECT_GT(narrow.title.height(), 1.5 * shortTitled.title.height());
    EXPECT_GT(narrow.height, shortTitled.height + narrow.title.height() - shortTitled.title.height() - 1);
    // The subtitle sits under the whole title, and the divider under both.
    EXPECT_GE(narrow.subtitle.top(), narrow.title.bottom());
    EXPECT_GT(narrow.divider, narrow.subtitle.bottom());
    int total = 0;
    for (int row = 0; row < history.shownEvents().size(); ++row) {
        SCOPED_TRACE(row);
        const int height = int(history.rowGeometry(row).height);
        EXPECT_EQ(list->visualRect(list->model()->index(row, 0)).height(), height);
        total += height;
    }
    EXPECT_EQ(list->height(), total);
    layOut(900);
    EXPECT_LT(history.rowGeometry(longRow).height, narrow.height);

    const struct {
        int width;
        double lowest;  // of the amount's designed size
        double highest;
    } widths[] = {{900, 1.0, 1.0}, {330, 0.8, 1.0}, {200, 0.8, 0.8}};
    for (const auto& w : widths) {
        SCOPED_TRACE(w.width);
        layOut(w.width);
        const AdminHistoryRowGeometry g = history.rowGeometry(shortRow);
        ASSERT_GT(g.naturalAmountSize, 0);
        EXPECT_GE(g.amountSize, w.lowest * g.naturalAmountSize - 0.01);
        EXPECT_LE(g.amountSize, w.highest * g.naturalAmountSize + 0.01);
        // The amount stays clear of the title and the chevron.
        EXPECT_LE(g.title.right(), g.amount.left());
        EXPECT_LE(g.amount.right(), g.chevron.left());
    }
    EXPECT_TRUE(history.rowGeometry(rowOf("o")).amount.isEmpty());

    // Right to left a row is its mirror: the icon and the timeline at the right, then the texts and
    // the amount, the chevron (pointing left) at the left, each as far from its edge as before.
    layOut(420);
    const AdminHistoryRowGeometry ltr = history.rowGeometry(shortRow);
    history.setLayoutDirection(Qt::RightToLeft);
    layOut(420);
    const AdminHistoryRowGeometry rtl = history.rowGeometry(shortRow);
    const double width = list->viewport()->width();
    EXPECT_EQ(rtl.direction, Qt::RightToLeft);
    EXPECT_GT(rtl.icon.left(), rtl.title.right());
    EXPECT_LT(rtl.amount.right(), rtl.title.left());
    EXPECT_LT(rtl.chevron.right(), rtl.amount.left());
    for (const auto& [mine, mirror] : {std::pair{ltr.icon, rtl.icon}, {ltr.title, rtl.title}, {ltr.amount, rtl.amount}, {ltr.chevron, rtl.chevron}}) {
        EXPECT_DOUBLE_EQ(mirror.right(), width - mine.left());
        EXPECT_EQ(mirror.size(), mine.size());
    }
    EXPECT_DOUBLE_EQ(rtl.line, width - ltr.line);
    EXPECT_DOUBLE_EQ(rtl.dividerEnd, rtl.title.right());
}

// The support IDs are set in a monospaced face (the title and "and N more" in the interface's
// font); a plan's long name gives way, shrinking before it is cut, and its pill stays whole.
TEST_F(AdminUsersViewTest, SupportIdsAreMonospacedAndALongPlanNameLeavesThePillWhole)
{
    open(accounts(12));
    AdminUser user = serverAccount(11);
    user.supportIds = {QStringLiteral("PR-7Q2X"), QStringLiteral("PR-ABCD"), QStringLiteral("PR-WWII"), QStringLiteral("PR-1111")};
    AdminUserInspector inspector(bridge.users(), user, {}, {});
    inspector.resize(340, 900);
    inspector.show();
    ASSERT_TRUE(eventually([&] { return bridge.users().history(adminUserRowKey(user)).has_value(); }));
    QCoreApplication::processEvents();

    QStringList ids, others;
    for (const auto* label : inspector.findChildren<pennrook::ui::ThemedLabel*>()) {
        if (!label->isVisibleTo(&inspector)) continue;
        if (label->objectName() == QLatin1String("admin.inspector.supportId")) {
            ids << label->text();
            EXPECT_TRUE(testsupport::drawsMonospaced(label->font())) << label->text().toStdString();
        } else if (label->text() == QLatin1String("Support IDs") || label->text() == QLatin1String("and 1 more")) {
            others << label->text();
            EXPECT_FALSE(testsupport::drawsMonospaced(label->font())) << label->text().toStdString();
        }
    }
    EXPECT_EQ(ids, (QStringList{"PR-7Q2X", "PR-ABCD", "PR-WWII"}));
    EXPECT_EQ(others.size(), 2);

    const auto* title = inspector.findChild<pennrook::ui::KitLabel*>(QStringLiteral("admin.inspector.subscriptionTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QStringLiteral("Premium Yearly Family Sharing Introductory Offer"));
    EXPECT_LT(title->width(), title->sizeHint().width());  // gave way
    EXPECT_DOUBLE_EQ(title->minimumScale(), 0.85);
    const auto* row = inspector.findChild<QWidget*>(QStringLiteral("admin.inspector.subscriptionRow"));
    const auto pills = row->findChildren<pennrook::ui::StatusPill*>();
    ASSERT_EQ(pills.size(), 1);
    EXPECT_EQ(pills.front()->text(), QStringLiteral("Auto-renew on"));
    EXPECT_GE(pills.front()->width(), pills.front()->sizeHint().width());
    EXPECT_LE(pills.front()->geometry().right(), row->width());
    EXPECT_GE(pills.front()->x(), title->geometry().right());
}

// A support ID or an e-mail address too long for the inspector is shortened in the middle, keeping
// its start and its end; a copy of it, like its tooltip, gives it whole. Given the room, it is whole.
TEST_F(AdminUsersViewTest, LongSupportIdsAndAddressesAreShortenedInTheMiddleAndCopiedWhole)
{
    open(accounts(12));
    AdminUser user = serverAccount(11);
    const QString id = QStringLiteral("PR-7Q2X-") + QString(40, u'A') + QStringLiteral("-END9");
    user.email = QStringLiteral("someone.with.a.very.long.name.indeed@") + QString(30, u'b') + QStringLiteral(".example.com");
    user.supportIds = {id};
    const struct {
        const char* name;
        int width;
        bool shortened;
    } cases[] = {{"narrow", 300, true}, {"wide", 1600, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdminUserInspector inspector(bridge.users(), user, {}, {});
        inspector.resize(c.width, 900);
        inspector.show();
        ASSERT_TRUE(eventually([&] { return bridge.users().history(adminUserRowKey(user)).has_value(); }));
        QCoreApplication::processEvents();
        const struct {
            const char* objectName;
            QString whole;
        } labels[] = {{"admin.inspector.supportId", id}, {"admin.inspector.email", user.email}};
        for (const auto& l : labels) {
            SCOPED_TRACE(l.objectName);
            auto* label = inspector.findChild<pennrook::ui::ElidedLabel*>(QString::fromLatin1(l.objectName));
            ASSERT_TRUE(label);
            EXPECT_EQ(label->fullText(), l.whole);
            EXPECT_EQ(label->isElided(), c.shortened);
            if (c.shortened) {
                EXPECT_TRUE(label->text().contains(QChar(0x2026))) << label->text().toStdString();
                EXPECT_TRUE(label->text().startsWith(l.whole.left(3)));
                EXPECT_TRUE(label->text().endsWith(l.whole.right(3)));
                EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->contentsRect().width());
            } else {
                EXPECT_EQ(label->text(), l.whole);
            }
            EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse);
            // Selected and copied, it goes to the clipboard whole.
            QGuiApplication::clipboard()->clear();
            label->setSelection(0, int(label->text().size()));
            QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
            EXPECT_EQ(QGuiApplication::clipboard()->text(), l.whole);
        }
        EXPECT_EQ(inspector.findChild<QWidget*>(QStringLiteral("admin.inspector.email"))->toolTip(), user.email);
    }
}

// The inspector's read ends when the inspector goes: the account let go of, the page left, the
// inspector gone. The account then counts as not read (no failure text), and its late reply never
// lands; shown again, the inspector reads it afresh.
TEST_F(AdminUsersViewTest, TheInspectorsReadEndsWhenTheInspectorGoes)
{
    const struct {
        const char* name;
        std::function<void(AdminUsersView&)> leave;
        std::function<void(AdminUsersView&)> comeBack;
    } cases[] = {
        {"the selection cleared", [](AdminUsersView& v) { v.selectRow(std::nullopt); },
         [](AdminUsersView& v) { v.selectRow(QStringLiteral("pennrook:7")); }},
        {"the page left", [](AdminUsersView& v) { v.hide(); }, [](AdminUsersView& v) { v.show(); }},
        {"the inspector hidden", [](AdminUsersView& v) { v.inspector()->hide(); },
         [](AdminUsersView& v) { v.inspector()->show(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reads = std::make_shared<int>(0);
        const FakeApp::Answerer inner = accounts(8);
        app::admin::AdminStore& store = open([reads, inner](const app::admin::AdminConsoleRequest& r) {
            if (r.path == QLatin1String("/api/console/users/7/history")) ++*reads;
            return inner(r);
        });
        console->builtIn->ignoresCancellation = true;
        run(store.loadUsers(QString(), false));
        console->builtIn->delayFor = [](const app::admin::AdminConsoleRequest& r) {
            return r.path.contains(QLatin1String("/users/7")) ? 150 : 5;
        };
        const QString key = QStringLiteral("pennrook:7");
        AdminUsersView view(bridge, navigation());
        view.resize(1300, 800);
        view.show();
        view.selectRow(key);
        ASSERT_TRUE(view.inspector());
        ASSERT_TRUE(bridge.users().isLoadingDetail(key));
        c.leave(view);
        EXPECT_FALSE(bridge.users().isLoadingDetail(key));
        // The late reply comes back (the server answers after its delay, however long a busy
        // machine makes that) and is let go of.
        ASSERT_TRUE(eventually([&] { return *reads == 1; }));
        QTest::qWait(20);
        EXPECT_FALSE(bridge.users().hasLoadedDetail(key));
        EXPECT_FALSE(bridge.users().history(key).has_value());
        EXPECT_EQ(*reads, 1);

        console->builtIn->delayFor = nullptr;
        c.comeBack(view);
        ASSERT_TRUE(eventually([&] { return bridge.users().history(key).has_value(); }));
        EXPECT_EQ(*reads, 2);
        view.selectRow(std::nullopt);
        QCoreApplication::processEvents();
    }
}

// Each cell of a row tells its own tooltip: the account, the plan pill (more of a canceled plan
// when its app is connected, "Pro" where the app says so), last online and the country; narrow
// rows keep the pill's and last online's.
TEST(AdminUsersTableTips, EachCellTellsItsOwnTooltip)
{
    const QString until = QStringLiteral("2099-04-01T09:30:00Z");
    const QString seen = QStringLiteral("2025-03-09T08:15:00Z");
    const auto user = [&](qint64 id, const char* app, bool canceled, const char* country, bool online) {
        AdminUser u;
        u.id = id;
        u.appID = QString::fromLatin1(app);
        u.username = QStringLiteral("user%1").arg(id);
        u.email = QStringLiteral("user%1@example.com").arg(id);
        u.premiumUntil = until;
        u.canceled = canceled;
        u.isOnline = online;
        u.lastSeenAt = seen;
        if (country) u.country = QString::fromLatin1(country);
        u.createdAt = QStringLiteral("2025-01-02T10:00:00Z");
        return u;
    };
    const QString canceledTip = QStringLiteral(" until ") + adminDateTimeText(until, true) + QStringLiteral(", then Free");
    const QString seenTip = adminDateTimeText(seen, true);
    const QList<AdminUser> rows{user(1, "pennrook", true, "DE", false), user(2, "tamsel", true, nullptr, true),
                                user(3, "gone", true, nullptr, false), user(4, "tamsel", false, "FR", false)};
    AdminUsersTable table;
    table.rows().setKnownApps([](const QString& id) { return id != QLatin1String("gone"); });
    table.rows().setRows(rows, {}, QDateTime(QDate(2025, 3, 10), QTime(12, 0), QTimeZone::utc()),
                         [](const QString& id) { return id == QLatin1String("tamsel"); }, [](const QString&) { return QString(); });
    const auto* delegate = qobject_cast<AdminUsersRowDelegate*>(table.list()->itemDelegate());
    ASSERT_NE(delegate, nullptr);

    struct Row {
        QString account, pill, online, country;
    };
    const Row expected[] = {
        {"@user1 \u00B7 user1@example.com", "Premium" + canceledTip, seenTip, *countryName(QStringLiteral("DE"))},
        {"@user2 \u00B7 user2@example.com", "Pro" + canceledTip, "Online now", "Country unavailable"},
        {"@user3 \u00B7 user3@example.com", "Premium", seenTip, "Country unavailable"},  // its app no longer connected
        {"@user4 \u00B7 user4@example.com", "Pro", seenTip, *countryName(QStringLiteral("FR"))},
    };
    const struct {
        const char* layout;
        int width;
    } layouts[] = {{"wide", 1000}, {"narrow", 600}};
    // In a right-to-left window the row is mirrored, its titles with it: a place `from` points in
    // from a box's leading edge is that far from its right edge.
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft})
    for (const auto& layout : layouts) {
        const bool rtl = direction == Qt::RightToLeft;
        SCOPED_TRACE(std::string(layout.layout) + (rtl ? ", right to left" : ""));
        table.setLayoutDirection(direction);
        table.resize(layout.width, 400);
        table.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
        const bool wide = layout.width >= 700;
        // The rows follow the new width at once.
        ASSERT_EQ(AdminUsersRowDelegate::isWide(table.list()->visualRect(table.rows().index(0)).width()), wide);
        for (int i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            const QModelIndex index = table.rows().index(i);
            const QRect rect = table.list()->visualRect(index);
            const auto leading = [&](double left, double width, double from) { return rtl ? left + width - from : left + from; };
            const auto tipAt = [&](double x) { return delegate->toolTipAt(index, rect, QPoint(int(x), rect.center().y()), direction); };
            // A title's box over the list's rows, in the viewport's coordinates.
            const auto header = [&](const QWidget* w, double from) {
                return leading(table.list()->viewport()->mapFrom(&table, w->geometry().topLeft()).x(), w->width(), from);
            };
            EXPECT_EQ(tipAt(leading(rect.left(), rect.width(), 30)), expected[i].account);
            const auto* online = table.findChild<QWidget*>(QStringLiteral("admin.users.sortOnline"));
            if (wide) {
                QWidget* tierTitle = nullptr;
                QWidget* countryTitle = nullptr;
                for (auto* label : table.findChildren<pennrook::ui::ThemedLabel*>()) {
                    if (label->text() == QLatin1String("Tier")) tierTitle = label;
                    if (label->text() == QLatin1String("Country")) countryTitle = label;
                }
                ASSERT_TRUE(tierTitle && countryTitle);
                EXPECT_EQ(tipAt(header(tierTitle, 5)), expected[i].pill);
                EXPECT_EQ(tipAt(header(online, 20)), expected[i].online);
                EXPECT_EQ(tipAt(header(countryTitle, 20)), expected[i].country);
                EXPECT_EQ(tipAt(header(online, -20)), QString());  // the join date has none
            } else {
                // The pill sits after the handle; last online at the trailing end.
                const double handleEnd = 16 + 44 +
                                         QFontMetricsF(pennrook::ui::kitFont(pennrook::ui::DesignTokens::typeSize::body,
                                                                             pennrook::ui::FontWeight::semibold))
                                             .horizontalAdvance(adminUserHandle(rows[i]));
                const int lineY = rect.top() + 2 + 9 + 9;
                const QPoint pillAt(int(leading(rect.left(), rect.width(), handleEnd + 12)), lineY);
                EXPECT_EQ(delegate->toolTipAt(index, rect, pillAt, direction), expected[i].pill);
                const QPoint onlineAt(int(leading(rect.left(), rect.width(), rect.width() - 20)), lineY);
                EXPECT_EQ(delegate->toolTipAt(index, rect, onlineAt, direction), expected[i].online);
            }
        }
        EXPECT_EQ(delegate->toolTipAt(table.rows().index(0), table.list()->visualRect(table.rows().index(0)), QPoint(-5, -5), direction),
                  QString());
    }
}

// What a tooltip shows: Qt takes a text that looks like markup as rich text.
QString shownToolTip(const QString& tip)
{
    if (!Qt::mightBeRichText(tip)) return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

// A customer's name and address are shown as typed wherever they appear, tooltips included: markup
// in them is no markup, and an "&" stands for itself.
TEST_F(AdminUsersViewTest, NamesAndAddressesShowAsTypedInTooltips)
{
    open(accounts(3));
    AdminUser user = serverAccount(2);
    user.username = QStringLiteral("<b>x</b> & co");
    user.email = QStringLiteral("<b>x</b>@a.co");
    AdminUserInspector inspector(bridge.users(), user, {}, {});
    inspector.resize(500, 900);
    inspector.show();
    for (const auto& [name, shown] : {std::pair{"admin.inspector.handle", adminUserHandle(user)}, std::pair{"admin.inspector.email", user.email}}) {
        SCOPED_TRACE(name);
        auto* label = inspector.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(shownToolTip(label->toolTip()), shown);
    }

    AdminUsersTable table;
    table.rows().setRows({user}, {}, QDateTime(QDate(2025, 3, 10), QTime(12, 0), QTimeZone::utc()), [](const QString&) { return false; },
                         [](const QString&) { return QString(); });
    table.resize(1000, 400);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    const QModelIndex index = table.rows().index(0);
    QStyleOptionViewItem option;
    option.rect = table.list()->visualRect(index);
    const QPoint at(option.rect.left() + 30, option.rect.center().y());
    QHelpEvent help(QEvent::ToolTip, at, table.list()->viewport()->mapToGlobal(at));
    table.list()->itemDelegate()->helpEvent(&help, table.list(), option, index);
    EXPECT_EQ(shownToolTip(QToolTip::text()), adminUserHandle(user) + QStringLiteral(" \u00B7 ") + user.email);
    QToolTip::hideText();
}

TEST_F(AdminUsersViewTest, TheTablesRowsKnowWhichAppsAreConnected)
{
    AdminUsersView& view = page(5);
    EXPECT_TRUE(view.table()->rows().isKnownApp(QStringLiteral("pennrook")));
    EXPECT_FALSE(view.table()->rows().isKnownApp(QStringLiteral("gone")));
}

TEST_F(AdminUsersViewTest, ActionsAreOfferedOnlyForTheServersCustomers)
{
    AdminUsersView& view = page(10);
    const struct {
        const char* key;
        bool offered;
    } cases[] = {{"pennrook:2", true}, {"pennrook:1", false}};  // 1 is an administrator
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        view.selectRow(QString::fromLatin1(c.key));
        ASSERT_TRUE(view.inspector());
        EXPECT_EQ(view.inspector()->findChild<QWidget*>(QStringLiteral("admin.inspector.delete")) != nullptr, c.offered);
    }
    EXPECT_TRUE(eventually(
        [&] { return view.inspector()->shownTexts().contains(QStringLiteral("Administrator accounts can't be changed here.")); }));
}

// A changeable account's row menu: the three actions with their symbols, a divider before the
// deletion; an administrator's row has none.
TEST_F(AdminUsersViewTest, TheRowMenuOffersTheAccountActionsWithTheirSymbols)
{
    AdminUsersView& view = page(10);
    const auto menuFor = [&](qint64 id) -> QMenu* {
        for (QMenu* old : view.findChildren<QMenu*>(QStringLiteral("admin.users.rowMenu"))) delete old;
        AdminUser u = serverAccount(id);
        u.isAdmin = id == 1;
        Q_EMIT view.table()->menuRequested(u, QPoint(10, 10));
        return view.findChild<QMenu*>(QStringLiteral("admin.users.rowMenu"));
    };
    QMenu* menu = menuFor(2);
    ASSERT_TRUE(menu);
    QStringList texts;
    for (const QAction* a : menu->actions()) {
        texts << (a->isSeparator() ? QStringLiteral("|") : a->text());
        if (!a->isSeparator()) { EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString(); }
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Edit Username\u2026"), QStringLiteral("Set New Password\u2026"), QStringLiteral("|"),
                                  QStringLiteral("Delete Account\u2026")}));
    menu->close();
    EXPECT_EQ(menuFor(1), nullptr);  // an administrator
}

TEST_F(AdminUsersViewTest, DeletingAfterTheConfirmationRemovesTheRow)
{
    AdminUsersView& view = page(26);
    view.setSort(AdminUserSort::oldest);
    view.setUserPage(1);  // the last page holds one account
    const AdminUser last = view.table()->rows().rows().front();
    view.selectRow(adminUserRowKey(last));

    QMessageBox* dismissed = view.confirmDelete(last);
    EXPECT_EQ(dismissed->text(), QStringLiteral("Delete @") + last.username + u'?');
    dismissed->reject();
    EXPECT_EQ(bridge.users().users().size(), 26);
    // Return and Escape, pressed where the focus is, keep the account.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        QPointer<QMessageBox> asked = view.confirmDelete(last);
        asked->open();
        QTest::keyClick(asked->focusWidget() ? asked->focusWidget() : asked.data(), key);
        QTest::qWait(20);
        EXPECT_TRUE(!asked || !asked->isVisible()) << key;
        for (const auto& r : console->builtIn->requests) EXPECT_NE(r.method, "DELETE") << key;
    }
    EXPECT_EQ(bridge.users().users().size(), 26);

    QMessageBox* ask = view.confirmDelete(last);
    ask->open();
    QPushButton* remove = nullptr;
    for (auto* b : ask->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Delete Account")) remove = b;
    ASSERT_TRUE(remove);
    remove->click();
    ASSERT_TRUE(eventually([&] { return bridge.users().users().size() == 25 && !view.selectedRow(); }));
    EXPECT_EQ(view.userPage(), 0);  // pulled back onto the last page there is
    // The summary is read again after the delete (the account shown next may be read too).
    QStringList after;
    bool deleted = false;
    for (const auto& r : console->builtIn->requests) {
        if (deleted) after << r.path;
        deleted = deleted || r.method == "DELETE";
    }
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(after.contains(QStringLiteral("/api/console/summary"))) << after.join(u' ').toStdString();
}

TEST_F(AdminUsersViewTest, SheetsKeepToTheAccountRules)
{
    AdminUsersView& view = page(10);
    const AdminUser user = *bridge.users().knownUser(QStringLiteral("pennrook:2"));

    AdminUsernameSheet* name = view.editUsername(user);
    const struct {
        const char* typed;
        const char* kept;
        bool canSave;
    } names[] = {
        {"John Doe!", "johndoe", true}, {"Jos\xC3\xA9", "jos", true}, {"ab", "ab", false},
        {"user2", "user2", false},  // unchanged
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst", true},
    };
    for (const auto& c : names) {
        SCOPED_TRACE(c.typed);
        name->setUsername(QString::fromUtf8(c.typed));
        EXPECT_EQ(name->username(), QString::fromLatin1(c.kept));
        EXPECT_EQ(name->canSave(), c.canSave);
    }
    name->close();

    AdminPasswordSheet* password = view.setPassword(user);
    const QString key = QString::fromUtf8("\xF0\x9F\x94\x91");
    const struct {
        QString password;
        QString confirm;
        bool canSave;
        bool error;
    } passwords[] = {
        {QString(7, u'a'), QString(7, u'a'), false, false},
        {QString(8, u'a'), QString(8, u'a'), true, false},
        {QString(1024, u'a'), QString(1024, u'a'), true, false},
        {QString(1025, u'a'), QString(1025, u'a'), false, false},
        {key + QString(6, u'a'), key + QString(6, u'a'), false, false},  // 7 characters, 8 units
        {QString(8, u'a'), QString(8, u'b'), false, true},
    };
    for (const auto& c : passwords) {
        SCOPED_TRACE(c.password.size());
        password->setTexts(c.password, c.confirm);
        EXPECT_EQ(password->canSave(), c.canSave);
        EXPECT_EQ(password->hintIsError(), c.error);
        EXPECT_EQ(password->hintText(), c.error ? QStringLiteral("Passwords don't match.")
                                                : QStringLiteral("At least 8 characters. This signs the account out on every device."));
    }
    // A good one is sent as typed and closes the sheet.
    password->setTexts(QStringLiteral("new secret 1"), QStringLiteral("new secret 1"));
    QPointer<AdminPasswordSheet> open(password);
    password->present();
    Q_EMIT password->saveRequested();
    ASSERT_TRUE(eventually([&] { return open.isNull() || !open->isVisible(); }));
    EXPECT_EQ(console->builtIn->requests.last().body, QByteArray(R"({"password":"new secret 1"})"));
}

TEST_F(AdminUsersViewTest, ViewAccountOpensTheBuyer)
{
    page(10);
    m_page.reset();
    AdminActivityEvent purchase;
    purchase.account = QStringLiteral("@nina");
    ASSERT_TRUE(run(openBuyerAccount(bridge.users(), navigation(), purchase)));
    EXPECT_EQ(navigation().adminPage(), AdminPage::users);
    EXPECT_EQ(navigation().adminSelectedUser(), QStringLiteral("pennrook:900"));

    // The page takes the selection over once.
    AdminUsersView view(bridge, navigation());
    view.show();
    EXPECT_EQ(view.selectedRow(), QStringLiteral("pennrook:900"));
    EXPECT_EQ(navigation().adminSelectedUser(), std::nullopt);
    ASSERT_TRUE(view.inspector());
    EXPECT_EQ(view.inspector()->user().username, QStringLiteral("nina"));

    // An account not listed is read by its id; one of an app no longer connected is asked of no
    // server and is told apart from one still loading.
    view.selectRow(QStringLiteral("pennrook:42"));
    ASSERT_TRUE(eventually([&] { return view.inspector() && view.inspector()->user().id == 42; }));
    console->builtIn->requests.clear();
    view.selectRow(QStringLiteral("pennrook-staging:42"));
    EXPECT_TRUE(eventually([&] { return view.detailPlaceholder() == QStringLiteral("This account couldn't be opened."); }));
    EXPECT_TRUE(console->builtIn->requests.isEmpty());

    AdminActivityEvent unknown;
    unknown.account = QStringLiteral("@ghost");
    unknown.appID = QStringLiteral("other");
    EXPECT_FALSE(run(openBuyerAccount(bridge.users(), navigation(), unknown)));
}

TEST(AdminUsersTableTips, TheTitlesStandOverTheRowsColumnsWhileAScrollBarShows)
{
    QList<AdminUser> rows;
    for (qint64 id = 1; id <= 40; ++id) {
        AdminUser u;
        u.id = id;
        u.appID = QStringLiteral("pennrook");
        u.username = QStringLiteral("user%1").arg(id);
        u.country = QStringLiteral("DE");
        u.createdAt = QStringLiteral("2025-01-02T10:00:00Z");
        u.lastSeenAt = QStringLiteral("2025-03-09T08:15:00Z");
        rows.append(u);
    }
    AdminUsersTable table;
    table.rows().setRows(rows, {}, QDateTime(QDate(2025, 3, 10), QTime(12, 0), QTimeZone::utc()),
                         [](const QString&) { return false; }, [](const QString&) { return QString(); });
    table.resize(900, 400);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    QCoreApplication::processEvents();
    const QWidget* viewport = table.list()->viewport();
    ASSERT_LT(viewport->width(), table.width());  // the scroll bar takes its strip
    const auto* joined = table.findChild<QToolButton*>(QStringLiteral("admin.users.sortJoined"));
    const auto* online = table.findChild<QToolButton*>(QStringLiteral("admin.users.sortOnline"));
    ASSERT_TRUE(joined && online);
    // A title is as wide as its text, so its text starts where the column's texts start, and the
    // last column ends inside the rows, not over the scroll bar.
    EXPECT_EQ(joined->width(), joined->sizeHint().width());
    EXPECT_EQ(online->width(), online->sizeHint().width());
    const QList<pennrook::ui::ThemedLabel*> titles = table.findChildren<pennrook::ui::ThemedLabel*>();
    const auto country = std::find_if(titles.begin(), titles.end(), [](const pennrook::ui::ThemedLabel* l) { return l->text() == QLatin1String("Country"); });
    ASSERT_NE(country, titles.end());
    EXPECT_LE((*country)->geometry().right(), viewport->width() - 16);
}

// In Arabic a row reads from the right: its avatar at the right end, the handle just to its left,
// as the same row left to right shows them from the left.
TEST(AdminUsersTableTips, InArabicARowReadsFromTheRight)
{
    namespace A = pennrook::ui::DesignTokens::admin;
    AdminUser u;
    u.id = 1;
    u.appID = QStringLiteral("pennrook");
    u.username = QStringLiteral("anna");
    u.email = QStringLiteral("anna@example.com");
    u.country = QStringLiteral("DE");
    u.createdAt = QStringLiteral("2025-01-02T10:00:00Z");
    struct Drawn {
        QImage picture;
        QRect row;
    };
    const auto drawn = [&](Qt::LayoutDirection direction) {
        AdminUsersTable table;
        table.setLayoutDirection(direction);
        table.rows().setRows({u}, {}, QDateTime(QDate(2025, 3, 10), QTime(12, 0), QTimeZone::utc()),
                             [](const QString&) { return false; }, [](const QString&) { return QString(); });
        table.resize(900, 300);
        table.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&table));
        QCoreApplication::processEvents();
        return Drawn{table.list()->viewport()->grab().toImage(), table.list()->visualRect(table.rows().index(0))};
    };
    const Drawn ltr = drawn(Qt::LeftToRight), rtl = drawn(Qt::RightToLeft);
    ASSERT_EQ(ltr.row, rtl.row);
    const QRect& row = ltr.row;
    const auto mirrored = [&](int x) { return row.left() + row.right() - x; };
    const auto inked = [](const QImage& picture, int from, int to, int y) {
        for (int x = std::min(from, to); x <= std::max(from, to); ++x)
            if (qGray(picture.pixel(x * picture.devicePixelRatio(), y * picture.devicePixelRatio())) < 150) return true;
        return false;
    };
    // The avatar's disc, above its initials: the same colour where each direction puts it.
    const int discLeft = row.left() + A::usersCellSideInset;
    const QPoint disc(discLeft + A::avatarSide / 2, row.center().y() - 11);
    const auto at = [](const QImage& picture, QPoint p) { return picture.pixelColor(p * picture.devicePixelRatio()); };
    EXPECT_NE(at(ltr.picture, disc), QColor(Qt::white));
    EXPECT_EQ(at(rtl.picture, QPoint(mirrored(disc.x()), disc.y())), at(ltr.picture, disc));
    // The handle's line begins beside the avatar, on its inner side.
    const int textStart = discLeft + A::avatarSide + int(A::usersAvatarGap);
    const int handleY = row.top() + int(A::usersLineTop + A::usersLineHeight / 2);
    EXPECT_TRUE(inked(ltr.picture, textStart, textStart + 8, handleY));
    EXPECT_TRUE(inked(rtl.picture, mirrored(textStart), mirrored(textStart + 8), handleY));
}

}  // namespace adminUsersViewTest

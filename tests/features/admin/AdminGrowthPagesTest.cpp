// The overview, downloads, retention and testers pages over a real store that reads fake admin
// servers.

#include "features/admin/AdminConsoleTestSupport.h"

#include "features/admin/AdminGrowthKit.h"
#include "features/admin/AdminOverviewPage.h"
#include "interface/AdminGrowthAccess.h"

#include <QtWidgets/QMenu>

namespace adminGrowthPagesTest {

using namespace admintest;
using namespace pennrook::features::admin;
using adminFakeApps::dailyReply;
using adminFakeApps::revenueReply;
using featuretest::eventually;
using featuretest::run;
using pennrook::app::admin::AdminConsoleRequest;

QByteArray downloadsReply(const AdminConsoleRequest& r)
{
    const QString days = r.query.value(QStringLiteral("days"));
    return QStringLiteral(R"({"range": {"start": "2025-03-01", "end": "2025-03-02", "days": %1},
        "apps": [{"appleId": "6479462721", "title": "Pennrook", "downloads": 30, "redownloads": 2,
                  "allTimeDownloads": 400, "devices": [{"device": "iPhone", "downloads": 30}]}],
        "daily": [{"date": "2025-03-01", "downloads": {"6479462721": 10}},
                  {"date": "2025-03-02", "downloads": {"6479462721": 20}}],
        "countries": [{"country": "ID", "downloads": {"6479462721": 25}, "total": 25},
                      {"country": "DE", "downloads": {"6479462721": 5}, "total": 5}],
        "configured": true, "syncing": false})")
        .arg(days == u"all" ? QStringLiteral("0") : days)
        .toUtf8();
}

const char* kRetention = R"({"users": 40, "signedUpLast30Days": 12, "activeToday": 5,
    "activity": {"week": 14, "month": 10, "quiet": 12, "never": 4},
    "cameBack": [{"days": 1, "eligible": 38, "count": 20}, {"days": 7, "eligible": 30, "count": 12}, {"days": 30, "eligible": 20, "count": 5}],
    "stillActive": {"eligible": 30, "count": 11}, "funnel": {"signedUp": 40, "cameBack": 26, "cameBackActive": 12},
    "cohorts": [{"weekStart": "2025-02-17", "users": 8, "cameBack": 5, "activeWeek": 3, "paying": 1},
                {"weekStart": "2025-02-24", "users": 6, "cameBack": 2, "activeWeek": 2, "paying": 0}],
    "plans": [{"plan": "free", "users": 30, "activeWeek": 8}, {"plan": "trial", "users": 4, "activeWeek": 3},
              {"plan": "premium", "users": 6, "activeWeek": 3}],
    "countries": [{"country": "ID", "users": 30, "activeWeek": 10}, {"country": "DE", "users": 5, "activeWeek": 2}],
    "knownCountryUsers": 35, "buyerStorefronts": [{"storefront": "ID", "buyers": 4}]})";

// Every report the console reads, answered by the product's server (downloads optionally not offered).
FakeApp::Answerer everything(bool downloadsOffered = true)
{
    return [downloadsOffered](const AdminConsoleRequest& r) -> FakeApp::Answer {
        if (r.path == QLatin1String("/api/console/downloads"))
            return downloadsOffered ? FakeApp::Answer{200, downloadsReply(r)} : FakeApp::Answer{404, R"({"error": "Not Found"})"};
        if (r.path == QLatin1String("/api/console/retention")) return {200, kRetention};
        if (r.path == QLatin1String("/api/console/revenue")) return {200, revenueReply(100)};
        if (r.path == QLatin1String("/api/console/stats/daily")) return {200, dailyReply("2025-03-01", 3)};
        if (r.path == QLatin1String("/api/console/users")) return {200, R"({"users": [{"id": 1}]})"};
        return summaryOnly(r);
    };
}

QStringList menuItems(QMenu* menu)
{
    QStringList items;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) items << a->text();
    return items;
}

QAction* menuAction(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    return nullptr;
}

QStringList daysAsked(const FakeApp& app)
{
    QStringList days;
    for (const auto& r : app.requests)
        if (r.path == QLatin1String("/api/console/downloads")) days << r.query.value(QStringLiteral("days"));
    return days;
}

// ---- overview

class AdminOverview : public ConsoleViewTest {};

TEST_F(AdminOverview, OneAppShowsItsFiguresAndThePeriodMenuChoosesWhatTheyCover)
{
    app::admin::AdminStore& store = open(everything());
    navigation().setAdminPage(AdminPage::overview);
    run(store.refresh(AdminPage::overview, false, false));
    AdminOverviewPage page(bridge, navigation());
    auto* scope = named<GrowthMenuButton>(&page, QStringLiteral("overview-scope"));
    auto* period = named<GrowthMenuButton>(&page, QStringLiteral("overview-period"));
    ASSERT_TRUE(scope && period);
    EXPECT_EQ(scope->title(), QStringLiteral("Pennrook"));  // one app: never "All Apps"
    EXPECT_EQ(period->title(), QStringLiteral("Last 30 days"));
    EXPECT_EQ(menuItems(scope->menu()), (QStringList{QStringLiteral("All Apps"), QStringLiteral("Pennrook"), QStringLiteral("Manage Apps\u2026")}));
    EXPECT_EQ(menuItems(period->menu()).size(), 14);  // the last 30 days, all time and twelve months
    EXPECT_EQ(page.findChildren<GrowthTile*>().size() >= 12, true);
    EXPECT_FALSE(named<QWidget>(&page, QStringLiteral("overview.downloads"))->isHidden());
    EXPECT_TRUE(named<QWidget>(&page, QStringLiteral("overview.byApp"))->isHidden());
    EXPECT_EQ(named<GrowthBars>(&page, QStringLiteral("overview.topCountries"))->rows().size(), 2);

    // "All time" asks for the whole history of downloads and names itself in the menu.
    menuAction(period->menu(), QStringLiteral("All time"))->trigger();
    EXPECT_TRUE(eventually([&] { return daysAsked(*console->builtIn).contains(QStringLiteral("all")); }));
    EXPECT_EQ(period->title(), QStringLiteral("All time"));
    EXPECT_FALSE(bridge.growth().overviewRolling());
    menuAction(period->menu(), QStringLiteral("Last 30 days"))->trigger();
    EXPECT_TRUE(bridge.growth().overviewRolling());
    EXPECT_TRUE(eventually([&] { return daysAsked(*console->builtIn).last() == QStringLiteral("30"); }));

    // "Manage Apps…" opens the console settings.
    menuAction(scope->menu(), QStringLiteral("Manage Apps\u2026"))->trigger();
    EXPECT_EQ(navigation().adminPage(), AdminPage::settings);
    EXPECT_TRUE(eventually([&] { return !store.isRefreshing(); }));
}

TEST_F(AdminOverview, DownloadsNotOfferedLeaveTheirSectionOutAndAllAppsShowRevenueByApp)
{
    app::admin::AdminStore& store = open(everything(false), {QStringLiteral("A"), QStringLiteral("B")}, everything(false));
    run(store.refresh(AdminPage::overview, false, false));
    AdminOverviewPage page(bridge, navigation());
    EXPECT_TRUE(bridge.growth().growthUnavailable());
    EXPECT_TRUE(named<QWidget>(&page, QStringLiteral("overview.downloads"))->isHidden());
    EXPECT_EQ(named<GrowthMenuButton>(&page, QStringLiteral("overview-scope"))->title(), QStringLiteral("All Apps"));
    EXPECT_FALSE(named<QWidget>(&page, QStringLiteral("overview.byApp"))->isHidden());
    QStringList apps;
    for (const auto& row : named<QWidget>(&page, QStringLiteral("overview.byApp"))->findChild<GrowthBars*>()->rows()) apps << row.label;
    EXPECT_EQ(apps, (QStringList{QStringLiteral("Pennrook"), QStringLiteral("App A"), QStringLiteral("App B")}));
    EXPECT_TRUE(store.failures().isEmpty()) << store.failures().keys().join(u',').toStdString() << " " << store.failures().values().join(u';').toStdString();  // not offered is no failure

    // An app chosen from the menu is shown alone and the overview loads again for it.
    const qsizetype before = console->remotes[QStringLiteral("A")]->requests.size();
    menuAction(named<GrowthMenuButton>(&page, QStringLiteral("overview-scope"))->menu(), QStringLiteral("App A"))->trigger();
    EXPECT_EQ(named<GrowthMenuButton>(&page, QStringLiteral("overview-scope"))->title(), QStringLiteral("App A"));
    EXPECT_TRUE(named<QWidget>(&page, QStringLiteral("overview.byApp"))->isHidden());
    EXPECT_TRUE(eventually([&] { return console->remotes[QStringLiteral("A")]->requests.size() > before; }));
    EXPECT_TRUE(eventually([&] { return !store.isRefreshing(); }));
}

}  // namespace adminGrowthPagesTest

// The overview, downloads, retention and testers pages over a real store that reads fake admin
// servers.

#include "features/admin/AdminConsoleTestSupport.h"

#include "features/admin/AdminDownloadsPage.h"
#include "features/admin/AdminGrowthChart.h"
#include "features/admin/AdminOverviewPage.h"
#include "features/admin/AdminRetentionPage.h"
#include "features/admin/AdminSubscriptionMix.h"
#include "features/admin/AdminTestersPage.h"
#include "features/admin/kit/AdminKitChartControls.h"
#include "features/admin/kit/AdminKitGrowth.h"
#include "features/admin/kit/AdminKitInbox.h"
#include "features/admin/kit/AdminKitInfo.h"
#include "features/admin/kit/AdminKitMetrics.h"
#include "features/admin/kit/AdminKitMetrics.h"
#include "interface/AdminGrowthAccess.h"
#include "model/admin/AdminDownloadsMap.h"
#include "ui/Symbols.h"
#include "ui/controls/Figures.h"
#include "ui/controls/GlassCapsuleButton.h"
#include "ui/controls/GlassControls.h"
#include "ui/entry/EntryHints.h"
#include "ui/layout/KitLayouts.h"
#include "ui/page/ShellKit.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QLayout>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

namespace adminGrowthPagesTest {

using namespace admintest;
using namespace pennrook::features::admin;
using adminFakeApps::dailyReply;
using adminFakeApps::revenueReply;
using featuretest::eventually;
using featuretest::run;
using pennrook::app::admin::AdminConsoleRequest;

// Builds the downloads report for whichever range was asked. Just the range's day count follows
// the request; dates and figures stay fixed, so a test recognises a new range by the request it
// sent, not by changed numbers. The figures agree with one another: 10 + 20 by day and 25 + 5 by
// country both give the app's 30, and the all-time 400 is what the sign-up rate is worked out
// from.
QByteArray downloadsReply(const AdminConsoleRequest& r)
{
    // The value goes into the JSON without quotes, so it has to be a number: "30" becomes "days":
    // 30, while "all" is no number and is sent as 0.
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

// One retention report whose parts add up to its 40 users: by activity 14 + 10 + 12 + 4, by plan
// 30 + 4 + 6. The known countries give 30 + 5 = 35, and the plans' active users 8 + 3 + 3 = 14,
// the same as the week's. Tests lean on several of these, such as the 40 sign-ups, the trial
// accounts and the two cohort weeks, so change a number together with those that depend on it.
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
    // The flag is captured by value, so the answerer stays valid after this function has returned.
    // A 404 is how a server says it does not have a report, which the pages treat differently from
    // a failure such as a 500. Paths not named here fall through to the plain summary answers.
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

// Leaves separators out, so a test can compare or count the entries a person can choose: the
// period menu's 14 are entries without its dividing lines.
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

// Lists the day ranges in the order the app was asked for them, repeats included. That is why
// last() tells what the newest download request wanted, and why the size shows whether another
// request was sent.
QStringList daysAsked(const FakeApp& app)
{
    QStringList days;
    for (const auto& r : app.requests)
        if (r.path == QLatin1String("/api/console/downloads")) days << r.query.value(QStringLiteral("days"));
    return days;
}

// ---- overview

class AdminOverview : public ConsoleViewTest {};

// One page is taken through a chain of choices, each step starting from what the last one left:
// first the figures as loaded, then the export, a country sheet, two periods, and at the end the
// links that leave the page. Moving a step means checking which period and admin page it then
// starts from.
TEST_F(AdminOverview, OneAppShowsItsFiguresAndThePeriodMenuChoosesWhatTheyCover)
{
    app::admin::AdminStore& store = open(everything());
    navigation().setAdminPage(AdminPage::overview);
    // The refresh is run to its end before the page is built, because the checks right after
    // construction read the tiles and menus without waiting.
    run(store.refresh(AdminPage::overview, false, false));
    AdminOverviewPage page(bridge, navigation());
    auto* scope = named<GrowthMenuButton>(&page, QStringLiteral("overview-scope"));
    auto* period = named<GrowthMenuButton>(&page, QStringLiteral("overview-period"));
    ASSERT_TRUE(scope && period);
    EXPECT_EQ(scope->title(), QStringLiteral("Pennrook"));  // one app: never "All Apps"
    EXPECT_EQ(period->title(), QStringLiteral("Last 30 days"));
    EXPECT_EQ(menuItems(scope->menu()), (QStringList{QStringLiteral("All Apps"), QStringLiteral("Pennrook"), QStringLiteral("Manage Apps\u2026")}));
    EXPECT_EQ(menuItems(period->menu()).size(), 14);  // the last 30 days, all time and twelve months
    // The search goes through the whole page, so tiles in the metric grid and in the downloads
    // grid count together. A lower bound leaves room for more figures.
    EXPECT_EQ(page.findChildren<GrowthTile*>().size() >= 12, true);
    EXPECT_FALSE(named<QWidget>(&page, QStringLiteral("overview.downloads"))->isHidden());
    EXPECT_TRUE(named<QWidget>(&page, QStringLiteral("overview.byApp"))->isHidden());
    // The two countries of the fake downloads reply, ID with 25 and DE with 5.
    EXPECT_EQ(named<AdminCountryRows>(&page, QStringLiteral("overview.topCountries"))->rows().size(), 2);
    EXPECT_FALSE(named<QWidget>(&page, QStringLiteral("overview.mix"))->isHidden());  // the one app has its revenue
    EXPECT_FALSE(named<QWidget>(&page, QStringLiteral("overview.growth"))->isHidden());
    {
        QTemporaryDir dir;
        bool saved = false;
        auto* exporter = named<GrowthExportButton>(&page, QStringLiteral("overview.growthExport"));
        QObject::connect(exporter, &GrowthExportButton::saved, [&] { saved = true; });
        exporter->saveTo(dir.filePath(QStringLiteral("revenue-growth.csv")));
        // The export finishes later than the call to saveTo, so the file is opened after the saved
        // signal and not straight away.
        ASSERT_TRUE(eventually([&] { return saved; }));
        QFile file(dir.filePath(QStringLiteral("revenue-growth.csv")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Fixes the first two columns of the header row, quotes included. Columns after them and
        // the data rows are left open.
        EXPECT_TRUE(file.readAll().startsWith("\"date_utc\",\"revenue_idr_estimate\""));
    }
    // A top country opens its sheet, which asks for that country's downloads.
    auto* top = named<AdminCountryRows>(&page, QStringLiteral("overview.topCountries"));
    // The page is not shown in this test, so the list is given a definite size first; the row
    // rectangle used for the click is then one that really lies inside the widget.
    top->resize(400, top->sizeHint().height());
    // Rows count from 0, so row 1 is the second country, DE. The wait below for DE's downloads
    // confirms that the click met the right row and that its sheet sent the request.
    QTest::mouseClick(top, Qt::LeftButton, {}, top->rowRect(1).center());
    ASSERT_NE(page.countrySheet(), nullptr);
    EXPECT_TRUE(eventually([&] { return bridge.growth().countryDownloads(QStringLiteral("DE")).has_value(); }));
    page.countrySheet()->close();

    // "All time" asks for the whole history of downloads and names itself in the menu.
    menuAction(period->menu(), QStringLiteral("All time"))->trigger();
    EXPECT_TRUE(eventually([&] { return daysAsked(*console->builtIn).contains(QStringLiteral("all")); }));
    // Read without a wait: the menu names the chosen period at once, whatever the state of the
    // request it started.
    EXPECT_EQ(period->title(), QStringLiteral("All time"));
    EXPECT_FALSE(bridge.growth().overviewRolling());
    // All time: the sign-up rate is the retention report's 40 users of the app's 400 downloads.
    EXPECT_TRUE(eventually([&] {
        // The tile is looked up again on each try and may be missing for a while, so the test does
        // not hold on to a tile across the reload that the new period starts. 40 / 400 gives the
        // 10% awaited here.
        auto* signup = named<GrowthTile>(&page, QStringLiteral("overview.download.signupRate"));
        return signup && signup->data().value == QStringLiteral("10%");
    }));
    menuAction(period->menu(), QStringLiteral("Last 30 days"))->trigger();
    EXPECT_TRUE(bridge.growth().overviewRolling());
    // Looks at the last request and not just for any "30", since the page began on the last 30
    // days and an earlier request for 30 would satisfy a plain search.
    EXPECT_TRUE(eventually([&] { return daysAsked(*console->builtIn).last() == QStringLiteral("30"); }));

    // "Manage Apps…" opens the console settings.
    menuAction(scope->menu(), QStringLiteral("Manage Apps\u2026"))->trigger();
    EXPECT_EQ(navigation().adminPage(), AdminPage::settings);
    // Either downloads card's link opens the downloads page.
    for (const char* link : {"overview.openDownloads", "overview.countriesLink"}) {
        // Goes back to the overview before each link. Without it the second link would find the
        // downloads page already chosen and pass even if its click did nothing.
        navigation().setAdminPage(AdminPage::overview);
        named<QAbstractButton>(&page, QString::fromLatin1(link))->click();
        EXPECT_EQ(navigation().adminPage(), AdminPage::downloads) << link;
    }
    // The period changes started loads of their own; the test lets them finish before the page and
    // the fixture are taken down.
    EXPECT_TRUE(eventually([&] { return !store.isRefreshing(); }));
}

// A top country's sheet counts the apps the overview shows: another app alone has no Pennrook
// users to show there, the built-in app has.
TEST_F(AdminOverview, ATopCountrysSheetCoversTheOverviewsAppsNotOnlyTheBuiltInOne)
{
    // Opens the built-in app together with one other app, A, which the menus call "App A". Both
    // answer with the same reports, so a difference between their sheets comes from which app is
    // in scope and not from the data.
    app::admin::AdminStore& store = open(everything(), {QStringLiteral("A")}, everything());
    run(store.refresh(AdminPage::overview, false, false));
    AdminOverviewPage page(bridge, navigation());
    auto* scope = named<GrowthMenuButton>(&page, QStringLiteral("overview-scope"));
    for (const auto& [app, users] : {std::pair{QStringLiteral("App A"), false}, std::pair{QStringLiteral("Pennrook"), true}}) {
        menuAction(scope->menu(), app)->trigger();
        // Both conditions matter. The scope change starts a reload, and the retention report has
        // to be there: otherwise App A's sheet could show no users simply because no report had
        // come, and the check would pass for the wrong reason.
        ASSERT_TRUE(eventually([&] { return !store.isRefreshing() && bridge.growth().retention().has_value(); })) << app.toStdString();
        page.openCountry(QStringLiteral("ID"));
        auto* sheet = qobject_cast<AdminCountrySheet*>(page.countrySheet());
        ASSERT_NE(sheet, nullptr) << app.toStdString();
        EXPECT_EQ(sheet->showsUsers(), users) << app.toStdString();
        // Closed before the next round, so that the sheet examined for Pennrook is one opened
        // under Pennrook's scope.
        sheet->close();
    }
}

// Both rows of two cards stand side by side in a wide window and stack in a narrow one, each
// pair as tall as each other while side by side.
TEST_F(AdminOverview, ItsRowsOfTwoCardsStackWhenTheWindowIsNarrow)
{
    app::admin::AdminStore& store = open(everything());
    run(store.refresh(AdminPage::overview, false, false));
    AdminOverviewPage page(bridge, navigation());
    // The page is really shown and exposed here because the checks compare the positions its
    // layouts give, unlike tests that read texts alone.
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    const std::pair<const char*, const char*> pairs[] = {{"overview.downloadsCard", "overview.countriesCard"},
                                                         {"overview.growth", "overview.mix"}};
    for (const auto& [width, sideBySide] : {std::pair{1400, true}, std::pair{700, false}}) {
        page.resize(width, 900);
        // A resize leaves part of the layout work to posted events. Handling them now means the
        // geometry read below belongs to the new width and not to the one before.
        QCoreApplication::processEvents();
        for (const auto& [main, side] : pairs) {
            const QRect a = named<QWidget>(&page, QString::fromLatin1(main))->geometry();
            const QRect b = named<QWidget>(&page, QString::fromLatin1(side))->geometry();
            if (sideBySide) {
                EXPECT_EQ(b.top(), a.top()) << main << " at " << width;
                EXPECT_EQ(b.height(), a.height()) << main << " at " << width;
                // In Qt a rectangle's right() is its last column inside, left + width - 1, so a
                // side card that begins right after the main card, without overlapping it, already
                // satisfies this.
                EXPECT_GT(b.left(), a.right()) << main << " at " << width;
            } else {
                EXPECT_EQ(b.left(), a.left()) << main << " at " << width;
                // bottom() is the last row inside the card, hence the + 1 before the gap of 18. A
                // main card at top 0 with height 200 has bottom 199, and the side card then starts
                // at 199 + 1 + 18 = 218.
                EXPECT_EQ(b.top(), a.bottom() + 1 + 18) << main << " at " << width;
            }
        }
    }
    // At no width does a main card stand beside its side card narrower than it can be drawn.
    for (int width = 700; width <= 1400; width += 5) {
        // Steps through 141 widths instead of naming the one where the rows fold, so the check
        // holds wherever that point lies and for whatever minimum the fonts in use give the cards.
        page.resize(width, 900);
        QCoreApplication::processEvents();
        for (const auto& [main, side] : pairs) {
            const auto* card = named<QWidget>(&page, QString::fromLatin1(main));
            const QRect a = card->geometry();
            const QRect b = named<QWidget>(&page, QString::fromLatin1(side))->geometry();
            // Equal tops mean the pair stands side by side at this width. Stacked pairs are passed
            // over here, as the question is whether the side card squeezes the main one.
            if (b.top() == a.top()) { EXPECT_GE(a.width(), card->minimumSizeHint().width()) << main << " at " << width; }
        }
    }
    EXPECT_TRUE(eventually([&] { return !store.isRefreshing(); }));
}

TEST_F(AdminOverview, ThePagesClockDecidesItsMonths)
{
    app::admin::AdminStore& store = open(everything());
    run(store.refresh(AdminPage::overview, false, false));
    // A fixed moment in UTC keeps the months the same on whatever day and in whatever time zone
    // the test runs. The page's clock holds its own copy of it.
    const QDateTime then(QDate(2025, 3, 21), QTime(9, 30), QTimeZone::utc());
    AdminOverviewPage page(bridge, navigation(), nullptr, [then] { return then; });
    const QStringList items = menuItems(named<GrowthMenuButton>(&page, QStringLiteral("overview-period"))->menu());
    // The twelve months count back from the clock's own month: March 2025 is the first and April
    // 2024 the twelfth. Checking both ends, and that April 2025 is absent, pins the whole span.
    // The texts come from the same function the menu's names are compared with elsewhere, so their
    // wording may change freely.
    EXPECT_TRUE(items.contains(model::admin::adminPeriodText(model::admin::AdminChartMonth{2025, 3})));
    EXPECT_TRUE(items.contains(model::admin::adminPeriodText(model::admin::AdminChartMonth{2024, 4})));
    EXPECT_FALSE(items.contains(model::admin::adminPeriodText(model::admin::AdminChartMonth{2025, 4})));
    EXPECT_TRUE(eventually([&] { return !store.isRefreshing(); }));
}

TEST_F(AdminOverview, WithoutEveryAppsRevenueThereIsNoRevenueAndGrowthSection)
{
    app::admin::AdminStore& store = open(everything(), {QStringLiteral("A")}, everything());
    // A's report is still on its way while the rest has come.
    console->remotes[QStringLiteral("A")]->delayFor = [](const AdminConsoleRequest& r) {
        return r.path == QLatin1String("/api/console/revenue") ? 400 : 0;
    };
    // The task is kept and not waited for, so the page can be built while the refresh is still
    // under way. It is run to its end further down, after the checks on the half-loaded state.
    QCoro::Task<> refresh = store.refresh(AdminPage::overview, false, false);
    // Waits until the quicker reports have arrived. From here until A's delayed revenue comes, the
    // store is in the state this test is about, which the next check on the store confirms.
    ASSERT_TRUE(eventually([&] { return !store.daily().isEmpty() && !store.users().isEmpty(); }));
    AdminOverviewPage page(bridge, navigation());
    EXPECT_FALSE(store.hasRevenueForAllApps());
    EXPECT_TRUE(named<QWidget>(&page, QStringLiteral("overview.mix"))->isHidden());
    // Neither the heading nor the growth chart stands without the mix.
    for (const char* name : {"overview.revenueHeading", "overview.growth"})
        EXPECT_FALSE(named<QWidget>(&page, QString::fromLatin1(name))->isVisibleTo(&page)) << name;
    // The other apps' figures are still there, and no app is missing: A has not failed.
    EXPECT_FALSE(named<QWidget>(&page, QStringLiteral("overview.byApp"))->isHidden());
    // An app whose report is still on its way must not be listed as missing; that note would tell
    // the reader of a failure that has not happened.
    EXPECT_EQ(page.missingAppsNote(), QString());
    // Finishes the same refresh begun above. A task can be moved but not copied, hence the
    // std::move. The page built earlier then has to show its mix by itself, without being made
    // again.
    run(std::move(refresh));
    EXPECT_TRUE(store.hasRevenueForAllApps());
    EXPECT_FALSE(named<QWidget>(&page, QStringLiteral("overview.mix"))->isHidden());
}

TEST_F(AdminOverview, EachCoverageNamesItselfInTheMenuTheGrowthCardAndTheMix)
{
    app::admin::AdminStore& store = open(everything());
    run(store.refresh(AdminPage::overview, false, false));
    const QDateTime then(QDate(2025, 3, 21), QTime(9, 30), QTimeZone::utc());
    AdminOverviewPage page(bridge, navigation(), nullptr, [then] { return then; });
    // Collects the labels anew at each call, because the growth card's texts change with the
    // period. The whole list also goes into the failure message, which shows what the card said
    // instead.
    const auto growthTexts = [&] {
        QStringList texts;
        for (auto* label : named<QWidget>(&page, QStringLiteral("overview.growth"))->findChildren<QLabel*>()) texts << label->text();
        return texts;
    };
    // One way of choosing a period and the three texts it has to produce. Year and month are 0
    // where no single month is chosen; rolling then tells the last 30 days from all time.
    struct Case {
        const char* what;
        bool rolling;
        int year, month;
        QString menu, growth, mix;
    };
    const QString current = QStringLiteral("Current paid subscribers · includes lifetime");
    // The order makes each case a real change: the page starts on the last 30 days, so that one
    // comes last. A month is the one case where the mix speaks of a past moment, the end of that
    // month; the other two show the current subscribers.
    const Case cases[] = {
        {"a month", false, 2025, 2, model::admin::adminPeriodText(model::admin::AdminChartMonth{2025, 2}),
         QStringLiteral("Revenue & growth · Daily history · ") + model::admin::adminPeriodText(model::admin::AdminChartMonth{2025, 2}),
         QStringLiteral("At end of selected month")},
        // All time has no start: the growth card counts the days it has (the one day the app sent).
        {"all time", false, 0, 0, QStringLiteral("All time"),
         QStringLiteral("Revenue & growth · Daily history · last 1 days on record"), current},
        {"the last 30 days", true, 0, 0, QStringLiteral("Last 30 days"),
         QStringLiteral("Revenue & growth · Daily history · Last 30 days"), current},
    };
    for (const Case& c : cases) {
        page.choosePeriod(c.rolling, c.year, c.month);
        // The new period starts a load, and the texts are read once it has settled. The revenue
        // wait after it is needed as well, since without every app's revenue the growth card and
        // the mix are hidden.
        ASSERT_TRUE(eventually([&] { return !store.isRefreshing(); })) << c.what;
        ASSERT_TRUE(eventually([&] { return store.hasRevenueForAllApps(); })) << c.what;
        EXPECT_EQ(named<GrowthMenuButton>(&page, QStringLiteral("overview-period"))->title(), c.menu) << c.what;
        EXPECT_TRUE(growthTexts().contains(c.growth)) << c.what << ": " << growthTexts().join(u'|').toStdString();
        EXPECT_EQ(named<QWidget>(&page, QStringLiteral("overview.mix"))->findChild<AdminCardHeader*>()->caption(), c.mix) << c.what;
    }
}

TEST_F(AdminOverview, DownloadsNotOfferedLeaveTheirSectionOutAndAllAppsShowRevenueByApp)
{
    // Three apps, none of which offers downloads: the built-in one and the others A and B. That
    // gives the overview several apps to compare and no downloads to show.
    app::admin::AdminStore& store = open(everything(false), {QStringLiteral("A"), QStringLiteral("B")}, everything(false));
    run(store.refresh(AdminPage::overview, false, false));
    AdminOverviewPage page(bridge, navigation());
    EXPECT_TRUE(bridge.growth().growthUnavailable());
    EXPECT_TRUE(named<QWidget>(&page, QStringLiteral("overview.downloads"))->isHidden());
    EXPECT_EQ(named<GrowthMenuButton>(&page, QStringLiteral("overview-scope"))->title(), QStringLiteral("All Apps"));
    EXPECT_FALSE(named<QWidget>(&page, QStringLiteral("overview.byApp"))->isHidden());
    QStringList apps;
    for (const auto& row : named<QWidget>(&page, QStringLiteral("overview.byApp"))->findChild<GrowthBars*>()->rows()) apps << row.label;
    // All three servers send the same revenue, so the bars cannot be told apart by size. What this
    // fixes is the order among equals: the built-in app first, then the others as they were
    // connected.
    EXPECT_EQ(apps, (QStringList{QStringLiteral("Pennrook"), QStringLiteral("App A"), QStringLiteral("App B")}));
    EXPECT_TRUE(store.failures().isEmpty()) << store.failures().keys().join(u',').toStdString() << " " << store.failures().values().join(u';').toStdString();  // not offered is no failure

    // An app chosen from the menu is shown alone and the overview loads again for it.
    const qsizetype before = console->remotes[QStringLiteral("A")]->requests.size();
    menuAction(named<GrowthMenuButton>(&page, QStringLiteral("overview-scope"))->menu(), QStringLiteral("App A"))->trigger();
    // Title and sections change at once with the choice, while the request to A follows in its own
    // time. That is why the request count was taken before the menu entry was triggered and is
    // waited for below.
    EXPECT_EQ(named<GrowthMenuButton>(&page, QStringLiteral("overview-scope"))->title(), QStringLiteral("App A"));
    EXPECT_TRUE(named<QWidget>(&page, QStringLiteral("overview.byApp"))->isHidden());
    EXPECT_TRUE(eventually([&] { return console->remotes[QStringLiteral("A")]->requests.size() > before; }));
    EXPECT_TRUE(eventually([&] { return !store.isRefreshing(); }));
}

TEST_F(AdminOverview, WhileThePageScrollsItsChartsLetTheHoverGoUntilItComesToRest)
{
    app::admin::AdminStore& store = open(everything());
    run(store.refresh(AdminPage::overview, false, false));
    AdminOverviewPage page(bridge, navigation());
    // A height of 500 makes the page taller than its window. The test needs something to scroll,
    // and the check on the scroll bar's maximum stops it early if that ever ceases to be so.
    page.resize(1200, 500);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    auto* chart = page.findChild<OverviewGrowthChart*>();
    ASSERT_NE(chart, nullptr);
    QWidget* plot = chart->plot();
    QScrollArea* scroll = page.scrollArea();
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0);
    scroll->ensureWidgetVisible(plot, 0, 0);
    // Bringing the plot into view scrolls the page too. Without waiting for it to come to rest,
    // the first hover below would be ignored and the test would fail before reaching its subject.
    ASSERT_TRUE(eventually([&] { return !page.isScrolling(); }));

    const QPointF centre = QRectF(plot->rect()).center();
    // Sends the move straight to the plot, so the result does not depend on where the real pointer
    // is or on the window system delivering an event.
    const auto move = [&] {
        QMouseEvent e(QEvent::MouseMove, centre, plot->mapToGlobal(centre), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(plot, &e);
    };
    // A wheel turn over the chart: the chart leaves it to the page (the window system hands it on
    // to the scroll area's viewport, which a test's own event does not do by itself).
    const auto wheel = [&](int delta) {
        QWheelEvent overChart(centre, plot->mapToGlobal(centre), {}, QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(plot, &overChart);
        // An assertion that fails inside this lambda leaves the lambda and not the test, which
        // goes on with the failure recorded. The event has to be left unaccepted, because that is
        // what lets the page scroll when the pointer is over a chart.
        ASSERT_FALSE(overChart.isAccepted());
        const QPointF at = plot->mapTo(scroll->viewport(), centre);
        QWheelEvent onPage(at, plot->mapToGlobal(centre), {}, QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(scroll->viewport(), &onPage);
    };
    // Both hovers, the chart's and the mix's, are set and confirmed first. Otherwise finding them
    // gone after the scroll would prove nothing.
    move();
    ASSERT_TRUE(chart->pick().selection().hovered.has_value());
    auto* mix = page.findChild<AdminSubscriptionMixChart*>();
    ASSERT_NE(mix, nullptr);
    ASSERT_FALSE(mix->plans().isEmpty());
    // Kept as a copy of the name, since the same plan is pointed at again after the page has
    // scrolled.
    const QString plan = mix->plans().front().part.name;
    mix->hoverRow(plan);
    ASSERT_EQ(mix->hovered(), plan);

    // A wheel turn over the chart scrolls the page: the hovers go and the pointer is not read.
    const int before = scroll->verticalScrollBar()->value();
    // 120 is one notch of a wheel, positive for up. The direction is taken from the room there is:
    // from the very top just scrolling down moves the page, and from anywhere else up does.
    wheel(before > 0 ? 120 : -120);
    ASSERT_NE(scroll->verticalScrollBar()->value(), before);
    EXPECT_TRUE(page.isScrolling());
    EXPECT_EQ(chart->pick().selection().hovered, std::nullopt);
    // The title the readout falls back to when no day is pointed at or pinned, so the text lets go
    // of the day together with the highlight.
    EXPECT_EQ(chart->readoutTitle(), QStringLiteral("Daily revenue and new customers"));
    EXPECT_EQ(mix->hovered(), std::nullopt);
    // While the page still moves, pointing is tried by three routes: the pointer over the plot, a
    // row of the mix and a mark on its ring. None may set a hover, so guarding one of them alone
    // would not be enough.
    move();
    mix->hoverRow(plan);
    mix->ring()->setHoveredMark(plan);
    EXPECT_EQ(chart->pick().selection().hovered, std::nullopt);
    EXPECT_EQ(mix->hovered(), std::nullopt);
    // A click still pins, and the pin outlasts the scroll.
    chart->pick().click(chart->pick().dates().front());
    // The direction is worked out again, since the first turn may have left the page at its top.
    wheel(scroll->verticalScrollBar()->value() > 0 ? 120 : -120);
    EXPECT_EQ(chart->pick().selection().pinned, chart->pick().dates().front());
    // Takes the pin away, so the last part starts with neither a pin nor a hover and shows what
    // pointing alone does.
    chart->pick().clear();

    // Once the page has been still for a moment, pointing reads again.
    EXPECT_TRUE(eventually([&] { return !page.isScrolling(); }));
    move();
    EXPECT_TRUE(chart->pick().selection().hovered.has_value());
    mix->hoverRow(plan);
    EXPECT_EQ(mix->hovered(), plan);
    EXPECT_TRUE(eventually([&] { return !store.isRefreshing(); }));
}

// ---- downloads

class AdminDownloadsView : public ConsoleViewTest {};

TEST_F(AdminDownloadsView, TheRangeMenuAsksForItsRangeAndTheSectionsFollowTheReport)
{
    app::admin::AdminStore& store = open(everything());
    run(store.refresh(AdminPage::downloads, false, false));
    AdminDownloadsPage page(bridge);
    // The bars and the map tiles get their places from the page's size, and the checks below point
    // at positions within them.
    page.resize(1200, 900);
    ASSERT_NE(page.scope(), nullptr);
    auto* range = named<GrowthMenuButton>(&page, QStringLiteral("downloads-range"));
    EXPECT_EQ(range->title(), adminPeriodLabel(model::admin::AdminDownloadsRange::month));
    EXPECT_EQ(menuItems(range->menu()).size(), 5);
    EXPECT_TRUE(named<QWidget>(&page, QStringLiteral("downloads.unavailable"))->isHidden());
    EXPECT_EQ(named<AdminCountryRows>(&page, QStringLiteral("downloads.countryList"))->rows().size(), 2);
    // The countries card's title stands alone; its count and range are the caption under it.
    auto* countries = named<AdminCardHeader>(&page, QStringLiteral("downloads.countriesHeader"));
    // The count and the range share one caption, so it has to follow both the report and the
    // chosen range; the wait after the range change checks its ending again.
    EXPECT_EQ(countries->caption(), QStringLiteral("2 countries \u00B7 ") + adminPeriodLabel(model::admin::AdminDownloadsRange::month));
    // The rows stand on the card, not on the window colour the scroll area would fill them with.
    EXPECT_FALSE(named<AdminCountryRows>(&page, QStringLiteral("downloads.countryList"))->autoFillBackground());
    EXPECT_FALSE(named<QWidget>(&page, QStringLiteral("downloads.table"))->autoFillBackground());

    menuAction(range->menu(), adminPeriodLabel(model::admin::AdminDownloadsRange::all))->trigger();
    EXPECT_TRUE(eventually([&] { return daysAsked(*console->builtIn).last() == QStringLiteral("all"); }));
    EXPECT_TRUE(eventually([&] { return range->title() == adminPeriodLabel(model::admin::AdminDownloadsRange::all); }));
    EXPECT_TRUE(eventually([&] { return countries->caption().endsWith(adminPeriodLabel(model::admin::AdminDownloadsRange::all)); }));
    // Counted once the earlier change has fully settled, so that a late request of that change is
    // not mistaken for one caused by choosing the same range again.
    const auto asked = daysAsked(*console->builtIn).size();
    menuAction(range->menu(), adminPeriodLabel(model::admin::AdminDownloadsRange::all))->trigger();  // the same range: nothing
    // Nothing is supposed to happen here, and an absence cannot be waited for with a condition. A
    // short pause gives a wrongly sent request the time to show up.
    QTest::qWait(50);
    EXPECT_EQ(daysAsked(*console->builtIn).size(), asked);

    // Picking a day names its figures; the map repaints only the tiles the pointer moves between.
    auto* chart = named<AdminDownloadsChart>(&page, QStringLiteral("downloads.chartCard"));
    // Days count from 0, so day 1 is 2 March, whose 20 downloads are named in the next check.
    chart->pickDay(1);
    EXPECT_EQ(chart->pickedFigures(), QStringList{QStringLiteral("20 Pennrook")});
    auto* map = named<AdminCountryTileMap>(&page, QStringLiteral("admin-country-map-grid"));
    EXPECT_EQ(map->codes(), (QStringList{"ID", "DE"}));
    // The number of times the bars were built, noted after the pick and before the hovers. Finding
    // the same number at the end shows that pointing reuses the bars already laid out.
    const int builds = chart->layoutBuilds();
    map->setHovered(QStringLiteral("ID"));
    map->setHovered(QStringLiteral("DE"));
    // The expected area is the two tiles, each grown by 2 on every side for what is drawn around
    // its edge, rounded outwards to whole pixels and joined. The left tile belongs in it because
    // its highlight has to be wiped; a larger area would mean the map repaints more than it must.
    EXPECT_EQ(map->lastRepaint().boundingRect(),
              (map->tileRect(QStringLiteral("ID")).adjusted(-2, -2, 2, 2).toAlignedRect() |
               map->tileRect(QStringLiteral("DE")).adjusted(-2, -2, 2, 2).toAlignedRect()));
    EXPECT_EQ(named<AdminCountryFocusLine>(&page, QStringLiteral("downloads.focus"))->texts().at(1), QStringLiteral("5 downloads"));
    // With two days in the report each bar takes half the width, so a quarter and three quarters
    // of the way across fall on the first and the second day. The pointer thus really crosses from
    // one bar to the other.
    QTest::mouseMove(chart->bars(), QPoint(chart->bars()->width() / 4, chart->bars()->height() / 2));
    QTest::mouseMove(chart->bars(), QPoint(chart->bars()->width() * 3 / 4, chart->bars()->height() / 2));
    EXPECT_EQ(chart->layoutBuilds(), builds);  // hovering builds no bars

    // The country sheet loads its country and shows what it got.
    page.openCountry(QStringLiteral("ID"));
    ASSERT_NE(page.countrySheet(), nullptr);
    auto* loading = named<QWidget>(page.countrySheet(), QStringLiteral("countrySheet.loading"));
    EXPECT_FALSE(loading->isHidden());  // a first opening spins until its reply
    EXPECT_TRUE(eventually([&] { return bridge.growth().countryDownloads(QStringLiteral("ID")).has_value(); }));
    EXPECT_TRUE(eventually([&] { return loading->isHidden(); }));
    EXPECT_EQ(console->builtIn->requests.last().query.value(QStringLiteral("country")), QStringLiteral("ID"));
    // The figures are filled in separately from the spinner's hiding, so they are waited for
    // before the first cell is read.
    EXPECT_TRUE(eventually([&] { return !page.countrySheet()->figureCells().isEmpty(); }));
    // The 30 comes from the sheet's own reply, which the fake server answers with the whole
    // report. The overall list gives ID 25, so a sheet that merely copied its row from there would
    // fail.
    EXPECT_EQ(page.countrySheet()->figureCells().front(), (std::pair<QString, QString>{QStringLiteral("Downloads"), QStringLiteral("30")}));
    EXPECT_TRUE(page.countrySheet()->subtitle().startsWith(QStringLiteral("#1 of 2 countries \u00B7 ")));
    EXPECT_TRUE(page.countrySheet()->subtitle().endsWith(adminPeriodLabel(model::admin::AdminDownloadsRange::all)));
    EXPECT_TRUE(eventually([&] { return !store.isRefreshing(); }));
}

TEST_F(AdminDownloadsView, NotOfferedShowsOnlyTheNoticeAndTheExportWritesTheFile)
{
    app::admin::AdminStore& store = open(everything(false));
    run(store.refresh(AdminPage::downloads, false, false));
    AdminDownloadsPage page(bridge);
    EXPECT_FALSE(named<QWidget>(&page, QStringLiteral("downloads.unavailable"))->isHidden());
    // The section itself need not be hidden; something around it may be. Asking whether it would
    // be visible within the page covers both, and works although the page has not been shown.
    EXPECT_FALSE(named<QWidget>(&page, QStringLiteral("downloads.countries"))->isVisibleTo(&page));
    EXPECT_TRUE(page.failureBanner()->isHidden());  // not offered is no failure

    // Starts over with a server that does offer downloads, and builds a second page for it. The
    // export needs a report to write, which the first half of the test has none of.
    app::admin::AdminStore& again = open(everything());
    run(again.refresh(AdminPage::downloads, false, false));
    AdminDownloadsPage shown(bridge);
    auto* exporter = named<GrowthExportButton>(&shown, QStringLiteral("downloads.export"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("downloads.csv"));
    bool saved = false;
    QObject::connect(exporter, &GrowthExportButton::saved, [&] { saved = true; });
    exporter->saveTo(path);
    ASSERT_TRUE(eventually([&] { return saved; }));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file has to hold exactly the CSV text of the scope the page shows. The CSV's own format
    // is not judged here, since both sides use the same function for it.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), model::admin::adminDownloadsCsv(*shown.scope()));
    // The exported figures are for the person who saved them: neither the group nor others may
    // read the file. Masking with those two bits leaves the owner's permissions out of the
    // comparison.
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

// ---- retention

class AdminRetentionView : public ConsoleViewTest {};

TEST_F(AdminRetentionView, TheReportFillsTheSectionsAndAnAppWithoutAccountsShowsDownloads)
{
    app::admin::AdminStore& store = open(everything(), {QStringLiteral("A")}, everything());
    run(store.refresh(AdminPage::retention, false, false));
    AdminRetentionPage page(bridge);
    EXPECT_EQ(page.state(), AdminRetentionPage::State::report);
    // The 40 is the report's number of users, counted over everyone and not just the 12 of the
    // last 30 days.
    EXPECT_EQ(named<GrowthTile>(&page, QStringLiteral("retention.metric.signed"))->data().value, QStringLiteral("40"));
    EXPECT_NE(named<QWidget>(&page, QStringLiteral("retention.insight.0")), nullptr);
    EXPECT_NE(named<QWidget>(&page, QStringLiteral("retention.trialNote")), nullptr);  // the report has trial accounts
    EXPECT_NE(named<QWidget>(&page, QStringLiteral("retention.cohort.2025-02-24")), nullptr);
    {
        // On 5 March the week of 24 February is too new to judge; the week before it is not.
        AdminRetentionPage early(bridge, nullptr, [] { return QDateTime(QDate(2025, 3, 5), QTime(12, 0), QTimeZone::utc()); });
        // On 5 March the last sign-ups of the week of 24 February, those of 2 March, are three
        // days old, while those of 23 February are ten days old. The two weeks lie on either side
        // of the page's limit.
        const struct {
            const char* week;
            bool tooNew;
        } weeks[] = {{"2025-02-17", false}, {"2025-02-24", true}};
        for (const auto& w : weeks) {
            ASSERT_NE(named<QLabel>(&early, QStringLiteral("retention.cohort.") + QString::fromLatin1(w.week)), nullptr) << w.week;
            auto* active = named<QLabel>(&early, QStringLiteral("retention.cohortActive.") + QString::fromLatin1(w.week));
            ASSERT_NE(active, nullptr) << w.week;
            // Compares two truths, so it checks both directions: the young week has to say "New",
            // and the older one has to show something else. The week's own label is there in both
            // cases.
            EXPECT_EQ(active->text() == QStringLiteral("New"), w.tooNew) << w.week;
        }
    }

    // App A alone keeps no accounts of ours: its downloads stand in.
    console->apps->selectScope(QStringLiteral("A"));
    // The open page follows the scope by itself; it is not built again for the other app.
    EXPECT_TRUE(eventually([&] { return page.state() == AdminRetentionPage::State::withoutAccounts; }));
    EXPECT_NE(named<QWidget>(&page, QStringLiteral("retention.withoutAccounts")), nullptr);
    const auto* withoutAccounts = dynamic_cast<AdminGrowthNotice*>(named<QWidget>(&page, QStringLiteral("retention.withoutAccounts")));
    ASSERT_NE(withoutAccounts, nullptr);
    EXPECT_EQ(withoutAccounts->notice().symbol, QStringLiteral("info.circle"));
    EXPECT_EQ(withoutAccounts->notice().title, QStringLiteral("App A has no accounts"));
    // Having no accounts is a final answer and not a wait, so the notice stands there without a
    // spinner.
    EXPECT_FALSE(withoutAccounts->showsSpinner());
    EXPECT_NE(named<GrowthTile>(&page, QStringLiteral("retention.downloads.range")), nullptr);
}

TEST_F(AdminRetentionView, ItsRowsOfTwoCardsStandSideBySideAndStackWhenNarrow)
{
    app::admin::AdminStore& store = open(everything(), {QStringLiteral("A")}, everything());
    run(store.refresh(AdminPage::retention, false, false));
    AdminRetentionPage page(bridge);
    ASSERT_EQ(page.state(), AdminRetentionPage::State::report);
    using Side = ui::geometry::ColumnsParams::Side;
    // The designed measures of the three rows: the side card's least and greatest width, its
    // share, and the least width of the main card. The gaps of 12 beside and 18 below are common
    // to all three and stand in the comparison itself.
    const struct {
        const char* main;
        const char* side;
        double sideMin, sideMax, share, minMain;
    } rows[] = {{"retention.funnel", "retention.insights", 300, 440, 0.38, 420},
                {"retention.cohorts", "retention.returns", 285, 380, 0.38, 480},
                {"retention.plans", "retention.countries", 320, 640, 0.5, 320}};
    for (const auto& r : rows) {
        QWidget* main = named<QWidget>(&page, QString::fromLatin1(r.main));
        QWidget* side = named<QWidget>(&page, QString::fromLatin1(r.side));
        ASSERT_NE(main, nullptr) << r.main;
        ASSERT_NE(side, nullptr) << r.side;
        // Both cards have to sit in the same row widget, since the layout examined next is taken
        // from the main card's parent.
        ASSERT_EQ(main->parentWidget(), side->parentWidget()) << r.main;
        auto* columns = qobject_cast<ui::Columns*>(main->parentWidget()->layout());
        ASSERT_NE(columns, nullptr) << r.main;
        const auto& p = columns->params();
        EXPECT_EQ(p.side, Side::trailing) << r.main;
        // The main column's minimum is the designed one unless its content needs more.
        EXPECT_EQ(std::tuple(p.sideMin, p.sideMax, p.sideShare, p.minMain, p.spacing, p.stackSpacing, p.matchHeights),
                  std::tuple(r.sideMin, r.sideMax, r.share, std::max(r.minMain, double(main->minimumSizeHint().width())), 12.0, 18.0, true))
            << r.main;
    }
    QWidget* funnel = named<QWidget>(&page, QStringLiteral("retention.funnel"));
    QWidget* insights = named<QWidget>(&page, QStringLiteral("retention.insights"));
    QWidget* row = funnel->parentWidget();
    // The layout is given its rectangle directly, with the height it asks for at that width, so no
    // window is needed. At 1000 the funnel's 420, the gap of 12 and at least 300 for the insights
    // fit side by side; at 600 the same 732 do not, and the row has to fold.
    row->layout()->setGeometry(QRect(0, 0, 1000, row->heightForWidth(1000)));
    EXPECT_EQ(funnel->y(), insights->y());
    EXPECT_LT(funnel->x(), insights->x());
    EXPECT_EQ(funnel->height(), insights->height());
    row->layout()->setGeometry(QRect(0, 0, 600, row->heightForWidth(600)));
    // Once folded, the insights start at least 18 below the funnel's lower edge.
    EXPECT_GE(insights->y(), funnel->y() + funnel->height() + 18);
    // However wide the page, no card is laid out narrower than its content needs.
    for (int width : {700, 820, 1000, 1300}) {
        for (const auto& r : rows) {
            QWidget* main = named<QWidget>(&page, QString::fromLatin1(r.main));
            QWidget* pair = main->parentWidget();
            pair->layout()->setGeometry(QRect(0, 0, width, pair->heightForWidth(width)));
            for (QWidget* card : {main, named<QWidget>(&page, QString::fromLatin1(r.side))}) {
                EXPECT_GE(card->width(), card->minimumSizeHint().width()) << card->objectName().toStdString() << " at " << width;
                // The other half of the rule: a card kept at its minimum must not achieve that by
                // reaching out over the right edge of the row.
                EXPECT_LE(card->x() + card->width(), width) << card->objectName().toStdString() << " at " << width;
            }
        }
    }
}

TEST_F(AdminRetentionView, NotOfferedShowsTheNotice)
{
    // Declared before the server and captured by reference, so changing it later changes what the
    // same running server answers. The answerer is made anew for each request and thus reads the
    // value of that moment.
    bool downloadsOffered = false;
    app::admin::AdminStore& store = open([&](const AdminConsoleRequest& r) -> FakeApp::Answer {
        if (r.path == QLatin1String("/api/console/retention")) return {404, R"({"error": "Not Found"})"};
        return everything(downloadsOffered)(r);
    });
    run(store.refresh(AdminPage::retention, false, false));
    AdminRetentionPage page(bridge);
    EXPECT_EQ(page.state(), AdminRetentionPage::State::unavailable);
    auto* notice = dynamic_cast<AdminGrowthNotice*>(named<QWidget>(&page, QStringLiteral("retention.unavailable")));
    ASSERT_NE(notice, nullptr);
    // Compares the whole notice at once, symbol, title, text and flag, so a change to one of them
    // has to be made here too.
    EXPECT_EQ(notice->notice(), (model::admin::AdminReportNotice{QStringLiteral("person.crop.circle.badge.checkmark"),
                                                                 QStringLiteral("Retention isn't on the server yet"),
                                                                 QStringLiteral("It appears once the latest Pennrook server update is live."),
                                                                 false}));
    // A good downloads reply clears it: the server has the reports after all.
    downloadsOffered = true;
    // Choosing another range is what brings a new downloads reply. Retention itself still answers
    // 404, so the page goes to loading and not to a report.
    run(bridge.growth().setDownloadsRange(model::admin::AdminDownloadsRange::week));
    EXPECT_TRUE(eventually([&] { return page.state() == AdminRetentionPage::State::loading; }));
}

// A report whose load failed leaves no spinner turning (the banner says why): a spinner with
// nothing on its way would turn, and keep the processor busy, for as long as the page is open.
TEST_F(AdminRetentionView, AFailedLoadLeavesNoSpinnerTurning)
{
    // Downloads and retention answer 500, which is a failure and gets a banner, unlike the 404 of
    // a server that does not have them. Everything else answers as usual, so the two reports are
    // the only cause.
    app::admin::AdminStore& store = open([](const AdminConsoleRequest& r) -> FakeApp::Answer {
        if (r.path == QLatin1String("/api/console/downloads") || r.path == QLatin1String("/api/console/retention"))
            return {500, R"({"error": "Server Error"})"};
        return everything()(r);
    });
    run(store.refresh(AdminPage::retention, false, false));
    run(store.refresh(AdminPage::downloads, false, false));
    // Asks whether a spinner would be seen within the given widget. The pages are not shown here,
    // so plain isVisible() would be false for each spinner and the checks would pass without
    // testing anything.
    const auto turning = [](QWidget* page) {
        for (auto* spinner : page->findChildren<pennrook::features::ProgressSpinner*>())
            if (spinner->isVisibleTo(page)) return true;
        return false;
    };
    AdminRetentionPage retention(bridge);
    EXPECT_EQ(retention.state(), AdminRetentionPage::State::failed);
    EXPECT_FALSE(retention.failureBanner()->isHidden());
    EXPECT_FALSE(turning(&retention));
    AdminDownloadsPage downloads(bridge);
    EXPECT_FALSE(downloads.failureBanner()->isHidden());
    EXPECT_FALSE(turning(&downloads));
    // The country sheet spins while its country is on its way, and stops when that fails.
    downloads.openCountry(QStringLiteral("ID"));
    ASSERT_NE(downloads.countrySheet(), nullptr);
    // Checked right after opening, before the event loop has had a chance to bring the reply. The
    // same holds after the retry below.
    EXPECT_TRUE(turning(downloads.countrySheet()));
    auto* failed = named<QWidget>(downloads.countrySheet(), QStringLiteral("countrySheet.failed"));
    ASSERT_NE(failed, nullptr);
    EXPECT_TRUE(failed->isHidden());  // nothing to say while the reply can still come
    EXPECT_TRUE(eventually([&] { return !turning(downloads.countrySheet()); }));
    // ...and then says why it stands empty, in the sheet, with a way to ask again.
    EXPECT_TRUE(failed->isVisibleTo(downloads.countrySheet()));
    EXPECT_TRUE(named<ui::EntryHint>(failed, QStringLiteral("countrySheet.failedReason"))->text().contains(QStringLiteral("couldn't be loaded")));
    // The number of requests before the retry. That it has grown afterwards shows the button
    // really asks the server again and does not just turn the spinner for a moment.
    const qsizetype asked = console->builtIn->requests.size();
    named<QAbstractButton>(failed, QStringLiteral("countrySheet.retry"))->click();
    EXPECT_TRUE(turning(downloads.countrySheet()));
    EXPECT_TRUE(failed->isHidden());
    EXPECT_TRUE(eventually([&] { return !turning(downloads.countrySheet()); }));
    EXPECT_GT(console->builtIn->requests.size(), asked);
    EXPECT_EQ(console->builtIn->requests.last().query.value(QStringLiteral("country")), QStringLiteral("ID"));
    // A second failure has to bring the message back, although the retry had hidden it.
    EXPECT_TRUE(failed->isVisibleTo(downloads.countrySheet()));
}

// ---- the pages' figures

class AdminGrowthTilePages : public ConsoleViewTest {};

TEST_F(AdminGrowthTilePages, TheOverviewDownloadsAndRetentionShowTheirFiguresInOneGridOfFigureCards)
{
    // With a second app open and no scope chosen, the pages show all apps together. Three
    // refreshes follow, one for each page built below, so that each finds its figures ready.
    app::admin::AdminStore& store = open(everything(), {QStringLiteral("A")}, everything());
    navigation().setAdminPage(AdminPage::overview);
    run(store.refresh(AdminPage::overview, false, false));
    run(store.refresh(AdminPage::downloads, false, false));
    run(store.refresh(AdminPage::retention, false, false));
    AdminOverviewPage overview(bridge, navigation());
    AdminDownloadsPage downloads(bridge);
    AdminRetentionPage retention(bridge);
    ASSERT_EQ(retention.state(), AdminRetentionPage::State::report);
    // Which grids each page has. The overview has two, one for its metrics and one for downloads;
    // a new grid has to be added here to be checked for its measures.
    const struct {
        QWidget* page;
        QStringList grids;
    } pages[] = {
        {&overview, {QStringLiteral("overview.metric"), QStringLiteral("overview.download")}},
        {&downloads, {QStringLiteral("downloads.metric")}},
        {&retention, {QStringLiteral("retention.metric")}},
    };
    for (const auto& p : pages) {
        for (const QString& name : p.grids) {
            SCOPED_TRACE(name.toStdString());
            auto* grid = named<GrowthTileGrid>(p.page, name);
            ASSERT_NE(grid, nullptr);
            EXPECT_GE(grid->count(), 3);  // all apps over one App Store app: downloads, the app, countries
            const auto& params = grid->grid()->params();
            // The least tile width goes through the kit's scaling, and so must the expected value;
            // the gap and the number of columns are compared as plain numbers.
            EXPECT_EQ(params.minItemWidth, ui::scaledSize(245));
            EXPECT_EQ(params.spacing, 12);
            EXPECT_EQ(params.maxColumns, 4);
            EXPECT_FALSE(params.stretch);
            for (int i = 0; i < grid->count(); ++i) {
                AdminFigureCard* card = grid->tile(i)->card();
                ASSERT_NE(card, nullptr);
                ASSERT_NE(card->icon(), nullptr);
                EXPECT_EQ(card->icon()->size(), QSize(28, 28));
                // The text drawn on the card and the data kept by the tile are two things, and
                // they have to agree for each tile in the grid.
                EXPECT_EQ(card->valueView()->text(), grid->tile(i)->data().value);
            }
        }
        // No figure of these pages is drawn any other way.
        for (GrowthTile* tile : p.page->findChildren<GrowthTile*>())
            EXPECT_NE(qobject_cast<GrowthTileGrid*>(tile->parentWidget()), nullptr) << tile->objectName().toStdString();
    }
    // The overview's downloads heading says how the App Store reports stand.
    auto* status = named<QLabel>(&overview, QStringLiteral("overview.downloadsStatus"));
    ASSERT_NE(status, nullptr);
    // First that the page shows the line the shared function makes from the current report, then
    // what that line says for this report. A fault in the function itself would slip past the
    // first check alone.
    EXPECT_EQ(status->text(), model::admin::adminDownloadsStatusLine(*bridge.growth().downloads()));
    EXPECT_EQ(status->text(), QStringLiteral("No App Store reports read yet"));
    EXPECT_TRUE(eventually([&] { return !store.isRefreshing(); }));
}

TEST_F(AdminGrowthTilePages, TheOperationsTilesShareTheirRowInTheEvenGrid)
{
    app::admin::AdminStore& store = open(everything());
    run(store.refresh(AdminPage::overview, false, false));
    AdminOverviewPage page(bridge, navigation());
    page.resize(1200, 900);
    page.show();
    auto* row = named<QWidget>(&page, QStringLiteral("overview.operations"));
    auto* feedback = named<QWidget>(&page, QStringLiteral("overview.operations.feedback"));
    auto* errors = named<QWidget>(&page, QStringLiteral("overview.operations.errors"));
    ASSERT_TRUE(row && feedback && errors);
    // Waits for the layout to settle at a row wider than 630, where the width alone would let
    // three tiles of 210 stand side by side, leaving aside the gaps. Halves then show that two
    // tiles share the row and no empty third place is kept.
    ASSERT_TRUE(eventually([&] { return row->width() > 3 * 210; }));
    // Two tiles of at least 210 points, at most three across: the row in halves.
    EXPECT_NEAR(feedback->width(), (row->width() - 12) / 2.0, 1.0);
    EXPECT_EQ(errors->width(), feedback->width());
    // geometry().right() is the last column inside, so one more is taken off to get the gap. In a
    // row of 1000 the tiles are 494 wide, the first ends at 493, the second starts at 506, and 506
    // - 493 - 1 = 12.
    EXPECT_NEAR(errors->x() - feedback->geometry().right() - 1, 12, 1);
    EXPECT_EQ(errors->y(), feedback->y());
    EXPECT_TRUE(eventually([&] { return !store.isRefreshing(); }));
}

// ---- testers

class AdminTestersView : public ConsoleViewTest {};

// Four sign-ups covering the three states new, added and emailed. The count of 2 added includes
// the one already e-mailed, so it differs from the single row with the status "added". The cursor
// says there is more to fetch, which is what makes the page offer to load more.
QByteArray testersPage()
{
    return R"({"testers": [
        {"id": 1, "email": "a@mail.test", "status": "new", "created_at": "2025-03-01T10:00:00Z"},
        {"id": 2, "email": "b@mail.test", "status": "new", "created_at": "2025-03-02T10:00:00Z"},
        {"id": 3, "email": "c@mail.test", "name": "Cy", "status": "added", "created_at": "2025-03-03T10:00:00Z"},
        {"id": 4, "email": "d@mail.test", "status": "emailed", "created_at": "2025-03-04T10:00:00Z"}],
        "stats": {"total": 4, "new": 2, "added": 2, "emailed": 1, "needed": 12}, "nextCursor": 9})";
}

TEST_F(AdminTestersView, TheActionsTakeTheFirstArrangementThatFitsTheWidth)
{
    app::admin::AdminStore& store = open([&](const AdminConsoleRequest& r) -> FakeApp::Answer {
        if (r.path == QLatin1String("/api/console/testers")) return {200, testersPage()};
        return summaryOnly(r);
    });
    run(store.refresh(AdminPage::testers, false, false));
    AdminTestersPage page(bridge);
    auto* actions = named<QWidget>(&page, QStringLiteral("testers.actions"));
    QWidget* const buttons[] = {named<QWidget>(&page, QStringLiteral("testers.copy")),
                                named<QWidget>(&page, QStringLiteral("testers.markAll")),
                                named<QWidget>(&page, QStringLiteral("testers.email"))};
    // The widths are measured and not written down, so the cases fit whatever font and style the
    // test runs with.
    const int copy = buttons[0]->sizeHint().width(), markAll = buttons[1]->sizeHint().width(),
              email = buttons[2]->sizeHint().width(), height = buttons[0]->sizeHint().height();
    struct Case {
        const char* name;
        int width;
        QList<QPoint> origins;  // of copy, mark all and e-mail
    };
    // Each change of arrangement is tried on both sides of its edge, one pixel apart. With buttons
    // of 100, 120 and 90 and gaps of 10, 330 holds one line and 329 sends the e-mail button below;
    // 230 still holds the first two, and 229 stacks all three.
    const Case cases[] = {
        {"one line", copy + markAll + email + 20, {{0, 0}, {copy + 10, 0}, {copy + markAll + 20, 0}}},
        {"e-mail below", copy + markAll + email + 19, {{0, 0}, {copy + 10, 0}, {0, height + 10}}},
        {"e-mail below, just", copy + markAll + 10, {{0, 0}, {copy + 10, 0}, {0, height + 10}}},
        {"stacked", copy + markAll + 9, {{0, 0}, {0, height + 10}, {0, 2 * height + 20}}},
    };
    for (const Case& c : cases) {
        // The row's height depends on its width, so it is asked for first and the layout is then
        // given exactly that much, as a parent layout would do.
        const int h = actions->heightForWidth(c.width);
        actions->layout()->setGeometry({0, 0, c.width, h});
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(buttons[i]->pos(), c.origins[i]) << c.name << " button " << i;
            EXPECT_EQ(buttons[i]->size(), buttons[i]->sizeHint()) << c.name << ": kept at its own size";
        }
        // The row ends with its last button: one button's height on a single line, two and a gap
        // of 10 with the e-mail below, three and two gaps when stacked. More would leave a blank
        // strip under the buttons.
        EXPECT_EQ(h, c.origins.back().y() + height) << c.name;
    }
}

// The install e-mail buttons carry the outline envelope, the row of actions and the detail alike,
// and every symbol they ask for is one the kit can draw.
TEST_F(AdminTestersView, TheActionButtonsCarryTheirSymbolsAndTheDetailsCapsulesTheirKinds)
{
    app::admin::AdminStore& store = open([&](const AdminConsoleRequest& r) -> FakeApp::Answer {
        if (r.path == QLatin1String("/api/console/testers")) return {200, testersPage()};
        return summaryOnly(r);
    });
    run(store.refresh(AdminPage::testers, false, false));
    AdminTestersPage page(bridge);
    ASSERT_EQ(page.rows().size(), 4);
    using Look = ui::PNCapsuleButtonStyle::Kind;
    // The row numbers count the list as the page sorts it, not as the server sent it: 0 is a new
    // sign-up, 2 the added one and 3 the e-mailed one. The e-mail button stands out for someone
    // added but not yet written to, and steps back once the e-mail has gone out.
    const struct {
        int row;  // picked first, or -1 for the row of actions
        const char* button;
        const char* symbol;
        Look look;  // the detail's capsules: the colour kind their status gives
    } cases[] = {
        {-1, "testers.email", "envelope", {}},
        {-1, "testers.markAll", "checkmark.circle", {}},
        {0, "testers.detail.markAdded", "checkmark", Look::primary},  // new
        {2, "testers.detail.email", "envelope", Look::accent},        // added
        {3, "testers.detail.email", "envelope", Look::secondary},     // emailed
        {3, "testers.detail.copy", "doc.on.doc", Look::secondary},
        {3, "testers.detail.delete", "trash", Look::destructive},
    };
    for (const auto& c : cases) {
        // The detail belongs to the picked row, so the row is clicked first and the button looked
        // up after that.
        if (c.row >= 0) page.rows()[c.row]->click();
        QString symbol;
        if (c.row < 0) {
            auto* button = named<ui::GlassCapsuleButton>(&page, QLatin1String(c.button));
            ASSERT_NE(button, nullptr) << c.button;
            symbol = button->systemImage();
        } else {
            auto* button = named<ui::PNCapsuleButton>(&page, QLatin1String(c.button));
            ASSERT_NE(button, nullptr) << c.button;
            symbol = button->systemImage();
            EXPECT_EQ(button->buttonStyle().kind, c.look) << c.button << " of row " << c.row;
            EXPECT_TRUE(button->buttonStyle().fillsWidth) << c.button;
        }
        EXPECT_EQ(symbol, QLatin1String(c.symbol)) << c.button << " of row " << c.row;
        // A name can match the table above and still have no picture behind it, which would leave
        // the button without its symbol.
        EXPECT_TRUE(ui::hasSymbol(symbol)) << c.symbol;
    }
}

TEST_F(AdminTestersView, CopyMarkAllAndTheConfirmationsWords)
{
    // Declared before the server that fills it through a reference. The list of testers is matched
    // by path first, so what is recorded here are the posts to other paths.
    QList<QByteArray> posts;
    app::admin::AdminStore& store = open([&](const AdminConsoleRequest& r) -> FakeApp::Answer {
        if (r.path == QLatin1String("/api/console/testers")) return {200, testersPage()};
        if (r.method == "POST") {
            posts.append(r.body.value_or(QByteArray()));
            return {200, R"({"updated": 2})"};
        }
        return summaryOnly(r);
    });
    run(store.refresh(AdminPage::testers, false, false));
    AdminTestersPage page(bridge);
    ASSERT_EQ(page.rows().size(), 4);
    EXPECT_EQ(page.rows().front()->tester().id, 2);  // new first, newest first
    EXPECT_TRUE(page.rows().front()->isSelected());   // nothing picked: the first row
    EXPECT_TRUE(page.rows()[2]->subtitle().startsWith(QStringLiteral("Cy \u00B7 ")));
    // A click picks a row; its menu offers what its status allows.
    page.rows()[2]->click();
    EXPECT_TRUE(page.rows()[2]->isSelected());
    EXPECT_FALSE(page.rows().front()->isSelected());
    // The empty string stands for the separator and takes up a place in the numbering. Entry 1 is
    // "Copy Email", which is the number the menuChosen signals below send.
    EXPECT_EQ(AdminTesterRow::menuTitles(model::admin::AdminTesterStatus::added),
              (QStringList{QStringLiteral("Send Install Email\u2026"), QStringLiteral("Copy Email"), QString(), QStringLiteral("Delete\u2026")}));
    EXPECT_EQ(named<AdminStatCard>(&page, QStringLiteral("testers.stat.needed"))->value(), QStringLiteral("12"));
    auto* copy = named<ui::GlassCapsuleButton>(&page, QStringLiteral("testers.copy"));
    EXPECT_EQ(copy->title(), QStringLiteral("Copy 2 New Emails"));
    EXPECT_FALSE(named<QWidget>(&page, QStringLiteral("testers.loadMore"))->isHidden());

    page.copyNewEmails();
    // The addresses are copied in the order the server sent them, a before b, although the list
    // shows the newer b first.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a@mail.test, b@mail.test"));
    EXPECT_EQ(copy->title(), QStringLiteral("Copied"));

    // Copying one address takes the "Copied" feedback over from the new ones.
    Q_EMIT page.rows().back()->menuChosen(1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("d@mail.test"));
    // A single key remembers what was copied last, here the address of sign-up 4. That is how one
    // "Copied" replaces another and no two buttons claim it together.
    EXPECT_EQ(page.copiedKey(), QStringLiteral("email:4"));
    // The picked sign-up's detail: six facts, and the copy of its own address says so.
    EXPECT_EQ(named<AdminInfoCard>(&page, QStringLiteral("testers.detail.facts"))->rowCount(), 6);
    EXPECT_EQ(named<ui::PNCapsuleButton>(&page, QStringLiteral("testers.detail.email"))->title(), QStringLiteral("Send Install Email"));
    // Row 2 is still the picked one, so copying from its menu has to show on the detail's copy
    // button too. The new addresses' button has gone back to its usual title by then.
    Q_EMIT page.rows()[2]->menuChosen(1);
    EXPECT_EQ(named<ui::PNCapsuleButton>(&page, QStringLiteral("testers.detail.copy"))->title(), QStringLiteral("Copied"));
    EXPECT_EQ(copy->title(), QStringLiteral("Copy 2 New Emails"));

    // One row is left, the added one. The e-mailed sign-up has a status of its own and is not
    // shown under "added".
    page.setFilter(model::admin::AdminTesterStatus::added);
    EXPECT_EQ(page.rows().size(), 1);
    EXPECT_EQ(page.emptyText(), QString());
    page.setFilter(std::nullopt);

    // Held through a QPointer because the box deletes itself once its action is done: the pointer
    // then turns null, which is what is waited for at the end, while a plain pointer would be left
    // dangling.
    QPointer<QMessageBox> box = page.confirm({model::admin::AdminTesterConfirmation::Kind::markAllAdded,
                                     bridge.growth().testers().mid(0, 2)});
    EXPECT_EQ(box->text(), QStringLiteral("Mark 2 new testers as added?"));
    EXPECT_EQ(box->informativeText(),
              QStringLiteral("Do this after adding their emails to the Pennrook testers list in Play Console."));
    box->findChild<QPushButton*>(QStringLiteral("testers.confirm.action"))->click();
    // Waits for the post and also for the page to finish its work, so the body is read after the
    // action has run its course.
    ASSERT_TRUE(eventually([&] { return !posts.isEmpty() && !page.isWorking(); }));
    // The exact body, without spaces: the ids in the order of the testers given to the
    // confirmation, taken from the store's list and not from the sorted rows.
    EXPECT_EQ(posts.front(), QByteArray(R"({"ids":[1,2]})"));
    EXPECT_TRUE(eventually([&] { return box.isNull(); }));  // it closes itself after its action
    EXPECT_TRUE(eventually([&] { return !store.isRefreshing(); }));
}

TEST_F(AdminTestersView, FirstPageNotOfferedSaysSoInTheBanner)
{
    app::admin::AdminStore& store = open([](const AdminConsoleRequest& r) -> FakeApp::Answer {
        if (r.path == QLatin1String("/api/console/testers")) return {404, R"({"error": "Not Found"})"};
        return summaryOnly(r);
    });
    run(store.refresh(AdminPage::testers, false, false));
    AdminTestersPage page(bridge);
    EXPECT_FALSE(page.failureBanner()->isHidden());
    // Here a 404 does get a banner, unlike on the downloads and retention pages, which put a
    // notice of their own in place of the report. The empty list is shown along with it.
    EXPECT_EQ(page.failureBanner()->text(), QStringLiteral("This server doesn't have Android testers yet."));
    EXPECT_FALSE(named<QWidget>(&page, QStringLiteral("testers.empty"))->isHidden());
}

}  // namespace adminGrowthPagesTest

#include "AdminFakeApps.h"

#include "support/Await.h"

#include <gtest/gtest.h>

namespace adminStoreTest {

using namespace adminFakeApps;
using namespace pennrook::model::admin;
using pennrook::app::AdminPage;
using testsupport::run;

// Every console endpoint of the product's server answered the same way in these tests.
FakeApp::Answer builtInAnswer(const AdminConsoleRequest& r)
{
    if (r.path == QLatin1String("/api/console/summary")) return {200, R"({"online": 2})"};
    if (r.path == QLatin1String("/api/console/revenue")) return {200, revenueReply(100, "2025-03-01")};
    if (r.path == QLatin1String("/api/console/stats/daily")) return {200, dailyReply("2025-03-01", 1)};
    if (r.path == QLatin1String("/api/console/users")) return {200, R"({"users": [{"id": 1, "isOnline": true}]})"};
    return {404, {}};
}

FakeApp::Answerer remoteAnswer(double mrr, const char* date)
{
    return [mrr, date](const AdminConsoleRequest& r) -> FakeApp::Answer {
        if (r.path == QLatin1String("/api/console/revenue")) return {200, revenueReply(mrr, date)};
        if (r.path == QLatin1String("/api/console/stats/daily")) return {200, dailyReply(date, 2)};
        if (r.path == QLatin1String("/api/console/users")) return {200, R"({"users": [{"id": 1}]})"};
        return {404, {}};
    };
}

QStringList figureApps(const AdminStore& store)
{
    QStringList ids;
    for (const auto& f : store.revenueByApp()) ids << f.app.id;
    return ids;
}

TEST(AdminStore, ARefreshAsksTheSummaryAndWhatThePageShows)
{
    const QString summary = QStringLiteral("summary"), users = QStringLiteral("users"), revenue = QStringLiteral("revenue"),
                  daily = QStringLiteral("stats/daily"), downloads = QStringLiteral("downloads"),
                  retention = QStringLiteral("retention");
    struct Case {
        AdminPage page;
        QStringList asked;  // the console paths, sorted
    };
    const Case cases[] = {
        {AdminPage::overview, {downloads, retention, revenue, daily, summary, users}},
        {AdminPage::users, {daily, summary, users}},
        {AdminPage::downloads, {downloads, daily, summary}},
        {AdminPage::retention, {downloads, retention, revenue, daily, summary}},
        {AdminPage::revenue, {revenue, daily, summary}},
        {AdminPage::transactions, {revenue, daily, summary}},
        {AdminPage::alerts, {QStringLiteral("alerts"), summary}},
        {AdminPage::settings, {summary}},
        {AdminPage::feedback, {QStringLiteral("feature-requests"), summary}},
        {AdminPage::testers, {summary, QStringLiteral("testers")}},
        {AdminPage::errors, {QStringLiteral("error-log"), summary}},
    };
    for (const Case& c : cases) {
        Console console(builtInAnswer);
        AdminStore& store = console.make();
        run(store.refresh(c.page, false, false));
        QStringList asked;
        for (const auto& request : console.builtIn->requests) {
            const QString path = request.path.mid(QStringLiteral("/api/console/").size());
            if (!asked.contains(path)) asked.append(path);
        }
        asked.sort();
        EXPECT_EQ(asked, c.asked) << int(c.page);
        EXPECT_EQ(store.currentPage(), c.page);
    }
}

TEST(AdminStore, FanOutAsksEveryAppAtOnceAndKeepsTheirOrder)
{
    // The apps answer in the reverse of their order; every one is asked before any answers.
    Console console(builtInAnswer, 60);
    console.addRemote(QStringLiteral("A"), remoteAnswer(20, "2025-03-03"), 30);
    console.addRemote(QStringLiteral("B"), remoteAnswer(30, "2025-03-02"), 5);
    AdminStore& store = console.make();
    ASSERT_TRUE(console.apps->showsAllApps());

    run(store.loadRevenue(false));
    for (const auto& app : {console.builtIn, console.remotes[QStringLiteral("A")], console.remotes[QStringLiteral("B")]})
        EXPECT_EQ(app->answeredWhenAsked, QList<int>{0});

    EXPECT_EQ(figureApps(store), (QStringList{"pennrook", "A", "B"}));
    ASSERT_TRUE(store.revenue().has_value());
    EXPECT_EQ(store.revenue()->mrrEstimate, 150);
    QStringList activityApps;
    for (const auto& e : store.activity()) activityApps << e.appName;
    EXPECT_EQ(activityApps, (QStringList{"App A", "App B", "Pennrook"}));  // newest first
    EXPECT_EQ(console.keysSeen.value(QStringLiteral("A")), QStringLiteral("key-A"));
    EXPECT_TRUE(store.isFresh(pennrook::app::AdminResource::revenue));
    EXPECT_TRUE(store.hasRevenueForAllApps());
}

TEST(AdminStore, AnAppWithoutKeyIsReportedWhileTheOthersLoad)
{
    Console console(builtInAnswer, 5);
    console.addRemote(QStringLiteral("A"), remoteAnswer(20, "2025-03-03"), 5, /*withKey=*/false);
    console.addRemote(QStringLiteral("B"), remoteAnswer(30, "2025-03-02"), 5);
    AdminStore& store = console.make();

    bool reportedBeforeAnyAnswer = false;
    QObject::connect(&store, &AdminStore::failuresChanged, [&] {
        if (store.failures().contains(QStringLiteral("daily:A"))) reportedBeforeAnyAnswer = *console.builtIn->answered == 0;
    });
    run(store.loadDaily(false));
    EXPECT_TRUE(reportedBeforeAnyAnswer);
    EXPECT_EQ(store.failures().value(QStringLiteral("daily:A")),
              QStringLiteral("Reconnect App A in Settings \u203A Apps: its Admin API key is missing."));
    EXPECT_TRUE(console.remotes[QStringLiteral("A")]->requests.isEmpty());

    ASSERT_EQ(store.daily().size(), 2);  // the built-in app's day and B's
    EXPECT_EQ(store.dailyByApp().keys(), (QStringList{"B", "pennrook"}));
    EXPECT_FALSE(store.isFresh(pennrook::app::AdminResource::daily));  // not every app answered
    EXPECT_EQ(store.pageFailure(AdminPage::overview),
              QStringLiteral("Reconnect App A in Settings \u203A Apps: its Admin API key is missing."));
}

TEST(AdminStore, RepliesOfAnOvertakenLoadOrAnotherScopeChangeNothing)
{
    int calls = 0;
    Console console([&](const AdminConsoleRequest&) -> FakeApp::Answer {
        ++calls;
        return {200, dailyReply("2025-03-01", calls)};
    }, 40);
    AdminStore& store = console.make();

    // The first load is overtaken by a quicker second one: its late reply is dropped.
    QCoro::Task<> first = store.loadDaily(false);
    console.builtIn->setDelay(0);
    QCoro::Task<> second = store.loadDaily(false);
    run(std::move(second));
    run(std::move(first));
    // Answers are counted as they are given: the second load's came first, the first's (2) is late.
    ASSERT_EQ(store.daily().size(), 1);
    EXPECT_EQ(store.daily()[0].newSignups, 1);
    EXPECT_EQ(calls, 2);

    // A switch of scope while a fan-out runs drops what it brings, failures included.
    Console two(builtInAnswer, 300);
    two.addRemote(QStringLiteral("A"), [](const AdminConsoleRequest&) { return FakeApp::Answer{500, {}}; }, 300);
    AdminStore& other = two.make();
    QCoro::Task<> load = other.loadRevenue(false);
    ASSERT_TRUE(testsupport::eventually([&] { return !two.remotes[QStringLiteral("A")]->requests.isEmpty(); }));
    two.apps->setScope(QStringLiteral("A"));
    run(std::move(load));
    EXPECT_FALSE(other.revenue().has_value());
    EXPECT_TRUE(other.revenuePages().isEmpty());
    EXPECT_TRUE(other.failures().isEmpty());
}

TEST(AdminStore, ResourcesStayFreshForThirtySeconds)
{
    Console console(builtInAnswer);
    AdminStore& store = console.make();
    const QDateTime loadedAt = console.clock;
    run(store.refresh(AdminPage::settings, false, true));
    EXPECT_EQ(console.builtIn->requests.size(), 1);
    EXPECT_EQ(store.lastUpdated(), loadedAt);
    EXPECT_FALSE(store.isRefreshing());

    struct Case {
        qint64 msLater;
        bool fresh;
    };
    for (const Case c : {Case{0, true}, Case{29'900, true}, Case{30'000, false}, Case{-5'000, true}}) {
        console.clock = loadedAt.addMSecs(c.msLater);
        EXPECT_EQ(store.isFresh(pennrook::app::AdminResource::summary), c.fresh) << c.msLater;
    }

    // Shown again within the 30 seconds: nothing is asked; a refresh from the button asks again.
    console.clock = loadedAt.addSecs(10);
    run(store.refresh(AdminPage::settings, false, true));
    EXPECT_EQ(console.builtIn->requests.size(), 1);
    run(store.refresh(AdminPage::settings, false, false));
    EXPECT_EQ(console.builtIn->requests.size(), 2);
    EXPECT_EQ(store.summary()->online, 2);
}

TEST(AdminStore, FailuresOfOneAppMakeTheResourceStaleAndShowInKeyOrder)
{
    Console console([](const AdminConsoleRequest& r) -> FakeApp::Answer {
        if (r.path == QLatin1String("/api/console/summary")) return {403, R"({"error": "Forbidden"})"};
        return {500, {}};
    });
    console.addRemote(QStringLiteral("A"), remoteAnswer(20, "2025-03-03"));
    AdminStore& store = console.make();
    run(store.refresh(AdminPage::overview, false, false));

    // A non-administrator's session is refused; the console says so in its own words.
    EXPECT_EQ(store.failures().value(QStringLiteral("summary")), QStringLiteral("This account isn't an admin account."));
    EXPECT_EQ(store.failures().value(QStringLiteral("daily:pennrook")), QStringLiteral("Request failed (500)."));
    EXPECT_TRUE(store.failures().contains(QStringLiteral("revenue:pennrook")));
    EXPECT_FALSE(store.isFresh(pennrook::app::AdminResource::revenue));
    // "daily:pennrook" sorts before "revenue:pennrook" and "summary".
    EXPECT_EQ(store.pageFailure(AdminPage::revenue), QStringLiteral("Request failed (500)."));
    EXPECT_EQ(store.pageFailure(AdminPage::settings), QStringLiteral("This account isn't an admin account."));
    // App A answered: its figures are there with the built-in app's failure beside them.
    EXPECT_EQ(figureApps(store), QStringList{"A"});

    // A failure of an app out of scope is not the page's.
    console.apps->setScope(QStringLiteral("A"));
    EXPECT_EQ(store.pageFailure(AdminPage::revenue), QStringLiteral("This account isn't an admin account."));

    // A reload forgets the single apps' failures; the settings page then loads only the summary.
    run(store.reload(AdminPage::settings));
    EXPECT_FALSE(store.failures().contains(QStringLiteral("daily:pennrook")));
    EXPECT_FALSE(store.failures().contains(QStringLiteral("revenue:pennrook")));
    EXPECT_TRUE(store.failures().contains(QStringLiteral("summary")));
}

TEST(AdminStore, UsersComeFromEveryPageOfEveryApp)
{
    Console console([](const AdminConsoleRequest& r) -> FakeApp::Answer {
        const QString cursor = r.query.value(QStringLiteral("cursor"));
        if (cursor.isEmpty()) return {200, R"({"users": [{"id": 1}, {"id": 2, "isOnline": true}], "nextCursor": 2})"};
        if (cursor == QLatin1String("2")) return {200, R"({"users": [{"id": 2, "email": "later"}, {"id": 3}], "nextCursor": 3})"};
        return {200, R"({"users": [{"id": 4, "isLifetime": true}]})"};
    });
    console.addRemote(QStringLiteral("A"), [](const AdminConsoleRequest& r) -> FakeApp::Answer {
        // A server that hands out the same cursor again.
        return {200, r.query.contains(QStringLiteral("cursor")) ? R"({"users": [{"id": 9}], "nextCursor": 5})"
                                                                  : R"({"users": [{"id": 8}], "nextCursor": 5})"};
    });
    AdminStore& store = console.make();
    store.setUserSearch(QStringLiteral(" \t") + QString(130, u'a') + QStringLiteral("\n "));
    run(store.loadUsers(std::nullopt, false));

    const auto& first = console.builtIn->requests.front();
    EXPECT_EQ(first.query.value(QStringLiteral("limit")), QStringLiteral("200"));
    EXPECT_EQ(first.query.value(QStringLiteral("q")), QString(120, u'a'));
    EXPECT_EQ(console.builtIn->requests.size(), 3);

    QStringList rows;
    for (const auto& u : store.users()) rows << u.appID + u':' + QString::number(u.id);
    EXPECT_EQ(rows, (QStringList{"pennrook:1", "pennrook:2", "pennrook:3", "pennrook:4", "A:8", "A:9"}));
    EXPECT_TRUE(store.users()[1].email.isEmpty());  // the first row of an id is kept
    // A search's counts are not those of every account.
    EXPECT_EQ(store.totalAccounts(), std::nullopt);
    EXPECT_EQ(store.tierCounts(), std::nullopt);
    EXPECT_EQ(store.failures().value(QStringLiteral("users:A")),
              QStringLiteral("Couldn't load all users because the server repeated a page. Try again."));
    EXPECT_TRUE(store.hasMoreUsers());
    EXPECT_FALSE(store.isFresh(pennrook::app::AdminResource::users));
    EXPECT_FALSE(store.isLoadingUsers());

    // A search of spaces alone asks for every user.
    console.builtIn->requests.clear();
    run(store.loadUsers(QStringLiteral("   "), false));
    EXPECT_FALSE(console.builtIn->requests.front().query.contains(QStringLiteral("q")));
    // Its figures add up every page of every app.
    EXPECT_EQ(store.totalAccounts(), 6);
    EXPECT_EQ(store.online(), 1);
    ASSERT_TRUE(store.tierCounts());
    EXPECT_EQ(store.tierCounts()->lifetime, 1);
}

TEST(AdminStore, TheNewestRefreshOwnsTheProgress)
{
    Console console(builtInAnswer, 60);
    AdminStore& store = console.make();

    QCoro::Task<> first = store.refresh(AdminPage::settings, false, false);
    EXPECT_TRUE(store.isRefreshing());
    // A timed refresh while one runs only notes the page.
    run(store.refresh(AdminPage::users, true, false));
    EXPECT_EQ(store.currentPage(), AdminPage::users);
    EXPECT_EQ(console.builtIn->requests.size(), 1);

    // A quicker refresh from the button overtakes the first: it ends the progress, the first one
    // (whose late summary is dropped) changes nothing when it ends.
    console.builtIn->setDelay(0);
    QCoro::Task<> second = store.refresh(AdminPage::settings, false, false);
    run(std::move(second));
    EXPECT_FALSE(store.isRefreshing());
    const auto updated = store.lastUpdated();
    ASSERT_TRUE(updated.has_value());
    console.clock = console.clock.addSecs(5);
    run(std::move(first));
    EXPECT_FALSE(store.isRefreshing());
    EXPECT_EQ(store.lastUpdated(), updated);

    // The other way round: an older refresh that ends first leaves the flag to the newer one.
    console.builtIn->setDelay(0);
    QCoro::Task<> older = store.refresh(AdminPage::settings, false, false);
    console.builtIn->setDelay(60);
    QCoro::Task<> newer = store.refresh(AdminPage::settings, false, false);
    run(std::move(older));
    EXPECT_TRUE(store.isRefreshing());
    run(std::move(newer));
    EXPECT_FALSE(store.isRefreshing());
}

TEST(AdminStore, ChoosingAnotherMonthAsksForItsReport)
{
    Console console(builtInAnswer);
    AdminStore& store = console.make();
    run(store.selectPeriod(AdminPeriod::monthOf(2025, 3)));
    ASSERT_EQ(console.builtIn->requests.size(), 2);  // the report and the daily statistics
    QMap<QString, QString> march{{QStringLiteral("month"), QStringLiteral("3")}, {QStringLiteral("year"), QStringLiteral("2025")}};
    bool askedForMarch = false;
    for (const auto& r : console.builtIn->requests)
        if (r.path == QLatin1String("/api/console/revenue")) askedForMarch = r.query == march;
    EXPECT_TRUE(askedForMarch);
    EXPECT_TRUE(store.revenue().has_value());
    EXPECT_FALSE(store.isRefreshing());

    // The same month again while its report is fresh: nothing.
    run(store.selectPeriod(AdminPeriod::monthOf(2025, 3)));
    EXPECT_EQ(console.builtIn->requests.size(), 2);
}

}  // namespace adminStoreTest

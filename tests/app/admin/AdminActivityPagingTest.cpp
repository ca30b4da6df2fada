// The purchase list's further pages and the revenue report of several apps.

#include "AdminFakeApps.h"

#include "support/Await.h"

#include <gtest/gtest.h>

namespace adminActivityPagingTest {

using namespace adminFakeApps;
using namespace pennrook::model::admin;
using pennrook::app::AdminPage;
using testsupport::run;

// A revenue report whose first page holds `ids` (dated by their order, newest first) and names
// `cursor` as the next page.
QByteArray reportWith(double mrr, const QStringList& ids, const char* cursor)
{
    QStringList events;
    for (qsizetype i = 0; i < ids.size(); ++i)
        events << QStringLiteral(R"({"id": "%1", "date": "2025-03-%2T10:00:00Z", "amount": 1000})")
                      .arg(ids[i])
                      .arg(20 - i, 2, 10, QLatin1Char('0'));
    QString text = QStringLiteral(R"({"mrrEstimate": %1, "activeSubscribers": {"total": 1, "monthly": 1, "yearly": 0,
        "lifetime": 0}, "newSubscribers": {"thisMonth": 1}, "trial": {}, "churn": {},
        "bySource": {"lynk": {"subscribers": 0, "revenueEstimate": 0}, "apple": {"subscribers": 1, "revenueEstimate": 0}},
        "eventCounts": {"total": 1, "monthly": 1, "yearly": 0, "lifetime": 0}, "recentActivity": [%2])")
                       .arg(mrr)
                       .arg(events.join(u','));
    if (cursor) text += QStringLiteral(R"(, "activityNextCursor": "%1")").arg(QString::fromLatin1(cursor));
    return (text + u'}').toUtf8();
}

QByteArray pageWith(const QStringList& ids, const char* cursor, int day = 5)
{
    QStringList events;
    for (const QString& id : ids)
        events << QStringLiteral(R"({"id": "%1", "date": "2025-03-%2T09:00:00Z", "amount": 500})").arg(id).arg(day, 2, 10, QLatin1Char('0'));
    QString text = QStringLiteral(R"({"events": [%1])").arg(events.join(u','));
    if (cursor) text += QStringLiteral(R"(, "nextCursor": "%1")").arg(QString::fromLatin1(cursor));
    return (text + u'}').toUtf8();
}

// An app that sends its report, then a page per cursor from `pages` (cursor → answer).
FakeApp::Answerer pagedApp(QByteArray report, QMap<QString, FakeApp::Answer> pages)
{
    return [report, pages](const AdminConsoleRequest& r) -> FakeApp::Answer {
        if (r.path == QLatin1String("/api/console/revenue")) return {200, report};
        if (r.path == QLatin1String("/api/console/activity"))
            return pages.value(r.query.value(QStringLiteral("cursor")), FakeApp::Answer{404, {}});
        return {404, {}};
    };
}

QStringList listed(const AdminStore& store)
{
    QStringList keys;
    for (const auto& e : store.activity()) keys << e.appID + u':' + e.id;
    return keys;
}

TEST(AdminActivityPaging, EveryAppWithACursorGrowsItsOwnPageOnly)
{
    Console console(pagedApp(reportWith(10, {"a1", "a2"}, "c1"),
                             {{"c1", {200, pageWith({"a2", "a3", "a3"}, "c2")}}, {"c2", {200, pageWith({"a4"}, nullptr, 4)}}}));
    // The second app shares an id with the first; the third has no further page.
    console.addRemote(QStringLiteral("B"), pagedApp(reportWith(20, {"a1"}, "b1"), {{"b1", {200, pageWith({"b2"}, nullptr)}}}));
    console.addRemote(QStringLiteral("C"), pagedApp(reportWith(30, {"c9"}, nullptr), {}));
    AdminStore& store = console.make();
    run(store.loadRevenue(false));
    EXPECT_TRUE(store.hasMoreActivity());
    EXPECT_FALSE(store.isActivityExpanded());

    run(store.loadMoreActivity());
    // One app after another, each with its own cursor; all time sends the cursor alone.
    const QList<AdminConsoleRequest> builtIn = console.builtIn->requests;
    ASSERT_EQ(builtIn.size(), 2);
    EXPECT_EQ(builtIn[1].path, QStringLiteral("/api/console/activity"));
    EXPECT_EQ(builtIn[1].query, (QMap<QString, QString>{{QStringLiteral("cursor"), QStringLiteral("c1")}}));
    EXPECT_EQ(console.remotes[QStringLiteral("B")]->requests.size(), 2);
    EXPECT_EQ(console.remotes[QStringLiteral("C")]->requests.size(), 1);  // no cursor: not asked
    EXPECT_GT(console.remotes[QStringLiteral("B")]->answeredWhenAsked[1], console.builtIn->answeredWhenAsked[1]);

    // "a2" was on the page already; the repeated "a3" of one reply stays twice; B's "a1" is its own.
    EXPECT_EQ(store.revenuePage(QStringLiteral("pennrook"))->recentActivity.size(), 4);
    EXPECT_EQ(listed(store).count(QStringLiteral("pennrook:a3")), 2);
    EXPECT_TRUE(listed(store).contains(QStringLiteral("B:a1")));
    EXPECT_TRUE(listed(store).contains(QStringLiteral("B:b2")));
    EXPECT_EQ(store.activity().back().date.left(10), QStringLiteral("2025-03-05"));  // newest first
    EXPECT_TRUE(store.isActivityExpanded());
    EXPECT_FALSE(store.isLoadingMore());

    // B has run out; the built-in app goes on to its last page, then nobody is asked.
    run(store.loadMoreActivity());
    EXPECT_EQ(console.builtIn->requests.last().query.value(QStringLiteral("cursor")), QStringLiteral("c2"));
    EXPECT_EQ(console.remotes[QStringLiteral("B")]->requests.size(), 2);
    EXPECT_FALSE(store.hasMoreActivity());
    const qsizetype asked = console.builtIn->requests.size();
    run(store.loadMoreActivity());
    EXPECT_EQ(console.builtIn->requests.size(), asked);

    // A fresh revenue load brings the first pages back.
    run(store.loadRevenue(false));
    EXPECT_FALSE(store.isActivityExpanded());
    EXPECT_EQ(store.revenuePage(QStringLiteral("pennrook"))->recentActivity.size(), 2);
}

// Two apps whose first pages reach back unevenly: the list runs by time across both as far as both
// have been read (the built-in app to the 17th, B to the 13th), so its last day shows both apps;
// B's older purchases wait until the built-in app's next page reaches them.
TEST(AdminActivityPaging, TheListRunsByTimeAcrossTheAppsAsFarAsEachHasBeenRead)
{
    Console console(pagedApp(reportWith(10, {"a1", "a2", "a3", "a4"}, "c1"), {{"c1", {200, pageWith({"a5"}, nullptr, 10)}}}));
    console.addRemote(QStringLiteral("B"),
                      pagedApp(reportWith(20, {"b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8"}, "d1"), {{"d1", {200, pageWith({"b9"}, nullptr, 4)}}}));
    AdminStore& store = console.make();
    run(store.loadRevenue(false));
    EXPECT_EQ(listed(store), (QStringList{"pennrook:a1", "B:b1", "pennrook:a2", "B:b2", "pennrook:a3", "B:b3", "pennrook:a4", "B:b4"}));
    EXPECT_TRUE(store.hasMoreActivity());
    EXPECT_EQ(store.revenue()->recentActivity.size(), 12);  // the report keeps every purchase read

    run(store.loadMoreActivity());
    EXPECT_FALSE(store.hasMoreActivity());
    EXPECT_EQ(listed(store), (QStringList{"pennrook:a1", "B:b1", "pennrook:a2", "B:b2", "pennrook:a3", "B:b3", "pennrook:a4", "B:b4",
                                          "B:b5", "B:b6", "B:b7", "B:b8", "pennrook:a5", "B:b9"}));
}

TEST(AdminActivityPaging, AFailedPageSaysWhichAppAndTheOthersStillGrow)
{
    Console console(pagedApp(reportWith(10, {"a1"}, "c1"), {{"c1", {500, R"({"error": "Database is busy."})"}}}));
    console.addRemote(QStringLiteral("B"), pagedApp(reportWith(20, {"b1"}, "b1"), {{"b1", {200, pageWith({"b2"}, nullptr)}}}));
    AdminStore& store = console.make();
    run(store.loadRevenue(false));
    run(store.loadMoreActivity());
    EXPECT_EQ(store.actionError(), QStringLiteral("Database is busy."));
    // B's page came; its purchase waits in the list until the built-in app's reach that day.
    EXPECT_EQ(store.revenuePage(QStringLiteral("B"))->recentActivity.size(), 2);
    EXPECT_FALSE(listed(store).contains(QStringLiteral("B:b2")));
    // The failed app keeps its cursor and is asked the same page again.
    EXPECT_EQ(store.revenuePage(QStringLiteral("pennrook"))->activityNextCursor, QStringLiteral("c1"));
    run(store.loadMoreActivity());
    EXPECT_EQ(console.builtIn->requests.last().query.value(QStringLiteral("cursor")), QStringLiteral("c1"));
    EXPECT_TRUE(store.failures().isEmpty());
}

TEST(AdminActivityPaging, AMonthSendsItsPeriodAndANewerLoadDropsThePage)
{
    Console console(pagedApp(reportWith(10, {"a1"}, "c1"), {{"c1", {200, pageWith({"a2"}, nullptr)}}}), 30);
    AdminStore& store = console.make();
    run(store.selectPeriod(AdminPeriod::monthOf(2025, 3)));
    run(store.loadMoreActivity());
    EXPECT_EQ(console.builtIn->requests.last().query,
              (QMap<QString, QString>{{QStringLiteral("cursor"), QStringLiteral("c1")}, {QStringLiteral("month"), QStringLiteral("3")},
                                      {QStringLiteral("year"), QStringLiteral("2025")}}));

    // A revenue load started while the page is on its way makes the page stale.
    run(store.loadRevenue(false));
    QCoro::Task<> more = store.loadMoreActivity();
    EXPECT_TRUE(store.isLoadingMore());
    run(store.loadMoreActivity());  // one at a time: returns at once
    QCoro::Task<> newer = store.loadRevenue(false);
    run(std::move(more));
    run(std::move(newer));
    EXPECT_EQ(store.revenuePage(QStringLiteral("pennrook"))->recentActivity.size(), 1);
    EXPECT_FALSE(store.isActivityExpanded());
    EXPECT_FALSE(store.isLoadingMore());
}

TEST(AdminActivityPaging, AnExpandedListSurvivesTheTimedRefresh)
{
    Console console(pagedApp(reportWith(10, {"a1"}, "c1"), {{"c1", {200, pageWith({"a2"}, "c2")}}}));
    AdminStore& store = console.make();
    run(store.refresh(AdminPage::transactions, false, false));
    run(store.loadMoreActivity());
    ASSERT_EQ(store.activity().size(), 2);
    console.clock = console.clock.addSecs(120);
    run(store.refresh(AdminPage::transactions, true, false));
    EXPECT_EQ(store.activity().size(), 2);
    EXPECT_EQ(console.builtIn->requests.last().path, QStringLiteral("/api/console/summary"));
    // A refresh the administrator asks for starts again from the first pages.
    run(store.refresh(AdminPage::transactions, false, false));
    EXPECT_EQ(store.activity().size(), 1);
}

TEST(AdminRevenueOfSeveralApps, AFailingAppKeepsItsLastGoodReportOrIsLeftOut)
{
    bool bFails = true;
    Console console(pagedApp(reportWith(10, {"a1"}, nullptr), {}));
    console.addRemote(QStringLiteral("B"), [&](const AdminConsoleRequest& r) -> FakeApp::Answer {
        if (bFails || r.path != QLatin1String("/api/console/revenue")) return {500, {}};
        return {200, reportWith(20, {"b1"}, nullptr)};
    });
    AdminStore& store = console.make();
    // B never answered: the built-in app's report alone.
    run(store.loadRevenue(false));
    ASSERT_TRUE(store.revenue().has_value());
    EXPECT_EQ(store.revenue()->mrrEstimate, 10);
    EXPECT_EQ(store.revenueByApp().size(), 1);
    EXPECT_TRUE(store.failures().contains(QStringLiteral("revenue:B")));

    bFails = false;
    run(store.loadRevenue(false));
    EXPECT_EQ(store.revenue()->mrrEstimate, 30);
    // B fails again: its last good report still counts.
    bFails = true;
    run(store.loadRevenue(false));
    EXPECT_EQ(store.revenue()->mrrEstimate, 30);
    EXPECT_EQ(store.revenueByApp().size(), 2);
}

TEST(AdminRevenueOfSeveralApps, AMonthsFigurePerAppNeverFallsBackOnTheAllTimeEstimate)
{
    const QByteArray withEstimateOnly = []() -> QByteArray {
        QByteArray r = reportWith(10, {}, nullptr);
        r.chop(1);
        return r + R"(, "totalRevenueEstimate": 990000})";
    }();
    Console console(pagedApp(withEstimateOnly, {}));
    AdminStore& store = console.make();
    run(store.loadRevenue(false));
    ASSERT_EQ(store.revenueByApp().size(), 1);
    EXPECT_EQ(store.revenueByApp().front().value, 990000);
    run(store.selectPeriod(AdminPeriod::monthOf(2025, 3)));
    ASSERT_EQ(store.revenueByApp().size(), 1);
    EXPECT_EQ(store.revenueByApp().front().value, 0);
}

}  // namespace adminActivityPagingTest

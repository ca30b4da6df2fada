/*
 * Checks a loader of download and retention reports against a scripted console server. A test
 * hands Console a function that answers requests, lets make() build the store, takes the loader
 * from store.reports() and waits for its loads with run(). It then compares the requests the
 * server recorded with what the loader and its store show: pending reloads, freshness, failures,
 * the range in use. Download replies carry the range back, so a report can be matched to its
 * request. Counters and flags captured by reference change the answers in the middle of a test.
 */
#include "AdminFakeApps.h"

#include "app/admin/AdminReportsLoader.h"
#include "support/Await.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace adminReportsLoaderTest {

using namespace adminFakeApps;
using namespace pennrook::model::admin;
using pennrook::app::AdminPage;
using testsupport::eventually;
using testsupport::run;

// A downloads report echoing the range it was asked for; `syncing` as given.
QByteArray downloadsReply(const AdminConsoleRequest& r, bool syncing, qint64 downloads = 5)
{
    // The query must carry days: without it the text would read "days": , and not parse as JSON. A
    // days of 30 comes back as 30, while all comes back as 0.
    const QString days = r.query.value(QStringLiteral("days"));
    const QString country = r.query.value(QStringLiteral("country"));
    // arg() fills the lowest marker still in the text, so the calls have to keep the order of %1
    // to %4. The country's own %1 is filled before it is put in; left open, it would be the lowest
    // marker and swallow the downloads count. The start and end dates are fixed, so tests compare
    // days.
    return QStringLiteral(R"({"range": {"start": "2025-03-01", "end": "2025-03-07", "days": %1},
        %2 "apps": [{"appleId": "6479462721", "title": "Pennrook", "downloads": %3, "redownloads": 1,
        "allTimeDownloads": 40, "devices": []}], "daily": [], "countries": [], "configured": true,
        "syncing": %4})")
        .arg(days == u"all" ? QStringLiteral("0") : days)
        .arg(country.isEmpty() ? QString() : QStringLiteral(R"("country": "%1",)").arg(country))
        .arg(downloads)
        .arg(syncing ? QStringLiteral("true") : QStringLiteral("false"))
        .toUtf8();
}

// The numbers agree with one another: week 1, month 1, quiet 1 and never 0 add up to the 3 users,
// who are also the 3 signed up in the funnel.
const char* kRetention = R"({"users": 3, "signedUpLast30Days": 2, "activeToday": 1,
    "activity": {"week": 1, "month": 1, "quiet": 1, "never": 0}, "cameBack": [],
    "stillActive": {"eligible": 0, "count": 0}, "funnel": {"signedUp": 3, "cameBack": 2, "cameBackActive": 1},
    "cohorts": [], "plans": [], "countries": [], "knownCountryUsers": 0, "buyerStorefronts": []})";

FakeApp::Answer notFound() { return {404, R"({"error": "Not Found"})"}; }

TEST(AdminReports, SyncingReportsReloadUntilTheFirstReplyThatIsNot)
{
    // Raised before the reply is made, so requests 1 to 3 are answered as syncing and the fourth
    // is not: one load by hand and three reloads. Declared ahead of the console so that it
    // outlives the lambda that refers to it.
    int asked = 0;
    Console console([&](const AdminConsoleRequest& r) -> FakeApp::Answer {
        ++asked;
        return {200, downloadsReply(r, asked <= 3)};
    });
    AdminStore& store = console.make();
    AdminReportsLoader& reports = store.reports();
    reports.setSyncingReloadDelay(std::chrono::milliseconds(40));

    run(reports.loadDownloads(false));
    EXPECT_TRUE(reports.isReloadPending());
    ASSERT_TRUE(eventually([&] { return asked == 4; }));
    // The count rises when the server answers, before the loader has taken the reply in, so the
    // end of the pending state needs a wait of its own.
    ASSERT_TRUE(eventually([&] { return !reports.isReloadPending(); }));
    QTest::qWait(200);  // nothing more is asked once a reply is not syncing
    EXPECT_EQ(asked, 4);
    EXPECT_FALSE(reports.downloads()->syncing);
}

TEST(AdminReports, AnotherSyncingReplyReplacesThePendingReload)
{
    int asked = 0;
    Console console([&](const AdminConsoleRequest& r) -> FakeApp::Answer {
        ++asked;
        return {200, downloadsReply(r, asked <= 2)};
    });
    AdminStore& store = console.make();
    AdminReportsLoader& reports = store.reports();
    reports.setSyncingReloadDelay(std::chrono::milliseconds(300));

    run(reports.loadDownloads(false));
    QTest::qWait(100);
    run(reports.loadDownloads(false));  // syncing again, before the first reload is due
    EXPECT_TRUE(reports.isReloadPending());
    ASSERT_TRUE(eventually([&] { return asked == 3; }));
    // Longer than the 300 ms delay: a second reload left waiting would fire in this time and bring
    // the count to 4.
    QTest::qWait(500);
    EXPECT_EQ(asked, 3);  // one reload for the two syncing replies
}

TEST(AdminReports, TheRangeDecidesWhatIsAskedAndOldRepliesAreDropped)
{
    Console console([](const AdminConsoleRequest& r) -> FakeApp::Answer { return {200, downloadsReply(r, false)}; }, 80);
    AdminStore& store = console.make();
    AdminReportsLoader& reports = store.reports();

    // The starting range asks for 30 days, which is month, so choosing month below is no change.
    run(reports.loadDownloads(false));
    EXPECT_EQ(console.builtIn->requests.last().query.value(QStringLiteral("days")), QStringLiteral("30"));
    EXPECT_TRUE(store.isFresh(pennrook::app::AdminResource::downloads));

    // The range in use: nothing is sent and the report stays fresh.
    run(reports.setDownloadsRange(AdminDownloadsRange::month));
    EXPECT_EQ(console.builtIn->requests.size(), 1);
    EXPECT_TRUE(store.isFresh(pennrook::app::AdminResource::downloads));

    // A range change while the old range's load is on its way: the old reply is dropped.
    QCoro::Task<> old = reports.loadDownloads(false);
    // A QCoro task runs as soon as it is called, up to its first wait, so the load for 30 days has
    // begun before the range moves to all.
    run(reports.setDownloadsRange(AdminDownloadsRange::all));
    // The old load is also run to its end before the check: had its reply been kept, days would
    // read 30 instead of the 0 that stands for all.
    run(std::move(old));
    EXPECT_EQ(console.builtIn->requests.last().query.value(QStringLiteral("days")), QStringLiteral("all"));
    EXPECT_EQ(reports.downloads()->range.days, 0);

    struct Case {
        AdminDownloadsRange range;
        const char* days;
    };
    // The ranges month and all are covered above. The steps here are real changes, from all to
    // week, quarter and then year, so a request has to follow each of them.
    for (const Case c : {Case{AdminDownloadsRange::week, "7"}, Case{AdminDownloadsRange::quarter, "90"},
                         Case{AdminDownloadsRange::year, "365"}}) {
        run(reports.setDownloadsRange(c.range));
        EXPECT_EQ(console.builtIn->requests.last().query.value(QStringLiteral("days")), QString::fromLatin1(c.days));
        EXPECT_EQ(reports.downloadsRange(), c.range);
    }

    // On sample data the range changes and forgets its freshness, but nothing is asked.
    store.setFixture(true);
    const auto sent = console.builtIn->requests.size();
    // The loop ended on year, so week is a change; choosing the range in use would have left the
    // freshness standing.
    run(reports.setDownloadsRange(AdminDownloadsRange::week));
    EXPECT_EQ(reports.downloadsRange(), AdminDownloadsRange::week);
    EXPECT_FALSE(store.isFresh(pennrook::app::AdminResource::downloads));
    EXPECT_EQ(console.builtIn->requests.size(), sent);
}

TEST(AdminReports, APendingReloadAfterARangeChangeLoadsTheNewRange)
{
    int asked = 0;
    Console console([&](const AdminConsoleRequest& r) -> FakeApp::Answer {
        ++asked;
        return {200, downloadsReply(r, asked == 1)};
    });
    AdminStore& store = console.make();
    AdminReportsLoader& reports = store.reports();
    reports.setSyncingReloadDelay(std::chrono::milliseconds(150));
    run(reports.loadDownloads(false));
    ASSERT_TRUE(reports.isReloadPending());
    store.setFixture(true);  // the range changes without a load of its own
    run(reports.setDownloadsRange(AdminDownloadsRange::year));
    store.setFixture(false);
    // The second request is counted before its report lands, so the wait also covers the report's
    // days.
    ASSERT_TRUE(eventually([&] { return asked == 2 && reports.downloads()->range.days == 365; }));
    EXPECT_EQ(console.builtIn->requests.last().query.value(QStringLiteral("days")), QStringLiteral("365"));
}

TEST(AdminReports, NotFoundMarksGrowthUnavailableUntilAGoodDownloadsReply)
{
    bool offered = false;
    bool downloadsFail = false;
    Console console([&](const AdminConsoleRequest& r) -> FakeApp::Answer {
        // Until offered is set, both report paths answer 404. Further down, retention is answered
        // before downloadsFail is looked at, so that flag touches downloads alone.
        if (!offered) return notFound();
        if (r.path == QLatin1String("/api/console/retention")) return {200, kRetention};
        if (downloadsFail) return {500, {}};
        return {200, downloadsReply(r, false)};
    });
    AdminStore& store = console.make();
    AdminReportsLoader& reports = store.reports();

    run(reports.loadRetention(false));
    EXPECT_TRUE(reports.growthUnavailable());
    EXPECT_TRUE(store.failures().isEmpty());  // not offered is no failure
    run(reports.loadDownloads(false));
    EXPECT_TRUE(reports.growthUnavailable());
    EXPECT_TRUE(store.failures().isEmpty());

    offered = true;
    run(reports.loadRetention(false));
    EXPECT_TRUE(reports.retention().has_value());
    EXPECT_TRUE(reports.growthUnavailable());  // a good retention reply leaves it
    downloadsFail = true;
    run(reports.loadDownloads(false));
    EXPECT_TRUE(reports.growthUnavailable());  // and so does a failed downloads reply
    downloadsFail = false;
    run(reports.loadDownloads(false));
    EXPECT_FALSE(reports.growthUnavailable());
}

TEST(AdminReports, FailuresKeepTheReportsAndAreRecordedPerResource)
{
    bool failing = false;
    Console console([&](const AdminConsoleRequest& r) -> FakeApp::Answer {
        if (failing) return {500, R"({"error": "Database is locked"})"};
        if (r.path == QLatin1String("/api/console/retention")) return {200, kRetention};
        return {200, downloadsReply(r, false)};
    });
    AdminStore& store = console.make();
    AdminReportsLoader& reports = store.reports();
    run(reports.loadDownloads(false));
    run(reports.loadRetention(false));
    failing = true;
    console.clock = console.clock.addSecs(60);
    run(reports.loadDownloads(true));
    run(reports.loadRetention(true));
    EXPECT_TRUE(reports.downloads().has_value());
    EXPECT_TRUE(reports.retention().has_value());
    EXPECT_TRUE(store.failures().contains(QStringLiteral("downloads")));
    EXPECT_TRUE(store.failures().contains(QStringLiteral("retention")));
    EXPECT_EQ(store.pageFailure(AdminPage::downloads), store.failures().value(QStringLiteral("downloads")));

    // Good replies again: equal reports tell nobody, yet the failure goes and the stamp moves.
    failing = false;
    // The spy starts after the earlier loads and so counts the last one alone. That load has the
    // same range and the same default of 5 downloads as the first, which makes its report equal to
    // the one kept.
    QSignalSpy changed(&reports, &AdminReportsLoader::downloadsChanged);
    run(reports.loadDownloads(false));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(store.failures().contains(QStringLiteral("downloads")));
    EXPECT_TRUE(store.isFresh(pennrook::app::AdminResource::downloads));
}

TEST(AdminReports, ACountryLoadFailsIntoTheActionErrorAndKeepsItsEntry)
{
    bool failing = false;
    Console console([&](const AdminConsoleRequest& r) -> FakeApp::Answer {
        if (failing) return {500, R"({"error": "Report store offline"})"};
        return {200, downloadsReply(r, false, 9)};
    });
    AdminStore& store = console.make();
    AdminReportsLoader& reports = store.reports();
    run(reports.loadCountryDownloads(QStringLiteral("ID")));
    ASSERT_TRUE(reports.countryDownloads().contains(QStringLiteral("ID")));
    EXPECT_EQ(console.builtIn->requests.last().query,
              (QMap<QString, QString>{{QStringLiteral("country"), QStringLiteral("ID")}, {QStringLiteral("days"), QStringLiteral("30")}}));
    failing = true;
    run(reports.loadCountryDownloads(QStringLiteral("ID")));
    // value() gives a default entry for a missing key, and the country in it tells the kept entry
    // from that.
    EXPECT_EQ(reports.countryDownloads().value(QStringLiteral("ID")).country, QStringLiteral("ID"));
    ASSERT_TRUE(store.actionError().has_value());
    EXPECT_TRUE(store.actionError()->contains(QStringLiteral("Report store offline"))) << store.actionError()->toStdString();
    EXPECT_TRUE(store.failures().isEmpty());
}

TEST(AdminReports, PagesLoadTheirReports)
{
    Console console([](const AdminConsoleRequest& r) -> FakeApp::Answer {
        if (r.path == QLatin1String("/api/console/retention")) return {200, kRetention};
        if (r.path == QLatin1String("/api/console/downloads")) return {200, downloadsReply(r, false)};
        return {200, "{}"};
    });
    AdminStore& store = console.make();
    struct Case {
        AdminPage page;
        bool downloads;
        bool retention;
    };
    for (const Case c : {Case{AdminPage::overview, true, true}, Case{AdminPage::downloads, true, false},
                         Case{AdminPage::retention, true, true}, Case{AdminPage::revenue, false, false}}) {
        // One store serves all the cases, so the paths must be those of this refresh alone. A
        // report loaded for the overview is asked for again by the downloads page.
        console.builtIn->requests.clear();
        run(store.refresh(c.page, false, false));
        QStringList paths;
        for (const auto& r : console.builtIn->requests) paths << r.path;
        EXPECT_EQ(paths.contains(QStringLiteral("/api/console/downloads")), c.downloads) << int(c.page);
        EXPECT_EQ(paths.contains(QStringLiteral("/api/console/retention")), c.retention) << int(c.page);
    }
}

}  // namespace adminReportsLoaderTest

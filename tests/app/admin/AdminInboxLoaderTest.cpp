/*
 * Drives the inbox of a real AdminStore, with its alerts, error log and feedback, against a
 * scripted FakeApp. Each test gives a Console an answerer that picks replies by method, path or
 * cursor, makes the store, runs loads or changes, then compares what the inbox holds with the
 * requests sent. Tasks start running when called, so a test overlaps two loads by keeping the
 * first task, calling the second, and awaiting both before the store goes. The lists report
 * through shared store state, such as the action error and the load-more flag, so work on one can
 * affect another.
 */
#include "AdminFakeApps.h"

#include "app/admin/AdminInboxLoader.h"
#include "support/Await.h"

#include <gtest/gtest.h>

namespace adminInboxLoaderTest {

using namespace adminFakeApps;
using namespace pennrook::model::admin;
using pennrook::app::AdminPage;
using testsupport::run;

// Rows count down from firstId, so a first id of 1000 and a count of 120 give 1000 to 881. The
// unread argument is the server's own count and need not match the rows. Without next the cursor
// is left out, which ends the list.
QByteArray alertsPage(qint64 firstId, int count, std::optional<qint64> next, qint64 unread, bool read = false)
{
    QStringList rows;
    for (int i = 0; i < count; ++i)
        rows << QStringLiteral(R"({"id": %1, "data": {"title": "T%1", "message": "m", "destination": "users"},
                                   "createdAt": "2025-03-01T10:00:00Z", "read": %2})")
                    .arg(firstId - i)
                    .arg(read ? QStringLiteral("true") : QStringLiteral("false"));
    QString reply = QStringLiteral(R"({"notifications": [%1], "unreadCount": %2)").arg(rows.join(u',')).arg(unread);
    if (next) reply += QStringLiteral(R"(, "nextCursor": %1)").arg(*next);
    return (reply + u'}').toUtf8();
}

// A page of error entries (or feedback items) with the given ids.
QByteArray listPage(const char* key, const QList<qint64>& ids, std::optional<qint64> next, const char* stats = nullptr)
{
    // One row shape serves both lists: it carries fields for an error entry and for a feedback
    // item. Ids are written as given, repeats included.
    QStringList rows;
    for (qint64 id : ids)
        rows << QStringLiteral(R"({"id": %1, "source": "client", "message": "m%1", "status": "OPEN", "kind": "issue",
                                   "created_at": "2025-03-01T10:00:00Z"})")
                    .arg(id);
    QString reply = QStringLiteral(R"({"%1": [%2])").arg(QString::fromLatin1(key), rows.join(u','));
    if (next) reply += QStringLiteral(R"(, "nextCursor": %1)").arg(*next);
    if (stats) reply += QStringLiteral(R"(, "stats": %1)").arg(QString::fromLatin1(stats));
    return (reply + u'}').toUtf8();
}

// Takes a list of any type whose items have an id. Order and repeats are kept, so a comparison
// also catches an item added twice.
QList<qint64> idsOf(const auto& list)
{
    QList<qint64> ids;
    for (const auto& item : list) ids << item.id;
    return ids;
}

// The ids a mark-read request carried.
QList<qint64> sentIds(const AdminConsoleRequest& r)
{
    QList<qint64> ids;
    const QByteArray body = r.body.value_or(QByteArray());
    // Reads the numbers between the first pair of square brackets, whatever the member is called:
    // [1000,999] gives 1000 and 999. An empty array splits into one empty part, which is skipped,
    // so it gives no ids.
    const qsizetype open = body.indexOf('['), close = body.indexOf(']');
    for (const QByteArray& part : body.mid(open + 1, close - open - 1).split(','))
        if (!part.isEmpty()) ids << part.toLongLong();
    return ids;
}

// The path must match in full, so a test alert sent to /api/console/alerts/test isn't counted as
// /api/console/alerts. The query is ignored, so first and next pages count together.
qsizetype countOf(const FakeApp& app, const char* method, const QString& path)
{
    qsizetype n = 0;
    for (const auto& r : app.requests) n += (r.method == method && r.path == path) ? 1 : 0;
    return n;
}

TEST(AdminInboxAlerts, MarkingReadGoesInBatchesOfFiftyAndStopsAtTheFirstFailure)
{
    struct Case {
        const char* name;
        int failingBatch;  // 0: none
        QList<qsizetype> batchSizes;
        qsizetype readAfter;
        qint64 unreadAfter;
        bool actionError;
    };
    // 120 alerts go out as 50, 50 and 20. If the second batch fails, the third isn't sent, the 50
    // already accepted stay read, and 120 - 50 = 70 remain unread.
    const Case cases[] = {
        {"all accepted", 0, {50, 50, 20}, 120, 0, false},
        {"the second fails", 2, {50, 50}, 50, 70, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int patches = 0;
        Console console([&](const AdminConsoleRequest& r) -> FakeApp::Answer {
            // Batches are counted from 1, so a failingBatch of 0 never matches and every batch is
            // accepted.
            if (r.method == "PATCH") return ++patches == c.failingBatch ? FakeApp::Answer{500, R"({"error": "Down"})"} : FakeApp::Answer{200, R"({"ok": true})"};
            return {200, alertsPage(1000, 120, std::nullopt, 120)};
        });
        AdminStore& store = console.make();
        run(store.inbox().loadAlerts(false));
        ASSERT_EQ(store.inbox().alerts().size(), 120);
        run(store.inbox().markShownAlertsRead());

        QList<qsizetype> sizes;
        QList<qint64> sent;
        for (const auto& r : console.builtIn->requests)
            if (r.method == "PATCH") {
                EXPECT_EQ(r.path, QStringLiteral("/api/console/alerts"));
                sizes << sentIds(r).size();
                sent += sentIds(r);
            }
        EXPECT_EQ(sizes, c.batchSizes);
        // In list order, newest first.
        EXPECT_EQ(sent.value(0), 1000);
        EXPECT_EQ(sent.value(50), 950);
        qsizetype read = 0;
        for (const auto& a : store.inbox().alerts()) read += a.read ? 1 : 0;
        EXPECT_EQ(read, c.readAfter);
        EXPECT_TRUE(store.inbox().alerts().front().read);
        EXPECT_EQ(store.inbox().unreadAlerts(), c.unreadAfter);
        EXPECT_EQ(store.actionError().has_value(), c.actionError);
        if (c.actionError) {
            EXPECT_EQ(*store.actionError(), QStringLiteral("Down"));
        }
    }
}

TEST(AdminInboxAlerts, MarkReadRepliesThatCountAsAnswers)
{
    struct Case {
        const char* reply;
        bool read;  // the alerts became read
    };
    // What counts is that ok is there as a boolean. Its value makes no difference, so false marks
    // the alerts read too, while null or a missing ok is a failure that leaves them unread.
    const Case cases[] = {{R"({"ok": true})", true}, {R"({"ok": false})", true}, {R"({"ok": null})", false}, {"{}", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        Console console([&](const AdminConsoleRequest& r) -> FakeApp::Answer {
            if (r.method == "PATCH") return {200, c.reply};
            // Three unread rows come with a count of 1, so taking three from it would give -2 if
            // the loader did not stop at 0.
            return {200, alertsPage(3, 3, std::nullopt, 1)};
        });
        AdminStore& store = console.make();
        run(store.inbox().loadAlerts(false));
        run(store.inbox().markShownAlertsRead());
        EXPECT_EQ(store.inbox().alerts().back().read, c.read);
        // The count never goes below 0, though the server counted fewer than the list held.
        EXPECT_EQ(store.inbox().unreadAlerts(), c.read ? 0 : 1);
        EXPECT_EQ(store.actionError().has_value(), !c.read);
        // Nothing is sent once every alert is read.
        const qsizetype before = console.builtIn->requests.size();
        if (c.read) {
            run(store.inbox().markShownAlertsRead());
            EXPECT_EQ(console.builtIn->requests.size(), before);
        }
    }
}

TEST(AdminInboxAlerts, OlderPagesAppendOnlyNewAlertsUntilTheCursorEnds)
{
    Console console([](const AdminConsoleRequest& r) -> FakeApp::Answer {
        // The older page holds 9, 8, 7 and 6. With 10 and 9 already listed, the second 9 is
        // dropped and the result is 10, 9, 8, 7, 6.
        if (r.query.value(QStringLiteral("cursor")) == u"8") return {200, alertsPage(9, 4, std::nullopt, 5)};  // 9 repeats
        return {200, alertsPage(10, 2, 8, 7)};
    });
    AdminStore& store = console.make();
    run(store.inbox().loadAlerts(true));  // no cursor yet: nothing
    EXPECT_TRUE(console.builtIn->requests.isEmpty());
    run(store.inbox().loadAlerts(false));
    EXPECT_EQ(store.inbox().alertsCursor(), 8);
    EXPECT_EQ(store.inbox().unreadAlerts(), 7);
    run(store.inbox().loadAlerts(true));
    EXPECT_EQ(idsOf(store.inbox().alerts()), (QList<qint64>{10, 9, 8, 7, 6}));
    EXPECT_EQ(store.inbox().unreadAlerts(), 5);  // an older page sets the count too
    EXPECT_FALSE(store.inbox().alertsCursor());
    const qsizetype sent = console.builtIn->requests.size();
    run(store.inbox().loadAlerts(true));
    EXPECT_EQ(console.builtIn->requests.size(), sent);
    EXPECT_TRUE(store.isFresh(pennrook::app::AdminResource::alerts));
}

TEST(AdminInboxAlerts, ANewestPageLoadWinsOverAnOlderPageStillOnItsWay)
{
    Console console(
        [](const AdminConsoleRequest& r) -> FakeApp::Answer {
            // If this late page were applied, id 5 would join the list and the cursor would be
            // cleared; the checks at the end rule out both.
            if (r.query.contains(QStringLiteral("cursor"))) return {200, alertsPage(5, 1, std::nullopt, 1)};
            return {200, alertsPage(10, 2, 8, 2)};
        },
        20);
    AdminStore& store = console.make();
    run(store.inbox().loadAlerts(false));
    QCoro::Task<> older = store.inbox().loadAlerts(true);
    // The older request has already taken its 20 ms delay, because the task ran as far as the
    // server call before it was returned. Lowering the delay now affects only later requests, so
    // the newest page is answered first.
    console.builtIn->setDelay(1);
    QCoro::Task<> newest = store.inbox().loadAlerts(false);
    run(std::move(newest));
    run(std::move(older));
    EXPECT_EQ(idsOf(store.inbox().alerts()), (QList<qint64>{10, 9}));
    EXPECT_EQ(store.inbox().alertsCursor(), 8);
}

TEST(AdminInboxAlerts, TheTestAlertReloadsAndReportsTheServersAnswer)
{
    struct Case {
        const char* name;
        int status;
        const char* reply;
        bool result;
        bool reloaded;
        bool actionError;
    };
    // The result, the reload and the error are separate outcomes. A readable ok of false still
    // reloads the alerts and sets no error, though the call returns false; a refusal or a reply
    // without a boolean ok returns false, reloads nothing and sets the action error.
    const Case cases[] = {
        {"accepted", 200, R"({"ok": true})", true, true, false},
        {"ok false", 200, R"({"ok": false})", false, true, false},
        {"refused", 500, R"({"error": "No push"})", false, false, true},
        // The flag must be there: without it the reply is unreadable, as a failure.
        {"no flag", 200, "{}", false, false, true},
        {"null flag", 200, R"({"ok": null})", false, false, true},
        {"flag as text", 200, R"({"ok": "true"})", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Console console([&](const AdminConsoleRequest& r) -> FakeApp::Answer {
            if (r.method == "POST") return {c.status, c.reply};
            return {200, alertsPage(1, 1, std::nullopt, 1)};
        });
        AdminStore& store = console.make();
        EXPECT_EQ(run(store.inbox().sendTestAlert()), c.result);
        EXPECT_EQ(console.builtIn->requests.front().path, QStringLiteral("/api/console/alerts/test"));
        EXPECT_EQ(store.inbox().alerts().size(), c.reloaded ? 1 : 0);
        EXPECT_EQ(store.actionError().has_value(), c.actionError);
    }
}

TEST(AdminInboxAlerts, SampleModeSendsNothing)
{
    // The server would answer with an alert if asked, so the empty request list at the end shows
    // that sample mode stops each call before it is sent.
    Console console([](const AdminConsoleRequest&) -> FakeApp::Answer { return {200, alertsPage(1, 1, 0, 1)}; });
    AdminStore& store = console.make();
    store.setFixture(true);
    run(store.inbox().loadAlerts(false));
    run(store.inbox().markShownAlertsRead());
    EXPECT_FALSE(run(store.inbox().sendTestAlert()));
    EXPECT_TRUE(console.builtIn->requests.isEmpty());
}

// The error log's server: pages of ids by cursor; after a clear, a fresh first page.
struct ErrorLogServer {
    // Set only by a DELETE on the whole log. Deleting one entry leaves the served pages as they
    // were, so reading the first page again would bring that entry back.
    bool cleared = false;
    int failDeletes = 0;
    FakeApp::Answer operator()(const AdminConsoleRequest& r)
    {
        if (r.path == QLatin1String("/api/console/summary")) return {200, "{}"};
        if (r.method == "DELETE") {
            // Counts down on each DELETE, below zero too: from 1, the first is refused and leaves
            // 0, the next is accepted and leaves -1. A test that wants another refusal must set it
            // again.
            if (failDeletes-- > 0) return {500, R"({"error": "Locked"})"};
            if (r.path == QLatin1String("/api/console/error-log")) cleared = true;
            return {200, R"({"ok": true})"};
        }
        if (cleared) return {200, listPage("errors", {50}, std::nullopt, R"({"total": 1, "recent": 0, "client": 0, "daily": []})")};
        const QString cursor = r.query.value(QStringLiteral("cursor"));
        // The pages run 10, 9, 8, then 8, 7, 6, then 5 without a cursor, so a full read takes
        // three requests and meets one id twice.
        if (cursor == u"8") return {200, listPage("errors", {8, 7, 6}, 6)};  // 8 repeats
        if (cursor == u"6") return {200, listPage("errors", {5}, std::nullopt)};
        return {200, listPage("errors", {10, 9, 8}, 8, R"({"total": 7, "recent": 1, "client": 2, "daily": []})")};
    }
};

TEST(AdminInboxLists, NextPagesAppendWhatIsNewAndMarkTheListExpanded)
{
    Console console(ErrorLogServer{});
    AdminStore& store = console.make();
    run(store.inbox().loadErrors(false));
    EXPECT_EQ(console.builtIn->requests.front().query.value(QStringLiteral("limit")), QStringLiteral("200"));
    EXPECT_FALSE(store.isExpanded(pennrook::app::AdminResource::errors));
    run(store.inbox().loadMoreErrors());
    EXPECT_EQ(idsOf(store.inbox().errors()), (QList<qint64>{10, 9, 8, 7, 6}));
    EXPECT_TRUE(store.isExpanded(pennrook::app::AdminResource::errors));
    EXPECT_EQ(store.inbox().errorStats()->total, 7);  // a next page leaves the figures
    run(store.inbox().loadMoreErrors());
    EXPECT_FALSE(store.inbox().errorsCursor());
    const qsizetype sent = console.builtIn->requests.size();
    run(store.inbox().loadMoreErrors());
    EXPECT_EQ(console.builtIn->requests.size(), sent);
    // Within 30 seconds of a good first page nothing is asked again.
    run(store.inbox().loadErrors(true));
    EXPECT_EQ(console.builtIn->requests.size(), sent);
    // Passing false skips the freshness check. The first page replaces the longer list, so 7, 6
    // and 5 go and the list is no longer expanded.
    run(store.inbox().loadErrors(false));
    EXPECT_FALSE(store.isExpanded(pennrook::app::AdminResource::errors));
    EXPECT_EQ(idsOf(store.inbox().errors()), (QList<qint64>{10, 9, 8}));
}

TEST(AdminInboxLists, OneLoadMoreAtATimeAcrossEveryList)
{
    Console console(
        [](const AdminConsoleRequest& r) -> FakeApp::Answer {
            if (r.path == QLatin1String("/api/console/feature-requests"))
                return {200, listPage("requests", r.query.contains(QStringLiteral("cursor")) ? QList<qint64>{2} : QList<qint64>{3}, 3)};
            return {200, listPage("errors", r.query.contains(QStringLiteral("cursor")) ? QList<qint64>{1} : QList<qint64>{3}, 3)};
        },
        10);
    AdminStore& store = console.make();
    run(store.inbox().loadErrors(false));
    run(store.inbox().loadFeedback(false));
    QCoro::Task<> errors = store.inbox().loadMoreErrors();
    EXPECT_TRUE(store.isLoadingMore());
    // The flag belongs to the store, not to one list, and was raised before loadMoreErrors
    // returned its task. This call therefore ends without a request, and the feedback count below
    // stays at 1, its first page.
    QCoro::Task<> feedback = store.inbox().loadMoreFeedback();  // refused while the errors load
    run(std::move(errors));
    run(std::move(feedback));
    EXPECT_FALSE(store.isLoadingMore());
    EXPECT_EQ(countOf(*console.builtIn, "GET", QStringLiteral("/api/console/feature-requests")), 1);
    EXPECT_EQ(idsOf(store.inbox().errors()), (QList<qint64>{3, 1}));
}

TEST(AdminInboxLists, AFirstPageDropsANextPageOnItsWayAndTheFlagStillFalls)
{
    Console console(ErrorLogServer{}, 20);
    AdminStore& store = console.make();
    run(store.inbox().loadErrors(false));
    QCoro::Task<> more = store.inbox().loadMoreErrors();
    // Starting the first page makes the next page out of date. Were it still applied, 7 and 6
    // would be added and the list marked expanded. The dropped load must also lower the load-more
    // flag, or later requests for more would be refused.
    QCoro::Task<> first = store.inbox().loadErrors(false);
    run(std::move(more));
    run(std::move(first));
    EXPECT_FALSE(store.isLoadingMore());
    EXPECT_EQ(idsOf(store.inbox().errors()), (QList<qint64>{10, 9, 8}));
    EXPECT_FALSE(store.isExpanded(pennrook::app::AdminResource::errors));
}

TEST(AdminInboxLists, AFailedNextPageIsAnActionErrorNotAPageFailure)
{
    Console console([](const AdminConsoleRequest& r) -> FakeApp::Answer {
        if (r.query.contains(QStringLiteral("cursor"))) return {502, R"({"error": "Bad gateway"})"};
        return {200, listPage("errors", {3}, 3)};
    });
    AdminStore& store = console.make();
    run(store.inbox().loadErrors(false));
    run(store.inbox().loadMoreErrors());
    EXPECT_EQ(store.actionError(), QStringLiteral("Bad gateway"));
    EXPECT_TRUE(store.failures().isEmpty());
    EXPECT_FALSE(store.isLoadingMore());
    // The rows already loaded still stand, so the page itself has not failed. Keeping cursor 3
    // lets the same next page be asked for again.
    EXPECT_EQ(store.inbox().errorsCursor(), 3);
}

TEST(AdminInboxLists, DeletingAndClearingTheErrorLog)
{
    ErrorLogServer server;
    server.failDeletes = 1;
    // std::ref makes the console call this very server object. FakeApp keeps its answerer by
    // value, so without it the failDeletes set further down would not reach the copy in use.
    Console second(std::ref(server));
    AdminStore& s = second.make();
    // A failed delete changes nothing and says why; the next good one clears the error.
    run(s.inbox().loadErrors(false));
    EXPECT_FALSE(run(s.inbox().deleteErrorEntry(9)));
    EXPECT_EQ(s.actionError(), QStringLiteral("Locked"));
    EXPECT_EQ(idsOf(s.inbox().errors()), (QList<qint64>{10, 9, 8}));
    EXPECT_TRUE(run(s.inbox().deleteErrorEntry(9)));
    EXPECT_FALSE(s.actionError());
    EXPECT_EQ(idsOf(s.inbox().errors()), (QList<qint64>{10, 8}));
    EXPECT_EQ(second.builtIn->requests.back().path, QStringLiteral("/api/console/summary"));
    // An id not loaded is still sent, and the summary follows.
    EXPECT_TRUE(run(s.inbox().deleteErrorEntry(77)));
    EXPECT_EQ(second.builtIn->requests[second.builtIn->requests.size() - 2].path, QStringLiteral("/api/console/error-log/77"));

    // Clearing: the first page the server sends afterwards, then the summary.
    EXPECT_TRUE(run(s.inbox().clearErrorLog()));
    EXPECT_EQ(idsOf(s.inbox().errors()), (QList<qint64>{50}));
    EXPECT_EQ(s.inbox().errorStats()->total, 1);
    EXPECT_FALSE(s.inbox().errorsCursor());
    const auto& requests = second.builtIn->requests;
    // The last three requests are the DELETE, the reload of the first page and the summary, in
    // that order; reloading before the DELETE would bring back the old entries.
    EXPECT_EQ(requests[requests.size() - 3].method, QByteArray("DELETE"));
    EXPECT_EQ(requests[requests.size() - 2].path, QStringLiteral("/api/console/error-log"));
    EXPECT_EQ(requests.back().path, QStringLiteral("/api/console/summary"));

    // A failed clear reloads nothing.
    server.failDeletes = 1;
    const qsizetype sent = requests.size();
    // The refusal ends it after one request: the DELETE itself, with neither reload nor summary.
    EXPECT_FALSE(run(s.inbox().clearErrorLog()));
    EXPECT_EQ(requests.size(), sent + 1);
}

TEST(AdminInboxLists, FeedbackStatusAndDeletion)
{
    Console console([](const AdminConsoleRequest& r) -> FakeApp::Answer {
        if (r.path == QLatin1String("/api/console/summary")) return {200, "{}"};
        if (r.method != "GET") return {200, "{}"};  // any reply that decodes is a success
        return {200, listPage("requests", {4, 3, 3}, std::nullopt)};
    });
    AdminStore& store = console.make();
    run(store.inbox().loadFeedback(false));
    EXPECT_TRUE(run(store.inbox().setFeedbackStatus(4, true)));
    // The row turns DONE in place: after the PATCH only the summary is read, not the list.
    EXPECT_EQ(store.inbox().feedback().front().status, QStringLiteral("DONE"));
    const auto& requests = console.builtIn->requests;
    EXPECT_EQ(requests[requests.size() - 2].method, QByteArray("PATCH"));
    EXPECT_EQ(requests[requests.size() - 2].path, QStringLiteral("/api/console/feature-requests/4"));
    EXPECT_EQ(requests[requests.size() - 2].body, QByteArray(R"({"status":"DONE"})"));
    EXPECT_EQ(requests.back().path, QStringLiteral("/api/console/summary"));

    // An item no longer listed: still a success, and the summary is read again.
    EXPECT_TRUE(run(store.inbox().setFeedbackStatus(99, false)));
    EXPECT_EQ(requests[requests.size() - 2].body, QByteArray(R"({"status":"OPEN"})"));
    EXPECT_EQ(requests.back().path, QStringLiteral("/api/console/summary"));

    EXPECT_TRUE(run(store.inbox().deleteFeedback(3)));  // every row with the id
    EXPECT_EQ(idsOf(store.inbox().feedback()), (QList<qint64>{4}));
}

TEST(AdminInboxLists, ATimedRefreshOfAnExpandedListLoadsOnlyTheSummary)
{
    Console console(ErrorLogServer{});
    AdminStore& store = console.make();
    run(store.refresh(AdminPage::errors, false, false));
    EXPECT_EQ(countOf(*console.builtIn, "GET", QStringLiteral("/api/console/error-log")), 1);
    run(store.inbox().loadMoreErrors());
    ASSERT_TRUE(store.isCurrentPageExpanded());
    // Sixty seconds is past the 30 in which a first page counts as fresh, so freshness can't
    // explain a skipped list; the expansion does. Reloading on the timer would cut the five rows
    // back to three.
    console.clock = console.clock.addSecs(60);
    run(store.refresh(AdminPage::errors, true, false));
    EXPECT_EQ(countOf(*console.builtIn, "GET", QStringLiteral("/api/console/error-log")), 2);  // the next page only
    EXPECT_EQ(countOf(*console.builtIn, "GET", QStringLiteral("/api/console/summary")), 2);
    EXPECT_EQ(store.inbox().errors().size(), 5);
    // A refresh by hand reads the first page again.
    run(store.refresh(AdminPage::errors, false, false));
    EXPECT_EQ(store.inbox().errors().size(), 3);
    EXPECT_FALSE(store.isCurrentPageExpanded());
}

TEST(AdminInboxLists, TheAlertsPageRefreshLoadsTheNewestAlerts)
{
    Console console([](const AdminConsoleRequest& r) -> FakeApp::Answer {
        // Only the alerts route fails, so the message on the page shows both that the refresh
        // asked for alerts and that a failed first load is kept as a page failure, unlike a failed
        // next page.
        if (r.path == QLatin1String("/api/console/alerts")) return {500, R"({"error": "Alerts are off"})"};
        return {200, "{}"};
    });
    AdminStore& store = console.make();
    run(store.refresh(AdminPage::alerts, false, false));
    EXPECT_EQ(countOf(*console.builtIn, "GET", QStringLiteral("/api/console/alerts")), 1);
    EXPECT_EQ(store.pageFailure(AdminPage::alerts), QStringLiteral("Alerts are off"));
}

}  // namespace adminInboxLoaderTest

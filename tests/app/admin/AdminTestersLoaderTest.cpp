/*
 * Runs the testers loader against a scripted server and checks which requests go out, how the
 * loaded list and its counts change, and which texts the store ends up with. The helpers at the
 * top write the JSON of sign-ups and pages, and Server picks an answer by path, cursor and method.
 * Most tests load the first page before acting, because ids are resolved against the loaded list.
 * Turning on the store's fixture flag after that load makes actions apply their rules locally
 * without a request, so the counts can be read before any server answer replaces them.
 */
#include "AdminFakeApps.h"

#include "app/admin/AdminConsoleBridge.h"
#include "app/admin/AdminTestersLoader.h"
#include "platform/JsonReader.h"
#include "support/Await.h"

#include <gtest/gtest.h>

namespace adminTestersLoaderTest {

using namespace adminFakeApps;
using namespace pennrook::model::admin;
using testsupport::run;

QByteArray tester(qint64 id, const char* status)
{
    return QStringLiteral(R"({"id": %1, "email": "t%1@mail.test", "status": "%2", "created_at": "2025-03-01T10:00:00Z"})")
        .arg(id)
        .arg(QString::fromLatin1(status))
        .toUtf8();
}

// The first page of `count` sign-ups (ids 1…count) with the given statuses, repeating the last one.
QByteArray firstPage(QList<const char*> statuses, int count, const char* stats, std::optional<qint64> next = {})
{
    // The index stops at the last status: with the statuses new and added and a count of 4,
    // sign-ups 2, 3 and 4 are all added. At least one status is needed, since an empty list would
    // be read at -1.
    QByteArray list;
    for (int i = 1; i <= count; ++i) {
        if (i > 1) list += ',';
        list += tester(i, statuses[std::min<qsizetype>(i - 1, statuses.size() - 1)]);
    }
    QByteArray out = "{\"testers\": [" + list + "], \"stats\": " + stats;
    // Without a next cursor the key is left out altogether, which the loader takes as the end of
    // the list.
    if (next) out += ", \"nextCursor\": " + QByteArray::number(*next);
    return out + "}";
}

// Reads the ids a request carries. A missing or undecodable body gives an empty list, so a wrong
// request shows up as a wrong chunk size.
QList<qint64> idsOf(const AdminConsoleRequest& r)
{
    QList<qint64> ids;
    const auto parsed = pennrook::platform::decodeJson<QMap<QString, QList<qint64>>>(r.body.value_or(QByteArray()));
    if (parsed) ids = parsed->value(QStringLiteral("ids"));
    return ids;
}

// These agree with the five sign-ups of Server: the e-mailed one also counts as added, so sign-ups
// 4 and 5 give added 2 and emailed 1.
const char* kStats = R"({"total": 5, "new": 3, "added": 2, "emailed": 1, "needed": 12})";

// The product's server with five sign-ups: 1–3 new, 4 added, 5 e-mailed.
struct Server {
    // May stay empty; POST requests then get the stock answer further down.
    std::function<FakeApp::Answer(const AdminConsoleRequest&)> onPost;
    FakeApp::Answer operator()(const AdminConsoleRequest& r) const
    {
        // The path is compared whole, so a request for /testers/42 falls through to the method
        // checks. The cursor decides between the first page and the second.
        if (r.path == QLatin1String("/api/console/testers") && !r.query.contains(QStringLiteral("cursor")))
            return {200, firstPage({"new", "new", "new", "added", "emailed"}, 5, kStats, 77)};
        // Sign-up 5 is repeated from the first page on purpose, and there is no nextCursor, so
        // this page tests both the removal of duplicates and the end of paging.
        if (r.path == QLatin1String("/api/console/testers"))
            return {200, "{\"testers\": [" + tester(5, "emailed") + "," + tester(6, "new") + "]}"};
        if (r.method == "POST" && onPost) return onPost(r);
        if (r.method == "POST") return {200, R"({"updated": 1, "emailed": 1, "failed": [], "skipped": []})"};
        if (r.method == "DELETE") return {200, R"({"ok": true})"};
        return {200, "{}"};
    }
};

// Gives the statuses as the server's raw words in list order, so one comparison covers both the
// order and the state of the list.
QList<QString> statuses(const AdminTestersLoader& t)
{
    QList<QString> out;
    for (const auto& x : t.testers()) out.append(rawText(x.status));
    return out;
}

// The list holds 1,201 ids with 3 in it twice, so 1,200 are due: 1–500, 501–1000 and 1001–1200.
// The failing second chunk makes the whole result false, and the third is not tried.
TEST(AdminTesters, IdsGoInChunksOfFiveHundredAndAFailureStopsTheRest)
{
    QList<QList<qint64>> chunks;
    Console console(Server{[&](const AdminConsoleRequest& r) -> FakeApp::Answer {
        chunks.append(idsOf(r));
        // The chunk is recorded before the answer is chosen, so the size is 2 while the second
        // request is being answered.
        if (chunks.size() == 2) return {500, R"({"error": "Database is locked"})"};
        return {200, R"({"updated": 500})"};
    }});
    AdminStore& store = console.make();
    AdminTestersLoader& testers = store.testers();
    run(testers.loadTesters(false));

    QList<qint64> ids;
    for (qint64 i = 1; i <= 1200; ++i) ids.append(i);
    ids.append(3);  // repeated: sent once
    EXPECT_FALSE(run(testers.markTestersAdded(ids)));
    ASSERT_EQ(chunks.size(), 2);  // the third chunk is never sent
    EXPECT_EQ(chunks[0].size(), 500);
    EXPECT_EQ(chunks[0].front(), 1);
    EXPECT_EQ(chunks[1].front(), 501);
    EXPECT_EQ(statuses(testers), (QList<QString>{"new", "new", "new", "added", "emailed"}));  // unchanged
    ASSERT_TRUE(store.actionError().has_value());

    // The same ids against a server that takes them all: 500, 500, 200.
    chunks.clear();
    Console ok(Server{[&](const AdminConsoleRequest& r) -> FakeApp::Answer {
        chunks.append(idsOf(r));
        // Each chunk is answered with an updated count of 1, yet the action succeeds: the result
        // depends on the replies being good, not on the count matching the ids sent.
        return {200, R"({"updated": 1})"};
    }});
    AdminStore& okStore = ok.make();
    EXPECT_TRUE(run(okStore.testers().markTestersAdded(ids)));
    QList<qsizetype> sizes;
    for (const auto& c : chunks) sizes.append(c.size());
    EXPECT_EQ(sizes, (QList<qsizetype>{500, 500, 200}));
    // An empty list is refused without a request, so the number of chunks stays at 3.
    EXPECT_FALSE(run(okStore.testers().markTestersAdded({})));
    EXPECT_EQ(chunks.size(), 3);
}

// Sign-ups 4 and 5 are already past new, so marking them succeeds and changes nothing. Of 1 and 4
// only 1 moves, which takes new from 3 to 2 and added from 2 to 3 while the total and emailed
// stay.
TEST(AdminTesters, MarkingAddedMovesOnlyNewSignUpsAndTheirCounts)
{
    Console console(Server{});
    AdminStore& store = console.make();
    AdminTestersLoader& testers = store.testers();
    run(testers.loadTesters(false));
    store.setFixture(true);  // the local rules alone, nothing reloaded

    EXPECT_TRUE(run(testers.markTestersAdded({4, 5})));
    EXPECT_EQ(*testers.stats(), (AdminTesterStats{5, 3, 2, 1, 12}));
    EXPECT_TRUE(run(testers.markTestersAdded({1, 4})));
    EXPECT_EQ(statuses(testers), (QList<QString>{"added", "new", "new", "added", "emailed"}));
    EXPECT_EQ(*testers.stats(), (AdminTesterStats{5, 2, 3, 1, 12}));
    EXPECT_EQ(testers.testers()[0].addedAt, QStringLiteral("2025-03-10T12:00:00Z"));
}

TEST(AdminTesters, InstallEmailResultsAreComposedFromTheLoadedSignUps)
{
    // Captured by reference, so the answer can be set after the console is built and the list is
    // loaded.
    QByteArray result;
    Console console(Server{[&](const AdminConsoleRequest&) -> FakeApp::Answer { return {200, result}; }});
    AdminStore& store = console.make();
    AdminTestersLoader& testers = store.testers();
    run(testers.loadTesters(false));

    struct Case {
        QList<qint64> failed, skipped;
        std::optional<QString> text;
    };
    // Three failures are all named, while five give two addresses and "3 more". One id that isn't
    // loaded has no address, so the text falls back on a count: 2 and 99 become "2 testers". The
    // skipped part follows the failed part as a sentence of its own.
    const QList<Case> cases = {
        {{}, {}, std::nullopt},
        {{2}, {}, QStringLiteral("Couldn't send the install email to t2@mail.test. Try again.")},
        {{1, 2, 3, 4, 5}, {}, QStringLiteral("Couldn't send the install email to t1@mail.test, t2@mail.test and 3 more. Try again.")},
        {{1, 2, 3}, {}, QStringLiteral("Couldn't send the install email to t1@mail.test, t2@mail.test, t3@mail.test. Try again.")},
        {{2, 99}, {}, QStringLiteral("Couldn't send the install email to 2 testers. Try again.")},
        {{99}, {}, QStringLiteral("Couldn't send the install email to 1 tester. Try again.")},
        {{1}, {3}, QStringLiteral("Couldn't send the install email to t1@mail.test. Try again. Skipped t3@mail.test: not marked added yet.")},
    };
    for (const Case& c : cases) EXPECT_EQ(testers.installEmailResultText(c.failed, c.skipped), c.text);

    // One failed among five: the others are e-mailed, the result is false and the text names it.
    result = R"({"emailed": 4, "failed": [2], "skipped": []})";
    store.setFixture(false);
    // The reload after the action brings the server's list back, so check through the answer seen.
    EXPECT_FALSE(run(testers.sendInstallEmail({1, 2, 3, 4, 5})));
    // The text has to outlive the reload that follows the action.
    EXPECT_EQ(store.actionError(), QStringLiteral("Couldn't send the install email to t2@mail.test. Try again."));
}

TEST(AdminTesters, EmailingANewSignUpCountsItAddedAndEmailed)
{
    Console console(Server{});
    AdminStore& store = console.make();
    AdminTestersLoader& testers = store.testers();
    run(testers.loadTesters(false));
    store.setFixture(true);
    // On sample data a new sign-up is skipped; nothing changes and the text says why.
    EXPECT_FALSE(run(testers.sendInstallEmail({1})));
    EXPECT_EQ(store.actionError(), QStringLiteral("Skipped t1@mail.test: not marked added yet."));
    EXPECT_EQ(statuses(testers)[0], QStringLiteral("new"));
    // The status rule itself: e-mailing the added one, then an already e-mailed one.
    EXPECT_TRUE(run(testers.sendInstallEmail({4, 5})));
    EXPECT_EQ(*testers.stats(), (AdminTesterStats{5, 3, 2, 2, 12}));
    EXPECT_EQ(testers.testers()[3].emailedAt, QStringLiteral("2025-03-10T12:00:00Z"));
    // A send that succeeds clears the text left by the skipped one.
    EXPECT_EQ(store.actionError(), std::nullopt);
    EXPECT_EQ(console.builtIn->requests.size(), 1);  // only the first page
}

TEST(AdminTesters, PagingAppendsNewIdsAndFirstPageFailuresSayNotOffered)
{
    // Switched off later in the test to make the same console answer like a server without this
    // feature.
    bool offered = true;
    Console console([&](const AdminConsoleRequest& r) -> FakeApp::Answer {
        if (!offered) return {404, R"({"error": "Not Found"})"};
        return Server{}(r);
    });
    AdminStore& store = console.make();
    AdminTestersLoader& testers = store.testers();
    run(testers.loadTesters(false));
    EXPECT_TRUE(testers.hasMore());
    run(testers.loadMoreTesters());
    EXPECT_EQ(console.builtIn->requests.last().query.value(QStringLiteral("cursor")), QStringLiteral("77"));
    // Five loaded plus two received, less the repeated one, makes 6.
    EXPECT_EQ(testers.testers().size(), 6);  // 5 was on the first page already
    EXPECT_FALSE(testers.hasMore());
    EXPECT_TRUE(testers.isExpanded());
    const auto sent = console.builtIn->requests.size();
    run(testers.loadMoreTesters());  // no cursor: nothing
    EXPECT_EQ(console.builtIn->requests.size(), sent);

    // The timed refresh of an expanded list asks only for the summary.
    console.clock = console.clock.addSecs(60);
    run(store.refresh(pennrook::app::AdminPage::testers, true, false));
    EXPECT_EQ(console.builtIn->requests.last().path, QStringLiteral("/api/console/summary"));
    EXPECT_EQ(testers.testers().size(), 6);

    offered = false;
    // The 404 becomes a text of its own for this page, and the rows loaded earlier stay in place
    // instead of being emptied.
    run(testers.loadTesters(false));
    EXPECT_EQ(store.failures().value(QStringLiteral("testers")), QStringLiteral("This server doesn't have Android testers yet."));
    EXPECT_EQ(testers.testers().size(), 6);
}

// The sidebar's badge falls back on the testers page's own statistics when the summary has none.
TEST(AdminTesters, TheLoadedStatisticsReachTheConsolesQueueStats)
{
    Console console(Server{});
    AdminStore& store = console.make();
    pennrook::app::admin::AdminConsoleBridge bridge;
    bridge.attach(&store);
    // Before any load the bridge has no value rather than zeros, so "not known" and "none waiting"
    // stay apart.
    EXPECT_FALSE(bridge.queueStats().testers.has_value());
    run(store.testers().loadTesters(false));
    const auto stats = bridge.queueStats().testers;
    ASSERT_TRUE(stats.has_value());
    EXPECT_EQ(stats->new_, 3);
}

// The counts disagree with the list on purpose: one e-mailed sign-up is loaded while every count
// but needed is 0. Lowering them plainly would give -1, so each has to stop at 0.
TEST(AdminTesters, DeletingLowersTheCountsNeverBelowZero)
{
    Console console([](const AdminConsoleRequest& r) -> FakeApp::Answer {
        if (r.path == QLatin1String("/api/console/testers"))
            return {200, firstPage({"emailed"}, 1, R"({"total": 0, "new": 0, "added": 0, "emailed": 0, "needed": 12})")};
        return {200, R"({"ok": true})"};
    });
    AdminStore& store = console.make();
    AdminTestersLoader& testers = store.testers();
    run(testers.loadTesters(false));
    store.setFixture(true);
    EXPECT_TRUE(run(testers.deleteTester(1)));
    EXPECT_TRUE(testers.testers().isEmpty());
    EXPECT_EQ(*testers.stats(), (AdminTesterStats{0, 0, 0, 0, 12}));

    // An id that is not loaded still goes to the server; nothing changes here.
    store.setFixture(false);
    // The scripted server never forgets the sign-up, so loading again brings back the row deleted
    // above.
    run(testers.loadTesters(false));
    EXPECT_TRUE(run(testers.deleteTester(42)));
    bool sawDelete = false;
    // Looks through all the requests, because the delete need not be the last one sent.
    for (const auto& r : console.builtIn->requests)
        sawDelete |= r.method == "DELETE" && r.path == QLatin1String("/api/console/testers/42");
    EXPECT_TRUE(sawDelete);
    EXPECT_EQ(testers.testers().size(), 1);
}

}  // namespace adminTestersLoaderTest

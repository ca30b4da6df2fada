/*
 * Tests the console's alerts, feedback and error log against a running development server. The
 * rows come in as they would from an app, posted with a customer's token, and are then read,
 * changed and deleted through the console routes with an administrator's session or an admin key.
 * The fixture adds helpers for posting and for reading reply lists on top of a base that supplies
 * the server's tokens. The order of alerts across pages is tested apart from that fixture, on a
 * server whose data folder gains its accounts at a second start.
 */
#include "DevServerApi.h"

#include <boost/json/array.hpp>
#include <boost/json/serialize.hpp>

#include <QtCore/QSet>

#include <algorithm>

namespace consoleInboxRoutesTest {

using devservertest::Reply;
namespace json = boost::json;

// Expects the base to have set up the api and the customer, admin and key tokens before a test
// body runs.
class ConsoleInbox : public devservertest::ConsoleServer {
protected:
    // Turns a JSON value into the request body, for methods such as PATCH that need both a body
    // and a token.
    Reply send(const char* method, const QString& path, const json::value& body, const QByteArray& token)
    {
        return api.send(method, path, QByteArray::fromStdString(json::serialize(body)), token);
    }
    void postFeedback(const char* kind, const QString& message)
    {
        ASSERT_EQ(api.post(QStringLiteral("/api/feature-requests"), json::object{{"kind", kind}, {"message", jsonOf(message)}}, customer).status,
                  200);
    }
    // The context is sent as a JSON object; the error log test shows that it comes back as text.
    void postError(const char* source, const char* message)
    {
        ASSERT_EQ(api.post(QStringLiteral("/api/errors"),
                           json::object{{"source", source}, {"message", message}, {"context", json::object{{"screen", "cards"}}}},
                           customer)
                      .status,
                  200);
    }
    static json::string jsonOf(const QString& text) { return json::string(text.toStdString()); }
    // Hands out a reference into the reply, so the reply must outlive its use. A temporary reply
    // is fine when the size is taken in the same expression. A member that is missing or not an
    // array gives a shared empty list, so a size check fails cleanly instead of following a null
    // pointer.
    static const json::array& list(const Reply& r, std::string_view key)
    {
        static const json::array none;
        const auto* v = r.member(key);
        return v && v->is_array() ? v->as_array() : none;
    }
    static qint64 idAt(const json::array& rows, size_t i) { return rows.at(i).as_object().at("id").as_int64(); }
};

// One feedback entry and one error are stored first, then each refused caller tries each route.
// The counts at the end show that the refusals had no effect on them.
TEST_F(ConsoleInbox, EveryRouteIsBehindTheGate)
{
    const Reply revoked = api.post(QStringLiteral("/api/test/admin-keys"), json::object{{"name", "old"}});
    ASSERT_EQ(api.post(QStringLiteral("/api/test/admin-keys/revoke"), json::object{{"id", revoked.integer("id")}}).status, 200);
    struct Caller {
        const char* who;
        QByteArray token;
        int status;
    };
    const Caller callers[] = {
        {"non-administrator", customer, 403},
        {"revoked key", revoked.text("key").toUtf8(), 401},
        {"no one", QByteArray(), 401},
    };
    struct Route {
        const char* method;
        const char* path;
    };
    const Route routes[] = {
        {"GET", "/api/console/alerts"},         {"PATCH", "/api/console/alerts"},
        {"POST", "/api/console/alerts/test"},   {"GET", "/api/console/feature-requests"},
        {"PATCH", "/api/console/feature-requests/1"}, {"DELETE", "/api/console/feature-requests/1"},
        {"GET", "/api/console/error-log"},      {"DELETE", "/api/console/error-log/1"},
        {"DELETE", "/api/console/error-log"},
    };
    // Gives the PATCH and DELETE calls something to act on. With empty lists the final counts
    // could not show that a refused call had changed nothing.
    postFeedback("issue", QStringLiteral("Crashes on launch"));
    postError("client:ios", "boom");
    for (const Caller& c : callers)
        for (const Route& route : routes) {
            SCOPED_TRACE(std::string(c.who) + " " + route.method + " " + route.path);
            // One body serves each route: the alerts take the ids and the feedback takes the
            // status, so a refusal cannot be put down to a missing field.
            const Reply r = api.send(route.method, QString::fromLatin1(route.path), R"({"ids": [1], "status": "DONE"})", c.token);
            EXPECT_EQ(r.status, c.status);
        }
    // Nothing was changed by the refused calls.
    EXPECT_EQ(list(api.get(QStringLiteral("/api/console/feature-requests"), admin), "requests").size(), 1u);
    // Read with the key, where the line above uses the administrator's session, so both kinds of
    // allowed caller are covered.
    EXPECT_EQ(list(api.get(QStringLiteral("/api/console/error-log"), key), "errors").size(), 1u);
}

TEST_F(ConsoleInbox, AlertsComeFromRealEventsAndAreReadInPages)
{
    // The sign-ups of bob and of ann (a customer when she signed up) and bob's feedback.
    postFeedback("feature", QStringLiteral("Dark icons"));
    Reply first = api.get(QStringLiteral("/api/console/alerts"), admin);
    ASSERT_EQ(first.status, 200);
    const json::array& rows = list(first, "notifications");
    // Newest first: bob's feedback, then his sign-up, then ann's.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].as_object().at("data").as_object().at("title").as_string(), "New feature request");
    EXPECT_EQ(rows[0].as_object().at("data").as_object().at("destination").as_string(), "feedback");
    EXPECT_EQ(rows[1].as_object().at("data").as_object().at("message").as_string(), "@bob signed up.");
    EXPECT_EQ(rows[1].as_object().at("data").as_object().at("destination").as_string(), "users");
    EXPECT_FALSE(rows[1].as_object().at("read").as_bool());
    EXPECT_EQ(first.integer("unreadCount"), 3);
    EXPECT_EQ(first.member("nextCursor"), nullptr);

    // 60 test alerts: a page of 50, then the 13 older ones.
    for (int i = 0; i < 60; ++i) ASSERT_EQ(api.postEmpty(QStringLiteral("/api/console/alerts/test"), key).status, 200);
    const Reply page1 = api.get(QStringLiteral("/api/console/alerts"), admin);
    ASSERT_EQ(list(page1, "notifications").size(), 50u);
    // Checked before the number is read, because a reply that fits on one page has no such member.
    ASSERT_NE(page1.member("nextCursor"), nullptr);
    const qint64 cursor = page1.integer("nextCursor");
    // The cursor is the id of the last row on the page, and the next page starts strictly below
    // it. So the last row is not repeated.
    EXPECT_EQ(cursor, idAt(list(page1, "notifications"), 49));
    const Reply page2 = api.get(QStringLiteral("/api/console/alerts?cursor=") + QString::number(cursor), admin);
    ASSERT_EQ(list(page2, "notifications").size(), 13u);
    EXPECT_LT(idAt(list(page2, "notifications"), 0), cursor);
    EXPECT_EQ(page2.member("nextCursor"), nullptr);
    // Unread alerts are counted over all pages, 3 + 60 = 63, and not just over the 13 rows listed
    // here.
    EXPECT_EQ(page2.integer("unreadCount"), 63);

    json::array ids;
    for (const auto& row : list(page2, "notifications")) ids.push_back(row.as_object().at("id"));
    // Marks just the older page as read, which leaves 63 - 13 = 50 unread.
    const Reply marked = send("PATCH", QStringLiteral("/api/console/alerts"), json::object{{"ids", ids}}, admin);
    EXPECT_EQ(marked.status, 200);
    EXPECT_TRUE(marked.boolean("ok"));
    EXPECT_EQ(api.get(QStringLiteral("/api/console/alerts"), admin).integer("unreadCount"), 50);

    // Bodies it refuses: too many ids, ids that are not numbers, no list.
    json::array tooMany;
    // The list is refused for its length, as each entry is a number.
    for (int i = 0; i < 201; ++i) tooMany.push_back(i);
    for (const json::value& body : {json::value(json::object{{"ids", tooMany}}), json::value(json::object{{"ids", json::array{"1"}}}),
                                    json::value(json::object{})})
        EXPECT_EQ(send("PATCH", QStringLiteral("/api/console/alerts"), body, admin).status, 400) << json::serialize(body);
}

// Accounts made together joined at other times than their order says (here the demo accounts a
// second start adds to a data folder): their "New user" alerts come newest first by that time,
// page after page, each once.
TEST(ConsoleAlertsOrder, NewestFirstByTheTimeOfTheEventAcrossPages)
{
    testsupport::DevServerProcess server;
    // The first start has no demo accounts, so the 120 are all added by the restart.
    server.setExtraArguments({QStringLiteral("--test-mode")});
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    server.setExtraArguments({QStringLiteral("--test-mode"), QStringLiteral("--console-demo-accounts"), QStringLiteral("120")});
    ASSERT_TRUE(server.restart()) << server.error().toStdString();
    devservertest::Api api(server);
    // A key is enough to read the alerts. Registering an account here would add a sign-up alert of
    // its own and break the count of 120.
    const Reply made = api.post(QStringLiteral("/api/test/admin-keys"), json::object{{"name", "alerts"}});
    const QByteArray key = made.text("key").toUtf8();
    QStringList times;
    QSet<qint64> seen;
    std::optional<qint64> cursor;
    // The limit ends the loop even if the server kept sending cursors. With 50 alerts to a page,
    // 120 need three pages: 50, 50 and 20.
    for (int pages = 0; pages < 10; ++pages) {
        const Reply page = api.get(QStringLiteral("/api/console/alerts") + (cursor ? QStringLiteral("?cursor=%1").arg(*cursor) : QString()), key);
        ASSERT_EQ(page.status, 200) << page.body.constData();
        for (const auto& row : page.member("notifications")->as_array()) {
            const auto& o = row.as_object();
            // A cursor that does not fit the sort order could list a row on two pages. The set
            // catches that, and its final size shows that none was left out.
            EXPECT_FALSE(seen.contains(o.at("id").as_int64())) << "listed twice: " << o.at("id").as_int64();
            seen.insert(o.at("id").as_int64());
            times << QString::fromUtf8(o.at("createdAt").as_string().c_str());
        }
        cursor = page.member("nextCursor") ? std::optional<qint64>(page.integer("nextCursor")) : std::nullopt;
        if (!cursor) break;
    }
    EXPECT_EQ(seen.size(), 120);
    // Finds the first time that is later than the one before it, or the end if there is none. For
    // 5, 4, 4, 6 it stops at the 6; equal times are allowed. The times are compared as text, which
    // relies on createdAt having one fixed layout with the largest unit first.
    const auto unordered = std::is_sorted_until(times.cbegin(), times.cend(), std::greater<>());
    // The time is read for the message only when there is one, since the end position must not be
    // dereferenced.
    EXPECT_EQ(unordered, times.cend()) << "alert " << (unordered - times.cbegin()) << " at "
                                       << (unordered == times.cend() ? std::string() : unordered->toStdString())
                                       << " comes after a later one";
}

// Three entries are paged by two, so the issue, posted first, is alone on the second page. It is
// then completed and deleted, while the two feature requests stay as they were.
TEST_F(ConsoleInbox, FeedbackHasAStatusAndCanBeDeleted)
{
    postFeedback("issue", QStringLiteral("Sync stops"));
    postFeedback("feature", QStringLiteral("=cmd|' /C calc'!A0"));  // stored and sent as it came
    postFeedback("feature", QStringLiteral("Widgets"));

    const Reply page1 = api.get(QStringLiteral("/api/console/feature-requests?limit=2"), admin);
    ASSERT_EQ(page1.status, 200);
    const json::array& rows = list(page1, "requests");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].as_object().at("message").as_string(), "Widgets");
    EXPECT_EQ(rows[0].as_object().at("status").as_string(), "OPEN");
    EXPECT_EQ(rows[0].as_object().at("username").as_string(), "bob");
    EXPECT_EQ(rows[1].as_object().at("message").as_string(), "=cmd|' /C calc'!A0");
    const Reply page2 =
        api.get(QStringLiteral("/api/console/feature-requests?limit=2&cursor=") + QString::number(page1.integer("nextCursor")), admin);
    ASSERT_EQ(list(page2, "requests").size(), 1u);
    const qint64 issueId = idAt(list(page2, "requests"), 0);

    EXPECT_EQ(send("PATCH", QStringLiteral("/api/console/feature-requests/%1").arg(issueId), json::object{{"status", "DONE"}}, admin).status,
              200);
    const Reply afterDone = api.get(QStringLiteral("/api/console/feature-requests"), admin);
    const auto* stats = afterDone.member("stats");
    ASSERT_NE(stats, nullptr);
    // A completed entry leaves the count of its kind: the one issue is done, so issues is 0 and
    // completed is 1, and 2 + 0 + 1 gives the total of 3. The comparison is of text, so the order
    // of the members matters too.
    EXPECT_EQ(json::serialize(*stats), R"({"total":3,"features":2,"issues":0,"completed":1})");
    // The summary has to give the same count as the feedback page.
    EXPECT_EQ(api.get(QStringLiteral("/api/console/summary"), admin).member("feedback")->as_object().at("completed").as_int64(), 1);

    // The status has to match exactly: "DONE" was accepted above, but "done" is not.
    for (const char* status : {"done", "CLOSED", ""})
        EXPECT_EQ(send("PATCH", QStringLiteral("/api/console/feature-requests/%1").arg(issueId), json::object{{"status", status}}, admin).status,
                  400)
            << status;
    EXPECT_EQ(api.del(QStringLiteral("/api/console/feature-requests/%1").arg(issueId), admin).status, 200);
    EXPECT_EQ(api.del(QStringLiteral("/api/console/feature-requests/%1").arg(issueId), admin).status, 404);
    // The status is a valid one, so the 404 is due to the deleted entry and not to the body.
    EXPECT_EQ(send("PATCH", QStringLiteral("/api/console/feature-requests/%1").arg(issueId), json::object{{"status", "OPEN"}}, admin).status,
              404);
    EXPECT_EQ(list(api.get(QStringLiteral("/api/console/feature-requests"), admin), "requests").size(), 2u);
}

// Posts the same message from two sources and another from a third, so that the counts by source
// and by message can be told apart.
TEST_F(ConsoleInbox, TheErrorLogListsDeletesAndClears)
{
    postError("client:ios", "Sync failed");
    postError("client-android", "Sync failed");
    postError("client", "Chart blank");
    const Reply all = api.get(QStringLiteral("/api/console/error-log"), admin);
    ASSERT_EQ(all.status, 200);
    const json::array& rows = list(all, "errors");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].as_object().at("source").as_string(), "client");
    // The context comes back as a string holding compact JSON, not as an object.
    EXPECT_EQ(rows[0].as_object().at("context").as_string(), R"({"screen":"cards"})");
    EXPECT_EQ(rows[0].as_object().at("email").as_string(), "bob@example.com");
    const auto& stats = all.member("stats")->as_object();
    EXPECT_EQ(stats.at("total").as_int64(), 3);
    // The three spellings of the source, with a colon, with a hyphen and plain, all count as
    // client.
    EXPECT_EQ(stats.at("client").as_int64(), 3);
    EXPECT_EQ(stats.at("recent").as_int64(), 3);
    // The message seen twice wins over the one seen once, although that one is newer.
    EXPECT_EQ(stats.at("top").as_string(), "Sync failed");
    EXPECT_EQ(stats.at("daily").as_array().size(), 1u);

    // Takes the id from the first reply, which is kept, so the list can still be used after the
    // row is gone. One row is deleted by id, then the rest are cleared by the same path without an
    // id.
    EXPECT_EQ(api.del(QStringLiteral("/api/console/error-log/%1").arg(idAt(rows, 0)), admin).status, 200);
    EXPECT_EQ(list(api.get(QStringLiteral("/api/console/error-log"), admin), "errors").size(), 2u);
    EXPECT_EQ(api.del(QStringLiteral("/api/console/error-log"), key).status, 200);
    const Reply cleared = api.get(QStringLiteral("/api/console/error-log"), admin);
    EXPECT_EQ(list(cleared, "errors").size(), 0u);
    EXPECT_EQ(cleared.member("stats")->as_object().at("total").as_int64(), 0);
}

// The same queries go to three lists, which have to agree on which ones are errors.
TEST_F(ConsoleInbox, PagingParametersAreNumbers)
{
    for (int i = 0; i < 3; ++i) postError("client", "x");
    struct Case {
        const char* query;
        int status;
        size_t rows;
    };
    // Text, a negative cursor and a number followed by other words are refused. A limit out of
    // range is not: 0 still gives one row, and 100000 gives the three there are. A cursor of 0 is
    // valid but has no ids below it, so the page is empty.
    const Case cases[] = {
        {"?limit=abc", 400, 0}, {"?cursor=-1", 400, 0},   {"?cursor=1%20OR%201=1", 400, 0},
        {"?limit=0", 200, 1},   {"?limit=100000", 200, 3}, {"?cursor=0", 200, 0},
    };
    for (const Case& c : cases)
        for (const char* path : {"/api/console/error-log", "/api/console/feature-requests", "/api/console/alerts"}) {
            SCOPED_TRACE(std::string(path) + c.query);
            const Reply r = api.get(QString::fromLatin1(path) + QString::fromLatin1(c.query), admin);
            EXPECT_EQ(r.status, c.status);
            // Rows are counted for the error log alone, as that is the list this test put three
            // rows into. The string view makes this a comparison of text, where two plain char
            // pointers would be compared by address.
            if (c.status == 200 && std::string_view(path) == "/api/console/error-log") {
                EXPECT_EQ(list(r, "errors").size(), c.rows);
            }
        }
}

}  // namespace consoleInboxRoutesTest

/*
 * Asks a running development server for its console routes over HTTP and checks who is let in and
 * whether the counts match the accounts registered beforehand. The tests use three kinds of
 * server: one with an administrator, a customer and a key ready, one with made-up purchases, and
 * one that makes its first account the administrator. The usual path is to register accounts,
 * grant the right, move the clock where history is needed, and only then read the reports. Later
 * checks depend on that order, because the expected totals count the customers registered so far.
 */
#include "DevServerApi.h"

#include <boost/json/array.hpp>

namespace consoleRoutesTest {

using devservertest::LiveServer;
using devservertest::Reply;
namespace json = boost::json;

// ConsoleServer supplies what the tests use without setting it up: `api`, the session tokens
// `admin` and `customer`, and the admin key `key` with its id `keyId`.
class ConsoleRoutes : public devservertest::ConsoleServer {};

// Every console route answers only an administrator's session or a live admin key.
TEST_F(ConsoleRoutes, OneGateInFrontOfEveryRoute)
{
    const Reply revokedKey = api.post(QStringLiteral("/api/test/admin-keys"), json::object{{"name", "old"}});
    ASSERT_EQ(api.post(QStringLiteral("/api/test/admin-keys/revoke"), json::object{{"id", revokedKey.integer("id")}}).status, 200);
    EXPECT_TRUE(key.startsWith("pkadm_"));
    // Six characters of prefix and 64 after it, 70 in all. The unknown key below has the same
    // form, so it is refused for being unknown and not for its shape.
    EXPECT_EQ(key.size(), 6 + 64);

    struct Caller {
        const char* who;
        QByteArray token;
        int status;  // of the routes the server offers; an offered-nowhere report gives 404 instead of 200
        const char* error;
    };
    const Caller callers[] = {
        {"administrator", admin, 200, ""},
        {"admin key", key, 200, ""},
        {"non-administrator", customer, 403, "Forbidden"},
        {"revoked key", revokedKey.text("key").toUtf8(), 401, "A session is required."},
        {"unknown key", "pkadm_" + QByteArray(64, 'a'), 401, "A session is required."},
        {"no one", QByteArray(), 401, "A session is required."},
    };
    const char* routes[] = {"/api/console/summary", "/api/console/stats/daily", "/api/console/users?limit=200",
                            "/api/console/users/2/history", "/api/console/no-such-report"};
    for (const Caller& c : callers)
        for (const char* route : routes) {
            SCOPED_TRACE(std::string(c.who) + " " + route);
            const Reply r = api.get(QString::fromLatin1(route), c.token);
            const bool offered = !QByteArray(route).startsWith("/api/console/no-such-report");
            // Only callers who pass the gate learn that a route does not exist. For the unknown
            // report the admin key gets 404, while the customer still gets 403 and no one 401.
            EXPECT_EQ(r.status, c.status == 200 && !offered ? 404 : c.status);
            if (c.status != 200) {
                EXPECT_EQ(r.error(), QString::fromUtf8(c.error));
            } else if (!offered) {
                EXPECT_EQ(r.error(), QStringLiteral("Not Found"));  // the console's "not offered"
            }
        }

    // Every route the server put under "/api/console/", as it lists them itself: a caller who may
    // not read the console is refused before any handler runs, whatever the method, and nothing it
    // asked for happens (account 2 is still there afterwards).
    const Reply listed = api.get(QStringLiteral("/api/test/console-routes"));
    ASSERT_EQ(listed.status, 200);
    const json::array& consoleRoutes = listed.member("routes")->as_array();
    // Without this lower bound an empty list would let the loop below pass without having checked
    // anything.
    EXPECT_GT(consoleRoutes.size(), 20u);
    for (const json::value& route : consoleRoutes) {
        const QByteArray method = QByteArray(route.at("method").as_string().c_str());
        QString path = QString::fromUtf8(route.at("path").as_string().c_str());
        // The placeholder becomes the id of an existing account, so that a request wrongly let
        // through would have something to act on.
        path.replace(QStringLiteral("<arg>"), QStringLiteral("2"));
        for (const Caller& c : callers) {
            // Permitted callers are left out because the server would really carry out their
            // requests, the deleting ones among them.
            if (c.status == 200) continue;
            SCOPED_TRACE(std::string(c.who) + " " + method.toStdString() + " " + path.toStdString());
            // Methods that normally carry a body send an empty JSON object, the others nothing.
            const Reply r = api.send(method, path, method == "GET" || method == "DELETE" ? QByteArray() : QByteArrayLiteral("{}"), c.token);
            EXPECT_EQ(r.status, c.status);
            EXPECT_EQ(r.error(), QString::fromUtf8(c.error));
        }
    }
    // This is the proof that none of the refused requests, DELETE included, removed account 2.
    EXPECT_EQ(api.get(QStringLiteral("/api/console/users/2"), admin).status, 200);

    // The non-administrator's session lives on: the 403 ended nothing.
    EXPECT_EQ(api.get(QStringLiteral("/api/auth/status"), customer).status, 200);
    // An administrator no longer is one from the next request on.
    ASSERT_EQ(api.post(QStringLiteral("/api/test/admin"), json::object{{"email", "ann@example.com"}, {"isAdmin", false}}).status, 200);
    // The session itself is still valid, hence 403 and not 401.
    EXPECT_EQ(api.get(QStringLiteral("/api/console/summary"), admin).status, 403);
}

TEST_F(ConsoleRoutes, AKeyIsCheckedAtTheStatusRoute)
{
    // A key has no account session behind it, yet the status route reports it as signed in and as
    // an administrator.
    const Reply status = api.get(QStringLiteral("/api/auth/status"), key);
    EXPECT_EQ(status.status, 200);
    EXPECT_TRUE(status.boolean("authenticated"));
    EXPECT_TRUE(status.boolean("isAdmin"));
    ASSERT_EQ(api.post(QStringLiteral("/api/test/admin-keys/revoke"), json::object{{"id", keyId}}).status, 200);
    // Revoking takes effect on the next request and gives 401, unlike an administrator who loses
    // the right and gets 403.
    EXPECT_EQ(api.get(QStringLiteral("/api/auth/status"), key).status, 401);
    EXPECT_EQ(api.get(QStringLiteral("/api/console/summary"), key).status, 401);
}

TEST_F(ConsoleRoutes, SummaryAndDailyStatisticsComeFromTheServersRecords)
{
    // The second customer beside the fixture's own, which brings the expected total to two.
    api.registerAccount(QStringLiteral("cid@example.com"), QStringLiteral("cid"));
    ASSERT_EQ(api.post(QStringLiteral("/api/feature-requests"), json::object{{"message", "Dark icons"}, {"kind", "feature"}}, customer).status, 200);
    ASSERT_EQ(api.post(QStringLiteral("/api/feature-requests"), json::object{{"message", "It crashes"}, {"kind", "issue"}}, customer).status, 200);

    const Reply summary = api.get(QStringLiteral("/api/console/summary"), key);
    ASSERT_EQ(summary.status, 200);
    const auto& o = summary.json.as_object();
    // Two customers; the administrator is no customer. Without made-up plans everyone is free.
    EXPECT_EQ(o.at("tierCounts").at("total").as_int64(), 2);
    EXPECT_EQ(o.at("tierCounts").at("free").as_int64(), 2);
    EXPECT_EQ(o.at("online").as_int64(), 2);
    // One message of each kind was sent, so the total of 2 must split into one issue and one
    // feature.
    EXPECT_EQ(o.at("feedback").at("total").as_int64(), 2);
    EXPECT_EQ(o.at("feedback").at("issues").as_int64(), 1);
    EXPECT_EQ(o.at("feedback").at("features").as_int64(), 1);
    EXPECT_TRUE(o.at("errors").at("daily").is_array());

    const Reply daily = api.get(QStringLiteral("/api/console/stats/daily"), admin);
    ASSERT_EQ(daily.status, 200);
    const auto& points = daily.json.at("points").as_array();
    // The series reaches back at least 30 days even on a new server. Its oldest point therefore
    // lies before any registration and shows zero users, while the newest holds both of today's
    // signups.
    ASSERT_GE(points.size(), 30u);
    const auto& today = points.back().as_object();
    EXPECT_EQ(today.at("newSignups").as_int64(), 2);
    EXPECT_EQ(today.at("totalUsers").as_int64(), 2);
    // Without made-up purchases the field is missing, not zero. In the ConsoleDemo test every
    // point must have it, because at() throws on a missing key.
    EXPECT_FALSE(today.contains("revenue"));  // no purchases happen here
    EXPECT_EQ(points.front().at("totalUsers").as_int64(), 0);
}

class ConsoleDemo : public ::testing::Test {
protected:
    // Starts the server with made-up purchases but registers nobody, so the test has to create its
    // accounts before it moves the clock.
    void SetUp() override
    {
        server.setExtraArguments({QStringLiteral("--test-mode"), QStringLiteral("--console-demo")});
        ASSERT_TRUE(server.start()) << server.error().toStdString();
    }
    testsupport::DevServerProcess server;
    devservertest::Api api{server};
};

TEST_F(ConsoleDemo, PlansAndRevenueAreMadeUpTheSameWayEveryTime)
{
    const QByteArray admin = api.registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
    ASSERT_EQ(api.post(QStringLiteral("/api/test/admin"), json::object{{"email", "ann@example.com"}, {"isAdmin", true}}).status, 200);
    for (int i = 0; i < 15; ++i)  // registrations per address are limited to 20 an hour
        api.registerAccount(QStringLiteral("c%1@example.com").arg(i), QStringLiteral("customer%1").arg(i));
    // Some weeks on, trials have ended and renewals come in.
    ASSERT_EQ(api.post(QStringLiteral("/api/test/clock"), json::object{{"advanceSeconds", 25 * 86400}}).status, 200);

    // The administrator's token from before the clock moved still serves after these 25 days, so
    // no new login is needed here.
    const Reply first = api.get(QStringLiteral("/api/console/stats/daily"), admin);
    const Reply again = api.get(QStringLiteral("/api/console/stats/daily"), admin);
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(first.body, again.body);
    double revenue = 0;
    qint64 lastTotal = 0;
    for (const auto& p : first.json.at("points").as_array()) {
        const auto& o = p.as_object();
        revenue += o.at("revenue").to_number<double>();
        // Each day every customer is in exactly one of the four tiers, so the tiers must add up to
        // that day's users, whichever plans were made up.
        const qint64 tiers = o.at("free").as_int64() + o.at("trial").as_int64() + o.at("premium").as_int64() +
                             o.at("lifetime").as_int64();
        EXPECT_EQ(tiers, o.at("totalUsers").as_int64());
        // The points run from oldest to newest, so after the loop this holds the latest total: the
        // 15 customers, without the administrator.
        lastTotal = o.at("totalUsers").as_int64();
    }
    EXPECT_EQ(lastTotal, 15);
    EXPECT_GT(revenue, 0);

    // The summary is a separate route and must reach the same 15 as the last daily point.
    const Reply summary = api.get(QStringLiteral("/api/console/summary"), admin);
    const auto& tiers = summary.json.at("tierCounts").as_object();
    EXPECT_EQ(tiers.at("total").as_int64(), 15);
    EXPECT_EQ(tiers.at("free").as_int64() + tiers.at("trial").as_int64() + tiers.at("premium").as_int64() +
                  tiers.at("lifetime").as_int64(),
              15);
}

}  // namespace consoleRoutesTest

namespace consoleRoutesTest {

// Needs a start argument of its own and therefore runs its own server instead of using a fixture.
// The order of the two registrations is what is tested: ann gets the right by coming first, with
// no call that grants it.
TEST(ConsoleFirstAdmin, OnlyTheFirstAccountOfAnEmptyDatabaseAdministersIt)
{
    testsupport::DevServerProcess server;
    server.setExtraArguments({QStringLiteral("--first-account-admin")});
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    devservertest::Api api{server};
    const QByteArray first = api.registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
    const QByteArray second = api.registerAccount(QStringLiteral("bob@example.com"), QStringLiteral("bob"));
    EXPECT_TRUE(api.get(QStringLiteral("/api/auth/status"), first).boolean("isAdmin"));
    EXPECT_FALSE(api.get(QStringLiteral("/api/auth/status"), second).boolean("isAdmin"));
    // The gate has to agree with what the status route says about each account, so both are asked.
    EXPECT_EQ(api.get(QStringLiteral("/api/console/summary"), first).status, 200);
    EXPECT_EQ(api.get(QStringLiteral("/api/console/summary"), second).status, 403);
}

}  // namespace consoleRoutesTest

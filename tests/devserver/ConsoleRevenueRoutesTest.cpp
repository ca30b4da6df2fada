// The console's money reports of the development server: the gate, the period and cursor checks,
// the report without made-up purchases, and the made-up purchases themselves (the same every time,
// adding up across the report, the activity pages and the daily statistics).

#include "DevServerApi.h"

#include <boost/json/array.hpp>
#include <boost/json/serialize.hpp>

#include <set>

namespace consoleRevenueRoutesTest {

using devservertest::LiveServer;
using devservertest::Reply;
namespace json = boost::json;

// Adds nothing to LiveServer, so each test below registers and promotes its own accounts through
// the inherited `api`.
class ConsoleRevenueGate : public LiveServer {};

TEST_F(ConsoleRevenueGate, OnlyAnAdministratorOrALiveKeyReadsEitherReport)
{
    // This token is issued before the account is promoted, and the same token is expected to pass
    // the gate afterwards. The right is therefore looked up for the account on each request, not
    // fixed when the session begins.
    const QByteArray admin = api.registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
    ASSERT_EQ(api.post(QStringLiteral("/api/test/admin"), json::object{{"email", "ann@example.com"}, {"isAdmin", true}}).status, 200);
    const QByteArray customer = api.registerAccount(QStringLiteral("bob@example.com"), QStringLiteral("bob"));
    const Reply live = api.post(QStringLiteral("/api/test/admin-keys"), json::object{{"name", "second app"}});
    // The whole reply is kept because both parts are needed: its id to revoke the key, its text to
    // present the key afterwards.
    const Reply revoked = api.post(QStringLiteral("/api/test/admin-keys"), json::object{{"name", "old"}});
    ASSERT_EQ(api.post(QStringLiteral("/api/test/admin-keys/revoke"), json::object{{"id", revoked.integer("id")}}).status, 200);

    struct Caller {
        const char* who;
        QByteArray token;
        int status;
        const char* error;
    };
    // The two refusals differ. A valid session without the right gets 403, while a caller with no
    // valid credential, whether a revoked key or no token, gets 401.
    const Caller callers[] = {
        {"administrator", admin, 200, ""},
        {"admin key", live.text("key").toUtf8(), 200, ""},
        {"non-administrator", customer, 403, "Forbidden"},
        {"revoked key", revoked.text("key").toUtf8(), 401, "A session is required."},
        {"no one", QByteArray(), 401, "A session is required."},
    };
    // Five callers times three routes make fifteen requests. The report is asked for with and
    // without a period, so that the parameters are shown to make no difference to the gate.
    for (const Caller& c : callers)
        for (const char* route : {"/api/console/revenue", "/api/console/revenue?year=2025&month=3", "/api/console/activity"}) {
            SCOPED_TRACE(std::string(c.who) + " " + route);
            const Reply r = api.get(QString::fromLatin1(route), c.token);
            EXPECT_EQ(r.status, c.status);
            if (c.status != 200) {
                EXPECT_EQ(r.error(), QString::fromUtf8(c.error));
            }
        }
}

TEST_F(ConsoleRevenueGate, PeriodsAndCursorsOfAnyOtherShapeAreRefused)
{
    const QByteArray admin = api.registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
    ASSERT_EQ(api.post(QStringLiteral("/api/test/admin"), json::object{{"email", "ann@example.com"}, {"isAdmin", true}}).status, 200);
    struct Case {
        const char* query;
        int status;
    };
    // Year and month are valid only together, with the month from 1 to 12. A cursor is three
    // numbers joined by dots; a valid beginning does not excuse text after it, and an empty cursor
    // is refused, not taken as absent. An unreadable limit is the exception: the request is
    // answered all the same.
    const Case cases[] = {
        {"/api/console/revenue?year=2025", 400},
        {"/api/console/revenue?month=3", 400},
        {"/api/console/revenue?year=2025&month=13", 400},
        {"/api/console/revenue?year=2025&month=0", 400},
        {"/api/console/revenue?year=1999&month=1", 400},
        {"/api/console/revenue?year=20x5&month=1", 400},
        {"/api/console/revenue?year=2025&month=2", 200},
        {"/api/console/activity?cursor=1", 400},
        {"/api/console/activity?cursor=1.2.3%27%20OR%201", 400},
        {"/api/console/activity?cursor=", 400},
        {"/api/console/activity?cursor=1700000000000.12.0", 200},
        {"/api/console/activity?cursor=1700000000000.12.0&year=2025&month=12", 200},
        {"/api/console/activity?limit=abc", 200},
    };
    for (const Case& c : cases) {
        const Reply r = api.get(QString::fromLatin1(c.query), admin);
        EXPECT_EQ(r.status, c.status) << c.query;
    }
}

// A customer is registered besides the administrator, so the zeros cannot be put down to a server
// that has nobody to count.
TEST_F(ConsoleRevenueGate, WithoutMadeUpPurchasesEveryFigureIsZero)
{
    const QByteArray admin = api.registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
    ASSERT_EQ(api.post(QStringLiteral("/api/test/admin"), json::object{{"email", "ann@example.com"}, {"isAdmin", true}}).status, 200);
    api.registerAccount(QStringLiteral("bob@example.com"), QStringLiteral("bob"));
    const Reply r = api.get(QStringLiteral("/api/console/revenue"), admin);
    ASSERT_EQ(r.status, 200);
    const auto& o = r.json.as_object();
    // to_number accepts a JSON number written either as 0 or as 0.0, where as_double would throw
    // on the integer form. Money is read this way throughout, counts with as_int64.
    EXPECT_EQ(o.at("mrrEstimate").to_number<double>(), 0);
    EXPECT_EQ(o.at("activeSubscribers").at("total").as_int64(), 0);
    EXPECT_TRUE(o.at("recentActivity").as_array().empty());
    EXPECT_TRUE(o.at("revenueSeries").as_array().empty());
    EXPECT_TRUE(o.at("pendingLynkPurchases").as_array().empty());
    // With no further page the cursor field is left out altogether; it is not sent as null or as
    // an empty string.
    EXPECT_FALSE(o.contains("activityNextCursor"));
    EXPECT_TRUE(api.get(QStringLiteral("/api/console/activity"), admin).json.at("events").as_array().empty());
}

// Fifteen customers, then more than a year on: renewals, churn, refunds and every way of paying.
class ConsoleRevenueDemo : public ::testing::Test {
protected:
    // The order matters: the accounts have to exist before the clock moves, or they would have no
    // 400 days of history behind them. A failed ASSERT in here makes the framework skip the test
    // body.
    void SetUp() override
    {
        server.setExtraArguments({QStringLiteral("--test-mode"), QStringLiteral("--console-demo")});
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        admin = api.registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
        ASSERT_EQ(api.post(QStringLiteral("/api/test/admin"), json::object{{"email", "ann@example.com"}, {"isAdmin", true}}).status, 200);
        // Together with the administrator these are sixteen registrations, which stays below the
        // server's limit of 20 an hour for one address.
        for (int i = 0; i < 15; ++i)
            api.registerAccount(QStringLiteral("c%1@example.com").arg(i), QStringLiteral("customer%1").arg(i));
        ASSERT_EQ(api.post(QStringLiteral("/api/test/clock"), json::object{{"advanceSeconds", 400 * 86400}}).status, 200);
        // Only the token is new. The administrator's right belongs to the account, so it need not
        // be granted a second time.
        admin = api.login(QStringLiteral("ann@example.com"));  // the session ran out meanwhile
    }

    // Every event of the period, page after page, in the order the server gave them.
    std::vector<json::object> allEvents(const QString& period, int limit)
    {
        std::vector<json::object> events;
        const Reply first = api.get(QStringLiteral("/api/console/activity?limit=%1%2").arg(limit).arg(period), admin);
        // EXPECT is used because the ASSERT macros return without a value and so do not compile in
        // a function that returns one.
        EXPECT_EQ(first.status, 200);
        json::object page = first.json.as_object();
        // The bound keeps a cursor that never ends from hanging the test. It allows 200 pages,
        // which is 1000 events at five a page; a longer list would be cut short, and the callers'
        // comparison with the report's total would then fail.
        for (int guard = 0; guard < 200; ++guard) {
            for (const auto& e : page.at("events").as_array()) events.push_back(e.as_object());
            const auto* next = page.if_contains("nextCursor");
            if (!next) break;
            // `next` points into `page`, so the cursor is copied out here, before `page` is
            // overwritten with the following answer.
            const QString cursor = QString::fromUtf8(next->as_string().data(), qsizetype(next->as_string().size()));
            // The period is sent along with every cursor. Cursor and period are filled in by one
            // arg call, so a percent sign in the cursor could not be mistaken for a place marker.
            const Reply r = api.get(QStringLiteral("/api/console/activity?limit=%1&cursor=%2%3").arg(limit).arg(cursor, period), admin);
            EXPECT_EQ(r.status, 200);
            page = r.json.as_object();
        }
        return events;
    }

    // Declared before `api`, which is constructed from it: members are built in the order of
    // declaration and destroyed in reverse.
    testsupport::DevServerProcess server;
    devservertest::Api api{server};
    QByteArray admin;
};

TEST_F(ConsoleRevenueDemo, TheSameClockGivesTheSameReportsAndAPastMonthNeverChanges)
{
    // The server's date is worked out here from this machine's date plus the 400 days that SetUp
    // moved the clock.
    const QDate today = QDate::currentDate().addDays(400);
    // Three months back, the month is already over at the first reading, so the 20 further days
    // cannot add a day to it.
    const QDate pastMonth = today.addMonths(-3);
    const QString month = QStringLiteral("/api/console/revenue?year=%1&month=%2").arg(pastMonth.year()).arg(pastMonth.month());
    const Reply first = api.get(QStringLiteral("/api/console/revenue"), admin);
    const Reply again = api.get(QStringLiteral("/api/console/revenue"), admin);
    ASSERT_EQ(first.status, 200);
    // The raw bodies are compared, so even the order of the fields and the way numbers are written
    // must repeat.
    EXPECT_EQ(first.body, again.body);
    const Reply monthBefore = api.get(month, admin);
    ASSERT_EQ(api.post(QStringLiteral("/api/test/clock"), json::object{{"advanceSeconds", 20 * 86400}}).status, 200);
    admin = api.login(QStringLiteral("ann@example.com"));
    const Reply monthAfter = api.get(month, admin);
    ASSERT_EQ(monthAfter.status, 200);
    // Standing figures of a past month are read on its last day; only today's pending payments move.
    auto withoutPending = [](json::value v) {
        // `v` is a copy taken by value, so the replies themselves keep their pending payments.
        v.as_object().erase("pendingLynkPurchases");
        return json::serialize(v);
    };
    EXPECT_EQ(withoutPending(monthBefore.json), withoutPending(monthAfter.json));
}

TEST_F(ConsoleRevenueDemo, ReportActivityAndDailyFiguresAddUp)
{
    const Reply report = api.get(QStringLiteral("/api/console/revenue"), admin);
    ASSERT_EQ(report.status, 200);
    const auto& o = report.json.as_object();

    // A small page size makes the walk cross many page borders, which is where an event could be
    // lost or given twice.
    const std::vector<json::object> events = allEvents(QString(), 7);
    ASSERT_FALSE(events.empty());
    // Newest first, every id once.
    std::set<std::string> ids;
    for (size_t i = 0; i < events.size(); ++i) {
        ids.insert(std::string(events[i].at("id").as_string()));
        // The dates are compared as text, which follows time because they begin with year and
        // month. Equal dates are allowed, since two events may share one.
        if (i > 0) {
            EXPECT_GE(events[i - 1].at("date").as_string(), events[i].at("date").as_string());
        }
    }
    // An event repeated across two pages would make the set smaller than the list; one that was
    // dropped would show in the total on the next line.
    EXPECT_EQ(ids.size(), events.size());
    EXPECT_EQ(o.at("eventCounts").at("total").as_int64(), qint64(events.size()));

    // The first page of the report is the first page of the activity.
    const auto& recent = o.at("recentActivity").as_array();
    ASSERT_FALSE(recent.empty());
    EXPECT_EQ(recent.front().at("id"), events.front().at("id"));
    // The report carries up to 50 events itself: with 50 in all there is no cursor, with 51 there
    // is one.
    EXPECT_EQ(o.contains("activityNextCursor"), events.size() > 50);

    double gross = 0, apple = 0, lynk = 0;
    qint64 unpriced = 0, estimated = 0, converted = 0;
    // Each event lands in exactly one of the three price counts, and its amount in exactly one of
    // the two sources, where anything other than "lynk" counts as apple.
    for (const auto& e : events) {
        const double amount = e.at("amount").to_number<double>();
        gross += amount;
        (e.at("source").as_string() == "lynk" ? lynk : apple) += amount;
        // A purchase without a known price still counts as an event and keeps its original amount,
        // but adds zero to the totals.
        if (!e.at("priceKnown").as_bool()) {
            ++unpriced;
            EXPECT_EQ(amount, 0);
            EXPECT_GT(e.at("originalAmount").to_number<double>(), 0);
        } else if (e.at("priceBasis").as_string() == "estimated") {
            ++estimated;
        } else {
            ++converted;
        }
        if (e.at("source").as_string() == "lynk") {
            EXPECT_EQ(e.at("storefront").as_string(), "IDN");
            EXPECT_TRUE(e.contains("refId"));
        }
    }
    // The server may add the amounts in another order than this loop, which can change the last
    // bits of a sum. EXPECT_DOUBLE_EQ allows for that, plain equality would not.
    EXPECT_DOUBLE_EQ(o.at("periodRevenue").at("total").to_number<double>(), gross);
    EXPECT_DOUBLE_EQ(o.at("periodRevenue").at("apple").to_number<double>(), apple);
    EXPECT_DOUBLE_EQ(o.at("periodRevenue").at("lynk").to_number<double>(), lynk);
    EXPECT_DOUBLE_EQ(o.at("revenueSummary").at("grossSalesEstimate").to_number<double>(), gross);
    EXPECT_EQ(o.at("priceCoverage").at("unpriced").as_int64(), unpriced);
    EXPECT_EQ(o.at("priceCoverage").at("estimated").as_int64(), estimated);
    EXPECT_EQ(o.at("priceCoverage").at("converted").as_int64(), converted);

    double series = 0;
    for (const auto& p : o.at("revenueSeries").as_array()) series += p.at("amount").to_number<double>();
    EXPECT_DOUBLE_EQ(series, gross);

    // The daily statistics count the same sales (those of their last year).
    const Reply daily = api.get(QStringLiteral("/api/console/stats/daily"), admin);
    double dailyRevenue = 0, dailySplit = 0;
    for (const auto& p : daily.json.at("points").as_array()) {
        dailyRevenue += p.at("revenue").to_number<double>();
        dailySplit += p.at("appleRevenue").to_number<double>() + p.at("lynkRevenue").to_number<double>();
        EXPECT_DOUBLE_EQ(p.at("netSalesEstimate").to_number<double>(),
                         p.at("revenue").to_number<double>() - p.at("refundsEstimate").to_number<double>());
    }
    EXPECT_DOUBLE_EQ(dailySplit, dailyRevenue);
    // At most, not equal: the history is 400 days long, so sales from its first weeks may lie
    // before the year that the daily points cover.
    EXPECT_LE(dailyRevenue, gross);
}

TEST_F(ConsoleRevenueDemo, AMonthHoldsOnlyItsOwnDaysAndPagesThroughItsOwnEvents)
{
    // The months below are built from their first day, so addMonths never has to shorten a date to
    // fit a month, and it carries over the year: two months before January is November of the year
    // before.
    const QDate today = QDate::currentDate().addDays(400);
    // This month, a past one, and one ahead (which holds nothing).
    for (const QDate& first : {QDate(today.year(), today.month(), 1), QDate(today.year(), today.month(), 1).addMonths(-2),
                               QDate(today.year(), today.month(), 1).addMonths(2)}) {
        const QString period = QStringLiteral("&year=%1&month=%2").arg(first.year()).arg(first.month());
        SCOPED_TRACE(period.toStdString());
        // allEvents needs the leading ampersand, but here the period directly follows the question
        // mark, so mid(1) removes it.
        const Reply r = api.get(QStringLiteral("/api/console/revenue?") + period.mid(1), admin);
        ASSERT_EQ(r.status, 200);
        const QString prefix = first.toString(QStringLiteral("yyyy-MM"));
        for (const auto& p : r.json.at("revenueSeries").as_array())
            EXPECT_TRUE(QString::fromUtf8(p.at("date").as_string().data()).startsWith(prefix));
        const std::vector<json::object> events = allEvents(period, 5);
        EXPECT_EQ(r.json.at("eventCounts").at("total").as_int64(), qint64(events.size()));
        for (const auto& e : events) EXPECT_TRUE(QString::fromUtf8(e.at("date").as_string().data()).startsWith(prefix));
        // The first of the current month is never later than today, so this holds only for the
        // month ahead.
        if (first > today) {
            EXPECT_TRUE(events.empty());
        }
    }
}

}  // namespace consoleRevenueRoutesTest

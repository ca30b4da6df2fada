/*
 * Runs the console's downloads, retention and testers routes over HTTP against a real server
 * process, which each test starts with its own arguments. Setup goes through the /api/test routes,
 * which add rows, move the server's clock or switch what a console route answers. The console
 * routes are then read with an administrator's session or an admin key. A test has to call the
 * start step first, because that launches the process and fills in the tokens the requests use.
 * Expected figures are either worked out in the test from the rows it made or checked against each
 * other within one reply.
 */
#include "DevServerApi.h"

#include "model/admin/AdminRetention.h"
#include "model/admin/AdminRetentionFigures.h"
#include "platform/JsonReader.h"

#include <boost/json/array.hpp>

#include <QtCore/QDate>
#include <QtCore/QSet>

#include <algorithm>
#include <map>

namespace consoleGrowthRoutesTest {

using devservertest::Api;
using devservertest::Reply;
namespace json = boost::json;

// Decodes the UTF-8 bytes by their length, so the text needs no terminating zero. The value must
// already hold a string.
QString textOf(const json::value& v) { return QString::fromUtf8(v.as_string().data(), qsizetype(v.as_string().size())); }

// A server with an administrator (ann), a customer (bob) and an admin key; its arguments given.
class GrowthServer : public ::testing::Test {
protected:
    // Returns void because the ASSERT macros need that, so the tokens are handed to the tests
    // through the members. A failed ASSERT ends this method but not the test body that called it.
    void start(QStringList arguments)
    {
        arguments.prepend(QStringLiteral("--test-mode"));
        server.setExtraArguments(arguments);
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        // The account has to exist before it can be made an administrator, since the next call
        // finds it by its email.
        admin = api.registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
        ASSERT_EQ(api.post(QStringLiteral("/api/test/admin"), json::object{{"email", "ann@example.com"}, {"isAdmin", true}}).status, 200);
        customer = api.registerAccount(QStringLiteral("bob@example.com"), QStringLiteral("bob"));
        const Reply made = api.post(QStringLiteral("/api/test/admin-keys"), json::object{{"name", "second app"}});
        key = made.text("key").toUtf8();
        revoked = api.post(QStringLiteral("/api/test/admin-keys"), json::object{{"name", "old"}}).text("key").toUtf8();
        // The reply for the key "old" is reduced to its text, so its id is taken as the one after
        // the first key's. With the first key at id 1 this revokes id 2. It holds as long as no
        // other key is made between the two calls.
        ASSERT_EQ(api.post(QStringLiteral("/api/test/admin-keys/revoke"), json::object{{"id", made.integer("id") + 1}}).status, 200);
    }
    // Takes the server's idea of today from the last point of the daily statistics, not from this
    // machine's clock, which falls behind once a test has advanced the server. It needs the
    // administrator's token, so start must have run.
    QDate today()
    {
        const Reply daily = api.get(QStringLiteral("/api/console/stats/daily"), admin);
        return QDate::fromString(textOf(daily.json.at("points").as_array().back().at("date")), Qt::ISODate);
    }
    void advanceDays(int days)
    {
        // The factor is widened to 64 bits before the multiplication. 11 days become 950400
        // seconds.
        ASSERT_EQ(api.post(QStringLiteral("/api/test/clock"), json::object{{"advanceSeconds", qint64(days) * 86400}}).status, 200);
    }

    // Declared before the Api that is built from it, as members are constructed in order of
    // declaration and destroyed in reverse.
    testsupport::DevServerProcess server;
    Api api{server};
    QByteArray admin, customer, key, revoked;
};

// A known session without the right gets 403, while a revoked key or no token at all gets 401.
// Each route is then asked with the live key, which shows that the refusals came from the caller
// and not from the request.
TEST_F(GrowthServer, EveryRouteIsBehindTheGate)
{
    start({QStringLiteral("--console-demo")});
    struct Route {
        QByteArray method;
        const char* path;
        QByteArray body;
    };
    // The two POSTs and the DELETE name the same tester, id 1, which the demo data supplies. The
    // DELETE stands last so that the row is still there when the key's round reaches the POSTs.
    const Route routes[] = {
        {"GET", "/api/console/downloads?days=30", {}},
        {"GET", "/api/console/retention", {}},
        {"GET", "/api/console/testers?limit=200", {}},
        {"POST", "/api/console/testers/added", R"({"ids": [1]})"},
        {"POST", "/api/console/testers/email", R"({"ids": [1]})"},
        {"DELETE", "/api/console/testers/1", {}},
    };
    struct Caller {
        const char* who;
        QByteArray token;
        int status;
        const char* error;
    };
    const Caller callers[] = {
        {"non-administrator", customer, 403, "Forbidden"},
        {"revoked key", revoked, 401, "A session is required."},
        {"no one", {}, 401, "A session is required."},
    };
    for (const Caller& c : callers)
        for (const Route& r : routes) {
            SCOPED_TRACE(std::string(c.who) + " " + r.path);
            const Reply reply = api.send(r.method, QString::fromLatin1(r.path), r.body, c.token);
            EXPECT_EQ(reply.status, c.status);
            EXPECT_EQ(reply.error(), QString::fromUtf8(c.error));
        }
    for (const Route& r : routes) {
        SCOPED_TRACE(r.path);
        EXPECT_EQ(api.send(r.method, QString::fromLatin1(r.path), r.body, key).status, 200);
    }
}

TEST_F(GrowthServer, DownloadsAreTheGeneratorsForTheAskedRange)
{
    start({QStringLiteral("--console-demo")});
    struct Bad {
        const char* query;
    };
    // The range must be one of the offered values, so 8 days is refused, and "All" fails where
    // "all" is accepted below. A country, when given, has to be two letters: three letters, a
    // digit or nothing after the equals sign are all refused.
    for (const char* query : {"", "?days=8", "?days=All", "?days=30&country=IDN", "?days=30&country=1D", "?days=30&country="}) {
        SCOPED_TRACE(query);
        EXPECT_EQ(api.get(QStringLiteral("/api/console/downloads") + QString::fromLatin1(query), admin).status, 400);
    }

    // The store's reports are read at 06:00 UTC, up to the day before; that reading is never after
    // the server's clock.
    const QDateTime now = QDateTime::fromString(
        api.post(QStringLiteral("/api/test/clock"), json::object{{"advanceSeconds", 0}}).text("now"), Qt::ISODate);
    // Going back six hours moves the change of day to 06:00. At 05:30 on the 10th this gives 23:30
    // on the 9th, so the last reading was on the 9th and covers up to the 8th. At 06:00 on the
    // 10th it gives the 10th, and the reports reach the 9th.
    const QDate readOn = now.addSecs(-6 * 3600).date();
    const QDate lastReport = readOn.addDays(-1);
    struct Case {
        const char* days;
        qint64 rangeDays;
    };
    // The reply gives the range "all" as 0 days, which the length check below uses to pick its
    // second branch.
    for (const Case c : {Case{"7", 7}, Case{"30", 30}, Case{"365", 365}, Case{"all", 0}}) {
        SCOPED_TRACE(c.days);
        const Reply r = api.get(QStringLiteral("/api/console/downloads?days=") + QString::fromLatin1(c.days), admin);
        ASSERT_EQ(r.status, 200);
        // Two identical requests must give the same bytes, so the made-up figures may not change
        // from call to call.
        EXPECT_EQ(r.body, api.get(QStringLiteral("/api/console/downloads?days=") + QString::fromLatin1(c.days), admin).body);
        const auto& o = r.json.as_object();
        EXPECT_TRUE(o.at("configured").as_bool());
        EXPECT_EQ(o.at("range").at("days").as_int64(), c.rangeDays);
        EXPECT_EQ(textOf(o.at("lastReportDate")), lastReport.toString(Qt::ISODate));
        EXPECT_EQ(textOf(o.at("updatedAt")), readOn.toString(Qt::ISODate) + QStringLiteral("T06:00:00Z"));
        const auto& daily = o.at("daily").as_array();
        const QDate first = QDate::fromString(textOf(o.at("firstReportDate")), Qt::ISODate);
        // A fixed range has one entry for each day asked for. For "all" both ends count, hence the
        // added 1: a first report on the 1st and a last on the 3rd are 2 days apart but give 3
        // entries.
        EXPECT_EQ(qint64(daily.size()), c.rangeDays ? c.rangeDays : first.daysTo(lastReport) + 1);
        // The days, the countries and the apps tell the same totals.
        std::map<std::string, qint64> byDay, byCountry;
        // Sums each app's downloads over the days, keyed by its id. The loop over the countries
        // does the same, so that each app's own figure can be compared with two independent sums.
        for (const auto& d : daily)
            for (const auto& [app, n] : d.at("downloads").as_object()) byDay[std::string(app)] += n.as_int64();
        qint64 countryTotal = 0;
        for (const auto& country : o.at("countries").as_array()) {
            for (const auto& [app, n] : country.at("downloads").as_object()) byCountry[std::string(app)] += n.as_int64();
            countryTotal += country.at("total").as_int64();
        }
        qint64 appTotal = 0;
        for (const auto& app : o.at("apps").as_array()) {
            const std::string id(app.at("appleId").as_string());
            // Looking up an id the days never mentioned yields 0, so an app without downloads in
            // the range still passes, and one that claims some fails.
            EXPECT_EQ(app.at("downloads").as_int64(), byDay[id]) << id;
            EXPECT_EQ(app.at("downloads").as_int64(), byCountry[id]) << id;
            EXPECT_GE(app.at("allTimeDownloads").as_int64(), app.at("downloads").as_int64());
            appTotal += app.at("downloads").as_int64();
        }
        // The comparisons by app start from the apps list and would miss an app that appears under
        // the countries alone. Its downloads would make the country total larger than the app
        // total here.
        EXPECT_EQ(countryTotal, appTotal);
        // Without this, a reply full of zeros would satisfy the sums above.
        EXPECT_GT(appTotal, 0);
    }

    // One country, as the country sheet asks for it (the code in either case).
    const Reply id = api.get(QStringLiteral("/api/console/downloads?days=90&country=id"), admin);
    ASSERT_EQ(id.status, 200);
    EXPECT_EQ(textOf(id.json.at("country")), QStringLiteral("ID"));
    const auto& countries = id.json.at("countries").as_array();
    ASSERT_EQ(countries.size(), 1u);
    EXPECT_EQ(textOf(countries[0].at("country")), QStringLiteral("ID"));
}

// The modes are set one after another on the same server, each replacing the one before. The path
// and the caller stay the same, so a different answer comes from the mode.
TEST_F(GrowthServer, TestSwitchesSyncingNotConfiguredAndNotOffered)
{
    start({QStringLiteral("--console-demo")});
    const QString path = QStringLiteral("/api/console/downloads?days=7");
    // The number counts reads, not seconds: the next two replies say they are syncing and the
    // third does not.
    ASSERT_EQ(api.post(QStringLiteral("/api/test/console/downloads"), json::object{{"mode", "report"}, {"syncing", 2}}).status, 200);
    QList<bool> syncing;
    for (int i = 0; i < 3; ++i) syncing.append(api.get(path, admin).json.at("syncing").as_bool());
    // The inner parentheses keep the commas of the list from being read as separate macro
    // arguments.
    EXPECT_EQ(syncing, (QList<bool>{true, true, false}));

    ASSERT_EQ(api.post(QStringLiteral("/api/test/console/downloads"), json::object{{"mode", "notConfigured"}}).status, 200);
    const Reply empty = api.get(path, admin);
    EXPECT_FALSE(empty.json.at("configured").as_bool());
    // The unconfigured reply still carries the daily list, with no entries, so a reader needs no
    // special case for a missing member.
    EXPECT_TRUE(empty.json.at("daily").as_array().empty());

    ASSERT_EQ(api.post(QStringLiteral("/api/test/console/downloads"), json::object{{"mode", "notFound"}}).status, 200);
    const Reply gone = api.get(path, admin);
    EXPECT_EQ(gone.status, 404);
    EXPECT_EQ(gone.error(), QStringLiteral("Not Found"));
    EXPECT_EQ(api.get(path, customer).status, 403);  // the gate still comes first
}

// Having no report source is a normal answer with status 200 and configured set to false, not an
// error.
TEST_F(GrowthServer, WithoutMadeUpDataThereIsNoStoreReport)
{
    start({});
    const Reply r = api.get(QStringLiteral("/api/console/downloads?days=30"), admin);
    ASSERT_EQ(r.status, 200);
    EXPECT_FALSE(r.json.at("configured").as_bool());
}

// Asked with the admin key, which is created by name and not for an account. A 404, rather than
// 401 or 403, shows that the caller was let through and the route itself is not offered.
TEST_F(GrowthServer, AServerWithoutAccountsOffersNoRetention)
{
    start({QStringLiteral("--no-accounts")});
    const Reply r = api.get(QStringLiteral("/api/console/retention"), key);
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.error(), QStringLiteral("Not Found"));
}

// A population over five weeks with visits after sign-up, and the same figures worked out here
// from the rows this test made.
TEST_F(GrowthServer, RetentionAddsUpTheAccountsAndTheDaysTheyVisited)
{
    // Started without demo data, so the accounts counted are bob and the twelve made below.
    start({});
    struct Person {
        QString email;
        QDate created;
        QList<int> visits;  // days after sign-up
        bool signedOut = false;
    };
    // bob (registered by start) signs up first, without visits of his own beyond his session.
    QList<Person> people;
    // Days after sign-up on which a person visits. Twelve people take the eight patterns in turn,
    // so the first four are used twice: person 8, the last of batch 2, gets the empty one again.
    const QList<QList<int>> patterns = {{}, {0}, {1}, {0, 3}, {8}, {2, 20}, {31}, {0, 1, 7, 29}};
    const QDate bobDay = today();
    // With D as bob's day, the batches sign up on D, D+3, D+14 and D+25, and the clock ends at
    // D+36. The four batches are then 36, 33, 22 and 11 days old, so some accounts are past the
    // 30-day checkpoint and others are not.
    for (int batch = 0; batch < 4; ++batch) {
        // Read again for each batch, because the clock has moved since the last one. These calls
        // also use the administrator's session at least every 11 days, well within the 30 idle
        // days that end one.
        const QDate day = today();
        for (int i = 0; i < 3; ++i) {
            Person p;
            p.email = QStringLiteral("p%1x%2@example.com").arg(batch).arg(i);
            p.created = day;
            p.visits = patterns[(batch * 3 + i) % patterns.size()];
            api.registerAccount(p.email, QStringLiteral("p%1x%2").arg(batch).arg(i));
            people.append(p);
        }
        advanceDays(batch == 0 ? 3 : 11);
    }
    const QDate now = today();
    for (const Person& p : people) {
        json::array days;
        // Visits that would lie in the future are left out, and the expected figures below skip
        // them by the same test. Offset 31 in the batch of D+14 falls on D+45, nine days after the
        // final D+36.
        for (int offset : p.visits)
            if (p.created.addDays(offset) <= now) days.push_back(json::string(p.created.addDays(offset).toString(Qt::ISODate).toStdString()));
        ASSERT_EQ(api.post(QStringLiteral("/api/test/visit-days"), json::object{{"email", p.email.toStdString()}, {"days", days}}).status, 200);
    }

    // Worked out here: sessions idle for 30 days have ended, so only the visit rows count for them.
    Person bob{QStringLiteral("bob@example.com"), bobDay, {}};
    people.prepend(bob);
    qint64 week = 0, month = 0, quiet = 0, never = 0, activeToday = 0, cameBack = 0, cameBackActive = 0, last30 = 0;
    qint64 eligible[3] = {}, returned[3] = {}, stillEligible = 0, still = 0;
    std::map<QString, std::array<qint64, 3>> cohorts;
    const int checkpoints[] = {1, 7, 30};
    for (const Person& p : people) {
        std::optional<QDate> last;
        for (int offset : p.visits)
            if (p.created.addDays(offset) <= now) last = std::max(last.value_or(QDate()), p.created.addDays(offset));
        // An account younger than 30 days still has the session from its registration, which
        // counts as activity on the sign-up day. So a person of D+14 without visits was last
        // active on D+14, while one of D without visits has no activity at all.
        if (p.created.daysTo(now) < 30) last = std::max(last.value_or(p.created), p.created);  // its session
        // Seven days with today included, so the earliest day that counts is six days back.
        const bool activeWeek = last && *last >= now.addDays(-6);
        // Each person falls into exactly one of the four groups, so together they add up to the
        // number of people. Exactly 30 days ago is already quiet: the person of D+3 who visited on
        // offsets 0 and 3 was last seen on D+6, and D+36 less 30 is D+6.
        if (!last) ++never;
        else if (activeWeek) ++week;
        else if (*last > now.addDays(-30)) ++month;
        else ++quiet;
        if (last && *last == now) ++activeToday;
        if (p.created >= now.addDays(-29)) ++last30;
        // A checkpoint counts just those whose account is old enough to have reached it. At day 30
        // these are bob and the first two batches, 7 people; at days 1 and 7 it is all 13.
        // Returned means last active on that day or later, so a visit on day 8 also counts for day
        // 7.
        for (int k = 0; k < 3; ++k)
            if (p.created.addDays(checkpoints[k]) <= now) {
                ++eligible[k];
                if (last && *last >= p.created.addDays(checkpoints[k])) ++returned[k];
            }
        if (p.created <= now.addDays(-7)) {
            ++stillEligible;
            still += activeWeek ? 1 : 0;
        }
        // Activity on the sign-up day alone is not coming back; it takes a later day.
        const bool back = last && *last > p.created;
        cameBack += back ? 1 : 0;
        cameBackActive += back && activeWeek ? 1 : 0;
        // Moves the sign-up day back to the Monday of its week, as dayOfWeek runs from 1 for
        // Monday to 7 for Sunday. A Thursday goes back 3 days and a Sunday 6.
        auto& c = cohorts[p.created.addDays(1 - p.created.dayOfWeek()).toString(Qt::ISODate)];
        ++c[0];
        c[1] += back ? 1 : 0;
        c[2] += activeWeek ? 1 : 0;
    }

    const Reply r = api.get(QStringLiteral("/api/console/retention"), admin);
    ASSERT_EQ(r.status, 200) << r.body.toStdString();
    const auto& o = r.json.as_object();
    // 13 here: bob and the twelve of the batches.
    EXPECT_EQ(o.at("users").as_int64(), qint64(people.size()));  // the administrator is no customer
    EXPECT_EQ(o.at("signedUpLast30Days").as_int64(), last30);
    EXPECT_EQ(o.at("activeToday").as_int64(), activeToday);
    const auto& activity = o.at("activity").as_object();
    EXPECT_EQ(activity.at("week").as_int64(), week);
    EXPECT_EQ(activity.at("month").as_int64(), month);
    EXPECT_EQ(activity.at("quiet").as_int64(), quiet);
    EXPECT_EQ(activity.at("never").as_int64(), never);
    const auto& curve = o.at("cameBack").as_array();
    ASSERT_EQ(curve.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(checkpoints[k]);
        EXPECT_EQ(curve[k].at("days").as_int64(), checkpoints[k]);
        EXPECT_EQ(curve[k].at("eligible").as_int64(), eligible[k]);
        EXPECT_EQ(curve[k].at("count").as_int64(), returned[k]);
    }
    EXPECT_EQ(o.at("stillActive").at("eligible").as_int64(), stillEligible);
    EXPECT_EQ(o.at("stillActive").at("count").as_int64(), still);
    EXPECT_EQ(o.at("funnel").at("signedUp").as_int64(), qint64(people.size()));
    EXPECT_EQ(o.at("funnel").at("cameBack").as_int64(), cameBack);
    EXPECT_EQ(o.at("funnel").at("cameBackActive").as_int64(), cameBackActive);
    std::map<QString, std::array<qint64, 3>> served;
    for (const auto& c : o.at("cohorts").as_array()) {
        const QString start = textOf(c.at("weekStart"));
        EXPECT_EQ(QDate::fromString(start, Qt::ISODate).dayOfWeek(), 1) << start.toStdString();
        served[start] = {c.at("users").as_int64(), c.at("cameBack").as_int64(), c.at("activeWeek").as_int64()};
    }
    // Comparing whole maps also catches a week that is missing from the reply or one that has no
    // sign-ups.
    EXPECT_EQ(served, cohorts);
    EXPECT_GT(quiet + month, 0);  // the population reaches every kind of visitor
    EXPECT_GT(never, 0);
}

// Follows three testers through the list, the added mark, the email and the deletion. The steps
// build on each other: a tester is mailed only once marked as added, and the counts near the end
// rely on each earlier call.
TEST_F(GrowthServer, TestersPageAndTheirActions)
{
    start({});
    QList<qint64> ids;
    for (const char* email : {"a@mail.test", "b@mail.test", "c@mail.test"}) {
        const Reply made = api.post(QStringLiteral("/api/test/testers"), json::object{{"email", email}, {"name", "Tester"}});
        ASSERT_EQ(made.status, 200);
        ids.append(made.integer("id"));
    }
    // Two of the three rows fit, so this reply has to carry a cursor and the next one must not.
    const Reply first = api.get(QStringLiteral("/api/console/testers?limit=2"), admin);
    ASSERT_EQ(first.status, 200);
    const auto& page = first.json.at("testers").as_array();
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0].at("id").as_int64(), ids[2]);  // newest first
    EXPECT_EQ(textOf(page[0].at("status")), QStringLiteral("new"));
    const qint64 cursor = first.integer("nextCursor");
    const Reply second = api.get(QStringLiteral("/api/console/testers?limit=2&cursor=") + QString::number(cursor), admin);
    EXPECT_EQ(second.json.at("testers").as_array().size(), 1u);
    EXPECT_EQ(second.member("nextCursor"), nullptr);
    // A cursor of 0 is refused here as text is, so the first page is asked for by leaving the
    // cursor out.
    for (const char* bad : {"?limit=x", "?cursor=0", "?cursor=abc"})
        EXPECT_EQ(api.get(QStringLiteral("/api/console/testers") + QString::fromLatin1(bad), admin).status, 400) << bad;

    // At most 500 ids, whole numbers only.
    json::array tooMany;
    for (int i = 1; i <= 501; ++i) tooMany.push_back(i);
    EXPECT_EQ(api.post(QStringLiteral("/api/console/testers/added"), json::object{{"ids", tooMany}}, admin).status, 400);
    EXPECT_EQ(api.post(QStringLiteral("/api/console/testers/added"), json::object{{"ids", json::array{"1"}}}, admin).status, 400);
    EXPECT_EQ(api.post(QStringLiteral("/api/console/testers/added"), json::object{{"ids", json::array{}}}, admin).status, 400);

    // The first id is given twice and counted once, hence 2. The third is left out on purpose, so
    // that it stays new and the email call has someone to skip.
    const Reply added = api.post(QStringLiteral("/api/console/testers/added"), json::object{{"ids", json::array{ids[0], ids[1], ids[0]}}}, admin);
    EXPECT_EQ(added.integer("updated"), 2);
    // Makes mail to the second tester fail, so the call below meets its three outcomes at once:
    // the first is emailed, the second fails and the third is skipped. The reply is still 200.
    ASSERT_EQ(api.post(QStringLiteral("/api/test/testers/failing"), json::object{{"ids", json::array{ids[1]}}}).status, 200);
    const Reply mailed = api.post(QStringLiteral("/api/console/testers/email"), json::object{{"ids", json::array{ids[0], ids[1], ids[2]}}}, admin);
    ASSERT_EQ(mailed.status, 200);
    EXPECT_EQ(mailed.integer("emailed"), 1);
    EXPECT_EQ(mailed.json.at("failed").as_array(), (json::array{ids[1]}));
    EXPECT_EQ(mailed.json.at("skipped").as_array(), (json::array{ids[2]}));  // not added yet
    const Reply outbox = api.get(QStringLiteral("/api/test/outbox?to=a%40mail.test"));
    ASSERT_EQ(outbox.json.at("mail").as_array().size(), 1u);
    EXPECT_EQ(textOf(outbox.json.at("mail").as_array()[0].at("kind")), QStringLiteral("tester-install"));

    const Reply after = api.get(QStringLiteral("/api/console/testers"), admin);
    const auto& stats = after.json.at("stats").as_object();
    // New and added make up the total, 1 + 2 = 3. Emailed counts within added: the tester whose
    // mail failed stays added without being emailed.
    EXPECT_EQ(stats.at("total").as_int64(), 3);
    EXPECT_EQ(stats.at("new").as_int64(), 1);
    EXPECT_EQ(stats.at("added").as_int64(), 2);
    EXPECT_EQ(stats.at("emailed").as_int64(), 1);
    EXPECT_EQ(api.get(QStringLiteral("/api/console/summary"), admin).json.at("testers").at("new").as_int64(), 1);

    EXPECT_EQ(api.del(QStringLiteral("/api/console/testers/") + QString::number(ids[2]), admin).status, 200);
    // Deleting the same tester again finds no row, so it is a 404 and not a silent success.
    EXPECT_EQ(api.del(QStringLiteral("/api/console/testers/") + QString::number(ids[2]), admin).status, 404);
    EXPECT_EQ(api.get(QStringLiteral("/api/console/testers"), admin).json.at("testers").as_array().size(), 2u);
}

// Countries come most active first and storefronts most buyers first: the console takes the first
// of each as the leader (the activity card's scale, the insight's storefront).
TEST_F(GrowthServer, RetentionListsItsCountriesAndStorefrontsMostFirst)
{
    // 600 accounts, so that both lists have at least three entries and the storefronts differ in
    // their number of buyers.
    start({QStringLiteral("--console-demo"), QStringLiteral("--console-demo-accounts"), QStringLiteral("600")});
    const Reply r = api.get(QStringLiteral("/api/console/retention"), key);
    ASSERT_EQ(r.status, 200);
    const auto countries = r.json.at("countries").as_array();
    const auto storefronts = r.json.at("buyerStorefronts").as_array();
    ASSERT_GE(countries.size(), 3u);
    ASSERT_GE(storefronts.size(), 3u);
    for (size_t i = 1; i < countries.size(); ++i) {
        const auto& before = countries[i - 1].as_object();
        const auto& after = countries[i].as_object();
        EXPECT_GE(before.at("activeWeek").as_int64(), after.at("activeWeek").as_int64()) << "country " << i;
    }
    // The sum and the largest count are kept for the insight's text, checked at the end.
    qint64 buyers = 0, most = 0;
    for (size_t i = 0; i < storefronts.size(); ++i) {
        const qint64 n = storefronts[i].at("buyers").as_int64();
        if (i > 0) {
            EXPECT_GE(storefronts[i - 1].at("buyers").as_int64(), n) << "storefront " << i;
        }
        buyers += n;
        most = std::max(most, n);
    }
    // If every storefront had the same count, any order would pass the comparisons above.
    ASSERT_GT(most, storefronts.back().at("buyers").as_int64()) << "the demo's buyers should not all tie";

    // The retention page's insight names the storefront with most buyers.
    const auto report = pennrook::platform::decodeJson<pennrook::model::admin::AdminRetention>(r.body);
    ASSERT_TRUE(report.has_value());
    // Advancing by 0 seconds reads the server's clock without moving it, so the insights are
    // worked out for the server's present.
    const QDateTime now = QDateTime::fromString(
        api.post(QStringLiteral("/api/test/clock"), json::object{{"advanceSeconds", 0}}).text("now"), Qt::ISODate);
    QString countriesInsight;
    for (const auto& insight : pennrook::model::admin::adminRetentionInsights(*report, now))
        if (insight.head.startsWith(QStringLiteral("Active in "))) countriesInsight = insight.body;
    // With 40 buyers in the leading storefront and 100 in total, the text has to contain " (40 of
    // 100).". If no insight has the expected heading, the string stays empty and this fails.
    EXPECT_TRUE(countriesInsight.contains(QStringLiteral(" (%1 of %2).").arg(most).arg(buyers))) << countriesInsight.toStdString();
}

// The demo's testers are in different states, with some new and some already emailed, so the page
// has both to show.
TEST_F(GrowthServer, MadeUpSignUpsComeWithTheDemo)
{
    start({QStringLiteral("--console-demo")});
    const Reply r = api.get(QStringLiteral("/api/console/testers"), admin);
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.json.at("stats").at("total").as_int64(), 30);
    EXPECT_GT(r.json.at("stats").at("new").as_int64(), 0);
    EXPECT_GT(r.json.at("stats").at("emailed").as_int64(), 0);
}

}  // namespace consoleGrowthRoutesTest

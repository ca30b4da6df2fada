/*
 * Checks how a live dev server takes in heartbeats, error reports and feature requests, and what
 * it keeps of them. Requests go in through the app's routes, and the stored result is read back
 * through the session list, test routes or the admin error log. The clock is moved forward to test
 * session use and the hourly and daily limits, so the number and order of accepted requests matter
 * in those tests. One test works without the fixture, because it stops the server, writes rows
 * into its SQLite file and starts it again on the same data.
 */
#include "DevServerApi.h"

#include "model/admin/AdminDisplay.h"
#include "model/admin/AdminInbox.h"
#include "platform/JsonReader.h"

#include <boost/json/array.hpp>

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

#include <gtest/gtest.h>

namespace reportRoutesTest {

namespace json = boost::json;
using devservertest::Reply;

namespace {

class ReportRoutes : public devservertest::LiveServer {
protected:
    void SetUp() override
    {
        LiveServer::SetUp();
        ann = api.registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
    }

    Reply feedback(const json::value& body) { return api.post(QStringLiteral("/api/feature-requests"), body, ann); }

    QByteArray ann;
};

}  // namespace

TEST_F(ReportRoutes, HeartbeatMarksTheSessionAsUsed)
{
    const QByteArray laptop = api.login(QStringLiteral("ann"), devservertest::Api::passwordFor(), QStringLiteral("LAPTOP"),
                                        QStringLiteral("Laptop"));
    // The clock moves between login and heartbeat, so the session's created and last used times
    // lie at least 10800 seconds apart only if the heartbeat was recorded.
    advanceClock(3 * 3600);
    EXPECT_EQ(api.postEmpty(QStringLiteral("/api/heartbeat"), laptop).body, QByteArray(R"({"ok":true})"));
    EXPECT_EQ(api.postEmpty(QStringLiteral("/api/heartbeat"), "dead").status, 401);

    const Reply list = api.get(QStringLiteral("/api/auth/sessions"), ann);
    bool seen = false;
    for (const auto& item : list.member("sessions")->as_array()) {
        const auto& s = item.as_object();
        // Other sessions in Ann's list, such as the one asking, are skipped. Without the seen
        // flag, a list lacking the laptop would pass with nothing checked.
        if (s.at("deviceName").as_string() != "Laptop") continue;
        seen = true;
        // Used three hours after it was created.
        const auto created = QDateTime::fromString(QString::fromUtf8(s.at("createdAt").as_string().c_str()), Qt::ISODate);
        const auto used = QDateTime::fromString(QString::fromUtf8(s.at("lastUsedAt").as_string().c_str()), Qt::ISODate);
        EXPECT_GE(created.secsTo(used), 3 * 3600);
    }
    EXPECT_TRUE(seen) << list.body.constData();
}

TEST_F(ReportRoutes, ErrorReportsAreKeptWithOrWithoutASession)
{
    const json::object report{{"source", "macos-auth"},
                              {"message", "Sign-in failed (password): NSURLErrorDomain -1009 /api/auth/login"},
                              {"context", json::object{{"method", "password"}, {"appVersion", "1.0.0"}}}};
    EXPECT_EQ(api.post(QStringLiteral("/api/errors"), report).body, QByteArray(R"({"ok":true})"));
    EXPECT_EQ(api.post(QStringLiteral("/api/errors"), report, ann).status, 200);
    // A token that is sent must be alive, or the app would never learn its session ended.
    EXPECT_EQ(api.post(QStringLiteral("/api/errors"), report, "dead").status, 401);

    struct Bad {
        const char* what;
        json::value body;
    };
    const Bad bad[] = {
        {"no message", json::object{{"source", "x"}, {"context", json::object{}}}},
        {"context not an object", json::object{{"source", "x"}, {"message", "m"}, {"context", "text"}}},
        {"context value not text", json::object{{"source", "x"}, {"message", "m"}, {"context", json::object{{"n", 1}}}}},
    };
    for (const Bad& b : bad) {
        const Reply r = api.post(QStringLiteral("/api/errors"), b.body);
        EXPECT_EQ(r.status, 400) << b.what;
        EXPECT_EQ(r.error(), QStringLiteral("Invalid body.")) << b.what;
    }
    const Reply huge = api.post(QStringLiteral("/api/errors"),
                                json::object{{"source", "x"}, {"message", std::string(70 * 1024, 'a')}});
    EXPECT_EQ(huge.status, 413);
    EXPECT_EQ(huge.error(), QStringLiteral("Request too large"));

    const Reply stored = api.get(QStringLiteral("/api/test/error-reports"));
    const auto& reports = stored.member("reports")->as_array();
    // Of the posts above only the first two may leave a row: the dead token, the three bad bodies
    // and the oversized message must not. The list runs oldest first, so index 0 is the report
    // without a session and index 1 is Ann's.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[0].as_object().at("accountId").is_null());
    EXPECT_EQ(reports[1].as_object().at("accountId").as_int64(), api.get(QStringLiteral("/api/auth/status"), ann).integer("id"));
    EXPECT_EQ(reports[0].as_object().at("message"), report.at("message"));
    EXPECT_EQ(reports[0].as_object().at("context"), report.at("context"));
    EXPECT_EQ(reports[0].as_object().at("platform").as_string(), "macos");
}

// Whatever an app calls its report, the error log keeps it as a client's, counts it among the apps'
// reports and labels it as one; a report posted here never passes for the server's own.
TEST_F(ReportRoutes, EveryPostedReportIsAClientReportInTheErrorLog)
{
    const Reply made = api.post(QStringLiteral("/api/test/admin-keys"), json::object{{"name", "log"}});
    const QByteArray key = made.text("key").toUtf8();
    const struct {
        const char* sent;
        // The kept name gains the prefix unless it is exactly "client" or already starts with
        // "client:". Case matters, so "Client:ios" becomes "client:Client:ios".
        const char* kept;
    } cases[] = {
        {"macos-auth", "client:macos-auth"}, {"client:ios", "client:ios"}, {"client", "client"},
        {"server", "client:server"},         {"Client:ios", "client:Client:ios"},
    };
    for (const auto& c : cases)
        ASSERT_EQ(api.post(QStringLiteral("/api/errors"), json::object{{"source", c.sent}, {"message", "Sync failed"}}, ann).status, 200)
            << c.sent;
    const Reply log = api.get(QStringLiteral("/api/console/error-log"), key);
    ASSERT_EQ(log.status, 200);
    const auto entries = pennrook::platform::decodeJson<pennrook::model::admin::AdminErrorResponse>(log.body);
    ASSERT_TRUE(entries) << log.body.constData();
    ASSERT_EQ(entries->errors.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // With five cases, case 0 is looked up at index 4 and case 4 at index 0. The size was
        // asserted before, so the index stays in range.
        const auto& entry = entries->errors[qsizetype(std::size(cases) - 1 - i)];  // newest first
        EXPECT_EQ(entry.source, QString::fromLatin1(cases[i].kept)) << cases[i].sent;
        EXPECT_NE(pennrook::model::admin::adminErrorSourceLabel(entry.source), QStringLiteral("Server")) << cases[i].sent;
    }
    ASSERT_TRUE(entries->stats);
    EXPECT_EQ(entries->stats->client, qint64(std::size(cases)));
}

// A data folder from before: the apps' reports kept as they named them read as clients' now; the
// server's own stay the server's.
TEST(ReportRoutesKept, ReportsKeptBeforeReadAsTheAppsOnTheNextStart)
{
    // The first start leaves a database with its tables in the data folder; the server is then
    // stopped before the test opens that file itself.
    testsupport::DevServerProcess server;
    server.setExtraArguments({QStringLiteral("--test-mode")});
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    server.stop();
    {
        // Qt wants no QSqlDatabase or QSqlQuery object left for a connection when it is removed,
        // so db and insert live in this block and are gone before removeDatabase.
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kept"));
        db.setDatabaseName(server.dataDir() + QStringLiteral("/devserver.sqlite"));
        ASSERT_TRUE(db.open());
        QSqlQuery insert(db);
        // All three rows share one created_at, so their time cannot tell them apart; the list
        // expected at the end is the reverse of this insertion order.
        for (const char* source : {"macos-auth", "server", "client:ios"})
            ASSERT_TRUE(insert.exec(QStringLiteral("INSERT INTO error_reports(source, message, context, created_at) "
                                                   "VALUES('%1', 'm', '{}', '2025-01-01T00:00:00Z')")
                                        .arg(QLatin1String(source))));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("kept"));
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    devservertest::Api api(server);
    const QByteArray key = api.post(QStringLiteral("/api/test/admin-keys"), json::object{{"name", "log"}}).text("key").toUtf8();
    const Reply log = api.get(QStringLiteral("/api/console/error-log"), key);
    QStringList sources;
    for (const auto& e : log.member("errors")->as_array()) sources << QString::fromUtf8(e.as_object().at("source").as_string().c_str());
    // Of the three rows, the unprefixed macos-auth is the one that reads differently. A stored
    // "server" stays as it is, whereas a posted "server" is kept as "client:server".
    EXPECT_EQ(sources, (QStringList{"client:ios", "server", "client:macos-auth"}));
}

TEST_F(ReportRoutes, FeatureRequestsAreTrimmedCheckedAndLimitedPerDay)
{
    const Reply sent = feedback(json::object{{"message", "  Dark mode for charts\n"}, {"kind", "feature"}});
    ASSERT_EQ(sent.status, 200) << sent.body.constData();
    EXPECT_TRUE(sent.boolean("ok"));
    EXPECT_EQ(feedback(json::object{{"message", "Crash on start"}, {"kind", "issue"}}).status, 200);

    struct Refusal {
        const char* what;
        json::value body;
        int status;
        QString error;
    };
    const Refusal refusals[] = {
        {"blank", json::object{{"message", " \n "}, {"kind", "feature"}}, 400, QStringLiteral("Message is required.")},
        {"too long", json::object{{"message", std::string(2001, 'x')}, {"kind", "issue"}}, 400,
         QStringLiteral("Message must be 2000 characters or fewer.")},
        {"unknown kind", json::object{{"message", "m"}, {"kind", "praise"}}, 400, QStringLiteral("Invalid body.")},
        {"no kind", json::object{{"message", "m"}}, 400, QStringLiteral("Invalid body.")},
    };
    for (const Refusal& r : refusals) {
        const Reply reply = feedback(r.body);
        EXPECT_EQ(reply.status, r.status) << r.what;
        EXPECT_EQ(reply.error(), r.error) << r.what;
    }
    // 2000 characters pass where 2001 failed above, which fixes the limit. This is also the third
    // accepted request, which the counts below rely on.
    EXPECT_EQ(feedback(json::object{{"message", std::string(2000, 'x')}, {"kind", "issue"}}).status, 200);
    EXPECT_EQ(api.post(QStringLiteral("/api/feature-requests"), json::object{{"message", "m"}, {"kind", "issue"}}).status, 401);

    const Reply stored = api.get(QStringLiteral("/api/test/feature-requests"));
    const auto& requests = stored.member("requests")->as_array();
    // Refused requests and the one without a session are not stored: what remains is the dark mode
    // text, the crash and the 2000 characters.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].as_object().at("message").as_string(), "Dark mode for charts");
    EXPECT_EQ(requests[0].as_object().at("kind").as_string(), "feature");
    EXPECT_EQ(requests[1].as_object().at("kind").as_string(), "issue");

    // Ten a day per account.
    for (int i = 4; i <= 10; ++i)
        EXPECT_EQ(feedback(json::object{{"message", "more"}, {"kind", "feature"}}).status, 200) << i;
    // Three requests were accepted before the loop and it adds seven, numbered 4 to 10, so this is
    // the eleventh. The refusals do not use up the allowance, or the loop would already have hit
    // the limit.
    const Reply limited = feedback(json::object{{"message", "one too many"}, {"kind", "feature"}});
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.error(), QStringLiteral("Daily feature request limit reached. Try again tomorrow."));
    advanceClock(24 * 3600);
    EXPECT_EQ(feedback(json::object{{"message", "next day"}, {"kind", "feature"}}).status, 200);
}

TEST_F(ReportRoutes, ErrorReportsAreLimitedPerClientAndSignedInReportsGoFirst)
{
    const json::object report{{"source", "macos-auth"}, {"message", "Sign-in failed"}};
    // Each number gives its own loopback address, so one machine can play several clients, and no
    // token is sent.
    const auto anonymous = [&](int address) {
        return api.sendFrom(QHostAddress(QStringLiteral("127.0.0.%1").arg(address)), "POST", QStringLiteral("/api/errors"), report);
    };
    // Ten an hour from one address without a session...
    for (int i = 0; i < 10; ++i) EXPECT_EQ(anonymous(2).status, 200) << i;
    const Reply limited = anonymous(2);
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.error(), QStringLiteral("Too many attempts. Try again in a few minutes."));
    // ...and fifty from everyone without a session together, however many addresses send them.
    for (int address = 3; address <= 6; ++address)
        for (int i = 0; i < 10; ++i) EXPECT_EQ(anonymous(address).status, 200) << address;
    // Address 7 has sent nothing yet, so it is the shared limit that refuses it: 10 from address 2
    // and 40 from addresses 3 to 6 make 50. The refused eleventh post from address 2 did not
    // count, or the last one from address 6 would have failed.
    EXPECT_EQ(anonymous(7).status, 429);

    // A signed-in user's reports have their own allowance, which the flood did not touch.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(api.post(QStringLiteral("/api/errors"), report, ann).status, 200) << i;
    // This is Ann's 31st report since the clock last moved. Had her reports shared the anonymous
    // counter, her first one would have been refused.
    EXPECT_EQ(api.post(QStringLiteral("/api/errors"), report, ann).status, 429);

    // Anonymous reports are smaller, too.
    advanceClock(60 * 60);
    // 20 KiB is too much without a session and accepted with one, so the same body gets both
    // answers. The hour that just passed has freed the allowances, so neither answer is a 429.
    const json::object large{{"source", "s"}, {"message", std::string(20 * 1024, 'a')}};
    EXPECT_EQ(api.post(QStringLiteral("/api/errors"), large).status, 413);
    EXPECT_EQ(api.post(QStringLiteral("/api/errors"), large, ann).status, 200);
    EXPECT_EQ(anonymous(2).status, 200);
    // 50 anonymous reports and 30 of Ann's make 80; her large report and the last anonymous one
    // make 82. Refused posts leave no row.
    EXPECT_EQ(api.get(QStringLiteral("/api/test/error-reports")).member("reports")->as_array().size(), 82u);
}

}  // namespace reportRoutesTest

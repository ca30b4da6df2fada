/*
 * Feeds raw JSON replies to decodeJson and checks which are accepted, what missing keys turn into
 * and which characters survive in texts. Most records are strict: a required key that is missing
 * or a value of the wrong type fails the record and the page around it. The counts of a user's
 * detail and the tester stats are lenient and read what they can. Texts written by outsiders lose
 * control and direction characters during decoding, so the code that shows them receives them
 * plain. Other tests cover what is worked out from the data, such as joined daily series, a
 * tester's status and the error for a missing flag.
 */
#include "model/admin/AdminAccounts.h"
#include "model/admin/AdminDisplay.h"
#include "model/admin/AdminDownloads.h"
#include "model/admin/AdminInbox.h"
#include "model/admin/AdminRevenue.h"
#include "platform/OutsideText.h"

#include <gtest/gtest.h>

#include <limits>

namespace adminRepliesTest {

using namespace pennrook::model::admin;
using pennrook::platform::decodeJson;

// A user row needs nothing but its id; every other key falls back to its default, while a value of
// the wrong type fails the whole page.
TEST(AdminReplies, UserRowsFillTheirDefaultsButRefuseWrongTypes)
{
    // A key the record does not know is ignored, so a server can send more fields without breaking
    // the page.
    const auto bare = decodeJson<AdminUser>(R"({"id": 7, "someFutureKey": [1, 2]})");
    ASSERT_TRUE(bare.has_value());
    EXPECT_EQ(bare->id, 7);
    EXPECT_TRUE(bare->email.isEmpty());
    EXPECT_TRUE(bare->username.isEmpty());
    EXPECT_TRUE(bare->createdAt.isEmpty());
    EXPECT_FALSE(bare->isAdmin || bare->isPremium || bare->isLifetime || bare->isOnline || bare->canceled);
    EXPECT_TRUE(bare->supportIds.isEmpty());
    EXPECT_EQ(bare->appID, QStringLiteral("pennrook"));

    // For these keys null means the same as missing, so the row must equal the bare one in every
    // field that the comparison covers.
    const auto nulls = decodeJson<AdminUser>(R"({"id": 7, "email": null, "isAdmin": null, "supportIds": null})");
    ASSERT_TRUE(nulls.has_value());
    EXPECT_EQ(*nulls, *bare);

    struct Case {
        const char* json;
        bool decodes;
    };
    // An empty list is a valid page, but a missing or null one is not. Ids are 64-bit integers and
    // are never rounded to fit: 7.0 is whole and passes, 7.5 fails, and 9223372036854775808 is one
    // more than the largest. Optional parts may be left out, but once present they must be
    // complete and of the right type.
    const Case pages[] = {
        {R"({"users": []})", true},
        {R"({"users": [{"id": 1}], "nextCursor": 2, "online": 0, "stats": {}})", true},
        {R"({})", false},                                       // "users" is required
        {R"({"users": null})", false},
        {R"({"users": [{"id": 1}, {"id": 2, "email": 5}]})", false},  // one bad row fails the page
        {R"({"users": [{"email": "a@b"}]})", false},           // a row without an id
        {R"({"users": [{"id": "7"}]})", false},                // an id in text is no integer
        {R"({"users": [{"id": 7.5}]})", false},
        {R"({"users": [{"id": 7.0}]})", true},                 // a whole number is one
        {R"({"users": [{"id": 9223372036854775808}]})", false},  // beyond 64 bits
        {R"({"users": [{"id": -9223372036854775809}]})", false},  // below them, though a double rounds it onto the lowest
        {R"({"users": [{"id": 1, "isAdmin": 1}]})", false},      // 1 is no Boolean
        {R"({"users": [], "nextCursor": "2"})", false},
        {R"({"users": [], "tierCounts": {"total": 1}})", false},  // all five counts are required
        {R"([])", false},
        {R"(not json)", false},
    };
    for (const Case& c : pages) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(decodeJson<AdminUsersResponse>(c.json).has_value(), c.decodes);
    }
}

TEST(AdminReplies, LossyNumbersAndDetailCounts)
{
    struct Lossy {
        const char* json;
        std::optional<double> value;
    };
    // Numbers pass as they are and Booleans become 1 or 0. Null, text, arrays and objects give no
    // value, yet decoding still succeeds, so the loop checks the outer result first and the value
    // inside it second.
    const Lossy lossy[] = {{"3", 3.0}, {"-0.5", -0.5}, {"true", 1.0}, {"false", 0.0}, {"null", std::nullopt},
                           {R"("4")", std::nullopt}, {"[1]", std::nullopt}, {"{}", std::nullopt}};
    for (const Lossy& c : lossy) {
        SCOPED_TRACE(c.json);
        const auto n = decodeJson<LossyNumber>(c.json);
        ASSERT_TRUE(n.has_value());
        EXPECT_EQ(n->value, c.value);
    }

    // Fractions are cut toward zero: 2.7 becomes 2, -2.5 becomes -2 and -0.5 becomes 0. True
    // counts as 1. The text "4", null and 1e300 yield no 64-bit integer, so their keys are absent
    // from the map instead of standing there as 0.
    const auto detail = decodeJson<AdminUserDetail>(
        R"({"id": 3, "email": "a@b.c", "username": "ann", "counts": {"bills": 3, "goals": 2.7, "assets": true,
            "budgets": "4", "mortgages": null, "loans": -2.5, "cards": -0.5, "huge": 1e300}})");
    ASSERT_TRUE(detail.has_value());
    const QMap<QString, qint64> expected{{QStringLiteral("bills"), 3}, {QStringLiteral("goals"), 2},
                                         {QStringLiteral("assets"), 1}, {QStringLiteral("loans"), -2},
                                         {QStringLiteral("cards"), 0}};
    EXPECT_EQ(detail->counts, expected);
    EXPECT_FALSE(detail->isAdmin);
    EXPECT_TRUE(detail->createdAt.isEmpty());

    struct Case {
        const char* json;
        bool decodes;
        bool hasCounts;
    };
    // Counts of the wrong shape are dropped and the record survives, unlike a missing username or
    // an isAdmin in text. An empty object gives an empty map, which is not the same as having no
    // counts.
    const Case details[] = {
        {R"({"id": 3, "email": "e", "username": "u", "counts": [1, 2]})", true, false},
        {R"({"id": 3, "email": "e", "username": "u", "counts": "many"})", true, false},
        {R"({"id": 3, "email": "e", "username": "u", "counts": {}})", true, true},
        {R"({"id": 3, "email": "e", "username": "u"})", true, false},
        {R"({"id": 3, "email": "e"})", false, false},  // "username" is required
        {R"({"id": 3, "email": "e", "username": "u", "isAdmin": "yes"})", false, false},
    };
    for (const Case& c : details) {
        SCOPED_TRACE(c.json);
        const auto d = decodeJson<AdminUserDetail>(c.json);
        ASSERT_EQ(d.has_value(), c.decodes);
        // A row that does not decode has no counts to look at, so its hasCounts is not read.
        if (d) { EXPECT_EQ(d->counts.has_value(), c.hasCounts); }
    }

    // Converting a double that does not fit into an integer is undefined, so such values must be
    // refused beforehand. The limits are not symmetric: 9223372036854775808.0 is 2^63, one past
    // the largest qint64, while -2^63 is exactly the smallest and passes. The largest qint64 has
    // no exact double, so a comparison with it would in fact compare with 2^63.
    EXPECT_EQ(truncatedInteger(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
    EXPECT_EQ(truncatedInteger(std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(truncatedInteger(9223372036854775808.0), std::nullopt);
    EXPECT_EQ(truncatedInteger(-9223372036854775808.0), std::numeric_limits<qint64>::min());
}

TEST(AdminReplies, HistoriesAndTiers)
{
    // The events are required even when a subscription is there, while the subscription may be
    // left out, as the next reply shows.
    EXPECT_FALSE(decodeJson<AdminUserHistory>(R"({"subscription": {"tier": "Premium"}})").has_value());
    const auto empty = decodeJson<AdminUserHistory>(R"({"events": []})");
    ASSERT_TRUE(empty.has_value());
    EXPECT_FALSE(empty->subscription.has_value());
    const auto full = decodeJson<AdminUserHistory>(
        R"({"events": [{"id": "e1", "type": "renewed", "label": "Renewed", "source": "apple",
            "at": "2025-03-01T00:00:00Z", "amount": 49000, "currency": "IDR"}],
            "subscription": {"tier": "Premium", "willRenew": true}})");
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->events.size(), 1);
    EXPECT_EQ(full->events[0].amount, 49000.0);
    EXPECT_EQ(full->subscription->willRenew, true);
    EXPECT_FALSE(decodeJson<AdminUserHistory>(R"({"events": [{"id": "e1", "type": "x", "label": "y",
        "source": "apple"}]})").has_value());  // "at" is required

    // Tier names are matched with their case, so "free" is not a tier.
    EXPECT_EQ(adminTierFromRaw(QStringLiteral("Free")), AdminTier::free);
    EXPECT_EQ(adminTierFromRaw(QStringLiteral("Admin")), AdminTier::admin);
    EXPECT_EQ(adminTierFromRaw(QStringLiteral("free")), std::nullopt);
    // For these five tiers the two functions must stay inverse. A name changed in only one of them
    // fails here.
    for (AdminTier t : {AdminTier::free, AdminTier::trial, AdminTier::premium, AdminTier::lifetime, AdminTier::admin})
        EXPECT_EQ(adminTierFromRaw(rawText(t)), t);
}

TEST(AdminReplies, ActivityEventsTakeDefaultsAndAFallbackId)
{
    struct Case {
        const char* json;
        const char16_t* id;
    };
    // The id is taken from "id", then from "refId", and otherwise built as date-account-plan. An
    // empty object has an empty date, a dash for the account and the plan monthly, which explains
    // the hyphen at the start. A null plan counts as missing. Two events with the same date,
    // account and plan would get the same built id.
    const Case cases[] = {
        {R"({})", u"-\u2014-monthly"},
        {R"({"plan": "yearly"})", u"-\u2014-yearly"},
        {R"({"date": "2025-03-01", "account": "ann", "plan": null})", u"2025-03-01-ann-monthly"},
        {R"({"refId": "R9", "date": "2025-03-01"})", u"R9"},
        {R"({"id": "E1", "refId": "R9"})", u"E1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto e = decodeJson<AdminActivityEvent>(c.json);
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->id, QString::fromUtf16(c.id));
        EXPECT_EQ(e->appID, QStringLiteral("pennrook"));
        EXPECT_EQ(e->appName, QStringLiteral("Pennrook"));
    }
    // An event without an account shows a dash, and without a source it counts as an apple
    // purchase.
    const auto bare = decodeJson<AdminActivityEvent>("{}");
    EXPECT_EQ(bare->account, QStringLiteral("\u2014"));
    EXPECT_EQ(bare->source, QStringLiteral("apple"));
    EXPECT_EQ(bare->amount, 0.0);
    EXPECT_TRUE(bare->date.isEmpty());

    // One amount in text fails the whole page. The cursor here is text, so 5 is refused and "5"
    // passes, the other way round from the user page, where "2" is refused.
    EXPECT_FALSE(decodeJson<AdminActivityPage>(R"({"events": [{"amount": "5"}]})").has_value());
    EXPECT_FALSE(decodeJson<AdminActivityPage>(R"({"events": [], "nextCursor": 5})").has_value());
    EXPECT_TRUE(decodeJson<AdminActivityPage>(R"({"events": [], "nextCursor": "5"})").has_value());
}

// The smallest report that these tests accept. The marker %1 stands after the last member, so an
// extra part must begin with its own comma.
constexpr const char* kMinimalRevenue = R"({"mrrEstimate": 10, "activeSubscribers": {"total": 1, "monthly": 1,
    "yearly": 0, "lifetime": 0}, "newSubscribers": {"thisMonth": 1}, "trial": {}, "churn": {},
    "bySource": {"lynk": {"subscribers": 0, "revenueEstimate": 0}, "apple": {"subscribers": 1, "revenueEstimate": 10}},
    "eventCounts": {"total": 1, "monthly": 1, "yearly": 0, "lifetime": 0}, "recentActivity": [] %1})";

// Puts the extra members in place of the marker. An empty text leaves the minimal report.
QByteArray revenueWith(const char* extra)
{
    return QString::fromUtf8(kMinimalRevenue).arg(QString::fromUtf8(extra)).toUtf8();
}

TEST(AdminReplies, RevenueReportsNeedTheirNestedRecords)
{
    struct Case {
        const char* extra;
        bool decodes;
    };
    // The optional sections may be absent, but one that is present must be whole. A null in the
    // retention list passes and a text does not. A series point without its amount or a summary
    // with only two of its figures fails the report. An amount of true fails as well, although
    // LossyNumber would read it as 1.
    const Case cases[] = {
        {"", true},
        {R"(, "cohortRetention": {"cohorts": [{"monthKey": "2025-01", "size": 5, "retention": [80, null, 40]}],
            "maxOffset": 2})", true},
        {R"(, "cohortRetention": {"cohorts": [{"monthKey": "2025-01", "size": 5, "retention": [80, "x"]}],
            "maxOffset": 2})", false},
        {R"(, "revenueSeries": [{"date": "2025-03-01", "plan": "monthly", "source": "apple", "amount": 5}])", true},
        {R"(, "revenueSeries": [{"date": "2025-03-01", "plan": "monthly", "source": "apple"}])", false},
        {R"(, "revenueSummary": {"grossSalesEstimate": 1, "refundsEstimate": 0})", false},
        {R"(, "pendingLynkPurchases": [{"id": "p1", "receivedAt": "2025-03-01T10:00:00Z"}])", true},
        {R"(, "recentActivity": [{"amount": true}])", false},
        {R"(, "activityNextCursor": 3)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        EXPECT_EQ(decodeJson<AdminRevenue>(revenueWith(c.extra)).has_value(), c.decodes);
    }
    const auto cohorts = decodeJson<AdminRevenue>(revenueWith(
        R"(, "cohortRetention": {"cohorts": [{"monthKey": "2025-01", "size": 5, "retention": [80, null, 40]}],
            "maxOffset": 2})"));
    // The null keeps its place as an empty entry. If it were dropped, 40 would move from offset 2
    // to offset 1.
    const QList<std::optional<qint64>> retention{80, std::nullopt, 40};
    EXPECT_EQ(cohorts->cohortRetention->cohorts[0].retention, retention);

    // The record is cut out by its exact text, so this string must change together with the
    // template, the comma and space at its end included. If it no longer matched, nothing would be
    // removed, the report would decode and the check below would fail.
    const QByteArray withoutEventCounts = QByteArray(revenueWith("")).replace(
        R"("eventCounts": {"total": 1, "monthly": 1, "yearly": 0, "lifetime": 0}, )", "");
    EXPECT_FALSE(decodeJson<AdminRevenue>(withoutEventCounts).has_value());
}

// Figures left out stay absent and do not become 0, a difference the join has to keep.
AdminDailyPoint day(const char* date, std::optional<double> revenue = {}, std::optional<qint64> signups = {})
{
    AdminDailyPoint p;
    p.date = QString::fromLatin1(date);
    p.revenue = revenue;
    p.newSignups = signups;
    return p;
}

TEST(AdminReplies, DailySeriesOfSeveralAppsJoinByDate)
{
    const AdminDailyPoint a = day("2025-03-02", 10);
    // An empty series beside a filled one adds nothing and removes nothing.
    EXPECT_EQ(AdminDailyPoint::mergedByDate({{a}, {}}), QList<AdminDailyPoint>{a});
    EXPECT_TRUE(AdminDailyPoint::mergedByDate({{}, {}}).isEmpty());

    // One series comes back untouched, unsorted and with its repeated dates apart.
    const QList<AdminDailyPoint> single{day("2025-03-02"), day("2025-03-01"), day("2025-03-01")};
    EXPECT_EQ(AdminDailyPoint::mergedByDate({single}), single);

    // Both lists run from newer to older, and the result must come out in date order. 2 March is
    // in both: its revenue is 10 + 5 = 15, while the 2 signups exist on one side only and are kept
    // as they are.
    const auto joined = AdminDailyPoint::mergedByDate(
        {{day("2025-03-02", 10), day("2025-03-01")}, {day("2025-03-03"), day("2025-03-02", 5, 2)}});
    ASSERT_EQ(joined.size(), 3);
    EXPECT_EQ(joined[0].date, QStringLiteral("2025-03-01"));
    EXPECT_EQ(joined[1].date, QStringLiteral("2025-03-02"));
    EXPECT_EQ(joined[1].revenue, 15.0);
    EXPECT_EQ(joined[1].newSignups, 2);
    EXPECT_EQ(joined[1].totalUsers, std::nullopt);  // absent on both sides stays absent
    EXPECT_EQ(joined[2].date, QStringLiteral("2025-03-03"));

    // Counts from odd servers saturate instead of overflowing.
    const auto huge = AdminDailyPoint::mergedByDate({{day("2025-03-01", {}, std::numeric_limits<qint64>::max())},
                                                     {day("2025-03-01", {}, 5)}});
    // The largest value plus 5 does not fit, and overflow of a signed integer is undefined in C++,
    // so the sum has to stop at the limit.
    EXPECT_EQ(huge[0].newSignups, std::numeric_limits<qint64>::max());

    // A point needs its date, because the join goes by it. Its figures may be null.
    EXPECT_FALSE(decodeJson<AdminDaily>(R"({"points": [{"revenue": 1}]})").has_value());
    EXPECT_TRUE(decodeJson<AdminDaily>(R"({"points": [{"date": "2025-03-01", "revenue": null}]})").has_value());
}

TEST(AdminReplies, TestersDeriveTheirStatusAndStatsNeverFail)
{
    struct Case {
        const char* json;
        AdminTesterStatus status;
    };
    // A known status in its exact case is taken as it stands. Otherwise the dates decide:
    // emailed_at goes before added_at, and with neither the tester is new. "EMAILED" is no known
    // status, so that row is emailed only because of its date, and without the date it is new. The
    // enumerator ends in an underscore because new is a C++ keyword.
    const Case cases[] = {
        {R"({"id": 1, "added_at": "2025-03-01"})", AdminTesterStatus::added},
        {R"({"id": 1, "status": "emailed"})", AdminTesterStatus::emailed},
        {R"({"id": 1, "status": "EMAILED", "emailed_at": "2025-03-02"})", AdminTesterStatus::emailed},
        {R"({"id": 1, "status": "EMAILED"})", AdminTesterStatus::new_},
        {R"({"id": 1, "status": null, "added_at": "a", "emailed_at": "b"})", AdminTesterStatus::emailed},
        {R"({"id": 1})", AdminTesterStatus::new_},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto t = decodeJson<AdminTester>(c.json);
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(t->status, c.status);
    }
    // An empty name is turned into no name, so code that shows testers has one case to handle
    // instead of two.
    const auto unnamed = decodeJson<AdminTester>(R"({"id": 1, "name": ""})");
    EXPECT_FALSE(unnamed->name.has_value());
    EXPECT_TRUE(unnamed->email.isEmpty() && unnamed->createdAt.isEmpty());
    // An unknown word or null falls back to the dates, but a number is the wrong type and fails
    // the record.
    EXPECT_FALSE(decodeJson<AdminTester>(R"({"id": 1, "status": 3})").has_value());

    // Each unusable value falls back to its default on its own. This is stricter than LossyNumber:
    // neither 1.5 nor true is accepted as a count.
    const auto stats = decodeJson<AdminTesterStats>(R"({"total": "9", "new": 1.5, "added": true, "needed": null})");
    ASSERT_TRUE(stats.has_value());
    EXPECT_EQ(*stats, AdminTesterStats{});
    const auto page = decodeJson<AdminTestersResponse>(R"({"testers": [], "stats": {}})");
    EXPECT_EQ(page->stats, AdminTesterStats{});
    // The default of this field is 12 and not 0, so an empty stats object does not mean that no
    // testers are needed.
    EXPECT_EQ(page->stats->needed, 12);
    // The leniency covers the values inside the object. Stats that are no object at all still fail
    // the page.
    EXPECT_FALSE(decodeJson<AdminTestersResponse>(R"({"testers": [], "stats": 4})").has_value());

    EXPECT_EQ(*decodeJson<AdminTesterEmailResult>("{}"), AdminTesterEmailResult{});
    EXPECT_FALSE(decodeJson<AdminTesterEmailResult>(R"({"failed": 4})").has_value());
}

TEST(AdminReplies, InboxPagesAndSummary)
{
    struct Case {
        const char* what;
        bool decodes;
        // A plain function pointer lets each row carry its own decoder. The lambdas below convert
        // to it only because they capture nothing. The text in "what" is both the JSON to decode
        // and the name shown on failure.
        bool (*decode)(const char*);
    };
    const auto feedback = [](const char* j) { return decodeJson<AdminFeedbackResponse>(j).has_value(); };
    const auto errors = [](const char* j) { return decodeJson<AdminErrorResponse>(j).has_value(); };
    const auto alerts = [](const char* j) { return decodeJson<AdminAlertsResponse>(j).has_value(); };
    const auto summary = [](const char* j) { return decodeJson<AdminSummary>(j).has_value(); };
    const auto ok = [](const char* j) { return decodeJson<AdminOK>(j).has_value(); };
    // The spelling of the date key differs by record: feedback and errors use created_at, alerts
    // use createdAt, and the wrong one counts as missing. Stats may be left out, but given ones
    // must be complete, as the error stats without "daily" show. Alerts need their unread count
    // and a destination. In the summary, a partial feedback section fails the whole, while a bad
    // total for the testers does not, since tester stats fall back to defaults.
    const Case cases[] = {
        {R"({"requests": [{"id": 1, "message": "m", "status": "OPEN", "kind": "issue", "created_at": "d"}]})", true,
         feedback},
        {R"({"requests": [{"id": 1, "message": "m", "status": "OPEN", "kind": "issue", "createdAt": "d"}]})", false,
         feedback},
        {R"({"requests": [], "stats": {"total": 1, "features": 0, "issues": 1}})", false, feedback},
        {R"({"errors": [{"id": 1, "source": "client", "message": "m", "created_at": "d"}]})", true, errors},
        {R"({"errors": [], "stats": {"total": 1, "recent": 1, "client": 1, "daily": [{"date": "d", "count": 1}]}})",
         true, errors},
        {R"({"errors": [], "stats": {"total": 1, "recent": 1, "client": 1}})", false, errors},
        {R"({"notifications": []})", false, alerts},
        {R"({"notifications": [{"id": 1, "data": {"title": "t", "message": "m", "destination": "users"},
             "createdAt": "d", "read": false}], "unreadCount": 1})", true, alerts},
        {R"({"notifications": [{"id": 1, "data": {"title": "t", "message": "m"}, "createdAt": "d", "read": false}],
             "unreadCount": 1})", false, alerts},
        {"{}", true, summary},
        {R"({"feedback": {"total": 1}})", false, summary},
        {R"({"testers": {"total": "x"}, "online": 3})", true, summary},
        {"{}", true, ok},
        {R"({"ok": "yes"})", false, ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.decode(c.what), c.decodes);
    }
    // A missing flag stays missing and is not read as false, so the caller can tell a refusal from
    // silence.
    EXPECT_FALSE(decodeJson<AdminOK>("{}")->ok.has_value());
}

// Names, addresses and messages that any user of an app wrote reach the console without the control
// and direction characters that could make one account pass for another.
TEST(AdminReplies, TextsOtherPeopleWroteArePlain)
{
    const auto user = decodeJson<AdminUser>(
        R"({"id": 7, "username": "\u202Enimda", "email": "ann\u200F@example.com", "osVersion": "14\u0000.1"})");
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->username, QStringLiteral("nimda"));
    EXPECT_EQ(user->email, QStringLiteral("ann@example.com"));
    EXPECT_EQ(user->osVersion, QStringLiteral("14.1"));
    const auto detail = decodeJson<AdminUserDetail>(R"({"id": 7, "email": "a@b.c", "username": "bo\u2066b"})");
    ASSERT_TRUE(detail.has_value());
    EXPECT_EQ(detail->username, QStringLiteral("bob"));
    // A message may have several lines, so its line break is kept and only the direction mark
    // goes.
    const auto feedback = decodeJson<AdminFeedbackItem>(
        R"({"id": 1, "message": "line one\nline\u202E two", "status": "OPEN", "kind": "issue", "created_at": "d", "username": "\u202Dx"})");
    ASSERT_TRUE(feedback.has_value());
    EXPECT_EQ(feedback->message, QStringLiteral("line one\nline two"));
    EXPECT_EQ(feedback->username, QStringLiteral("x"));
    // Only the escape character itself is removed. The rest of the colour sequence is printable
    // text and stays, but a terminal no longer acts on it. The stack keeps its line break.
    const auto report = decodeJson<AdminErrorEntry>(
        R"({"id": 1, "source": "app", "message": "m\u001B[31m", "stack": "a\n\u202Eb", "created_at": "d"})");
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->message, QStringLiteral("m[31m"));
    EXPECT_EQ(report->stack, QStringLiteral("a\nb"));
    // The name is empty once its mark is gone, and is then treated like the empty name in the
    // tester test above.
    const auto tester = decodeJson<AdminTester>(R"({"id": 1, "name": "\u200F", "email": "t\u0007@x.io"})");
    ASSERT_TRUE(tester.has_value());
    EXPECT_EQ(tester->email, QStringLiteral("t@x.io"));
    EXPECT_FALSE(tester->name) << "a name of nothing but a mark is no name";
}

// Every console surface that shows a text a customer, an app or a store wrote gets it without the
// direction controls: the alerts (a feature request's text passed on), the error log's most frequent
// entry, the revenue's pending purchases and activity, a customer's history, the downloads' apps and
// the members of an error's context, whose own escapes become characters only when it is read.
TEST(AdminReplies, EveryConsoleSurfaceGetsItsOutsideTextsPlain)
{
    // The subtitle holds a pair of isolate marks, one that opens and one that closes, and both
    // must go. The message keeps its line break.
    const auto alert = decodeJson<AdminAlert>(R"({"id": 1, "data": {"title": "New \u202Eeht", "message": "Please add issue \u202Elive\nok",
        "subtitle": "\u2067ann\u2069", "destination": "feedback"}, "createdAt": "d", "read": false})");
    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(alert->data.title, QStringLiteral("New eht"));
    EXPECT_EQ(alert->data.message, QStringLiteral("Please add issue live\nok"));
    EXPECT_EQ(alert->data.subtitle, QStringLiteral("ann"));
    const auto stats = decodeJson<AdminErrorStats>(
        R"({"total": 3, "recent": 3, "client": 3, "top": "Sync \u202Edeliaf 0001 amount", "daily": []})");
    ASSERT_TRUE(stats.has_value());
    EXPECT_EQ(stats->top, QStringLiteral("Sync deliaf 0001 amount"));
    // The address is not turned round: its letters stay as they were sent, and only the mark
    // between them disappears.
    const auto pending = decodeJson<AdminRevenue::Pending>(
        R"({"id": "p1", "buyerEmail": "moc.elpmaxe@\u202Eann", "receivedAt": "d", "productTitle": "Pro\u200F \u2066Year"})");
    ASSERT_TRUE(pending.has_value());
    EXPECT_EQ(pending->buyerEmail, QStringLiteral("moc.elpmaxe@ann"));
    EXPECT_EQ(pending->productTitle, QStringLiteral("Pro Year"));
    // The closing mark stands in the middle of the name, so removal cannot be limited to the start
    // and end of a text.
    const auto activity = decodeJson<AdminActivityEvent>(
        R"({"id": "e1", "account": "\u202Bbo\u202Cb", "date": "2025-03-09", "productTitle": "\u202EoRP"})");
    ASSERT_TRUE(activity.has_value());
    EXPECT_EQ(activity->account, QStringLiteral("bob"));
    EXPECT_EQ(activity->productTitle, QStringLiteral("oRP"));
    const auto event = decodeJson<AdminUserHistory::Event>(
        R"({"id": "h1", "type": "purchase", "label": "Bought \u202Eorp", "product": "Pro\u2068", "source": "apple", "at": "d"})");
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->label, QStringLiteral("Bought orp"));
    EXPECT_EQ(event->product, QStringLiteral("Pro"));
    // The device names sit one level deeper, in a list inside the app, and must be cleaned like
    // the title.
    const auto app = decodeJson<AdminDownloads::App>(
        R"({"appleId": "1", "title": "Penn\u202Ekoor", "downloads": 1, "redownloads": 0, "allTimeDownloads": 1,
            "devices": [{"device": "i\u202EPad", "downloads": 1}]})");
    ASSERT_TRUE(app.has_value());
    EXPECT_EQ(app->title, QStringLiteral("Pennkoor"));
    ASSERT_EQ(app->devices.size(), 1);
    EXPECT_EQ(app->devices[0].device, QStringLiteral("iPad"));
    // The context is JSON held in a text, so its escapes pass the first decoding untouched.
    // adminContext therefore has to clean the keys and the values itself after parsing.
    const AdminContext context = adminContext(QStringLiteral(R"({"scr\u202Eeen": "ca\u202Erds", "n": 1})"));
    ASSERT_EQ(context.rows.size(), 2);
    for (const AdminContextRow& row : context.rows) {
        // Joining key and value lets one loop cover both. The explicit QString matters where Qt is
        // set to make + return a string builder, which cannot be looped over, and the loop keeps
        // the temporary alive until it ends.
        for (const QChar c : QString(row.key + row.value)) EXPECT_FALSE(pennrook::platform::isStrayControl(c.unicode())) << row.key.toStdString();
    }
}

TEST(AdminReplies, AnAcknowledgementThatMustCarryItsFlag)
{
    // The same reply is read in two ways. Decoding leaves the flag optional, and required() turns
    // a missing or null one into an error. A flag of false is a proper answer and must come
    // through as false, not as an error.
    const struct {
        const char* reply;
        std::optional<bool> flag;  // none: unreadable where the flag is required
    } cases[] = {
        {R"({"ok": true})", true}, {R"({"ok": false})", false}, {R"({"ok": null})", std::nullopt},
        {"{}", std::nullopt},      {R"({"okay": true})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        const auto decoded = decodeJson<AdminOK>(c.reply);
        ASSERT_TRUE(decoded.has_value());  // every one is a readable acknowledgement where the flag is optional
        const auto flag = decoded->required();
        // The condition asks whether there is a flag and *flag gives its value. Testing the value
        // here would mix up false with missing.
        EXPECT_EQ(flag ? std::optional<bool>(*flag) : std::nullopt, c.flag);
        // The error must carry a text, so that a caller has something to show.
        if (!flag) { EXPECT_FALSE(flag.error().message().isEmpty()); }
    }
}

}  // namespace adminRepliesTest

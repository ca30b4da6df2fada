/*
 * Runs a development server and checks its console routes for user accounts over HTTP: who may
 * call them, how the list pages and searches, what a change or a deletion does, and how synthetic
 * accounts behave. The first fixture starts each test with an administrator, an ordinary account
 * and an administrator key; the second starts its own server with 300 synthetic accounts. Tests
 * act through bearer tokens and then read the result back through other routes, so a reply alone
 * is seldom the whole proof. Anything that depends on time uses the server's clock, which the test
 * routes can move.
 */
#include "DevServerApi.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>
#include <QtCore/QUrl>

#include <algorithm>

namespace consoleUsersRoutesTest {

using devservertest::Api;
using devservertest::LiveServer;
using devservertest::Reply;
namespace json = boost::json;

// Object members are written in the order they were inserted, so a comparison with this text pins
// the order of the keys as well as their values.
QByteArray text(const json::value& v)
{
    const std::string s = json::serialize(v);
    return QByteArray(s.data(), qsizetype(s.size()));
}

// Two credentials open the console here: ann's session token, and a key that belongs to no
// account. Tests that must rule out "it was refused because it is the caller's own account" use
// the key.
class ConsoleUsersRoutes : public LiveServer {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since everything after it talks to the server through the
        // inherited api.
        LiveServer::SetUp();
        admin = api.registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with an
        // ann who is not an administrator.
        ASSERT_EQ(api.post(QStringLiteral("/api/test/admin"), json::object{{"email", "ann@example.com"}, {"isAdmin", true}}).status, 200);
        // The device ID holds a percent sign, an underscore and a run of digits on purpose: the
        // search test looks for "1%", "%_" and "7781" and expects only this account.
        bob = api.registerAccount(QStringLiteral("bob@example.com"), QStringLiteral("bob_1"), Api::passwordFor(),
                                  QStringLiteral("SUP-1%_7781"));
        const Reply made = api.post(QStringLiteral("/api/test/admin-keys"), json::object{{"name", "second app"}});
        ASSERT_EQ(made.status, 200);
        key = made.text("key").toUtf8();
    }

    // The server is asked which account the token belongs to. A token that has ended gives -1, so
    // the ID must be read before a test ends the session.
    qint64 idOf(const QByteArray& token) { return api.get(QStringLiteral("/api/auth/status"), token).integer("id"); }
    QString userPath(qint64 id, const char* tail = "") { return QStringLiteral("/api/console/users/") + QString::number(id) + QString::fromLatin1(tail); }
    Reply patch(qint64 id, const json::object& body, const QByteArray& token)
    {
        return api.send("PATCH", userPath(id), text(body), token);
    }
    // The ids of a page, and its cursor (0 on the last page).
    std::pair<QList<qint64>, qint64> page(const QString& query, const QByteArray& token)
    {
        // The query is added as it stands, question mark included, so callers encode any text they
        // put into it.
        const Reply r = api.get(QStringLiteral("/api/console/users") + query, token);
        // This is an EXPECT because an ASSERT cannot be used in a function that returns a value.
        // After a refusal the list is simply empty.
        EXPECT_EQ(r.status, 200) << r.body.constData();
        QList<qint64> ids;
        if (const auto* users = r.member("users"))
            for (const auto& u : users->as_array()) ids.append(u.as_object().at("id").as_int64());
        // The last page has to leave nextCursor out. A member that is there but null would read as
        // -1, which the paging loop takes for one more page.
        return {ids, r.member("nextCursor") ? r.integer("nextCursor") : 0};
    }

    QByteArray admin, bob, key;
};

TEST_F(ConsoleUsersRoutes, EveryRouteIsBehindTheGate)
{
    const qint64 id = idOf(bob);
    const Reply revoked = api.post(QStringLiteral("/api/test/admin-keys"), json::object{{"name", "old"}});
    // The key is revoked before its first use; its text is still in the earlier reply, so it can
    // be presented below.
    ASSERT_EQ(api.post(QStringLiteral("/api/test/admin-keys/revoke"), json::object{{"id", revoked.integer("id")}}).status, 200);
    const QByteArray carl = api.registerAccount(QStringLiteral("carl@example.com"), QStringLiteral("carl"));
    const struct {
        const char* who;
        QByteArray token;
        // 403 is for a caller who is known but not allowed, 401 for a token that stands for
        // nobody. An empty token sends no Authorization header at all.
        int status;
    } refused[] = {{"non-administrator", carl, 403}, {"revoked key", revoked.text("key").toUtf8(), 401}, {"no one", {}, 401}};
    const struct {
        QByteArray method;
        QString path;
        // An empty pair of braces makes a null byte array, which goes out as a request without a
        // body.
        QByteArray body;
    } routes[] = {
        {"GET", QStringLiteral("/api/console/users"), {}},
        {"GET", userPath(id), {}},
        {"GET", userPath(id, "/history"), {}},
        {"PATCH", userPath(id), R"({"username": "robert"})"},
        {"PATCH", userPath(id), R"({"password": "a new password"})"},
        {"DELETE", userPath(id), {}},
    };
    // Three callers times six routes makes 18 requests. The trace names the pair, as the
    // expectation itself is the same line for all of them.
    for (const auto& who : refused)
        for (const auto& route : routes) {
            SCOPED_TRACE(std::string(who.who) + " " + route.method.toStdString() + " " + route.path.toStdString());
            EXPECT_EQ(api.send(route.method, route.path, route.body, who.token).status, who.status);
        }
    // Nothing was changed by any of them.
    EXPECT_EQ(api.get(userPath(id), key).text("username"), QStringLiteral("bob_1"));
    // A password change or a deletion that had slipped through would have ended this session, so a
    // 200 here covers both.
    EXPECT_EQ(api.get(QStringLiteral("/api/auth/status"), bob).status, 200);
}

TEST_F(ConsoleUsersRoutes, PagesFollowTheirCursorAndTheSearchIsText)
{
    QList<qint64> everyone;
    // With ann and bob this makes seven accounts, enough for pages of three, three and one.
    for (int i = 0; i < 5; ++i) {
        const QString name = QStringLiteral("user%1").arg(i);
        api.registerAccount(name + QStringLiteral("@example.com"), name);
    }
    auto [first, cursor] = page(QStringLiteral("?limit=3"), key);
    EXPECT_EQ(first.size(), 3);
    everyone += first;
    // The first page leaves 4 accounts: the second brings 3 and a cursor, the third brings 1 and
    // no cursor, which page() returns as 0.
    while (cursor) {
        auto [more, next] = page(QStringLiteral("?limit=3&cursor=") + QString::number(cursor), key);
        everyone += more;
        cursor = next;
    }
    EXPECT_EQ(everyone.size(), 7);  // ann, bob and five more, each once, by id
    // is_sorted also accepts equal neighbours, so the set in the next check is what rules out an
    // account listed twice.
    EXPECT_TRUE(std::is_sorted(everyone.begin(), everyone.end()));
    EXPECT_EQ(QSet<qint64>(everyone.begin(), everyone.end()).size(), 7);

    const Reply figures = api.get(QStringLiteral("/api/console/users"), key);
    EXPECT_EQ(figures.member("tierCounts")->as_object().at("total").as_int64(), 6);  // the administrator is no customer
    // The list's total is every account it lists, administrators included: the Overview's Total
    // Users and the Users list count the same accounts.
    EXPECT_EQ(figures.member("stats")->as_object().at("total").as_int64(), everyone.size());
    // An account's ID serves as the cursor, so a page can start after any known account without
    // walking there first.
    EXPECT_EQ(api.get(QStringLiteral("/api/console/users?cursor=") + QString::number(everyone[1]), key).member("tierCounts"),
              nullptr);  // figures come with the first page only

    const qint64 bobId = idOf(bob);
    const struct {
        const char* q;
        // The lists are compared in order, so several matches must come back sorted by ID, as the
        // unfiltered list does.
        QList<qint64> found;
    } searches[] = {
        {"BOB", {bobId}},         // any case
        {"1%", {bobId}},          // a "%" is a percent sign (user1 has no such thing)
        {"%_", {bobId}},          // and "_" an underscore, not any character
        {"_", {bobId}},
        {"%25", {}},              // what arrives is searched as it is
        {"7781", {bobId}},        // a part of a support ID
        {"example.com", everyone},
        {"\\", {}},
        {"' OR 1=1 --", {}},
    };
    for (const auto& s : searches) {
        SCOPED_TRACE(s.q);
        // Encoding turns "%25" into "%2525", which the server must decode exactly once. Decoded
        // twice it would become "%" and find bob by his support ID.
        const QString q = QString::fromUtf8(QUrl::toPercentEncoding(QString::fromUtf8(s.q)));
        // No limit is given, so the "example.com" case also needs all seven accounts to fit on one
        // page of the default size.
        EXPECT_EQ(page(QStringLiteral("?q=") + q, key).first, s.found);
    }
    // A long search is cut, not refused.
    EXPECT_EQ(api.get(QStringLiteral("/api/console/users?q=") + QString(500, u'x'), key).status, 200);

    // "1;DROP" starts with a valid number: a parser that stops at the first other character would
    // take it for 1, so the whole value has to be checked.
    for (const char* bad : {"?cursor=abc", "?cursor=-1", "?limit=ten", "?cursor=1;DROP"})
        EXPECT_EQ(api.get(QStringLiteral("/api/console/users") + QString::fromLatin1(bad), key).status, 400) << bad;
    // A number that is too large is accepted, unlike the malformed ones above. Seven accounts
    // cannot show the cap itself; the 450 synthetic accounts further down do.
    EXPECT_EQ(page(QStringLiteral("?limit=100000"), key).first.size(), 7);  // held to 200
}

TEST_F(ConsoleUsersRoutes, DetailCountsTheStoredDocumentAndHistoryTellsTheAccountsStory)
{
    const qint64 id = idOf(bob);
    // The push below sends the revisions of this reply back as its baseRevisions, so the read has
    // to come first.
    const Reply now = api.get(QStringLiteral("/api/sync"), bob);
    // Two cards, one bill and an empty settings object: the lists are expected in the counts,
    // while settings, which is no list, gets no entry.
    const json::object state{{"cards", json::array{json::object{{"id", "c1"}}, json::object{{"id", "c2"}}}},
                             {"bills", json::array{json::object{{"id", "b1"}}}},
                             {"settings", json::object{}}};
    const Reply pushed = api.send("PUT", QStringLiteral("/api/sync"),
                                  text(json::object{{"state", state}, {"baseRevisions", now.json.as_object().at("revisions")}}), bob);
    ASSERT_EQ(pushed.status, 200) << pushed.body.constData();

    const Reply detail = api.get(userPath(id), admin);
    ASSERT_EQ(detail.status, 200) << detail.body.constData();
    // Comparing the whole text also shows that there is no further key.
    EXPECT_EQ(text(*detail.member("counts")), QByteArray(R"({"cards":2,"bills":1})"));
    EXPECT_GT(detail.integer("dataSizeBytes"), 0);
    EXPECT_FALSE(detail.text("dataUpdatedAt").isEmpty());
    EXPECT_TRUE(detail.boolean("isOnline"));
    // The platform is the one Api::send() puts in its request header, not the "ios" that
    // registration names as its client.
    EXPECT_EQ(detail.text("platform"), QStringLiteral("macos"));

    const Reply history = api.get(userPath(id, "/history"), key);
    ASSERT_EQ(history.status, 200);
    QStringList types;
    for (const auto& e : history.member("events")->as_array()) types << QString::fromUtf8(e.as_object().at("type").as_string().c_str());
    // The order counts: the oldest event comes first.
    EXPECT_EQ(types, (QStringList{"first_seen", "last_seen"}));

    // Only a handful of accounts exist here, so 9999 is an ID that was never given out.
    EXPECT_EQ(api.get(userPath(9999), key).status, 404);
    EXPECT_EQ(api.get(userPath(9999, "/history"), key).status, 404);
}

TEST_F(ConsoleUsersRoutes, AccountActionsFollowTheAccountsRules)
{
    const qint64 bobId = idOf(bob);
    // ann is the target of one case but is changed with the key, so that refusal is about
    // administrators and not about a caller's own account.
    const qint64 annId = idOf(admin);
    const QByteArray carl = api.registerAccount(QStringLiteral("carl@example.com"), QStringLiteral("carl"));
    // Each case must be refused and leave bob as he was, which is checked once after the loop. The
    // password lengths 7 and 1,025 lie just outside the allowed 8 to 1,024, and "Carl" against
    // "carl" shows that names clash whatever their case.
    const struct {
        const char* name;
        qint64 id;
        json::object body;
        QByteArray token;
        int status;
        // Null means that only the status is checked and the wording is left open.
        const char* error;
    } cases[] = {
        {"a name taken", bobId, {{"username", "Carl"}}, admin, 409, "That username is already taken."},
        {"a name too short", bobId, {{"username", "bo"}}, admin, 400, nullptr},
        {"a name with other characters", bobId, {{"username", "bob smith"}}, admin, 400, nullptr},
        {"a password of 7", bobId, {{"password", "1234567"}}, admin, 400, "A password has 8 to 1,024 characters."},
        {"a password of 1,025", bobId, {{"password", std::string(1025, 'p')}}, admin, 400, "A password has 8 to 1,024 characters."},
        {"both at once", bobId, {{"username", "robert"}, {"password", "a long password"}}, admin, 400, nullptr},
        {"an administrator", annId, {{"username", "annie"}}, key, 403, "Administrator accounts can't be changed here."},
        {"no such account", 9999, {{"username", "nobody"}}, key, 404, "Account not found."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Reply r = patch(c.id, c.body, c.token);
        EXPECT_EQ(r.status, c.status) << r.body.constData();
        if (c.error) { EXPECT_EQ(r.error(), QString::fromUtf8(c.error)); }
    }
    // One read is enough for all the cases: any rename that had gone through would show here.
    EXPECT_EQ(api.get(userPath(bobId), key).text("username"), QStringLiteral("bob_1"));
    EXPECT_EQ(api.get(QStringLiteral("/api/auth/status"), bob).status, 200);  // no refused password ended a session

    // A user name the account's own rule accepts, normalised as it would be.
    EXPECT_EQ(patch(bobId, {{"username", "  Robert "}}, admin).status, 200);
    // "  Robert " is accepted although it has spaces and a capital, because it is trimmed and
    // lowercased before it is stored.
    EXPECT_EQ(api.get(userPath(bobId), key).text("username"), QStringLiteral("robert"));
    // The customer's history says when the name changed, as after a change of their own.
    const Reply history = api.get(userPath(bobId, "/history"), key);
    // Advancing by 0 seconds moves nothing and returns the server's time, so the event is compared
    // with the clock that stamped it and not with the test's own.
    const QString changedAt = api.post(QStringLiteral("/api/test/clock"), json::object{{"advanceSeconds", 0}}).text("now");
    QStringList renames;
    for (const auto& e : history.member("events")->as_array())
        if (e.as_object().at("type").as_string() == "username_changed")
            renames << QString::fromUtf8(e.as_object().at("at").as_string().c_str());
    // Exactly one event also means that the refused renames left none. It is an ASSERT since the
    // entry is read on the next line.
    ASSERT_EQ(renames.size(), 1) << history.body.constData();
    EXPECT_LE(qAbs(QDateTime::fromString(renames[0], Qt::ISODate).secsTo(QDateTime::fromString(changedAt, Qt::ISODate))), 5);

    // A new password signs the account out everywhere; the new one opens it.
    const QByteArray laptop = api.login(QStringLiteral("robert"), Api::passwordFor(), QStringLiteral("laptop"));
    // The key sign is one code point but two UTF-16 units and four bytes, so with seven digits
    // there are 8 characters, 9 units and 11 bytes. Seven digits alone were refused above.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x94\x91") + QStringLiteral("1234567");  // 8 characters, 9 units
    EXPECT_EQ(patch(bobId, {{"password", emoji.toStdString()}}, admin).status, 200);
    EXPECT_EQ(api.get(QStringLiteral("/api/auth/status"), bob).status, 401);
    EXPECT_EQ(api.get(QStringLiteral("/api/auth/status"), laptop).status, 401);
    EXPECT_FALSE(api.login(QStringLiteral("robert"), emoji).isEmpty());
    EXPECT_EQ(api.get(QStringLiteral("/api/auth/status"), carl).status, 200);  // nobody else's

    // The console may not act on the caller's own account, an administrator's or not.
    EXPECT_EQ(api.send("DELETE", userPath(annId), {}, admin).status, 403);
}

TEST_F(ConsoleUsersRoutes, DeletionIsTheOwnersCascade)
{
    // The ID is read now because bob's token stops working with the deletion, while the ID is
    // still needed to look for what is left.
    const qint64 bobId = idOf(bob);
    const QByteArray carl = api.registerAccount(QStringLiteral("carl@example.com"), QStringLiteral("carl"));
    // Bob and Carl share a household; Bob has a stored document.
    const Reply invite = api.postEmpty(QStringLiteral("/api/household"), carl);
    // The code exists only in this reply, and bob's joining below depends on it.
    const QString code = QString::fromUtf8(invite.member("invite")->as_object().at("code").as_string().c_str());
    ASSERT_EQ(api.post(QStringLiteral("/api/household/join"), json::object{{"code", code.toStdString()}}, bob).status, 200);
    const Reply now = api.get(QStringLiteral("/api/sync"), bob);
    // The document is stored so that the last check of this test means something: without it,
    // empty counts for the new account would prove nothing.
    ASSERT_EQ(api.send("PUT", QStringLiteral("/api/sync"),
                       text(json::object{{"state", json::object{{"cards", json::array{json::object{{"id", "c1"}}}}}},
                                         {"baseRevisions", now.json.as_object().at("revisions")}}),
                       bob)
                  .status,
              200);

    const Reply deleted = api.send("DELETE", userPath(bobId), {}, key);
    EXPECT_EQ(deleted.body, QByteArray(R"({"ok":true})"));
    EXPECT_EQ(api.get(QStringLiteral("/api/auth/status"), bob).status, 401);  // its sessions are gone
    EXPECT_EQ(api.get(userPath(bobId), key).status, 404);
    // This posts directly because Api::login() itself expects a 200 and would fail the test on the
    // refusal wanted here.
    EXPECT_EQ(api.post(QStringLiteral("/api/auth/login"), json::object{{"email", "bob@example.com"}, {"password", Api::passwordFor().toStdString()}}).status,
              401);
    // The partner was told and is on their own again.
    const Reply notes = api.get(QStringLiteral("/api/notifications"), carl);
    // The list must have an entry before the next line reads its first one.
    ASSERT_FALSE(notes.member("notifications")->as_array().empty());
    EXPECT_EQ(notes.member("notifications")->as_array()[0].as_object().at("type").as_string(), "household.partnerLeft");
    // The member is there with the value null. Were it left out, member() would return a null
    // pointer instead.
    EXPECT_TRUE(api.get(QStringLiteral("/api/household"), carl).member("household")->is_null());
    // The name is free again, and a fresh account under it starts with no document.
    const QByteArray again = api.registerAccount(QStringLiteral("bob@example.com"), QStringLiteral("bob_1"));
    // The ID is asked for again with the new token, as the old ID now answers 404.
    const Reply fresh = api.get(userPath(idOf(again)), key);
    EXPECT_EQ(text(*fresh.member("counts")), QByteArray("{}"));
}

// Synthetic accounts for a users page with thousands of rows, with made-up purchases to show.
TEST(ConsoleDemoAccounts, AreTheSameForEveryDataFolder)
{
    // Walks the whole list of one server and returns it as short text rows with the events of one
    // account, so that two servers can be compared with plain equality.
    const auto listing = [](testsupport::DevServerProcess& server) {
        Api api{server};
        const QByteArray admin = api.registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
        EXPECT_EQ(api.post(QStringLiteral("/api/test/admin"), json::object{{"email", "ann@example.com"}, {"isAdmin", true}}).status, 200);
        QStringList rows;
        qint64 cursor = 0;
        int pages = 0;
        do {
            const Reply r = api.get(QStringLiteral("/api/console/users?limit=200") +
                                        (cursor ? QStringLiteral("&cursor=") + QString::number(cursor) : QString()),
                                    admin);
            EXPECT_EQ(r.status, 200);
            for (const auto& u : r.member("users")->as_array()) {
                const auto& o = u.as_object();
                // A row reads as name, day and plan, with "P" for premium and "-" for none. Only
                // the first ten characters of the timestamp, the date, are kept.
                rows << QString::fromUtf8(o.at("username").as_string().c_str()) + u' '
                            + QString::fromUtf8(o.at("createdAt").as_string().c_str()).left(10) + u' '
                            + (o.at("isPremium").as_bool() ? u'P' : u'-');
            }
            cursor = r.member("nextCursor") ? r.integer("nextCursor") : 0;
            // The bound of ten ends the loop even if the server kept handing out cursors.
            ++pages;
        } while (cursor && pages < 10);
        // 450 synthetic accounts and ann make 451 rows, which is 200, 200 and 51. A page longer
        // than 200 would change the number.
        EXPECT_EQ(pages, 3);
        const Reply history = api.get(QStringLiteral("/api/console/users/7/history"), admin);
        EXPECT_EQ(history.status, 200);
        return std::pair{rows, text(*history.member("events"))};
    };
    testsupport::DevServerProcess one, two;
    // Both processes get the same arguments and run side by side, so whatever differs between two
    // processes must not show in their accounts.
    for (auto* server : {&one, &two}) {
        server->setExtraArguments({QStringLiteral("--test-mode"), QStringLiteral("--console-demo"),
                                   QStringLiteral("--console-demo-accounts"), QStringLiteral("450")});
        ASSERT_TRUE(server->start()) << server->error().toStdString();
    }
    const auto first = listing(one);
    EXPECT_EQ(first.first.size(), 451);
    EXPECT_TRUE(first.first.front().startsWith(QStringLiteral("demo00001 ")));
    // At least one row must be premium, or the comparison would say nothing about plans.
    EXPECT_EQ(first.first.filter(QStringLiteral(" P")).isEmpty(), false);
    const auto second = listing(two);
    // The administrator joined today on both, after the demo accounts.
    EXPECT_EQ(first.first.mid(0, 450), second.first.mid(0, 450));
    // The events are compared as text, so their order, kinds and times must all agree.
    EXPECT_EQ(first.second, second.second);
}

// A server with 300 synthetic accounts and made-up plans, read by its administrator.
class ConsoleDemoServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The arguments are set before start() because they belong to the command line of the
        // process.
        server.setExtraArguments({QStringLiteral("--test-mode"), QStringLiteral("--console-demo"),
                                  QStringLiteral("--console-demo-accounts"), QStringLiteral("300")});
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        admin = api.registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
        ASSERT_EQ(api.post(QStringLiteral("/api/test/admin"), json::object{{"email", "ann@example.com"}, {"isAdmin", true}}).status, 200);
    }
    // Every row of the users list.
    QList<json::object> users()
    {
        QList<json::object> rows;
        qint64 cursor = 0;
        do {
            const Reply r = api.get(QStringLiteral("/api/console/users?limit=200") +
                                        (cursor ? QStringLiteral("&cursor=") + QString::number(cursor) : QString()),
                                    admin);
            EXPECT_EQ(r.status, 200);
            // Without this the next line would go through a null pointer, as a refusal need not
            // carry a list. The rows read so far are returned.
            if (r.status != 200) break;
            for (const auto& u : r.member("users")->as_array()) rows << u.as_object();
            cursor = r.member("nextCursor") ? r.integer("nextCursor") : 0;
        } while (cursor);
        return rows;
    }
    // An absent key, a null and a value of another type all read as an empty string, so callers
    // need only one test for "no value".
    static QString textOf(const json::object& o, const char* key)
    {
        const auto* v = o.if_contains(key);
        return v && v->is_string() ? QString::fromUtf8(v->as_string().c_str()) : QString();
    }

    testsupport::DevServerProcess server;
    // Declared after the server it is given, so it is built later and destroyed earlier.
    Api api{server};
    QByteArray admin;
};

// A subscription's paid time ends one period after its last purchase, and it renews only while
// its plan has periods still to buy.
TEST_F(ConsoleDemoServer, SubscriptionsEndOnePeriodAfterTheirLastPurchase)
{
    // Late in the server's day, when every purchase of the day has been made.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // At 20:00 UTC this gives 14,280 seconds. After 23:58 it is negative and the clock is left
    // alone.
    const qint64 toLate = now.secsTo(QDateTime(now.date(), QTime(23, 58), QTimeZone::utc()));
    if (toLate > 0) {
        ASSERT_EQ(api.post(QStringLiteral("/api/test/clock"), json::object{{"advanceSeconds", toLate}}).status, 200);
    }
    int checked = 0;
    for (const json::object& row : users()) {
        // Accounts without a paid end are passed over, and so are lifetime plans, which have no
        // period to add.
        if (textOf(row, "premiumUntil").isEmpty() || row.at("isLifetime").as_bool()) continue;
        const qint64 id = row.at("id").as_int64();
        SCOPED_TRACE(id);
        const Reply history = api.get(QStringLiteral("/api/console/users/%1/history").arg(id), admin);
        ASSERT_EQ(history.status, 200);
        const auto& sub = history.member("subscription")->as_object();
        // A null date sorts before every valid one, so the first purchase found replaces it and
        // the events may come in any order.
        QDate last;
        for (const auto& e : history.member("events")->as_array()) {
            const QString type = textOf(e.as_object(), "type");
            if (type != u"purchased" && type != u"renewed") continue;
            last = std::max(last, QDate::fromString(textOf(e.as_object(), "at").left(10), Qt::ISODate));
        }
        ASSERT_TRUE(last.isValid());
        const bool monthly = textOf(sub, "productName") == u"Premium Monthly";
        // addMonths() keeps to the month's length: 31 January plus one month is the last day of
        // February. The server must count the same way. Any product other than "Premium Monthly"
        // is taken as yearly.
        const QDate end = monthly ? last.addMonths(1) : last.addYears(1);
        EXPECT_EQ(textOf(sub, "until").left(10), end.toString(Qt::ISODate));
        EXPECT_EQ(textOf(row, "premiumUntil").left(10), end.toString(Qt::ISODate));
        ++checked;
    }
    // Guards against a loop that skipped nearly every row and so passed without checking anything.
    EXPECT_GT(checked, 20);
}

// One deleted from the console is gone for good: a restart does not make it again.
TEST_F(ConsoleDemoServer, ADeletedAccountStaysDeletedAfterARestart)
{
    // Reads the list anew at each call, so it shows the server as it is at that moment.
    const auto names = [&] {
        QStringList out;
        for (const json::object& row : users()) out << textOf(row, "username");
        return out;
    };
    QList<json::object> rows = users();
    const auto demo5 = std::ranges::find_if(rows, [](const json::object& r) { return textOf(r, "username") == u"demo00005"; });
    // The iterator is dereferenced next, so a missing account has to stop the test here.
    ASSERT_NE(demo5, rows.end());
    ASSERT_EQ(api.del(QStringLiteral("/api/console/users/%1").arg(demo5->at("id").as_int64()), admin).status, 200);
    // ann's token from before is used again afterwards, so her session has to outlast the restart
    // too.
    ASSERT_TRUE(server.restart()) << server.error().toStdString();
    const QStringList after = names();
    EXPECT_FALSE(after.contains(QStringLiteral("demo00005")));
    EXPECT_TRUE(after.contains(QStringLiteral("demo00004")));
    // 300 less the deleted one. ann's name has no "demo" in it, so she is not counted.
    EXPECT_EQ(after.filter(QStringLiteral("demo")).size(), 299);
}

// Some synthetic accounts are online whenever the console looks, however long the server runs.
TEST_F(ConsoleDemoServer, SomeAreOnlineAsTheClockMovesOn)
{
    // The first round looks at the server as it started; the others first move its clock by seven
    // minutes, an hour and three days.
    for (const qint64 later : {0LL, 7 * 60LL, 3600LL, 3 * 86'400LL}) {
        SCOPED_TRACE(later);
        if (later) {
            ASSERT_EQ(api.post(QStringLiteral("/api/test/clock"), json::object{{"advanceSeconds", later}}).status, 200);
        }
        const Reply summary = api.get(QStringLiteral("/api/console/summary"), admin);
        ASSERT_EQ(summary.status, 200);
        const qint64 online = summary.integer("online");
        // The bounds are wide because the exact number may vary with the time of day: some
        // accounts, but fewer than half of the 300.
        EXPECT_GT(online, 10);
        EXPECT_LT(online, 150);
        qint64 rowsOnline = 0;
        for (const json::object& row : users()) rowsOnline += row.at("isOnline").as_bool() ? 1 : 0;
        EXPECT_GE(rowsOnline, online);  // the rows count the administrator too
    }
}

}  // namespace consoleUsersRoutesTest

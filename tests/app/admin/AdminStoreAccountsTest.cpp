/*
 * Checks how a store manages the accounts of several apps: listing, deleting, renaming, reading
 * details and history, and finding the account behind an event. Console scripts the product's
 * server and, where a test adds one, a second app A. Histories and opened users are keyed by app
 * and id, as in pennrook:2 or A:2, while details go by the bare id. Tests clear the recorded
 * requests before a step and compare what was sent afterwards, so a refused action or a fresh
 * account shows as an empty list. The last ones hold replies back to see what becomes of reads
 * that were let go of or ended.
 */
#include "AdminFakeApps.h"

#include "support/Await.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace adminStoreAccountsTest {

using namespace adminFakeApps;
using namespace pennrook::model::admin;
using testsupport::run;

// The product's server with three listed accounts (3 is an administrator); account 2 is also an
// account of app A. Detail reads of 7 fail; "taken" is a user name someone already has.
FakeApp::Answer builtInAnswer(const AdminConsoleRequest& r)
{
    if (r.path == QLatin1String("/api/console/summary")) return {200, R"({"online": 1})"};
    if (r.path == QLatin1String("/api/console/users")) {
        // A limit of 5 marks the lookup by name. The reply holds nadia and nadia2 whatever name
        // was asked for, so the store has to pick the exact match itself, and @zed finds nobody.
        if (r.query.value(QStringLiteral("limit")) == QLatin1String("5"))
            return {200, R"({"users": [{"id": 40, "username": "nadia"}, {"id": 41, "username": "nadia2"}]})"};
        return {200, R"({"users": [{"id": 1, "username": "ann"}, {"id": 2, "username": "ben"},
                                  {"id": 3, "username": "root", "isAdmin": true}]})"};
    }
    // An exact match, so /users/7/history passes on to the next branch and succeeds although the
    // detail fails.
    if (r.path == QLatin1String("/api/console/users/7")) return {500, R"({"error": "Database is locked"})"};
    // Has to stand before the branch on the users prefix, which would take the word history for
    // the account id.
    if (r.path.endsWith(QLatin1String("/history"))) return {200, R"({"events": [{"id": "e1", "type": "signup", "label": "Signed up", "source": "app",
                                                                     "at": "2025-03-01T10:00:00Z"}]})"};
    if (r.path.startsWith(QLatin1String("/api/console/users/"))) {
        if (r.method == "PATCH" && r.body && r.body->contains("taken")) return {409, R"({"error": "That username is taken."})"};
        if (r.method != "GET") return {200, R"({"ok": true})"};
        // The last piece of the path: /api/console/users/12 gives 12, and the one arg() call below
        // fills both markers, so the account is called u12.
        const QString id = r.path.section(u'/', -1);
        return {200, QStringLiteral(R"({"id": %1, "email": "", "username": "u%1", "counts": {"cards": 2}})").arg(id).toUtf8()};
    }
    return {404, {}};
}

// Id 2 is also ben's in the product, so a mix-up of the two apps shows at once. There is no detail
// route here: a detail read would come back as 404.
FakeApp::Answer remoteAnswer(const AdminConsoleRequest& r)
{
    if (r.path == QLatin1String("/api/console/users")) return {200, R"({"users": [{"id": 2, "username": "other-ben"}]})"};
    if (r.path.endsWith(QLatin1String("/history"))) return {200, R"({"events": []})"};
    return {404, {}};
}

// Leaves the query out, so the full list and a lookup by name both read as GET /api/console/users.
QStringList sent(const FakeApp& app)
{
    QStringList out;
    for (const auto& r : app.requests) out << QString::fromLatin1(r.method) + u' ' + r.path;
    return out;
}

// Also finds accounts opened by id, which the deletion of account 9 relies on. A missing account
// is reported and replaced by a default one, since GoogleTest's fatal assertions cannot be used in
// a function that returns a value.
AdminUser listed(const AdminStore& store, const QString& key)
{
    const auto u = store.knownUser(key);
    EXPECT_TRUE(u.has_value()) << key.toStdString();
    return u.value_or(AdminUser{});
}

TEST(AdminStoreAccounts, ActionsRefuseAccountsOfOtherAppsAndAdministrators)
{
    Console console(builtInAnswer);
    console.addRemote(QStringLiteral("A"), remoteAnswer);
    AdminStore& store = console.make();
    run(store.loadUsers(QString(), false));

    // Keeps id 1, which exists in the product: if the app were told by its first letters, the
    // actions would hit ann.
    AdminUser lookalike = listed(store, QStringLiteral("pennrook:1"));
    lookalike.appID = QStringLiteral("pennrook-staging");  // an app id that merely begins like the built-in one
    const struct {
        const char* name;
        AdminUser user;
    } cases[] = {
        {"another app's account with a built-in id", listed(store, QStringLiteral("A:2"))},
        {"an app id beginning with the built-in one", lookalike},
        {"an administrator", listed(store, QStringLiteral("pennrook:3"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        console.builtIn->requests.clear();
        // Otherwise the error of the previous case would satisfy the check below.
        store.setActionError(std::nullopt);
        EXPECT_FALSE(run(store.deleteUser(c.user)));
        EXPECT_FALSE(run(store.setPassword(c.user, QStringLiteral("long enough"))));
        EXPECT_FALSE(run(store.changeUsername(c.user, QStringLiteral("someone"))));
        EXPECT_TRUE(console.builtIn->requests.isEmpty());
        EXPECT_TRUE(store.actionError().has_value());
        EXPECT_EQ(store.users().size(), 4);
    }
}

TEST(AdminStoreAccounts, DeletingRemovesTheRowAndReloadsTheSummary)
{
    Console console(builtInAnswer);
    AdminStore& store = console.make();
    run(store.loadUsers(QString(), false));
    run(store.openUser(QStringLiteral("pennrook:9")));  // an account opened by id, not listed
    // Put there to see that a successful deletion clears it.
    store.setActionError(QStringLiteral("an earlier failure"));
    console.builtIn->requests.clear();

    EXPECT_TRUE(run(store.deleteUser(listed(store, QStringLiteral("pennrook:2")))));
    // The list is not asked for again: the row goes from the store's own copies, both the joined
    // list and the app's page, and the summary alone is reloaded.
    EXPECT_EQ(sent(*console.builtIn), (QStringList{"DELETE /api/console/users/2", "GET /api/console/summary"}));
    QList<qint64> ids;
    for (const auto& u : store.users()) ids << u.id;
    EXPECT_EQ(ids, (QList<qint64>{1, 3}));
    EXPECT_EQ(store.userPages().value(QStringLiteral("pennrook")).users.size(), 2);
    EXPECT_FALSE(store.actionError().has_value());
    EXPECT_EQ(store.summary()->online, 1);

    // Account 9 is in no list, so the traces to remove are its opened entry and its detail.
    EXPECT_TRUE(run(store.deleteUser(listed(store, QStringLiteral("pennrook:9")))));
    EXPECT_FALSE(store.openedUsers().contains(QStringLiteral("pennrook:9")));
    EXPECT_FALSE(store.details().contains(9));
}

TEST(AdminStoreAccounts, ARenameReloadsTheListAndTheHistoryAndAPasswordNothing)
{
    Console console(builtInAnswer);
    AdminStore& store = console.make();
    run(store.loadUsers(QString(), false));
    const AdminUser ann = listed(store, QStringLiteral("pennrook:1"));

    console.builtIn->requests.clear();
    // The scripted server goes on listing ann, so the reload can be seen in the requests but not
    // in the rows.
    EXPECT_TRUE(run(store.changeUsername(ann, QStringLiteral("annie"))));
    ASSERT_FALSE(console.builtIn->requests.isEmpty());
    EXPECT_EQ(console.builtIn->requests.front().body, QByteArray(R"({"username":"annie"})"));
    const QStringList afterRename = sent(*console.builtIn);
    EXPECT_TRUE(afterRename.contains(QStringLiteral("GET /api/console/users")));
    EXPECT_TRUE(afterRename.contains(QStringLiteral("GET /api/console/users/1/history")));

    console.builtIn->requests.clear();
    EXPECT_TRUE(run(store.setPassword(ann, QStringLiteral("new secret 1"))));
    EXPECT_EQ(sent(*console.builtIn), QStringList{"PATCH /api/console/users/1"});
    EXPECT_EQ(console.builtIn->requests.front().body, QByteArray(R"({"password":"new secret 1"})"));

    // The server's refusal is what the sheet and the banner show; nothing else changes.
    const auto before = store.users();
    EXPECT_FALSE(run(store.changeUsername(ann, QStringLiteral("taken"))));
    EXPECT_EQ(store.actionError(), QStringLiteral("That username is taken."));
    EXPECT_EQ(store.users(), before);
}

TEST(AdminStoreAccounts, AFailedDetailKeepsTheHistoryAndIsReadAgain)
{
    Console console(builtInAnswer);
    AdminStore& store = console.make();
    AdminUser seven;
    // No app id is set, and the keys below show that such an account counts as the product's own.
    seven.id = 7;

    run(store.loadHistory(seven, false));
    EXPECT_EQ(sent(*console.builtIn), (QStringList{"GET /api/console/users/7", "GET /api/console/users/7/history"}));
    EXPECT_TRUE(store.histories().contains(QStringLiteral("pennrook:7")));
    EXPECT_FALSE(store.historyFailures().contains(QStringLiteral("pennrook:7")));
    // The detail's failure goes to the action error; historyFailures is kept for the history
    // itself.
    EXPECT_EQ(store.actionError(), QStringLiteral("Database is locked"));
    // Loaded here means that the read has ended, not that it succeeded, which is why the next call
    // asks again.
    EXPECT_TRUE(store.loadedDetails().contains(QStringLiteral("pennrook:7")));
    EXPECT_TRUE(store.loadingDetails().isEmpty());

    console.builtIn->requests.clear();
    run(store.loadHistory(seven, false));  // not complete, so not fresh
    EXPECT_EQ(console.builtIn->requests.size(), 2);

    // A complete read stays fresh for 30 seconds unless forced.
    AdminUser eight;
    eight.id = 8;
    run(store.loadHistory(eight, false));
    console.builtIn->requests.clear();
    run(store.loadHistory(eight, false));
    EXPECT_TRUE(console.builtIn->requests.isEmpty());
    EXPECT_EQ(store.details().value(8).counts->value(QStringLiteral("cards")), 2);
    run(store.loadHistory(eight, true));
    EXPECT_EQ(console.builtIn->requests.size(), 2);
    // One second past the limit; the clock is the test's own, so nothing has to sleep.
    console.clock = console.clock.addSecs(31);
    console.builtIn->requests.clear();
    run(store.loadHistory(eight, false));
    EXPECT_EQ(console.builtIn->requests.size(), 2);
}

TEST(AdminStoreAccounts, AnotherAppsAccountHasAHistoryOnly)
{
    Console console(builtInAnswer);
    console.addRemote(QStringLiteral("A"), remoteAnswer);
    AdminStore& store = console.make();
    run(store.loadUsers(QString(), false));
    const AdminUser other = listed(store, QStringLiteral("A:2"));
    console.builtIn->requests.clear();

    run(store.loadHistory(other, false));
    // The product has an account 2 as well, so a read sent to the wrong server would show here.
    EXPECT_TRUE(console.builtIn->requests.isEmpty());
    EXPECT_EQ(sent(*console.remotes[QStringLiteral("A")]).last(), QStringLiteral("GET /api/console/users/2/history"));
    EXPECT_TRUE(store.histories().contains(QStringLiteral("A:2")));

    // An account of an app that is no longer connected is finished at once, with nothing recorded.
    AdminUser gone = other;
    gone.appID = QStringLiteral("removed");
    run(store.loadHistory(gone, false));
    EXPECT_TRUE(store.loadedDetails().contains(QStringLiteral("removed:2")));
    EXPECT_FALSE(store.historyFailures().contains(QStringLiteral("removed:2")));
}

TEST(AdminStoreAccounts, ViewAccountFindsTheBuyer)
{
    Console console(builtInAnswer);
    console.addRemote(QStringLiteral("A"), remoteAnswer);
    AdminStore& store = console.make();
    run(store.loadUsers(QString(), false));

    const auto event = [](const char* account, const char* app, std::optional<qint64> id = std::nullopt) {
        AdminActivityEvent e;
        e.account = QString::fromUtf8(account);
        e.appID = QString::fromLatin1(app);
        e.accountId = id;
        return e;
    };
    const struct {
        const char* name;
        AdminActivityEvent event;
        const char* found;  // user key, empty for none
        QStringList requests;
    } cases[] = {
        {"a listed username after @", event("@ben", "pennrook"), "pennrook:2", {}},
        {"a listed username after #", event("#ann", "pennrook"), "pennrook:1", {}},
        {"the same name in another app", event("@other-ben", "A"), "A:2", {}},
        {"another app's id, not listed", event("@nobody", "A", 77), "", {}},
        {"a built-in id, not listed", event("@nobody", "pennrook", 12), "pennrook:12", {"GET /api/console/users/12"}},
        {"the same id again, now opened", event("@nobody", "pennrook", 12), "pennrook:12", {}},
        {"a built-in name, not listed", event("@nadia", "pennrook"), "pennrook:40", {"GET /api/console/users"}},
        {"a listed name in other letters, without its @", event("BEN", "pennrook"), "pennrook:2", {}},
        {"a name nobody has", event("@zed", "pennrook"), "", {"GET /api/console/users"}},
        {"an app not connected", event("@ben", "gone"), "", {}},
    };
    // The cases share one store and build on each other: the first event with id 12 opens that
    // account, so the second finds it without a request.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        console.builtIn->requests.clear();
        const auto found = run(store.findBuyer(c.event));
        EXPECT_EQ(found ? AdminStore::userKey(*found) : QString(), QString::fromLatin1(c.found));
        EXPECT_EQ(sent(*console.builtIn), c.requests);
    }
    // The lookup by name asks for five rows with the handle (nadia is opened now: her namesake is not).
    EXPECT_TRUE(store.openedUsers().contains(QStringLiteral("pennrook:40")));
    console.builtIn->requests.clear();
    // The lookup for nadia brought nadia2 along but did not open her, so this search has to ask
    // again; the handle goes out without its @.
    run(store.findBuyer(event("@nadia2", "pennrook")));
    ASSERT_EQ(console.builtIn->requests.size(), 1);
    EXPECT_EQ(console.builtIn->requests.last().query,
              (QMap<QString, QString>{{QStringLiteral("limit"), QStringLiteral("5")}, {QStringLiteral("q"), QStringLiteral("nadia2")}}));
    EXPECT_TRUE(store.openedUsers().contains(QStringLiteral("pennrook:41")));
    // A failed read is the administrator's to see.
    EXPECT_FALSE(run(store.findBuyer(event("@x", "pennrook", 7))).has_value());
    EXPECT_EQ(store.actionError().value_or(QString()), QStringLiteral("Database is locked"));
}

// The inspector moves on before an account's read is back, and comes back to it: the earlier read
// is let go of, so its reply, however late, never lands, neither under its own account once that
// is read anew nor anywhere else; the account left behind counts as not read, so it reads afresh.
TEST(AdminStoreAccounts, AReadOfAnotherAccountLetsGoOfTheOneUnderWay)
{
    const struct {
        const char* name;
        const char* app;
        bool serverStops;  // the server gives up a request its caller stopped waiting for
    } cases[] = {
        {"another app's accounts, the server stopping", "A", true},
        {"another app's accounts, the server answering anyway", "A", false},
        {"the product's own accounts, the server stopping", "pennrook", true},
        {"the product's own accounts, the server answering anyway", "pennrook", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each reply says which read of its path it answers; the first reads of account 1 are slow.
        auto asked = std::make_shared<QMap<QString, int>>();
        const FakeApp::Answerer answer = [asked](const AdminConsoleRequest& r) -> FakeApp::Answer {
            // Counted when the reply is made, not when the request comes in. The second read of
            // account 1 is answered after 5 ms and gets number 1; the first, held for 150 ms, gets
            // number 2 if it is answered at all. So "user 1 read 1" below is the text of the later
            // request.
            const int n = ++(*asked)[r.path];
            // Counting from the empty piece before the first slash, /api/console/users/1/history
            // has the id at position 4, and so has the path without history.
            const QString id = r.path.section(u'/', 4, 4);
            if (r.path.endsWith(QLatin1String("/history")))
                return {200, QStringLiteral(R"({"events": [{"id": "e", "type": "renewed", "label": "user %1 read %2",
                                                "source": "app", "at": "2025-03-01T10:00:00Z"}]})")
                                 .arg(id)
                                 .arg(n)
                                 .toUtf8()};
            return {200, QStringLiteral(R"({"id": %1, "email": "", "username": "u%1 read %2"})").arg(id).arg(n).toUtf8()};
        };
        Console console(answer);
        console.addRemote(QStringLiteral("A"), answer);
        AdminStore& store = console.make();
        std::shared_ptr<FakeApp> server = QLatin1String(c.app) == QLatin1String("A") ? console.remotes[QStringLiteral("A")] : console.builtIn;
        server->ignoresCancellation = !c.serverStops;
        auto seen = std::make_shared<QSet<QString>>();
        server->delayFor = [seen](const AdminConsoleRequest& r) {
            // Has to be looked up before the path is added. Account 1's detail and history are
            // separate paths, so both are held for 150 ms the first time and take 5 ms after that.
            const bool first = !seen->contains(r.path);
            seen->insert(r.path);
            return first && r.path.contains(QLatin1String("/users/1")) ? 150 : 5;
        };
        const auto account = [&](qint64 id) {
            AdminUser u;
            u.id = id;
            u.appID = QString::fromLatin1(c.app);
            return u;
        };
        const QString one = QString::fromLatin1(c.app) + QStringLiteral(":1");
        const QString two = QString::fromLatin1(c.app) + QStringLiteral(":2");
        // An empty label stands for no history under that key, so a missing one fails the
        // comparison instead of reading past the end.
        const auto label = [&](const QString& key) {
            const auto it = store.histories().constFind(key);
            return it == store.histories().cend() || it->events.isEmpty() ? QString() : it->events.front().label;
        };

        // Neither read is waited for yet: a QCoro task runs at once up to its first wait, so the
        // first is under way when the second begins and pushes it out of loadingDetails.
        auto slow = store.loadHistory(account(1), false);
        auto quick = store.loadHistory(account(2), false);
        EXPECT_FALSE(store.loadingDetails().contains(one));
        run(std::move(quick));
        EXPECT_EQ(label(two), QStringLiteral("user 2 read 1"));
        // Back on the first account before its first reply: it is read again, and the reply of
        // the read let go of, arriving last, changes nothing.
        auto again = store.loadHistory(account(1), false);
        run(std::move(again));
        run(std::move(slow));
        // The server may still hold the late reply after both tasks are done. Waiting until
        // nothing is in flight, and then letting queued events run, gives that reply its chance to
        // land before the checks.
        ASSERT_TRUE(testsupport::eventually([&] { return server->inFlight == 0; }));
        QCoreApplication::processEvents();
        // Answering anyway, the server's late reply to the first read is its second answer.
        EXPECT_EQ(label(one), QStringLiteral("user 1 read 1"));
        EXPECT_EQ(label(two), QStringLiteral("user 2 read 1"));
        // Details are read for the product's accounts alone, so A has none to compare.
        if (QLatin1String(c.app) == QLatin1String("pennrook")) {
            EXPECT_EQ(store.details().value(1).username, QStringLiteral("u1 read 1"));
            EXPECT_FALSE(store.actionError().has_value());
        }
        EXPECT_TRUE(store.loadingDetails().isEmpty());
        // Account 1 counts as read through its second read; the sets are compared whole, so no
        // other key may be there.
        EXPECT_EQ(store.loadedDetails(), (QSet<QString>{one, two}));
        EXPECT_TRUE(store.historyFailures().isEmpty());
    }
}

// Left behind for good, an account's read leaves it neither read nor failed: shown again later,
// it reads once more.
TEST(AdminStoreAccounts, AnAccountLeftBeforeItsReplyIsNotCountedAsRead)
{
    Console console(builtInAnswer);
    AdminStore& store = console.make();
    console.builtIn->delayFor = [](const AdminConsoleRequest& r) { return r.path.contains(QLatin1String("/users/1")) ? 100 : 5; };
    console.builtIn->ignoresCancellation = true;
    AdminUser one, two;
    one.id = 1;
    two.id = 2;
    auto left = store.loadHistory(one, false);
    run(store.loadHistory(two, false));
    run(std::move(left));
    EXPECT_FALSE(store.loadedDetails().contains(QStringLiteral("pennrook:1")));
    EXPECT_FALSE(store.histories().contains(QStringLiteral("pennrook:1")));
    EXPECT_FALSE(store.details().contains(1));
    console.builtIn->requests.clear();
    console.builtIn->delayFor = nullptr;
    // Not forced, and still both requests go out: a read that was let go of leaves no freshness
    // behind.
    run(store.loadHistory(one, false));
    EXPECT_EQ(console.builtIn->requests.size(), 2);
    EXPECT_TRUE(store.histories().contains(QStringLiteral("pennrook:1")));
}

// The view that wanted an account goes before its read is back: the read ends at once, its reply,
// however late, never lands, and the account stays as it was: unread, or with what an earlier read
// brought. Asked for again, it is read again.
TEST(AdminStoreAccounts, AReadEndedByItsViewerLeavesTheAccountAsItWas)
{
    const struct {
        const char* name;
        bool readBefore;
        bool serverStops;
    } cases[] = {
        {"never read, the server answering anyway", false, false},
        {"never read, the server stopping", false, true},
        {"read before, the server answering anyway", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Console console(builtInAnswer);
        AdminStore& store = console.make();
        console.builtIn->ignoresCancellation = !c.serverStops;
        AdminUser one;
        one.id = 1;
        const QString key = QStringLiteral("pennrook:1");
        // Done before the delay is set, and it leaves a detail and a history that the ended read
        // must not disturb.
        if (c.readBefore) run(store.loadHistory(one, false));
        console.builtIn->delayFor = [](const AdminConsoleRequest&) { return 100; };
        // Forced, because after an earlier read the account is still fresh and no request would be
        // sent.
        auto read = store.loadHistory(one, true);
        ASSERT_TRUE(store.loadingDetails().contains(key));
        QSignalSpy changed(&store, &AdminStore::accountsChanged);
        store.cancelHistory(one);
        EXPECT_FALSE(store.loadingDetails().contains(key));
        EXPECT_EQ(changed.size(), 0);  // told on the next turn
        // Calling it twice still ends in the one signal counted below.
        store.cancelHistory(one);      // nothing under way any more
        QCoreApplication::processEvents();
        EXPECT_EQ(changed.size(), 1);
        run(std::move(read));
        ASSERT_TRUE(testsupport::eventually([&] { return console.builtIn->inFlight == 0; }));
        QCoreApplication::processEvents();
        // One expectation fits both kinds of case: entries stay where an earlier read left them
        // and stay absent where there was none.
        EXPECT_EQ(store.loadedDetails().contains(key), c.readBefore);
        EXPECT_EQ(store.histories().contains(key), c.readBefore);
        EXPECT_EQ(store.details().contains(1), c.readBefore);
        // An ended read is no failure: it shows neither in the account's failures nor in the
        // action error.
        EXPECT_TRUE(store.historyFailures().isEmpty());
        EXPECT_FALSE(store.actionError().has_value());

        console.builtIn->delayFor = nullptr;
        console.builtIn->requests.clear();
        run(store.loadHistory(one, true));
        // The detail and the history, so the ended read left nothing behind that holds up a new
        // one.
        EXPECT_EQ(console.builtIn->requests.size(), 2);
        EXPECT_TRUE(store.loadedDetails().contains(key));
    }
}

}  // namespace adminStoreAccountsTest

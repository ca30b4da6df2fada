/*
 * Drives SessionStore through launch, sign-in, refresh, heartbeat and sign-out against an HTTP
 * server in the same process and an in-memory secret store. The fixture's route answers by path,
 * and a test replaces the status or heartbeat callback midway to change what the server says. The
 * recorded requests then show what was asked, in which order and with which token. The heartbeat
 * moves only while the Qt event loop runs, so tests wait with QCoro::waitFor or qWaitFor instead
 * of blocking the thread.
 */
#include "support/FakeHttpServer.h"

#include "platform/AccountGeneration.h"
#include "platform/ActiveAccount.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "platform/UserDefaults.h"
#include "server/LocalAccountStorage.h"
#include "server/SessionNotifications.h"
#include "server/SessionStore.h"
#include "support/TempHome.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace sessionStoreTest {

using namespace pennrook;
using namespace std::chrono_literals;
using platform::InMemorySecretStore;
using platform::SessionKeychain;
using platform::UserDefaults;
using server::APIClient;
using server::SessionStore;
using testsupport::FakeHttpServer;
namespace Storage = server::LocalAccountStorage;

namespace {

const QByteArray kAnn =
    R"({"authenticated":true,"id":1,"email":"ann@example.com","username":"ann","hasPassword":true,"isAdmin":false})";

class SessionStoreTest : public testsupport::TempHomeTest {
protected:
    // The initialisers depend on one another in the order of the members: the keychain wraps the
    // store, and the client needs the server's address as well as the keychain.
    SessionStoreTest()
        : store(std::make_shared<InMemorySecretStore>()),
          keychain(store, QStringLiteral("test.session")),
          server([this](const FakeHttpServer::Request& r) { return route(r); }),
          client(server.url(), keychain)
    {
    }

    // Replies by path; a test sets what /api/auth/status and /api/heartbeat answer.
    FakeHttpServer::Response route(const FakeHttpServer::Request& r)
    {
        // Each request adds one entry, whatever its path, so an index here matches the same index
        // in targets(). The values mean something only after a test has started the clock.
        times.append(clock.elapsed());
        // An empty callback stands for the normal answer, so a test can set it to nullptr to go
        // back to a confirmed account.
        if (r.target == "/api/auth/status") return status ? status() : FakeHttpServer::reply(200, kAnn);
        if (r.target == "/api/heartbeat") return heartbeat ? heartbeat() : FakeHttpServer::reply(200, R"({"ok":true})");
        if (r.target == "/api/auth/login") return FakeHttpServer::reply(200, R"({"ok":true,"token":"fresh"})");
        if (r.target == "/api/auth/register") return FakeHttpServer::reply(200, R"({"ok":true,"token":"new"})");
        // Other paths succeed too, among them /api/auth/logout.
        return FakeHttpServer::reply(200, R"({"ok":true})");
    }
    // In the order of arrival, which the tests on sequence rely on.
    QList<QByteArray> targets() const
    {
        QList<QByteArray> out;
        for (const auto& r : server.requests()) out.append(r.target);
        return out;
    }
    // Writes straight to the keychain, without a sign-in, as if an earlier run had left the token
    // there.
    void storeToken(const QString& t) { keychain.hold().save(t, SessionKeychain::kSessionToken); }
    std::unique_ptr<SessionStore> makeStore(SessionStore::Hooks hooks = {})
    {
        auto s = std::make_unique<SessionStore>(client, std::move(hooks));
        // The interval is read at this moment, so a test that wants another one has to set
        // heartbeatInterval before calling makeStore.
        s->setHeartbeatInterval(heartbeatInterval);
        return s;
    }

    std::shared_ptr<InMemorySecretStore> store;
    SessionKeychain keychain;
    // The callbacks, the clock and the list of times are declared before the server, since route
    // uses them: they exist before the first request can come and go only after the server has
    // gone.
    std::function<FakeHttpServer::Response()> status;
    std::function<FakeHttpServer::Response()> heartbeat;
    QElapsedTimer clock;
    QList<qint64> times;
    // Long enough that a second round does not fall within a test unless it asks for a shorter
    // interval. The first beat does not wait for it.
    std::chrono::milliseconds heartbeatInterval{60'000};
    FakeHttpServer server;
    APIClient client;
};

}  // namespace

TEST_F(SessionStoreTest, StartingWithoutATokenAsksNobody)
{
    auto session = makeStore();
    // True from construction on, before the check has been started, and false afterwards even
    // though nobody was asked.
    EXPECT_TRUE(session->isCheckingSession());
    QCoro::waitFor(session->checkSession());
    EXPECT_FALSE(session->isCheckingSession());
    EXPECT_EQ(session->account(), std::nullopt);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(SessionStoreTest, TheLaunchCheckTriesThreeTimesThenPublishesAndMigrates)
{
    int calls = 0;
    // The first two calls answer 503 and the third confirms the account. The counter is raised
    // before the comparison, so calls 1 and 2 fail.
    status = [&] { return ++calls <= 2 ? FakeHttpServer::reply(503, "{}") : FakeHttpServer::reply(200, kAnn); };
    storeToken(QStringLiteral("tok"));
    const QString legacy = Storage::baseDirectory() + QStringLiteral("/cached_state.json");
    // Opening a file for writing creates the file but not its folder, so the folder comes first.
    // The temporary QFile closes again at the end of its own statement and leaves an empty file.
    QDir().mkpath(Storage::baseDirectory());
    QFile(legacy).open(QIODevice::WriteOnly);

    auto session = makeStore();
    clock.start();
    QCoro::waitFor(session->checkSession());
    ASSERT_TRUE(session->account());
    EXPECT_EQ(session->account()->username, QStringLiteral("ann"));
    EXPECT_FALSE(session->isCheckingSession());
    // At least three, not exactly three: once the account is published, the first heartbeat may
    // already have added requests. The indexing below depends on this.
    ASSERT_GE(times.size(), 3);
    EXPECT_EQ(targets().mid(0, 3), QList<QByteArray>(3, "/api/auth/status"));
    // Only a lower bound, 50 ms under the nominal pause, so a timer that fires slightly early
    // passes and a slow machine cannot fail the test.
    EXPECT_GE(times[1] - times[0], 650);   // 0.7 s after the first pass
    EXPECT_GE(times[2] - times[1], 1350);  // 1.4 s after the second
    EXPECT_FALSE(QFileInfo::exists(legacy));  // moved: the launch allows the legacy migration
    EXPECT_TRUE(QFileInfo::exists(Storage::accountDirectory() + QStringLiteral("/cached_state.json")));
    EXPECT_TRUE(session->heartbeatTask().isValid());
}

TEST_F(SessionStoreTest, AnAccountTheServerDoesNotConfirmIsNotPublished)
{
    // A 200 that says "not authenticated" is treated differently from a 401: it is asked for
    // again, three times in all, and the token stays. The 401 in the next test is final at once
    // and removes the token.
    status = [] { return FakeHttpServer::reply(200, R"({"authenticated":false})"); };
    storeToken(QStringLiteral("tok"));
    auto session = makeStore();
    QCoro::waitFor(session->checkSession());
    EXPECT_EQ(session->account(), std::nullopt);
    EXPECT_EQ(keychain.sessionToken(), QStringLiteral("tok"));  // the sign-in view shows; token kept
    EXPECT_EQ(targets().count("/api/auth/status"), 3);
}

TEST_F(SessionStoreTest, ARejectedTokenAtLaunchSignsOutLocally)
{
    status = [] { return FakeHttpServer::reply(401, R"({"error":"A session is required."})"); };
    storeToken(QStringLiteral("dead"));
    // Stored beforehand so that its removal can be seen; without it the check for an empty key
    // would pass in any case.
    UserDefaults::standard().setString(Storage::kActiveAccountKey, Storage::emailKey(QStringLiteral("a@b.c")));
    auto session = makeStore();
    // Taken after the store has been made, so that only the check itself can account for a higher
    // number.
    const auto generation = platform::currentAccountGeneration();
    QCoro::waitFor(session->checkSession());
    EXPECT_EQ(session->account(), std::nullopt);
    EXPECT_EQ(keychain.sessionToken(), std::nullopt);
    EXPECT_EQ(Storage::activeAccountKey(), std::nullopt);
    EXPECT_GT(platform::currentAccountGeneration(), generation);
    EXPECT_EQ(targets().count("/api/auth/status"), 1);  // a 401 ends the check at once
}

TEST_F(SessionStoreTest, AnUnreachableKeyringIsShownNotTakenForASignOut)
{
    // The token can neither be found nor ruled out now. The store has to report that, and not take
    // it for a missing token.
    store->setUnavailable(true);
    auto session = makeStore();
    const auto generation = platform::currentAccountGeneration();
    QSignalSpy errors(session.get(), &SessionStore::keyringErrorChanged);
    QCoro::waitFor(session->checkSession());
    EXPECT_FALSE(session->isCheckingSession());
    ASSERT_TRUE(session->keyringError());
    EXPECT_EQ(session->keyringError()->kind, platform::SecretStoreError::Kind::Unavailable);
    EXPECT_EQ(errors.count(), 1);
    // An unchanged generation shows that no local sign-out took place; signing out raises it.
    EXPECT_EQ(platform::currentAccountGeneration(), generation);
    EXPECT_TRUE(server.requests().isEmpty());

    // A rejected request while the keyring is gone does not sign out either.
    store->setUnavailable(false);
    // With the keyring back, an ordinary refresh publishes an account, so there is something to
    // lose when the keyring goes away again.
    storeToken(QStringLiteral("tok"));
    QCoro::waitFor(session->refreshAccount());
    ASSERT_TRUE(session->account());
    store->setUnavailable(true);
    // Posted by hand in place of a request that was refused. Events are processed next, so that a
    // queued delivery has arrived before the account is checked.
    server::SessionNotifications::shared().postSessionExpired();
    QCoreApplication::processEvents();
    EXPECT_TRUE(session->account());
}

TEST_F(SessionStoreTest, SignInRegistrationAndTheJustRegisteredFlag)
{
    auto session = makeStore();
    auto loggedIn = QCoro::waitFor(session->login(QStringLiteral("ann"), QStringLiteral("pw")));
    ASSERT_TRUE(loggedIn) << loggedIn.error().describe().toStdString();
    EXPECT_TRUE(session->account());
    EXPECT_EQ(keychain.sessionToken(), QStringLiteral("fresh"));
    EXPECT_FALSE(session->justRegistered());
    // The requests after the login already use the token it returned.
    EXPECT_EQ(server.requests().last().headers.value("authorization"), QByteArray("Bearer fresh"));

    auto registered = QCoro::waitFor(
        session->registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann"), QStringLiteral("password1")));
    ASSERT_TRUE(registered);
    EXPECT_TRUE(session->justRegistered());
    session->signOutLocally();
    // The flag belongs to the session that registered and ends with it.
    EXPECT_FALSE(session->justRegistered());

    // A session that cannot be confirmed fails the sign-in with the "not ready" text; token kept.
    status = [] { return FakeHttpServer::reply(200, R"({"authenticated":false})"); };
    // Signing in has two steps. The login route still hands out the token "fresh", but the status
    // request that follows does not confirm it, so the whole sign-in fails although the password
    // was accepted.
    auto unconfirmed = QCoro::waitFor(session->login(QStringLiteral("ann"), QStringLiteral("pw")));
    ASSERT_FALSE(unconfirmed);
    EXPECT_EQ(unconfirmed.error().api()->text(), QStringLiteral("Couldn't confirm your session. Try logging in again."));
    EXPECT_EQ(session->account(), std::nullopt);
    // The token was saved before the confirmation failed and is not taken back.
    EXPECT_EQ(keychain.sessionToken(), QStringLiteral("fresh"));
}

TEST_F(SessionStoreTest, ARefreshTheServerRejectsSignsOutEverywhere)
{
    storeToken(QStringLiteral("old"));
    auto session = makeStore();
    // Publishes an account first. The answer set below would leave the token alone in a launch
    // check; coming to a refresh of a signed-in session, it ends that session.
    QCoro::waitFor(session->refreshAccount());
    ASSERT_TRUE(session->account());

    status = [] { return FakeHttpServer::reply(200, R"({"authenticated":false})"); };
    QCoro::waitFor(session->refreshAccount());
    EXPECT_EQ(session->account(), std::nullopt);
    EXPECT_EQ(keychain.sessionToken(), std::nullopt);
    // The logout request is sent in the background, after refreshAccount may already have
    // returned, so it is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return targets().contains("/api/auth/logout"); }, 5000));
    // The keychain is empty by now, yet the logout has to name the session it ends. It must
    // therefore carry the token as it was before the local sign-out.
    for (const auto& r : server.requests()) {
        if (r.target != "/api/auth/logout") continue;
        EXPECT_EQ(r.headers.value("authorization"), QByteArray("Bearer old"));
    }
}

TEST_F(SessionStoreTest, EveryAssignmentSwitchesTheFolderButObserversHearOnlyChanges)
{
    // A store that follows the active account reads again when the account changes, not on every
    // refresh of the same one.
    QObject perAccountStore;
    int reloads = 0;
    platform::ActiveAccount::follow(&perAccountStore, [&] { ++reloads; });
    SessionStore::Hooks hooks;
    int pushRegistrations = 0;
    // A QCoro task begins to run when it is called, so the count rises at the call itself. As it
    // never suspends, the captured reference is not used later.
    hooks.registerPush = [&]() -> QCoro::Task<> {
        ++pushRegistrations;
        co_return;
    };
    storeToken(QStringLiteral("tok"));
    auto session = makeStore(hooks);
    QSignalSpy changes(session.get(), &SessionStore::accountChanged);
    // The second refresh brings an equal account. That is why the signal, the reload and the push
    // registration are each counted once below and not twice.
    QCoro::waitFor(session->refreshAccount());
    QCoro::waitFor(session->refreshAccount());
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(pushRegistrations, 1);  // only when an account appears
    EXPECT_EQ(Storage::activeAccountKey(), Storage::emailKey(QStringLiteral("ann@example.com")));
    // The record is looked up by token, which ties it to the session that verified it.
    EXPECT_EQ(Storage::cachedAccount(QStringLiteral("tok"))->username, QStringLiteral("ann"));
    EXPECT_FALSE(SessionStore::currentAccountIsAdmin());

    status = [] {
        return FakeHttpServer::reply(200, R"({"authenticated":true,"id":1,"email":"ann@example.com","isAdmin":true})");
    };
    // This answer sets isAdmin to true and leaves out username and hasPassword. Accounts compare
    // by every field, so the count goes from 1 to 2 although id and e-mail are the same.
    QCoro::waitFor(session->refreshAccount());
    EXPECT_EQ(changes.count(), 2);
    EXPECT_TRUE(SessionStore::currentAccountIsAdmin());

    // An administrator alert in front: shown unless the administrator turned them off.
    const QVariantMap alert{{QStringLiteral("adminEvent"), true}};
    EXPECT_EQ(server::adminAlertPresentation(alert), server::AdminAlertPresentation::show);
    UserDefaults::standard().setString(QStringLiteral("mac.adminAlertsEnabled"), QStringLiteral("no"));
    EXPECT_EQ(server::adminAlertPresentation(alert), server::AdminAlertPresentation::show);  // not a Boolean
    // Only a stored Boolean false hides the alert; the text "no" above left the default in force.
    UserDefaults::standard().setBool(QStringLiteral("mac.adminAlertsEnabled"), false);
    EXPECT_EQ(server::adminAlertPresentation(alert), server::AdminAlertPresentation::hide);

    session->signOutLocally();
    // The flag is asked without a store object, so it has to follow the sign-out through shared
    // state.
    EXPECT_FALSE(SessionStore::currentAccountIsAdmin());
}

TEST_F(SessionStoreTest, LocalSignOutResetsEveryStoreInOrder)
{
    QStringList calls;
    QObject perAccountStore;
    platform::ActiveAccount::follow(&perAccountStore, [&] {
        // Already nobody's: the store reads the signed-out state.
        EXPECT_FALSE(UserDefaults::standard().contains(Storage::kActiveAccountKey));
        calls.append(QStringLiteral("reload"));
    });
    SessionStore::Hooks hooks;
    // The hooks and the follower above all write into one list, so it shows their order across the
    // different stores and not just that each was called.
    hooks.resetCardArtCache = [&] { calls.append(QStringLiteral("cardArt")); };
    hooks.clearWidgetData = [&] { calls.append(QStringLiteral("widgets")); };
    hooks.clearCardDetails = [&] { calls.append(QStringLiteral("cardDetails")); };
    hooks.resetReminders = [&] { calls.append(QStringLiteral("reminders")); };
    auto session = makeStore(hooks);
    UserDefaults::standard().setString(Storage::kActiveAccountKey, Storage::emailKey(QStringLiteral("a@b.c")));
    // Its content does not matter here; the test only looks at whether the key is still there
    // afterwards.
    UserDefaults::standard().setData(Storage::kVerifiedAccountKey, "{}");
    // The device identifier lies in the same keychain as the token but has to outlive the
    // sign-out.
    keychain.hold().save(QStringLiteral("DEVICE"), SessionKeychain::kDeviceId);

    const auto generation = platform::currentAccountGeneration();
    session->signOutLocally();  // nobody was signed in: still a full reset
    // Exactly one step: a sign-out must not count as two account changes.
    EXPECT_EQ(platform::currentAccountGeneration(), generation + 1);
    // Stores that follow the active account reload first, then the hooks run in this fixed order.
    // A reload that came before the account key was removed would read the old account again,
    // which the follower checks for itself.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("reload"), QStringLiteral("cardArt"), QStringLiteral("widgets"),
                                  QStringLiteral("cardDetails"), QStringLiteral("reminders")}));
    EXPECT_FALSE(UserDefaults::standard().contains(Storage::kActiveAccountKey));
    EXPECT_FALSE(UserDefaults::standard().contains(Storage::kVerifiedAccountKey));
    EXPECT_EQ(keychain.hold().read(SessionKeychain::kDeviceId), QStringLiteral("DEVICE"));
    EXPECT_FALSE(session->heartbeatTask().isValid());
}

TEST_F(SessionStoreTest, TheHeartbeatBeatsThenRefreshesAndStopsWithTheSession)
{
    // Set before makeStore, which passes it on to the session.
    heartbeatInterval = 150ms;
    storeToken(QStringLiteral("tok"));
    auto session = makeStore();
    QSignalSpy heartbeats(session.get(), &SessionStore::heartbeatTaskChanged);
    QCoro::waitFor(session->refreshAccount());
    ASSERT_TRUE(session->heartbeatTask().isRunning());
    EXPECT_EQ(heartbeats.count(), 1);
    // Three status requests are the one from refreshAccount and one from each of two rounds of the
    // loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return targets().count("/api/auth/status") >= 3; }, 5000));
    const auto seen = targets();
    // The first entry is the refresh made by the test. After it each round sends a heartbeat and
    // then a refresh, and the first round starts without waiting for the interval.
    EXPECT_EQ(seen.mid(0, 5), (QList<QByteArray>{"/api/auth/status", "/api/heartbeat", "/api/auth/status",
                                                  "/api/heartbeat", "/api/auth/status"}));
    EXPECT_EQ(server.requests()[1].headers.value("authorization"), QByteArray("Bearer tok"));

    // A second refresh does not start a second loop.
    QCoro::waitFor(session->refreshAccount());
    // The signal tells of the loop's start, so a count that stays at 1 means that the running loop
    // was kept.
    EXPECT_EQ(heartbeats.count(), 1);

    // Network down: the loop keeps going and the account stays.
    status = heartbeat = [] { return FakeHttpServer::dropped(); };
    // Two more beats are needed: the second one can only come from a loop that went on after a
    // dropped round.
    const auto before = targets().count("/api/heartbeat");
    ASSERT_TRUE(QTest::qWaitFor([&] { return targets().count("/api/heartbeat") >= before + 2; }, 5000));
    EXPECT_TRUE(session->account());

    // A 401 to the heartbeat for the stored token: the session ends and so does the loop.
    status = nullptr;
    // The status route is back to confirming the account, so only the refused heartbeat can end
    // the session.
    heartbeat = [] { return FakeHttpServer::reply(401, R"({"error":"A session is required."})"); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session->account(); }, 5000));
    EXPECT_EQ(keychain.sessionToken(), std::nullopt);
    EXPECT_FALSE(session->heartbeatTask().isValid());
    const auto after = targets().count("/api/heartbeat");
    // 400 ms is more than two intervals of 150 ms, so a loop that was still alive would have sent
    // another beat.
    QTest::qWait(400);
    EXPECT_EQ(targets().count("/api/heartbeat"), after);
}

TEST_F(SessionStoreTest, SigningOutDuringTheWaitEndsTheLoopAtOnce)
{
    storeToken(QStringLiteral("tok"));
    auto session = makeStore();  // the full 60-second wait
    QCoro::waitFor(session->refreshAccount());
    // The second status request belongs to the loop's first round, which comes at once. After it
    // the loop enters its 60-second wait, the state this test is about.
    ASSERT_TRUE(QTest::qWaitFor([&] { return targets().count("/api/auth/status") >= 2; }, 5000));
    // A copy of the handle, because the session drops its own at sign-out and could no longer tell
    // whether this loop has finished.
    const auto loop = session->heartbeatTask();
    ASSERT_TRUE(loop.isRunning());
    QElapsedTimer waited;
    waited.start();
    session->signOutLocally();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loop.isFinished(); }, 5000));
    // Far below the 60 seconds of the interval, so the wait was broken off and did not run out.
    EXPECT_LT(waited.elapsed(), 5000);
}

TEST_F(SessionStoreTest, OfflineLaunchPublishesTheLastVerifiedAccountForTheSameToken)
{
    storeToken(QStringLiteral("tok"));
    {
        auto earlier = makeStore();
        QCoro::waitFor(earlier->refreshAccount());  // verified while online
        earlier->signOutLocally();                  // (drops the record too)
        QCoro::waitFor(earlier->refreshAccount());
        ASSERT_TRUE(earlier->account());
    }
    status = [] { return FakeHttpServer::dropped(); };
    auto session = makeStore();
    QCoro::waitFor(session->checkSession());
    ASSERT_TRUE(session->account());
    EXPECT_EQ(session->account()->email, QStringLiteral("ann@example.com"));
    EXPECT_TRUE(session->heartbeatTask().isValid());

    // With another token stored, the record does not apply.
    storeToken(QStringLiteral("other"));
    // The status route still drops every connection, so a stored record is the only place an
    // account could come from.
    auto third = makeStore();
    QCoro::waitFor(third->checkSession());
    EXPECT_EQ(third->account(), std::nullopt);
}

TEST(AdminAlerts, ShownOnlyToAdministratorsWhoWantThem)
{
    // No session is made here: adminAlertPresentation works from stored state alone, which is
    // empty in a new home.
    testsupport::TempHome home;
    const QVariantMap alert{{QStringLiteral("adminEvent"), true}};
    EXPECT_EQ(server::adminAlertPresentation({}), server::AdminAlertPresentation::notAnAdminAlert);
    // The text "true" is not the Boolean true, so the payload does not count as an administrator
    // alert at all.
    EXPECT_EQ(server::adminAlertPresentation({{QStringLiteral("adminEvent"), QStringLiteral("true")}}),
              server::AdminAlertPresentation::notAnAdminAlert);
    // The payload is a proper alert this time, so the answer is hide and not notAnAdminAlert: what
    // the message is gets decided apart from who may see it.
    EXPECT_EQ(server::adminAlertPresentation(alert), server::AdminAlertPresentation::hide);  // nobody signed in
}

}  // namespace sessionStoreTest

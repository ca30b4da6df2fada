/*
 * Drives sign-in, registration, logout and the queue of failure reports against a scripted fake
 * HTTP server, with an in-memory secret store standing in for the system keyring. The fixture's
 * clients share one keychain, so a test runs an operation through a client and then reads the
 * keychain to see which token was kept. Operations that return a task are run to their end with
 * QCoro::waitFor. Logout returns at once and reaches the server afterwards, so its requests are
 * awaited by polling the server's request list.
 */
#include "support/FakeHttpServer.h"

#include "platform/JsonReader.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "platform/UserDefaults.h"
#include "server/AuthService.h"
#include "support/TempHome.h"

#include <QCoro/QCoroTask>
#include <QtCore/QElapsedTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace authServiceTest {

using namespace pennrook;
using namespace std::chrono_literals;
using platform::InMemorySecretStore;
using platform::SessionKeychain;
using server::APIClient;
using server::APIError;
using server::SessionError;
using testsupport::FakeHttpServer;
namespace AuthService = server::AuthService;

namespace {

// The token is spliced in without JSON escaping, so it must not contain quotes or backslashes.
QByteArray loginReply(const char* token) { return QByteArray(R"({"ok":true,"token":")") + token + "\"}"; }

// Keeps its own handle on the store behind the keychain, so a test can make the keyring
// unavailable while clients go on using the same keychain.
class AuthServiceTest : public testsupport::TempHomeTest {
protected:
    AuthServiceTest()
        : store(std::make_shared<InMemorySecretStore>()), keychain(store, QStringLiteral("test.session"))
    {
    }
    std::unique_ptr<APIClient> clientFor(const FakeHttpServer& server)
    {
        return std::make_unique<APIClient>(server.url(), keychain);
    }
    // Meant for requests whose body is a flat JSON object of strings; the decoded result is
    // dereferenced directly, so other bodies must not be passed.
    static QMap<QString, QString> bodyOf(const FakeHttpServer::Request& r)
    {
        return *platform::decodeJson<QMap<QString, QString>>(r.body);
    }

    // Must stay declared before keychain: members are initialised in declaration order, and
    // keychain is built from this pointer.
    std::shared_ptr<InMemorySecretStore> store;
    SessionKeychain keychain;
};

}  // namespace

// A retry is granted when the elapsed time plus the coming wait stays strictly below the budget.
// The wait is as many seconds as the retry's number, up to four.
TEST(AuthRetry, WaitsGrowToFourSecondsWithinTheBudget)
{
    struct Case {
        int retry;
        std::chrono::milliseconds elapsed;
        std::chrono::milliseconds budget;
        std::optional<std::chrono::milliseconds> wait;
    };
    // Retry 3 after 16.9 s still fits, since 16.9 + 3 = 19.9 is below 20. Retry 1 after 18.999 s
    // ends at 19.999 s and fits by one millisecond. Retry 7 waits 4 s, not 7, which shows the cap.
    const Case cases[] = {
        {1, 0ms, 20s, 1s},         {2, 1100ms, 20s, 2s},  {4, 7000ms, 20s, 4s},    {7, 12000ms, 20s, 4s},
        {1, 18999ms, 20s, 1s},         {1, 19000ms, 20s, std::nullopt},  // 19 + 1 is not below 20
        {1, 20000ms, 20s, std::nullopt},  // a 20-second timeout ends it after one attempt
        {3, 16900ms, 20s, 3s},     {1, 0ms, 0s, std::nullopt},  // retries off: the first failure is final
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.retry);
        EXPECT_EQ(AuthService::nextRetryDelay(c.retry, c.elapsed, c.budget), c.wait);
    }
}

TEST_F(AuthServiceTest, LoginRetriesWhileTheNetworkIsDownAndStoresTheToken)
{
    // Every connection is lost for the first half second (QtNetwork itself resends once when a
    // connection closes early, so a count of drops would not make a network failure).
    QElapsedTimer clock;
    // Started before the server exists, because the handler reads the clock to decide whether to
    // drop a connection.
    clock.start();
    FakeHttpServer server([&](const auto&) {
        return clock.elapsed() < 500 ? FakeHttpServer::dropped() : FakeHttpServer::reply(200, loginReply("tok-1"));
    });
    auto client = clientFor(server);
    auto result = QCoro::waitFor(AuthService::login(*client, QStringLiteral("ann"), QStringLiteral("pw")));
    ASSERT_TRUE(result) << result.error().describe().toStdString();
    // The first retry waits one second, so success cannot come sooner even though the server
    // recovers after half a second.
    EXPECT_GE(clock.elapsed(), 1000);
    EXPECT_EQ(keychain.sessionToken(), QStringLiteral("tok-1"));

    ASSERT_GE(server.requests().size(), 2);
    const auto first = bodyOf(server.requests()[0]);
    EXPECT_EQ(server.requests()[0].target, QByteArray("/api/auth/login"));
    EXPECT_EQ(first.value(QStringLiteral("email")), QStringLiteral("ann"));
    EXPECT_EQ(first.value(QStringLiteral("password")), QStringLiteral("pw"));
    EXPECT_TRUE(first.value(QStringLiteral("deviceName")).startsWith(QStringLiteral("Pennrook macOS \u2014 ")));
    // 36 characters is a UUID with its hyphens and without braces; the next check, against its own
    // upper-case form, rules out lower-case hex digits.
    EXPECT_EQ(first.value(QStringLiteral("deviceId")).size(), 36);
    EXPECT_EQ(first.value(QStringLiteral("deviceId")), first.value(QStringLiteral("deviceId")).toUpper());
    // The second request may be QtNetwork's own resend or the service's retry; in both cases the
    // device must keep the same identifier.
    EXPECT_EQ(bodyOf(server.requests()[1]).value(QStringLiteral("deviceId")), first.value(QStringLiteral("deviceId")));
    EXPECT_FALSE(server.requests()[0].headers.contains("authorization"));
}

// A refusal passes on the server's own text whatever the HTTP status, while a success reply
// lacking a token gets a fixed message that depends on the operation.
TEST_F(AuthServiceTest, RefusalsAndRepliesWithoutATokenStoreNothing)
{
    // The registration flag selects which call is made, and message is the exact error text
    // expected from it.
    struct Case {
        bool registration;
        int status;
        QByteArray body;
        QString message;
    };
    const Case cases[] = {
        {false, 401, R"({"ok":false,"error":"Incorrect email or password."})", QStringLiteral("Incorrect email or password.")},
        {false, 200, R"({"ok":true})", QStringLiteral("Login failed.")},
        {true, 200, R"({"ok":false,"error":"Nope."})", QStringLiteral("Nope.")},
        {true, 200, R"({"ok":true})", QStringLiteral("Registration failed.")},
        {true, 409, R"({"error":"An account with that email or username already exists."})",
         QStringLiteral("An account with that email or username already exists.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        FakeHttpServer server([&](const auto&) { return FakeHttpServer::reply(c.status, c.body); });
        auto client = clientFor(server);
        auto result = c.registration
                          ? QCoro::waitFor(AuthService::registerAccount(*client, QStringLiteral("a@b.c"),
                                                                         QStringLiteral("ann"), QStringLiteral("pw")))
                          : QCoro::waitFor(AuthService::login(*client, QStringLiteral("a@b.c"), QStringLiteral("pw")));
        ASSERT_FALSE(result);
        // This holds for the 401 row too: refused credentials come back as a server error with its
        // message.
        ASSERT_TRUE(result.error().isApi(APIError::Kind::server));
        EXPECT_EQ(result.error().api()->text(), c.message);
        EXPECT_EQ(server.requests().size(), 1);  // refusals are never retried
        EXPECT_EQ(keychain.sessionToken(), std::nullopt);
    }
}

// When the reply to a registration is lost, the client cannot tell whether the account was made.
// Logging in with the same email and password settles it: success counts as a completed
// registration, and a refusal brings back the original transport error.
TEST_F(AuthServiceTest, ARegistrationWhoseReplyIsLostEndsWithALogIn)
{
    // The handler captures this by reference, so setting it later changes how the same running
    // server answers logins.
    bool loginRefused = false;
    FakeHttpServer server([&](const FakeHttpServer::Request& r) {
        if (r.target == "/api/auth/register") return FakeHttpServer::dropped();
        if (loginRefused) return FakeHttpServer::reply(401, R"({"ok":false,"error":"Incorrect email or password."})");
        return FakeHttpServer::reply(200, loginReply("after-register"));
    });
    auto client = clientFor(server);
    auto ok = QCoro::waitFor(
        AuthService::registerAccount(*client, QStringLiteral("a@b.c"), QStringLiteral("ann"), QStringLiteral("pw")));
    ASSERT_TRUE(ok);
    EXPECT_EQ(keychain.sessionToken(), QStringLiteral("after-register"));
    // Dropped registrations may be sent several times, so the login is found as the last request
    // and not at a fixed index.
    ASSERT_EQ(server.requests().last().target, QByteArray("/api/auth/login"));
    EXPECT_EQ(bodyOf(server.requests()[0]).value(QStringLiteral("client")), QStringLiteral("ios"));
    EXPECT_EQ(bodyOf(server.requests().last()).value(QStringLiteral("email")), QStringLiteral("a@b.c"));
    EXPECT_EQ(bodyOf(server.requests().last()).value(QStringLiteral("password")), QStringLiteral("pw"));

    // The first half left a token behind; without removing it, the closing check for no token
    // would fail.
    keychain.hold().remove(SessionKeychain::kSessionToken);
    loginRefused = true;
    auto failed = QCoro::waitFor(
        AuthService::registerAccount(*client, QStringLiteral("a@b.c"), QStringLiteral("ann"), QStringLiteral("pw")));
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().isApi(APIError::Kind::transport));  // the registration's own failure
    EXPECT_EQ(keychain.sessionToken(), std::nullopt);
}

// The server accepts the login here, yet the caller must see a keyring error, since a session that
// cannot be stored is of no use to it.
TEST_F(AuthServiceTest, ATokenTheKeyringWillNotKeepIsAFailedSignIn)
{
    FakeHttpServer server([](const auto&) { return FakeHttpServer::reply(200, loginReply("t")); });
    auto client = clientFor(server);
    store->setUnavailable(true);
    auto result = QCoro::waitFor(AuthService::login(*client, QStringLiteral("a"), QStringLiteral("pw")));
    ASSERT_FALSE(result);
    // A null pointer here means the error is of another kind, so this must be asserted before the
    // next line dereferences it.
    ASSERT_NE(result.error().keyring(), nullptr);
    EXPECT_EQ(result.error().keyring()->kind, platform::SecretStoreError::Kind::Unavailable);
}

// The keyring is checked before anything is sent, for login and registration alike. Repeating the
// pair three times shows that an earlier failure does not let a later attempt through.
TEST_F(AuthServiceTest, WithoutAKeyringNoSessionIsOpenedOnTheServer)
{
    FakeHttpServer server([](const auto&) { return FakeHttpServer::reply(200, loginReply("t")); });
    auto client = clientFor(server);
    store->setUnavailable(true);
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto login = QCoro::waitFor(AuthService::login(*client, QStringLiteral("a"), QStringLiteral("pw")));
        ASSERT_FALSE(login);
        ASSERT_NE(login.error().keyring(), nullptr);
        auto registered = QCoro::waitFor(
            AuthService::registerAccount(*client, QStringLiteral("a@b.c"), QStringLiteral("ann"), QStringLiteral("pw")));
        ASSERT_FALSE(registered);
        ASSERT_NE(registered.error().keyring(), nullptr);
    }
    // Gives events still waiting a chance to run, so a stray request could show up before the list
    // is checked for being empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AuthServiceTest, ASessionWhoseTokenCouldNotBeSavedIsLoggedOutAgain)
{
    // The keyring answers the check, then goes away while the server opens the session.
    for (const char* target : {"/api/auth/login", "/api/auth/register"}) {
        const QByteArray path(target);
        SCOPED_TRACE(target);
        // The previous pass left the store unavailable; without this reset the second pass would
        // fail at the early check and send nothing.
        store->setUnavailable(false);
        // Switching the store off inside the handler places the failure between the early keyring
        // check and the saving of the token, a moment the test could not hit from outside.
        FakeHttpServer server([&](const FakeHttpServer::Request& r) {
            if (r.target == path) {
                store->setUnavailable(true);
                return FakeHttpServer::reply(200, loginReply("orphan"));
            }
            return FakeHttpServer::reply(200, R"({"ok":true})");
        });
        auto client = clientFor(server);
        auto result = path.endsWith("login")
                          ? QCoro::waitFor(AuthService::login(*client, QStringLiteral("a"), QStringLiteral("pw")))
                          : QCoro::waitFor(AuthService::registerAccount(*client, QStringLiteral("a@b.c"),
                                                                        QStringLiteral("ann"), QStringLiteral("pw")));
        ASSERT_FALSE(result);
        ASSERT_NE(result.error().keyring(), nullptr);
        EXPECT_EQ(result.error().keyring()->kind, platform::SecretStoreError::Kind::Unavailable);
        // The logout may arrive after the failed result has been returned, so it is waited for.
        // Two requests are expected: the one that opened the session and the logout.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 2; }, 10000));
        const auto& logout = server.requests()[1];
        EXPECT_EQ(logout.method, QByteArray("POST"));
        EXPECT_EQ(logout.target, QByteArray("/api/auth/logout"));
        // The token never reached the keychain, so the logout has to carry the one taken from the
        // reply.
        EXPECT_EQ(logout.headers.value("authorization"), QByteArray("Bearer orphan"));
    }
}

TEST_F(AuthServiceTest, LogoutForgetsTheTokenAtOnceAndTellsTheServerLater)
{
    FakeHttpServer server([](const auto&) { return FakeHttpServer::reply(200, R"({"ok":true})"); });
    auto client = clientFor(server);
    QStringList order;
    // Takes the token by value, so the coroutine owns its copy; by the time it runs, the keychain
    // may already have forgotten the token.
    auto unregister = [&](QString token) -> QCoro::Task<> {
        order.append(QStringLiteral("unregister ") + token);
        co_return;
    };

    AuthService::logout(*client, unregister);  // nothing stored: nothing sent
    keychain.hold().save(QStringLiteral("old-token"), SessionKeychain::kSessionToken);
    const QString device = AuthService::deviceId(keychain);
    AuthService::logout(*client, unregister);
    EXPECT_EQ(keychain.sessionToken(), std::nullopt);  // before the server heard anything
    // Exactly one request also confirms that the earlier logout, made with no token stored, sent
    // nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 1; }, 5000));
    EXPECT_EQ(order, QStringList{QStringLiteral("unregister old-token")});
    EXPECT_EQ(server.requests()[0].target, QByteArray("/api/auth/logout"));
    EXPECT_EQ(server.requests()[0].headers.value("authorization"), QByteArray("Bearer old-token"));
    EXPECT_EQ(AuthService::deviceId(keychain), device);  // the device keeps its identifier

    // A server that cannot be reached changes nothing: the token is gone all the same.
    auto gone = std::make_unique<FakeHttpServer>();
    // The URL is read while the server still exists; destroying the server afterwards leaves the
    // client with an address where nothing answers.
    APIClient offline(gone->url(), keychain);
    gone.reset();
    keychain.hold().save(QStringLiteral("t2"), SessionKeychain::kSessionToken);
    AuthService::logout(offline);
    EXPECT_EQ(keychain.sessionToken(), std::nullopt);
}

// The suffix starts with a space so that it can be appended straight to a message. Server,
// unauthorized and cancelled errors yield an empty one.
TEST(AuthErrorCodeSuffix, OnlyNetworkFailuresCarryACode)
{
    const SessionError notConnected(APIError::transport({3, QStringLiteral("Host not found"), {}}));
    EXPECT_EQ(AuthService::errorCodeSuffix(notConnected), QStringLiteral(" (3)"));
    EXPECT_EQ(AuthService::errorCodeSuffix(SessionError(APIError::server(QStringLiteral("x")))), QString());
    EXPECT_EQ(AuthService::errorCodeSuffix(SessionError(APIError::unauthorized())), QString());
    EXPECT_EQ(AuthService::errorCodeSuffix(SessionError(platform::Cancelled{})), QString());
}

// With a budget of zero, the server refuses every report, so recording six failures fills the
// queue past its limit of five. Raising the budget later lets the queue drain in two steps.
TEST_F(AuthServiceTest, FailureReportsQueueUpToFiveAndFlushInOrder)
{
    // Counts over the whole test and is never reset, so acceptBudget is a running total and not an
    // allowance for each flush.
    int accepted = 0;
    int acceptBudget = 0;  // how many reports the server takes before refusing
    FakeHttpServer server([&](const auto&) {
        if (accepted < acceptBudget) {
            ++accepted;
            return FakeHttpServer::reply(200, R"({"ok":true})");
        }
        return FakeHttpServer::reply(503);
    });
    auto client = clientFor(server);
    // Recording a failure can start a flush in the background. Waiting for it to end keeps flushes
    // from overlapping and leaves the queue steady before it is read.
    auto settle = [&] { ASSERT_TRUE(QTest::qWaitFor([] { return !AuthService::isFlushing(); }, 5000)); };

    const SessionError timeout(
        APIError::transport({4, QStringLiteral("Socket operation timed out"), QUrl(QStringLiteral("http://h/api/auth/login"))}));
    // Odd rounds are recorded as signUp and even ones as password, and the seconds tell the rounds
    // apart. Round 0 is pushed out, so the queue begins with round 1: signUp, with 1.25 written as
    // 1.2.
    for (int i = 0; i < 6; ++i) {
        AuthService::recordFailure(timeout, i % 2 ? QStringLiteral("signUp") : QStringLiteral("password"), i + 0.25,
                                   *client);
        settle();
    }
    auto pending = AuthService::pendingFailureReports();
    ASSERT_EQ(pending.size(), 5);  // the oldest of six was dropped
    EXPECT_EQ(pending.first().value(QStringLiteral("seconds")), QStringLiteral("1.2"));
    EXPECT_EQ(pending.last().value(QStringLiteral("seconds")), QStringLiteral("5.2"));
    const auto& report = pending.first();
    EXPECT_EQ(report.value(QStringLiteral("method")), QStringLiteral("signUp"));
    EXPECT_EQ(report.value(QStringLiteral("code")), QStringLiteral("QNetworkReply 4"));
    // Only the path of the failed address is kept in this field, without scheme or host.
    EXPECT_EQ(report.value(QStringLiteral("path")), QStringLiteral("/api/auth/login"));
    EXPECT_TRUE(report.value(QStringLiteral("system")).startsWith(QStringLiteral("macOS ")));
    EXPECT_TRUE(report.value(QStringLiteral("at")).endsWith(u'Z'));
    EXPECT_EQ(report.value(QStringLiteral("reportId")).size(), 36);

    // The server takes two, then refuses: those two are gone, the rest wait.
    const int before = int(server.requests().size());
    acceptBudget = 2;
    QCoro::waitFor(AuthService::flushFailureReports(*client));
    // Two reports are accepted and the third gets a 503, which ends the flush; the remaining two
    // are not tried.
    EXPECT_EQ(int(server.requests().size()) - before, 3);
    pending = AuthService::pendingFailureReports();
    ASSERT_EQ(pending.size(), 3);
    EXPECT_EQ(pending.first().value(QStringLiteral("seconds")), QStringLiteral("3.2"));
    // The first request of this flush carries the oldest report, round 1, which is why the message
    // names signUp.
    EXPECT_TRUE(server.requests()[before].body.contains(
        R"("message":"Sign-in failed (signUp): QNetworkReply 4 /api/auth/login")"));
    EXPECT_TRUE(server.requests()[before].body.contains(R"("source":"client:macos-auth")"));

    // Two were already counted, so the new limit leaves ample room for the three still queued.
    acceptBudget = 100;
    QCoro::waitFor(AuthService::flushFailureReports(*client));
    EXPECT_TRUE(AuthService::pendingFailureReports().isEmpty());

    // Anything but a list of text maps reads as no reports.
    platform::UserDefaults::standard().setString(AuthService::kPendingFailureReportsKey, QStringLiteral("junk"));
    EXPECT_TRUE(AuthService::pendingFailureReports().isEmpty());
}

}  // namespace authServiceTest

/*
 * Runs the real session code against a development server process and a private Secret Service,
 * both started anew for each test. The stores of a test share the fixture's client and the
 * keychain from SessionKeychain::shared(), so making a second SessionStore plays a new launch that
 * finds the earlier token. Direct calls are awaited with QCoro::waitFor. Work that runs on its
 * own, such as logout, the heartbeat and the sending of reports, is polled with qWaitFor, which
 * keeps the event loop turning meanwhile.
 */
#include "model/admin/AdminDisplay.h"
#include "model/admin/AdminInbox.h"
#include "platform/JsonReader.h"
#include "platform/SecretStore.h"
#include "platform/JsonReader.h"
#include "platform/SessionKeychain.h"
#include "server/AuthService.h"
#include "server/LocalAccountStorage.h"
#include "server/SessionStore.h"
#include "support/DevServerProcess.h"
#include "support/PrivateSecretService.h"
#include "support/TempHome.h"

#include <QCoro/QCoroTask>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace sessionEndToEndTest {

using namespace pennrook;
using namespace std::chrono_literals;
using platform::SessionKeychain;
using server::APIClient;
using server::APIError;
using server::APIRequest;
using server::SessionStore;
namespace AuthService = server::AuthService;
namespace Storage = server::LocalAccountStorage;

namespace {

// {"email": ..., "isAdmin": ...} for the development server's test route.
struct AdminFlag {
    QString email;
    bool isAdmin = false;
    void encode(platform::JsonWriter& w) const
    {
        w.beginObject();
        w.field("email", email);
        w.field("isAdmin", isAdmin);
        w.endObject();
    }
};

// {"name": ...}: an admin key of the development server's test route.
struct AdminKeyName {
    QString name;
    void encode(platform::JsonWriter& w) const
    {
        w.beginObject();
        w.field("name", name);
        w.endObject();
    }
};

// Sign-in against the development server with the token in a real (private) Secret Service,
// under the service the application uses.
class SessionEndToEnd : public ::testing::Test {
protected:
    // The order is fixed: the client needs the server's address, which is asked for once the
    // server has started, and the keyring has to be ready before anything stores a token. A failed
    // assertion here makes GoogleTest skip the test body, so no test runs with a null client.
    void SetUp() override
    {
        ASSERT_TRUE(secrets.isReady()) << secrets.error().toStdString();
        // Has to be set before start, since a running process cannot be given other arguments.
        server.setExtraArguments({QStringLiteral("--test-mode")});
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        client = std::make_unique<APIClient>(server.baseUrl(), SessionKeychain::shared());
    }

    // What the desktop's keyring holds, read with its own command-line tool.
    QString keyringItem(const QString& account)
    {
        // A separate process sees what really reached the keyring, not a copy held by the code
        // under test. An item that does not exist gives no output, hence the comparison with an
        // empty string after signing out.
        QProcess lookup;
        lookup.start(QStringLiteral("secret-tool"), {QStringLiteral("lookup"), QStringLiteral("service"),
                                                     QStringLiteral("app.pennrook.desktop.session"),
                                                     QStringLiteral("account"), account});
        lookup.waitForFinished(10000);
        return QString::fromUtf8(lookup.readAllStandardOutput());
    }

    // Asks with the token it is given instead of the stored one, so a test can still ask about a
    // token that has already left the keyring.
    std::expected<server::Account, APIError> statusWith(const QString& token)
    {
        return QCoro::waitFor(client->request<server::Account>(
            APIRequest::get(QStringLiteral("/api/auth/status")).withToken(token)));
    }

    // Members are destroyed in reverse order: the client goes first, then the server and the
    // Secret Service, and the home directory last.
    testsupport::TempHome home;
    testsupport::PrivateSecretService secrets;
    testsupport::DevServerProcess server;
    std::unique_ptr<APIClient> client;
};

}  // namespace

TEST_F(SessionEndToEnd, RegisterSignOutAndSignInAgain)
{
    SessionStore session(*client);
    // The address is registered in mixed case, while the account key below is compared with that
    // of the lower-case form.
    auto registered = QCoro::waitFor(session.registerAccount(QStringLiteral("Ann@Example.com"), QStringLiteral("ann"),
                                                             QStringLiteral("correct horse")));
    ASSERT_TRUE(registered) << registered.error().describe().toStdString();
    ASSERT_TRUE(session.account());
    EXPECT_TRUE(session.account()->authenticated);
    EXPECT_EQ(session.account()->username, QStringLiteral("ann"));
    EXPECT_TRUE(session.justRegistered());

    // Kept as a copy, because signing out removes the stored token and the check against the
    // server needs it afterwards.
    const QString token = *SessionKeychain::shared().sessionToken();
    EXPECT_EQ(keyringItem(QStringLiteral("sessionToken")), token);  // in the keyring, nowhere else
    const QString device = keyringItem(QStringLiteral("deviceId"));
    // 36 characters is the length of a UUID written with hyphens and without braces.
    EXPECT_EQ(device.size(), 36);
    EXPECT_EQ(Storage::activeAccountKey(), Storage::emailKey(QStringLiteral("ann@example.com")));
    EXPECT_TRUE(QFileInfo(Storage::accountDirectory()).isDir());

    // Sign out: the token leaves the keyring at once; the server ends the session soon after.
    AuthService::logout(*client);
    // Has to follow logout: that request needs the stored token, which this call deletes. Nobody
    // awaits the logout, so its effect on the server is polled for further down.
    session.signOutLocally();
    EXPECT_EQ(session.account(), std::nullopt);
    EXPECT_EQ(keyringItem(QStringLiteral("sessionToken")), QString());
    // Only an unauthorized answer ends the wait. A success means that the session still lives, and
    // another kind of error proves nothing about the token.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        auto status = statusWith(token);
        return !status && status.error().kind() == APIError::Kind::unauthorized;  // 401: the token is dead
    }, 5000));

    // A wrong password stores nothing; the user name signs in.
    auto wrong = QCoro::waitFor(session.login(QStringLiteral("ann"), QStringLiteral("wrong password")));
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error().message(), QStringLiteral("Incorrect email or password."));
    EXPECT_EQ(SessionKeychain::shared().sessionToken(), std::nullopt);

    // The blanks are cut here, by the caller, so this does not show that login trims them itself.
    auto again = QCoro::waitFor(session.login(QStringLiteral("  ann  ").trimmed(), QStringLiteral("correct horse")));
    ASSERT_TRUE(again) << again.error().describe().toStdString();
    // The same store registered this account earlier; a plain sign-in must not bring the flag
    // back.
    EXPECT_FALSE(session.justRegistered());
    EXPECT_NE(*SessionKeychain::shared().sessionToken(), token);
    EXPECT_EQ(keyringItem(QStringLiteral("deviceId")), device);  // one identifier per installation
    EXPECT_EQ(Storage::activeAccountKey(), Storage::emailKey(QStringLiteral("ann@example.com")));

    // The same e-mail cannot register twice.
    SessionStore other(*client);
    auto duplicate = QCoro::waitFor(other.registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann2"),
                                                          QStringLiteral("correct horse")));
    ASSERT_FALSE(duplicate);
    EXPECT_EQ(duplicate.error().api()->text(), QStringLiteral("An account with that email or username already exists."));
}

TEST_F(SessionEndToEnd, LaunchWithTheServerStoppedThenStarted)
{
    {
        SessionStore first(*client);
        ASSERT_TRUE(QCoro::waitFor(first.registerAccount(QStringLiteral("bo@example.com"), QStringLiteral("bob"),
                                                         QStringLiteral("correct horse"))));
    }  // the application quits; the token and the verified account stay

    // The server changes the account while the computer is away.
    ASSERT_TRUE(QCoro::waitFor(client->request<server::Ack>(
        APIRequest::post(QStringLiteral("/api/test/admin")).unauthenticated().withBody(
            AdminFlag{QStringLiteral("bo@example.com"), true}))));
    // Stopped only after the flag was changed. The server now says administrator while the record
    // on this computer does not, so isAdmin tells which of the two an account came from.
    server.stop();

    SessionStore session(*client);
    QCoro::waitFor(session.checkSession());
    ASSERT_TRUE(session.account());  // offline, as the account last verified
    EXPECT_EQ(session.account()->email, QStringLiteral("bo@example.com"));
    // isAdmin is optional, and this form accepts both false and absent.
    EXPECT_NE(session.account()->isAdmin, true);
    // An account published offline gets its heartbeat as well.
    EXPECT_TRUE(session.heartbeatTask().isRunning());

    const QUrl before = server.baseUrl();
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    // The client was built with the first address and is not rebuilt, so on another port the
    // checks below would fail for an unrelated reason.
    ASSERT_EQ(server.baseUrl(), before);  // same port: the application's address does not change
    SessionStore online(*client);
    QCoro::waitFor(online.checkSession());
    ASSERT_TRUE(online.account());
    EXPECT_EQ(online.account()->isAdmin, true);  // the server's account now
}

TEST_F(SessionEndToEnd, ASessionRevokedElsewhereEndsAtTheNextHeartbeat)
{
    SessionStore session(*client);
    // Set before the registration, because the loop starts as soon as there is an account.
    session.setHeartbeatInterval(200ms);
    ASSERT_TRUE(QCoro::waitFor(session.registerAccount(QStringLiteral("cy@example.com"), QStringLiteral("cyd"),
                                                       QStringLiteral("correct horse"))));
    const QString mine = *SessionKeychain::shared().sessionToken();

    // A second device signs in and signs this one out.
    platform::SessionKeychain elsewhereKeychain(std::make_shared<platform::InMemorySecretStore>(),
                                                QStringLiteral("elsewhere.session"));
    // This client has its own in-memory keychain. With the shared one, the second sign-in would
    // overwrite the token of the session under test.
    APIClient elsewhere(server.baseUrl(), elsewhereKeychain);
    ASSERT_TRUE(QCoro::waitFor(AuthService::login(elsewhere, QStringLiteral("cyd"), QStringLiteral("correct horse"))));
    auto sessions = QCoro::waitFor(elsewhere.send(APIRequest::get(QStringLiteral("/api/auth/sessions"))));
    ASSERT_TRUE(sessions);
    auto list = platform::JsonDocument::parse(sessions->body);
    ASSERT_TRUE(list);
    QString otherId;
    // The list is fetched by the second device, so isCurrent marks that device's own session. The
    // entry without the mark is the one to revoke. Its id is a JSON number and is turned into text
    // for the path.
    list->root().member("sessions").forEachElement([&](const platform::JsonReader& s) {
        if (!s.member("isCurrent").boolValue()) otherId = QString::number(*s.member("id").toInt64());
    });
    // Without an id, the request below would go to the bare path of the list.
    ASSERT_FALSE(otherId.isEmpty());
    ASSERT_TRUE(QCoro::waitFor(elsewhere.request<server::Ack>(APIRequest::del(QStringLiteral("/api/auth/sessions/") + otherId))));

    // Nothing is called on the session here. The heartbeat runs inside this wait, has its token
    // refused and signs the session out; at 200 ms a beat, 10 seconds leave ample room.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session.account(); }, 10000));
    EXPECT_EQ(SessionKeychain::shared().sessionToken(), std::nullopt);
    EXPECT_FALSE(session.heartbeatTask().isValid());
    EXPECT_NE(mine, *elsewhereKeychain.sessionToken());
}

TEST_F(SessionEndToEnd, SignInFailureReportsReachTheServerWithoutSecrets)
{
    // A made-up failure whose address carries a password in its query, so the test can see what a
    // report keeps of it.
    const server::SessionError failure(APIError::transport(
        {1, QStringLiteral("Connection refused"), QUrl(QStringLiteral("http://127.0.0.1:1/api/auth/login?password=hunter22"))}));
    AuthService::recordFailure(failure, QStringLiteral("password"), 0.4, *client);
    // recordFailure is not awaited, so the queue is looked at only once the sending has ended.
    ASSERT_TRUE(QTest::qWaitFor([] { return !AuthService::isFlushing(); }, 5000));
    EXPECT_TRUE(AuthService::pendingFailureReports().isEmpty());

    auto reports = QCoro::waitFor(client->send(APIRequest::get(QStringLiteral("/api/test/error-reports")).unauthenticated()));
    ASSERT_TRUE(reports);
    const QString text = QString::fromUtf8(reports->body);
    EXPECT_TRUE(text.contains(QStringLiteral("\"source\":\"client:macos-auth\""))) << text.toStdString();
    // The error code and the path are kept, while host and query are not: the path follows
    // straight after the code, and the password from the query must appear nowhere.
    EXPECT_TRUE(text.contains(QStringLiteral("Sign-in failed (password): QNetworkReply 1 /api/auth/login"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("hunter22"))) << text.toStdString();

    // The console's error log counts it among the apps' reports and does not label it the server's.
    auto made = QCoro::waitFor(client->send(
        APIRequest::post(QStringLiteral("/api/test/admin-keys")).unauthenticated().withBody(AdminKeyName{QStringLiteral("log")})));
    ASSERT_TRUE(made);
    const auto key = platform::JsonDocument::parse(made->body);
    ASSERT_TRUE(key);
    // The console route is asked with the admin key just made, not with a user's session token.
    auto log = QCoro::waitFor(
        client->send(APIRequest::get(QStringLiteral("/api/console/error-log")).withToken(key->root().member("key").toString().value())));
    ASSERT_TRUE(log);
    const auto entries = platform::decodeJson<model::admin::AdminErrorResponse>(log->body);
    ASSERT_TRUE(entries) << log->body.constData();
    // The server was started for this test alone, so the report sent above is the only entry. The
    // assertion also guards the indexing that follows.
    ASSERT_EQ(entries->errors.size(), 1);
    EXPECT_TRUE(entries->errors[0].source.startsWith(QLatin1String("client"))) << entries->errors[0].source.toStdString();
    EXPECT_NE(model::admin::adminErrorSourceLabel(entries->errors[0].source), QStringLiteral("Server"));
    ASSERT_TRUE(entries->stats);
    EXPECT_EQ(entries->stats->client, 1);
}

}  // namespace sessionEndToEndTest

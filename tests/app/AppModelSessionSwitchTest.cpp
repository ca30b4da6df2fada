/*
 * Checks that a revoke answered late does not sign out an account that signed in while it was
 * pending. The fixture runs a real client, session and model against a fake server whose route
 * function picks each answer from the request's path, body and bearer token. The test signs Ann
 * in, starts the revoke, waits until its answer is held, switches to Bob, then releases the
 * answer. The outcome is read from the session, the keychain and the server's request log.
 */
#include "app/AppModel.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "server/APIClient.h"
#include "server/AuthService.h"
#include "server/SessionStore.h"
#include "support/FakeHttpServer.h"
#include "support/TempHome.h"

#include <QCoro/QCoroTask>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace appModelSessionSwitchTest {

using namespace pennrook;
using testsupport::FakeHttpServer;

namespace {

// Both bodies are answers to the status request, which route chooses by token, so the account a
// session reports follows from the token it sent.
const QByteArray kAnn = R"({"authenticated":true,"id":1,"email":"ann@example.com","username":"ann"})";
const QByteArray kBob = R"({"authenticated":true,"id":2,"email":"bob@example.com","username":"bob"})";

// A server of two accounts that holds back its answer to a session's sign-out until the test lets
// it go, so the test can act while that request is out.
class SessionSwitch : public testsupport::TempHomeTest {
protected:
    SessionSwitch()
        : server([this](const FakeHttpServer::Request& r) { return route(r); }),
          client(server.url(), keychain),
          session(client),
          model(client, session)
    {
    }

    FakeHttpServer::Response route(const FakeHttpServer::Request& r)
    {
        const bool revoke = r.method == "DELETE" && r.target.startsWith("/api/auth/sessions/");
        // Set anew on every request, so while the revoke is held, the logout, login and status
        // requests that follow turn holding off again and Bob can sign in.
        server.setHolding(revoke);  // only this answer waits
        if (revoke) return FakeHttpServer::reply(200, R"({"ok":true})");
        if (r.target == "/api/auth/login") {
            // Only a body holding the quoted name "bob" gets bob-token; any other login gets
            // ann-token.
            const bool bob = r.body.contains("\"bob\"");
            return FakeHttpServer::reply(200, bob ? R"({"ok":true,"token":"bob-token"})" : R"({"ok":true,"token":"ann-token"})");
        }
        if (r.target == "/api/auth/status") {
            const QByteArray auth = r.headers.value("authorization");
            if (auth == "Bearer ann-token") return FakeHttpServer::reply(200, kAnn);
            if (auth == "Bearer bob-token") return FakeHttpServer::reply(200, kBob);
            return FakeHttpServer::reply(401, "{}");
        }
        return FakeHttpServer::reply(200, R"({"ok":true})");
    }
    // The sign-outs the server received with the given token, an empty list meaning that token was
    // never used to log out.
    QList<QByteArray> logoutsWith(const QByteArray& token) const
    {
        QList<QByteArray> out;
        for (const auto& r : server.requests())
            if (r.target == "/api/auth/logout" && r.headers.value("authorization") == "Bearer " + token) out.append(r.target);
        return out;
    }

    // Declaration order matters: the client is built from the server's URL and the keychain, the
    // session from the client, and the model from both, and they are destroyed in reverse.
    platform::SessionKeychain keychain{std::make_shared<platform::InMemorySecretStore>(), QStringLiteral("test.session")};
    FakeHttpServer server;
    server::APIClient client;
    server::SessionStore session;
    app::AppModel model;
};

}  // namespace

TEST_F(SessionSwitch, RevokingThisComputerWhileAnotherAccountSignsInLeavesTheNewAccountSignedIn)
{
    ASSERT_TRUE(QCoro::waitFor(session.login(QStringLiteral("ann"), QStringLiteral("pw"))));
    ASSERT_EQ(session.account()->username, QStringLiteral("ann"));

    app::AccountSession thisComputer;
    // Any id serves, as route matches only the path's prefix.
    thisComputer.id = 7;
    thisComputer.isCurrent = true;
    auto revoke = model.revokeSession(thisComputer);
    // A held answer proves that the request went out before the switch, so it carries Ann's token.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldCount() == 1; }, 10000));
    EXPECT_EQ(server.requests().last().headers.value("authorization"), QByteArray("Bearer ann-token"));

    // Meanwhile Ann signs out here and Bob signs in.
    server::AuthService::logout(client);
    session.signOutLocally();
    ASSERT_TRUE(QCoro::waitFor(session.login(QStringLiteral("bob"), QStringLiteral("pw"))));
    ASSERT_EQ(session.account()->username, QStringLiteral("bob"));

    server.releaseHeld();
    EXPECT_TRUE(QCoro::waitFor(std::move(revoke)));
    // Lets work queued by the finished revoke run, so a late sign-out would show in the checks
    // below.
    QCoreApplication::processEvents();
    ASSERT_TRUE(session.account());
    EXPECT_EQ(session.account()->username, QStringLiteral("bob"));
    EXPECT_EQ(keychain.sessionToken(), QStringLiteral("bob-token"));
    EXPECT_TRUE(logoutsWith("bob-token").isEmpty());
}

}  // namespace appModelSessionSwitchTest

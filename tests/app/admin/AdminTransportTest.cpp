/*
 * Starts small HTTP servers and checks what the remote admin client sends them, and how replies,
 * lost connections, redirects and cancelling come back to the caller. A call gives either a
 * decoded summary or an AdminRequestError, and adminFailureText turns that error into the words
 * shown for an app. The last test needs no server: it builds the product server's errors directly
 * and checks their texts and how they are classified.
 */
#include "app/admin/AdminTransport.h"
#include "model/admin/AdminInbox.h"
#include "support/Await.h"
#include "support/FakeHttpServer.h"

#include <gtest/gtest.h>

namespace adminTransportTest {

using namespace pennrook::app::admin;
using testsupport::FakeHttpServer;
using testsupport::run;

// The name Remote is what the expected failure texts quote. The address is normalized and
// dereferenced at once, so it must be one that normalizedBaseURL accepts.
AdminApp appAt(const FakeHttpServer& server)
{
    return AdminApp{QStringLiteral("R1"), QStringLiteral("Remote"), *normalizedBaseURL(server.url().toString()), true};
}

// Sends one summary request through a new client and waits for the outcome. The client is a local
// variable, so the task has to finish inside run before it goes away.
std::expected<pennrook::model::admin::AdminSummary, AdminRequestError> ask(const FakeHttpServer& server,
                                                                          QMap<QString, QString> query = {})
{
    AdminRemoteClient client(appAt(server), QStringLiteral("the-key"));
    return run(client.request<pennrook::model::admin::AdminSummary>(
        AdminConsoleRequest::get(QStringLiteral("/api/console/summary"), std::move(query))));
}

TEST(AdminTransport, RemoteRequestsCarryTheKeyAndNothingOfOurs)
{
    FakeHttpServer server([](const FakeHttpServer::Request&) { return FakeHttpServer::reply(200, R"({"online": 4})"); });
    const auto reply = ask(server, {{QStringLiteral("limit"), QStringLiteral("200")}, {QStringLiteral("cursor"), QStringLiteral("a+b")}});
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->online, 4);
    const auto& sent = server.requests().front();
    // The query map is sorted by key, so cursor comes before limit although it was given second.
    // The plus must go out as %2B, since many servers read a bare + in a query as a space.
    EXPECT_EQ(sent.target, QByteArray("/api/console/summary?cursor=a%2Bb&limit=200"));
    EXPECT_EQ(sent.headers.value("authorization"), QByteArray("Bearer the-key"));
    EXPECT_EQ(sent.headers.value("content-type"), QByteArray("application/json"));
    for (auto it = sent.headers.cbegin(); it != sent.headers.cend(); ++it) {
        EXPECT_FALSE(it.key().startsWith("x-pennrook")) << it.key().constData();
        EXPECT_NE(it.key(), QByteArray("cookie"));
    }
    // Without parameters the target has to end at the path, with no trailing question mark.
    ask(server);
    EXPECT_EQ(server.requests().back().target, QByteArray("/api/console/summary"));
}

TEST(AdminTransport, RepliesBecomeTheConsolesTexts)
{
    struct Case {
        int status;
        QByteArray body;
        const char* text;
    };
    // 401 and 403 always give the text about the key and drop the server's own words. Other
    // failures show the error member when it is a string; when it is null, absent or the body
    // isn't JSON, the status number stands in. A 200 whose body doesn't decode, even an empty one,
    // is a failure too.
    const Case cases[] = {
        {401, R"({"error": "Token expired"})", "Remote didn't accept the Admin API key. Reconnect it in Settings \u203A Apps."},
        {403, R"({"error": "Forbidden"})", "Remote didn't accept the Admin API key. Reconnect it in Settings \u203A Apps."},
        {500, R"({"error": "Database is busy"})", "Database is busy"},
        {500, R"({"error": null})", "Remote answered 500."},
        {404, R"({"other": 1})", "Remote answered 404."},
        {502, "<html><body>Bad gateway</body></html>", "Remote answered 502."},
        {200, R"({"online": "four"})", "Remote sent data this version can't read."},
        {200, "", "Remote sent data this version can't read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        FakeHttpServer server([&](const FakeHttpServer::Request&) { return FakeHttpServer::reply(c.status, c.body); });
        const auto reply = ask(server);
        ASSERT_FALSE(reply.has_value());
        EXPECT_EQ(adminFailureText(reply.error(), appAt(server)), QString::fromUtf8(c.text));
        EXPECT_FALSE(isAdminNotFound(reply.error()));  // only the product server's own words
    }

    // Here no status ever arrives, so the text speaks of reaching the server rather than of an
    // answer.
    FakeHttpServer gone([](const FakeHttpServer::Request&) { return FakeHttpServer::dropped(); });
    const auto lost = ask(gone);
    ASSERT_FALSE(lost.has_value());
    EXPECT_EQ(adminFailureText(lost.error(), appAt(gone)),
              QStringLiteral("Couldn't reach Remote. Check its server address and your connection."));
}

TEST(AdminTransport, ARedirectToAnotherServerNeverGetsTheKey)
{
    // Started first because its address is needed for the Location header below.
    FakeHttpServer elsewhere([](const FakeHttpServer::Request&) { return FakeHttpServer::reply(200, "{}"); });
    const QByteArray target = elsewhere.url().toString().toUtf8() + "/api/console/summary";
    FakeHttpServer server([&](const FakeHttpServer::Request&) {
        auto r = FakeHttpServer::reply(302);
        r.headers.append({"Location", target});
        return r;
    });
    const auto reply = ask(server);
    EXPECT_FALSE(reply.has_value());
    // The rule is about the key alone, so the loop also accepts that no request arrives there at
    // all.
    for (const auto& request : elsewhere.requests()) EXPECT_FALSE(request.headers.contains("authorization"));
}

TEST(AdminTransport, CancellingEndsTheRequestQuietly)
{
    // The server never answers, so cancelling is what ends the request.
    FakeHttpServer server([](const FakeHttpServer::Request&) { return FakeHttpServer::hanging(); });
    AdminRemoteClient client(appAt(server), QStringLiteral("the-key"));
    pennrook::platform::CancellationSource cancel;
    AdminConsoleRequest request = AdminConsoleRequest::get(QStringLiteral("/api/console/summary"));
    // The token must be set before the request is moved into the client.
    request.cancellation = cancel.token();
    auto task = client.request<pennrook::model::admin::AdminSummary>(std::move(request));
    // Waits until the request has reached the server, so the cancel hits one under way and not one
    // still to be sent.
    ASSERT_TRUE(testsupport::eventually([&] { return !server.requests().isEmpty(); }));
    cancel.cancel();
    const auto reply = run(std::move(task));
    ASSERT_FALSE(reply.has_value());
    EXPECT_TRUE(isCancellation(reply.error()));
}

TEST(AdminTransport, FailureTextsOfTheProductServer)
{
    using pennrook::server::APIError;
    using pennrook::server::TransportError;
    const AdminApp builtIn{QStringLiteral("pennrook"), QStringLiteral("Pennrook"), QUrl(QStringLiteral("https://p.example")), true};
    struct Case {
        AdminRequestError error;
        const char* text;
        bool notFound;
    };
    // Only the exact word Forbidden becomes the text about the admin account; "Request failed
    // (403)." passes through as it is. Not found is matched just as strictly: "Not Found" and
    // "Request failed (404)." count, while "Not found." with a small f and a full stop doesn't.
    const Case cases[] = {
        {APIError::server(QStringLiteral("Forbidden")), "This account isn't an admin account.", false},
        {APIError::server(QStringLiteral("Request failed (403).")), "Request failed (403).", false},
        {APIError::server(QStringLiteral("Request failed (404).")), "Request failed (404).", true},
        {APIError::server(QStringLiteral("Not Found")), "Not Found", true},
        {APIError::server(QStringLiteral("Not found.")), "Not found.", false},
        {APIError::unauthorized(), "Your session ended. Sign in to Pennrook again.", false},
        {APIError::transport(TransportError{1, QStringLiteral("refused")}), "Couldn't reach Pennrook. Check your connection.",
         false},
        {APIError::decoding(QStringLiteral("x")), "The server response could not be read.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(adminFailureText(c.error, builtIn), QString::fromUtf8(c.text));
        EXPECT_EQ(isAdminNotFound(c.error), c.notFound);
        EXPECT_FALSE(isCancellation(c.error));
    }
    // A cancelled request arrives as a transport error as well, so it has to be told apart from
    // the refused connection above, which is a real failure.
    EXPECT_TRUE(isCancellation(APIError::transport(TransportError{5, QStringLiteral("cancelled")})));
}

}  // namespace adminTransportTest

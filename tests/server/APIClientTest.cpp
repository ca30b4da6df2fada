/*
 * Sends requests through the API client to small HTTP servers inside the test process, then
 * compares what the server recorded and what the caller got back. The servers answer on the test's
 * own thread, so waiting for a reply has to keep the event loop running; QCoro::waitFor does that
 * for run() and for the direct calls. Client and test share one in-memory keychain: a token stored
 * after the client was made is still sent, and one the client deletes is gone for the test as
 * well. Results are either a reply or an APIError, whose kind tells refusals, unreadable replies,
 * unencodable bodies and transport failures apart. The last test uses the process-wide client
 * instead and depends on the environment being set first.
 */
#include "support/FakeHttpServer.h"

#include "platform/JsonReader.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "server/APIClient.h"
#include "server/SessionNotifications.h"

#include <QCoro/QCoroTask>
#include <QtCore/QTimer>
#include <QtCore/QUrlQuery>
#include <QtNetwork/QNetworkReply>
#include <QtTest/QTest>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace aPIClientTest {

using namespace pennrook;
using namespace std::chrono_literals;
using platform::InMemorySecretStore;
using platform::SessionKeychain;
using server::Ack;
using server::APIClient;
using server::APIError;
using server::APIRequest;
using testsupport::FakeHttpServer;

namespace {

// A reply record three levels deep, for decoding errors with a path.
struct Card {
    // A number is required: the reply {"limit":"9"} has a string here and fails as "typeMismatch
    // Double".
    double limit = 0;
    static std::expected<Card, platform::DecodeError> decode(const platform::JsonReader& r)
    {
        platform::JsonObjectReader o(r);
        Card c;
        c.limit = o.required<double>("limit");
        // required() hands back a plain value and cannot report a failure itself, so finish() is
        // the step that decides between the record and the error. Returning `c` directly would
        // pass off a default 0 as a limit that was read.
        return o.finish(c);
    }
};
// The middle level. Its list adds an index to the path of an error, as in cards[3].
struct State {
    QList<Card> cards;
    static std::expected<State, platform::DecodeError> decode(const platform::JsonReader& r)
    {
        platform::JsonObjectReader o(r);
        State s;
        s.cards = o.required<QList<Card>>("cards");
        return o.finish(s);
    }
};
// The outermost level, so a key missing here is reported at <root> and not under a name.
struct SyncReply {
    State state;
    static std::expected<SyncReply, platform::DecodeError> decode(const platform::JsonReader& r)
    {
        platform::JsonObjectReader o(r);
        SyncReply s;
        s.state = o.required<State>("state");
        return o.finish(s);
    }
};

// A body that cannot be written as JSON, which has no notation for NaN. encode() returns nothing,
// so the failure has to reach the caller by way of the writer.
struct NaNBody {
    void encode(platform::JsonWriter& w) const
    {
        w.beginObject();
        w.field("amount", std::nan(""));
        w.endObject();
    }
};

class APIClientTest : public ::testing::Test {
protected:
    // Secrets are held in memory, so the tests neither read nor change the user's real keychain.
    // GoogleTest makes a new fixture for each test, so no token carries over from one to the next.
    APIClientTest() : keychain(std::make_shared<InMemorySecretStore>(), QStringLiteral("test.session")) {}

    // Takes the server's address now, so the server must exist first. The version 2.5.1 and build
    // 318 given here are what the error report test expects in its context. Returned as a pointer
    // so that a test can destroy the client while a request is under way.
    std::unique_ptr<APIClient> clientFor(const FakeHttpServer& server, APIClient::Timeouts timeouts = {})
    {
        return std::make_unique<APIClient>(server.url(), keychain, platform::AppVersionInfo{QStringLiteral("2.5.1"),
                                                                                          QStringLiteral("318")},
                                           timeouts);
    }
    // Goes into the keychain directly, not through a client, as a sign-in made elsewhere in the
    // program would look to a client that is already running.
    void storeToken(const QString& token) { keychain.hold().save(token, SessionKeychain::kSessionToken); }

    template <class Reply = Ack>
    std::expected<Reply, APIError> run(APIClient& client, APIRequest request)
    {
        // The task stays in a local variable until the wait is over. The caller is blocked
        // meanwhile, but its event loop runs, and so do timers and the test's server. Without a
        // Reply named, the reply just has to be JSON.
        auto task = client.request<Reply>(std::move(request));
        return QCoro::waitFor(task);
    }

    SessionKeychain keychain;
};

}  // namespace

// Nothing is sent here: buildRequest() is looked at by itself, so no server is needed and the
// address need not exist.
TEST_F(APIClientTest, BuildsTheFrameOfEveryRequest)
{
    APIClient client(QUrl(QStringLiteral("https://api.example.com")), keychain,
                     platform::AppVersionInfo{QStringLiteral("2.5.1"), QStringLiteral("318")});

    const QNetworkRequest get = client.buildRequest(APIRequest::get(QStringLiteral("/api/sync")));
    EXPECT_EQ(get.url().toString(), QStringLiteral("https://api.example.com/api/sync"));  // no query part
    EXPECT_EQ(get.rawHeader("X-Pennrook-Platform"), QByteArray("macos"));
    EXPECT_EQ(get.rawHeader("X-Pennrook-App-Version"), QByteArray("2.5.1"));
    EXPECT_EQ(get.rawHeader("X-Pennrook-App-Build"), QByteArray("318"));
    EXPECT_EQ(get.rawHeader("Content-Type"), QByteArray("application/json"));  // even without a body
    EXPECT_EQ(get.rawHeader("X-Pennrook-Features"), QByteArray("shared-budgets,multi-currency"));
    EXPECT_FALSE(get.hasRawHeader("Authorization"));  // attached when sending, from the keychain
    EXPECT_EQ(get.transferTimeout(), 60'000);
    // Kept by Qt as a plain attribute, hence the comparison as int. With this policy Qt follows a
    // redirect only to the same scheme, host and port; the redirect test below shows the effect.
    EXPECT_EQ(get.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
              int(QNetworkRequest::SameOriginRedirectPolicy));

    // The time allowed depends on the path, in milliseconds: 20 seconds for signing in, 60 for the
    // rest. "/api/authors" also starts with "/api/auth" and must still get 60, so matching that
    // prefix without its following slash would be wrong.
    EXPECT_EQ(client.buildRequest(APIRequest::post(QStringLiteral("/api/auth/login"))).transferTimeout(), 20'000);
    EXPECT_EQ(client.buildRequest(APIRequest::get(QStringLiteral("/api/authors"))).transferTimeout(), 60'000);

    // With no version known the two headers are left out altogether, not sent empty.
    APIClient unversioned(QUrl(QStringLiteral("https://api.example.com")), keychain, platform::AppVersionInfo{});
    const QNetworkRequest bare = unversioned.buildRequest(APIRequest::get(QStringLiteral("/api/sync")));
    EXPECT_FALSE(bare.hasRawHeader("X-Pennrook-App-Version"));
    EXPECT_FALSE(bare.hasRawHeader("X-Pennrook-App-Build"));
}

TEST_F(APIClientTest, QueryIsSortedByNameAndFullyPercentEncoded)
{
    APIClient client(QUrl(QStringLiteral("https://api.example.com")), keychain);
    // The names are given out of order, symbols before kind, so that the sorting shows in the
    // address.
    const auto url = client
                         .buildRequest(APIRequest::get(QStringLiteral("/api/prices"))
                                           .withQuery({{QStringLiteral("symbols"), QStringLiteral("BBCA.JK+BTC")},
                                                       {QStringLiteral("kind"), QStringLiteral("a b&c=d/é?#%")}}))
                         .url();
    // Everything with a meaning of its own in a query is escaped inside the value: & becomes %26,
    // = becomes %3D and the plus %2B, since many servers read a bare plus as a space. The é turns
    // into its two UTF-8 bytes, %C3%A9, while the dot in BBCA.JK may stay.
    EXPECT_EQ(url.toEncoded(),
              QByteArray("https://api.example.com/api/prices?kind=a%20b%26c%3Dd%2F%C3%A9%3F%23%25&symbols=BBCA.JK%2BBTC"));
    // What a server's query parser reads back is exactly what was given.
    const QUrlQuery parsed(url);
    // FullyDecoded asks for the text with no percent sequences left in it, which is the form it
    // was given in.
    EXPECT_EQ(parsed.queryItemValue(QStringLiteral("symbols"), QUrl::FullyDecoded), QStringLiteral("BBCA.JK+BTC"));
}

TEST_F(APIClientTest, SendsTheStoredTokenOrTheOneItIsGiven)
{
    FakeHttpServer server([](const auto&) { return FakeHttpServer::reply(200, "{}"); });
    auto client = clientFor(server);

    // The order of these four calls matters, because the checks below find them by position: no
    // token, the stored one, one given with the request, and none wanted although one is stored.
    ASSERT_TRUE(run(*client, APIRequest::get(QStringLiteral("/api/sync"))));  // nothing stored yet
    storeToken(QStringLiteral("stored"));
    ASSERT_TRUE(run(*client, APIRequest::get(QStringLiteral("/api/sync"))));
    ASSERT_TRUE(run(*client, APIRequest::post(QStringLiteral("/api/heartbeat")).withToken(QStringLiteral("given"))));
    ASSERT_TRUE(run(*client, APIRequest::post(QStringLiteral("/api/auth/login")).unauthenticated()));

    // Header names are looked up in lower case in what the server recorded, whatever their case in
    // the client.
    const auto& seen = server.requests();
    ASSERT_EQ(seen.size(), 4);
    EXPECT_FALSE(seen[0].headers.contains("authorization"));
    EXPECT_EQ(seen[1].headers.value("authorization"), QByteArray("Bearer stored"));
    // A token given with the request wins over the stored one, which stays untouched in the
    // keychain.
    EXPECT_EQ(seen[2].headers.value("authorization"), QByteArray("Bearer given"));
    EXPECT_FALSE(seen[3].headers.contains("authorization"));
    EXPECT_EQ(seen[1].headers.value("x-pennrook-platform"), QByteArray("macos"));
    EXPECT_EQ(seen[1].headers.value("content-type"), QByteArray("application/json"));
}

TEST_F(APIClientTest, A401DeletesOnlyTheTokenItWasSentWith)
{
    FakeHttpServer server([](const auto&) { return FakeHttpServer::reply(401, R"({"error":"Unauthorized"})"); });
    auto client = clientFor(server);
    // The notifications object is shared by the whole process. The spy counts from here on, so an
    // expiry posted by an earlier test does not count.
    QSignalSpy expired(&server::SessionNotifications::shared(), &server::SessionNotifications::sessionExpired);

    // No token at all: unauthorized, nothing posted.
    auto none = run(*client, APIRequest::get(QStringLiteral("/api/sync")));
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().kind(), APIError::Kind::unauthorized);
    EXPECT_EQ(expired.count(), 0);

    // An older token answered 401 after a newer sign-in: the newer one stays.
    storeToken(QStringLiteral("newer"));
    auto old = run(*client, APIRequest::get(QStringLiteral("/api/sync")).withToken(QStringLiteral("older")));
    ASSERT_FALSE(old);
    EXPECT_EQ(old.error().kind(), APIError::Kind::unauthorized);
    // The rule is to compare the token that was refused with the one stored now. "older" was
    // refused and "newer" is stored, so nothing is deleted; otherwise a late answer would sign out
    // a user who has just signed in again.
    EXPECT_EQ(keychain.sessionToken(), QStringLiteral("newer"));
    EXPECT_EQ(expired.count(), 0);

    // The stored token itself: deleted, and the expiry is posted.
    auto current = run(*client, APIRequest::get(QStringLiteral("/api/sync")));
    // This request carried "newer", the token still stored, so the two match and the session is
    // over.
    ASSERT_FALSE(current);
    EXPECT_EQ(current.error().kind(), APIError::Kind::unauthorized);
    EXPECT_EQ(keychain.sessionToken(), std::nullopt);
    EXPECT_EQ(expired.count(), 1);
    EXPECT_EQ(current.error().message(), QStringLiteral("Session expired. Please log in again."));
}

TEST_F(APIClientTest, RefusalsAndRepliesBecomeTheirErrors)
{
    struct Case {
        const char* name;
        // Decides what a 401 means. Without authentication it is an ordinary refusal, such as a
        // wrong password, and keeps the server's words; the expiry of a session is tested above.
        bool authenticated;
        int status;
        QByteArray body;
        APIError::Kind kind;
        QString text;  // server message or decoding detail (prefix)
    };
    // The text comes from the body's "error" when that is a string. A null, an HTML page or no
    // body at all falls back to the status, so 400 with {"error":null} reads "Request failed
    // (400)." A status of 200 does not help a body that cannot be read: it ends as a decoding
    // error.
    const Case cases[] = {
        {"unauthenticated 401 with message", false, 401, R"({"error":"Incorrect email or password."})",
         APIError::Kind::server, QStringLiteral("Incorrect email or password.")},
        {"unauthenticated 401 without body", false, 401, "", APIError::Kind::server,
         QStringLiteral("Request failed (401).")},
        {"500 with an HTML page", true, 500, "<html><body>Oops</body></html>", APIError::Kind::server,
         QStringLiteral("Request failed (500).")},
        {"409 with a message", true, 409, R"({"error":"Newer changes are available. Refresh before syncing again.","x":1})",
         APIError::Kind::server, QStringLiteral("Newer changes are available. Refresh before syncing again.")},
        {"400 with a null message", true, 400, R"({"error":null})", APIError::Kind::server,
         QStringLiteral("Request failed (400).")},
        {"200 with an empty body", true, 200, "", APIError::Kind::decoding, QStringLiteral("dataCorrupted: ")},
        {"200 that is not JSON", true, 200, "hello", APIError::Kind::decoding, QStringLiteral("dataCorrupted: ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHttpServer server([&](const auto&) { return FakeHttpServer::reply(c.status, c.body); });
        auto client = clientFor(server);
        APIRequest request = APIRequest::post(QStringLiteral("/api/auth/login"));
        // Set on the request directly because the table decides it; the path and the method stay
        // the same for every case.
        request.authenticated = c.authenticated;
        auto result = run(*client, std::move(request));
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind(), c.kind);
        // Compared by its beginning, since the rest of a "dataCorrupted: " text is the parser's
        // own wording.
        EXPECT_TRUE(result.error().text().startsWith(c.text)) << result.error().text().toStdString();
        if (c.kind == APIError::Kind::decoding) {
            // Two texts for two readers: text() holds the technical detail, message() one general
            // sentence without it.
            EXPECT_EQ(result.error().message(), QStringLiteral("The server response could not be read."));
        }
    }
}

TEST_F(APIClientTest, AnyJsonAcknowledgesAndDecodingErrorsNameTheirPlace)
{
    FakeHttpServer server;
    auto client = clientFor(server);
    for (const QByteArray& body : {QByteArray("null"), QByteArray("true"), QByteArray("[1]"), QByteArray("{\"ok\":1}")}) {
        // The body is copied into the handler, as the server keeps the handler beyond this round
        // of the loop.
        server.setHandler([body](const auto&) { return FakeHttpServer::reply(200, body); });
        // An acknowledgement asks for no particular shape, so even null or a bare list will do. It
        // still has to be JSON: the empty body and "hello" fail in the test before this one.
        EXPECT_TRUE(run(*client, APIRequest::get(QStringLiteral("/api/x")))) << body.toStdString();
    }

    server.setHandler([](const auto&) {
        return FakeHttpServer::reply(200, R"({"state":{"cards":[{"limit":1},{"limit":2},{"limit":3},{"limit":"9"}]}})");
    });
    auto mismatch = run<SyncReply>(*client, APIRequest::get(QStringLiteral("/api/sync")));
    ASSERT_FALSE(mismatch);
    // Positions count from 0, so the fourth card is cards[3]. The three before it decode, yet the
    // list fails as a whole.
    EXPECT_EQ(mismatch.error().text(), QStringLiteral("typeMismatch Double at state.cards[3].limit"));

    server.setHandler([](const auto&) { return FakeHttpServer::reply(200, R"({"state":{}})"); });
    auto missing = run<SyncReply>(*client, APIRequest::get(QStringLiteral("/api/sync")));
    ASSERT_FALSE(missing);
    // For a missing key the place is the object that lacks it: "cards" is absent from "state",
    // hence "at state" and not "at state.cards".
    EXPECT_EQ(missing.error().text(), QStringLiteral("keyNotFound cards at state"));

    server.setHandler([](const auto&) { return FakeHttpServer::reply(200, R"({"other":1})"); });
    auto atRoot = run<SyncReply>(*client, APIRequest::get(QStringLiteral("/api/sync")));
    ASSERT_FALSE(atRoot);
    EXPECT_EQ(atRoot.error().text(), QStringLiteral("keyNotFound state at <root>"));
}

TEST_F(APIClientTest, MethodsAndBodiesGoOutAsGiven)
{
    FakeHttpServer server([](const auto&) { return FakeHttpServer::reply(200, "{}"); });
    auto client = clientFor(server);
    // A plain map serves as the body and comes out as one JSON object, {"code":"AB12"}.
    const QMap<QString, QString> body{{QStringLiteral("code"), QStringLiteral("AB12")}};
    ASSERT_TRUE(run(*client, APIRequest::del(QStringLiteral("/api/auth/account")).withBody(body)));
    ASSERT_TRUE(run(*client, APIRequest::del(QStringLiteral("/api/notifications/7"))));
    ASSERT_TRUE(run(*client, APIRequest::patch(QStringLiteral("/api/notifications")).withBody(body)));
    ASSERT_TRUE(run(*client, APIRequest::put(QStringLiteral("/api/sync")).withBody(body)));

    const auto& seen = server.requests();
    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(seen[0].method, QByteArray("DELETE"));
    EXPECT_EQ(seen[0].body, QByteArray(R"({"code":"AB12"})"));
    EXPECT_EQ(seen[1].method, QByteArray("DELETE"));
    EXPECT_EQ(seen[1].target, QByteArray("/api/notifications/7"));
    // A DELETE has a body when it was given one, as the first request was, and must not invent one
    // when it was not.
    EXPECT_TRUE(seen[1].body.isEmpty());
    EXPECT_EQ(seen[2].method, QByteArray("PATCH"));
    EXPECT_EQ(seen[2].body, QByteArray(R"({"code":"AB12"})"));
    EXPECT_EQ(seen[3].method, QByteArray("PUT"));
}

// A body in pieces (a document's texts, never joined) goes out as the one body they make, its
// length announced; a large reply comes back whole, announced or not, however it arrived.
TEST_F(APIClientTest, ABodyInPiecesGoesOutWholeAndALargeReplyComesBackWhole)
{
    // A block of n equal bytes. The underscore keeps it from hiding the fixture's run().
    const auto run_ = [](int n, char c) { return QByteArray(n, c); };
    struct Case {
        const char* what;
        std::vector<QByteArray> pieces;
        bool announced;  // the reply's length stands for the body's (it is not encoded)
    };
    // The last case makes 3145728 + 1 + 2097169 = 5242898 bytes, and a reply of twice that,
    // 10485796. The single byte between the two large blocks would show a seam that loses or
    // repeats something. Empty pieces must neither end the body early nor add to it.
    const Case cases[] = {
        {"one piece", {R"({"code":"AB12"})"}, true},
        {"many small pieces, some empty", {"{", "", R"("a")", ":", "", R"("b")", "}"}, true},
        {"pieces of megabytes", {run_(3 << 20, 'x'), run_(1, 'y'), run_((2 << 20) + 17, 'z')}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray whole;
        for (const QByteArray& piece : c.pieces) whole.append(piece);
        FakeHttpServer server([&](const FakeHttpServer::Request& r) {
            auto reply = FakeHttpServer::reply(200, r.body + r.body);
            // With a content encoding named, even one that changes nothing, the length in the
            // header no longer tells the length of the body, so the client has to take the reply
            // in without knowing its size.
            if (!c.announced) reply.headers.append(std::pair<QByteArray, QByteArray>("Content-Encoding", "identity"));
            return reply;
        });
        auto client = clientFor(server);
        APIRequest request = APIRequest::put(QStringLiteral("/api/sync"));
        request.bodyPieces = c.pieces;
        // send() gives the reply's bytes as they came. run() would decode them, and a doubled body
        // such as {"code":"AB12"}{"code":"AB12"} is not JSON.
        const auto reply = QCoro::waitFor(client->send(std::move(request)));
        ASSERT_TRUE(reply);
        ASSERT_EQ(server.requests().size(), 1);
        EXPECT_EQ(server.requests()[0].method, QByteArray("PUT"));
        // The length is the sum over the pieces: for the second case 1 + 3 + 1 + 3 + 1 = 9, the
        // empty ones adding nothing.
        EXPECT_EQ(server.requests()[0].headers.value("content-length"), QByteArray::number(whole.size()));
        // Compared inside EXPECT_TRUE on purpose: EXPECT_EQ would print megabytes on a failure.
        EXPECT_TRUE(server.requests()[0].body == whole);
        EXPECT_TRUE(reply->body == whole + whole);
    }
}

TEST_F(APIClientTest, ABodyThatCannotBeEncodedIsNeverSent)
{
    FakeHttpServer server([](const auto&) { return FakeHttpServer::reply(200, "{}"); });
    auto client = clientFor(server);
    // The server would answer 200 to anything, so a failure here can only come from the client's
    // side.
    auto result = run(*client, APIRequest::put(QStringLiteral("/api/sync")).withBody(NaNBody{}));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), APIError::Kind::encoding);
    // The error alone would not show when it was noticed; the empty list shows that it was before
    // anything went out.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(APIClientTest, NoConnectionTimeoutAndCancellationAreTransportFailures)
{
    {
        // A port that nobody listens on any more.
        auto gone = std::make_unique<FakeHttpServer>();
        // Read while the server still lives. After the reset the address is well formed but its
        // port is closed, so the connection is refused at once and no timeout is needed.
        const QUrl url = gone->url();
        gone.reset();
        APIClient client(url, keychain);
        auto refused = QCoro::waitFor(client.request<Ack>(APIRequest::get(QStringLiteral("/api/sync"))));
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().kind(), APIError::Kind::transport);
        EXPECT_FALSE(refused.error().message().isEmpty());
    }
    // Takes the request and never answers, so the request ends by its timeout, by cancellation or
    // with its client, and by nothing else.
    FakeHttpServer silent([](const auto&) {
        FakeHttpServer::Response r;
        r.hang = true;
        return r;
    });
    {
        // Short times keep the test quick. The login below falls under the 200 ms for signing in,
        // the sync after it under the 300 ms for the rest.
        auto client = clientFor(silent, APIClient::Timeouts{.standard = 300ms, .auth = 200ms});
        auto timedOut = run(*client, APIRequest::post(QStringLiteral("/api/auth/login")).unauthenticated());
        ASSERT_FALSE(timedOut);
        EXPECT_EQ(timedOut.error().kind(), APIError::Kind::transport);
        // Qt ends a request past its transfer timeout as cancelled; nobody cancelled this one.
        EXPECT_FALSE(timedOut.error().transportError().isCancellation());
        // The caller has to tell the two apart: a timeout is worth reporting or trying again, a
        // cancellation was wanted.
        EXPECT_EQ(timedOut.error().transportError().code, int(QNetworkReply::TimeoutError));
        // Also when the request could have been cancelled and was not.
        platform::CancellationSource unused;
        auto timedOutCancellable = run(*client, APIRequest::get(QStringLiteral("/api/sync")).withCancellation(unused.token()));
        ASSERT_FALSE(timedOutCancellable);
        EXPECT_FALSE(timedOutCancellable.error().transportError().isCancellation());
    }
    {
        auto client = clientFor(silent);
        platform::CancellationSource cancel;
        // Fires inside the event loop that run() keeps going. 50 ms is long enough for the request
        // to be under way and far below the client's normal timeout, so it is the cancellation
        // that ends it.
        QTimer::singleShot(50ms, [&] { cancel.cancel(); });
        auto cancelled =
            run(*client, APIRequest::get(QStringLiteral("/api/sync")).withCancellation(cancel.token()));
        ASSERT_FALSE(cancelled);
        EXPECT_EQ(cancelled.error().kind(), APIError::Kind::transport);
        EXPECT_TRUE(cancelled.error().transportError().isCancellation());
    }
}

TEST_F(APIClientTest, AClientGoneMidRequestEndsItsRequestsQuietly)
{
    FakeHttpServer silent([](const auto&) {
        FakeHttpServer::Response r;
        r.hang = true;
        return r;
    });
    auto client = clientFor(silent);
    // The task starts right away and is waiting for the network when the client goes. It is held
    // apart from the client, so it can still be waited on afterwards.
    auto task = client->request<Ack>(APIRequest::get(QStringLiteral("/api/sync")));
    // From here the coroutine may not touch the client again; it must finish with an error instead
    // of hanging or using a destroyed object.
    QTimer::singleShot(50ms, [&] { client.reset(); });
    auto result = QCoro::waitFor(task);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), APIError::Kind::transport);
}

// A body in pieces goes out from a thread of its own: its timeout, its cancellation (before it
// leaves too) and its client going away end it as a whole body's do.
TEST_F(APIClientTest, ABodyInPiecesTimesOutIsCancelledAndEndsWithItsClient)
{
    FakeHttpServer silent([](const auto&) {
        FakeHttpServer::Response r;
        r.hang = true;
        return r;
    });
    {
        // A new request for every case, since sending one uses it up. Its body has 5 + 200000 + 1
        // = 200006 bytes in three pieces.
        const auto sync = [] {
            APIRequest request = APIRequest::put(QStringLiteral("/api/sync"));
            request.bodyPieces = {QByteArray("{\"a\":"), QByteArray(200000, '1'), QByteArray("}")};
            return request;
        };
        {
            // Timed out when the request could have been cancelled and was not.
            auto client = clientFor(silent, APIClient::Timeouts{.standard = 300ms, .auth = 200ms});
            platform::CancellationSource unused;
            auto timedOut = run(*client, sync().withCancellation(unused.token()));
            ASSERT_FALSE(timedOut);
            EXPECT_FALSE(timedOut.error().transportError().isCancellation());
            // The sending thread has to pass on the reason it stopped; otherwise the caller would
            // see Qt's cancellation here, as with a whole body.
            EXPECT_EQ(timedOut.error().transportError().code, int(QNetworkReply::TimeoutError));
        }
        {
            auto client = clientFor(silent);
            platform::CancellationSource cancel;
            QTimer::singleShot(50ms, [&] { cancel.cancel(); });
            auto cancelled = run(*client, sync().withCancellation(cancel.token()));
            ASSERT_FALSE(cancelled);
            EXPECT_EQ(cancelled.error().kind(), APIError::Kind::transport);
            EXPECT_TRUE(cancelled.error().transportError().isCancellation());
        }
        {
            // Cancelled before it was sent, it never leaves.
            FakeHttpServer answering([](const auto&) { return FakeHttpServer::reply(200, "{}"); });
            auto client = clientFor(answering);
            platform::CancellationSource cancel;
            // Cancelled before the request exists, so no signal will come later to tell the
            // client: it has to look at the token's state before sending.
            cancel.cancel();
            auto cancelled = run(*client, sync().withCancellation(cancel.token()));
            ASSERT_FALSE(cancelled);
            EXPECT_TRUE(cancelled.error().transportError().isCancellation());
            // Runs the event loop a little longer. The server would see a request only once the
            // loop turns, so checking at once could miss one that did leave.
            QTest::qWait(100);
            EXPECT_TRUE(answering.requests().isEmpty());
        }
        {
            // The client gone mid-request ends it quietly.
            auto client = clientFor(silent);
            // Here the client also has a sending thread to bring to an end while the task is still
            // waiting.
            auto task = client->request<Ack>(sync());
            QTimer::singleShot(50ms, [&] { client.reset(); });
            auto result = QCoro::waitFor(task);
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error().kind(), APIError::Kind::transport);
        }
    }
}

// A whole document goes out in pieces (a push), or comes back (a pull), without a turn of the GUI
// thread for each stretch of it: the network layer asks the thread its manager lives on for every
// 16 KiB it sends, and hands it each stretch it receives.
TEST_F(APIClientTest, ADocumentGoesOutAndComesBackWithoutTheGuiThreadsTurns)
{
    // The halves differ, so pieces that were swapped or sent twice would not compare equal.
    const QByteArray document = QByteArray(2 << 20, 'x') + QByteArray(2 << 20, 'y');
    // The pull gets the document; the push gets its own body back, so one comparison below serves
    // both directions.
    FakeHttpServer server([&](const FakeHttpServer::Request& r) {
        return FakeHttpServer::reply(200, r.method == "GET" ? document : r.body);
    });
    auto client = clientFor(server);
    // Every call the GUI thread's objects get from other threads, among its other events.
    struct CountsCalls : QObject {
        // At 16 KiB a time, 4 MiB would mean 256 calls for the push going out alone, eight times
        // the limit of 32 set below. The margin leaves room for the few calls that start and
        // finish a request.
        int calls = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Qt delivers a call queued from another thread as a MetaCall event. Returning false
            // lets every event go on to its receiver; true would swallow it and the request would
            // never finish.
            if (event->type() == QEvent::MetaCall) ++calls;
            return false;
        }
    };
    APIRequest push = APIRequest::put(QStringLiteral("/api/sync"));
    push.bodyPieces = {document.first(2 << 20), document.sliced(2 << 20)};
    // A GET has no body in pieces to mark it as large, so the request says itself that a large
    // reply is expected.
    APIRequest pull = APIRequest::get(QStringLiteral("/api/sync")).withLargeReply();
    for (APIRequest* request : {&push, &pull}) {
        SCOPED_TRACE(request->method.constData());
        CountsCalls counting;
        // On the application object a filter sees the events of every object in the main thread,
        // so it need not know which objects the client uses.
        QCoreApplication::instance()->installEventFilter(&counting);
        const auto reply = QCoro::waitFor(client->send(std::move(*request)));
        // Taken off before the checks, so the count covers this request and nothing after it.
        QCoreApplication::instance()->removeEventFilter(&counting);
        ASSERT_TRUE(reply);
        EXPECT_TRUE(reply->body == document);
        // The test's own server reads and answers on the GUI thread. From the GUI thread's manager,
        // the push's 4 MiB out and back took some 800 calls.
        EXPECT_LT(counting.calls, 32);
    }
}

TEST_F(APIClientTest, RedirectsStayWithinTheOrigin)
{
    // On the same computer but on another port, which is enough to make it another origin.
    FakeHttpServer elsewhere([](const auto&) { return FakeHttpServer::reply(200, "{}"); });
    FakeHttpServer origin([&](const FakeHttpServer::Request& r) {
        // Starts as a 302 without a Location. "/api/moved" is sent on within this server,
        // "/api/here" answers, and any other path is sent to the other server.
        FakeHttpServer::Response response = FakeHttpServer::reply(302);
        if (r.target == "/api/moved") response.headers.append({QByteArray("Location"), QByteArray("/api/here")});
        else if (r.target == "/api/here") response = FakeHttpServer::reply(200, "{}");
        else response.headers.append({QByteArray("Location"), elsewhere.url().toEncoded() + "/api/steal"});
        return response;
    });
    auto client = clientFor(origin);
    // A token must be stored, or the empty request list at the end would say nothing about where a
    // token may go.
    storeToken(QStringLiteral("secret-token"));

    EXPECT_TRUE(run(*client, APIRequest::get(QStringLiteral("/api/moved"))));  // same origin: followed
    auto away = run(*client, APIRequest::get(QStringLiteral("/api/away")));
    EXPECT_FALSE(away);
    EXPECT_TRUE(elsewhere.requests().isEmpty());  // the token never reached the other origin
}

TEST_F(APIClientTest, ErrorReportsDescribeTheRunningAppAndCarryNoSecrets)
{
    FakeHttpServer server([](const auto&) { return FakeHttpServer::reply(200, R"({"ok":true})"); });
    auto client = clientFor(server);
    storeToken(QStringLiteral("tok"));
    // The context mixes three cases: a version that the client knows better (0.0.1 gives way to
    // 2.5.1), a password whose value is replaced by "[redacted]" while its name stays, and a code
    // that passes unchanged. The build, 318, is added although the caller did not give one.
    auto accepted = QCoro::waitFor(client->reportError(
        QStringLiteral("macos-auth"), QStringLiteral("Sign-in failed (password): QNetworkReply 3 /api/auth/login"),
        {{QStringLiteral("appVersion"), QStringLiteral("0.0.1")},
         {QStringLiteral("password"), QStringLiteral("hunter22")},
         {QStringLiteral("code"), QStringLiteral("QNetworkReply 3")}}));
    EXPECT_TRUE(accepted);
    ASSERT_EQ(server.requests().size(), 1);
    const auto& sent = server.requests()[0];
    EXPECT_EQ(sent.target, QByteArray("/api/errors"));
    // The report goes out with the stored token like any other request; the token is in the header
    // and not in the body.
    EXPECT_EQ(sent.headers.value("authorization"), QByteArray("Bearer tok"));
    EXPECT_EQ(sent.body, QByteArray(R"({"source":"macos-auth","message":"Sign-in failed (password): QNetworkReply 3 )"
                                    R"(/api/auth/login","context":{"appVersion":"2.5.1","build":"318",)"
                                    R"("code":"QNetworkReply 3","password":"[redacted]"}})"));

    server.setHandler([](const auto&) { return FakeHttpServer::reply(503, "{}"); });
    APIClient unversioned(server.url(), keychain, platform::AppVersionInfo{});
    // A report that is not accepted comes back as false, without an error for the caller to
    // handle.
    EXPECT_FALSE(QCoro::waitFor(unversioned.reportError(QStringLiteral("s"), QStringLiteral("m"),
                                                        {{QStringLiteral("build"), QStringLiteral("9")}})));
    // The caller's "build" of 9 is dropped even though this client has none to put in its place,
    // so a report never names a build the client cannot vouch for.
    EXPECT_EQ(server.requests().last().body, QByteArray(R"({"source":"s","message":"m","context":{}})"));
}

TEST(SharedAPIClient, RefusesPlainHttpToAnotherComputer)
{
    // The shared client is made once per process; this test's process makes it with this origin.
    qputenv("PENNROOK_SERVER_URL", "http://api.example.com");
    // Must come after the variable is set, because the first call reads the origin. No fixture is
    // used, so nothing here makes the shared client earlier.
    APIClient& client = APIClient::shared();
    auto result = QCoro::waitFor(client.request<Ack>(APIRequest::get(QStringLiteral("/api/sync"))));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), APIError::Kind::transport);
    // The text is checked too: a failed connection would also be a transport error, and these
    // words tell the refusal from one.
    EXPECT_TRUE(result.error().message().contains(QStringLiteral("plain HTTP"))) << result.error().message().toStdString();
    // Keeps the setting from reaching later code in this process; the shared client is already
    // made and is not changed by it.
    qunsetenv("PENNROOK_SERVER_URL");
}

}  // namespace aPIClientTest

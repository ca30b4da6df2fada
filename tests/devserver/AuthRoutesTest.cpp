/*
 * Drives a running server over HTTP and checks accounts from registration to log-out, including
 * attempt limits, session expiry and what reaches the disk. Tests create accounts and sessions
 * through `api`, hold the returned tokens, and judge the server by status codes, JSON bodies and,
 * at the end, its database files. Tests about time move the server's clock with advanceClock
 * instead of waiting. Tests that need other settings set the arguments first and then restart the
 * server. Error texts are compared literally, so rewording a message on the server means changing
 * it here too.
 */
#include "DevServerApi.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtNetwork/QNetworkReply>
#include <QtTest/QTest>

#include <boost/json/array.hpp>
#include <boost/json/serialize.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace authRoutesTest {

namespace json = boost::json;
using devservertest::Api;
using devservertest::Reply;

namespace {

// Adds nothing to LiveServer; the separate type gives these tests a suite name of their own in
// gtest.
class AuthRoutes : public devservertest::LiveServer {};

// Builds a complete sign-up body. The three arguments go in unaltered, so a test can pass blanks,
// capitals or bad values and see what the server makes of them; the device fields stay the same
// throughout.
json::object registration(const char* email, const char* username, const char* password)
{
    return json::object{{"email", email}, {"username", username}, {"password", password},
                        {"deviceName", "Pennrook macOS — Desk"}, {"deviceId", "DEVICE-1"}, {"client", "ios"}};
}

}  // namespace

TEST_F(AuthRoutes, RegistrationSignsInAndStatusDescribesTheAccount)
{
    // The outer blanks and the capitals are deliberate: the status check further down expects "
    // Ann_1 " to have become ann_1, and the address to be trimmed and lowercased as well.
    const Reply r = api.post(QStringLiteral("/api/auth/register"),
                             registration("  Ann@Example.COM ", " Ann_1 ", "eight888"));
    // An assertion, not an expectation, because the rest of the test needs the token from this
    // reply. The body is printed on failure, since it holds the server's reason.
    ASSERT_EQ(r.status, 200) << r.body.constData();
    EXPECT_TRUE(r.boolean("ok"));
    EXPECT_TRUE(r.boolean("isNewAccount"));
    const QByteArray token = r.text("token").toUtf8();
    // Sixty-four lowercase hex digits, the text form of 32 bytes. The anchors make the whole token
    // match, so a longer one fails too.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(QString::fromLatin1(token)).hasMatch())
        << token.constData();

    // No log-in comes in between, so a good answer here proves that registering has opened a
    // session by itself.
    const Reply status = api.get(QStringLiteral("/api/auth/status"), token);
    ASSERT_EQ(status.status, 200);
    EXPECT_TRUE(status.boolean("authenticated"));
    EXPECT_GT(status.integer("id"), 0);
    EXPECT_EQ(status.text("email"), QStringLiteral("ann@example.com"));
    EXPECT_EQ(status.text("username"), QStringLiteral("ann_1"));
    EXPECT_TRUE(status.boolean("hasPassword"));
    // Presence is checked apart from the value: the server has to send isAdmin even when it is
    // false, not leave it out.
    ASSERT_NE(status.member("isAdmin"), nullptr);
    EXPECT_FALSE(status.boolean("isAdmin"));
}

TEST_F(AuthRoutes, RegistrationRefusalsCarryTheExactMessages)
{
    // The two 409 rows below collide with this account. The other rows use names nobody holds, so
    // a 400 there can't be mixed up with a conflict.
    api.registerAccount(QStringLiteral("taken@example.com"), QStringLiteral("taken"));
    // One refused body with the answer it must get; `what` is printed on failure to tell the rows
    // apart.
    struct Case {
        const char* what;
        QByteArray body;
        int status;
        const char* error;
    };
    // Turns the fields into raw bytes, so well-formed bodies and deliberately broken ones fit in
    // the same table. QByteArray copies the text, which is gone once the lambda returns.
    auto body = [](const char* email, const char* username, const char* password) {
        const std::string text = json::serialize(registration(email, username, password));
        return QByteArray(text.data(), qsizetype(text.size()));
    };
    // The lengths sit just outside the limits: "an" has 2 characters against a minimum of 3, the
    // long name 21 against a maximum of 20, and "seven77" 7 against 8. The taken names differ from
    // the registered ones in case alone, so the rows also show that uniqueness ignores case.
    const Case cases[] = {
        {"no at sign", body("annexample.com", "ann", "eight888"), 400, "Enter a valid email address."},
        {"no domain dot", body("ann@example", "ann", "eight888"), 400, "Enter a valid email address."},
        {"space in address", body("a nn@example.com", "ann", "eight888"), 400, "Enter a valid email address."},
        {"short user name", body("ann@example.com", "an", "eight888"), 400,
         "Username must be 3-20 characters, using only lowercase letters, numbers, - or _."},
        {"long user name", body("ann@example.com", "a23456789012345678901", "eight888"), 400,
         "Username must be 3-20 characters, using only lowercase letters, numbers, - or _."},
        {"inner space", body("ann@example.com", "an n", "eight888"), 400,
         "Username must be 3-20 characters, using only lowercase letters, numbers, - or _."},
        {"seven characters", body("ann@example.com", "ann", "seven77"), 400, "Password must be at least 8 characters."},
        {"taken e-mail", body("TAKEN@example.com", "ann", "eight888"), 409,
         "An account with that email or username already exists."},
        {"taken user name", body("ann@example.com", "Taken", "eight888"), 409,
         "An account with that email or username already exists."},
        {"missing password", QByteArray(R"({"email":"ann@example.com","username":"ann"})"), 400, "Invalid body."},
        {"number as e-mail", QByteArray(R"({"email":7,"username":"ann","password":"eight888"})"), 400, "Invalid body."},
        {"not JSON", QByteArray("email=ann"), 400, "Invalid JSON"},
    };
    for (const Case& c : cases) {
        // The body is sent as it stands, with an empty token, because registering needs no
        // session.
        const Reply r = api.send("POST", QStringLiteral("/api/auth/register"), c.body, {});
        // Expectations let the loop go on, so one run reports every row that fails.
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.error(), QString::fromUtf8(c.error)) << c.what;
    }
    // None of them created an account.
    EXPECT_EQ(api.post(QStringLiteral("/api/auth/login"),
                       json::object{{"email", "ann@example.com"}, {"password", "eight888"}})
                  .status,
              401);
}

TEST_F(AuthRoutes, LogInByEmailOrUserNameAndOutAgain)
{
    // Registration yields the first of three sessions on this account; the two log-ins below add
    // the others.
    const QByteArray first = api.registerAccount(QStringLiteral("bo@example.com"), QStringLiteral("bo-b"));

    // The address is typed with a blank and capitals, so log-in has to tidy it in the same way as
    // registration does. The device ids "L" and "OTHER" differ because a second log-in from one
    // device would replace the earlier session.
    const Reply byEmail = api.post(QStringLiteral("/api/auth/login"),
                                   json::object{{"email", " BO@example.com "}, {"password", Api::passwordFor().toStdString()},
                                                {"deviceName", "Pennrook macOS — Laptop"}, {"deviceId", "L"}});
    ASSERT_EQ(byEmail.status, 200);
    EXPECT_TRUE(byEmail.boolean("ok"));
    EXPECT_FALSE(byEmail.boolean("isNewAccount"));
    const QByteArray second = byEmail.text("token").toUtf8();
    // The user name travels in the same "email" member as an address would, and its case doesn't
    // matter either: "Bo-B" finds bo-b.
    const QByteArray third = api.login(QStringLiteral("Bo-B"), Api::passwordFor(), QStringLiteral("OTHER"));
    EXPECT_NE(second, first);
    EXPECT_NE(third, second);

    // Signing out ends only the session it was sent with.
    EXPECT_EQ(api.postEmpty(QStringLiteral("/api/auth/logout"), second).body, QByteArray(R"({"ok":true})"));
    // The token is refused outright, unlike a request with no token at all, which this route
    // answers with 200 and "authenticated": false.
    const Reply dead = api.get(QStringLiteral("/api/auth/status"), second);
    EXPECT_EQ(dead.status, 401);
    EXPECT_EQ(dead.error(), QStringLiteral("A session is required."));
    EXPECT_EQ(api.get(QStringLiteral("/api/auth/status"), first).status, 200);
    EXPECT_EQ(api.get(QStringLiteral("/api/auth/status"), third).status, 200);
    // Logging out needs a live session, so doing it twice with one token fails the second time.
    EXPECT_EQ(api.postEmpty(QStringLiteral("/api/auth/logout"), second).status, 401);
}

TEST_F(AuthRoutes, WrongCredentialsAreRefusedAlike)
{
    // Only "cyd" exists, so the loop's first name fails for want of an account and its second for
    // the password.
    api.registerAccount(QStringLiteral("cy@example.com"), QStringLiteral("cyd"));
    // An unknown account and a wrong password look the same to the caller.
    for (const char* identifier : {"nobody@example.com", "cyd"}) {
        const Reply r = api.post(QStringLiteral("/api/auth/login"), json::object{{"email", identifier}, {"password", "wrong password"}});
        EXPECT_EQ(r.status, 401) << identifier;
        // The whole body is compared, not just the message, so an extra member that gave away
        // whether the account exists would fail here too.
        EXPECT_EQ(r.body, QByteArray(R"({"ok":false,"error":"Incorrect email or password."})")) << identifier;
    }
}

// Two counts of ten are played through: one that the owner's log-in clears after the wait, and one
// where a further wrong guess prolongs the wait. The clock is moved by hand, so the order of the
// attempts and the jumps is what the test is about.
TEST_F(AuthRoutes, FailedLogInsSlowAnAccountDownWhateverNameIsTypedButNeverLockItsOwnerOut)
{
    api.registerAccount(QStringLiteral("cy@example.com"), QStringLiteral("cyd"));
    const QHostAddress guesser(QStringLiteral("127.0.0.2"));
    // Sends one log-in from a chosen address. The address, the typed name and the password vary
    // separately, which lets the checks below tell a limit on the account from one on the client.
    const auto attempt = [&](const QHostAddress& from, const char* identifier, const QString& password) {
        return api.sendFrom(from, "POST", QStringLiteral("/api/auth/login"),
                            json::object{{"email", identifier}, {"password", password.toStdString()}});
    };
    // Ten guesses from elsewhere, by e-mail address and by user name, count against one account.
    for (int i = 0; i < 10; ++i) attempt(guesser, i % 2 ? "cyd" : "CY@example.com", QStringLiteral("guess"));
    // The loop made five guesses by address and five by user name, and together they reach the
    // limit. This attempt has the right password and comes from another address, so the 429 can
    // only stem from the account's own count.
    const Reply locked = attempt(QHostAddress(QHostAddress::LocalHost), "cy@example.com", Api::passwordFor());
    EXPECT_EQ(locked.status, 429);
    EXPECT_EQ(locked.error(), QStringLiteral("Too many attempts. Try again in a few minutes."));
    // After a short wait the owner's right password gets through, and the count starts again.
    advanceClock(60);
    EXPECT_EQ(attempt(QHostAddress(QHostAddress::LocalHost), "cyd", Api::passwordFor()).status, 200);
    // One wrong guess straight after the success gets 401, and the owner still gets in afterwards.
    // Had the ten old failures still counted, this guess would have started the wait again and the
    // next line would see 429.
    EXPECT_EQ(attempt(guesser, "cyd", QStringLiteral("guess")).status, 401);
    EXPECT_EQ(attempt(QHostAddress(QHostAddress::LocalHost), "cyd", Api::passwordFor()).status, 200);

    // Past the limit each wrong guess starts the wait again.
    for (int i = 0; i < 10; ++i) attempt(guesser, "cyd", QStringLiteral("guess"));
    advanceClock(60);
    // After the minute the guess is examined again, hence 401 and not 429, but as a failure past
    // the limit it starts a new wait. That is why the owner is turned away on the next line,
    // although the first wait is over.
    EXPECT_EQ(attempt(guesser, "cyd", QStringLiteral("guess")).status, 401);
    EXPECT_EQ(attempt(QHostAddress(QHostAddress::LocalHost), "cyd", Api::passwordFor()).status, 429);
    advanceClock(60);
    // The owner's refused attempt a minute earlier didn't prolong the wait: sixty seconds after
    // the last wrong guess the right password works.
    EXPECT_EQ(attempt(QHostAddress(QHostAddress::LocalHost), "cyd", Api::passwordFor()).status, 200);
}

// Each of the thirty names fails once, far below the ten that slow an account down, so the refusal
// that follows has to come from the count kept for the address.
TEST_F(AuthRoutes, FailedLogInsAreLimitedPerClientAddressAcrossAccounts)
{
    api.registerAccount(QStringLiteral("cy@example.com"), QStringLiteral("cyd"));
    const QHostAddress guesser(QStringLiteral("127.0.0.3"));
    const auto attempt = [&](const QHostAddress& from, const std::string& identifier, const QString& password) {
        return api.sendFrom(from, "POST", QStringLiteral("/api/auth/login"),
                            json::object{{"email", identifier}, {"password", password.toStdString()}});
    };
    // Thirty failures from one address, each on another name, close that address to every account.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(attempt(guesser, "user" + std::to_string(i), QStringLiteral("guess")).status, 401) << i;
    // Account and password are both right; the address alone is the reason for the refusal. The
    // next line gets in with the same credentials from elsewhere.
    EXPECT_EQ(attempt(guesser, "cyd", Api::passwordFor()).status, 429);
    EXPECT_EQ(attempt(QHostAddress(QHostAddress::LocalHost), "cyd", Api::passwordFor()).status, 200);
    // A success of its own does not reopen it.
    advanceClock(15 * 60 + 1);
    // The clock has moved 901 seconds, one more than a quarter of an hour, and the failures of
    // this address no longer count.
    EXPECT_EQ(attempt(guesser, "cyd", Api::passwordFor()).status, 200);
}

TEST_F(AuthRoutes, RegistrationsAreLimitedPerClientAddress)
{
    const QHostAddress farm(QStringLiteral("127.0.0.4"));
    // The number makes both the address and the user name unique, so a 409 for a duplicate can't
    // stand in for the 429 under test.
    const auto registerFrom = [&](const QHostAddress& from, int n) {
        const std::string name = "farm" + std::to_string(n);
        return api.sendFrom(from, "POST", QStringLiteral("/api/auth/register"),
                            json::object{{"email", name + "@example.com"}, {"username", name}, {"password", "eight888"}});
    };
    // Numbers 0 to 19 are the twenty registrations allowed; number 20 below is the twenty-first
    // and is refused.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(registerFrom(farm, i).status, 200) << i;
    const Reply refused = registerFrom(farm, 20);
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.error(), QStringLiteral("Too many attempts. Try again in a few minutes."));
    // Another client can still register at the same moment, so the limit isn't one for the whole
    // server.
    EXPECT_EQ(registerFrom(QHostAddress(QHostAddress::LocalHost), 21).status, 200);
    advanceClock(60 * 60);
    // An hour later the address is free again. A number not used before keeps the name from
    // clashing with an earlier one.
    EXPECT_EQ(registerFrom(farm, 22).status, 200);
}

TEST_F(AuthRoutes, SlowPasswordHashesDoNotHoldUpOtherRequests)
{
    // Hashes slower than the server's default.
    server.setExtraArguments({QStringLiteral("--test-mode"), QStringLiteral("--password-iterations"), QStringLiteral("1000000")});
    // The new arguments take effect with this restart, so it has to come before the account is
    // made.
    ASSERT_TRUE(server.restart()) << server.error().toStdString();
    // Registered only now so that its hash costs the million rounds. A hash is checked with the
    // round count it was made with, so an account from before the restart would be quick to verify
    // and prove nothing.
    api.registerAccount(QStringLiteral("cy@example.com"), QStringLiteral("cyd"));

    // Eight log-ins on connections of their own, all sent before anything else is asked.
    std::vector<std::unique_ptr<QNetworkAccessManager>> clients;
    // These pointers don't own the replies: each reply belongs to the manager that created it, so
    // `clients` has to live as long as they are used.
    std::vector<QNetworkReply*> logins;
    int uploaded = 0;
    QNetworkRequest request(QUrl(server.baseUrl().toString() + QStringLiteral("/api/auth/login")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // One manager for each log-in, because a single QNetworkAccessManager opens at most six
    // connections to a host and would hold back two of the eight.
    for (int i = 0; i < 8; ++i) {
        clients.push_back(std::make_unique<QNetworkAccessManager>());
        // The literal has to equal what Api::passwordFor() returns, which registerAccount used
        // above; otherwise the final check for 200 fails.
        logins.push_back(clients.back()->post(request, QByteArray(R"({"email":"cyd","password":"correct horse battery"})")));
        QObject::connect(logins.back(), &QNetworkReply::uploadProgress, [&](qint64 sent, qint64 total) {
            // Progress can be reported while the total is unknown or zero. Only a signal with the
            // full, known size counts as a body sent.
            if (total > 0 && sent == total) ++uploaded;
        });
    }
    // The wait also runs the event loop, without which none of the posts would leave. Once all
    // eight bodies are out, the health requests below really do come after the log-ins.
    ASSERT_TRUE(QTest::qWaitFor([&] { return uploaded == 8; }, 60000));
    const auto anyLoginDone = [&] { return std::any_of(logins.begin(), logins.end(), [](QNetworkReply* r) { return r->isFinished(); }); };

    // On the event loop's thread, the hashes would leave nothing else answered until the first
    // of them is done; on workers, other requests are answered meanwhile.
    int answeredMeanwhile = 0;
    while (answeredMeanwhile < 3 && !anyLoginDone()) {
        EXPECT_EQ(api.get(QStringLiteral("/health")).status, 200);
        // Checked again because a log-in may finish while the health request is under way; such an
        // answer proves nothing and isn't counted. The loop ends at three answers or at the first
        // finished log-in.
        if (!anyLoginDone()) ++answeredMeanwhile;
    }
    EXPECT_EQ(answeredMeanwhile, 3);
    // The log-ins must finish before the status codes are read, and they have to succeed: quick
    // health answers would be worth little if the hashing itself had failed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::all_of(logins.begin(), logins.end(), [](QNetworkReply* r) { return r->isFinished(); }); },
                                120000));
    for (QNetworkReply* r : logins) EXPECT_EQ(r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
}

TEST_F(AuthRoutes, IdleSessionsEndWhileSessionsInUseGoOn)
{
    // Two sessions with different device ids, so the second log-in doesn't replace the first. From
    // here on the idle token isn't used until the final check.
    const QByteArray idle = api.registerAccount(QStringLiteral("cy@example.com"), QStringLiteral("cyd"), Api::passwordFor(),
                                                QStringLiteral("IDLE"));
    const QByteArray busy = api.login(QStringLiteral("cyd"), Api::passwordFor(), QStringLiteral("BUSY"));
    for (int week = 1; week <= 5; ++week) {
        // A week at a time: the busy session is never unused for more than 7 days, while the idle
        // one reaches 5 x 7 = 35. A single jump of 35 days would leave both unused equally long.
        advanceClock(7 * 24 * 3600);
        EXPECT_EQ(api.postEmpty(QStringLiteral("/api/heartbeat"), busy).status, 200) << week;
    }
    // Thirty-five days unused: over, and gone from the session list.
    const Reply ended = api.get(QStringLiteral("/api/auth/status"), idle);
    EXPECT_EQ(ended.status, 401);
    EXPECT_EQ(ended.error(), QStringLiteral("A session is required."));
    // One entry is left, the busy session that asks.
    EXPECT_EQ(api.get(QStringLiteral("/api/auth/sessions"), busy).member("sessions")->as_array().size(), 1u);

    // The limit is a setting. (A restart sets the test clock back to the real time.)
    server.setExtraArguments({QStringLiteral("--test-mode"), QStringLiteral("--session-idle-days"), QStringLiteral("2")});
    ASSERT_TRUE(server.restart()) << server.error().toStdString();
    // The account is still there after the restart, but this session begins on the reset clock, so
    // the day counts below start from here.
    const QByteArray fresh = api.login(QStringLiteral("cyd"), Api::passwordFor(), QStringLiteral("FRESH"));
    advanceClock(24 * 3600);
    EXPECT_EQ(api.get(QStringLiteral("/api/auth/status"), fresh).status, 200);
    // Now it is three days since the log-in and two since the status request above, so the two-day
    // limit is reached whichever of them the server counts from.
    advanceClock(2 * 24 * 3600);
    EXPECT_EQ(api.get(QStringLiteral("/api/auth/status"), fresh).status, 401);
}

TEST_F(AuthRoutes, TextWithControlCharactersIsRefused)
{
    const QByteArray ann = api.registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
    // The path and the need for a token vary here as well, since the rule has to hold on several
    // routes.
    struct Case {
        const char* what;
        const char* path;
        std::string body;
        bool authed;
        int status;
    };
    const Case cases[] = {
        {"NUL in an e-mail address", "/api/auth/register",
         R"({"email":"a\u0000b@example.com","username":"abc","password":"eight888"})", false, 400},
        {"ESC in an e-mail address", "/api/auth/register",
         R"({"email":"a\u001b[2Jb@example.com","username":"abc","password":"eight888"})", false, 400},
        {"a C1 control in a device name", "/api/auth/login",
         R"({"email":"ann","password":"correct horse battery","deviceName":"Desk\u009b"})", false, 400},
        {"a line break in a device name", "/api/auth/login",
         R"({"email":"ann","password":"correct horse battery","deviceName":"Desk\nFake line"})", false, 400},
        {"a control character in a member name", "/api/auth/login",
         R"({"email":"ann","password":"correct horse battery","x\u0007":1})", false, 400},
        {"NUL in free text", "/api/feature-requests", R"({"message":"Dark\u0000mode","kind":"feature"})", true, 400},
        {"a line break in free text", "/api/feature-requests", R"({"message":"Dark mode\nfor charts\tplease","kind":"feature"})",
         true, 200},
        {"a line break in a report's context", "/api/errors", R"({"source":"s","message":"m\n1","context":{"trace":"a\nb"}})",
         false, 200},
        {"a line break in a report's source", "/api/errors", R"({"source":"s\n","message":"m"})", false, 400},
    };
    for (const Case& c : cases) {
        const Reply r = api.send("POST", QString::fromLatin1(c.path), QByteArray::fromStdString(c.body), c.authed ? ann : QByteArray());
        EXPECT_EQ(r.status, c.status) << c.what;
        // The exact text shows that this rule refused the request: an address with NUL in it could
        // also have failed as an invalid address, with 400 as well. Accepted rows carry no error
        // to compare.
        if (c.status == 400) {
            EXPECT_EQ(r.error(), QStringLiteral("Text must not contain control characters.")) << c.what;
        }
    }
    // The refused registrations made no account.
    EXPECT_EQ(api.post(QStringLiteral("/api/auth/login"), json::object{{"email", "abc"}, {"password", "eight888"}}).status, 401);
}

TEST_F(AuthRoutes, StatusWithoutTokenSaysSignedOutAndADeadTokenIsRefused)
{
    // Having no token is a normal state on this route, not an error, so a client can ask whether
    // it is signed in.
    const Reply anonymous = api.get(QStringLiteral("/api/auth/status"));
    EXPECT_EQ(anonymous.status, 200);
    EXPECT_EQ(anonymous.body, QByteArray(R"({"authenticated":false})"));

    // One token has the wrong shape; the other looks real, 64 characters that are valid hex
    // digits, but was never issued. Both get the same answer.
    for (const QByteArray& token : {QByteArray("garbage"), QByteArray(64, 'a')}) {
        const Reply r = api.get(QStringLiteral("/api/auth/status"), token);
        EXPECT_EQ(r.status, 401) << token.constData();
        EXPECT_EQ(r.error(), QStringLiteral("A session is required.")) << token.constData();
    }
    // Unlike status, these routes need a session, so a missing token is already a refusal.
    for (const char* path : {"/api/auth/sessions", "/api/notifications"})
        EXPECT_EQ(api.get(QString::fromLatin1(path)).status, 401) << path;
}

TEST_F(AuthRoutes, SessionsListEachDeviceOnceAndRevokeOnlyTheCallersOwn)
{
    const QByteArray desk = api.registerAccount(QStringLiteral("di@example.com"), QStringLiteral("dia"), Api::passwordFor(),
                                                QStringLiteral("DESK"), QStringLiteral("Pennrook macOS — Desk"));
    const QByteArray phoneOld = api.login(QStringLiteral("dia"), Api::passwordFor(), QStringLiteral("PHONE"),
                                          QStringLiteral("iPhone"));
    // Signing in again from the same device replaces its session instead of adding one.
    const QByteArray phone = api.login(QStringLiteral("dia"), Api::passwordFor(), QStringLiteral("PHONE"),
                                       QStringLiteral("iPhone"));
    // The token from the phone's first log-in died with the second one, although nobody signed
    // out.
    EXPECT_EQ(api.get(QStringLiteral("/api/auth/status"), phoneOld).status, 401);

    const Reply list = api.get(QStringLiteral("/api/auth/sessions"), desk);
    ASSERT_EQ(list.status, 200);
    // `sessions`, `current` and `other` are references into the parsed reply, so `list` has to
    // outlive them.
    const auto& sessions = list.member("sessions")->as_array();
    // Three sign-ins but two devices: DESK once and PHONE once.
    ASSERT_EQ(sessions.size(), 2u);
    // The caller's own session is expected first, even though the phone signed in later.
    const auto& current = sessions[0].as_object();
    EXPECT_EQ(current.at("deviceName").as_string(), "Pennrook macOS — Desk");
    EXPECT_TRUE(current.at("isCurrent").as_bool());
    // Times are sent as UTC text with whole seconds and a closing Z, such as 2024-01-31T08:05:09Z;
    // fractions or an offset would not match.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$)"))
                    .match(QString::fromUtf8(current.at("lastUsedAt").as_string().c_str()))
                    .hasMatch());
    EXPECT_TRUE(current.at("createdAt").is_string());
    const auto& other = sessions[1].as_object();
    EXPECT_EQ(other.at("deviceName").as_string(), "iPhone");
    EXPECT_FALSE(other.at("isCurrent").as_bool());
    const qint64 phoneId = other.at("id").as_int64();
    const qint64 deskId = current.at("id").as_int64();

    // Another account can neither see nor end these sessions.
    const QByteArray stranger = api.registerAccount(QStringLiteral("eve@example.com"), QStringLiteral("eve"));
    const Reply foreign = api.del(QStringLiteral("/api/auth/sessions/%1").arg(phoneId), stranger);
    // The same 404 as for an id that no longer exists, as further down, so the reply doesn't tell
    // a stranger that the session is real.
    EXPECT_EQ(foreign.status, 404);
    EXPECT_EQ(foreign.error(), QStringLiteral("Not found."));
    EXPECT_EQ(api.get(QStringLiteral("/api/auth/status"), phone).status, 200);
    EXPECT_EQ(api.get(QStringLiteral("/api/auth/sessions"), stranger).member("sessions")->as_array().size(), 1u);

    EXPECT_EQ(api.del(QStringLiteral("/api/auth/sessions/%1").arg(phoneId), desk).body, QByteArray(R"({"ok":true})"));
    EXPECT_EQ(api.get(QStringLiteral("/api/auth/status"), phone).status, 401);
    // Revoking isn't repeatable: the row is gone, so the second request finds nothing.
    EXPECT_EQ(api.del(QStringLiteral("/api/auth/sessions/%1").arg(phoneId), desk).status, 404);
    // Ending the current session is allowed and ends it.
    EXPECT_EQ(api.del(QStringLiteral("/api/auth/sessions/%1").arg(deskId), desk).status, 200);
    // The desk session had to be ended last, because its token carries out the requests above.
    EXPECT_EQ(api.get(QStringLiteral("/api/auth/status"), desk).status, 401);
}

TEST_F(AuthRoutes, AccountsAndSessionsSurviveARestartWithOnlyHashesStored)
{
    // An unusual text, so that finding it in the files could only mean it was stored, not that a
    // common word happened to match.
    const QString password = QStringLiteral("plain-text-never-stored");
    const QByteArray token = api.registerAccount(QStringLiteral("fay@example.com"), QStringLiteral("fay"), password);

    // A server with another round count still verifies hashes made with the old one.
    server.setExtraArguments({QStringLiteral("--test-mode"), QStringLiteral("--password-iterations"), QStringLiteral("2000")});
    ASSERT_TRUE(server.restart()) << server.error().toStdString();
    // The token from before the restart still works, so sessions are kept on disk and not just in
    // memory.
    EXPECT_EQ(api.get(QStringLiteral("/api/auth/status"), token).text("username"), QStringLiteral("fay"));
    const QByteArray second = api.login(QStringLiteral("fay"), password);
    EXPECT_FALSE(second.isEmpty());
    // Stopped before the files are read, so the server no longer writes to them during the scan.
    server.stop();

    // Neither the password nor a token is anywhere in the database files.
    QByteArray stored;
    // Reads every file listed in the data folder, not one by name, so side files next to the main
    // database are searched too.
    for (const QString& name : QDir(server.dataDir()).entryList(QDir::Files)) {
        QFile f(QDir(server.dataDir()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        stored += f.readAll();
    }
    // Without this check, an empty folder would let the three searches below pass without having
    // searched anything.
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(password.toUtf8()));
    EXPECT_FALSE(stored.contains(token));
    EXPECT_FALSE(stored.contains(second));
    // The stored hash names its method and its round count, here the 1000 from before the restart.
    // That is how a server set to 2000 could still verify it.
    EXPECT_TRUE(stored.contains("pbkdf2-sha256$1000$"));
}

}  // namespace authRoutesTest

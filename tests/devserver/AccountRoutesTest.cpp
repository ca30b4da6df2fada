/*
 * Drives the account routes of a running dev server over its API: changing user name, email
 * address and password, and deleting the account. The fixture registers one account, ann, and its
 * helpers act with that account's session token, so a second party has to be registered or logged
 * in separately. Confirmation codes are read back from the server's test outbox, and waiting
 * periods are passed by moving the clock instead of sleeping. The tests check status and message
 * together, then look at the account's status or log in again to see what really changed.
 */
#include "DevServerApi.h"

#include <QtCore/QRegularExpression>

#include <boost/json/array.hpp>

#include <gtest/gtest.h>

namespace accountRoutesTest {

namespace json = boost::json;
using devservertest::Api;
using devservertest::Reply;

namespace {

// Gives the tests a live server with one registered account, plus short calls for the routes that
// several of them use.
class AccountRoutes : public devservertest::LiveServer {
protected:
    void SetUp() override
    {
        // The base has to be set up first, since registering the account already talks to the
        // server.
        LiveServer::SetUp();
        ann = api.registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
    }

    // The password defaults to the one the account was registered with; a test that has changed it
    // must pass the new one.
    Reply startEmailChange(const char* newEmail, const QString& password = Api::passwordFor())
    {
        return api.post(QStringLiteral("/api/auth/change-email"),
                        json::object{{"password", password.toStdString()}, {"newEmail", newEmail}}, ann);
    }

    // The last code "mailed" to `to` (test mode keeps the server's outgoing mail).
    QString lastCode(const QString& to)
    {
        // The address is percent-encoded because it travels in the query string, where characters
        // such as + would otherwise change meaning.
        const Reply r = api.get(QStringLiteral("/api/test/outbox?to=") + QString::fromLatin1(QUrl::toPercentEncoding(to)));
        const auto& mail = r.member("mail")->as_array();
        // No mail gives an empty code, which a test can check by its length, instead of reading
        // past the end of the array.
        if (mail.empty()) return {};
        // The newest mail is last. Earlier codes to the same address stay in the outbox, so taking
        // the first would return one that has been replaced.
        return QString::fromUtf8(mail.back().as_object().at("code").as_string().c_str());
    }

    // Both codes travel in one call, the one mailed to the current address and the one mailed to
    // the new address.
    Reply confirm(const QString& requestId, const QString& oldCode, const QString& newCode)
    {
        return api.post(QStringLiteral("/api/auth/confirm-email-change"),
                        json::object{{"requestId", requestId.toStdString()},
                                     {"oldCode", oldCode.toStdString()},
                                     {"newCode", newCode.toStdString()}},
                        ann);
    }

    Reply changeUsername(const char* username)
    {
        return api.post(QStringLiteral("/api/auth/change-username"), json::object{{"username", username}}, ann);
    }

    // The session token from registration. It is passed with requests and stays in use across
    // name, email and password changes.
    QByteArray ann;
};

// "You can only change your ... once every 30 days. Try again on <a date 30 days ahead>."
void expectCooldown(const Reply& r, const char* what)
{
    // A refused change answers 429, and the message is matched whole, so a change in its wording
    // fails here too.
    EXPECT_EQ(r.status, 429);
    const auto m = QRegularExpression(QStringLiteral(R"(^You can only change your %1 once every 30 days\. Try again on (\d{4}-\d{2}-\d{2})\.$)")
                                          .arg(QString::fromLatin1(what)))
                       .match(r.error());
    // Without a match there is no date to read. ASSERT leaves only this helper, so the calling
    // test still runs on.
    ASSERT_TRUE(m.hasMatch()) << r.error().toStdString();
    // The date is compared with the system clock, so call this before advanceClock moves the
    // server ahead. One day of slack on either side of 30 allows for midnight passing and for how
    // the server rounds.
    const qint64 days = QDateTime::currentDateTimeUtc().date().daysTo(QDate::fromString(m.captured(1), Qt::ISODate));
    EXPECT_GE(days, 29);
    EXPECT_LE(days, 31);
}

}  // namespace

// Names are trimmed and lowercased before they are compared or stored, so BOB collides with bob
// and "  Annie " becomes annie.
TEST_F(AccountRoutes, UserNameChangesAreCheckedAndThenWaitThirtyDays)
{
    api.registerAccount(QStringLiteral("bob@example.com"), QStringLiteral("bob"));

    const Reply taken = changeUsername("BOB");
    EXPECT_EQ(taken.status, 409);
    EXPECT_EQ(taken.error(), QStringLiteral("That username is already taken."));
    const Reply invalid = changeUsername("a b");
    EXPECT_EQ(invalid.status, 400);
    EXPECT_EQ(invalid.error(), QStringLiteral("Username must be 3-20 characters, using only lowercase letters, numbers, - or _."));
    // The name one already has is accepted without starting the waiting period.
    EXPECT_EQ(changeUsername("ann").body, QByteArray(R"({"ok":true,"username":"ann"})"));

    EXPECT_EQ(changeUsername("  Annie ").body, QByteArray(R"({"ok":true,"username":"annie"})"));
    EXPECT_EQ(api.get(QStringLiteral("/api/auth/status"), ann).text("username"), QStringLiteral("annie"));
    api.login(QStringLiteral("annie"));
    // The old name stops working for login as soon as the new one is set, even with the right
    // password.
    EXPECT_EQ(api.post(QStringLiteral("/api/auth/login"),
                       json::object{{"email", "ann"}, {"password", Api::passwordFor().toStdString()}})
                  .status,
              401);

    expectCooldown(changeUsername("anna"), "username");
    // (Used in between, so the session outlives its idle limit.)
    advanceClock(20 * 24 * 3600);
    EXPECT_EQ(api.postEmpty(QStringLiteral("/api/heartbeat"), ann).status, 200);
    // Twenty days and ten days make exactly the thirty; the extra minute puts the request clearly
    // past the limit.
    advanceClock(10 * 24 * 3600 + 60);
    EXPECT_EQ(changeUsername("anna").status, 200);
}

// A change takes two steps: the password starts it and mails a code to the old and the new
// address, then both codes together confirm it. The address stays as it was until the second step
// succeeds.
TEST_F(AccountRoutes, EmailChangeNeedsThePasswordAndBothMailedCodes)
{
    api.registerAccount(QStringLiteral("bob@example.com"), QStringLiteral("bob"));
    struct Refusal {
        const char* newEmail;
        QString password;
        int status;
        const char* error;
    };
    const Refusal refusals[] = {
        {"new@example.com", QStringLiteral("wrong password"), 403, "Incorrect password."},
        {"not-an-address", Api::passwordFor(), 400, "Enter a valid email address."},
        {" ANN@example.com", Api::passwordFor(), 400, "That's already your current email."},
        {"bob@example.com", Api::passwordFor(), 409, "An account with that email already exists."},
    };
    for (const Refusal& r : refusals) {
        const Reply reply = startEmailChange(r.newEmail, r.password);
        EXPECT_EQ(reply.status, r.status) << r.newEmail;
        EXPECT_EQ(reply.error(), QString::fromUtf8(r.error)) << r.newEmail;
    }

    const Reply started = startEmailChange(" New@Example.com ");
    // The remaining steps need the request's id, so the test stops here if the start fails.
    ASSERT_EQ(started.status, 200) << started.body.constData();
    EXPECT_TRUE(started.boolean("ok"));
    EXPECT_EQ(started.text("oldEmail"), QStringLiteral("ann@example.com"));
    EXPECT_EQ(started.text("newEmail"), QStringLiteral("new@example.com"));
    const QString requestId = started.text("requestId");
    ASSERT_FALSE(requestId.isEmpty());
    const QString oldCode = lastCode(QStringLiteral("ann@example.com"));
    const QString newCode = lastCode(QStringLiteral("new@example.com"));
    // The two addresses get separate codes of six digits; an empty result from lastCode would be
    // caught here as well.
    ASSERT_EQ(oldCode.size(), 6);
    ASSERT_EQ(newCode.size(), 6);

    struct Wrong {
        QString requestId, oldCode, newCode;
        int status;
        const char* error;
    };
    // Picks a code that is certain to differ from the mailed one, so the wrong-code case cannot
    // pass by chance.
    const QString otherThan = oldCode == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    // Blank, short and non-digit codes are refused by their form and are not counted as guesses.
    // Five rows use the live request; if all of them counted, the last would be the fifth wrong
    // try and answer 429 instead of 400.
    const Wrong wrongs[] = {
        {requestId, QString(), newCode, 400, "Enter both confirmation codes."},
        {requestId, oldCode, QStringLiteral("  "), 400, "Enter both confirmation codes."},
        {requestId, QStringLiteral("12345"), newCode, 400, "Enter the 6-digit code."},
        {requestId, oldCode, QStringLiteral("12a456"), 400, "Enter the 6-digit code."},
        {QStringLiteral("no-such-request"), oldCode, newCode, 404, "That email change request wasn't found. Start over."},
        {requestId, otherThan, newCode, 400, "One or both codes are incorrect."},
    };
    for (const Wrong& w : wrongs) {
        const Reply reply = confirm(w.requestId, w.oldCode, w.newCode);
        EXPECT_EQ(reply.status, w.status) << w.error;
        EXPECT_EQ(reply.error(), QString::fromUtf8(w.error));
    }
    // Another account cannot use the request.
    const QByteArray bob = api.login(QStringLiteral("bob"));
    const Reply foreign = api.post(QStringLiteral("/api/auth/confirm-email-change"),
                                   json::object{{"requestId", requestId.toStdString()},
                                                {"oldCode", oldCode.toStdString()},
                                                {"newCode", newCode.toStdString()}},
                                   bob);
    // Bob sends the right id and codes and gets the same 404 as for an unknown id, so the answer
    // does not reveal that the request exists. The request also survives this, as the confirmation
    // below shows.
    EXPECT_EQ(foreign.status, 404);

    // Spaces around a code, as left by copying it from a mail, are ignored.
    const Reply confirmed = confirm(requestId, QStringLiteral(" ") + oldCode, newCode);
    ASSERT_EQ(confirmed.status, 200) << confirmed.body.constData();
    EXPECT_EQ(confirmed.body, QByteArray(R"({"ok":true,"email":"new@example.com"})"));
    // The same session already sees the new address, without a new login.
    EXPECT_EQ(api.get(QStringLiteral("/api/auth/status"), ann).text("email"), QStringLiteral("new@example.com"));
    api.login(QStringLiteral("new@example.com"));
    // The request is used up, and the next change waits thirty days.
    EXPECT_EQ(confirm(requestId, oldCode, newCode).status, 404);
    expectCooldown(startEmailChange("third@example.com"), "email");
}

// Covers the three ways a request's codes stop working: time, replacement by a resend, and too
// many wrong guesses.
TEST_F(AccountRoutes, EmailCodesExpireCanBeResentAndStopAfterFiveWrongTries)
{
    // Expiry: after fifteen minutes the request is gone.
    QString requestId = startEmailChange("one@example.com").text("requestId");
    QString oldCode = lastCode(QStringLiteral("ann@example.com"));
    QString newCode = lastCode(QStringLiteral("one@example.com"));
    // One second past the fifteen minutes, so the codes are right and only their age is wrong.
    advanceClock(15 * 60 + 1);
    Reply expired = confirm(requestId, oldCode, newCode);
    EXPECT_EQ(expired.status, 400);
    EXPECT_EQ(expired.error(), QStringLiteral("This code has expired. Start over."));
    // The expired answer is given once and removes the request; the same call then finds nothing.
    EXPECT_EQ(confirm(requestId, oldCode, newCode).error(),
              QStringLiteral("That email change request wasn't found. Start over."));

    // Resending replaces both codes; the old ones stop working.
    requestId = startEmailChange("two@example.com").text("requestId");
    const QString firstOld = lastCode(QStringLiteral("ann@example.com"));
    const QString firstNew = lastCode(QStringLiteral("two@example.com"));
    const json::object resend{{"requestId", requestId.toStdString()}};
    EXPECT_EQ(api.post(QStringLiteral("/api/auth/resend-email-change-code"), resend, ann).body, QByteArray(R"({"ok":true})"));
    oldCode = lastCode(QStringLiteral("ann@example.com"));
    newCode = lastCode(QStringLiteral("two@example.com"));
    // (Both new codes equal to the old ones by chance: one in a trillion.)
    EXPECT_EQ(confirm(requestId, firstOld, firstNew).error(), QStringLiteral("One or both codes are incorrect."));
    // The count starts at 2 because one resend was already made above. Five are allowed in all and
    // the sixth is refused.
    for (int i = 2; i <= 5; ++i)
        EXPECT_EQ(api.post(QStringLiteral("/api/auth/resend-email-change-code"), resend, ann).status, 200) << i;
    const Reply tooMany = api.post(QStringLiteral("/api/auth/resend-email-change-code"), resend, ann);
    EXPECT_EQ(tooMany.status, 429);
    EXPECT_EQ(tooMany.error(), QStringLiteral("Too many attempts. Try again in a few minutes."));

    // Guessing: four wrong tries are answered, the fifth ends the request, right codes or not.
    oldCode = lastCode(QStringLiteral("ann@example.com"));
    newCode = lastCode(QStringLiteral("two@example.com"));
    // Chosen to differ from the real new code, so that each try below really is a wrong one.
    const QString wrong = newCode == QStringLiteral("999999") ? QStringLiteral("888888") : QStringLiteral("999999");
    // The try with the outdated codes, made before these resends, does not carry over: if it did,
    // the fourth pass here would be the fifth wrong try and answer 429.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(confirm(requestId, oldCode, wrong).status, 400) << i;
    const Reply locked = confirm(requestId, oldCode, wrong);
    EXPECT_EQ(locked.status, 429);
    EXPECT_EQ(locked.error(), QStringLiteral("Too many attempts. Try again in a few minutes."));
    // The request is gone, not merely blocked, so even the right codes find nothing, and the
    // address stays unchanged.
    EXPECT_EQ(confirm(requestId, oldCode, newCode).status, 404);
    EXPECT_EQ(api.get(QStringLiteral("/api/auth/status"), ann).text("email"), QStringLiteral("ann@example.com"));
}

// A request that was cancelled, or whose address was taken in the meantime, must leave the
// account's address alone.
TEST_F(AccountRoutes, CancelledOrOvertakenEmailChangesDoNotApply)
{
    QString requestId = startEmailChange("gone@example.com").text("requestId");
    const json::object cancel{{"requestId", requestId.toStdString()}};
    EXPECT_EQ(api.post(QStringLiteral("/api/auth/cancel-email-change"), cancel, ann).body, QByteArray(R"({"ok":true})"));
    // Cancelling again, or what never existed, is no error.
    EXPECT_EQ(api.post(QStringLiteral("/api/auth/cancel-email-change"), cancel, ann).status, 200);
    // Both codes are the ones really mailed, so the 404 comes from the cancellation and not from a
    // wrong code.
    EXPECT_EQ(confirm(requestId, lastCode(QStringLiteral("ann@example.com")), lastCode(QStringLiteral("gone@example.com"))).status,
              404);

    // The new address is registered by someone else before the codes come back.
    requestId = startEmailChange("wanted@example.com").text("requestId");
    api.registerAccount(QStringLiteral("wanted@example.com"), QStringLiteral("quick"));
    // The address was free when the request started, so it has to be checked again on confirming.
    // Without that second check, two accounts could end up with the same address.
    const Reply overtaken =
        confirm(requestId, lastCode(QStringLiteral("ann@example.com")), lastCode(QStringLiteral("wanted@example.com")));
    EXPECT_EQ(overtaken.status, 409);
    EXPECT_EQ(overtaken.error(), QStringLiteral("That email was taken by another account in the meantime."));
    EXPECT_EQ(api.get(QStringLiteral("/api/auth/status"), ann).text("email"), QStringLiteral("ann@example.com"));
}

// A wrong current password answers 403 and a new password that is too short answers 400; neither
// changes anything.
TEST_F(AccountRoutes, PasswordChangeChecksTheCurrentOneAndTheNewLength)
{
    const auto change = [&](const char* current, const char* wanted) {
        return api.post(QStringLiteral("/api/auth/change-password"),
                        json::object{{"currentPassword", current}, {"newPassword", wanted}}, ann);
    };
    const Reply wrong = change("not it at all", "a fine new password");
    EXPECT_EQ(wrong.status, 403);
    EXPECT_EQ(wrong.error(), QStringLiteral("Current password is incorrect."));
    // "seven77" has seven characters, one below the minimum, and the current password is right, so
    // only the length can be the reason.
    const Reply shortOne = change(Api::passwordFor().toUtf8().constData(), "seven77");
    EXPECT_EQ(shortOne.status, 400);
    EXPECT_EQ(shortOne.error(), QStringLiteral("New password must be at least 8 characters."));

    EXPECT_EQ(change(Api::passwordFor().toUtf8().constData(), "a fine new password").body, QByteArray(R"({"ok":true})"));
    // The old password must fail as well as the new one work; otherwise a change that merely added
    // a password would pass.
    EXPECT_EQ(api.post(QStringLiteral("/api/auth/login"),
                       json::object{{"email", "ann"}, {"password", Api::passwordFor().toStdString()}})
                  .status,
              401);
    api.login(QStringLiteral("ann"), QStringLiteral("a fine new password"));
    // The session that made the change goes on.
    EXPECT_EQ(api.get(QStringLiteral("/api/auth/status"), ann).status, 200);

    // Ten wrong current passwords lock password checks for a while, the right one included.
    for (int i = 0; i < 9; ++i) change("not it at all", "another new password");
    // The nine tries above and the refused one at the start make ten. The successful change in
    // between did not clear the count, so the right password gets 429 here.
    const Reply locked = change("a fine new password", "another new password");
    EXPECT_EQ(locked.status, 429);
    EXPECT_EQ(locked.error(), QStringLiteral("Too many attempts. Try again in a few minutes."));
}

// After either change the session that made it stays signed in, and tokens from other devices stop
// working.
TEST_F(AccountRoutes, PasswordAndEmailChangesSignOutEveryOtherSession)
{
    const QString newPassword = QStringLiteral("a fine new password");
    // Checks from both sides: the other tokens answer 401, and the server's own list holds a
    // single session, so one the test did not track would show up too.
    const auto expectOnlyThisSessionLeft = [&](const QList<QByteArray>& others, const char* what) {
        EXPECT_EQ(api.get(QStringLiteral("/api/auth/status"), ann).status, 200) << what;
        for (const QByteArray& token : others) EXPECT_EQ(api.get(QStringLiteral("/api/auth/status"), token).status, 401) << what;
        EXPECT_EQ(api.get(QStringLiteral("/api/auth/sessions"), ann).member("sessions")->as_array().size(), 1u) << what;
    };

    // With the session from registration this makes three, so the list has something to shrink
    // from.
    QList<QByteArray> others{api.login(QStringLiteral("ann"), Api::passwordFor(), QStringLiteral("LAPTOP")),
                             api.login(QStringLiteral("ann"), Api::passwordFor(), QStringLiteral("PHONE"))};
    ASSERT_EQ(api.post(QStringLiteral("/api/auth/change-password"),
                       json::object{{"currentPassword", Api::passwordFor().toStdString()}, {"newPassword", newPassword.toStdString()}},
                       ann)
                  .status,
              200);
    expectOnlyThisSessionLeft(others, "password");

    // The earlier tokens are already dead, so a fresh login is needed for the email change to have
    // a session to end.
    others = {api.login(QStringLiteral("ann"), newPassword, QStringLiteral("LAPTOP"))};
    // The password was changed above, so the default one would be refused here.
    const QString requestId = startEmailChange("new@example.com", newPassword).text("requestId");
    // Starting the change signs nobody out; confirming it does.
    EXPECT_EQ(api.get(QStringLiteral("/api/auth/status"), others.front()).status, 200);
    // Stops on failure, as the check of the sessions means nothing unless the change was
    // confirmed.
    ASSERT_EQ(confirm(requestId, lastCode(QStringLiteral("ann@example.com")), lastCode(QStringLiteral("new@example.com"))).status,
              200);
    expectOnlyThisSessionLeft(others, "e-mail address");
}

// Refusals come first and the real deletion last, since ann's token is useless afterwards.
TEST_F(AccountRoutes, DeletionNeedsThePasswordSparesAdminsAndEndsEverySession)
{
    const QByteArray laptop = api.login(QStringLiteral("ann"), Api::passwordFor(), QStringLiteral("LAPTOP"));
    // The empty optional sends no body at all, which differs from an empty JSON object. Both, like
    // a wrong password or a token in its place, get the same answer as a failed password check.
    // Four refusals stay below the ten that lock password checks.
    for (const auto& body : {std::optional<json::value>{}, std::optional<json::value>{json::object{}},
                             std::optional<json::value>{json::object{{"password", "wrong password"}}},
                             std::optional<json::value>{json::object{{"identityToken", "anything"}}}}) {
        const Reply refused = api.del(QStringLiteral("/api/auth/account"), ann, body);
        EXPECT_EQ(refused.status, 403);
        EXPECT_EQ(refused.error(), QStringLiteral("Incorrect password."));
    }

    // The test route flips the admin flag by address and takes no session token. It must succeed,
    // or the deletion below would really remove the account.
    ASSERT_EQ(api.post(QStringLiteral("/api/test/admin"), json::object{{"email", "ann@example.com"}, {"isAdmin", true}}).status,
              200);
    EXPECT_TRUE(api.get(QStringLiteral("/api/auth/status"), ann).boolean("isAdmin"));
    const json::object withPassword{{"password", Api::passwordFor().toStdString()}};
    // The password is right this time, so the refusal can only come from the admin flag.
    const Reply admin = api.del(QStringLiteral("/api/auth/account"), ann, json::value(withPassword));
    EXPECT_EQ(admin.status, 403);
    EXPECT_EQ(admin.error(), QStringLiteral("Admin accounts can't be deleted here."));
    // Taking the flag away again lets the same request body succeed next.
    api.post(QStringLiteral("/api/test/admin"), json::object{{"email", "ann@example.com"}, {"isAdmin", false}});

    EXPECT_EQ(api.del(QStringLiteral("/api/auth/account"), ann, json::value(withPassword)).body, QByteArray(R"({"ok":true})"));
    // Both tokens must fail, the one that asked for the deletion and the one from the other
    // device.
    EXPECT_EQ(api.get(QStringLiteral("/api/auth/status"), ann).status, 401);
    EXPECT_EQ(api.get(QStringLiteral("/api/auth/status"), laptop).status, 401);
    EXPECT_EQ(api.post(QStringLiteral("/api/auth/login"),
                       json::object{{"email", "ann"}, {"password", Api::passwordFor().toStdString()}})
                  .status,
              401);
    // The address and name are free again.
    EXPECT_FALSE(api.registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann")).isEmpty());
}

}  // namespace accountRoutesTest

/*
 * Checks how two accounts are paired by an invite code, how the pairing ends, how wrong codes are
 * limited and how partners send each other notices. The session token given to a helper decides
 * who acts, and results are read back through the household view and the inbox of the account
 * concerned. The server holds all the state, so the order of steps matters: an invite has to be
 * open before a join, and a join has to succeed before leaving or sending a notice. Waiting
 * periods are skipped by moving the server's clock.
 */
#include "DevServerApi.h"

#include <QtCore/QRegularExpression>

#include <boost/json/array.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace householdRoutesTest {

namespace json = boost::json;
using devservertest::Api;
using devservertest::Reply;

namespace {

// Gives each test three registered, unpaired accounts on a fresh server, so no invite, wrong guess
// or notification carries over from another test.
class HouseholdRoutes : public devservertest::LiveServer {
protected:
    void SetUp() override
    {
        // Has to come first, because it starts the server that the registrations talk to.
        LiveServer::SetUp();
        ann = api.registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
        bob = api.registerAccount(QStringLiteral("bob@example.com"), QStringLiteral("bob"));
        carl = api.registerAccount(QStringLiteral("carl@example.com"), QStringLiteral("carl"));
    }

    // Opens an invite for the token's account and returns its code. It fails the test and returns
    // an empty string when there is no invite in the reply, for example while the account is
    // paired. EXPECT is used because ASSERT macros work only in functions that return void.
    QString invite(const QByteArray& token)
    {
        const Reply r = api.postEmpty(QStringLiteral("/api/household"), token);
        EXPECT_EQ(r.status, 200) << r.body.constData();
        const auto* invite = r.member("invite");
        if (!invite) return {};
        return QString::fromUtf8(invite->as_object().at("code").as_string().c_str());
    }

    // Hands back the whole reply, and sends the code exactly as given, so callers can check
    // refusals and stray spaces.
    Reply join(const QByteArray& token, const QString& code)
    {
        return api.post(QStringLiteral("/api/household/join"), json::object{{"code", code.toStdString()}}, token);
    }

    Reply household(const QByteArray& token) { return api.get(QStringLiteral("/api/household"), token); }

    // The newest item of the caller's inbox: {type, message}.
    std::pair<QString, QString> lastNotification(const QByteArray& token)
    {
        const Reply r = api.get(QStringLiteral("/api/notifications"), token);
        const auto& items = r.member("notifications")->as_array();
        // An empty inbox gives two empty strings, which makes the caller's comparison fail with a
        // readable message.
        if (items.empty()) return {};
        const auto& top = items[0].as_object();
        return {QString::fromUtf8(top.at("type").as_string().c_str()),
                QString::fromUtf8(top.at("data").as_object().at("message").as_string().c_str())};
    }

    QByteArray ann, bob, carl;
};

// The partner's username as the reply's recipient sees it, or an empty string without a household.
// An unpaired account's reply has the member with a JSON null in it, so the check for an object is
// needed besides the pointer check.
QString partnerName(const Reply& r)
{
    const auto* household = r.member("household");
    if (!household || !household->is_object()) return {};
    return QString::fromUtf8(household->as_object().at("partner").as_object().at("username").as_string().c_str());
}

}  // namespace

TEST_F(HouseholdRoutes, InviteCodeJoinsTwoAccountsAndTellsTheInviter)
{
    EXPECT_EQ(household(ann).body, QByteArray(R"({"household":null,"pendingInvite":null})"));

    const Reply created = api.postEmpty(QStringLiteral("/api/household"), ann);
    ASSERT_EQ(created.status, 200);
    const auto& offered = created.member("invite")->as_object();
    const QString first = QString::fromUtf8(offered.at("code").as_string().c_str());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{6}$")).match(first).hasMatch()) << first.toStdString();
    const QDateTime expiresAt = QDateTime::fromString(QString::fromUtf8(offered.at("expiresAt").as_string().c_str()), Qt::ISODate);
    // The lifetime should be 1800 seconds; the tolerance of 120 allows for slow runs and for
    // rounding of the printed time.
    EXPECT_NEAR(QDateTime::currentDateTimeUtc().secsTo(expiresAt), 30 * 60, 120);
    // Comparing the whole object shows that looking at the invite neither renews its expiry nor
    // changes its code.
    EXPECT_EQ(household(ann).member("pendingInvite")->as_object(), offered);

    // A new code replaces the open one.
    const QString second = invite(ann);
    // Two codes can turn out equal by chance. The first would then still be valid, and Bob's
    // attempt would use up the invite needed below.
    if (second != first) {
        const Reply replaced = join(bob, first);
        EXPECT_EQ(replaced.status, 400);
        EXPECT_EQ(replaced.error(), QStringLiteral("That code is invalid or has expired."));
    }

    // The spaces around the code imitate a sloppy paste, and the server has to ignore them.
    const Reply joined = join(bob, QStringLiteral(" ") + second + QStringLiteral(" "));
    ASSERT_EQ(joined.status, 200) << joined.body.constData();
    const auto& info = joined.member("household")->as_object();
    EXPECT_GT(info.at("householdId").as_int64(), 0);
    const auto& partner = info.at("partner").as_object();
    EXPECT_EQ(partner.at("email").as_string(), "ann@example.com");
    EXPECT_EQ(partner.at("username").as_string(), "ann");
    // Bob's view must name the same account id that Ann's own session reports, not just a matching
    // name.
    EXPECT_EQ(partner.at("id").as_int64(), api.get(QStringLiteral("/api/auth/status"), ann).integer("id"));
    EXPECT_TRUE(info.at("since").is_string());

    const Reply annView = household(ann);
    EXPECT_EQ(partnerName(annView), QStringLiteral("bob"));
    EXPECT_EQ(annView.member("household")->as_object().at("householdId"), info.at("householdId"));
    EXPECT_TRUE(annView.member("pendingInvite")->is_null());
    EXPECT_EQ(lastNotification(ann),
              std::make_pair(QStringLiteral("household.partnerJoined"), QStringLiteral("@bob joined your household.")));

    // A spent code has a message of its own, different from that of a replaced code, though both
    // are refused with 400.
    const Reply reused = join(carl, second);
    EXPECT_EQ(reused.status, 400);
    EXPECT_EQ(reused.error(), QStringLiteral("That code was already used or has expired."));

    // The pairing is stored.
    ASSERT_TRUE(server.restart());
    // Bob's token dates from before the restart, so this shows that sessions are stored as well.
    EXPECT_EQ(partnerName(household(bob)), QStringLiteral("ann"));
}

TEST_F(HouseholdRoutes, RefusesOwnCodesSecondPartnersAndExpiredCodes)
{
    const QString annCode = invite(ann);
    // Trying her own code must not spend it either: Bob joins with the same code a few lines
    // below.
    const Reply own = join(ann, annCode);
    EXPECT_EQ(own.status, 400);
    EXPECT_EQ(own.error(), QStringLiteral("You can't join your own invite code."));

    // Opened while Carl is unpaired and left unused, so that Bob's later attempt has a valid code
    // and can be refused only because he already has a partner.
    const QString carlCode = invite(carl);
    ASSERT_EQ(join(bob, annCode).status, 200);
    // Being paired already is answered with 409, whereas a bad code gets 400, so a client can tell
    // the two apart.
    const Reply inviteWhilePaired = api.postEmpty(QStringLiteral("/api/household"), ann);
    EXPECT_EQ(inviteWhilePaired.status, 409);
    EXPECT_EQ(inviteWhilePaired.error(),
              QStringLiteral("You're already sharing with a partner. Leave your household before inviting someone new."));
    const Reply joinWhilePaired = join(bob, carlCode);
    EXPECT_EQ(joinWhilePaired.status, 409);
    EXPECT_EQ(joinWhilePaired.error(),
              QStringLiteral("You're already sharing with a partner. Leave your household before joining a new one."));

    // Codes expire after thirty minutes.
    const QByteArray dan = api.registerAccount(QStringLiteral("dan@example.com"), QStringLiteral("dan"));
    // One second past the thirty minutes. Dan has no partner and no wrong guesses, so only the age
    // of Carl's code can be the reason for the refusal below.
    advanceClock(30 * 60 + 1);
    EXPECT_TRUE(household(carl).member("pendingInvite")->is_null());
    const Reply expired = join(dan, carlCode);
    EXPECT_EQ(expired.status, 400);
    EXPECT_EQ(expired.error(), QStringLiteral("That code is invalid or has expired."));
}

TEST_F(HouseholdRoutes, WrongCodesAreLimitedPerAccount)
{
    const QString code = invite(ann);
    // Picks a code that is certain to be wrong: 000000, or 000001 in the rare case that the real
    // one is 000000.
    const QString wrong = code == QStringLiteral("000000") ? QStringLiteral("000001") : QStringLiteral("000000");
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(join(bob, wrong).status, 400) << i;
    // The sixth attempt carries the right code and is still refused, so the limit is applied
    // before the code is looked at.
    const Reply locked = join(bob, code);
    EXPECT_EQ(locked.status, 429);
    EXPECT_EQ(locked.error(), QStringLiteral("Too many attempts. Try again in a few minutes."));
    // The limit is the guesser's alone.
    const QString carlsTurn = invite(ann);
    ASSERT_EQ(join(carl, carlsTurn).status, 200);
    // Carl leaves again because Ann could not open another invite for Bob while she is paired.
    ASSERT_EQ(api.del(QStringLiteral("/api/household"), carl).status, 200);

    // 901 seconds, one more than the fifteen minutes for which wrong guesses count against an
    // account.
    advanceClock(15 * 60 + 1);
    EXPECT_EQ(join(bob, invite(ann)).status, 200);
}

TEST_F(HouseholdRoutes, OtherPeoplesWrongCodesNeverEndAnInvite)
{
    const QString code = invite(ann);
    const QString wrong = code == QStringLiteral("000000") ? QStringLiteral("000001") : QStringLiteral("000000");
    // Two people mistype their own codes until the server stops them.
    const QByteArray dan = api.registerAccount(QStringLiteral("dan@example.com"), QStringLiteral("dan"));
    // Each typist gets five ordinary refusals and is then stopped by the per-account limit. That
    // makes ten counted guesses at Ann's code, yet the invite has to stay open.
    for (const QByteArray& typist : {carl, dan}) {
        for (int i = 1; i <= 5; ++i) EXPECT_EQ(join(typist, wrong).status, 400) << i;
        EXPECT_EQ(join(typist, wrong).status, 429);
    }
    ASSERT_TRUE(household(ann).member("pendingInvite")->is_object());
    // The partner the code was meant for mistypes it once, then gets in.
    EXPECT_EQ(join(bob, wrong).status, 400);
    // Bob is the third account with a wrong guess at this invite. That is within the bound of five
    // accounts that the next test pins, so one slip does not cost him his chance.
    const Reply joined = join(bob, code);
    EXPECT_EQ(joined.status, 200) << joined.body.constData();
    EXPECT_EQ(partnerName(household(ann)), QStringLiteral("bob"));
}

TEST_F(HouseholdRoutes, GuessesAtAnOpenInviteAreBoundedPerGuesserAndPerInvite)
{
    const QString code = invite(ann);
    const QString wrong = code == QStringLiteral("000000") ? QStringLiteral("000001") : QStringLiteral("000000");
    // Both the status and the text are compared, so that neither the 429 of the account limit nor
    // another kind of 400 can pass for a wrong code.
    const auto refusedAsWrong = [](const Reply& r) {
        return r.status == 400 && r.error() == QStringLiteral("That code is invalid or has expired.");
    };

    // A guesser who spent their wrong codes while this invite was open has lost it, even once the
    // per-account window has passed; the right code then looks like any other wrong one.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(join(bob, wrong).status, 400) << i;
    // Past the fifteen-minute account window but within the invite's thirty minutes. The code is
    // therefore still valid, and Bob's refusal must come from what the invite remembers about him.
    advanceClock(15 * 60 + 1);
    EXPECT_TRUE(refusedAsWrong(join(bob, code)));

    // Bob was the first account to guess; four more may guess wrong and keep their chance, the
    // account after them may not. Fresh accounts bring fresh per-account allowances, never more
    // guesses at this invite.
    std::vector<QByteArray> guessers;
    for (int i = 0; i < 5; ++i)
        guessers.push_back(api.registerAccount(QStringLiteral("guess%1@example.com").arg(i), QStringLiteral("guess%1").arg(i)));
    // With Bob counted first, guess0 to guess3 are accounts two to five and guess4 is the sixth,
    // the first one beyond the bound.
    for (const QByteArray& guesser : guessers) EXPECT_EQ(join(guesser, wrong).status, 400);
    // After a single wrong guess guess4 is far from the per-account limit, so only the bound on
    // the invite can explain why the right code is refused.
    EXPECT_TRUE(refusedAsWrong(join(guessers[4], code)));
    // The invite is still open for everyone else, a guesser within the bound included.
    ASSERT_TRUE(household(ann).member("pendingInvite")->is_object());
    // guess3 was the fifth account and also has one wrong guess, which places it just inside the
    // bound.
    const Reply joined = join(guessers[3], code);
    EXPECT_EQ(joined.status, 200) << joined.body.constData();

    // A new invite starts with a clean record.
    ASSERT_EQ(api.del(QStringLiteral("/api/household"), ann).status, 200);
    // The account that was shut out of the previous invite gets into this one, so the record
    // belongs to the invite and not to the inviter or the guesser.
    EXPECT_EQ(join(guessers[4], invite(ann)).status, 200);
}

TEST_F(HouseholdRoutes, LeavingOrDeletingTheAccountEndsTheHouseholdForBoth)
{
    const Reply alone = api.del(QStringLiteral("/api/household"), ann);
    EXPECT_EQ(alone.status, 409);
    EXPECT_EQ(alone.error(), QStringLiteral("You're not currently sharing with a partner."));

    ASSERT_EQ(join(bob, invite(ann)).status, 200);
    // Bob joined by Ann's code, so this also shows that the invited side may end the household,
    // not just the inviter.
    EXPECT_EQ(api.del(QStringLiteral("/api/household"), bob).body, QByteArray(R"({"ok":true})"));
    EXPECT_TRUE(household(ann).member("household")->is_null());
    EXPECT_TRUE(household(bob).member("household")->is_null());
    EXPECT_EQ(lastNotification(ann),
              std::make_pair(QStringLiteral("household.partnerLeft"), QStringLiteral("@bob left your household.")));

    ASSERT_EQ(join(carl, invite(ann)).status, 200);
    // Deleting an account takes the password in the body besides the session token.
    ASSERT_EQ(api.del(QStringLiteral("/api/auth/account"), carl,
                      json::value(json::object{{"password", Api::passwordFor().toStdString()}}))
                  .status,
              200);
    EXPECT_TRUE(household(ann).member("household")->is_null());
    // The remaining partner reads the same words as after an ordinary departure, with the name of
    // an account that no longer exists.
    EXPECT_EQ(lastNotification(ann).second, QStringLiteral("@carl left your household."));
    // Ann can pair again.
    EXPECT_EQ(join(bob, invite(ann)).status, 200);
}

TEST_F(HouseholdRoutes, ActOnlyForTheTokensOwnAccount)
{
    // Ann's real id is used below, so the requests name an account that does have a household to
    // lose or to show.
    const qint64 annId = api.get(QStringLiteral("/api/auth/status"), ann).integer("id");
    ASSERT_EQ(join(carl, invite(ann)).status, 200);

    // Naming another account in the body changes nothing: Bob is not in a household.
    const json::object naming{{"accountId", annId}, {"owner", annId}, {"email", "ann@example.com"}};
    // If the body counted, this would end Ann's household. The 409 is Bob's own answer as an
    // unpaired account, and the next check confirms that Ann still has Carl.
    const Reply leave = api.del(QStringLiteral("/api/household"), bob, json::value(naming));
    EXPECT_EQ(leave.status, 409);
    EXPECT_EQ(partnerName(household(ann)), QStringLiteral("carl"));
    const Reply viewed = api.send("GET", QStringLiteral("/api/household?accountId=%1").arg(annId), {}, bob);
    EXPECT_TRUE(viewed.member("household")->is_null());

    // The empty last argument means no session. Reading, inviting and leaving all have to ask for
    // one.
    for (const QByteArray& method : {QByteArray("GET"), QByteArray("POST"), QByteArray("DELETE")})
        EXPECT_EQ(api.send(method, QStringLiteral("/api/household"), {}, {}).status, 401) << method.constData();
    EXPECT_EQ(join({}, QStringLiteral("123456")).status, 401);
}

// A partner told that the caller kept their own values: only the caller's current partner, under the
// caller's own name, in plain lines of bounded size and number.
TEST_F(HouseholdRoutes, NoticesReachOnlyTheCurrentPartnerUnderTheCallersName)
{
    // Sends the lines as the token's account and names no recipient; the server finds the partner
    // from the household.
    const auto notice = [&](const QByteArray& token, json::array lines) {
        return api.post(QStringLiteral("/api/household/notices"), json::object{{"lines", std::move(lines)}}, token);
    };
    const Reply alone = notice(ann, {"Bills \u203a Internet \u203a Amount"});
    EXPECT_EQ(alone.status, 409);
    EXPECT_EQ(alone.error(), QStringLiteral("You're not currently sharing with a partner."));

    ASSERT_EQ(join(bob, invite(ann)).status, 200);
    // The second line has spaces around it, and they are gone in the expected message. The server
    // adds the heading with the sender's name and puts a bullet before each line.
    const Reply sent = notice(bob, {"Bills \u203a Internet \u203a Amount: Rp350,000 (yours: Rp300,000)", "  Goals \u203a Japan  "});
    EXPECT_EQ(sent.body, QByteArray(R"({"ok":true})"));
    EXPECT_EQ(lastNotification(ann),
              std::make_pair(QStringLiteral("household.changesKept"),
                             QStringLiteral("@bob kept their own changes where you had both changed the same thing:\n"
                                            "\u2022 Bills \u203a Internet \u203a Amount: Rp350,000 (yours: Rp300,000)\n"
                                            "\u2022 Goals \u203a Japan")));
    // The sender gets no copy in their own inbox.
    EXPECT_NE(lastNotification(bob).first, QStringLiteral("household.changesKept"));
    EXPECT_EQ(notice({}, {"x"}).status, 401);

    // What no app of ours sends is refused, and nothing reaches the inbox.
    json::array many;
    for (int i = 0; i < 51; ++i) many.push_back("line");
    // Three spaces count as an empty line, in keeping with the trimming above. A line break within
    // a line is refused, since it would let one entry look like several in the finished message.
    const std::vector<std::pair<const char*, json::value>> refused = {
        {"no lines", json::object{}},
        {"an empty list", json::object{{"lines", json::array{}}}},
        {"a line that is no text", json::object{{"lines", json::array{7}}}},
        {"an empty line", json::object{{"lines", json::array{"   "}}}},
        {"a line too long", json::object{{"lines", json::array{std::string(401, 'a')}}}},
        {"a control character", json::object{{"lines", json::array{"one\ntwo"}}}},
        {"too many lines", json::object{{"lines", many}}},
    };
    // Keeps Ann's whole inbox as bytes, so that after the refusals even a partly handled notice
    // would show up as a difference.
    const Reply before = api.get(QStringLiteral("/api/notifications"), ann);
    for (const auto& [what, body] : refused)
        EXPECT_EQ(api.post(QStringLiteral("/api/household/notices"), body, bob).status, 400) << what;
    EXPECT_EQ(api.get(QStringLiteral("/api/notifications"), ann).body, before.body);

    // A partner cannot fill the other's inbox.
    int taken = 1;
    while (taken < 40 && notice(bob, {"again"}).status == 200) ++taken;
    EXPECT_EQ(taken, 30);
    // The loop only saw that the status was no longer 200; this pins it as 429.
    EXPECT_EQ(notice(bob, {"again"}).status, 429);
}

}  // namespace householdRoutesTest

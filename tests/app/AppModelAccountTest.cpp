/*
 * Runs the app model's account calls (user name, password, email, sessions, deletion) against a
 * test server and checks what comes back and what changes on this computer. Each case starts from
 * the fixture's signed-in account, waits for a model call with run, and turns a failure into text
 * to compare. The outcome is then read from the session, the keychain or the disk. Refused
 * attempts come before the accepted one, so a case also shows that a refusal leaves the account or
 * request usable.
 */
#include "AppModelTestSupport.h"

#include "server/LocalAccountStorage.h"

#include <QtCore/QDir>

namespace appModelAccountTest {

using namespace apptest;
using pennrook::app::AccountSession;
using pennrook::app::RequestFailure;

namespace {

// A failure of kind server gives its message; another kind gives its number in angle brackets,
// such as "<2>", so a comparison with a sentence fails and prints the kind. The guard's own
// refusals must therefore be of kind server too.
QString text(const RequestFailure& e)
{
    return e.is(RequestFailure::Kind::server) ? e.message() : QStringLiteral("<%1>").arg(int(e.kind()));
}

}  // namespace

TEST_F(AppModelTest, TheGuardRefusesInDemonstrationModeAndWhenNobodyIsSignedIn)
{
    model->setDemo(true);
    const QString demo = QStringLiteral("Showing demo data. No account is signed in.");
    EXPECT_EQ(text(run(model->changeUsername(QStringLiteral("zed"))).error()), demo);
    EXPECT_EQ(text(run(model->listSessions()).error()), demo);
    EXPECT_EQ(text(run(model->loadHousehold()).error()), demo);
    EXPECT_EQ(text(run(model->sendFeedback(QStringLiteral("hi"), pennrook::app::SupportKind::feature)).error()), demo);
    run(model->cancelEmailChange(QStringLiteral("r")));  // returns normally, sends nothing
    // Demo mode goes off before the sign-out, so the last refusal can come from the missing
    // session alone.
    model->setDemo(false);

    session->signOutLocally();
    EXPECT_EQ(text(run(model->changePassword(kPassword, QStringLiteral("another password"))).error()),
              QStringLiteral("You're not signed in."));
}

TEST_F(AppModelTest, UserNameAndPasswordChangesPassTheServersRefusalsOnAsSent)
{
    // The name bob has to be in use on the server before this account asks for it.
    OtherAccount bob(server.baseUrl(), QStringLiteral("bob@example.com"), QStringLiteral("bob"));
    auto taken = run(model->changeUsername(QStringLiteral("bob")));
    ASSERT_FALSE(taken);
    EXPECT_EQ(text(taken.error()), QStringLiteral("That username is already taken."));
    EXPECT_TRUE(run(model->changeUsername(QStringLiteral("annie"))));

    auto wrong = run(model->changePassword(QStringLiteral("not my password"), QStringLiteral("a new password")));
    ASSERT_FALSE(wrong);
    EXPECT_EQ(text(wrong.error()), QStringLiteral("Current password is incorrect."));
    EXPECT_TRUE(run(model->changePassword(kPassword, QStringLiteral("a new password"))));
}

TEST_F(AppModelTest, AnEmailChangeIsConfirmedWithBothCodesAndTheAccountIsRefreshed)
{
    auto started = run(model->changeEmail(QStringLiteral("ann.new@example.com"), kPassword));
    ASSERT_TRUE(started) << text(started.error()).toStdString();
    EXPECT_EQ(started->oldEmail, QStringLiteral("ann@example.com"));
    EXPECT_EQ(started->newEmail, QStringLiteral("ann.new@example.com"));
    // Resent before the codes are read below, so lastCodeFor picks up the codes that hold after
    // the resend.
    EXPECT_TRUE(run(model->resendEmailChangeCode(started->requestId)));

    // A wrong pair must not use up the request: the same requestId is confirmed with the right
    // codes next.
    auto wrong = run(model->confirmEmailChange(started->requestId, QStringLiteral("000000"), QStringLiteral("000000")));
    ASSERT_FALSE(wrong);
    EXPECT_EQ(text(wrong.error()), QStringLiteral("One or both codes are incorrect."));

    const QString oldCode = lastCodeFor(QStringLiteral("ann@example.com"));
    const QString newCode = lastCodeFor(QStringLiteral("ann.new@example.com"));
    ASSERT_TRUE(run(model->confirmEmailChange(started->requestId, oldCode, newCode)));
    EXPECT_EQ(session->account()->email, QStringLiteral("ann.new@example.com"));

    // Cancelling a request that no longer exists still returns normally.
    run(model->cancelEmailChange(started->requestId));
}

TEST_F(AppModelTest, CodesTypedInAnotherScriptAreSentInAsciiDigits)
{
    auto started = run(model->changeEmail(QStringLiteral("ann.new@example.com"), kPassword));
    ASSERT_TRUE(started) << text(started.error()).toStdString();
    // Arabic-Indic digits for the old address's code, full-width ones for the new address's.
    const auto inScript = [](const QString& code, char16_t zero) {
        QString out;
        // Shifts each digit by its value from the script's zero: '3' becomes U+0663 from U+0660,
        // or U+FF13 from U+FF10. Other characters pass unchanged.
        for (const QChar c : code) out += c.isDigit() ? QChar(char16_t(zero + c.digitValue())) : c;
        return out;
    };
    const QString oldCode = lastCodeFor(QStringLiteral("ann@example.com"));
    const QString newCode = lastCodeFor(QStringLiteral("ann.new@example.com"));
    // An empty code would convert to itself and hide what this case is about, so the length is
    // checked first.
    ASSERT_EQ(oldCode.size(), 6);
    ASSERT_TRUE(run(model->confirmEmailChange(started->requestId, inScript(oldCode, u'\u0660'), inScript(newCode, u'\uFF10'))));
    EXPECT_EQ(session->account()->email, QStringLiteral("ann.new@example.com"));
}

TEST_F(AppModelTest, RevokingAnotherDeviceKeepsThisOneAndRevokingThisOneSignsOut)
{
    // The same account signed in on a second computer.
    OtherAccount laptop(server.baseUrl(), QStringLiteral("ann"));

    auto sessions = run(model->listSessions());
    ASSERT_TRUE(sessions);
    ASSERT_EQ(sessions->size(), 2);
    // The list puts the session in use first, so index 1 is the laptop.
    EXPECT_TRUE(sessions->at(0).isCurrent);
    const AccountSession laptopSession = sessions->at(1);
    EXPECT_EQ(laptopSession.deviceName, QStringLiteral("Laptop"));

    ASSERT_TRUE(run(model->revokeSession(laptopSession)));
    EXPECT_TRUE(session->account());
    EXPECT_EQ(run(model->listSessions())->size(), 1);

    // Uses the entry from the list fetched before the laptop was revoked. Revoking the current
    // session must clear both the account in memory and the stored token.
    ASSERT_TRUE(run(model->revokeSession(sessions->at(0))));
    EXPECT_FALSE(session->account());
    EXPECT_FALSE(keychain.sessionToken());
}

TEST_F(AppModelTest, DeletingTheAccountChecksThePasswordThenClearsThisComputer)
{
    const QString folder = pennrook::server::LocalAccountStorage::accountDirectory();
    // Without this check the last test of the folder could pass because it was never there.
    ASSERT_TRUE(QDir(folder).exists());

    auto wrong = run(model->deleteAccount(QStringLiteral("not my password"), std::nullopt));
    ASSERT_FALSE(wrong);
    EXPECT_EQ(text(wrong.error()), QStringLiteral("Incorrect password."));
    EXPECT_TRUE(session->account());

    ASSERT_TRUE(run(model->deleteAccount(kPassword, std::nullopt)));
    EXPECT_FALSE(session->account());
    EXPECT_FALSE(keychain.sessionToken());
    EXPECT_FALSE(QDir(folder).exists());
    // Exactly one reset, made with true; the refused attempt above must not have added another.
    EXPECT_EQ(effects->cardArtResets, QList<bool>{true});
}

}  // namespace appModelAccountTest

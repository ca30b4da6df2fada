/*
 * Drives the account sheets and settings pages through their own widgets against a test server,
 * then checks the signed-in account, the server's answers or the sheet's result. The tests share
 * the fixture's `model`, `session` and `server`, and start from the account "ann". A typical path
 * types into fields, asserts that the form may be saved, emits `saveRequested` and waits for a
 * state that only the finished call brings. Sign-out and deletion run through a confirmation box,
 * which the helpers press by object name.
 */
#include "app/AppModelTestSupport.h"
#include "server/LocalAccountStorage.h"
#include "settings/AboutSettings.h"
#include "settings/AccountSettings.h"
#include "settings/AccountSheets.h"
#include "settings/SessionList.h"
#include "settings/SettingsRowList.h"
#include "ui/controls/GlassControls.h"
#include "ui/entry/EntrySheet.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

namespace accountSheetsTest {

using namespace apptest;
using namespace pennrook::settings;

namespace {

// Sends real key events, so the field's own filtering and edit signals run as they do for a user.
// Selecting everything first makes the new text replace the old; an empty `text` sends no keys and
// so leaves the field as it was.
void type(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

// A failed ASSERT here ends only this helper. The calling test goes on, so a missing box also
// shows up as a failure in the checks that follow the call.
void pressConfirm(QMessageBox* box)
{
    ASSERT_NE(box, nullptr);
    auto* confirm = box->findChild<QPushButton*>(QStringLiteral("confirmAction"));
    ASSERT_NE(confirm, nullptr);
    confirm->click();
}

class AccountSheetsTest : public AppModelTest {
protected:
    // Waits for a sheet's running call to end (the frame shows the working state meanwhile).
    static bool idle(pennrook::ui::EntrySheet* sheet)
    {
        // Returns at once when nothing is being saved, so it has to be called after
        // `saveRequested` has started the call. It says only that the call ended, not how.
        return QTest::qWaitFor([sheet] { return !sheet->isSaving(); }, 15000);
    }
    // Gives an empty string both for a label that does not exist and for one that is hidden, so
    // callers can wait until the result is no longer empty.
    QString errorShown(QWidget* sheet, const QString& name)
    {
        auto* label = sheet->findChild<QLabel*>(name);
        return label && label->isVisibleTo(sheet) ? label->text() : QString();
    }
};

}  // namespace

// Walks the user name rule from refused to accepted: "ANN" equals the stored "ann" apart from
// case, "an" is refused, and "\t Annie " is stored as "annie".
TEST_F(AccountSheetsTest, EditProfileChangesTheUserNameTrimmedAndLowerCased)
{
    EditProfileSheet sheet(*model, *model, *model, *model);
    EXPECT_FALSE(sheet.canSave());
    type(sheet.usernameField(), QStringLiteral("ANN"));  // only the case differs: no change
    EXPECT_FALSE(sheet.canSave());
    type(sheet.usernameField(), QStringLiteral("an"));
    EXPECT_FALSE(sheet.canSave());
    type(sheet.usernameField(), QStringLiteral("\t Annie "));
    EXPECT_TRUE(sheet.canSave());
    // A new user name alone does not ask for the password. `isVisibleTo` answers this before the
    // sheet is shown, where `isVisible` would be false for every child.
    EXPECT_FALSE(sheet.passwordField()->isVisibleTo(&sheet));
    sheet.show();
    // Emitting the signal skips the save button and its enabled state, which is why `canSave` is
    // checked separately before it.
    Q_EMIT sheet.saveRequested();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.result() == QDialog::Accepted; }, 15000));
    EXPECT_EQ(session->account()->username, QStringLiteral("annie"));
}

// A user name changed on another device while the sheet was open is not put back by a save that did
// not touch the field.
TEST_F(AccountSheetsTest, EditProfileSendsOnlyWhatTheUserChanged)
{
    // The sheet has to be built before the rename below, so that its field is filled with "ann"
    // and goes stale while it is open.
    EditProfileSheet sheet(*model, *model, *model, *model);
    sheet.show();
    ASSERT_TRUE(run(model->changeUsername(QStringLiteral("bob"))));
    run(model->refreshAccount());
    ASSERT_EQ(session->account()->username, QStringLiteral("bob"));
    EXPECT_EQ(sheet.usernameField()->text(), QStringLiteral("ann"));
    // Saving is possible although nobody typed: the field still says "ann" while the account has
    // become "bob". The save must nevertheless leave the name alone.
    ASSERT_TRUE(sheet.canSave());
    Q_EMIT sheet.saveRequested();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.result() == QDialog::Accepted; }, 15000));
    // Fetches the account again so that the last check compares the server's name, not a copy kept
    // from before the save.
    run(model->refreshAccount());
    EXPECT_EQ(session->account()->username, QStringLiteral("bob"));
}

// The change has two stages, and `saveRequested` drives both: first it sends the address and
// password, then, while `isAwaitingCodes` holds, the two codes. The test goes through a wrong
// pair, a resend and a cancel before it completes the change.
TEST_F(AccountSheetsTest, EditProfileConfirmsAnEmailChangeWithBothCodes)
{
    EditProfileSheet sheet(*model, *model, *model, *model);
    sheet.show();
    type(sheet.emailField(), QStringLiteral("ann.new@example.com"));
    EXPECT_TRUE(sheet.passwordField()->isVisibleTo(&sheet));
    EXPECT_FALSE(sheet.canSave());
    type(sheet.passwordField(), kPassword);
    ASSERT_TRUE(sheet.canSave());
    Q_EMIT sheet.saveRequested();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isAwaitingCodes(); }, 15000));
    // The password is dropped once the codes have been asked for, so going back to the form means
    // typing it again.
    EXPECT_TRUE(sheet.passwordField()->text().isEmpty());

    // A wrong pair keeps the codes and shows the server's words.
    type(sheet.oldCodeField(), QStringLiteral("00-00-00-99"));
    // The hyphens are dropped, which leaves 00000099, and the field keeps the first six digits:
    // 000000.
    EXPECT_EQ(sheet.oldCodeField()->text(), QStringLiteral("000000"));
    EXPECT_FALSE(sheet.canConfirm());
    type(sheet.newCodeField(), QStringLiteral("000000"));
    ASSERT_TRUE(sheet.canConfirm());
    Q_EMIT sheet.saveRequested();
    // A refused pair leaves the sheet open, so the end of the call is awaited here instead of an
    // accepted result.
    ASSERT_TRUE(idle(&sheet));
    EXPECT_EQ(errorShown(&sheet, QStringLiteral("confirmError")), QStringLiteral("One or both codes are incorrect."));
    EXPECT_EQ(sheet.newCodeField()->text(), QStringLiteral("000000"));

    // Resend empties both codes and says so.
    sheet.resendButton()->click();
    // The button becoming enabled again marks the end of the resend; the emptied fields and the
    // notice are checked only after that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.resendButton()->isEnabled(); }, 15000));
    EXPECT_TRUE(sheet.oldCodeField()->text().isEmpty());
    EXPECT_TRUE(sheet.findChild<QLabel*>(QStringLiteral("codesResent"))->isVisibleTo(&sheet));

    // Cancel returns to the form with the address still typed and the password asked again.
    sheet.reject();
    // During the code stage `reject` steps back to the form instead of closing the sheet, and the
    // step may finish later, so it is awaited.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isAwaitingCodes(); }, 15000));
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.emailField()->text(), QStringLiteral("ann.new@example.com"));
    EXPECT_TRUE(sheet.passwordField()->isVisibleTo(&sheet));

    type(sheet.passwordField(), kPassword);
    Q_EMIT sheet.saveRequested();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isAwaitingCodes(); }, 15000));
    // The codes are read only now, after the second request, so that they belong to it. Each field
    // takes the code sent to its own address: the old one first, then the new one.
    type(sheet.oldCodeField(), lastCodeFor(QStringLiteral("ann@example.com")));
    type(sheet.newCodeField(), lastCodeFor(QStringLiteral("ann.new@example.com")));
    Q_EMIT sheet.saveRequested();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.result() == QDialog::Accepted; }, 15000));
    EXPECT_EQ(session->account()->email, QStringLiteral("ann.new@example.com"));
}

TEST_F(AccountSheetsTest, ChangePasswordShowsAMismatchAndTheServersRefusalVerbatim)
{
    ChangePasswordSheet sheet(*model);
    sheet.show();
    type(sheet.currentField(), QStringLiteral("not my password"));
    type(sheet.newField(), QStringLiteral("1234567"));
    type(sheet.confirmField(), QStringLiteral("1234567"));
    EXPECT_FALSE(sheet.canSave());  // seven characters
    type(sheet.newField(), QStringLiteral("a new password"));
    // The trailing space is the only difference. Passwords are compared exactly as typed, unlike
    // the user name, which is trimmed.
    type(sheet.confirmField(), QStringLiteral("a new password "));
    EXPECT_TRUE(sheet.mismatch());
    EXPECT_FALSE(sheet.canSave());
    type(sheet.confirmField(), QStringLiteral("a new password"));
    ASSERT_TRUE(sheet.canSave());
    Q_EMIT sheet.saveRequested();
    ASSERT_TRUE(idle(&sheet));
    EXPECT_EQ(errorShown(&sheet, QStringLiteral("passwordError")), QStringLiteral("Current password is incorrect."));

    // Only the current password is typed again. The second save can succeed only if the refusal
    // left the new password and its confirmation in place.
    type(sheet.currentField(), kPassword);
    Q_EMIT sheet.saveRequested();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.successAlert() != nullptr; }, 15000));
    sheet.successAlert()->buttons().first()->click();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

TEST_F(AccountSheetsTest, ReturnMovesThroughTheFieldsAndSubmitsFromTheLast)
{
    ChangePasswordSheet sheet(*model);
    sheet.show();
    // `hasFocus` is true only in the active window, so the focus checks below depend on this
    // activation.
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    sheet.currentField()->setFocus();
    // Uses `keyClicks` directly because `type` sets the focus itself, which would hide whether
    // Return had moved it.
    QTest::keyClicks(sheet.currentField(), QStringLiteral("not my password"));
    QTest::keyClick(sheet.currentField(), Qt::Key_Return);
    ASSERT_TRUE(sheet.newField()->hasFocus());
    QTest::keyClicks(sheet.newField(), QStringLiteral("a new password"));
    QTest::keyClick(sheet.newField(), Qt::Key_Return);
    ASSERT_TRUE(sheet.confirmField()->hasFocus());
    QTest::keyClicks(sheet.confirmField(), QStringLiteral("a new pass"));
    QTest::keyClick(sheet.confirmField(), Qt::Key_Return);  // not valid yet: nothing happens
    EXPECT_FALSE(sheet.isSaving());
    EXPECT_TRUE(sheet.confirmField()->hasFocus());
    // Nothing is selected, so the keys are appended: "a new pass" and "word" give "a new
    // password", which matches the field above.
    QTest::keyClicks(sheet.confirmField(), QStringLiteral("word"));
    QTest::keyClick(sheet.confirmField(), Qt::Key_Return);
    // The current password is wrong on purpose. The server's refusal proves that Return submitted
    // the form.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errorShown(&sheet, QStringLiteral("passwordError")).isEmpty(); }, 15000));

    // The password row of the profile joins the order only while it shows.
    EditProfileSheet profile(*model, *model, *model, *model);
    profile.show();
    profile.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&profile));
    profile.usernameField()->setFocus();
    QTest::keyClick(profile.usernameField(), Qt::Key_Return);
    ASSERT_TRUE(profile.emailField()->hasFocus());
    // A different address brings up the password row, so the next Return has a further field to go
    // to.
    type(profile.emailField(), QStringLiteral("ann.other@example.com"));
    QTest::keyClick(profile.emailField(), Qt::Key_Return);
    EXPECT_TRUE(profile.passwordField()->hasFocus());
}

TEST_F(AccountSheetsTest, SessionsListRevokesAnotherDeviceThenThisOneSignsOut)
{
    // Opens a second session for the same account, which gives the list its two entries.
    OtherAccount laptop(server.baseUrl(), QStringLiteral("ann@example.com"));
    ActiveSessionsSheet sheet(*model);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isLoading(); }, 15000));
    ASSERT_EQ(sheet.sessions().size(), 2);
    const auto other = std::find_if(sheet.sessions().begin(), sheet.sessions().end(), [](const auto& s) { return !s.isCurrent; });
    ASSERT_NE(other, sheet.sessions().end());
    // Copied because the revoke takes this entry out of the sheet's list, while the second attempt
    // below still needs it.
    const auto otherSession = *other;
    // One list of painted rows; the row of this computer carries its mark.
    auto* list = sheet.sessionList();
    ASSERT_TRUE(list->isVisibleTo(&sheet));
    ASSERT_EQ(list->model()->rowCount(), 2);
    const int otherRow = int(other - sheet.sessions().begin());
    // With two rows, `1 - otherRow` is the row of this computer: 1 when the other device is at 0,
    // and 0 when it is at 1.
    EXPECT_EQ(list->model()->index(1 - otherRow, 0).data(Qt::AccessibleTextRole).toString(),
              sheet.sessions()[1 - otherRow].deviceName + QStringLiteral(", This Device"));
    // The Sign out button drawn in the other device's row asks first.
    const QRect rowRect = list->visualRect(list->model()->index(otherRow, 0));
    // The button is painted, not a widget, so its place comes from the delegate's own geometry.
    // The layout direction is passed along because it can decide the side on which the button
    // lies.
    const QPoint button = SessionRowDelegate::signOutRect(rowRect, list->layoutDirection()).center().toPoint();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, button);
    pressConfirm(sheet.findChild<QMessageBox*>());
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.sessions().size() == 1; }, 15000));
    EXPECT_EQ(list->model()->rowCount(), 1);
    EXPECT_TRUE(sheet.sessions().first().isCurrent);
    EXPECT_TRUE(sheet.isVisible());

    // Revoking it again fails: the server's own words are shown, not a line about loading.
    pressConfirm(sheet.askSignOut(otherSession));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.findChild<QLabel*>(QStringLiteral("sessionsActionError")); }, 15000));
    const QString shown = sheet.findChild<QLabel*>(QStringLiteral("sessionsActionError"))->text();
    EXPECT_EQ(shown, QStringLiteral("Not found."));

    // Signing out the current session ends the account here as well, so the sheet closes as
    // accepted, whereas revoking the other device left it open.
    pressConfirm(sheet.askSignOut(sheet.sessions().first()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session->account(); }, 15000));
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

TEST_F(AccountSheetsTest, DeleteAccountWithAWrongThenTheRightPassword)
{
    // The path is taken while the account is still signed in, and the same string is checked after
    // the deletion.
    const QString folder = pennrook::server::LocalAccountStorage::accountDirectory();
    ASSERT_TRUE(QDir(folder).exists());
    DeleteAccountSheet sheet(*model, *model);
    sheet.show();
    EXPECT_FALSE(sheet.deleteButton()->isEnabled());
    // Without a password no confirmation box is made, even when it is asked for directly and not
    // through the disabled button.
    EXPECT_EQ(sheet.askConfirmation(), nullptr);
    type(sheet.passwordField(), QStringLiteral("wrong password"));
    ASSERT_TRUE(sheet.deleteButton()->isEnabled());
    pressConfirm(sheet.askConfirmation());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errorShown(&sheet, QStringLiteral("deleteError")).isEmpty(); }, 15000));
    EXPECT_TRUE(session->account());

    type(sheet.passwordField(), kPassword);
    pressConfirm(sheet.askConfirmation());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session->account(); }, 15000));
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    // Deleting the account also removes its folder on this computer, not just the session.
    EXPECT_FALSE(QDir(folder).exists());
}

TEST_F(AccountSheetsTest, SupportRequestsAreTrimmedRefusalsShownAndSignedOutOpensMail)
{
    AboutSettings page(*model, *model);
    QList<QUrl> opened;
    // The opener is static and holds `opened` by reference, so it is reset at the end of the test,
    // before the list goes out of scope.
    AboutSettings::setLinkOpener([&](const QUrl& url) { opened.append(url); });
    page.contactSupport(pennrook::app::SupportKind::feature, QStringLiteral("Pennrook feature request"));
    SupportComposeSheet* sheet = page.composer();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->placeholderShown(), QStringLiteral("What feature would make this app better for you?"));
    sheet->editor()->setPlainText(QStringLiteral(" \n "));
    EXPECT_FALSE(sheet->canSend());
    sheet->editor()->setPlainText(QStringLiteral("  Dark icons\nplease \n"));
    ASSERT_TRUE(sheet->canSend());
    Q_EMIT sheet->saveRequested();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->sentAlert() != nullptr; }, 15000));
    // A second account reads what the server stored, so the checks cover the message as it
    // arrived: outer blanks are gone and the inner line break is kept.
    OtherAccount probe(server.baseUrl(), QStringLiteral("probe@example.com"), QStringLiteral("probe"));
    const auto inbox = probe.call("GET", QStringLiteral("/api/test/feature-requests"));
    const auto& requests = inbox.as_object().at("requests").as_array();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.at(0).as_object().at("message").as_string(), "Dark icons\nplease");
    EXPECT_EQ(requests.at(0).as_object().at("kind").as_string(), "feature");
    sheet->sentAlert()->buttons().first()->click();

    // Demonstration mode: the guard's refusal is shown as it comes.
    model->setDemo(true);
    page.contactSupport(pennrook::app::SupportKind::issue, QStringLiteral("Pennrook issue report"));
    sheet = page.composer();
    ASSERT_NE(sheet, nullptr);
    sheet->editor()->setPlainText(QStringLiteral("It broke"));
    Q_EMIT sheet->saveRequested();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->isSaving(); }, 15000));
    auto* error = sheet->findChild<QLabel*>(QStringLiteral("supportError"));
    EXPECT_EQ(error->text(), QStringLiteral("Showing demo data. No account is signed in."));
    sheet->reject();
    model->setDemo(false);

    session->signOutLocally();
    QTest::qWait(1);
    page.contactSupport(pennrook::app::SupportKind::feature, QStringLiteral("Pennrook feature request"));
    // A count of one also shows that the two requests made while signed in opened no link.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().scheme(), QStringLiteral("mailto"));
    AboutSettings::setLinkOpener({});
}

TEST_F(AccountSheetsTest, TheAccountPageSignsOutAtOnceAndOffersRowsByTheAccount)
{
    AccountSettings page(*model, *model, *model, *model);
    EXPECT_NE(page.findChild<QWidget*>(QStringLiteral("emailRow")), nullptr);
    EXPECT_TRUE(page.findChild<QWidget*>(QStringLiteral("changePasswordRow"))->isEnabled());
    model->setDemo(true);
    // Lets the event loop run so that the page can follow the change. The widgets are looked up
    // afresh after each wait because the page may have replaced them.
    QTest::qWait(10);
    EXPECT_FALSE(page.findChild<QWidget*>(QStringLiteral("accountActions"))->isEnabled());
    model->setDemo(false);
    QTest::qWait(10);
    page.signOut();
    // Checked without a wait: `signOut` asks nothing and has cleared the account by the time it
    // returns.
    EXPECT_FALSE(session->account());
    QTest::qWait(10);
    EXPECT_NE(page.findChild<QWidget*>(QStringLiteral("signedOutCard")), nullptr);
}

}  // namespace accountSheetsTest

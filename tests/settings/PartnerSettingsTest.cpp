#include "app/AppModelTestSupport.h"
#include "model/document/AppData.h"
#include "settings/AccountComponents.h"
#include "settings/PartnerSettings.h"
#include "settings/SectionContext.h"
#include "ui/controls/GlassControls.h"
#include "ui/entry/EntryRows.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace partnerSettingsTest {

using namespace apptest;
using namespace pennrook::settings;
using Card = PartnerSettings::Card;

namespace {

class PartnerSettingsTest : public settingstest::WithSectionContext<AppModelTest> {
protected:
    void SetUp() override
    {
        AppModelTest::SetUp();
        bob = std::make_unique<OtherAccount>(server.baseUrl(), QStringLiteral("bob@example.com"), QStringLiteral("bob"));
    }
    std::unique_ptr<PartnerSettings> openPage()
    {
        auto page = std::make_unique<PartnerSettings>(context());
        page->resize(720, 1200);
        page->show();
        EXPECT_TRUE(settle(page.get(), 1));
        return page;
    }
    static bool settle(PartnerSettings* page, int calls)
    {
        const bool done = QTest::qWaitFor([&] { return page->callsFinished() >= calls && !page->isBusy(); }, 15000);
        QCoreApplication::processEvents();
        return done;
    }
    QString bobsInvite()
    {
        const auto reply = bob->call("POST", QStringLiteral("/api/household"));
        return QString::fromUtf8(reply.as_object().at("invite").as_object().at("code").as_string().c_str());
    }
    // Types `text` as a keyboard of any script would: one key press per character, carrying it.
    static void type(QLineEdit* field, const QString& text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
        }
    }
    static pennrook::ui::PNCapsuleButton* button(QWidget* page, const char* name)
    {
        return page->findChild<pennrook::ui::PNCapsuleButton*>(QString::fromLatin1(name));
    }

    std::unique_ptr<OtherAccount> bob;
};

}  // namespace

// Invite: a code shown in two groups with its countdown, copied without the space; when the
// countdown reaches zero the page says so at once and offers a new code.
TEST_F(PartnerSettingsTest, AnInviteCodeCountsDownToExpiredAndIsCopiedWithoutItsSpace)
{
    auto page = openPage();
    EXPECT_EQ(page->card(), Card::unpaired);
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("householdInvite")));

    QDateTime now = QDateTime::currentDateTimeUtc();
    page->setClock([&now] { return now; });
    button(page.get(), "householdInviteTab")->click();
    ASSERT_TRUE(settle(page.get(), 2));
    ASSERT_TRUE(page->invite());
    const QString code = page->invite()->code;
    ASSERT_EQ(code.size(), 6);
    auto* shown = page->findChild<QLabel*>(QStringLiteral("householdCode"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), code.left(3) + QLatin1Char(' ') + code.right(3));

    const QDateTime expiry = *pennrook::settings::parseServerDate(page->invite()->expiresAt);
    now = expiry.addSecs(-61);
    page->tick();
    EXPECT_EQ(page->countdownText(), QStringLiteral("Expires in 01:01"));

    button(page.get(), "householdCopy")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), code);
    EXPECT_TRUE(page->copied());
    EXPECT_EQ(button(page.get(), "householdCopy")->label(), QStringLiteral("Copied!"));

    // Pressing Invite again while the code holds asks for nothing.
    const int calls = page->callsFinished();
    button(page.get(), "householdInviteTab")->click();
    QTest::qWait(50);
    EXPECT_EQ(page->callsFinished(), calls);
    EXPECT_EQ(page->invite()->code, code);

    now = expiry;
    page->tick();
    EXPECT_TRUE(page->inviteIsExpired());
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("householdCodeExpired")));
    EXPECT_TRUE(page->countdownText().isEmpty());
    EXPECT_TRUE(button(page.get(), "householdGenerateNew"));
    EXPECT_EQ(page->callsFinished(), calls);  // no request by itself
}

// Joining with a code typed in another script: the field keeps six ASCII digits, the join pairs
// the two accounts and the shared-data switches appear (all on); one switch is an edit of the
// document. Leaving asks first, then unpairs.
TEST_F(PartnerSettingsTest, JoiningThenLeavingAgainstTheServer)
{
    const QString code = bobsInvite();
    auto page = openPage();
    button(page.get(), "householdJoinTab")->click();
    QLineEdit* field = page->joinField();
    ASSERT_NE(field, nullptr);
    QString typed;
    for (const QChar c : code.left(5)) typed.append(QChar(0x0660 + c.digitValue()));
    field->setFocus();
    type(field, typed + QStringLiteral(" -x"));
    EXPECT_EQ(page->joinCode(), code.left(5));
    EXPECT_FALSE(button(page.get(), "householdJoinButton")->isEnabled());
    QTest::keyClick(field, Qt::Key_Return);  // five digits: nothing happens
    QTest::qWait(50);
    EXPECT_EQ(page->card(), Card::unpaired);
    type(field, QString(QChar(0xFF10 + code.right(1).toInt())) + QStringLiteral("99"));
    EXPECT_EQ(page->joinCode(), code);
    EXPECT_EQ(field->text(), code);
    ASSERT_TRUE(button(page.get(), "householdJoinButton")->isEnabled());
    button(page.get(), "householdJoinButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->card() == Card::paired && !page->isBusy(); }, 15000));
    EXPECT_EQ(page->household()->partner.username, QStringLiteral("bob"));
    EXPECT_TRUE(page->joinCode().isEmpty());
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("partnerPairedWith"))->text(), QStringLiteral("You & @bob"));

    const auto switches = page->findChildren<SettingsToggleRow*>();
    ASSERT_EQ(switches.size(), 8);
    for (auto* row : switches) EXPECT_TRUE(row->toggle()->isChecked()) << row->objectName().toStdString();
    page->findChild<SettingsToggleRow*>(QStringLiteral("sharing.goals"))->toggle()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store().state()->isShared(pennrook::model::SharingCategory::goals); }, 15000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto* row = page->findChild<SettingsToggleRow*>(QStringLiteral("sharing.goals"));
            return row && !row->toggle()->isChecked();
        },
        5000));

    // The switch's edit reaches the server first, so nothing is left unsynced when leaving.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store().isSaving() && !store().hasPendingChanges(); }, 15000));
    button(page.get(), "householdLeave")->click();
    auto* confirm = page->findChild<QMessageBox*>(QStringLiteral("leaveConfirmation"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->text(), QStringLiteral("Disconnect from bob?"));
    confirm->findChild<QPushButton*>(QStringLiteral("confirmAction"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->card() == Card::unpaired && !page->isBusy(); }, 15000));
    EXPECT_FALSE(page->unsyncedReason());
    EXPECT_FALSE(run(model->loadHousehold())->first);
}

// The invite is used on the partner's computer: the page that shows it learns of the pairing from
// the store's next revision check and shows the partner, without being opened again.
TEST_F(PartnerSettingsTest, TheInvitePageShowsThePartnerOnceTheStoresCheckFindsThePairing)
{
    auto page = openPage();
    button(page.get(), "householdInviteTab")->click();
    ASSERT_TRUE(settle(page.get(), 2));
    ASSERT_TRUE(page->invite());
    const std::string join = R"({"code":")" + page->invite()->code.toStdString() + R"("})";
    bob->call("POST", QStringLiteral("/api/household/join"), QByteArray::fromStdString(join));
    EXPECT_EQ(page->card(), Card::unpaired);

    const int calls = page->callsFinished();
    run(store().checkServerRevisions());
    ASSERT_TRUE(settle(page.get(), calls + 1));
    EXPECT_EQ(page->card(), Card::paired);
    EXPECT_EQ(page->household()->partner.username, QStringLiteral("bob"));
    EXPECT_FALSE(page->findChild<QLabel*>(QStringLiteral("householdCode")));
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("partnerPairedWith"))->text(), QStringLiteral("You & @bob"));

    // Another check with nothing new reads the household no more.
    run(store().checkServerRevisions());
    QTest::qWait(50);
    EXPECT_EQ(page->callsFinished(), calls + 1);
}

// A wrong code: the server's words are shown and the typed code stays.
TEST_F(PartnerSettingsTest, AWrongCodeShowsTheServersMessageAndKeepsTheCode)
{
    bobsInvite();
    auto page = openPage();
    page->showJoinTab();
    page->setJoinCode(QStringLiteral("000000"));
    page->submitJoin();
    ASSERT_TRUE(settle(page.get(), 2));
    EXPECT_EQ(page->card(), Card::unpaired);
    EXPECT_EQ(page->errorMessage(), QStringLiteral("That code is invalid or has expired."));
    EXPECT_EQ(page->joinCode(), QStringLiteral("000000"));
    page->showInviteTab();
    EXPECT_FALSE(page->errorMessage());
}

TEST_F(PartnerSettingsTest, SignedOutOrDemonstrationShowsTheNoteWithoutARequest)
{
    model->setDemo(true);
    auto demo = std::make_unique<PartnerSettings>(context());
    demo->show();
    EXPECT_EQ(demo->card(), Card::signedOut);
    EXPECT_EQ(demo->findChild<QLabel*>(QStringLiteral("partnerSignedOutNote"))->text(),
              QStringLiteral("Showing demo data. No account is signed in."));
}

}  // namespace partnerSettingsTest

/*
 * Checks how a sheet of card details fills, edits, copies and drops a card number, expiry and CVV.
 * The fixture joins a private bus with a fake authority, an in-memory keyring and a lock, so a
 * load runs from the sheet through the store to the owner's confirmation and back into the fields.
 * The pasteboard is shared by the sheet, the store and the lock, which is how locking can empty
 * what a sheet copied. Loading and saving finish later, so the tests turn the event loop until the
 * sheet reports its outcome.
 */
#include "features/cards/SecureCardDetailsSheet.h"

#include "app/AppLock.h"
#include "app/AppModelTestSupport.h"
#include "app/SecureCardDetailsStore.h"
#include "app/SecureCardPasteboard.h"
#include "support/FakePolkitAuthority.h"
#include "support/PrivateBus.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QLineEdit>

namespace secureCardDetailsSheetTest {

using pennrook::app::AppLock;
using pennrook::app::SecureCardDetailsStore;
using pennrook::app::SecureCardPasteboard;
using pennrook::features::SecureCardDetailsSheet;
using pennrook::platform::DeviceOwnerAuth;
using pennrook::platform::InMemorySecretStore;
using pennrook::platform::ManualTimers;
using pennrook::platform::Pasteboard;
using pennrook::platform::UserDefaults;
using pennrook::model::cards::SecureCardDetails;
using testsupport::FakePolkitAuthority;
using testsupport::PrivateBus;

namespace {

// The store files a card under this key, a colon and the card's id, so card c1 is found at 64
// letters followed by ":c1".
const QString kAccountKey = QString(64, u'a');

// The sheet for one card of a signed-in account, its details in an in-memory keyring and the owner's
// confirmation asked of a fake polkit authority.
class SecureCardDetailsSheetTest : public apptest::AppModelTest {
protected:
    // The clipboard belongs to the whole process, so text left there by an earlier test would
    // upset the checks for an empty one.
    void SetUp() override
    {
        apptest::AppModelTest::SetUp();
        ASSERT_TRUE(system.isReady()) << system.error().toStdString();
        ASSERT_TRUE(authority.publish());
        QGuiApplication::clipboard()->clear();
        card.id = QStringLiteral("c1");
        card.last4 = QStringLiteral("1111");
    }
    std::unique_ptr<SecureCardDetailsSheet> open()
    {
        return std::make_unique<SecureCardDetailsSheet>(*model, *model, card, cards, lock, pasteboard);
    }
    // Waits for the load to end, not to succeed, so it serves both a dismissed and an authorized
    // confirmation. A failed ASSERT here leaves only this helper; the calling test goes on.
    void unlock(SecureCardDetailsSheet& sheet)
    {
        sheet.load();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isWorking(); }, 20000));
    }

    // Members are built in this order and destroyed in reverse: the bus comes before its two
    // connections, and the lock before the store that holds it. Moving one above what it uses
    // would hand over an unbuilt object.
    PrivateBus system{PrivateBus::Kind::system};
    FakePolkitAuthority authority{system.connect(QStringLiteral("polkit"))};
    DeviceOwnerAuth auth{system.connect(QStringLiteral("app"))};
    UserDefaults defaults{home.path() + QStringLiteral("/lock-defaults.json")};
    ManualTimers timers;
    SecureCardPasteboard pasteboard{Pasteboard::general(), timers};
    AppLock lock{auth, pasteboard, defaults};
    std::shared_ptr<InMemorySecretStore> keyring = std::make_shared<InMemorySecretStore>();
    SecureCardDetailsStore cards{keyring, QStringLiteral("app.pennrook.test.cardDetails"), lock, pasteboard,
                                 [] { return std::optional<QString>(kAccountKey); }};
    pennrook::model::CreditLine card;
};

}  // namespace

TEST_F(SecureCardDetailsSheetTest, OpensEmptyAndShowsTheDetailsOnlyAfterTheOwnerConfirms)
{
    const SecureCardDetails stored{QStringLiteral("4111111111111111"), QStringLiteral("12/29"), QStringLiteral("123")};
    ASSERT_TRUE(apptest::run(cards.save(stored, QStringLiteral("c1"))));
    auto sheet = open();
    EXPECT_TRUE(sheet->numberField()->text().isEmpty());
    EXPECT_TRUE(sheet->numberField()->placeholderText().endsWith(u"1111"));
    EXPECT_TRUE(authority.checks.isEmpty());  // nothing is read until asked

    // The refusal comes first and the same sheet is asked again, which shows that a dismissed
    // confirmation can be retried.
    authority.answer = FakePolkitAuthority::Answer::dismiss;
    unlock(*sheet);
    EXPECT_TRUE(sheet->numberField()->text().isEmpty());
    EXPECT_EQ(sheet->error(), QStringLiteral("Couldn't confirm it's you. Try again."));

    authority.answer = FakePolkitAuthority::Answer::authorize;
    unlock(*sheet);
    EXPECT_EQ(sheet->numberField()->text(), QStringLiteral("4111111111111111"));
    EXPECT_EQ(sheet->expiryField()->text(), QStringLiteral("12/29"));
    EXPECT_EQ(sheet->cvvField()->text(), QStringLiteral("123"));
    EXPECT_EQ(sheet->cvvField()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(sheet->error());

    // Closing the sheet leaves nothing of them behind.
    sheet->show();
    // Qt sends a hide event only to a widget that was visible, hence the show just before.
    sheet->hide();
    EXPECT_TRUE(sheet->numberField()->text().isEmpty());
    EXPECT_TRUE(sheet->cvvField()->text().isEmpty());
}

TEST_F(SecureCardDetailsSheetTest, FieldsKeepOnlyDigitsAndSaveWaitsForValidDetails)
{
    auto sheet = open();
    sheet->show();
    // The typed text holds 23 digits; separators and the x are dropped and the first 19 stay. The
    // CVV below likewise turns 12a345 into 12345 and stops at 1234.
    QTest::keyClicks(sheet->numberField(), QStringLiteral("4111 1111-1111 1111 2222 333x"));
    EXPECT_EQ(sheet->numberField()->text(), QStringLiteral("4111111111111111222"));
    QTest::keyClicks(sheet->cvvField(), QStringLiteral("12a345"));
    EXPECT_EQ(sheet->cvvField()->text(), QStringLiteral("1234"));
    // Number and CVV are already valid, so month 13 alone holds the save back, and 12/29 releases
    // it.
    QTest::keyClicks(sheet->expiryField(), QStringLiteral("13/29"));
    EXPECT_FALSE(sheet->canSave());
    sheet->expiryField()->setText(QStringLiteral("12/29"));
    EXPECT_TRUE(sheet->canSave());

    sheet->save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->result() == QDialog::Accepted; }, 20000));
    // Reads the keyring directly, so the check needs no confirmation and sees what was really
    // stored.
    const auto item = keyring->read(QStringLiteral("app.pennrook.test.cardDetails"), kAccountKey + QStringLiteral(":c1"));
    ASSERT_TRUE(item && *item);
    EXPECT_TRUE((*item)->contains("4111111111111111222"));
}

TEST_F(SecureCardDetailsSheetTest, CopiesAreConcealedAndALockStopsTheSheetForGood)
{
    auto sheet = open();
    sheet->numberField()->setText(QStringLiteral("4111111111111111"));
    sheet->copyField(sheet->numberField()->text());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("4111111111111111"));
    // Clipboard managers that know this KDE hint keep such an entry out of their history.
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("x-kde-passwordManagerHint")),
              QByteArray("secret"));

    defaults.setBool(AppLock::kEnabledKey, true);
    AppLock enabled{auth, pasteboard, defaults};
    SecureCardDetailsStore lockedCards{keyring, QStringLiteral("app.pennrook.test.cardDetails"), enabled, pasteboard,
                                       [] { return std::optional<QString>(kAccountKey); }};
    SecureCardDetailsSheet locking(*model, *model, card, lockedCards, enabled, pasteboard);
    locking.numberField()->setText(QStringLiteral("4111111111111111"));
    locking.expiryField()->setText(QStringLiteral("12/29"));
    // The CVV is still empty, so number and expiry are enough to save.
    EXPECT_TRUE(locking.canSave());
    // The number copied from the first sheet is still on the clipboard; both sheets share the
    // pasteboard that this lock empties.
    enabled.lock();  // the computer sleeps with the sheet open
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    EXPECT_TRUE(locking.numberField()->text().isEmpty());
    EXPECT_TRUE(locking.expiryField()->text().isEmpty());
    EXPECT_FALSE(locking.canAccess());
    EXPECT_FALSE(locking.canSave());
    // Neither call may revive the locked sheet: the clipboard stays empty and the authority is
    // never asked.
    locking.load();
    locking.copyField(QStringLiteral("4111111111111111"));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    EXPECT_TRUE(authority.checks.isEmpty());
}

}  // namespace secureCardDetailsSheetTest

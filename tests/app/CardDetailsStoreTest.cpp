/*
 * Runs SecureCardDetailsStore against a private Secret Service and a fake polkit authority, so
 * saving, reading and deleting go through a real keyring without touching the user's own. The
 * fixture's store takes its account from activeAccount at call time, and the tests switch accounts
 * by assigning that member. Results are checked twice: by what the store returns, and by reading
 * the keyring directly through item(), which needs no confirmation. The cases cover owner
 * confirmation, foreign or malformed items, the lock, an account change in the middle of a save,
 * and the ways details are deleted.
 */
#include "app/SecureCardDetailsStore.h"
#include "app/PriceEffects.h"
#include "app/AppLock.h"
#include "app/SecureCardPasteboard.h"
#include "platform/AccountGeneration.h"
#include "store/prices/PriceService.h"
#include "support/FakePolkitAuthority.h"
#include "support/PrivateBus.h"
#include "support/PrivateSecretService.h"
#include "support/TempHome.h"

#include <QCoro/QCoroTask>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

namespace cardDetailsStoreTest {

using pennrook::app::AppLock;
using pennrook::app::SecureCardDetailsStore;
using pennrook::app::SecureCardPasteboard;
using pennrook::platform::DeviceOwnerAuth;
using pennrook::platform::LibsecretStore;
using pennrook::platform::ManualTimers;
using pennrook::platform::Pasteboard;
using pennrook::platform::UserDefaults;
using pennrook::model::cards::SecureCardDetails;
using testsupport::FakePolkitAuthority;
using testsupport::PrivateBus;
using Answer = FakePolkitAuthority::Answer;

namespace {

// item() and the store must use this same service name, or the direct look into the keyring would
// find nothing and the checks for absence would pass for the wrong reason.
const QString kService = QStringLiteral("app.pennrook.test.cardDetails");
// Two account keys of equal length that differ in content, so one card id such as "c1" gives two
// separate items.
const QString kAlice = QString(64, u'a');
const QString kBob = QString(64, u'b');

// Details that pass the store's checks. Tests pass another number to tell a second save from the
// first.
SecureCardDetails visa(QString number = QStringLiteral("4111111111111111"))
{
    return SecureCardDetails{std::move(number), QStringLiteral("12/29"), QStringLiteral("123")};
}

// Card details in a real (private) Secret Service, behind a fake polkit authority.
class CardDetailsStoreTest : public testsupport::TempHomeTest {
protected:
    // The buses must be up before the authority can be published. The clipboard belongs to the
    // whole process, so text left by an earlier test is cleared here.
    void SetUp() override
    {
        ASSERT_TRUE(secrets.isReady()) << secrets.error().toStdString();
        ASSERT_TRUE(system.isReady()) << system.error().toStdString();
        ASSERT_TRUE(authority.publish());
        QGuiApplication::clipboard()->clear();
    }
    // What is in the keyring, read past the store (as any other program of the user could).
    std::optional<QByteArray> item(const QString& accountKey, const QString& cardId)
    {
        // itemAccount takes the card id first, the reverse of this helper's order. The outer
        // result says whether the read worked, the inner one whether an item exists, so a failed
        // read is reported as a test failure and not mistaken for a missing item.
        auto data = keyring->read(kService, SecureCardDetailsStore::itemAccount(cardId, accountKey));
        EXPECT_TRUE(data.has_value());
        return data ? *data : std::nullopt;
    }
    bool save(const SecureCardDetails& details, const QString& cardId)
    {
        // Runs the event loop until the coroutine ends. A test that must act in the middle of a
        // save calls store.save itself.
        return QCoro::waitFor(store.save(details, cardId));
    }
    std::optional<SecureCardDetails> read(const QString& cardId) { return QCoro::waitFor(store.read(cardId)); }

    // Members are built in this order and destroyed in reverse: the private services come before
    // the objects that talk to them, and the store, which is handed most of the others, comes
    // last.
    testsupport::PrivateSecretService secrets;
    PrivateBus system{PrivateBus::Kind::system};
    FakePolkitAuthority authority{system.connect(QStringLiteral("polkit"))};
    DeviceOwnerAuth auth{system.connect(QStringLiteral("app"))};
    UserDefaults defaults{home.path() + QStringLiteral("/defaults.json")};
    ManualTimers timers;
    SecureCardPasteboard pasteboard{Pasteboard::general(), timers};
    AppLock lock{auth, pasteboard, defaults};
    std::shared_ptr<LibsecretStore> keyring = std::make_shared<LibsecretStore>();
    // An empty value stands for nobody being signed in.
    std::optional<QString> activeAccount = kAlice;
    SecureCardDetailsStore store{keyring, kService, lock, pasteboard, [this] { return activeAccount; }};
};

}  // namespace

TEST_F(CardDetailsStoreTest, SavesAndUpdatesOneItemAndReadsItOnlyAfterTheOwnerConfirms)
{
    ASSERT_TRUE(save(visa(), QStringLiteral("c1")));
    // The same card id again: the item is replaced, which the stored bytes and the later read both
    // confirm.
    ASSERT_TRUE(save(visa(QStringLiteral("5500000000000004")), QStringLiteral("c1")));
    const auto stored = item(kAlice, QStringLiteral("c1"));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->contains("5500000000000004"));
    EXPECT_EQ(authority.checks.size(), 0);  // saving asks nobody

    const auto details = read(QStringLiteral("c1"));
    ASSERT_TRUE(details);
    EXPECT_EQ(*details, visa(QStringLiteral("5500000000000004")));
    EXPECT_EQ(authority.checks.size(), 1);

    // A dismissed prompt gives no details although the item exists. With authorization back, an id
    // without an item gives none either.
    authority.answer = Answer::dismiss;
    EXPECT_FALSE(read(QStringLiteral("c1")));
    authority.answer = Answer::authorize;
    EXPECT_FALSE(read(QStringLiteral("unknown card")));
}

// Any program of the session can write the item: only details the sheet would have saved are read
// back, so nothing else is ever shown or copied as the card's number.
TEST_F(CardDetailsStoreTest, AnItemWrittenByAnotherProgramIsReadOnlyWhenItHoldsDetailsTheSheetWouldSave)
{
    // The read flag is the expected outcome. In the second case the JSON escape puts a
    // text-direction mark among the digits; in the last, all the known fields are valid and the
    // 2000 extra characters in an unknown field are what makes it too large.
    const struct {
        const char* name;
        QByteArray secret;
        bool read;
    } cases[] = {
        {"as the app writes it", R"({"number":"4111111111111111","expiry":"12/29","cvv":"123"})", true},
        {"a number of letters", R"({"number":"4111\u202e1111111111","expiry":"","cvv":""})", false},
        {"a thirteenth month", R"({"number":"4111111111111111","expiry":"13/29","cvv":""})", false},
        {"no JSON", "4111111111111111", false},
        {"larger than any details",
         QByteArray(R"j({"number":"4111111111111111","expiry":"","cvv":"","x":")j") + QByteArray(2000, 'x') + R"("})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes straight to the keyring, past the checks in save(), and overwrites the same item
        // on each round.
        ASSERT_TRUE(keyring->write(kService, SecureCardDetailsStore::itemAccount(QStringLiteral("c9"), kAlice), c.secret,
                                   QStringLiteral("elsewhere")));
        // The authority approves throughout, as the first case shows, so a refusal comes from the
        // content.
        EXPECT_EQ(read(QStringLiteral("c9")).has_value(), c.read);
    }
}

TEST_F(CardDetailsStoreTest, NothingIsReadOrWrittenWhileLockedOrInvalidOrWithoutAnAccount)
{
    // Saved through the unlocked store, so the failing read below is due to the lock and not to a
    // missing item.
    ASSERT_TRUE(save(visa(), QStringLiteral("c1")));
    defaults.setBool(AppLock::kEnabledKey, true);
    // A second lock, built after the flag is set, and a second store over the same keyring. The
    // fixture's own lock is not locked, which lets the later refusals be tested for their own
    // reasons.
    AppLock enabled{auth, pasteboard, defaults};
    SecureCardDetailsStore locked{keyring, kService, enabled, pasteboard, [this] { return activeAccount; }};
    enabled.lock();
    EXPECT_FALSE(QCoro::waitFor(locked.read(QStringLiteral("c1"))));
    EXPECT_FALSE(QCoro::waitFor(locked.save(visa(), QStringLiteral("c2"))));
    // A locked store refuses before the owner is asked.
    EXPECT_EQ(authority.checks.size(), 0);

    EXPECT_FALSE(save(SecureCardDetails{QStringLiteral("4111"), {}, {}}, QStringLiteral("c3")));
    activeAccount.reset();
    EXPECT_FALSE(save(visa(), QStringLiteral("c4")));
    activeAccount = kAlice;
    // A refused save must also leave nothing behind, whatever it returned.
    EXPECT_FALSE(item(kAlice, QStringLiteral("c2")));
    EXPECT_FALSE(item(kAlice, QStringLiteral("c3")));
}

TEST_F(CardDetailsStoreTest, AnItemCreatedForAnAccountThatWentAwayMeanwhileIsTakenBack)
{
    // The coroutine runs at the call up to its first suspension, so the save is already under way
    // for the old generation when the next line advances it.
    auto saving = store.save(visa(), QStringLiteral("c1"));
    pennrook::platform::advanceAccountGeneration();  // signed out while the keyring wrote
    EXPECT_FALSE(QCoro::waitFor(std::move(saving)));
    EXPECT_FALSE(item(kAlice, QStringLiteral("c1")));

    // An item that was only updated stays as written.
    ASSERT_TRUE(save(visa(), QStringLiteral("c2")));
    auto updating = store.save(visa(QStringLiteral("5500000000000004")), QStringLiteral("c2"));
    pennrook::platform::advanceAccountGeneration();
    // The save still reports failure, yet the item is kept: taking it back would also lose the
    // details stored for c2 before.
    EXPECT_FALSE(QCoro::waitFor(std::move(updating)));
    ASSERT_TRUE(item(kAlice, QStringLiteral("c2")));
}

TEST_F(CardDetailsStoreTest, SwitchingOffDeletesEveryCardOfEveryAccountAndTheCopiedNumber)
{
    ASSERT_TRUE(save(visa(), QStringLiteral("c1")));
    ASSERT_TRUE(save(visa(), QStringLiteral("c2")));
    activeAccount = kBob;
    ASSERT_TRUE(save(visa(), QStringLiteral("c1")));
    // An item under another service in the same keyring, to show that the deletion keeps to its
    // own service.
    ASSERT_TRUE(keyring->write(QStringLiteral("app.pennrook.test.session"), QStringLiteral("sessionToken"), "t",
                               QStringLiteral("session")));
    pasteboard.copy(QStringLiteral("4111111111111111"));

    store.setFeatureEnabled(defaults, false, /*isDemo*/ true);  // demonstration mode deletes nothing
    EXPECT_TRUE(item(kAlice, QStringLiteral("c1")));
    store.setFeatureEnabled(defaults, false, false);
    EXPECT_EQ(defaults.boolValue(SecureCardDetailsStore::kEnabledKey), false);
    // kBob is the active account here, so kAlice's items go without her being signed in.
    EXPECT_FALSE(item(kAlice, QStringLiteral("c1")));
    EXPECT_FALSE(item(kAlice, QStringLiteral("c2")));
    EXPECT_FALSE(item(kBob, QStringLiteral("c1")));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    // Only the card details: the sign-in stays.
    const auto session = keyring->read(QStringLiteral("app.pennrook.test.session"), QStringLiteral("sessionToken"));
    ASSERT_TRUE(session && *session);
}

TEST_F(CardDetailsStoreTest, ADeletedCardTakesItsItemOfThatAccountOnly)
{
    ASSERT_TRUE(save(visa(), QStringLiteral("c1")));
    activeAccount = kBob;
    ASSERT_TRUE(save(visa(), QStringLiteral("c1")));
    // The account is passed explicitly: kBob is active, and his item with the same card id must
    // survive.
    store.remove(QStringLiteral("c1"), kAlice);
    EXPECT_FALSE(item(kAlice, QStringLiteral("c1")));
    EXPECT_TRUE(item(kBob, QStringLiteral("c1")));
}

TEST_F(CardDetailsStoreTest, TheRunningAppsDeletedCardTakesItsDetailsOutOfTheKeyring)
{
    ASSERT_TRUE(save(visa(), QStringLiteral("c1")));
    ASSERT_TRUE(save(visa(), QStringLiteral("c2")));
    pennrook::app::OutsideEffects effects = pennrook::app::OutsideEffects::none();
    bool pricesAsked = false;
    // The return type is spelled out because a lambda would otherwise return the service by value.
    pennrook::app::useDesktopEffects(effects, store, [&pricesAsked]() -> pennrook::store::PriceService& {
        pricesAsked = true;
        return pennrook::store::PriceService::shared();
    });
    effects.deleteSecureCardDetails(QStringLiteral("c1"), kAlice);
    EXPECT_FALSE(item(kAlice, QStringLiteral("c1")));
    EXPECT_TRUE(item(kAlice, QStringLiteral("c2")));
    EXPECT_FALSE(pricesAsked);  // the price service is made on first use, not at start
}

}  // namespace cardDetailsStoreTest

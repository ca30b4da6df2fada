// A reminder's click handed over by the agent to an application it has just started, and a link
// given to the program as it starts, against the development server: each waits through the
// session check, the load and the lock, then does what it asks; what cannot be done is said. Each test starts a fresh session and model over Ann's account
// (her token in the keyring, her document on the server), as a new process would.
#include "AppModelTestSupport.h"

#include "app/OpeningHandOver.h"
#include "interface/WindowNavigation.h"
#include "model/bills/BillDueDates.h"
#include "server/LocalAccountStorage.h"

#include <QtTest/QSignalSpy>

namespace openingHandOverTest {

using namespace apptest;
using namespace pennrook;
using app::NotificationRoute;
using app::OpeningHandOver;
using app::ReminderNotice;
using Kind = NotificationRoute::Kind;

namespace {

const model::calendar::Clock kMarch10 =
    model::calendar::Clock::fixed(QDateTime(QDate(2025, 3, 10), QTime(9, 0), QTimeZone::utc()), QTimeZone::utc());

model::Bill rent()
{
    model::Bill b;
    b.id = QStringLiteral("rent");
    b.name = QStringLiteral("Rent");
    b.category = QStringLiteral("housing");
    b.amount = 4'735'700;
    b.dueDay = 14;
    return b;
}

class OpeningHandOverTest : public AppModelTest {
protected:
    void SetUp() override
    {
        AppModelTest::SetUp();
        store::AppDataStore::Change withRent = [](const model::AppData& d) { return d.withBills({rent()}); };
        ASSERT_TRUE(run(model->applyChange(std::move(withRent))));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !store().isSaving() && !store().hasPendingChanges(); }, 15000));
        account = server::LocalAccountStorage::activeAccountKey().value_or(QString());
        ASSERT_FALSE(account.isEmpty());
        closeAndStartAgain();
    }

    // The application is closed: the next one starts from the keyring and the server.
    void closeAndStartAgain()
    {
        model.reset();
        ASSERT_TRUE(QTest::qWaitFor([] { return app::AppModel::retiringStores() == 0; }, 15000));
        session = std::make_unique<server::SessionStore>(*client);
        model = std::make_unique<app::AppModel>(*client, *session, effects);
        model->setClockForTesting(kMarch10);
        model->setLockEnabled(true);
        handOver = &model->openings();
    }

    // What the main window does when it first appears: lock, check the session, bind.
    void startUp()
    {
        model->lockApp();
        run(session->checkSession());
        model->bindAccount();
    }
    bool rentPaidHere() const
    {
        if (!model->store() || !model->store()->state()) return false;
        const model::AppData& d = *model->store()->state();
        if (d.bills.isEmpty()) return false;
        const model::Bill& b = d.bills.first();
        return b.paidPeriods && b.paidPeriods->contains(model::calendar::dayKey(model::bills::currentDueDate(b, kMarch10)));
    }
    bool rentPaidOnTheServer()
    {
        OtherAccount laptop(server.baseUrl(), QStringLiteral("ann@example.com"));
        const auto reply = laptop.call("GET", QStringLiteral("/api/sync"));
        const auto* state = reply.as_object().if_contains("state");
        if (!state || !state->is_object()) return false;
        for (const auto& b : state->as_object().at("bills").as_array())
            if (const auto* periods = b.as_object().if_contains("paidPeriods"))
                for (const auto& p : periods->as_array())
                    if (p.as_string() == "2025-03-14") return true;
        return false;
    }

    QString account;
    OpeningHandOver* handOver = nullptr;
};

}  // namespace

TEST_F(OpeningHandOverTest, MarkAsPaidWaitsThroughTheCheckTheLoadAndTheLockThenMarksAndReachesTheServer)
{
    QSignalSpy settled(handOver, &OpeningHandOver::settled);
    handOver->add(account, NotificationRoute{Kind::markPaid, QStringLiteral("bill:rent")});
    QTest::qWait(50);
    EXPECT_EQ(handOver->waiting(), 1) << "while the session is checked";

    startUp();
    ASSERT_TRUE(model->isLocked());
    run(awaitBinding());
    QTest::qWait(100);
    EXPECT_TRUE(settled.isEmpty()) << "while locked";
    EXPECT_EQ(handOver->waiting(), 1);
    ASSERT_TRUE(model->store() && model->store()->state()) << "the document is loaded meanwhile";
    EXPECT_FALSE(rentPaidHere());

    model->setLocked(false);
    ASSERT_TRUE(settled.wait(15000));
    EXPECT_TRUE(rentPaidHere());
    EXPECT_EQ(model->page(), app::Page::bills);
    EXPECT_EQ(model->reminderNotice(), std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store().isSaving() && !store().hasPendingChanges(); }, 15000));
    EXPECT_TRUE(rentPaidOnTheServer());

    // Once the application can edit, a click acts at its turn; one on the notification itself shows
    // its place.
    model->setPage(app::Page::creditCards);
    const qsizetype before = settled.size();
    handOver->add(account, NotificationRoute{Kind::bills, {}});
    EXPECT_EQ(settled.size(), before + 1) << "at once";
    EXPECT_EQ(model->page(), app::Page::bills);
}

TEST_F(OpeningHandOverTest, WhatCannotBeMarkedIsSaidAndNothingChanges)
{
    const struct Case {
        const char* what;
        bool signedOut;
        bool otherAccount;
        const char* pay;
        const char* notice;
    } cases[] = {
        {"another account's reminder", false, true, "bill:rent", "mac.reminderNotMarkedOtherAccount"},
        {"a bill deleted meanwhile", false, false, "bill:gone", "mac.reminderNotMarkedGone"},
        {"a card deleted meanwhile", false, false, "card:gone", "mac.reminderNotMarkedGone"},
        {"nobody signed in any more", true, false, "bill:rent", "mac.reminderNotMarkedSignedOut"},  // last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.signedOut) {
            // The click starts the application anew, and its session is no longer accepted.
            closeAndStartAgain();
            keychain.hold().save(QStringLiteral("revoked-token"), platform::SessionKeychain::kSessionToken);
        }
        QSignalSpy settled(handOver, &OpeningHandOver::settled);
        handOver->add(c.otherAccount ? QStringLiteral("someone-else") : account,
                      NotificationRoute{Kind::markPaid, QString::fromLatin1(c.pay)});
        startUp();
        model->setLocked(false);
        // After the first case the application runs, and the click is settled as it comes.
        ASSERT_TRUE(settled.size() > 0 || settled.wait(15000));
        EXPECT_EQ(model->reminderNotice(), std::optional(ReminderNotice{QString::fromLatin1(c.notice), QString()}));
        EXPECT_FALSE(rentPaidHere());
        EXPECT_EQ(handOver->waiting(), 0);
        if (c.signedOut) break;  // the last case: the account is gone from this computer
        model->setReminderNotice(std::nullopt);
    }
}

// A click on the notification itself for an account that is not signed in leaves the window as it
// is: only "Mark as Paid" has something to say.
TEST_F(OpeningHandOverTest, AClickOnTheNotificationOfAnotherAccountSaysNothing)
{
    QSignalSpy settled(handOver, &OpeningHandOver::settled);
    handOver->add(QStringLiteral("someone-else"), NotificationRoute{Kind::installment, QStringLiteral("phone")});
    startUp();
    model->setLocked(false);
    ASSERT_TRUE(settled.wait(15000));
    EXPECT_EQ(model->reminderNotice(), std::nullopt);
    EXPECT_NE(model->page(), app::Page::installments);
}

// A link the program was started with (a widget's, or xdg-open of one) takes the reminders' path: it
// opens its page once the session is checked, the account loaded and the lock opened, however
// long that takes; with no account to open, it is dropped and nothing is said.
TEST_F(OpeningHandOverTest, ALinkGivenAtTheStartOpensItsPageOnceTheAccountCanBeShown)
{
    const struct Case {
        const char* link;
        bool signedOut;
        app::Page page;
    } cases[] = {
        {"pennrook-widget://open/bills", false, app::Page::bills},
        {"pennrook-widget://budget", false, app::Page::budget},
        {"pennrook-widget://open/bills", true, app::Page::creditCards},  // last: the account is gone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        if (c.signedOut) keychain.hold().save(QStringLiteral("revoked-token"), platform::SessionKeychain::kSessionToken);
        model->setPage(app::Page::creditCards);
        QSignalSpy settled(handOver, &OpeningHandOver::settled);
        model->openArguments({QStringLiteral("--some-option"), QString::fromLatin1(c.link)});
        EXPECT_EQ(handOver->waiting(), 1) << "before the session is checked";
        startUp();
        if (!c.signedOut) {
            run(awaitBinding());
            QTest::qWait(100);
            EXPECT_EQ(handOver->waiting(), 1) << "while locked";
            EXPECT_EQ(model->page(), app::Page::creditCards);
            model->setLocked(false);
        }
        ASSERT_TRUE(settled.size() > 0 || settled.wait(15000));
        EXPECT_EQ(model->page(), c.page);
        EXPECT_EQ(model->reminderNotice(), std::nullopt);
        EXPECT_EQ(handOver->waiting(), 0);
        if (c.signedOut) break;
        closeAndStartAgain();
    }
}

TEST(OpeningHandOverNames, APayableKeyNamesItsBillOrCardAndNothingElse)
{
    model::AppData d;
    d.bills = {rent()};
    model::CreditLine visa;
    visa.id = QStringLiteral("visa");
    visa.bankName = QStringLiteral("BCA");
    visa.productName = QStringLiteral("Visa");
    d.creditLines = {visa};
    const struct {
        const char* key;
        std::optional<QString> name;
    } cases[] = {
        {"bill:rent", QStringLiteral("Rent")}, {"card:visa", QStringLiteral("BCA Visa")}, {"bill:visa", std::nullopt},
        {"card:rent", std::nullopt},           {"installment:rent", std::nullopt},         {"rent", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(OpeningHandOver::payableName(d, QString::fromLatin1(c.key)), c.name) << c.key;
}

}  // namespace openingHandOverTest

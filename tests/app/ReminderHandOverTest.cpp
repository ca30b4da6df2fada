// A reminder's click handed over by the agent to an application it has just started, against the
// development server: it waits through the session check, the load and the lock, then does what it
// asks; what cannot be done is said. Each test starts a fresh session and model over Ann's account
// (her token in the keyring, her document on the server), as a new process would.
#include "AppModelTestSupport.h"

#include "app/ReminderHandOver.h"
#include "model/bills/BillDueDates.h"
#include "server/LocalAccountStorage.h"

#include <QtTest/QSignalSpy>

namespace reminderHandOverTest {

using namespace apptest;
using namespace pennrook;
using app::NotificationRoute;
using app::ReminderHandOver;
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

class ReminderHandOverTest : public AppModelTest {
protected:
    void SetUp() override
    {
        AppModelTest::SetUp();
        store::AppDataStore::Change withRent = [](const model::AppData& d) { return d.withBills({rent()}); };
        ASSERT_TRUE(run(model->applyChange(std::move(withRent))));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !store().isSaving() && !store().hasPendingChanges(); }, 15000));
        account = server::LocalAccountStorage::activeAccountKey().value_or(QString());
        ASSERT_FALSE(account.isEmpty());
        // The application is closed: the next one starts from the keyring and the server.
        model.reset();
        ASSERT_TRUE(QTest::qWaitFor([] { return app::AppModel::retiringStores() == 0; }, 15000));
        session = std::make_unique<server::SessionStore>(*client);
        model = std::make_unique<app::AppModel>(*client, *session, effects);
        model->setClockForTesting(kMarch10);
        model->setLockEnabled(true);
        handOver = std::make_unique<ReminderHandOver>(*model, [this] {
            return server::LocalAccountStorage::activeAccountKey().value_or(QString());
        });
    }
    void TearDown() override
    {
        handOver.reset();
        AppModelTest::TearDown();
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
    std::unique_ptr<ReminderHandOver> handOver;
};

}  // namespace

TEST_F(ReminderHandOverTest, MarkAsPaidWaitsThroughTheCheckTheLoadAndTheLockThenMarksAndReachesTheServer)
{
    QSignalSpy settled(handOver.get(), &ReminderHandOver::settled);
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
    handOver->add(account, NotificationRoute{Kind::bills, {}});
    ASSERT_TRUE(settled.wait(15000));
    EXPECT_EQ(model->page(), app::Page::bills);
}

TEST_F(ReminderHandOverTest, WhatCannotBeMarkedIsSaidAndNothingChanges)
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
        if (c.signedOut) keychain.hold().save(QStringLiteral("revoked-token"), platform::SessionKeychain::kSessionToken);
        QSignalSpy settled(handOver.get(), &ReminderHandOver::settled);
        handOver->add(c.otherAccount ? QStringLiteral("someone-else") : account,
                      NotificationRoute{Kind::markPaid, QString::fromLatin1(c.pay)});
        startUp();
        model->setLocked(false);
        ASSERT_TRUE(settled.wait(15000));
        EXPECT_EQ(model->reminderNotice(), std::optional(ReminderNotice{QString::fromLatin1(c.notice), QString()}));
        EXPECT_FALSE(rentPaidHere());
        EXPECT_EQ(handOver->waiting(), 0);
        if (c.signedOut) break;  // the last case: the account is gone from this computer
        model->setReminderNotice(std::nullopt);
    }
}

// A click on the notification itself for an account that is not signed in leaves the window as it
// is: only "Mark as Paid" has something to say.
TEST_F(ReminderHandOverTest, AClickOnTheNotificationOfAnotherAccountSaysNothing)
{
    QSignalSpy settled(handOver.get(), &ReminderHandOver::settled);
    handOver->add(QStringLiteral("someone-else"), NotificationRoute{Kind::installment, QStringLiteral("phone")});
    startUp();
    model->setLocked(false);
    ASSERT_TRUE(settled.wait(15000));
    EXPECT_EQ(model->reminderNotice(), std::nullopt);
    EXPECT_NE(model->page(), app::Page::installments);
}

TEST(ReminderHandOverNames, APayableKeyNamesItsBillOrCardAndNothingElse)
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
    for (const auto& c : cases) EXPECT_EQ(ReminderHandOver::payableName(d, QString::fromLatin1(c.key)), c.name) << c.key;
}

}  // namespace reminderHandOverTest

/*
 * Sends edits through the application model and checks the reply of each call as well as the
 * document that the store then holds. The fixture builds on the shared model test base and fixes
 * the clock at 1 March 2025, so payment periods and time stamps are known in advance. A test hands
 * a task to `run`, which gives back its result, and then reads `store().state()` afresh. The lock
 * and demonstration switches are state on the model that later calls in the same test still see,
 * so their order matters.
 */
#include "AppModelTestSupport.h"

#include "model/bills/BillPayments.h"
#include "model/goals/GoalChanges.h"
#include "model/rewards/RewardRedemptions.h"

namespace appModelChangesTest {

using namespace apptest;
using pennrook::model::AppData;

namespace {

// The due day of 5 together with the fixture's clock puts the current payment in period
// 2025-03-05, which the payment test relies on.
pennrook::model::Bill bill(const char* id)
{
    pennrook::model::Bill b;
    b.id = QString::fromUtf8(id);
    b.name = b.id;
    b.category = QStringLiteral("utilities");
    b.amount = 100;
    b.dueDay = 5;
    return b;
}

class AppModelChanges : public AppModelTest {
protected:
    void SetUp() override
    {
        AppModelTest::SetUp();
        // The clock is set on the model, so the base `SetUp` has to run first. Time stamps taken
        // from this clock read 2025-03-01T12:00:00Z.
        model->setClockForTesting(pennrook::model::calendar::Clock::atDay(QDate(2025, 3, 1)));
    }
};

}  // namespace

TEST_F(AppModelChanges, NothingChangesWhileLockedAndDemonstrationDataStayInMemory)
{
    model->setLocked(true);
    EXPECT_FALSE(model->canEdit());
    EXPECT_FALSE(run(model->saveBill(bill("b1"))));
    EXPECT_TRUE(store().state()->bills.isEmpty());

    model->setLocked(false);
    model->setDemo(true);
    EXPECT_TRUE(run(model->saveBill(bill("demo"))));
    EXPECT_EQ(store().state()->bills.size(), 1);
    // The demo bill is in the state but is not queued as a pending change. Both checks are needed
    // to tell an edit kept in memory from one that was refused.
    EXPECT_FALSE(store().hasPendingChanges());
}

TEST_F(AppModelChanges, ALockClosedWhileChangesWaitStopsEveryOneNotYetApplied)
{
    // Six bills and a reminder's "Mark as Paid" wait in the queue at once; the lock closes as the
    // third bill lands.
    QObject context;
    QObject::connect(&store(), &pennrook::app::DocumentView::mutationGenerationChanged, &context, [&] {
        // This runs inside the signal for the third bill, so the lock is already closed when the
        // fourth change gets its turn.
        if (store().state()->bills.size() == 3) model->setLocked(true);
    });
    // QCoro tasks start when they are called, so all seven are under way before the first result
    // is awaited. Awaiting each one inside the loop would leave nothing waiting for the lock to
    // stop.
    std::vector<QCoro::Task<bool>> queued;
    for (const char* id : {"b1", "b2", "b3", "b4", "b5", "b6"}) queued.push_back(model->saveBill(bill(id)));
    queued.push_back(model->markItemPaid(QStringLiteral("bill:b1")));
    QList<bool> applied;
    for (auto& change : queued) applied.append(run(std::move(change)));
    // Results stand in the order of queuing: b1 to b3 applied, b4 to b6 and the payment refused.
    EXPECT_EQ(applied, (QList<bool>{true, true, true, false, false, false, false}));
    EXPECT_EQ(store().state()->bills.size(), 3);
    // Bill b1 did land before the lock, so the unset `paidPeriods` shows that the payment was
    // stopped by the lock and not by a missing bill.
    EXPECT_FALSE(store().state()->bills.first().paidPeriods);
    EXPECT_FALSE(store().saveError());

    model->setLocked(false);
    // The same call succeeds once the lock is open, and a refused change is not retried by itself.
    EXPECT_TRUE(run(model->markItemPaid(QStringLiteral("bill:b1"))));
}

TEST_F(AppModelChanges, ABillPaymentMarksThePeriodWithItsRecordAndASecondUseUnmarksIt)
{
    ASSERT_TRUE(run(model->saveBill(bill("b1"))));
    const QString period = QStringLiteral("2025-03-05");
    ASSERT_TRUE(run(model->recordBillPayment(bill("b1"))));
    // This reference serves the checks up to the next change. After the second payment call the
    // state is fetched again.
    const auto& paid = *store().state();
    EXPECT_TRUE(paid.bills.first().paidPeriods.value_or(QList<QString>()).contains(period));
    auto hasRecord = [](const AppData& d) {
        // The record's id is built from the bill's id and the period, which lets the second use
        // find the very entry that the first one added.
        for (const auto& e : d.spendingEntries)
            if (e.id == QStringLiteral("bill-b1-2025-03-05")) return true;
        return false;
    };
    EXPECT_TRUE(hasRecord(paid));

    // The bill is passed as now stored, with its paid period, and the same call takes back both
    // the mark and the spending record.
    ASSERT_TRUE(run(model->recordBillPayment(store().state()->bills.first())));
    EXPECT_FALSE(store().state()->bills.first().paidPeriods.value_or(QList<QString>()).contains(period));
    EXPECT_FALSE(hasRecord(*store().state()));
}

TEST_F(AppModelChanges, CategoriesCountAgainAndALoyaltyBalanceIsNeverNegative)
{
    using pennrook::model::SpendingType;
    ASSERT_TRUE(run(model->setCategoryCounted(QStringLiteral("food"), SpendingType::expense, false)));
    ASSERT_TRUE(run(model->setCategoryCounted(QStringLiteral("fun"), SpendingType::expense, false)));
    ASSERT_TRUE(run(model->setCategoryCounted(QStringLiteral("food"), SpendingType::expense, false)));
    // Excluding "food" a second time does not duplicate it but moves it to the end: food, fun
    // becomes fun, food.
    EXPECT_EQ(store().state()->excludedCategories->expense, (QList<QString>{QStringLiteral("fun"), QStringLiteral("food")}));
    ASSERT_TRUE(run(model->countCategoriesAgain({QStringLiteral("fun"), QStringLiteral("food")}, SpendingType::expense)));
    EXPECT_TRUE(store().state()->excludedCategories->expense.isEmpty());

    ASSERT_TRUE(run(model->setLoyaltyBalance(QStringLiteral("krisflyer"), -5)));
    // The -5 is stored as 0. A programme without a record reads as 0 too, so the deletion below
    // checks the list of records itself.
    EXPECT_EQ(pennrook::model::rewards::loyaltyBalance(store().state()->rewardRedemptions,
                                                                 QStringLiteral("krisflyer")),
              0.0);
    ASSERT_TRUE(run(model->deleteLoyaltyBalance(QStringLiteral("krisflyer"))));
    EXPECT_TRUE(store().state()->rewardRedemptions.isEmpty());
}

TEST_F(AppModelChanges, SeveralLoyaltyBalancesAreOneChange)
{
    using pennrook::model::rewards::loyaltyBalance;
    const auto balance = [&](const char* id) {
        return loyaltyBalance(store().state()->rewardRedemptions, QString::fromUtf8(id));
    };
    // What one change moves the document's revision by.
    const qint64 start = store().stateRevision();
    ASSERT_TRUE(run(model->setLoyaltyBalance(QStringLiteral("skywards"), 1)));
    // The step is measured and not assumed, so the test holds whatever amount a single change adds
    // to the revision.
    const qint64 oneChange = store().stateRevision() - start;

    const qint64 before = store().stateRevision();
    ASSERT_TRUE(run(model->setLoyaltyBalances({{QStringLiteral("garudamiles"), 12'000.5},
                                               {QStringLiteral("hilton_honors"), -3},
                                               {QStringLiteral("krisflyer"), 40'000}})));
    // Three balances written one by one would move the revision by three such steps.
    EXPECT_EQ(store().stateRevision() - before, oneChange);
    EXPECT_EQ(balance("garudamiles"), 12'000.5);
    EXPECT_EQ(balance("hilton_honors"), 0.0);
    EXPECT_EQ(balance("krisflyer"), 40'000.0);
    const auto& records = store().state()->rewardRedemptions;
    // Skywards from before plus the three new ones makes four, so the balance raised from -3 to 0
    // has a record as well.
    ASSERT_EQ(records.size(), 4);
    // The clock stands still, so an id made from the time alone would be the same for records
    // written together.
    EXPECT_NE(records[1].id, records[2].id);

    // Refused as a whole: not one of them is written.
    model->setLocked(true);
    EXPECT_FALSE(run(model->setLoyaltyBalances({{QStringLiteral("avios"), 10}, {QStringLiteral("krisflyer"), 1}})));
    EXPECT_EQ(balance("avios"), 0.0);
    EXPECT_EQ(balance("krisflyer"), 40'000.0);
}

TEST_F(AppModelChanges, DeletingAMortgageTakesItsPaymentRecordsAlong)
{
    pennrook::model::Mortgage mortgage;
    mortgage.id = QStringLiteral("home");
    mortgage.propertyName = QStringLiteral("Home");
    mortgage.bankName = QStringLiteral("Bank");
    mortgage.tenorMonths = 120;
    mortgage.dueDay = 5;
    auto change = [mortgage](const AppData& d) {
        // `other` copies every field and then gets its own id, so the id is all that can decide
        // which entry goes.
        pennrook::model::SpendingEntry payment, other;
        payment.id = QStringLiteral("mortgage-home-m2");
        payment.category = QStringLiteral("mortgage_payment");
        payment.date = QStringLiteral("2025-02-05");
        other = payment;
        // "mortgage-homestead-m2" also begins with "mortgage-home". Matching without the dash
        // after the mortgage's id would delete this entry too.
        other.id = QStringLiteral("mortgage-homestead-m2");
        return d.withMortgages({mortgage}).withSpendingEntries({payment, other});
    };
    ASSERT_TRUE(run(model->applyChange(change))) << store().saveError().value_or(QString()).toStdString();
    ASSERT_TRUE(run(model->deleteMortgage(mortgage)));
    EXPECT_TRUE(store().state()->mortgages.isEmpty());
    ASSERT_EQ(store().state()->spendingEntries.size(), 1);
    EXPECT_EQ(store().state()->spendingEntries.first().id, QStringLiteral("mortgage-homestead-m2"));
}

// The data store checks that its session is still current at every step of a save and its push:
// those checks are answered from memory, not from the keyring.
TEST_F(AppModelChanges, ASaveAndItsPushAskTheKeyringNothing)
{
    // Calls made during set-up are dropped from the count, leaving those of the three saves and
    // their pushes.
    keyring->resetCounts();
    for (const char* id : {"b1", "b2", "b3"}) {
        ASSERT_TRUE(run(model->saveBill(bill(id))));
        // Waiting inside the loop gives each bill a push of its own instead of one push for all
        // three.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !store().isSaving() && !store().hasPendingChanges(); }, 15000));
    }
    EXPECT_FALSE(store().saveError());
    EXPECT_EQ(keyring->calls(), 0);
}


TEST_F(AppModelChanges, GoalMoneyThatNoLongerFitsIsReportedNotAppliedAndChangesNothing)
{
    using pennrook::model::GoalEntryKind;
    pennrook::model::Goal goal;
    goal.id = QStringLiteral("g1");
    goal.name = QStringLiteral("Trip");
    goal.targetAmount = 1000;
    goal.currentAmount = 300;
    goal.createdAt = QStringLiteral("2025-02-28T20:00:00Z");
    ASSERT_TRUE(run(model->saveGoal(goal)));
    // A copy, not a reference, so that the comparison further down is with the document as it was
    // before the refused calls.
    const AppData before = *store().state();

    // The amount fell below what the sheet showed when Save was pressed.
    const pennrook::app::RecordSaveResult tooMuch =
        run(model->recordGoalMoney({QStringLiteral("g1"), GoalEntryKind::take, 300.01, QStringLiteral("2025-03-01"), {}}));
    // 300.01 is one hundredth more than the 300 saved in the goal. The reply says not saved and
    // gives no refusal, which sets it apart from the deleted goal below.
    EXPECT_FALSE(tooMuch.saved);
    EXPECT_FALSE(tooMuch.refusal);
    // The goal deleted meanwhile: refused as deleted.
    const pennrook::app::RecordSaveResult gone =
        run(model->recordGoalMoney({QStringLiteral("gone"), GoalEntryKind::add, 1, QStringLiteral("2025-03-01"), {}}));
    EXPECT_FALSE(gone.saved);
    EXPECT_EQ(gone.refusal, pennrook::model::SaveOverRecordError::recordDeleted);
    EXPECT_EQ(*store().state(), before);

    ASSERT_TRUE(run(model->recordGoalMoney({QStringLiteral("g1"), GoalEntryKind::take, 300, QStringLiteral("2025-03-01"), {}})).saved);
    const pennrook::model::Goal& taken = store().state()->goals.first();
    // Taking exactly the whole amount is allowed: 300 - 300 leaves 0.
    EXPECT_EQ(taken.currentAmount, 0.0);
    ASSERT_EQ(taken.history->size(), 2);
    EXPECT_EQ(taken.history->at(1).createdAt, QStringLiteral("2025-03-01T12:00:00Z"));

    // Deleting the withdrawal at index 1 gives its money back, so the goal returns from 0 to 300.
    ASSERT_TRUE(run(model->deleteGoalEntry(QStringLiteral("g1"), taken.history->at(1).id)));
    EXPECT_EQ(store().state()->goals.first().currentAmount, 300.0);
}

TEST_F(AppModelChanges, SavingAnAssetAddsItAtTheEndOrReplacesItInPlaceAndRespectsTheLock)
{
    const auto asset = [](const char* id, double value) {
        pennrook::model::Asset a;
        a.id = QString::fromUtf8(id);
        a.name = a.id;
        a.category = QStringLiteral("savings");
        a.value = value;
        a.updatedAt = QStringLiteral("2025-03-01T12:00:00Z");
        return a;
    };
    ASSERT_TRUE(run(model->saveAsset(asset("a", 1))));
    ASSERT_TRUE(run(model->saveAsset(asset("b", 2))));
    // The id "a" is already present, so its value goes from 1 to 3 at index 0 and "b" stays at
    // index 1.
    ASSERT_TRUE(run(model->saveAsset(asset("a", 3))));
    const auto& assets = store().state()->assets;
    ASSERT_EQ(assets.size(), 2);
    EXPECT_EQ(assets[0].id, QStringLiteral("a"));
    EXPECT_EQ(assets[0].value, 3.0);
    EXPECT_EQ(assets[1].id, QStringLiteral("b"));

    model->setLocked(true);
    EXPECT_FALSE(run(model->saveAsset(asset("c", 4))));
    EXPECT_EQ(store().state()->assets.size(), 2);
}

}  // namespace appModelChangesTest

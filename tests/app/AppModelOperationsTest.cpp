// The operations through which screens change the document, against the development server: the
// frame's outcomes (lock, demonstration, sign-out while waiting, order, size) and what each
// operation hands to it.
#include "AppModelTestSupport.h"

#include "model/transactions/CardTransactionChanges.h"
#include "platform/AccountGeneration.h"
#include "platform/FifoAsyncLock.h"
#include "platform/UserDefaults.h"
#include "store/CacheFile.h"

#include <QtCore/QFile>

namespace appModelOperationsTest {

using namespace apptest;
using namespace pennrook;
using model::AppData;

namespace {

// The id doubles as the name. Due day 5 lies before the fixture's clock, 10 March 2025, yet paying
// such a bill marks the period 2025-03-05, not one in April.
model::Bill bill(const char* id)
{
    model::Bill b;
    b.id = QString::fromUtf8(id);
    b.name = b.id;
    b.category = QStringLiteral("utilities");
    b.amount = 100;
    b.dueDay = 5;
    return b;
}

// Due day 15 lies after the fixture's clock, so on 10 March the open period is 2025-03-15. The
// product name equals the id, which is how "Payment to Bank A" comes about. An id that is not in
// the wallet, such as "gone", plays a record deleted while its screen was open.
model::CreditLine card(const char* id, model::CreditLineType type = model::CreditLineType::creditCard)
{
    model::CreditLine l;
    l.id = QString::fromUtf8(id);
    l.type = type;
    l.bankName = QStringLiteral("Bank");
    l.productName = l.id;
    l.dueDay = 15;
    l.createdAt = QStringLiteral("2025-01-01T00:00:00Z");
    return l;
}

// Wraps the wait in a task that run() can drive. The lock stays taken for as long as the caller
// keeps the returned Hold, so operations started meanwhile queue behind it until release().
QCoro::Task<platform::FifoAsyncLock::Hold> holdCommitLock(store::AppDataStore& store)
{
    co_return co_await store.acquireCommit();
}

// Keeps the document's order, so a comparison also checks the order in which changes were applied.
QStringList billIds(const AppData& d)
{
    QStringList ids;
    for (const auto& b : d.bills) ids << b.id;
    return ids;
}

// The pointer leads into the document passed in, so it must be used before the next operation
// replaces that document. It is null for an unknown id, and callers that dereference it directly
// rely on the line being there.
const model::CreditLine* lineOf(const AppData& d, const QString& id)
{
    for (const auto& l : d.creditLines)
        if (l.id == id) return &l;
    return nullptr;
}

// Every test starts signed in, with the clock fixed at 10 March 2025 and a wallet of A, B and D
// but no bills. Expected dates and list contents further down depend on this.
class AppModelOperations : public AppModelTest {
protected:
    void SetUp() override
    {
        AppModelTest::SetUp();
        model->setClockForTesting(day(10));
        // Two cards and a debit line to pay from.
        store::AppDataStore::Change wallet = [](const AppData& d) {
            // The change gets the document as const and returns a new one with the lines replaced.
            return d.withCreditLines({card("A"), card("B"), card("D", model::CreditLineType::debitCard)});
        };
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // without its wallet.
        ASSERT_TRUE(run(model->applyChange(std::move(wallet))));
    }
    static model::calendar::Clock day(int d)
    {
        // The moment and the zone are both UTC, so the machine's own time zone cannot shift the
        // day: day(10) reads as 2025-03-10T09:00:00Z everywhere.
        return model::calendar::Clock::fixed(QDateTime(QDate(2025, 3, d), QTime(9, 0), QTimeZone::utc()), QTimeZone::utc());
    }
    // Gives the raw bytes, so even a rewrite that differs only in layout shows up. A file that
    // cannot be opened reads as empty.
    QByteArray cacheBytes()
    {
        QFile f(store().cacheFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The document the server holds for Ann, read by a second computer of hers.
    boost::json::value serverDocument()
    {
        OtherAccount laptop(server.baseUrl(), QStringLiteral("ann@example.com"));
        return laptop.call("GET", QStringLiteral("/api/sync"));
    }
    // A reply without a state, with a null one, or without a bill list counts as not having the
    // bill. Any other unexpected shape throws and fails the test.
    static bool serverHasBill(const boost::json::value& reply, const char* id)
    {
        const auto* state = reply.as_object().if_contains("state");
        if (!state || !state->is_object()) return false;
        const auto* bills = state->as_object().if_contains("bills");
        if (!bills) return false;
        for (const auto& b : bills->as_array())
            if (b.as_object().at("id").as_string() == id) return true;
        return false;
    }
};

}  // namespace

TEST_F(AppModelOperations, WhileLockedNothingChangesAndNothingIsSaid)
{
    // A copy, since the state it is compared with later is read from the store again.
    const AppData before = *store().state();
    model->setLocked(true);
    EXPECT_FALSE(run(model->saveBill(bill("b1"))));
    EXPECT_FALSE(run(model->payCardBill(card("A"), std::nullopt, 10, QString())));
    // Without the lock, deleting an unknown transaction from A answers true, so the false here can
    // only come from the lock.
    EXPECT_FALSE(run(model->deleteCardTransaction(QStringLiteral("x"), QStringLiteral("A"))));
    EXPECT_EQ(*store().state(), before);
    EXPECT_FALSE(store().saveError());

    // Demonstration data ignore the lock.
    model->setDemo(true);
    // The lock from above is still set at this point; only the demonstration mode has changed.
    EXPECT_TRUE(run(model->saveBill(bill("b1"))));

    // Before an account is bound there is no store to change: false, and no text anywhere.
    model->setDemo(false);
    // Lock and demonstration mode are both off before the account goes, so the last refusal can
    // have no other cause than the missing account.
    model->setLocked(false);
    model->unbindAccount();
    EXPECT_FALSE(run(model->saveBill(bill("b2"))));
    // The dropped store goes now, while the client it was made with is still there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(AppModelOperations, AChangeThatChangesNothingWritesNothing)
{
    // The wallet change from SetUp may still be on its way to the server. Waiting until nothing is
    // saving or pending gives a steady file and generation to compare with.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store().isSaving() && !store().hasPendingChanges(); }, 15000));
    const qint64 generation = store().mutationGeneration();
    const QByteArray file = cacheBytes();
    model::Goal goal;
    goal.id = QStringLiteral("never-there");
    // True means the document is as the caller wanted it, not that something was written: a goal
    // that is absent counts as deleted.
    EXPECT_TRUE(run(model->deleteGoal(goal)));
    EXPECT_TRUE(run(model->setStatementPaid(card("gone"), false, QString())));
    EXPECT_EQ(store().mutationGeneration(), generation);
    EXPECT_EQ(cacheBytes(), file);
    EXPECT_FALSE(store().hasPendingChanges());
}

TEST_F(AppModelOperations, DemonstrationChangesStayInMemory)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store().isSaving() && !store().hasPendingChanges(); }, 15000));
    const QByteArray file = cacheBytes();
    const qint64 generation = store().mutationGeneration();
    model->setDemo(true);
    EXPECT_TRUE(run(model->saveBill(bill("demo"))));
    // The change is visible in the state at once, while the checks below show that file,
    // generation, pending flag and server do not move.
    EXPECT_EQ(billIds(*store().state()), QStringList{QStringLiteral("demo")});
    EXPECT_EQ(cacheBytes(), file);
    EXPECT_EQ(store().mutationGeneration(), generation);
    EXPECT_FALSE(store().hasPendingChanges());
    EXPECT_FALSE(store().isSaving());
    EXPECT_FALSE(serverHasBill(serverDocument(), "demo"));

    // A change that refuses its document refuses in demonstration mode too.
    EXPECT_FALSE(run(model->payCardBill(card("gone"), std::nullopt, 10, QString())));

    // Without a document there is nothing to change.
    store().replaceState(std::nullopt);
    EXPECT_FALSE(run(model->saveBill(bill("late"))));
}

TEST_F(AppModelOperations, TwoOperationsWaitingForTheLockApplyInTheOrderTheyArrived)
{
    const qint64 generation = store().mutationGeneration();
    auto hold = run(holdCommitLock(store()));
    ASSERT_TRUE(hold);
    // A QCoro task starts running when it is called, so both operations have already queued at the
    // lock before run() waits for either. The count of two waiters confirms this before the lock
    // is released.
    auto first = model->saveBill(bill("first"));
    auto second = model->saveBill(bill("second"));
    EXPECT_EQ(store().commitWaiterCount(), 2u);
    hold.release();
    EXPECT_TRUE(run(std::move(first)));
    EXPECT_TRUE(run(std::move(second)));
    EXPECT_EQ(billIds(*store().state()), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    // Each operation commits on its own and raises the generation by one; the two are not merged
    // into a single change.
    EXPECT_EQ(store().mutationGeneration(), generation + 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store().isSaving() && !store().hasPendingChanges(); }, 15000));
    EXPECT_TRUE(serverHasBill(serverDocument(), "second"));
}

TEST_F(AppModelOperations, ASignOutWhileWaitingForTheLockRefusesWithTheLoadingText)
{
    const AppData before = *store().state();
    auto hold = run(holdCommitLock(store()));
    auto waiting = model->saveBill(bill("late"));
    // The save has passed its first checks and is waiting when the account goes, so the refusal
    // has to come from a check made after the lock is obtained. Signing out before the call would
    // test a different path.
    session->signOutLocally();
    hold.release();
    EXPECT_FALSE(run(std::move(waiting)));
    EXPECT_EQ(store().saveError(), QStringLiteral("Your data is still loading. Wait a moment, then try saving again."));
    EXPECT_EQ(*store().state(), before);
}

TEST_F(AppModelOperations, ADocumentTooLargeToSaveIsRefusedWithItsText)
{
    const AppData before = *store().state();
    model::spending::SpendingEntryDraft huge;
    huge.category = QStringLiteral("foods_groceries");
    huge.amount = 1;
    huge.date = QStringLiteral("2025-03-10");
    // Each x takes at least one byte as text, so the description alone fills the limit and the
    // rest of the document pushes it over.
    huge.description = QString(int(store::kMaxCacheBytes), QLatin1Char('x'));
    EXPECT_FALSE(run(model->saveSpendingEntry(std::move(huge))).saved);
    EXPECT_EQ(store().saveError(), QStringLiteral("Your data is too large to sync. Remove some large items and try again."));
    EXPECT_EQ(*store().state(), before);
}

// A change whose record left the document while it waited: false, nothing written, no text.
TEST_F(AppModelOperations, ARefusedChangeWritesNothing)
{
    const qint64 generation = store().mutationGeneration();
    const QByteArray file = cacheBytes();
    model::transactions::CardTransactionDraft draft;
    // The charge's own card is gone, but the debit card D that funds it still exists. The check on
    // D below shows that its half of the pair is not written alone.
    draft.originalLine = card("gone");
    draft.selectedLine = card("gone");
    draft.amount = 100;
    draft.date = QStringLiteral("2025-03-10");
    draft.fundedByDebitCard = QStringLiteral("D");
    const app::RecordSaveResult refused = run(model->saveCardTransaction(draft));
    EXPECT_FALSE(refused.saved);
    // The reason travels in the result, for the calling screen to act on, and not through the
    // store's error text.
    EXPECT_EQ(refused.refusal, model::SaveOverRecordError::recordDeleted);
    EXPECT_TRUE(lineOf(*store().state(), QStringLiteral("D"))->transactions.isEmpty());
    EXPECT_EQ(store().mutationGeneration(), generation);
    EXPECT_EQ(cacheBytes(), file);
    EXPECT_FALSE(store().saveError());
}

// Ids, days and stamps belong to the moment of the call, however long the operation then waits.
TEST_F(AppModelOperations, AStatementPaymentThatWaitsPastMidnightKeepsItsDay)
{
    auto hold = run(holdCommitLock(store()));
    auto paying = model->payCardBill(card("A"), QStringLiteral("D"), 1'500'000, QString());
    // Moves the clock while the payment waits. An operation that read the time after getting the
    // lock would date the payment 2025-03-15.
    model->setClockForTesting(day(15));
    hold.release();
    ASSERT_TRUE(run(std::move(paying)));
    const AppData& d = *store().state();
    const model::Transaction& payment = lineOf(d, QStringLiteral("A"))->transactions.first();
    EXPECT_EQ(payment.date, "2025-03-10");
    EXPECT_EQ(payment.createdAt, std::optional<QString>("2025-03-10T09:00:00Z"));
    // Payments are stored negative on the credit line: 1,500,000 paid becomes -1,500,000.
    EXPECT_EQ(payment.amount, -1'500'000);
    EXPECT_EQ(payment.description, "Full Payment");
    // This 15 is the card's due day, worked out from 10 March, and not the day the clock was moved
    // to.
    EXPECT_EQ(lineOf(d, QStringLiteral("A"))->paidPeriods, std::optional(QList<QString>{"2025-03-15"}));
    const model::Transaction& outgoing = lineOf(d, QStringLiteral("D"))->transactions.first();
    EXPECT_EQ(outgoing.description, "Payment to Bank A");
    EXPECT_EQ(payment.fundedByDebitTransactionId, outgoing.id);
    EXPECT_EQ(platform::UserDefaults::standard().stringValue(pennrook::app::AppModel::payEarlySourceKey("A")),
              std::optional<QString>("D"));
}

TEST_F(AppModelOperations, ThePayFromChoiceIsRememberedOnlyForAPayment)
{
    auto& defaults = platform::UserDefaults::standard();
    const QString key = pennrook::app::AppModel::payEarlySourceKey(QStringLiteral("B"));
    EXPECT_FALSE(run(model->payCardBill(card("B"), QStringLiteral("D"), 0, QString())));
    // NaN compares false with every number, so a plain test for zero or less would let it through;
    // it needs its own case.
    EXPECT_FALSE(run(model->payCardBill(card("B"), QStringLiteral("D"), std::nan(""), QString())));
    EXPECT_FALSE(defaults.contains(key));
    EXPECT_TRUE(run(model->payCardBill(card("B"), std::nullopt, 10, QString())));
    // Paying without one of the wallet's lines is remembered too, under the word "other", so the
    // key tells that choice apart from never having paid.
    EXPECT_EQ(defaults.stringValue(key), std::optional<QString>("other"));
    model->setDemo(true);
    EXPECT_TRUE(run(model->payCardBill(card("B"), QStringLiteral("D"), 10, QString())));
    // The choice is a preference and not part of the document, so it is stored even in
    // demonstration mode.
    EXPECT_EQ(defaults.stringValue(key), std::optional<QString>("D"));
}

TEST_F(AppModelOperations, CardTransactionsEntriesAndPaybacksReachTheDocument)
{
    model::transactions::CardTransactionDraft draft;
    draft.originalLine = card("A");
    draft.selectedLine = card("A");
    draft.amount = 300'000;
    draft.description = QStringLiteral("Dinner");
    draft.date = QStringLiteral("2025-03-09");
    draft.category = QStringLiteral("foods_dining");
    draft.fundedByDebitCard = QStringLiteral("D");
    draft.reimbursedAmount = 100'000;
    ASSERT_TRUE(run(model->saveCardTransaction(draft)).saved);
    // A copy, because the id is needed after later operations have replaced the document and
    // removed the charge.
    const model::Transaction charge = lineOf(*store().state(), QStringLiteral("A"))->transactions.first();
    EXPECT_EQ(charge.recordedByAccountId, session->account()->id);
    EXPECT_EQ(lineOf(*store().state(), QStringLiteral("D"))->transactions.size(), 1);

    ASSERT_TRUE(run(model->setReimbursementDestination(model::transactions::ReimbursementDestination::line(QStringLiteral("B")),
                                                       charge.id, QStringLiteral("A"))));
    const model::Transaction& payback = lineOf(*store().state(), QStringLiteral("B"))->transactions.first();
    EXPECT_EQ(payback.amount, -100'000);
    // The payback is dated by the clock, 10 March, and not by the charge, which is from 9 March.
    // Its amount is the reimbursed 100,000 and not the full 300,000.
    EXPECT_EQ(payback.date, "2025-03-10");
    EXPECT_EQ(payback.description, "Payback: Dinner");

    model::spending::SpendingEntryDraft income;
    income.type = model::SpendingType::income;
    income.category = QStringLiteral("salary");
    income.amount = 5'000'000;
    income.date = QStringLiteral("2025-03-01");
    income.depositCardId = QStringLiteral("D");
    ASSERT_TRUE(run(model->saveSpendingEntry(income)).saved);
    ASSERT_EQ(store().state()->spendingEntries.size(), 1);
    const model::SpendingEntry entry = store().state()->spendingEntries.first();
    // D already holds the mirror of the dinner from 9 March, yet the deposit dated 1 March comes
    // first: new transactions go to the front of the list, whatever their date.
    EXPECT_EQ(lineOf(*store().state(), QStringLiteral("D"))->transactions.first().id, entry.depositTransactionId);
    EXPECT_EQ(lineOf(*store().state(), QStringLiteral("D"))->transactions.first().description, "Income deposit");

    // Deleting the charge takes its mirror and payback; the entry, its deposit.
    ASSERT_TRUE(run(model->deleteCardTransaction(charge.id, QStringLiteral("A"))));
    ASSERT_TRUE(run(model->deleteDisplayedEntry(model::transactions::TransactionTarget::manual(entry.id))));
    // By now A has lost the charge, B the payback, and D both the mirror and the deposit.
    for (const auto& l : store().state()->creditLines) EXPECT_TRUE(l.transactions.isEmpty()) << l.id.toStdString();
    EXPECT_TRUE(store().state()->spendingEntries.isEmpty());
    // A manual row that is no longer there answers false.
    EXPECT_FALSE(run(model->deleteDisplayedEntry(model::transactions::TransactionTarget::manual(entry.id))));
}

TEST_F(AppModelOperations, DeletionsDropTheCaptureRecordOfTheAccountTheyStartedFor)
{
    QStringList dropped;
    model->setCaptureRecordRemover([&](const QString& id) { dropped << id; });
    // The capture record is dropped by id even though the document has no such transaction, so a
    // deletion that changes nothing still clears it.
    EXPECT_TRUE(run(model->deleteCardTransaction(QStringLiteral("never-there"), QStringLiteral("A"))));
    EXPECT_TRUE(run(model->deleteDisplayedEntry(model::transactions::TransactionTarget::card(QStringLiteral("A"), QStringLiteral("t2")))));
    EXPECT_EQ(dropped, (QStringList{QStringLiteral("never-there"), QStringLiteral("t2")}));

    // Refused by the lock: nothing dropped.
    model->setLocked(true);
    EXPECT_FALSE(run(model->deleteSpendingEntry(QStringLiteral("e"))));
    // Unlocked again so that the next deletion gets as far as waiting for the commit lock.
    model->setLocked(false);
    EXPECT_EQ(dropped.size(), 2);

    // The account changed while the deletion waited: the record stays with its account.
    auto hold = run(holdCommitLock(store()));
    auto deleting = model->deleteSpendingEntry(QStringLiteral("e"));
    platform::advanceAccountGeneration();
    hold.release();
    // The answer is left unchecked; what counts is that the list of dropped ids does not grow.
    run(std::move(deleting));
    EXPECT_EQ(dropped.size(), 2);
}

TEST_F(AppModelOperations, BillsBudgetsStatementsAndCategories)
{
    ASSERT_TRUE(run(model->saveBill(bill("b1"))));
    ASSERT_TRUE(run(model->recordBillPayment(store().state()->bills.first())));
    EXPECT_EQ(store().state()->bills.first().paidPeriods, std::optional(QList<QString>{"2025-03-05"}));
    // The entry's id is built from the bill's id and the period, b1 and 2025-03-05, so the same
    // payment leads to the same id each time.
    EXPECT_EQ(store().state()->spendingEntries.first().id, "bill-b1-2025-03-05");
    // The page still shows the bill unpaid: pressing again cannot take the mark away.
    ASSERT_TRUE(run(model->recordBillPayment(bill("b1"))));
    EXPECT_EQ(store().state()->bills.first().paidPeriods, std::optional(QList<QString>{"2025-03-05"}));
    EXPECT_EQ(store().state()->spendingEntries.size(), 1);

    ASSERT_TRUE(run(model->setBudget(model::budgets::BudgetCycle::monthly, QStringLiteral("2025-03-01"), 900,
                                     {{QStringLiteral("food"), 500}}, {QStringLiteral("food")})));
    ASSERT_EQ(store().state()->budgets.size(), 2);
    // The overall amount is a row of its own, marked by the "total:" prefix; the category row
    // carries the bare month. The start date 2025-03-01 is shortened to 2025-03 in both.
    EXPECT_EQ(store().state()->budgets[0].month, "total:2025-03");
    EXPECT_EQ(store().state()->budgets[1].month, "2025-03");
    // A save with no overall amount (its field was empty when the sheet opened) leaves the
    // overall budget that is there alone.
    ASSERT_TRUE(run(model->setBudget(model::budgets::BudgetCycle::monthly, QStringLiteral("2025-03-01"), std::nullopt,
                                     {{QStringLiteral("food"), 600}}, {QStringLiteral("food")})));
    ASSERT_EQ(store().state()->budgets.size(), 2);
    EXPECT_EQ(store().state()->budgets[0].month, "total:2025-03");
    EXPECT_EQ(store().state()->budgets[0].amount, 900);

    model::CreditLine grouped = card("A");
    // With an empty period the operation works it out from the clock and the due day: 10 March and
    // day 15 give 2025-03-15.
    ASSERT_TRUE(run(model->setStatementPaid(grouped, true, QString())));
    EXPECT_EQ(lineOf(*store().state(), QStringLiteral("A"))->paidPeriods, std::optional(QList<QString>{"2025-03-15"}));
    ASSERT_TRUE(run(model->setStatementPaid(grouped, false, QString())));
    // Unmarking leaves an empty list and not an absent one, and the comparison tells the two
    // apart.
    EXPECT_EQ(lineOf(*store().state(), QStringLiteral("A"))->paidPeriods, std::optional(QList<QString>{}));
    ASSERT_TRUE(run(model->markItemPaid(QStringLiteral("card:B"))));
    EXPECT_EQ(lineOf(*store().state(), QStringLiteral("B"))->paidPeriods, std::optional(QList<QString>{"2025-03-15"}));
    // Pressed after the due day, a reminder's mark and the inspector's (shown before midnight) mark
    // the due they were about, never next month's, which nobody paid.
    model->setClockForTesting(day(16));
    ASSERT_TRUE(run(model->markItemPaid(QStringLiteral("card:A"), QStringLiteral("2025-03-15"))));
    EXPECT_EQ(lineOf(*store().state(), QStringLiteral("A"))->paidPeriods, std::optional(QList<QString>{"2025-03-15"}));
    // Unmarking first makes the next call add the mark anew, instead of finding it already there.
    ASSERT_TRUE(run(model->setStatementPaid(grouped, false, QStringLiteral("2025-03-15"))));
    ASSERT_TRUE(run(model->setStatementPaid(grouped, true, QStringLiteral("2025-03-15"))));
    EXPECT_EQ(lineOf(*store().state(), QStringLiteral("A"))->paidPeriods, std::optional(QList<QString>{"2025-03-15"}));

    ASSERT_TRUE(run(model->setCategoryCounted(QStringLiteral("fun"), model::SpendingType::income, false)));
    ASSERT_TRUE(run(model->resetExcludedCategories()));
    // Resetting brings back the default value, which equals a newly constructed one.
    EXPECT_EQ(store().state()->excludedCategories, (model::ExcludedCategories{}));
}

}  // namespace appModelOperationsTest

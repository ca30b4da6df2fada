/*
 * Tests what deleting a record takes with it and what it leaves. A spending entry takes its
 * deposit on a card, an installment plan takes its payment entries, and bills, goals and assets go
 * alone. Small documents are built by hand, some with two records of the same id, and the parts
 * not concerned are checked for equality or shared storage.
 */
#include "model/document/RecordDeletions.h"
#include "model/loans/InstallmentRemoval.h"
#include "model/TestDocuments.h"

#include <gtest/gtest.h>

namespace recordDeletionsTest {

using namespace pennrook::model;
using namespace testdocs;

TEST(RecordDeletions, AManualEntryTakesItsDepositButNotItsPayback)
{
    AppData d;
    SpendingEntry e;
    e.id = QStringLiteral("E");
    e.type = SpendingType::income;
    e.depositCreditLineId = QStringLiteral("D");
    e.depositTransactionId = QStringLiteral("dep");
    // The payback is on the same card as the deposit, so it survives because of its role and not
    // because the card differs.
    e.reimbursedToLineId = QStringLiteral("D");
    e.reimbursedTransactionId = QStringLiteral("payback");
    SpendingEntry twin = e;
    twin.depositTransactionId = QStringLiteral("dep2");
    // The third entry has an id other than "E" and is the one expected to remain.
    d.spendingEntries = {e, twin, SpendingEntry{}};
    d.creditLines = {line("D", CreditLineType::debitCard, 0,
                          {tx("dep", "d", -1), tx("dep2", "d", -1), tx("payback", "d", -1)}),
                     line("quiet")};
    const AppData out = deletingSpendingEntry(d, QStringLiteral("E"));
    EXPECT_EQ(out.spendingEntries.size(), 1);  // both holders of the id
    QStringList left;
    for (const auto& t : out.creditLines[0].transactions) left << t.id;
    EXPECT_EQ(left, (QStringList{"dep2", "payback"}));  // only the first one's deposit
    EXPECT_TRUE(out.creditLines[1].transactions.isSharedWith(d.creditLines[1].transactions));

    // With only one of the two deposit fields the cards stay as they are.
    d.spendingEntries[0].depositTransactionId.reset();
    EXPECT_TRUE(deletingSpendingEntry(d, QStringLiteral("E")).creditLines.isSharedWith(d.creditLines));
    EXPECT_EQ(deletingSpendingEntry(d, QStringLiteral("none")), d);
}

TEST(RecordDeletions, TheOthersRemoveTheirRecordAndNothingElse)
{
    AppData d;
    Bill b;
    b.id = QStringLiteral("b");
    // Two bills with one id; deleting by that id must remove both.
    d.bills = {b, b};
    Goal g;
    g.id = QStringLiteral("g");
    d.goals = {g};
    d.featuredGoalId = g.id;
    d.installments = {installment(QStringLiteral("i"), 10)};
    d.assets = {asset(QStringLiteral("a"), QStringLiteral("gold"), 5)};
    SpendingEntry payment;
    // Nothing but the id is set on these two entries, so the id is what ties a payment to its bill
    // or plan.
    payment.id = QStringLiteral("bill-b-2025-03-05");
    SpendingEntry installmentPayment;
    installmentPayment.id = QStringLiteral("installment-i-m1");
    d.spendingEntries = {payment, installmentPayment};

    EXPECT_TRUE(deletingBill(d, QStringLiteral("b")).bills.isEmpty());
    // The bill's payment stays as spending, unlike the payments of an installment plan below.
    EXPECT_EQ(deletingBill(d, QStringLiteral("b")).spendingEntries, d.spendingEntries);
    const AppData noGoal = deletingGoal(d, QStringLiteral("g"));
    EXPECT_TRUE(noGoal.goals.isEmpty());
    // The featured id is left as it was, so code that reads it has to expect an id without a goal.
    EXPECT_EQ(noGoal.featuredGoalId, std::optional<QString>("g"));
    // An installment plan takes its payment history with it, as its confirmation says.
    const std::optional<AppData> noPlan = loans::deletingInstallment(d, QStringLiteral("i"));
    ASSERT_TRUE(noPlan);
    EXPECT_TRUE(noPlan->installments.isEmpty());
    EXPECT_EQ(noPlan->spendingEntries, QList<SpendingEntry>{payment});
    EXPECT_TRUE(deletingAsset(d, QStringLiteral("a")).assets.isEmpty());
    for (const AppData& same : {deletingBill(d, QStringLiteral("x")), deletingGoal(d, QStringLiteral("x")),
                                deletingAsset(d, QStringLiteral("x"))})
        EXPECT_EQ(same, d);
    // An unknown id gives no document here, where the other deletions return an equal one; callers
    // must check before using the result.
    EXPECT_EQ(loans::deletingInstallment(d, QStringLiteral("x")), std::nullopt);
}

}  // namespace recordDeletionsTest

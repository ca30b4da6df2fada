#include "model/document/TransactionLinks.h"
#include "model/TestDocuments.h"

#include <gtest/gtest.h>

namespace transactionLinksTest {

using namespace pennrook::model;
using namespace testdocs;
namespace Links = pennrook::model::TransactionLinks;

namespace {

// A credit card whose charge was paid back into a debit line, and whose payment came from it.
AppData linkedDocument()
{
    Transaction charge = tx("charge", "2025-03-01", 100, QStringLiteral("foods_groceries"));
    charge.reimbursedAmount = 40;
    charge.reimbursedToLineId = QStringLiteral("debit");
    charge.reimbursedTransactionId = QStringLiteral("payback");
    charge.reimbursedDate = QStringLiteral("2025-03-03");
    Transaction payment = tx("payment", "2025-03-04", -500);
    payment.fundedByDebitLineId = QStringLiteral("debit");
    payment.fundedByDebitTransactionId = QStringLiteral("mirror");
    AppData d;
    d.creditLines = {line("card", CreditLineType::creditCard, 0, {charge, payment}),
                     line("debit", CreditLineType::debitCard, 0,
                          {tx("payback", "2025-03-03", -40), tx("mirror", "2025-03-04", 500)}),
                     line("quiet", CreditLineType::creditCard, 0, {tx("q", "2025-03-01", 1)})};
    return d;
}

}  // namespace

TEST(TransactionLinks, RemovingOneTransaction)
{
    const QList<CreditLine> lines{line("a", CreditLineType::creditCard, 0, {tx("x", "d", 1), tx("x", "d", 2), tx("y", "d", 3)})};
    EXPECT_EQ(Links::removeCardTransaction(std::nullopt, QStringLiteral("a"), lines), lines);
    EXPECT_EQ(Links::removeCardTransaction(QStringLiteral("x"), std::nullopt, lines), lines);
    EXPECT_EQ(Links::removeCardTransaction(QStringLiteral("x"), QStringLiteral("a"), lines)[0].transactions.size(), 1);
    EXPECT_TRUE(Links::removeCardTransaction(QStringLiteral("z"), QStringLiteral("a"), lines).isSharedWith(lines));
}

TEST(TransactionLinks, DeletingACardTransactionUndoesItsLinks)
{
    const AppData d = linkedDocument();
    // The charge goes with its payback; the payment with its mirror.
    AppData out = Links::deleteCardTransaction(QStringLiteral("charge"), QStringLiteral("card"), d);
    EXPECT_EQ(out.creditLines[1].transactions.size(), 1);
    EXPECT_EQ(out.creditLines[1].transactions[0].id, "mirror");
    EXPECT_TRUE(out.creditLines[2].transactions.isSharedWith(d.creditLines[2].transactions));
    out = Links::deleteCardTransaction(QStringLiteral("payment"), QStringLiteral("card"), out);
    EXPECT_TRUE(out.creditLines[1].transactions.isEmpty());

    // Deleting the payback sets the charge back to pending, its amount kept.
    out = Links::deleteCardTransaction(QStringLiteral("payback"), QStringLiteral("debit"), d);
    const Transaction& charge = out.creditLines[0].transactions[0];
    EXPECT_EQ(charge.reimbursedPending, std::optional(true));
    EXPECT_EQ(charge.reimbursedAmount, std::optional(40.0));
    EXPECT_FALSE(charge.reimbursedToLineId || charge.reimbursedTransactionId || charge.reimbursedDate);

    EXPECT_EQ(Links::deleteCardTransaction(QStringLiteral("nope"), QStringLiteral("card"), d), d);
    EXPECT_EQ(Links::deleteCardTransaction(QStringLiteral("charge"), QStringLiteral("debit"), d), d);
}

TEST(TransactionLinks, RedemptionsAndAssetSideOfADeletedTransaction)
{
    AppData d = linkedDocument();
    RewardRedemption created, settled, other;
    created.id = QStringLiteral("r1");
    created.lineId = QStringLiteral("card");
    created.kind = RewardRedemptionKind::payment;
    created.transactionId = QStringLiteral("payment");
    settled = created;
    settled.id = QStringLiteral("r2");
    settled.transactionId.reset();
    settled.settlementTransactionId = QStringLiteral("payment");
    other = created;
    other.id = QStringLiteral("r3");
    other.transactionId = QStringLiteral("charge");
    d.rewardRedemptions = {created, settled, other};

    int undone = 0;
    Links::setAssetSide({[&](const Transaction& t, const AppData& data, const QString& now) {
                             EXPECT_EQ(t.id, "payment");
                             EXPECT_TRUE(now.endsWith(QLatin1Char('Z')));
                             ++undone;
                             return data;
                         },
                         {}});
    const AppData out = Links::deleteCardTransaction(QStringLiteral("payment"), QStringLiteral("card"), d);
    EXPECT_EQ(out.rewardRedemptions, QList<RewardRedemption>{other});
    EXPECT_EQ(undone, 1);
    Links::deleteCardTransaction(QStringLiteral("charge"), QStringLiteral("card"), d);  // has a category
    EXPECT_EQ(undone, 1);
    Links::setAssetSide({});
}

TEST(TransactionLinks, DeletingASpendingEntry)
{
    AppData d = linkedDocument();
    SpendingEntry income;
    income.id = QStringLiteral("salary");
    income.type = SpendingType::income;
    income.depositCreditLineId = QStringLiteral("debit");
    income.depositTransactionId = QStringLiteral("mirror");
    income.reimbursedToLineId = QStringLiteral("debit");
    income.reimbursedTransactionId = QStringLiteral("payback");
    d.spendingEntries = {income};

    // Deleting its payback first sets the entry back to pending.
    const AppData pending = Links::deleteCardTransaction(QStringLiteral("payback"), QStringLiteral("debit"), d);
    EXPECT_EQ(pending.spendingEntries[0].reimbursedPending, std::optional(true));
    EXPECT_FALSE(pending.spendingEntries[0].reimbursedTransactionId);

    const AppData out = Links::deleteSpendingEntry(QStringLiteral("salary"), d);
    EXPECT_TRUE(out.spendingEntries.isEmpty());
    EXPECT_TRUE(out.creditLines[1].transactions.isEmpty());
    EXPECT_EQ(Links::deleteSpendingEntry(QStringLiteral("nope"), d), d);
}

TEST(TransactionLinks, DeletingALine)
{
    AppData d = linkedDocument();
    Bill bill;
    bill.id = QStringLiteral("b");
    bill.paymentCreditLineId = QStringLiteral("debit");
    bill.autoDebit = true;
    bill.autoDebitTransactionId = QStringLiteral("auto");
    bill.paidPeriods = QList<QString>{QStringLiteral("2025-03-01")};
    d.bills = {bill};
    d.installments = {installment("i", 5, QStringLiteral("debit"))};
    Mortgage m;
    m.paymentCreditLineId = QStringLiteral("debit");
    d.mortgages = {m};
    SpendingEntry entry;
    entry.reimbursedToLineId = QStringLiteral("debit");
    entry.reimbursedTransactionId = QStringLiteral("x");
    entry.reimbursedDate = QStringLiteral("2025-03-02");
    SpendingEntry salary;
    salary.id = QStringLiteral("salary");
    salary.type = SpendingType::income;
    salary.depositCreditLineId = QStringLiteral("debit");
    salary.depositTransactionId = QStringLiteral("deposit");
    d.spendingEntries = {entry, salary};
    RewardRedemption payment, miles;
    payment.id = QStringLiteral("p");
    payment.lineId = QStringLiteral("debit");
    payment.kind = RewardRedemptionKind::payment;
    miles = payment;
    miles.id = QStringLiteral("m");
    miles.kind = RewardRedemptionKind::miles;
    d.rewardRedemptions = {payment, miles};
    bool detached = false;
    Links::setAssetSide({{}, [&](const QString& lineId, const AppData& data) {
                             detached = lineId == QLatin1String("debit");
                             return data;
                         }});

    const AppData out = Links::deleteLine(QStringLiteral("debit"), d);
    Links::setAssetSide({});
    EXPECT_TRUE(detached);
    EXPECT_EQ(out.creditLines.size(), 2);
    // The charge paid back into the deleted line now reads as received in cash; the payment keeps
    // everything but its funding link.
    const Transaction& charge = out.creditLines[0].transactions[0];
    EXPECT_FALSE(charge.reimbursedToLineId || charge.reimbursedTransactionId);
    EXPECT_EQ(charge.reimbursedDate, std::optional<QString>("2025-03-03"));
    const Transaction& paymentTx = out.creditLines[0].transactions[1];
    EXPECT_FALSE(paymentTx.fundedByDebitLineId || paymentTx.fundedByDebitTransactionId);
    EXPECT_EQ(paymentTx.amount, -500);

    EXPECT_FALSE(out.bills[0].paymentCreditLineId || out.bills[0].autoDebitTransactionId);
    EXPECT_FALSE(out.bills[0].autoDebit);
    EXPECT_EQ(out.bills[0].paidPeriods, bill.paidPeriods);
    EXPECT_FALSE(out.installments[0].paymentCreditLineId);
    EXPECT_FALSE(out.mortgages[0].paymentCreditLineId);
    EXPECT_FALSE(out.spendingEntries[0].reimbursedToLineId || out.spendingEntries[0].reimbursedTransactionId);
    EXPECT_EQ(out.spendingEntries[0].reimbursedDate, entry.reimbursedDate);
    // An income deposited into the deleted line stays, without a deposit it no longer has.
    EXPECT_FALSE(out.spendingEntries[1].depositCreditLineId || out.spendingEntries[1].depositTransactionId);
    EXPECT_EQ(out.rewardRedemptions, QList<RewardRedemption>{miles});

    // Deleting the card removes the mirror of its funded payment and the payback of its charge.
    const AppData noCard = Links::deleteLine(QStringLiteral("card"), linkedDocument());
    EXPECT_TRUE(noCard.creditLines[0].transactions.isEmpty());
}

TEST(TransactionLinks, ALinePaidBackIntoItselfRemovesNothingElsewhere)
{
    Transaction self = tx("s", "2025-03-01", 10);
    self.reimbursedToLineId = QStringLiteral("a");
    self.reimbursedTransactionId = QStringLiteral("t");
    const QList<CreditLine> lines{line("a", CreditLineType::creditCard, 0, {self}),
                                  line("b", CreditLineType::creditCard, 0, {tx("t", "2025-03-01", -10)})};
    const QList<CreditLine> out = Links::deleteLineInLines(QStringLiteral("a"), lines);
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0], lines[1]);
}

// Taking the debit side of a payment, or an income's deposit, off its line by hand leaves no link
// pointing at it.
TEST(TransactionLinks, DeletingAMirrorOrADepositUnlinksWhatNamedIt)
{
    AppData d = linkedDocument();
    SpendingEntry income;
    income.id = QStringLiteral("salary");
    income.type = SpendingType::income;
    income.depositCreditLineId = QStringLiteral("debit");
    income.depositTransactionId = QStringLiteral("deposit");
    d.spendingEntries = {income};
    d.creditLines[1].transactions.append(tx("deposit", "2025-03-05", -1000));

    AppData out = Links::deleteCardTransaction(QStringLiteral("mirror"), QStringLiteral("debit"), d);
    const Transaction& payment = out.creditLines[0].transactions[1];
    EXPECT_EQ(payment.amount, -500);
    EXPECT_FALSE(payment.fundedByDebitLineId || payment.fundedByDebitTransactionId);

    out = Links::deleteCardTransaction(QStringLiteral("deposit"), QStringLiteral("debit"), d);
    EXPECT_FALSE(out.spendingEntries[0].depositCreditLineId || out.spendingEntries[0].depositTransactionId);
    EXPECT_EQ(out.spendingEntries[0].id, "salary");
}

// A charge paid partly with the rewards of one card and later moved to another: deleting it there
// still gives the rewards back and takes the settlement off the card that paid.
TEST(TransactionLinks, AMovedChargePaidWithRewardsTakesItsRedemptionAlong)
{
    AppData d = linkedDocument();
    d.creditLines[0].cashbackProgram = CashbackProgram{};
    d.creditLines[0].cashbackProgram->adjustment = -30;
    d.creditLines[0].transactions.prepend(tx("settle", "2025-03-01", -30, QStringLiteral("reward_redemption")));
    RewardRedemption paid;
    paid.id = QStringLiteral("r");
    paid.lineId = QStringLiteral("card");
    paid.source = RewardSource::cashback;
    paid.sourceAmount = 30;
    paid.kind = RewardRedemptionKind::payment;
    paid.transactionId = QStringLiteral("q");  // now on the quiet card
    paid.settlementTransactionId = QStringLiteral("settle");
    d.rewardRedemptions = {paid};
    const AppData out = Links::deleteCardTransaction(QStringLiteral("q"), QStringLiteral("quiet"), d);
    EXPECT_TRUE(out.rewardRedemptions.isEmpty());
    EXPECT_EQ(out.creditLines[0].transactions.size(), 2);
    EXPECT_EQ(out.creditLines[0].cashbackProgram->adjustment, std::optional(0.0));
    EXPECT_TRUE(out.creditLines[2].transactions.isEmpty());
}

}  // namespace transactionLinksTest

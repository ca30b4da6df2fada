/*
 * Saves card transaction drafts into a small in-memory document and checks the charge together
 * with what the save writes beside it: the mirror on a funding debit line, the payback on a
 * reimbursed line, an asset's value and the reward records. Each save takes two steps:
 * prepareCardTransactionSave turns the form's draft into a transaction, and savingCardTransaction
 * applies it to a document, returning a new document or an error. The helpers build the document
 * and the drafts, so a test changes only the fields it is about. A draft holds its own copies of
 * the card lines, which lets tests save it into a document that has changed since. Clock and rates
 * are fixed, so dates and converted amounts are exact.
 */
#include "model/transactions/CardTransactionChanges.h"
#include "model/TestDocuments.h"

#include <gtest/gtest.h>

namespace cardTransactionChangesTest {

using namespace pennrook::model;
using namespace testdocs;

namespace {

// New transactions are stamped from this clock, so their createdAt is exactly
// 2025-03-10T08:15:00Z. Charges are dated 8 March by default, which keeps the transaction's day
// distinguishable from the day of saving.
const calendar::Clock at = calendar::Clock::fixed(QDateTime(QDate(2025, 3, 10), QTime(8, 15), QTimeZone::utc()), QTimeZone::utc());
// One rate, 16,000 to the dollar from 1 March, also applies to charges dated 8 March: 160,000
// becomes 10.00.
const pennrook::currency::FxRates usd = rates({}, {{"USD", {{"2025-03-01", 16'000}}}}, "2025-03-10");

// The order matters because tests index creditLines directly: 0 is A, 1 is B, 2 is D, 3 is E and 4
// is R. Only D starts with a transaction, so it counts two once a mirror is added, while E and R
// count one.
AppData wallet()
{
    AppData d;
    d.creditLines = {line("A"), line("B"), line("D", CreditLineType::debitCard, 0, {tx("d0", "2025-03-01", -1'000'000)}),
                     line("E", CreditLineType::debitCard), line("R", CreditLineType::debitCard)};
    return d;
}

// Points at the element itself, so use the result before the document is reassigned. An unknown id
// gives null, and the callers dereference without checking, so they must pass an id known to be on
// that line.
const Transaction* find(const AppData& d, const char* lineId, const QString& id)
{
    for (const Transaction& t : lineOf(d, lineId).transactions)
        if (t.id == id) return &t;
    return nullptr;
}

// A new charge with no stored transaction behind it. Both lines start as the same card, so nothing
// moves; a test makes a move by changing selectedLine alone.
transactions::CardTransactionDraft charge(const AppData& d, const char* card, double amount)
{
    transactions::CardTransactionDraft draft;
    draft.originalLine = lineOf(d, card);
    draft.selectedLine = lineOf(d, card);
    draft.amount = amount;
    draft.description = QStringLiteral("Dinner");
    draft.date = QStringLiteral("2025-03-08");
    draft.category = QStringLiteral("foods_dining");
    return draft;
}

// The draft of the form reopened on the stored transaction.
transactions::CardTransactionDraft editOf(const AppData& d, const char* card, const QString& id)
{
    transactions::CardTransactionDraft draft = charge(d, card, 0);
    // The id must be on the card already, since the result of find is dereferenced at once. Having
    // existing set is what makes the draft an edit.
    draft.existing = *find(d, card, id);
    // The stored amount includes the admin fee while the form's does not: a stored 102,500 with a
    // fee of 2,500 reopens as 100,000.
    draft.amount = draft.existing->amount - draft.existing->adminFee.value_or(0);
    draft.date = draft.existing->date;
    // Carried over because an empty funding line means unfunded: without this, a plain edit would
    // drop the mirror. The reimbursement destination is not carried over, so tests that need it
    // set it again.
    draft.fundedByDebitCard = draft.existing->fundedByDebitLineId;
    draft.reimbursedAmount = draft.existing->reimbursedAmount;
    return draft;
}

// Prepares and saves at the same fixed time. A refused save is recorded as a failure and gives
// back the input document, so the checks after it then run on unchanged data. Tests that expect a
// refusal call savingCardTransaction directly.
AppData saved(const AppData& d, const transactions::CardTransactionDraft& draft, const pennrook::currency::FxRates& r = {})
{
    const auto out = transactions::savingCardTransaction(d, transactions::prepareCardTransactionSave(draft, at, pennrook::locale::AppLanguage::en), r, at);
    EXPECT_TRUE(out.has_value());
    return out.value_or(d);
}

}  // namespace

// A charge's whole life: added with its mirror on the debit line that paid it, edited with the
// mirror refreshed in place, switched to another debit line, moved to another card, unfunded.
TEST(CardTransactionChanges, AChargeAndItsFundingMirrorThroughEveryEdit)
{
    AppData d = wallet();
    transactions::CardTransactionDraft draft = charge(d, "A", 100'000);
    draft.adminFee = 2'500;
    draft.fundedByDebitCard = QStringLiteral("D");
    d = saved(d, draft);

    // A copy, so it stays valid and keeps its first values while d is replaced below. Later steps
    // find the charge by c.id, which has to survive edits and moves.
    const Transaction c = lineOf(d, "A").transactions.first();
    EXPECT_EQ(c.amount, 102'500);
    EXPECT_EQ(c.channel, std::optional<QString>("offline"));
    EXPECT_EQ(c.createdAt, std::optional<QString>("2025-03-10T08:15:00Z"));
    // Ids are UUID text in upper case without braces: 32 hex digits and 4 hyphens make 36
    // characters.
    EXPECT_EQ(c.id, c.id.toUpper());
    EXPECT_EQ(c.id.size(), 36);
    // The line's own d0 plus the mirror, which goes in front of it.
    ASSERT_EQ(lineOf(d, "D").transactions.size(), 2);
    const Transaction mirror = lineOf(d, "D").transactions.first();
    EXPECT_EQ(c.fundedByDebitLineId, std::optional<QString>("D"));
    EXPECT_EQ(c.fundedByDebitTransactionId, mirror.id);
    EXPECT_EQ(mirror.amount, 100'000);  // the fee is the card's, not the debit line's
    EXPECT_EQ(mirror.description, "Payment to Bank A");
    EXPECT_FALSE(mirror.category);

    // Same funding line: the mirror keeps its id and place and takes the new amount and day.
    draft = editOf(d, "A", c.id);
    draft.amount = 120'000;
    draft.date = QStringLiteral("2025-03-09");
    d = saved(d, draft);
    ASSERT_EQ(lineOf(d, "D").transactions.size(), 2);
    const Transaction refreshed = lineOf(d, "D").transactions.first();
    EXPECT_EQ(refreshed.id, mirror.id);
    EXPECT_EQ(refreshed.amount, 120'000);
    EXPECT_EQ(refreshed.date, "2025-03-09");
    EXPECT_EQ(refreshed.createdAt, c.createdAt);
    EXPECT_EQ(lineOf(d, "A").transactions.size(), 1);

    // Another funding line: the old mirror goes, a new one leads the new line.
    draft = editOf(d, "A", c.id);
    draft.fundedByDebitCard = QStringLiteral("E");
    d = saved(d, draft);
    // Back to d0 alone, so the removal took the mirror and nothing else.
    EXPECT_EQ(lineOf(d, "D").transactions.size(), 1);
    ASSERT_EQ(lineOf(d, "E").transactions.size(), 1);
    EXPECT_NE(lineOf(d, "E").transactions.first().id, mirror.id);
    EXPECT_EQ(find(d, "A", c.id)->fundedByDebitTransactionId, lineOf(d, "E").transactions.first().id);

    // Moved to card B: off A, first on B, same id; the mirror follows the draft.
    draft = editOf(d, "A", c.id);
    // originalLine stays A, so the draft names both the card to take the charge from and the card
    // to put it on.
    draft.selectedLine = lineOf(d, "B");
    d = saved(d, draft);
    EXPECT_TRUE(lineOf(d, "A").transactions.isEmpty());
    ASSERT_EQ(lineOf(d, "B").transactions.size(), 1);
    EXPECT_EQ(lineOf(d, "B").transactions.first().id, c.id);
    EXPECT_EQ(lineOf(d, "E").transactions.size(), 1);
    EXPECT_EQ(lineOf(d, "E").transactions.first().description, "Payment to Bank B");

    // No funding line any more: the mirror goes and the charge names none.
    draft = editOf(d, "B", c.id);
    draft.originalLine = lineOf(d, "B");
    draft.fundedByDebitCard.reset();
    d = saved(d, draft);
    // E had no transactions of its own, so an empty list proves the mirror went.
    EXPECT_TRUE(lineOf(d, "E").transactions.isEmpty());
    EXPECT_FALSE(find(d, "B", c.id)->fundedByDebitLineId);
    EXPECT_FALSE(find(d, "B", c.id)->fundedByDebitTransactionId);
}

TEST(CardTransactionChanges, AnEditStaysInItsPlaceAndANewOneLeads)
{
    AppData d = wallet();
    // Two transactions, with the second one edited, so that staying in place differs from moving
    // to the front.
    d.creditLines[0].transactions = {tx("t1", "2025-03-01", 10), tx("t2", "2025-03-02", 20)};
    d.creditLines[0].currency = QStringLiteral("USD");
    d.creditLines[0].transactions.edit(1, [&](auto& t) { t.currencyAmount = 0.5; });
    transactions::CardTransactionDraft draft = editOf(d, "A", QStringLiteral("t2"));
    // An amount typed in the form wins over the rate: converting the 20 would give 0.00125, not
    // 0.75.
    draft.currencyAmount = 0.75;
    d = saved(d, draft, usd);
    EXPECT_EQ(lineOf(d, "A").transactions[1].id, "t2");
    EXPECT_EQ(lineOf(d, "A").transactions[1].currencyAmount, std::optional(0.75));

    // A new one, without a currency amount from the form, gets the card's at the day's rate.
    draft = charge(d, "A", 160'000);
    d = saved(d, draft, usd);
    EXPECT_EQ(lineOf(d, "A").transactions.size(), 3);
    // 160,000 / 16,000 = 10, using the rate of 1 March for a charge of 8 March.
    EXPECT_EQ(lineOf(d, "A").transactions[0].currencyAmount, std::optional(10.0));
}

TEST(CardTransactionChanges, TheFundingMirrorInTheDebitLinesCurrency)
{
    struct Case {
        const char* currency;
        std::optional<double> expected;
    };
    // The currency code matches in any case, so "usd" finds the USD rate: 160,000 / 16,000 = 10.
    // IDR takes the amount unchanged. EUR has no rate here, and the last line has no currency set,
    // so both mirrors are left without a currency amount instead of getting a wrong one.
    const Case cases[] = {{"usd", 10.0}, {"IDR", 160'000.0}, {"EUR", std::nullopt}, {nullptr, std::nullopt}};
    for (const Case& c : cases) {
        AppData d = wallet();
        if (c.currency) d.creditLines[2].currency = QLatin1String(c.currency);
        transactions::CardTransactionDraft draft = charge(d, "A", 160'000);
        draft.fundedByDebitCard = QStringLiteral("D");
        d = saved(d, draft, usd);
        EXPECT_EQ(lineOf(d, "D").transactions.first().currencyAmount, c.expected) << (c.currency ? c.currency : "none");
    }
}

// The card, or the funding line, deleted on another device while the form was open.
TEST(CardTransactionChanges, ALineThatHasGone)
{
    AppData d = wallet();
    d = saved(d, charge(d, "A", 50'000));
    const QString id = lineOf(d, "A").transactions.first().id;

    // Moved to a card that no longer exists: nothing at all, not even the removal from A.
    transactions::CardTransactionDraft moved = editOf(d, "A", id);
    // Only the draft's copy of the line gets an unknown id; the document still has all its lines.
    // The save must therefore look the target up in the document and not rely on the draft.
    moved.selectedLine.id = QStringLiteral("gone");
    moved.fundedByDebitCard = QStringLiteral("D");
    EXPECT_FALSE(transactions::savingCardTransaction(d, transactions::prepareCardTransactionSave(moved, at, {}), {}, at));
    transactions::CardTransactionDraft fresh = charge(d, "A", 1);
    fresh.selectedLine.id = QStringLiteral("gone");
    EXPECT_FALSE(transactions::savingCardTransaction(d, transactions::prepareCardTransactionSave(fresh, at, {}), {}, at));

    // A funding line that has gone: saved unfunded, no mirror anywhere.
    transactions::CardTransactionDraft unfunded = charge(d, "A", 1);
    unfunded.fundedByDebitCard = QStringLiteral("gone");
    // Kept apart from d, which the comparison below and the later steps still need as it was.
    const AppData out = saved(d, unfunded);
    EXPECT_FALSE(lineOf(out, "A").transactions.first().fundedByDebitLineId);
    EXPECT_FALSE(lineOf(out, "A").transactions.first().fundedByDebitTransactionId);
    // Starts at 1 because A, at 0, receives the charge. The other lists must still be shared with
    // the input's, which is stricter than having equal contents.
    for (qsizetype i = 1; i < d.creditLines.size(); ++i)
        EXPECT_TRUE(out.creditLines[i].transactions.isSharedWith(d.creditLines[i].transactions));

    // Moved to B on another device meanwhile, then moved to B here: still one transaction.
    AppData movedElsewhere = d;
    // Copy to B before clearing A, or the transaction would be lost.
    movedElsewhere.creditLines[1].transactions = movedElsewhere.creditLines[0].transactions;
    movedElsewhere.creditLines[0].transactions.clear();
    transactions::CardTransactionDraft late = editOf(d, "A", id);
    late.selectedLine = lineOf(d, "B");
    // The draft still names A as the original card, but the transaction is already on B. Removing
    // it from A alone would leave two copies with one id on B.
    const AppData once = saved(movedElsewhere, late);
    EXPECT_EQ(lineOf(once, "B").transactions.size(), 1);
    EXPECT_TRUE(lineOf(once, "A").transactions.isEmpty());

    // An edit of a transaction deleted meanwhile is refused: it is not brought back, and no orphan
    // mirror is written.
    AppData deleted = d;
    deleted.creditLines[0].transactions.clear();
    // Built from d, where the transaction still exists; on the emptied document find would return
    // null.
    transactions::CardTransactionDraft edit = editOf(d, "A", id);
    edit.fundedByDebitCard = QStringLiteral("D");
    const auto refused = transactions::savingCardTransaction(deleted, transactions::prepareCardTransactionSave(edit, at, {}), {}, at);
    // Must stop the test if it fails, since error() may be read only when there is no value.
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), SaveOverRecordError::recordDeleted);
}

TEST(CardTransactionChanges, TheReimbursedShareAndItsPayback)
{
    AppData d = wallet();
    transactions::CardTransactionDraft draft = charge(d, "A", 300'000);
    draft.reimbursedAmount = 100'000;
    draft.destination = transactions::ReimbursementDestination::line(QStringLiteral("R"));
    d = saved(d, draft);
    const Transaction c = lineOf(d, "A").transactions.first();
    ASSERT_EQ(lineOf(d, "R").transactions.size(), 1);
    const Transaction payback = lineOf(d, "R").transactions.first();
    // Money coming in is negative on a line, so the 100,000 paid back is stored as -100,000, while
    // the charge itself stays positive.
    EXPECT_EQ(payback.amount, -100'000);
    EXPECT_EQ(payback.description, "Payback: Dinner");
    EXPECT_EQ(c.reimbursedToLineId, std::optional<QString>("R"));
    EXPECT_EQ(c.reimbursedTransactionId, payback.id);
    // The payback day is the charge's own date, not the clock's 10 March.
    EXPECT_EQ(c.reimbursedDate, std::optional<QString>("2025-03-08"));

    // Saved again to the same line: the payback keeps its id.
    draft = editOf(d, "A", c.id);
    // editOf leaves the destination unset, so it has to be chosen again for the payback to be
    // matched and reused.
    draft.destination = transactions::ReimbursementDestination::line(QStringLiteral("R"));
    d = saved(d, draft);
    ASSERT_EQ(lineOf(d, "R").transactions.size(), 1);
    EXPECT_EQ(lineOf(d, "R").transactions.first().id, payback.id);

    // Cash: the payback goes, the day stays.
    draft = editOf(d, "A", c.id);
    draft.destination = transactions::ReimbursementDestination::cash();
    d = saved(d, draft);
    EXPECT_TRUE(lineOf(d, "R").transactions.isEmpty());
    EXPECT_EQ(find(d, "A", c.id)->reimbursedDate, std::optional<QString>("2025-03-08"));
    EXPECT_FALSE(find(d, "A", c.id)->reimbursedTransactionId);
}

TEST(CardTransactionChanges, APlainAssetFollowsTheNetAmountOfAnEdit)
{
    struct Case {
        double newAmount;
        QString description;
        double expectedValue;
    };
    // The asset moves by the difference between new and old amount. 250,000 - 200,000 adds 50,000
    // to 1,000,000. -2,000,000 - 200,000 would take it to -1,200,000, so it stops at 0. A changed
    // description alone moves nothing.
    const Case cases[] = {{250'000, QStringLiteral("Top up"), 1'050'000},
                          {-2'000'000, QStringLiteral("Top up"), 0},
                          {200'000, QStringLiteral("Renamed"), 1'000'000}};
    for (const Case& c : cases) {
        AppData d = wallet();
        d.assets = {asset(QStringLiteral("gold"), QStringLiteral("gold"), 1'000'000)};
        Transaction moved = tx("m", "2025-03-01", 200'000);
        moved.description = QStringLiteral("Top up");
        moved.assetId = QStringLiteral("gold");
        d.creditLines[0].transactions = {moved};
        transactions::CardTransactionDraft draft = editOf(d, "A", QStringLiteral("m"));
        draft.amount = c.newAmount;
        draft.description = c.description;
        const AppData out = saved(d, draft);
        EXPECT_EQ(out.assets[0].value, c.expectedValue) << c.newAmount;
        // Compares two truths: updatedAt keeps its old value exactly when the asset's value did
        // not change, as in the renamed case.
        EXPECT_EQ(out.assets[0].updatedAt == d.assets[0].updatedAt, c.expectedValue == 1'000'000);
        // Money moved into an asset is no spending, whatever the form says.
        EXPECT_FALSE(lineOf(out, "A").transactions.first().category);
    }
}

TEST(CardTransactionChanges, ANewChargePaidPartlyWithRewards)
{
    struct Case {
        RewardSource source;
        double rewardAmount;
        double settled;
        double sourceAmount;
    };
    // Cashback settles one to one; points settle at 1.5 each, so 100,000 points cover 150,000. In
    // the second case the 80,000 held is the limit, as the charge of 300,000 would have room for
    // more.
    const Case cases[] = {{RewardSource::cashback, 50'000, -50'000, 50'000},
                          {RewardSource::cashback, 500'000, -80'000, 80'000},  // no more than the card holds
                          {RewardSource::points, 100'000, -150'000, 100'000}};
    for (const Case& c : cases) {
        AppData d = wallet();
        // Both programs are on in each case, so rewardSource alone decides which one pays. With no
        // other transactions on the card, the adjustment is the whole balance.
        d.creditLines[0].cashbackProgram = CashbackProgram{};
        d.creditLines[0].cashbackProgram->enabled = true;
        d.creditLines[0].cashbackProgram->adjustment = 80'000;
        d.creditLines[0].pointsProgram = PointsProgram{};
        d.creditLines[0].pointsProgram->enabled = true;
        d.creditLines[0].pointsProgram->adjustment = 200'000;
        d.creditLines[0].pointsProgram->rupiahPerPoint = 1.5;
        transactions::CardTransactionDraft draft = charge(d, "A", 300'000);
        draft.rewardSource = c.source;
        draft.rewardAmount = c.rewardAmount;
        const AppData out = saved(d, draft);
        const TransactionList& txs = lineOf(out, "A").transactions;
        ASSERT_EQ(txs.size(), 2);
        // The settlement is stored as a negative transaction ahead of the charge, which keeps its
        // full 300,000.
        EXPECT_EQ(txs[0].amount, c.settled);
        EXPECT_EQ(txs[0].category, std::optional<QString>("reward_redemption"));
        EXPECT_TRUE(txs[0].id.startsWith(QStringLiteral("reward-payment-")));
        EXPECT_EQ(txs[1].amount, 300'000);
        ASSERT_EQ(out.rewardRedemptions.size(), 1);
        const RewardRedemption& r = out.rewardRedemptions[0];
        EXPECT_EQ(r.kind, RewardRedemptionKind::payment);
        EXPECT_EQ(r.sourceAmount, c.sourceAmount);
        // coveredAmount is positive and in money, while sourceAmount is in the source's own unit:
        // 150,000 against 100,000 for points.
        EXPECT_EQ(r.coveredAmount, std::optional(-c.settled));
        EXPECT_EQ(r.transactionId, std::optional(txs[1].id));
        EXPECT_EQ(r.settlementTransactionId, std::optional(txs[0].id));
        const double left = c.source == RewardSource::cashback ? *lineOf(out, "A").cashbackProgram->adjustment
                                                               : *lineOf(out, "A").pointsProgram->adjustment;
        // The spent part comes off the adjustment of the program that paid: 30,000 and 0 remain
        // for cashback, 100,000 for points.
        EXPECT_EQ(left, (c.source == RewardSource::cashback ? 80'000 : 200'000) - c.sourceAmount);
    }

    // An edit never pays with rewards again.
    AppData d = wallet();
    d.creditLines[0].transactions = {tx("t", "2025-03-01", 10)};
    transactions::CardTransactionDraft edit = editOf(d, "A", QStringLiteral("t"));
    edit.rewardAmount = 5;
    // The preparation step already drops the 5 because the draft has an existing transaction, so
    // the saving step never sees it.
    EXPECT_EQ(transactions::prepareCardTransactionSave(edit, at, {}).rewardAmount, 0);
}

TEST(CardTransactionChanges, TheStoredTransactionFromTheDraft)
{
    AppData d = wallet();
    // Filled with values that editOf does not copy into the draft's own fields, such as the
    // capture source and billed flag, so the checks below show that preparing an edit takes them
    // from the stored transaction.
    Transaction stored = tx("t", "2025-03-01", 10, QStringLiteral("shopping"));
    stored.createdAt = QStringLiteral("2025-03-01T01:00:00Z");
    stored.earnsCashback = true;
    stored.cashbackOverride = 3;
    stored.captureSource = QStringLiteral("bank-message");
    stored.billed = true;
    stored.fundedByDebitLineId = QStringLiteral("D");
    stored.fundedByDebitTransactionId = QStringLiteral("mirror");
    d.creditLines[0].transactions = {stored};

    transactions::CardTransactionDraft payment = charge(d, "A", 500'000);
    // The form's amount is positive for a payment too; preparation turns 500,000 into -500,000.
    // The reward, foreign and points values set next are there to be dropped.
    payment.kind = transactions::CardTransactionKind::payment;
    payment.rewardAmount = 9;
    payment.foreignAmount = 12;
    payment.pointsOverride = 4;
    const transactions::CardTransactionSave p = transactions::prepareCardTransactionSave(payment, at, {});
    EXPECT_EQ(p.transaction.amount, -500'000);
    EXPECT_FALSE(p.transaction.category || p.transaction.subcategory);
    EXPECT_FALSE(p.transaction.foreignAmount);  // without a foreign currency
    EXPECT_FALSE(p.transaction.pointsOverride || p.transaction.earnsPoints || p.transaction.doubledOverride);
    EXPECT_EQ(p.rewardAmount, 0);

    transactions::CardTransactionDraft points = charge(d, "A", 1);
    points.showPoints = true;
    points.isOnline = true;
    const transactions::CardTransactionSave q = transactions::prepareCardTransactionSave(points, at, {});
    // With points shown, an untouched doubling choice is stored as an explicit false; the payment
    // above leaves it unset.
    EXPECT_EQ(q.transaction.doubledOverride, std::optional(false));
    EXPECT_EQ(q.transaction.channel, std::optional<QString>("online"));
    // Each preparation of a new charge makes a new id, so prepare once and save that result;
    // preparing again would describe a different transaction.
    EXPECT_NE(q.transaction.id, transactions::prepareCardTransactionSave(points, at, {}).transaction.id);

    transactions::CardTransactionDraft edit = editOf(d, "A", QStringLiteral("t"));
    const Transaction kept = transactions::prepareCardTransactionSave(edit, at, {}).transaction;
    EXPECT_EQ(kept.id, "t");
    EXPECT_EQ(kept.createdAt, stored.createdAt);
    EXPECT_EQ(kept.earnsCashback, std::optional(true));
    EXPECT_EQ(kept.cashbackOverride, std::optional(3.0));
    EXPECT_EQ(kept.captureSource, stored.captureSource);
    EXPECT_EQ(kept.billed, std::optional(true));
    EXPECT_EQ(kept.fundedByDebitTransactionId, std::optional<QString>("mirror"));
    edit.fundedByDebitCard = QStringLiteral("E");
    // The mirror id is kept only while the funding line is the same. After a switch to E it must
    // be cleared, as the old id names a transaction on D.
    EXPECT_FALSE(transactions::prepareCardTransactionSave(edit, at, {}).transaction.fundedByDebitTransactionId);
}

}  // namespace cardTransactionChangesTest

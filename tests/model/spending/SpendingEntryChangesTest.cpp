/*
 * Follows spending drafts from the form's values to a changed document. A draft is converted to
 * rupiah base amounts, prepared with rates, display currency and clock, and applied to a document;
 * the result is a new document or a refusal. The builders at the top make drafts and a document
 * with four lines, and save runs both steps in order. Some tests save new drafts as charges,
 * entries or incomes with a deposit; others edit a stored entry and check that its links to
 * transactions on the lines are kept, moved or removed with it.
 */
#include "model/spending/SpendingEntryChanges.h"
#include "model/TestDocuments.h"

#include <gtest/gtest.h>

namespace spendingEntryChangesTest {

using namespace pennrook::model;
using namespace testdocs;

namespace {

// Fixed so that createdAt can be compared as an exact string, 2025-03-10T08:15:00Z.
const calendar::Clock at = calendar::Clock::fixed(QDateTime(QDate(2025, 3, 10), QTime(8, 15), QTimeZone::utc()), QTimeZone::utc());
// The one dollar rate is dated 1 March and the drafts 8 March, so the expected amounts rely on the
// latest earlier rate: USD 10 becomes 160,000.
const pennrook::currency::FxRates usd = rates({}, {{"USD", {{"2025-03-01", 16'000}}}}, "2025-03-10");
const QString idr = QStringLiteral("IDR");

spending::SpendingEntryDraft expense(double amount, std::optional<QString> card = std::nullopt)
{
    spending::SpendingEntryDraft d;
    d.category = QStringLiteral("foods_groceries");
    d.amount = amount;
    d.date = QStringLiteral("2025-03-08");
    d.description = QStringLiteral("Market");
    d.expenseCardId = std::move(card);
    return d;
}

// With the description cleared, the deposit has to find a text of its own while the entry stays
// without one.
spending::SpendingEntryDraft income(double amount, std::optional<QString> depositCard)
{
    spending::SpendingEntryDraft d = expense(amount);
    d.type = SpendingType::income;
    d.category = QStringLiteral("salary");
    d.description.clear();
    d.depositCardId = std::move(depositCard);
    return d;
}

// USD 10 with a fee of USD 1, typed in dollars.
spending::SpendingEntryDraft typedInDollars(spending::SpendingEntryDraft d)
{
    // Typed in lower case, while the stored entry is expected to carry USD, so the save has to
    // normalise the code.
    d.typedCurrency = QStringLiteral("usd");
    d.typedAmount = 10;
    d.adminFee = 1;  // what the form shows; the typed fee is what counts
    d.typedFee = 1;
    return d;
}

// Both steps get the same rates. A refusal becomes nullopt and its reason is dropped, so a test
// that dereferences the result expects success.
std::optional<AppData> save(const AppData& d, spending::SpendingEntryDraft draft, const pennrook::currency::FxRates& r = usd,
                            const QString& display = idr)
{
    auto saved = spending::applyingSpendingSave(d, spending::prepareSpendingEntrySave(std::move(draft), r, display, at, {}), r);
    if (!saved) return std::nullopt;
    return std::move(*saved);
}

AppData cards()
{
    AppData d;
    // K stays first and R last, because tests reach them by index 0 and 3. C starts with one
    // transaction, so a deposit test can see that removing the deposit leaves the rest of the line
    // alone.
    d.creditLines = {line("K"), line("C", CreditLineType::debitCard, 0, {tx("c0", "2025-03-01", -5)}),
                     line("C2", CreditLineType::debitCard), line("R", CreditLineType::debitCard)};
    return d;
}

// The draft of the form reopened on the stored entry.
spending::SpendingEntryDraft editOf(const SpendingEntry& e)
{
    // The fee, reimbursement and foreign amount are not copied from the entry; a test that needs
    // one sets it. Filling in existing is what makes the save an edit.
    spending::SpendingEntryDraft d = expense(e.amount);
    d.existing = e;
    d.type = e.type;
    d.category = e.category;
    d.date = e.date;
    d.description = e.description.value_or(QString());
    d.depositCardId = e.depositCreditLineId;
    return d;
}

}  // namespace

// Calls the conversion without a document. The net is amount plus fee minus reimbursement in base
// currency; typedNet is the typed amount plus the counted typed fee, and nullopt where the typed
// values were not used.
TEST(SpendingEntryChanges, TypedAmountsInTheBaseCurrency)
{
    struct Case {
        const char* name;
        spending::SpendingEntryDraft draft;
        QString display;
        double baseAmount;
        std::optional<double> baseFee;
        double net;
        std::optional<double> typedNet;
    };
    // 200,000 + 5,000 - 50,000 = 155,000, with nothing to convert.
    spending::SpendingEntryDraft rupiah = expense(200'000);
    rupiah.adminFee = 5'000;
    rupiah.reimbursedAmount = 50'000;
    // While rupiah is shown, rupiah as typed currency changes nothing: amount and adminFee give
    // 100 + 1 = 101. With dollars shown, the typed pair counts at a rate of 1 and gives 10 + 1 =
    // 11.
    spending::SpendingEntryDraft typedIdr = typedInDollars(expense(100));
    typedIdr.typedCurrency = idr;
    // The rates hold no CHF, so the conversion falls back to amount and adminFee: 100 + 1 = 101.
    spending::SpendingEntryDraft noRate = typedInDollars(expense(100));
    noRate.typedCurrency = QStringLiteral("CHF");
    // A typed fee counts only beside a fee. With adminFee empty, the typed 1 is dropped and the
    // net stays 10 x 16,000 = 160,000.
    spending::SpendingEntryDraft feeNotGiven = typedInDollars(expense(100));
    feeNotGiven.adminFee.reset();
    const Case cases[] = {
        {"USD 10 + fee 1 at 16,000", typedInDollars(expense(100)), idr, 160'000, 16'000, 176'000, 11.0},
        {"rupiah with fee and payback", rupiah, idr, 200'000, 5'000, 155'000, std::nullopt},
        {"IDR typed, IDR shown", typedIdr, idr, 100, 1, 101, std::nullopt},
        {"IDR typed, USD shown: at 1", typedIdr, QStringLiteral("USD"), 10, 1, 11, 11.0},
        {"no rate that day", noRate, idr, 100, 1, 101, std::nullopt},
        {"typed fee without a fee", feeNotGiven, idr, 160'000, std::nullopt, 160'000, 10.0},
    };
    for (const Case& c : cases) {
        const spending::SpendingAmounts a = spending::convertSpendingAmounts(c.draft, usd, c.display);
        EXPECT_EQ(a.baseAmount, c.baseAmount) << c.name;
        EXPECT_EQ(a.baseFee, c.baseFee) << c.name;
        EXPECT_EQ(a.net, c.net) << c.name;
        EXPECT_EQ(a.typedNet, c.typedNet) << c.name;
    }
}

TEST(SpendingEntryChanges, AnExpenseWithACardIsACharge)
{
    AppData d = cards();
    spending::SpendingEntryDraft plain = expense(150'000, QStringLiteral("K"));
    plain.adminFee = 2'500;
    AppData out = *save(d, plain);
    ASSERT_EQ(lineOf(out, "K").transactions.size(), 1);
    const Transaction& charge = lineOf(out, "K").transactions.first();
    // The fee is already inside the amount, 150,000 + 2,500, and is repeated in adminFee; code
    // that adds the two counts it twice.
    EXPECT_EQ(charge.amount, 152'500);
    EXPECT_EQ(charge.adminFee, std::optional(2'500.0));
    EXPECT_EQ(charge.category, std::optional<QString>("foods_groceries"));
    EXPECT_EQ(charge.createdAt, std::optional<QString>("2025-03-10T08:15:00Z"));
    EXPECT_TRUE(out.spendingEntries.isEmpty());
    // Compares the lists' shared storage, not their contents: a save that detached or rebuilt the
    // transactions of an untouched line would fail here.
    EXPECT_TRUE(lineOf(out, "C").transactions.isSharedWith(lineOf(d, "C").transactions));

    // A dollar card, typed in dollars: the base amounts at the day's rate, the card's own amount as typed.
    d.creditLines[0].currency = QStringLiteral("USD");
    out = *save(d, typedInDollars(expense(100, QStringLiteral("K"))));
    const Transaction& dollars = lineOf(out, "K").transactions.first();
    // (10 + 1) x 16,000; the draft's own amount of 100 plays no part once the typed values count.
    EXPECT_EQ(dollars.amount, 176'000);
    EXPECT_EQ(dollars.adminFee, std::optional(16'000.0));
    EXPECT_EQ(dollars.currencyAmount, std::optional(11.0));

    // Typed in euros on the dollar card: the typed euros are no dollars; the card works its own out.
    const auto euros = rates({}, {{"USD", {{"2025-03-01", 16'000}}}, {"EUR", {{"2025-03-01", 17'600}}}}, "2025-03-10");
    spending::SpendingEntryDraft inEuros = typedInDollars(expense(100, QStringLiteral("K")));
    inEuros.typedCurrency = QStringLiteral("EUR");
    out = *save(d, inEuros, euros);
    // EUR 11 x 17,600 = 193,600 rupiah, and 193,600 / 16,000 = 12.1 dollars. Copying the typed 11
    // to the card would book euros as dollars.
    EXPECT_EQ(lineOf(out, "K").transactions.first().amount, 193'600);
    EXPECT_EQ(lineOf(out, "K").transactions.first().currencyAmount, std::optional(12.1));

    // The card was deleted while the form was open: nothing is saved.
    EXPECT_FALSE(save(d, expense(1, QStringLiteral("gone"))));
}

TEST(SpendingEntryChanges, AnEntryOutsideTheCards)
{
    const AppData out = *save(cards(), typedInDollars(expense(100)));
    ASSERT_EQ(out.spendingEntries.size(), 1);
    const SpendingEntry& e = out.spendingEntries.first();
    EXPECT_EQ(e.amount, 176'000);
    EXPECT_EQ(e.adminFee, std::optional(16'000.0));
    EXPECT_EQ(e.foreignCurrency, std::optional<QString>("USD"));
    // The foreign amount includes the fee as well, 10 + 1, so it matches the net in amount.
    EXPECT_EQ(e.foreignAmount, std::optional(11.0));
    EXPECT_EQ(e.id, e.id.toUpper());
    EXPECT_EQ(e.createdAt, std::optional<QString>("2025-03-10T08:15:00Z"));
    EXPECT_EQ(out.creditLines, cards().creditLines);

    spending::SpendingEntryDraft refunded = expense(200'000);
    refunded.adminFee = 5'000;
    refunded.reimbursedAmount = 50'000;
    // A new entry goes in front, so first() is the refunded one although out already held another.
    const SpendingEntry r = save(out, refunded)->spendingEntries.first();
    EXPECT_EQ(r.amount, 155'000);
    EXPECT_EQ(r.reimbursedAmount, std::optional(50'000.0));
    EXPECT_FALSE(r.foreignCurrency || r.foreignAmount);
}

// How an edit moves the deposit of an income entry, row by row.
TEST(SpendingEntryChanges, TheDepositThroughEveryEdit)
{
    AppData d = cards();
    d = *save(d, income(5'000'000, QStringLiteral("C")));
    ASSERT_EQ(d.spendingEntries.size(), 1);
    const SpendingEntry e = d.spendingEntries.first();
    EXPECT_FALSE(e.description);
    ASSERT_EQ(lineOf(d, "C").transactions.size(), 2);
    const Transaction deposit = lineOf(d, "C").transactions.first();
    // Money coming in is negative on a line, the opposite of a charge.
    EXPECT_EQ(deposit.amount, -5'000'000);
    EXPECT_EQ(deposit.description, "Income deposit");
    EXPECT_FALSE(deposit.category);
    EXPECT_EQ(e.depositCreditLineId, std::optional<QString>("C"));
    EXPECT_EQ(e.depositTransactionId, deposit.id);

    // One edit of the stored income per row. A row sets depositStaysOnC or newDepositLine or
    // neither; with neither, the deposit has to be gone.
    struct Row {
        const char* name;
        SpendingType type;
        std::optional<QString> depositCard;
        std::optional<QString> expenseCard;
        bool depositStaysOnC;  // the same transaction, in place
        const char* newDepositLine;
        bool entryStays;
    };
    const Row rows[] = {
        {"same card", SpendingType::income, QStringLiteral("C"), std::nullopt, true, nullptr, true},
        {"other card", SpendingType::income, QStringLiteral("C2"), std::nullopt, false, "C2", true},
        {"no card", SpendingType::income, std::nullopt, std::nullopt, false, nullptr, true},
        {"expense without card", SpendingType::expense, QStringLiteral("C"), std::nullopt, false, nullptr, true},
        {"expense with card K", SpendingType::expense, std::nullopt, QStringLiteral("K"), false, nullptr, false},
    };
    for (const Row& row : rows) {
        // Rows don't build on each other: save leaves d as it is and returns a new document.
        spending::SpendingEntryDraft draft = editOf(e);
        draft.type = row.type;
        draft.amount = 4'000'000;
        // The fourth row still names C although its type is expense, so the change of type alone
        // has to remove the deposit.
        draft.depositCardId = row.depositCard;
        draft.expenseCardId = row.expenseCard;
        const AppData out = *save(d, draft);
        const TransactionList& onC = lineOf(out, "C").transactions;
        if (row.depositStaysOnC) {
            ASSERT_EQ(onC.size(), 2) << row.name;
            // A deposit deleted and written again would have a new id, so this tells an update in
            // place from a replacement.
            EXPECT_EQ(onC[0].id, deposit.id) << row.name;
            EXPECT_EQ(onC[0].amount, -4'000'000) << row.name;
        } else {
            EXPECT_EQ(onC.size(), 1) << row.name;
        }
        if (row.newDepositLine) {
            ASSERT_EQ(lineOf(out, row.newDepositLine).transactions.size(), 1) << row.name;
            EXPECT_NE(lineOf(out, row.newDepositLine).transactions[0].id, deposit.id) << row.name;
        }
        EXPECT_EQ(out.spendingEntries.size(), row.entryStays ? 1 : 0) << row.name;
        if (!row.entryStays) {
            ASSERT_EQ(lineOf(out, "K").transactions.size(), 1) << row.name;
            EXPECT_NE(lineOf(out, "K").transactions[0].id, e.id) << row.name;
            // The entry became a charge, so first() below would have no entry to read.
            continue;
        }
        const SpendingEntry& saved = out.spendingEntries.first();
        EXPECT_EQ(saved.id, e.id) << row.name;
        EXPECT_EQ(saved.createdAt, e.createdAt) << row.name;
        // A moved deposit gets its id during the save, so the expected value is read from the
        // target line.
        const QString expectedDeposit =
            row.depositStaysOnC ? deposit.id
            : row.newDepositLine ? lineOf(out, row.newDepositLine).transactions[0].id
                                 : QString();
        EXPECT_EQ(saved.depositTransactionId.value_or(QString()), expectedDeposit) << row.name;
        EXPECT_EQ(saved.depositCreditLineId.has_value(), !expectedDeposit.isEmpty()) << row.name;
    }
}

TEST(SpendingEntryChanges, AnEditKeepsWhatTheFormDoesNotCarry)
{
    AppData d = cards();
    SpendingEntry stored;
    stored.id = QStringLiteral("E");
    stored.category = QStringLiteral("foods_groceries");
    stored.amount = 300'000;
    stored.date = QStringLiteral("2025-03-01");
    stored.createdAt = QStringLiteral("2025-03-01T01:00:00Z");
    stored.ownerAccountId = 7;
    stored.captureSource = QStringLiteral("bank-message");
    stored.reimbursedAmount = 100'000;
    stored.reimbursedToLineId = QStringLiteral("R");
    stored.reimbursedTransactionId = QStringLiteral("payback");
    stored.reimbursedDate = QStringLiteral("2025-03-03");
    // The blank entry in front means that the edit has to find E by its id and leave it at index
    // 1.
    d.spendingEntries = {SpendingEntry{}, stored};
    d.creditLines[3].transactions = {tx("payback", "2025-03-03", -100'000)};

    // The form's copy is older than the document's: the document's links count.
    SpendingEntry shown = stored;
    shown.captureSource.reset();
    shown.reimbursedToLineId.reset();
    spending::SpendingEntryDraft draft = editOf(shown);
    // Repeats the stored reimbursement, so the payback on R has no reason to change.
    draft.reimbursedAmount = 100'000;
    const AppData out = *save(d, draft);
    ASSERT_EQ(out.spendingEntries.size(), 2);
    const SpendingEntry& e = out.spendingEntries[1];
    EXPECT_EQ(e.id, "E");
    EXPECT_EQ(e.createdAt, stored.createdAt);
    EXPECT_EQ(e.ownerAccountId, std::optional<qint64>(7));
    EXPECT_EQ(e.captureSource, stored.captureSource);
    EXPECT_EQ(e.reimbursedToLineId, stored.reimbursedToLineId);
    EXPECT_EQ(e.reimbursedTransactionId, stored.reimbursedTransactionId);
    EXPECT_EQ(e.reimbursedDate, stored.reimbursedDate);
    EXPECT_EQ(lineOf(out, "R").transactions.size(), 1);

    // Turned into a card charge: the entry goes, and so does the payback it pointed at.
    draft.expenseCardId = QStringLiteral("K");
    const AppData charged = *save(d, draft);
    EXPECT_EQ(charged.spendingEntries.size(), 1);
    EXPECT_TRUE(lineOf(charged, "R").transactions.isEmpty());
    EXPECT_EQ(lineOf(charged, "K").transactions.size(), 1);

    // An entry deleted meanwhile is not brought back by a late save, as an entry or as a charge.
    AppData deleted = d;
    // E is last in the list; draft.existing still holds a copy of it, from which a save could
    // wrongly recreate it.
    deleted.spendingEntries.removeLast();
    EXPECT_FALSE(save(deleted, draft));
    draft.expenseCardId.reset();
    EXPECT_FALSE(save(deleted, draft));
}

TEST(SpendingEntryChanges, ADepositLineThatHasGoneGetsNoDeposit)
{
    // An expense whose card is gone is refused, but an income is still saved, with both links
    // empty instead of pointing at a missing line.
    const AppData out = *save(cards(), income(1'000, QStringLiteral("gone")));
    ASSERT_EQ(out.spendingEntries.size(), 1);
    EXPECT_FALSE(out.spendingEntries[0].depositCreditLineId);
    EXPECT_FALSE(out.spendingEntries[0].depositTransactionId);
    EXPECT_EQ(out.creditLines, cards().creditLines);
}

}  // namespace spendingEntryChangesTest

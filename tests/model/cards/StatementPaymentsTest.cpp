/*
 * Checks how a credit card's statements are keyed by due date and marked paid, alone or along with
 * the cards of its shared limit group. A statement's key is the date it falls due; marking puts
 * that key into the card's `paidPeriods` and gives the other group members keys of their own,
 * worked out from the first. Paying takes two steps: `prepareStatementPayment` describes the
 * payment from the card as it stands, and `payingStatement` applies it to a document, adding
 * transactions and marks. The calls that mark or pay hand back a document, so the tests compare it
 * with the one they began from.
 */
#include "model/cards/StatementPayments.h"
#include "model/TestDocuments.h"

#include <gtest/gtest.h>

namespace statementPaymentsTest {

using namespace pennrook::model;
using namespace testdocs;

namespace {

calendar::Clock on(int y, int m, int d) { return calendar::Clock::atDay(QDate(y, m, d)); }

CreditLine card(const char* id, qint64 dueDay, std::optional<QString> group = std::nullopt)
{
    CreditLine l = line(QLatin1String(id));
    l.dueDay = dueDay;
    l.sharedLimitGroupId = std::move(group);
    return l;
}

// The text `absent` stands for a list that is not there, so a card nobody touched reads
// differently from one whose marks were all taken off, which gives an empty list.
QList<QString> marks(const AppData& d, qsizetype i) { return d.creditLines[i].paidPeriods.value_or(QList<QString>{"absent"}); }

const QString group = QStringLiteral("G");

}  // namespace

TEST(StatementPayments, TheCurrentStatementsKey)
{
    struct Case {
        qint64 dueDay;
        calendar::Clock clock;
        const char* key;
    };
    // The due day itself still belongs to the current statement: for day 15 the key is 15 March on
    // both the 10th and the 15th, and moves to 15 April on the 16th. Day 31 falls back to the last
    // day of a shorter month, 28 February in 2025 and the 29th in the leap year 2024.
    const Case cases[] = {
        {15, on(2025, 3, 10), "2025-03-15"}, {15, on(2025, 3, 15), "2025-03-15"}, {15, on(2025, 3, 16), "2025-04-15"},
        {31, on(2025, 2, 10), "2025-02-28"}, {31, on(2024, 2, 1), "2024-02-29"},  {31, on(2024, 12, 31), "2024-12-31"},
        {31, on(2025, 1, 1), "2025-01-31"},  {30, on(2025, 4, 30), "2025-04-30"},
    };
    for (const Case& c : cases) EXPECT_EQ(statementKey(card("c", c.dueDay), c.clock), c.key) << c.key;
}

TEST(StatementPayments, AMarkTakesTheSharedLimitGroupAlong)
{
    AppData d;
    // C has B's due day but no group, so a mark on C would show that cards were picked by day
    // instead of by group.
    d.creditLines = {card("A", 15, group), card("B", 5, group), card("C", 5)};
    const calendar::Clock clock = on(2025, 3, 10);
    const AppData marked = cards::settingStatementPaid(d, QStringLiteral("A"), group, true, statementKey(d.creditLines[0], clock), clock);
    // B's statement of 5 April has not closed: the payment of A's statement of 15 March settles B's
    // of 5 March, due by then.
    EXPECT_EQ(marks(marked, 0), QList<QString>{"2025-03-15"});
    EXPECT_EQ(marks(marked, 1), QList<QString>{"2025-03-05"});
    EXPECT_EQ(marks(marked, 2), QList<QString>{"absent"});
    // Marking a statement that is already marked gives an equal document: neither A's key nor the
    // one derived for B is added a second time.
    EXPECT_EQ(cards::settingStatementPaid(marked, QStringLiteral("A"), group, true, QStringLiteral("2025-03-15"), clock), marked);

    // Only A's key is passed, yet B loses 2025-03-05: unmarking derives B's key from A's the same
    // way marking did, so the two undo each other.
    const AppData unmarked =
        cards::settingStatementPaid(marked, QStringLiteral("A"), group, false, QStringLiteral("2025-03-15"), clock);
    EXPECT_EQ(marks(unmarked, 0), QList<QString>{});
    EXPECT_EQ(marks(unmarked, 1), QList<QString>{});

    // Unmarking removes every copy, and leaves an absent list present and empty.
    AppData twice = d;
    twice.creditLines[2].paidPeriods = QList<QString>{"2025-03-05", "x", "2025-03-05"};
    EXPECT_EQ(marks(cards::settingStatementPaid(twice, QStringLiteral("C"), std::nullopt, false, QStringLiteral("2025-03-05"), clock), 2),
              QList<QString>{"x"});
    const AppData none = cards::settingStatementPaid(d, QStringLiteral("C"), std::nullopt, false, QStringLiteral("2025-03-05"), clock);
    EXPECT_EQ(none.creditLines[2].paidPeriods, std::optional(QList<QString>{}));
    // A mark on C leaves A's transactions in the storage they share with the document before, so
    // marking one card does not copy the records of the others.
    EXPECT_TRUE(none.creditLines[0].transactions.isSharedWith(d.creditLines[0].transactions));

    // A line deleted meanwhile is not brought back; its group is still marked, for a key that names
    // no day with the statements due by today.
    const AppData orphan = cards::settingStatementPaid(d, QStringLiteral("gone"), group, true, QStringLiteral("k"), clock);
    EXPECT_EQ(orphan.creditLines.size(), 3);
    EXPECT_EQ(marks(orphan, 1), QList<QString>{"2025-03-05"});
}

// Paying a statement early, in a shared limit group, from a debit line.
TEST(StatementPayments, PayingEarlyInASharedLimitGroup)
{
    AppData d;
    d.creditLines = {card("A", 15, group), card("B", 5, group), line("D", CreditLineType::debitCard), card("Q", 1)};
    // The time and zone are pinned as well as the day, because `createdAt` is compared to the
    // second below.
    const calendar::Clock clock = calendar::Clock::fixed(QDateTime(QDate(2025, 3, 10), QTime(8, 15, 30), QTimeZone::utc()), QTimeZone::utc());
    // `P` and `O` are ids handed in beforehand for the two sides, the card's payment and the debit
    // line's outgoing record, so each can name the other before either is in a document.
    const auto payment = cards::prepareStatementPayment(d.creditLines[0], QStringLiteral("D"), 1'500'000, QStringLiteral("P"),
                                                 QStringLiteral("O"), QStringLiteral("Full Payment"),
                                                 QStringLiteral("Payment to Bank A"), clock);
    const AppData out = *cards::payingStatement(d, payment, {}, clock);
    const Transaction& paid = out.creditLines[0].transactions.first();
    // The two sides carry opposite signs: minus 1,500,000 on the card that is paid, plus 1,500,000
    // on the debit line the money leaves.
    EXPECT_EQ(paid.amount, -1'500'000);
    EXPECT_EQ(paid.category, std::optional<QString>("credit_card_payment"));
    EXPECT_EQ(paid.date, "2025-03-10");
    EXPECT_EQ(paid.createdAt, std::optional<QString>("2025-03-10T08:15:30Z"));
    EXPECT_EQ(paid.fundedByDebitLineId, std::optional<QString>("D"));
    // This link has to equal the id of the record on the debit line, checked next; otherwise the
    // payment would point at no transaction.
    EXPECT_EQ(paid.fundedByDebitTransactionId, std::optional<QString>("O"));
    const Transaction& outgoing = out.creditLines[2].transactions.first();
    EXPECT_EQ(outgoing.id, "O");
    EXPECT_EQ(outgoing.amount, 1'500'000);
    EXPECT_FALSE(outgoing.category);
    // Paying leaves the same marks as marking A by hand on 10 March: A's statement of the 15th and
    // B's of the 5th. The debit line that funds it gets none.
    EXPECT_EQ(marks(out, 0), QList<QString>{"2025-03-15"});
    EXPECT_EQ(marks(out, 1), QList<QString>{"2025-03-05"});
    EXPECT_EQ(marks(out, 2), QList<QString>{"absent"});
    EXPECT_TRUE(out.creditLines[3].transactions.isSharedWith(d.creditLines[3].transactions));
    EXPECT_EQ(out.creditLines[3], d.creditLines[3]);

    // From elsewhere, from the card itself, or from a line deleted meanwhile: only the card's payment,
    // naming no mirror.
    for (const std::optional<QString>& from : {std::optional<QString>(), std::optional<QString>(QStringLiteral("A")),
                                               std::optional<QString>(QStringLiteral("gone"))}) {
        // The outgoing id `O` is still passed here, so the empty links below come from the choice
        // of source and not from a lacking id.
        const auto p = cards::prepareStatementPayment(d.creditLines[0], from, 10, QStringLiteral("P"), QStringLiteral("O"),
                                               {}, {}, clock);
        const AppData o = *cards::payingStatement(d, p, {}, clock);
        EXPECT_EQ(o.creditLines[0].transactions.size(), 1);
        EXPECT_FALSE(o.creditLines[0].transactions.first().fundedByDebitLineId);
        EXPECT_FALSE(o.creditLines[0].transactions.first().fundedByDebitTransactionId);
        EXPECT_TRUE(o.creditLines[2].transactions.isEmpty());
    }

    // The card deleted while the sheet was open: nothing, not even the debit line's side.
    AppData gone = d;
    // The payment was prepared while A existed and is applied to a document without it, which is
    // why `payingStatement` answers an optional that callers must look at first.
    gone.creditLines.removeFirst();
    EXPECT_FALSE(cards::payingStatement(gone, payment, {}, clock));
}

TEST(StatementPayments, ThePaymentInTheCardsCurrency)
{
    // The only dollar rate is dated 1 March while the payment is made on the 10th, so the
    // conversion has to reach back to the earlier rate.
    const auto usd = rates({}, {{"USD", {{"2025-03-01", 16'000}}}}, "2025-03-10");
    struct Case {
        const char* currency;
        std::optional<double> expected;
    };
    // 1,600,000 at 16,000 gives 100, negative as a payment; a rupiah card keeps the amount itself.
    // With no euro rate `currencyAmount` stays empty, but the payment is still made. The
    // lower-case codes find their rates too.
    const Case cases[] = {{"usd", -100.0}, {"idr", -1'600'000.0}, {"EUR", std::nullopt}};
    for (const Case& c : cases) {
        AppData d;
        d.creditLines = {card("A", 15)};
        d.creditLines[0].currency = QLatin1String(c.currency);
        const calendar::Clock clock = on(2025, 3, 10);
        const auto p = cards::prepareStatementPayment(d.creditLines[0], std::nullopt, 1'600'000, QStringLiteral("P"), {}, {}, {}, clock);
        EXPECT_EQ(cards::payingStatement(d, p, usd, clock)->creditLines[0].transactions[0].currencyAmount, c.expected)
            << c.currency;
    }
}

TEST(StatementPayments, AReminderMarksTheDueItWasMadeForAndTheGroupsStatementsDueByThen)
{
    AppData d;
    d.creditLines = {card("A", 15, group), card("B", 31, group), card("C", 5)};
    struct Case {
        const char* name;
        std::optional<QString> due;
        calendar::Clock pressed;
        const char* a;
        const char* b;
    };
    // B's due day 31 becomes 28 February, the last of its dues by 15 March. In the last case A
    // falls back to its next due, 15 April, and B's last due by then is 31 March.
    const Case cases[] = {
        // A reminder of an earlier version names no due: the statement due next.
        {"no due named", std::nullopt, on(2025, 2, 20), "2025-03-15", "2025-02-28"},
        {"pressed before the due", QStringLiteral("2025-03-15"), on(2025, 2, 20), "2025-03-15", "2025-02-28"},
        // After midnight of the due day A's next due is April's, which nobody paid.
        {"pressed the day after", QStringLiteral("2025-03-15"), on(2025, 3, 16), "2025-03-15", "2025-02-28"},
        {"a due that names no day", QStringLiteral("soon"), on(2025, 3, 16), "2025-04-15", "2025-03-31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AppData out = cards::markCardPaidNow(d, QStringLiteral("A"), d.creditLines[0], c.due, c.pressed);
        EXPECT_EQ(marks(out, 0), QList<QString>{c.a});
        EXPECT_EQ(marks(out, 1), QList<QString>{c.b});
        EXPECT_EQ(marks(out, 2), QList<QString>{"absent"});
        // A second press changes nothing, even though the card passed in is the copy from before
        // the first mark.
        EXPECT_EQ(cards::markCardPaidNow(out, QStringLiteral("A"), d.creditLines[0], c.due, c.pressed), out);
    }
}

}  // namespace statementPaymentsTest

/*
 * Drives recordReimbursement over a small list of lines and checks both ends of the link it keeps:
 * the reimbursed fields of the charge and the matching negative transaction in the receiving line.
 * The record helper fixes the charge, the day and the rates, so a test varies the destination, the
 * input list and the id offered. The first test feeds each result into the next call, so its steps
 * depend on their order. The others cover input that gives no link, amounts in the receiving
 * line's currency, and reading a destination back from a charge.
 */
#include "model/transactions/ReimbursementLinks.h"
#include "model/TestDocuments.h"

#include <gtest/gtest.h>

namespace reimbursementLinksTest {

using namespace pennrook::model;
using namespace testdocs;

namespace {

const QString day = QStringLiteral("2025-03-10");
// The one USD rate is dated 1 March while paybacks are recorded on 10 March, so a conversion has
// to carry the earlier rate forward: 100'000 becomes 6.25 USD.
const auto usd = rates({}, {{"USD", {{"2025-03-01", 16'000}}}}, "2025-03-10");

// Tests reach these lines by position: 0 holds the charge, 1 and 2 can receive a payback, and 3 is
// a bystander that shows unrelated lines are left alone. Changing the order breaks the indexes
// used below.
QList<CreditLine> lines(std::optional<double> reimbursed = 100'000)
{
    Transaction charge = tx("charge", "2025-03-01", 300'000, QStringLiteral("foods_dining"));
    charge.description = QStringLiteral("Dinner");
    charge.reimbursedAmount = reimbursed;
    return {line("card", CreditLineType::creditCard, 0, {charge}), line("R", CreditLineType::debitCard),
            line("S", CreditLineType::debitCard), line("quiet", CreditLineType::creditCard, 0, {tx("q", "d", 1)})};
}

// The input list stays as it was and the result is a new one. newId is an offer: it is used when a
// payback is created, and ignored when the destination line already holds the payback of this
// charge.
QList<CreditLine> record(const std::optional<transactions::ReimbursementDestination>& to, const QList<CreditLine>& in,
                         const char* newId = "IN1")
{
    return transactions::recordReimbursement(to, QStringLiteral("charge"), QStringLiteral("card"), day, in,
                                      {QLatin1String(newId), QStringLiteral("2025-03-10T08:00:00Z"), {}}, usd);
}

// The reference points into the list passed in, so that list has to outlive it. Taking it const
// also avoids detaching the shared data.
const Transaction& charge(const QList<CreditLine>& l) { return l[0].transactions[0]; }

}  // namespace

TEST(ReimbursementLinks, PaidBackIntoALineThenMovedThenCashThenPending)
{
    const QList<CreditLine> start = lines();
    QList<CreditLine> l = record(transactions::ReimbursementDestination::line(QStringLiteral("R")), start);
    ASSERT_EQ(l[1].transactions.size(), 1);
    const Transaction in = l[1].transactions[0];
    EXPECT_EQ(in.id, "IN1");
    // Money coming into a line is stored negative, the opposite sign to a charge, so a share of
    // 100'000 arrives as -100'000.
    EXPECT_EQ(in.amount, -100'000);
    EXPECT_EQ(in.date, day);
    EXPECT_EQ(in.description, "Payback: Dinner");
    EXPECT_FALSE(in.category);
    EXPECT_EQ(charge(l).reimbursedToLineId, std::optional<QString>("R"));
    EXPECT_EQ(charge(l).reimbursedTransactionId, std::optional<QString>("IN1"));
    EXPECT_EQ(charge(l).reimbursedDate, std::optional(day));
    EXPECT_FALSE(charge(l).reimbursedPending);
    // The bystander's transactions must still share storage with the input, which proves they were
    // not copied or rewritten. An equality check would miss a needless copy.
    EXPECT_TRUE(l[3].transactions.isSharedWith(start[3].transactions));

    // The same line again: same id and creation time, rewritten.
    l[0].transactions.edit(0, [&](auto& t) { t.reimbursedAmount = 120'000; });
    l = record(transactions::ReimbursementDestination::line(QStringLiteral("R")), l, "IN2");
    ASSERT_EQ(l[1].transactions.size(), 1);
    // IN2 was offered here, but the payback found in R keeps IN1, so anything that refers to it by
    // id stays valid while its amount follows the new share.
    EXPECT_EQ(l[1].transactions[0].id, "IN1");
    EXPECT_EQ(l[1].transactions[0].createdAt, in.createdAt);
    EXPECT_EQ(l[1].transactions[0].amount, -120'000);

    // Another line: moved, with a new id.
    l = record(transactions::ReimbursementDestination::line(QStringLiteral("S")), l, "IN3");
    EXPECT_TRUE(l[1].transactions.isEmpty());
    ASSERT_EQ(l[2].transactions.size(), 1);
    EXPECT_EQ(charge(l).reimbursedTransactionId, std::optional<QString>("IN3"));

    // Cash has no receiving line, so the payback in S is taken out and both ids are cleared. The
    // day stays, and it alone marks the share as paid back.
    l = record(transactions::ReimbursementDestination::cash(), l);
    EXPECT_TRUE(l[2].transactions.isEmpty());
    EXPECT_EQ(charge(l).reimbursedDate, std::optional(day));
    EXPECT_FALSE(charge(l).reimbursedToLineId || charge(l).reimbursedTransactionId || charge(l).reimbursedPending);

    // Pending is the reverse of cash: the flag is set and the day is cleared, so the two states
    // cannot be mistaken for each other.
    l = record(transactions::ReimbursementDestination::pending(), l);
    EXPECT_EQ(charge(l).reimbursedPending, std::optional(true));
    EXPECT_FALSE(charge(l).reimbursedDate);
}

TEST(ReimbursementLinks, WhatCannotBePaidBack)
{
    // No positive share: no link and no payback, whatever the destination.
    for (const std::optional<double>& share : {std::optional<double>(), std::optional<double>(0.0)}) {
        const QList<CreditLine> l = record(transactions::ReimbursementDestination::line(QStringLiteral("R")), lines(share));
        EXPECT_TRUE(l[1].transactions.isEmpty());
        EXPECT_FALSE(charge(l).reimbursedDate || charge(l).reimbursedPending || charge(l).reimbursedToLineId);
    }
    // A receiving line deleted meanwhile counts as cash.
    const QList<CreditLine> gone = record(transactions::ReimbursementDestination::line(QStringLiteral("gone")), lines());
    EXPECT_EQ(charge(gone).reimbursedDate, std::optional(day));
    EXPECT_FALSE(charge(gone).reimbursedToLineId);
    // A charge or line that is not there: unchanged.
    const QList<CreditLine> before = lines();
    // Sharing storage with the input is a stronger check than equality: when the charge is not
    // found, the same list comes back without being detached.
    EXPECT_TRUE(transactions::recordReimbursement(transactions::ReimbursementDestination::cash(), QStringLiteral("nope"), QStringLiteral("card"),
                                           day, before, {}, usd)
                    .isSharedWith(before));
}

TEST(ReimbursementLinks, APaybackInTheReceivingLinesCurrency)
{
    struct Case {
        const char* currency;
        std::optional<double> fresh;
    };
    // The lower-case code shows that matching ignores case. IDR amounts pass through unchanged,
    // and JPY has no rate here, so the payback carries no currency amount instead of a wrong one.
    const Case cases[] = {{"usd", -100'000.0 / 16'000}, {"IDR", -100'000.0}, {"JPY", std::nullopt}};
    for (const Case& c : cases) {
        QList<CreditLine> l = lines();
        l[1].currency = QLatin1String(c.currency);
        l = record(transactions::ReimbursementDestination::line(QStringLiteral("R")), l);
        EXPECT_EQ(l[1].transactions[0].currencyAmount, c.fresh) << c.currency;
        // Written again in place (a changed share), it is worked out again as a new one would be,
        // not left without: the line's balance would otherwise follow each day's rate.
        l[0].transactions.edit(0, [&](auto& t) { t.reimbursedAmount = 160'000; });
        l = record(transactions::ReimbursementDestination::line(QStringLiteral("R")), l);
        ASSERT_EQ(l[1].transactions.size(), 1);
        EXPECT_EQ(l[1].transactions[0].id, QStringLiteral("IN1")) << c.currency;
        // The expected value scales with the share: for USD, -6.25 * 160'000 / 100'000 gives -10,
        // the same as -160'000 / 16'000. JPY stays empty on the second write too.
        const std::optional<double> again =
            c.fresh ? std::optional(*c.fresh * 160'000 / 100'000) : std::optional<double>();
        EXPECT_EQ(l[1].transactions[0].currencyAmount, again) << c.currency;
    }
}

TEST(ReimbursementLinks, DestinationOfAChargeAndLinesThatCanTakeIt)
{
    struct Case {
        const char* name;
        double amount;
        std::optional<double> share;
        std::optional<bool> pending;
        std::optional<QString> toLine;
        std::optional<QString> date;
        std::optional<transactions::ReimbursementDestination> expected;
    };
    const auto R = std::optional<QString>(QStringLiteral("R"));
    const auto D = std::optional<QString>(QStringLiteral("2025-03-02"));
    // The order of the checks shows in the rows: a charge with a positive share is needed first,
    // then pending, then a line, then a bare date as cash. The first three rows are marked pending
    // and still give no destination.
    const Case cases[] = {
        {"payment", -100, 50.0, true, {}, {}, std::nullopt},
        {"no share", 100, std::nullopt, true, {}, {}, std::nullopt},
        {"zero share", 100, 0.0, true, {}, {}, std::nullopt},
        {"pending wins over a line", 100, 50.0, true, R, D, transactions::ReimbursementDestination::pending()},
        {"into a line", 100, 50.0, false, R, D, transactions::ReimbursementDestination::line(QStringLiteral("R"))},
        {"cash", 100, 50.0, std::nullopt, {}, D, transactions::ReimbursementDestination::cash()},
        {"untracked", 100, 50.0, std::nullopt, {}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        Transaction t = tx(QStringLiteral("t"), QStringLiteral("2025-03-01"), c.amount);
        t.reimbursedAmount = c.share;
        t.reimbursedPending = c.pending;
        t.reimbursedToLineId = c.toLine;
        t.reimbursedDate = c.date;
        EXPECT_EQ(transactions::reimbursementDestination(t), c.expected) << c.name;
    }

    QList<CreditLine> all = {line("card", CreditLineType::creditCard), line("D1", CreditLineType::debitCard),
                             line("P", CreditLineType::paylater), line("D2", CreditLineType::debitCard),
                             line("K", CreditLineType::kta)};
    const auto ids = [](const QList<CreditLine>& l) {
        QStringList out;
        for (const CreditLine& x : l) out << x.id;
        return out;
    };
    // Credit card, paylater and kta lines are left out, and the debit lines keep their order in
    // the list. The next check passes the id of a line to leave out.
    EXPECT_EQ(ids(transactions::reimbursementLines(std::nullopt, all)), (QStringList{"D1", "D2"}));
    EXPECT_EQ(ids(transactions::reimbursementLines(QStringLiteral("D1"), all)), (QStringList{"D2"}));
}

}  // namespace reimbursementLinksTest

/*
 * Checks the limit, blocked amount, remainder and utilization worked out for every line in one
 * build, along with the month's figures of debit lines. The build can also be handed a store of
 * walks that it keeps from one call to the next. Two tests compare such a build with one made
 * without the store on the same input, so the plain build serves as the reference. The remaining
 * tests compare with numbers worked out by hand, at a fixed day in March 2025.
 */
#include "model/document/CreditLineFigures.h"
#include "model/document/CreditLineOperations.h"
#include "model/TestDocuments.h"
#include "support/RecordPatchCases.h"

#include <gtest/gtest.h>

namespace creditLineFiguresTest {

using namespace pennrook::model;
using namespace testdocs;

namespace {

const QDate march(2025, 3, 10);

CreditLineFigures::Figure figure(const CreditLineFigures& f, const char* id)
{
    // An id without a figure gives a default one instead of an error, so the ids used in the tests
    // must match those of the lines.
    return f.byID.value(QLatin1String(id));
}

}  // namespace

TEST(CreditLineFigures, SharedLimitGroups)
{
    CreditLine a = line("A", CreditLineType::creditCard, 5'000'000, {tx("1", "2025-03-01", 2'000'000)});
    CreditLine b = line("B", CreditLineType::creditCard, 4'000'000, {tx("2", "2025-03-01", 1'000'000)});
    a.sharedLimitGroupId = b.sharedLimitGroupId = QStringLiteral("G");
    CreditLine orphan = line("C", CreditLineType::creditCard, 3'000, {tx("3", "2025-03-01", 100)});
    CreditLine orphan2 = line("D", CreditLineType::paylater, 9'000, {tx("4", "2025-03-01", 200)});
    orphan.sharedLimitGroupId = orphan2.sharedLimitGroupId = QStringLiteral("missing");
    // Two groups share the id G, and the first one wins: the limit is 10,000,000 and not 1. The
    // plan names a line that does not exist and adds to no figure.
    const auto f = CreditLineFigures::build({a, b, orphan, orphan2}, {{"G", "Group", 10'000'000, {}}, {"G", "Later", 1, {}}},
                                            {installment("i", 50, QStringLiteral("nowhere"))}, march, rates({}));
    for (const char* id : {"A", "B"}) {
        EXPECT_EQ(figure(f, id).limit, 10'000'000) << id;
        // Both lines show the sum for the group, 2,000,000 + 1,000,000, whatever their own limits
        // are.
        EXPECT_EQ(figure(f, id).blocked, 3'000'000) << id;
        EXPECT_EQ(figure(f, id).remaining, 7'000'000) << id;
        EXPECT_DOUBLE_EQ(figure(f, id).utilization, 0.3) << id;
    }
    // A group id that names no group: one balance, each line's own limit.
    EXPECT_EQ(figure(f, "C").blocked, 300);
    EXPECT_EQ(figure(f, "C").limit, 3'000);
    EXPECT_EQ(figure(f, "D").limit, 9'000);
    EXPECT_EQ(figure(f, "D").remaining, 8'700);
}

TEST(CreditLineFigures, SignsLimitsAndDebitLines)
{
    CreditLine refunds = line("P", CreditLineType::paylater, 1'000, {tx("1", "2025-03-01", -500)});
    CreditLine overpaid = line("O", CreditLineType::creditCard, 1'000, {tx("2", "2025-03-01", -500)});
    CreditLine zero = line("Z", CreditLineType::creditCard, 0, {tx("3", "2025-03-01", 10)});
    CreditLine debit = line("W", CreditLineType::debitCard, 1'000,
                            {tx("4", "2025-03-02", 100), tx("5", "2025-03-05", -40), tx("6", "2025-02-27", 50)});
    debit.transactions.edit(0, [&](auto& t) { t.createdAt = QStringLiteral("2025-03-02T08:00:00Z"); });
    // The partner's 70 must not reach the debit line, although both carry the same group id.
    debit.sharedLimitGroupId = QStringLiteral("G");
    CreditLine partner = line("X", CreditLineType::creditCard, 0, {tx("7", "2025-03-01", 70)});
    partner.sharedLimitGroupId = QStringLiteral("G");
    CreditLine empty = line("E", CreditLineType::kta, 500);
    const auto f = CreditLineFigures::build({refunds, overpaid, zero, debit, partner, empty}, {},
                                            {installment("i", 30, QStringLiteral("P"))}, march, rates({}));

    EXPECT_EQ(figure(f, "P").blocked, 30);  // the refunds block nothing, the plan does
    EXPECT_EQ(figure(f, "P").remaining, 970);
    // A credit card keeps its credit as a negative block, which raises the remainder above the
    // limit: 1,000 + 500.
    EXPECT_EQ(figure(f, "O").blocked, -500);
    EXPECT_EQ(figure(f, "O").remaining, 1'500);
    EXPECT_EQ(figure(f, "O").utilization, -0.5);
    // With a limit of 0 there is nothing to divide by, and the utilization is 0.
    EXPECT_EQ(figure(f, "Z").utilization, 0);

    // A debit line: its own balance, whatever group it carries.
    const auto w = figure(f, "W");
    // The whole history counts, 100 - 40 + 50 = 110, and both the limit and the remainder show
    // what is left.
    EXPECT_EQ(w.limit, 1'000 - 110);
    EXPECT_EQ(w.remaining, 890);
    EXPECT_EQ(w.utilization, 0);
    // Only spending in March counts as used; the refund of 40 is not taken off. The month's start
    // adds it back to what is left: 890 + 100 = 990.
    EXPECT_EQ(w.debitMonthUsed, 100);
    EXPECT_EQ(w.debitMonthStart, 990);
    EXPECT_EQ(w.mostRecentTransaction, "2025-03-05");  // a date outranks an earlier stamp
    EXPECT_EQ(figure(f, "E").mostRecentTransaction, "");
    EXPECT_EQ(figure(f, "E").remaining, 500);
}

TEST(CreditLineFigures, ForeignCurrencyLines)
{
    const auto r = rates({{"USD", 16'000}}, {{"USD", {{"2025-01-01", 15'000}}}});
    CreditLine card = line("U", CreditLineType::creditCard, 15'000'000, {tx("1", "2025-03-01", 150'000)});
    card.currency = QStringLiteral("usd");
    card.currencyLimit = 1'000;
    card.transactions.edit(0, [&](auto& t) { t.currencyAmount = 10; });
    const auto f = CreditLineFigures::build({card}, {}, {}, march, r);
    // The limit recorded in dollars is valued at today's rate, 1,000 x 16,000, and the stored
    // 15,000,000 is passed over.
    EXPECT_EQ(figure(f, "U").limit, 16'000'000);
    EXPECT_EQ(figure(f, "U").blocked, 160'000);

    // Without `currencyLimit`: the limit at the rate of the line's creation day, valued today.
    card.currencyLimit.reset();
    // 15,000,000 / 15,000 gives 1,000 dollars, worth 16,000,000 today.
    EXPECT_EQ(baseLimit(card, r), 15'000'000.0 / 15'000 * 16'000);
    // A currency with no rate at all keeps stored amounts.
    card.currency = QStringLiteral("XYZ");
    EXPECT_EQ(baseLimit(card, r), 15'000'000);
    // The recorded amount of 10 is still there, but without a rate it cannot be valued.
    EXPECT_EQ(totalAtCurrentRate(card, r), 150'000);
}

// Figures built again and again with the walks kept between builds are, after every change, the
// figures built afresh: a card whose transactions are the same list, or one whose records differ only
// in what a walk does not read, is not walked again; any other is, whatever changed in it (a
// transaction, its currency, the month, the rates).
TEST(CreditLineFigures, KeptWalksGiveTheFiguresBuiltAfresh)
{
    const auto usd = rates({{"USD", 16'000}});
    const auto usdLater = rates({{"USD", 17'000}});
    CreditLine debit = line("W", CreditLineType::debitCard, 1'000,
                            {tx("1", "2025-03-02", 100), tx("2", "2025-02-27", 50), tx("3", "2025-03-05", -40)});
    CreditLine card = line("C", CreditLineType::creditCard, 5'000, {tx("4", "2025-03-01", 700)});
    CreditLine partner = line("P", CreditLineType::creditCard, 0, {tx("5", "2025-03-03", 300)});
    card.sharedLimitGroupId = partner.sharedLimitGroupId = QStringLiteral("G");
    const QList<SharedLimitGroup> groups = {{"G", "Group", 9'000, {}}};
    const QList<Installment> plans = {installment("i", 25, QStringLiteral("C"))};

    struct Step {
        const char* what;
        QList<CreditLine> lines;
        QDate day;
        // Points at one of the two rate tables above, which outlive the steps.
        const pennrook::currency::FxRates* rates;
    };
    // Each step holds the lines as they were when it was added, so the later edits to the working
    // list do not reach it.
    QList<Step> steps;
    QList<CreditLine> lines = {debit, card, partner};
    steps.append({"first build", lines, march, &usd});
    steps.append({"the same lines again", lines, march, &usd});
    lines[0].transactions.edit(0, [](auto& t) { t.amount = 120; });
    steps.append({"one transaction of the debit line edited", lines, march, &usd});
    lines[1].transactions.append(tx("6", "2025-03-09", 80));
    steps.append({"a transaction added to a card of the group", lines, march, &usd});
    lines[0].transactions.edit(1, [](auto& t) { t.createdAt = QStringLiteral("2025-03-20T10:00:00Z"); });
    steps.append({"a later stamp", lines, march, &usd});
    // No record changes here. Only the day does, and the debit line's month figures have to follow
    // it.
    steps.append({"the next month", lines, QDate(2025, 4, 2), &usd});
    steps.append({"back to March", lines, march, &usd});
    // The debit line has no currency yet, so this amount starts to matter only when the next step
    // gives it dollars.
    lines[0].transactions.edit(0, [](auto& t) { t.currencyAmount = 2; });
    steps.append({"an amount in another currency recorded", lines, march, &usd});
    lines[0].currency = QStringLiteral("usd");
    steps.append({"a currency given to the debit line", lines, march, &usd});
    steps.append({"other rates", lines, march, &usdLater});
    lines[0].currency.reset();
    steps.append({"the currency taken away", lines, march, &usdLater});
    steps.append({"a line taken away", {lines[1], lines[2]}, march, &usdLater});
    steps.append({"the line back", lines, march, &usdLater});
    CreditLine twin = line("W", CreditLineType::debitCard, 300, {tx("7", "2025-03-04", 30)});
    // Walks looked up by id alone would mix these two up, as they differ in both limit and
    // transactions.
    steps.append({"two lines with one id", {lines[0], twin, lines[1]}, march, &usdLater});
    steps.append({"no lines", {}, march, &usdLater});

    // One store serves all the steps in turn. A new one for each step would keep nothing, and the
    // comparison would prove nothing.
    CreditLineWalks walks;
    for (const Step& step : steps)
        EXPECT_EQ(CreditLineFigures::build(step.lines, groups, plans, step.day, *step.rates, walks),
                  CreditLineFigures::build(step.lines, groups, plans, step.day, *step.rates))
            << step.what;
}


// Every field of a transaction, from the record's own field table: one changed in a record between
// two builds that keep their walks gives the figures built afresh, a field a walk reads as much as
// one it does not. The record lies in the middle of lists of several blocks, as on a card of years.
TEST(CreditLineFigures, KeptWalksFollowAChangeOfAnyFieldOfATransaction)
{
    const Transaction was = everyFieldTransaction(0);
    const Transaction other = everyFieldTransaction(1);
    QStringList alike;
    testsupport::record_patch_cases::alikeRows(was, other, QString(), alike);
    // The two records must differ in every field. Where they were alike, taking the field over
    // would change nothing and its row would pass without testing anything.
    ASSERT_TRUE(alike.isEmpty()) << "fill the fixtures in: " << alike.join(u", ").toStdString();

    const auto usd = rates({{"USD", 16'000}});
    const auto filled = [&](CreditLine line) {
        // The dates run through 1 to 28 January and the amounts rise by one, with the record under
        // test at index 300.
        for (int i = 0; i < 600; ++i)
            line.transactions.append(i == 300 ? was : tx(QString::number(i), QStringLiteral("2025-01-%1").arg(1 + i % 28, 2, 10, QChar(u'0')), 10 + i));
        return line;
    };
    CreditLine inUsd = filled(line("U", CreditLineType::debitCard, 0));
    inUsd.currency = QStringLiteral("usd");
    inUsd.currencyLimit = 100;
    // A debit line, a credit card and a dollar line, so that a field is tried on each of these
    // kinds of line.
    const QList<CreditLine> before = {filled(line("W", CreditLineType::debitCard, 1'000)),
                                      filled(line("C", CreditLineType::creditCard, 5'000'000)), inUsd};

    QStringList rows;
    testsupport::record_patch_cases::leafRows<Transaction>(QString(), rows);
    for (const QString& row : rows) {
        CreditLineWalks walks;
        // The figures are not needed here; the call only fills the store with the walks of the
        // unchanged lines.
        CreditLineFigures::build(before, {}, {}, march, usd, walks);
        QList<CreditLine> after = before;
        // Editing the copy leaves the original list as it was, so each row starts again from the
        // same lines with just one field changed.
        for (CreditLine& l : after)
            l.transactions.edit(300, [&](Transaction& t) { testsupport::record_patch_cases::takeRow(t, other, QString(), row); });
        EXPECT_EQ(CreditLineFigures::build(after, {}, {}, march, usd, walks), CreditLineFigures::build(after, {}, {}, march, usd))
            << row.toStdString();
    }
}

TEST(DebitMonthFigures, Cases)
{
    const auto r = rates({{"USD", 16'000}});
    // The record dated only 2025 falls in no month but still counts in the balance, which makes
    // the total 1,109. The month's start may therefore be negative.
    CreditLine plain = line("W", CreditLineType::debitCard, 1'000,
                            {tx("a", "2025-03-01", 100), tx("b", "2025-03-02", -40), tx("c", "2025-02-28", 50),
                             tx("d", "2025", 999)});
    EXPECT_EQ(debitMonthFigures(plain, march, r), std::pair(-9.0, 100.0));  // 100 + (1,000 - 1,109)

    CreditLine usd = line("U", CreditLineType::debitCard, 0, {tx("a", "2025-03-01", 1)});
    usd.currency = QStringLiteral("usd");
    usd.currencyLimit = 100;
    usd.transactions.edit(0, [&](auto& t) { t.currencyAmount = 10; });
    // 10 dollars are used, 160,000 at today's rate. What is left is 1,440,000, and adding the
    // month's spending back gives 1,600,000.
    EXPECT_EQ(debitMonthFigures(usd, march, r), std::pair(1'600'000.0, 160'000.0));

    CreditLine unknown = usd;
    unknown.currency = QStringLiteral("ABC");
    unknown.totalLimit = 700;
    // Without a rate for the currency, the stored limit of 700 and the stored amount of 1 are
    // used: 699 + 1 = 700.
    EXPECT_EQ(debitMonthFigures(unknown, march, r), std::pair(700.0, 1.0));

    EXPECT_EQ(debitMonthFigures(line("E", CreditLineType::debitCard, 500), march, r), std::pair(500.0, 0.0));
}

}  // namespace creditLineFiguresTest

/*
 * Checks which records disappear together with a mortgage. Ownership is read from the record id
 * alone, so the first test pins the id grammar and the second runs a removal over spending entries
 * and credit line transactions that carry such ids. The fixtures use mortgage ids that are
 * prefixes of one another, such as "a" and "a-b", because that is where a loose match would take a
 * neighbour's records. The second test then feeds its result back in, and also removes from data
 * whose mortgage is already gone.
 */
#include "model/loans/MortgageRemoval.h"
#include "model/TestDocuments.h"

#include <gtest/gtest.h>

namespace mortgageRemovalTest {

using namespace pennrook::model;
using namespace testdocs;

namespace {

// With no prepayment ids the optional list stays unset rather than empty, so "m1" below also
// covers a mortgage that has no prepayment list.
Mortgage mortgage(const char* id, QList<const char*> prepayments = {})
{
    Mortgage m;
    m.id = QLatin1String(id);
    QList<MortgagePrepayment> list;
    for (const char* p : prepayments) {
        MortgagePrepayment prepayment;
        prepayment.id = QLatin1String(p);
        list.append(prepayment);
    }
    if (!prepayments.isEmpty()) m.prepayments = list;
    return m;
}

SpendingEntry entry(const QString& id)
{
    SpendingEntry e;
    e.id = id;
    return e;
}

}  // namespace

TEST(MortgageRemoval, ExactRecordIds)
{
    // A prepayment id is matched against this set, which is why "P1" belongs and "P2" does not,
    // though both ids have the same form.
    const QSet<QString> prepayments{QStringLiteral("P1")};
    struct Case {
        const char* id;
        bool belongs;
    };
    // "mortgage-a-b-m1" also begins with "mortgage-a-", so the prefix cannot decide alone: what
    // follows must be "m" and digits to the end.
    const Case cases[] = {
        {"mortgage-a-m1", true},
        {"mortgage-a-m120", true},
        {"mortgage-prepayment-a-P1", true},
        {"mortgage-a-b-m1", false},             // mortgage "a-b"
        {"mortgage-prepayment-a-b-P1", false},  // mortgage "a-b"'s prepayment
        {"mortgage-prepayment-a-P2", false},    // not one of a's prepayments
        {"mortgage-a-m", false},
        {"mortgage-a-m1x", false},
        {"mortgage-a-2025-02", false},
        {"mortgage-ab-m1", false},
        {"installment-a-m1", false},
        {"bill-mortgage-a-m1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loans::isMortgageRecordId(QLatin1String(c.id), QStringLiteral("a"), prepayments), c.belongs) << c.id;
    EXPECT_EQ(loans::mortgagePaymentRecordId(QStringLiteral("7f3a"), QStringLiteral("m12")), "mortgage-7f3a-m12");
    EXPECT_EQ(loans::mortgagePrepaymentRecordId(QStringLiteral("a"), QStringLiteral("P1")), "mortgage-prepayment-a-P1");
}

TEST(MortgageRemoval, TheMortgageGoesWithItsRecordsOnly)
{
    AppData d;
    d.mortgages = {mortgage("a", {"P1"}), mortgage("a-b", {"P1"}), mortgage("m1")};
    d.spendingEntries = {entry(QStringLiteral("mortgage-a-m1")), entry(QStringLiteral("mortgage-a-b-m1")),
                         entry(QStringLiteral("mortgage-prepayment-a-P1")),
                         entry(QStringLiteral("mortgage-prepayment-a-b-P1")), entry(QStringLiteral("other"))};
    // Of the card's transactions just "mortgage-a-m2" belongs to "a". The second line holds no
    // mortgage record and serves the sharing check below.
    d.creditLines = {line("card", CreditLineType::creditCard, 0,
                          {tx("mortgage-a-m2", "d", 1), tx("mortgage-a-b-m2", "d", 1), tx("mortgage-m10-m1", "d", 1)}),
                     line("quiet", CreditLineType::creditCard, 0, {tx("q", "d", 1)})};
    const AppData out = loans::removingMortgage(d, QStringLiteral("a")).value();
    ASSERT_EQ(out.mortgages.size(), 2);
    EXPECT_EQ(out.mortgages[0].id, "a-b");
    QStringList entries;
    for (const auto& e : out.spendingEntries) entries << e.id;
    EXPECT_EQ(entries, (QStringList{"mortgage-a-b-m1", "mortgage-prepayment-a-b-P1", "other"}));
    ASSERT_EQ(out.creditLines[0].transactions.size(), 2);
    EXPECT_EQ(out.creditLines[0].transactions[0].id, "mortgage-a-b-m2");
    // The untouched credit line must keep sharing its list with the input. Equal contents are not
    // enough here: a removal that rewrote each list would fail.
    EXPECT_TRUE(out.creditLines[1].transactions.isSharedWith(d.creditLines[1].transactions));

    // m1 and m10 stay apart.
    EXPECT_EQ(loans::removingMortgage(d, QStringLiteral("m1"))->creditLines[0].transactions, d.creditLines[0].transactions);

    // Deleted twice: nothing further, and reported so; the mortgage already gone: its records
    // still go, its prepayments known from the caller's copy.
    EXPECT_EQ(loans::removingMortgage(out, QStringLiteral("a"), {QStringLiteral("P1")}), std::nullopt);
    // The records are still those of "a", but the mortgage that would name P1 as its prepayment is
    // absent, so the caller has to pass that id.
    AppData orphaned = d;
    orphaned.mortgages.removeFirst();
    const AppData cleaned = loans::removingMortgage(orphaned, QStringLiteral("a"), {QStringLiteral("P1")}).value();
    EXPECT_EQ(cleaned.spendingEntries, out.spendingEntries);
    // No mortgage was taken out this time, so that list must still be the shared one.
    EXPECT_TRUE(cleaned.mortgages.isSharedWith(orphaned.mortgages));
}

}  // namespace mortgageRemovalTest

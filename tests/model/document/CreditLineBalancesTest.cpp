/*
 * Checks the balances worked out for credit lines: spending in another currency, statement and
 * group totals, limits in use and progress towards an annual fee waiver. Each test builds its
 * lines in memory and passes in the rates, and a fixed clock where statements need one, so nothing
 * depends on the real day.
 */
#include "model/document/CreditLineOperations.h"
#include "model/TestDocuments.h"

#include <gtest/gtest.h>

namespace creditLineBalancesTest {

using namespace pennrook::model;
using namespace testdocs;

TEST(CreditLineBalances, ValuesForeignSpendingAtTodaysRate)
{
    const auto r = rates({{"USD", 16'000}}, {{"USD", {{"2025-03-01", 15'800}}}});
    CreditLine usd = line("U", CreditLineType::creditCard, 0, {tx("a", "2025-03-01", 1), tx("b", "2025-03-02", 2)});
    usd.currency = QStringLiteral("usd");
    usd.transactions.edit(0, [&](auto& t) { t.currencyAmount = 10; });
    usd.transactions.edit(1, [&](auto& t) { t.currencyAmount = 5; });
    // The recorded 10 and 5 dollars count and the stored amounts 1 and 2 do not: 15 x 16,000 =
    // 240,000.
    EXPECT_EQ(totalAtCurrentRate(usd, r), 240'000);
    usd.transactions.edit(1, [&](auto& t) { t.currencyAmount.reset(); });
    // No rate is listed for 2 March, so the one of 1 March still holds: 31,600 / 15,800 = 2.
    usd.transactions.edit(1, [&](auto& t) { t.amount = 31'600; });  // 2 dollars at the rate of its day
    EXPECT_EQ(totalAtCurrentRate(usd, r), 160'000 + 32'000);

    // Adding a transaction puts it first with its card-currency amount filled in.
    const CreditLine added = addingTransaction(usd, tx("c", "2025-03-05", 15'800), r);
    EXPECT_EQ(added.transactions.first().id, "c");
    EXPECT_EQ(added.transactions.first().currencyAmount, std::optional(1.0));
    CreditLine idr = line("I");
    idr.currency = QStringLiteral("idr");
    // In the main currency the amount is taken over as it is, while a line without a currency gets
    // none filled in.
    EXPECT_EQ(addingTransaction(idr, tx("d", "2025-03-05", 500), r).transactions[0].currencyAmount, std::optional(500.0));
    EXPECT_EQ(addingTransaction(line("N"), tx("d", "2025-03-05", 500), r).transactions[0].currencyAmount, std::nullopt);
}

TEST(CreditLineBalances, GroupsStatementsAndSigns)
{
    const auto r = rates({});
    const calendar::Clock clock = calendar::Clock::atDay(QDate(2025, 3, 15));  // statement day 25, due 10: closes 25 March
    CreditLine a = line("A", CreditLineType::creditCard, 0, {tx("1", "2025-03-25", 100), tx("2", "2025-03-26", 1'000)});
    CreditLine b = line("B", CreditLineType::creditCard, 0, {tx("3", "2025-03-20", 50)});
    a.sharedLimitGroupId = b.sharedLimitGroupId = QStringLiteral("G");
    a.statementDay = 25;
    a.dueDay = 10;
    const QList<CreditLine> lines{a, b};
    // A purchase on the closing day still belongs to the statement: 100 and the partner's 50
    // count, the 1,000 of 26 March does not.
    EXPECT_EQ(statementBalance(a, lines, r, clock), 150);
    EXPECT_EQ(groupBalance(a, lines, r), 1'150);
    EXPECT_EQ(statementBalance(b, lines, r, clock), 1'150);  // no statement day: everything
    const QList<Installment> plans{installment("i1", 300, QStringLiteral("B")), installment("i2", 7, QStringLiteral("A")),
                                   installment("i3", 1'000)};
    // The group's plans count together, 300 + 7, and the plan without a line is left out. The next
    // figure takes card A alone.
    EXPECT_EQ(usedLimit(a, lines, plans, r), 1'150 + 307);
    EXPECT_EQ(usedWithInstallments(a, plans, r), 1'100 + 7);
    CreditLine stray = b;
    stray.sharedLimitGroupId = QStringLiteral("nobody");
    // No line in the list carries this group id, so the sum is empty, although the line itself has
    // a transaction.
    EXPECT_EQ(usedLimit(stray, lines, plans, r), 0);

    for (CreditLineType type : {CreditLineType::debitCard, CreditLineType::paylater, CreditLineType::kta}) {
        const CreditLine refunded = line("R", type, 0, {tx("r", "2025-03-01", -90)});
        EXPECT_EQ(statementBalance(refunded, {refunded}, r, clock), 0);
        EXPECT_EQ(groupBalance(refunded, {refunded}, r), 0);
        // The balance stops at 0 before the plan is added, which gives 5 and not -85. Only the
        // credit card below keeps its credit.
        EXPECT_EQ(usedLimit(refunded, {refunded}, {installment("p", 5, QStringLiteral("R"))}, r), 5);
    }
    const CreditLine overpaid = line("O", CreditLineType::creditCard, 0, {tx("o", "2025-03-01", -90)});
    EXPECT_EQ(groupBalance(overpaid, {overpaid}, r), -90);
}

TEST(CreditLineBalances, AnnualFeeWaiver)
{
    const auto r = rates({});
    CreditLine card = line("A", CreditLineType::creditCard, 0,
                           {tx("1", "2025-01-31", 500), tx("2", "2025-02-01", 1'000), tx("3", "2025-02-02", -300)});
    EXPECT_EQ(annualFeeWaiverProgress(card, r), std::nullopt);
    card.annualFeeWaiverPeriodStart = QStringLiteral("2025-02-01");
    card.annualFeeWaiverThreshold = 0;
    EXPECT_EQ(annualFeeWaiverProgress(card, r), std::nullopt);
    card.annualFeeWaiverThreshold = 500;
    // Spending on the first day of the period counts, the day before does not, and the refund
    // takes nothing off. 1,000 of 500 is capped at 1.
    EXPECT_EQ(annualFeeWaiverProgress(card, r), (WaiverProgress{1'000, 500, 1}));
    card.annualFeeWaiverThreshold = 4'000;
    EXPECT_EQ(annualFeeWaiverProgress(card, r), (WaiverProgress{1'000, 4'000, 0.25}));
}

}  // namespace creditLineBalancesTest

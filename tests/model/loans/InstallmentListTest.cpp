/*
 * Checks how installment plans are ordered, which one is selected, how progress is figured and
 * what the detail subtitle holds. Plans come from one helper with a fixed monthly amount and due
 * day, so a case varies just what it is about. Sorting gets the month rows through a callback,
 * which lets the due-date test supply paid and open months without building a schedule.
 */
#include "model/loans/InstallmentList.h"

#include "model/document/CreditLine.h"

#include "locale/Localize.h"

#include <gtest/gtest.h>

namespace installmentListTest {

using namespace pennrook::model;
namespace List = pennrook::model::loans;

namespace {

Installment plan(const char* id, const char* name, double total, double remaining)
{
    Installment i;
    i.id = QLatin1String(id);
    i.name = QString::fromUtf8(name);
    // A dash means that no provider is named, and the subtitle leaves it out.
    i.provider = QStringLiteral("-");
    i.totalAmount = total;
    i.remainingBalance = remaining;
    i.monthlyInstallment = 1'000'000;
    i.dueDay = 10;
    return i;
}

QStringList ids(const QList<Installment>& plans)
{
    QStringList out;
    for (const auto& p : plans) out.append(p.id);
    return out;
}

loans::InstallmentMonthlyRow month(const char* date, bool paid)
{
    loans::InstallmentMonthlyRow r;
    r.date = QLatin1String(date);
    r.paid = paid;
    return r;
}

}  // namespace

TEST(InstallmentList, OrdersAreStable)
{
    // Plans a and c have the same amounts, so their order by amount shows that ties keep the
    // list's order. By name, bank comes before Cicilan, which a plain comparison of character
    // codes would turn round because capitals sort first.
    const QList<Installment> plans = {plan("a", "bank", 10e6, 5e6), plan("b", "Apple", 20e6, 12e6),
                                      plan("c", "Cicilan", 10e6, 5e6)};
    const auto noRows = [](const Installment&) { return QList<loans::InstallmentMonthlyRow>{}; };
    EXPECT_EQ(ids(List::sortedInstallments(plans, List::InstallmentSort::amount, noRows, QLocale(QLocale::English))), (QStringList{"b", "a", "c"}));
    EXPECT_EQ(ids(List::sortedInstallments(plans, List::InstallmentSort::name, noRows, QLocale(QLocale::English))), (QStringList{"b", "a", "c"}));
}

TEST(InstallmentList, DueDateOrderPutsFullyPaidPlansLastAndKeepsTies)
{
    // "done" has every month paid; "x" and "y" share their next open date; "z" is earlier. A second
    // plan under the id "x" takes the first one's key, whatever its own rows say.
    QList<Installment> plans = {plan("done", "Done", 1, 1), plan("x", "X", 1, 1), plan("y", "Y", 1, 1),
                                plan("z", "Z", 1, 1), plan("x", "X again", 1, 1)};
    // A due day of 99 marks the second plan with id x, so that rowsOf can tell it from the first.
    plans[4].dueDay = 99;
    // The first unpaid month gives the key: z has 2025-02-10, x and y have 2025-03-10, and done
    // has none. The second x would come first by its own 2024-01-01, but keys are kept by id.
    const auto rowsOf = [](const Installment& p) -> QList<loans::InstallmentMonthlyRow> {
        if (p.id == u"done") return {month("2025-01-10", true), month("2025-02-10", true)};
        if (p.dueDay == 99) return {month("2024-01-01", false)};
        if (p.id == u"z") return {month("2025-01-10", true), month("2025-02-10", false)};
        return {month("2025-01-10", true), month("2025-03-10", false)};
    };
    EXPECT_EQ(ids(List::sortedInstallments(plans, List::InstallmentSort::dueDate, rowsOf, QLocale())), (QStringList{"z", "x", "y", "x", "done"}));
    // Keys are compared as text, so 9999 sorts after the dates of the plans that still have an
    // open month.
    EXPECT_EQ(List::installmentDueKey({}), QStringLiteral("9999"));
}

TEST(InstallmentList, SelectionFallsBackToTheFirstPlan)
{
    const QList<Installment> plans = {plan("a", "A", 1, 1), plan("b", "B", 1, 1)};
    EXPECT_EQ(List::selectedInstallmentIndex(plans, QStringLiteral("b")), 1);
    EXPECT_EQ(List::selectedInstallmentIndex(plans, QStringLiteral("gone")), 0);
    EXPECT_EQ(List::selectedInstallmentIndex(plans, std::nullopt), 0);
    EXPECT_EQ(List::selectedInstallmentIndex({}, QStringLiteral("a")), std::nullopt);
}

TEST(InstallmentList, ProgressFigures)
{
    // The card value is the plain ratio and may leave 0 to 1; the fraction and the percent are
    // held within their range. For 12 million with 9 million left it is 3 / 12 = 0.25.
    struct Case {
        double total;
        double remaining;
        double card;
        int percent;
        double fraction;
    };
    const Case cases[] = {
        {12e6, 9e6, 0.25, 25, 0.25},
        {10e6, 2.5e6, 0.75, 75, 0.75},
        {8e6, 7.9e6, 0.0125, 1, 0.0125},   // 1.25 rounds down
        {8e6, 7.96e6, 0.005, 1, 0.005},    // 0.5 rounds up
        {8e6, 7.97e6, 0.00375, 0, 0.00375},
        {10e6, 12e6, -0.2, 0, 0},          // more left than the total
        {10e6, 0, 1, 100, 1},
        {10e6, -1e6, 1.1, 100, 1},
        {0, 5e6, 0, 0, 0},                 // no total
    };
    for (const Case& c : cases) {
        const Installment p = plan("p", "P", c.total, c.remaining);
        SCOPED_TRACE(testing::Message() << c.total << " / " << c.remaining);
        EXPECT_NEAR(List::installmentCardProgress(p), c.card, 1e-12);
        EXPECT_EQ(List::installmentProgressPercent(p), c.percent);
        EXPECT_NEAR(List::installmentProgressFraction(p), c.fraction, 1e-12);
    }
}

TEST(InstallmentList, DetailSubtitleLeavesOutWhatIsMissing)
{
    const auto en = pennrook::locale::AppLanguage::en;
    const QString due = pennrook::locale::localize(u"mac.dueDayN", {{u"day", QStringLiteral("10")}}, en);
    Installment p = plan("p", "Laptop", 1, 1);
    EXPECT_EQ(List::installmentDetailSubtitle(p, nullptr, en), due);
    CreditLine card;
    card.id = QStringLiteral("visa");
    card.bankName = QStringLiteral("BCA");
    card.productName = QStringLiteral("Visa");
    p.provider = QStringLiteral("Kredivo");
    p.paymentCreditLineId = QStringLiteral("visa");
    EXPECT_EQ(List::installmentDetailSubtitle(p, List::installmentPaymentCard(p, {card}), en),
              QStringLiteral("Kredivo \u00B7 BCA Visa \u00B7 ") + due);
    // A plan may name a card that is no longer in the list; the lookup then gives null, which the
    // subtitle accepts.
    p.paymentCreditLineId = QStringLiteral("gone");
    EXPECT_EQ(List::installmentPaymentCard(p, {card}), nullptr);
}

}  // namespace installmentListTest

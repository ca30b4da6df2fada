#include "model/loans/MortgageTerms.h"

#include "model/loans/MortgageScheduleRows.h"

#include <gtest/gtest.h>

namespace mortgageTermsTest {

using namespace pennrook::model;
namespace Terms = pennrook::model::loans;

namespace {

const calendar::Clock kTermsClock = calendar::Clock::atDay(QDate(2025, 12, 19));

// 450 million left of 500 at 7.5 % over 36 months, paid monthly on the 5th.
Mortgage partWayMortgage(double monthly)
{
    Mortgage m;
    m.id = QStringLiteral("home");
    m.originalLoan = 500'000'000;
    m.remainingBalance = 450'000'000;
    m.interestRate = 7.5;
    m.tenorMonths = 36;
    m.monthlyInstallment = monthly;
    m.dueDay = 5;
    return m;
}

}  // namespace

// The form says what the schedule made from its terms could not keep, in the schedule's own
// figures: the first month's interest is 2,812,500, and 36 installments of 14 million repay it.
TEST(MortgageTerms, TheFormSaysWhatItsScheduleCouldNotKeep)
{
    struct Case {
        const char* name;
        Mortgage mortgage;
        bool aboveOriginal = false;
        bool beyondSchedule = false;
        std::optional<double> left{};
        bool coversNoPrincipal = false;
    };
    Mortgage above = partWayMortgage(16'000'000);  // enough for the 500 million its schedule starts at
    above.remainingBalance = 600'000'000;
    Mortgage longTerm = partWayMortgage(1'000'000);
    longTerm.tenorMonths = 700;
    Mortgage weekly = partWayMortgage(0);
    weekly.paymentFrequency = MortgagePaymentFrequency::weekly;
    weekly.weeklyInstallment = 3'500'000;  // four of them a month
    Mortgage scheduled = partWayMortgage(1'000'000);
    scheduled.schedule = loans::rebuildMortgageSchedule(QStringLiteral("2026-01-05"), 5,
                                                       {{QStringLiteral("Fixed"), 36, 7.5, 14'000'000, MortgageRateType::fixed}},
                                                       {}, {}, std::nullopt, 450'000'000, kTermsClock);
    const Case cases[] = {
        {"a sound loan", partWayMortgage(14'000'000)},
        {"installments too small for the term", partWayMortgage(10'000'000), false, false, 1.0},
        {"an installment below the interest", partWayMortgage(2'000'000), false, false, 450'000'000, true},
        {"a remaining balance above the loan", above, true},
        {"a term no schedule holds", longTerm, false, true},
        {"a weekly mortgage, four installments a month", weekly},
        {"a scheduled mortgage keeps its terms in the schedule", scheduled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Terms::MortgageFormConcerns concerns = Terms::mortgageFormConcerns(c.mortgage, kTermsClock);
        EXPECT_EQ(concerns.remainingAboveOriginal, c.aboveOriginal);
        EXPECT_EQ(concerns.termBeyondSchedule, c.beyondSchedule);
        ASSERT_EQ(concerns.shortfall.has_value(), c.left.has_value());
        if (!c.left) continue;
        EXPECT_GE(concerns.shortfall->left, *c.left);
        EXPECT_LE(concerns.shortfall->left, 450'000'000);
        EXPECT_EQ(concerns.shortfall->months, 36);
        EXPECT_EQ(concerns.shortfall->coversNoPrincipal, c.coversNoPrincipal);
        EXPECT_EQ(concerns.shortfall->firstInterest, 2'812'500);
        EXPECT_FALSE(Terms::mortgageFormConcernsText(concerns, pennrook::locale::AppLanguage::en).isEmpty());
    }
}

// A schedule of several periods, with an extra payment: it is what the rebuild makes of them that
// counts, so an extra payment can make up for installments that alone would fall short.
TEST(MortgageTerms, AScheduleShortfallCountsItsExtraPayments)
{
    const Mortgage m = partWayMortgage(0);
    const QList<MortgageSchedulePeriod> periods{{QStringLiteral("Fixed"), 12, 7.5, 14'000'000, MortgageRateType::fixed},
                                                {QStringLiteral("Floating"), 24, 9, 12'000'000, MortgageRateType::floating}};
    const auto short_ = Terms::mortgageShortfall(m, QStringLiteral("2026-01-05"), 5, periods, kTermsClock);
    ASSERT_TRUE(short_.has_value());
    EXPECT_FALSE(short_->coversNoPrincipal);

    Mortgage prepaid = m;
    MortgagePrepayment extra;
    extra.id = QStringLiteral("extra");
    extra.date = QStringLiteral("2026-06-01");
    extra.principal = short_->left + 50'000'000;
    prepaid.prepayments = QList<MortgagePrepayment>{extra};
    prepaid.remainingBalance -= extra.principal;  // as adding it lowered the balance
    EXPECT_FALSE(Terms::mortgageShortfall(prepaid, QStringLiteral("2026-01-05"), 5, periods, kTermsClock).has_value());
}

}  // namespace mortgageTermsTest

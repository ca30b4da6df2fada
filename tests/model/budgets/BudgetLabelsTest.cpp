// The percent and pace texts of the budget screens.

#include "model/budgets/BudgetLabels.h"

#include "currency/MoneyText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace budgetLabelsTest {

using namespace pennrook::model;
using pennrook::locale::AppLanguage;

TEST(BudgetLabels, PercentIsCutTowardZeroAndCapped)
{
    struct Case {
        double fraction;
        const char* text;
    } cases[] = {
        {0.4567, "45%"},
        {0.999, "99%"},
        {1.0, "100%"},
        {2.5, "250%"},
        {0.29, "28%"},  // 0.29 x 100 is 28.999... in floating point
        {999.99, "99999%"},
        {1000, ">99999%"},  // past the largest shown: capped, and says so
        {1500, ">99999%"},
        {2e8, ">99999%"},
        {std::numeric_limits<double>::max(), ">99999%"},
        {0, "0%"},
        {-0.2, "0%"},
        {std::numeric_limits<double>::infinity(), "0%"},
        {-std::numeric_limits<double>::infinity(), "0%"},
        {std::nan(""), "0%"},
    };
    for (const auto& c : cases) EXPECT_EQ(budgets::budgetPercentText(c.fraction), QString::fromUtf8(c.text)) << c.fraction;
}

TEST(BudgetLabels, PaceTextSaysByHowMuchABudgetIsOver)
{
    using Pace = budgets::PaceState;
    pennrook::currency::MoneyDisplay rupiah;
    rupiah.showSymbol = true;
    struct Case {
        Pace state;
        double spent;
        double budget;
        AppLanguage language;
        const char* text;
    } cases[] = {
        {Pace::good, 120'000, 100'000, AppLanguage::en, "Over by Rp20,000"},  // whatever the state
        {Pace::critical, 100'000, 100'000, AppLanguage::en, "Over by Rp0"},
        {Pace::warning, 120'000, 100'000, AppLanguage::id, "Lebih Rp20,000"},
        {Pace::good, 500, 0, AppLanguage::en, "On pace"},  // no budget is never over
        {Pace::good, 10, 100, AppLanguage::en, "On pace"},
        {Pace::warning, 95, 100, AppLanguage::en, "A bit fast"},
        {Pace::critical, 99, 100, AppLanguage::en, "Too fast"},
        {Pace::good, 10, 100, AppLanguage::id, "Sesuai laju"},
        {Pace::warning, 95, 100, AppLanguage::id, "Agak cepat"},
        {Pace::critical, 99, 100, AppLanguage::id, "Terlalu cepat"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(budgets::budgetPaceText(c.state, c.spent, c.budget, rupiah, c.language), QString::fromUtf8(c.text))
            << c.spent << " of " << c.budget;
}

}  // namespace budgetLabelsTest

/*
 * Checks which periods the admin pages offer and how each is labelled, with the reference day
 * passed in so that the result does not hang on the clock.
 */
#include "model/admin/AdminPeriodChoices.h"

#include <gtest/gtest.h>

namespace adminPeriodChoicesTest {

using namespace pennrook::model::admin;

TEST(AdminPeriodChoices, AllTimeThenTwelveMonthsNewestFirstAcrossTheYear)
{
    // Starting in January makes the second month cross into 2024. Index 12 is February 2024
    // because January 2025 itself counts as the first of the twelve.
    const QList<AdminPeriod> periods = adminRecentPeriods(QDate(2025, 1, 31));
    ASSERT_EQ(periods.size(), 13);
    EXPECT_TRUE(periods[0].isAllTime());
    EXPECT_EQ(periods[1], AdminPeriod::monthOf(2025, 1));
    EXPECT_EQ(periods[2], AdminPeriod::monthOf(2024, 12));
    EXPECT_EQ(periods[12], AdminPeriod::monthOf(2024, 2));
    struct Case {
        AdminPeriod period;
        const char* label;
    };
    const Case cases[] = {{AdminPeriod::allTime(), "All time"},
                          {AdminPeriod::monthOf(2025, 3), "March 2025"},
                          {AdminPeriod::monthOf(2024, 12), "December 2024"}};
    for (const Case& c : cases) EXPECT_EQ(adminPeriodLabel(c.period), QString::fromLatin1(c.label));
}

}  // namespace adminPeriodChoicesTest

/*
 * Checks that a failed PENNROOK_ASSERT runs its action in the surrounding code and raises the
 * failure count by one.
 */
#include "platform/SoftAssert.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace softAssertTest {

namespace {

std::optional<int> at(const std::vector<int>& rows, int index)
{
    PENNROOK_ASSERT(index >= 0 && index < int(rows.size()), return std::nullopt);
    return rows[size_t(index)];
}

}  // namespace

TEST(SoftAssert, AFailedCheckRecoversWithItsActionAndIsCounted)
{
    const std::vector<int> rows{1, 2, 3};
    // Compared as a difference, since the count may already include earlier failures.
    const int before = pennrook::platform::softAssertFailures();
    EXPECT_EQ(at(rows, 1), 2);
    EXPECT_EQ(pennrook::platform::softAssertFailures(), before);
    EXPECT_EQ(at(rows, 7), std::nullopt);
    EXPECT_EQ(pennrook::platform::softAssertFailures(), before + 1);

    // `continue` and `break` as actions act on the caller's loop.
    int sum = 0;
    // Skips -1 and -5, so 1 + 2 + 3 = 6. If `continue` only left a loop inside the macro, the sum
    // would be 0.
    for (int v : {1, -1, 2, -5, 3}) {
        PENNROOK_ASSERT(v >= 0, continue);
        sum += v;
    }
    EXPECT_EQ(sum, 6);
    int seen = 0;
    for (int v : {1, 2, -1, 4}) {
        PENNROOK_ASSERT(v >= 0, break);
        ++seen;
    }
    EXPECT_EQ(seen, 2);
}

}  // namespace softAssertTest

#include "currency/MoneyText.h"
#include "server/AmountInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace amountInputTest {

using namespace pennrook;

// The amount fields read typed text through two parsers; at the edges of the double range they
// must agree: a value too small for a double is zero (with its sign), one too large is nothing.
TEST(TypedAmounts, BothParsersReadExtremesAlike)
{
    const currency::MoneyDisplay idr;  // rate 1
    const std::optional<double> none;
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"2e-324", 0.0},                  // rounds to zero
        {"100000e-400", 0.0},
        {"0.0000001e-320", 0.0},
        {"1,000e-400", 0.0},
        {"1e-99999999999999999999", 0.0},
        {"0e99999999999999999999", 0.0},
        {"1e-320", 1e-320},               // subnormal, still a value
        {"4.9e-324", 5e-324},
        {"1e400", none},
        {"-1e400", none},
        {"1e99999999999999999999", none},
        {"0.001e18", 1e15},
        {"1e16", none},
        {"0x10", none},                   // no hexadecimal
        {"0x1p4", none},
        {"inf", none},
        {"nan", none},
        {" 12", none},
        {"12 ", none},
        {"1,500,000.50", 1500000.5},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const QString typed = QString::fromUtf8(text);
        const auto money = currency::parseMoneyInput(typed, std::nullopt, idr);
        const auto amount = server::parseAmountInput(typed, 1);
        EXPECT_EQ(money, expected);
        EXPECT_EQ(amount, expected);
        if (expected && money && amount) {
            EXPECT_EQ(std::signbit(*money), std::signbit(*expected));
            EXPECT_EQ(std::signbit(*amount), std::signbit(*expected));
        }
    }
}

}  // namespace amountInputTest

#include "currency/MoneyText.h"
#include "server/AmountInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace amountInputTest {

using namespace pennrook;

// The amount fields read typed text through two parsers; in a currency with cents they read alike,
// and neither reads an exponent, hexadecimal or a value beyond what a document keeps.
TEST(TypedAmounts, BothParsersReadExtremesAlike)
{
    currency::MoneyDisplay usd;
    usd.code = QStringLiteral("USD");
    const std::optional<double> none;
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"1e-400", none},
        {"-1e-400", none},
        {"2e-324", none},
        {"1,000e-400", none},
        {"1e400", none},
        {"1e16", none},
        {"0x10", none},
        {"0x1p4", none},
        {"inf", none},
        {"nan", none},
        {"1000000000000000", 1e15},
        {"1000000000000001", none},
        {"-0", 0.0},  // no negative zero from a typed minus
        {"0.01", 0.01},
        {"0.001", none},  // more decimals than cents
        {"1,500,000.50", 1500000.5},
        {"1.500.000,50", 1500000.5},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const QString typed = QString::fromUtf8(text);
        const auto money = currency::parseMoneyInput(typed, 1.0, usd);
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

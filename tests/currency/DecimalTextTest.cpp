/*
 * Checks formatHalfEven against hand-picked cases first and then against ICU's number formatter on
 * 20,000 generated values, which must match character for character.
 */
#include "currency/DecimalText.h"

#include <unicode/numberformatter.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace decimalTextTest {

using pennrook::currency::formatHalfEven;

namespace {

// The reference: ICU's decimal formatter with the settings of a "en_US_POSIX" money formatter.
QString icuReference(double value, int digits)
{
    namespace nf = icu::number;
    const nf::LocalizedNumberFormatter f = nf::NumberFormatter::with()
                                               .precision(nf::Precision::fixedFraction(digits))
                                               .roundingMode(UNUM_ROUND_HALFEVEN)
                                               .grouping(UNUM_GROUPING_ON_ALIGNED)
                                               .locale(icu::Locale("en_US"));
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString s = f.formatDouble(value, status).toString(status);
    // Both string types hold UTF-16, so the buffer can be copied directly. The length is passed
    // because the buffer need not end in a zero.
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

}  // namespace

TEST(DecimalText, HalvesGoToEven)
{
    // Ties are judged on the decimal text of the number: 2.675 is stored slightly below the half,
    // yet gives 2.68 because 7 is odd. A negative value that rounds to zero keeps its sign, and
    // NaN and infinity give a bare dash.
    const std::tuple<double, int, const char*> cases[] = {
        {2.5, 0, "2"},       {3.5, 0, "4"},         {0.5, 0, "0"},      {1.5, 0, "2"},
        {2.675, 2, "2.68"},  {0.125, 2, "0.12"},    {0.135, 2, "0.14"}, {1234567.891, 2, "1,234,567.89"},
        {999.995, 2, "1,000.00"}, {0.006, 2, "0.01"}, {0.0006, 2, "0.00"}, {1e18, 2, "1,000,000,000,000,000,000.00"},
        {-0.4, 0, "-0"},     {0, 2, "0.00"},        {-1234.5, 1, "-1,234.5"}, {1.5e-7, 10, "0.0000001500"},
        {NAN, 2, "-"},       {-INFINITY, 0, "-"},
    };
    for (const auto& [value, digits, text] : cases)
        EXPECT_EQ(formatHalfEven(value, digits), QString::fromUtf8(text)) << value << " " << digits;
}

TEST(DecimalText, AgreesWithTheIcuFormatter)
{
    // The fixed seed makes a failing value come up again on the next run.
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> magnitude(-8, 18);
    std::uniform_int_distribution<int> cents(-1'000'000, 1'000'000);
    for (int i = 0; i < 20000; ++i) {
        const int digits = i % 4 == 0 ? 0 : i % 4 == 1 ? 1 : i % 4 == 2 ? 2 : 10;
        double v = std::pow(10.0, magnitude(random)) * (random() % 2 ? 1 : -1);
        // Steps of 0.005 hit ties at two digits: 5 / 200 is 0.025, which goes to 0.02.
        if (i % 3 == 0) v = cents(random) / 200.0;  // many exact and near halves
        ASSERT_EQ(formatHalfEven(v, digits), icuReference(v, digits)) << v << " " << digits;
    }
}

}  // namespace decimalTextTest

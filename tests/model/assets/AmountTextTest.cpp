// Typed numbers of the asset sheets: a stored amount's editable text in the display currency and
// its reading back, the locale-free decimal reading and the decimal field's filter.

#include "model/assets/AmountText.h"

#include "locale/LanguageStore.h"
#include "locale/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace amountTextTest {

using namespace pennrook::model::assets;

constexpr double kPerDollar = 1.0 / 16'000;

TEST(AmountText, EditableTextOfStoredAmounts)
{
    const struct {
        std::optional<double> amount;
        double rate;
        const char* text;
    } cases[] = {
        {1'500'000, 1, "1500000"}, {0.5, 1, "0.50"},         {0, 1, ""},           {std::nullopt, 1, ""},
        {-5, 1, ""},               {1'600'000, kPerDollar, "100"}, {1'234'567, kPerDollar, "77.1604"},
        {1'240'000, kPerDollar, "77.50"}, {0.5, kPerDollar, "0"}, {2.125, 1, "2.125"}, {123.45678, 1, "123.4568"},
        {1.10001, 1, "1.10"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayRateText(c.amount, c.rate), QString::fromLatin1(c.text)) << c.text;
}

TEST(AmountText, ReadingBackKeepsAnUntouchedAmountExact)
{
    const struct {
        const char* text;
        std::optional<double> current;
        double rate;
        std::optional<double> amount;
    } cases[] = {
        {"100", std::nullopt, kPerDollar, 1'600'000},
        {"77.1604", std::nullopt, kPerDollar, 77.1604 * 16'000},
        {"77.1604", 1'234'567, kPerDollar, 1'234'567},
        // Compared as typed, and read by the one reading of typed amounts: a comma groups
        // thousands, nothing is read in part.
        {"77,1604", 1'234'567, kPerDollar, std::nullopt},
        {"12,5", std::nullopt, 1, std::nullopt},
        {"12.5", std::nullopt, 1, 12.5},
        {" 5", std::nullopt, 1, 5},
        {"1 500 000", std::nullopt, 1, std::nullopt},
        {"+5", std::nullopt, 1, std::nullopt},
        {"1e3", std::nullopt, 1, std::nullopt},
        {"1,500,000", std::nullopt, 1, 1'500'000},
        {"1.500.000", std::nullopt, 1, 1'500'000},
        {"1,234.5678", std::nullopt, 1, 1'234.5678},
        {"0", std::nullopt, 1, std::nullopt},
        {"-5", std::nullopt, 1, std::nullopt},
        {"", std::nullopt, 1, std::nullopt},
        {"Rp 5", std::nullopt, 1, std::nullopt},
        {"abc", std::nullopt, 1, std::nullopt},
        {"inf", std::nullopt, 1, std::nullopt},
        {"nan", std::nullopt, 1, std::nullopt},
        {"\t5", std::nullopt, 1, 5},
    };
    for (const auto& c : cases) {
        const auto got = parseAmountText(QString::fromLatin1(c.text), c.current, c.rate);
        ASSERT_EQ(got.has_value(), c.amount.has_value()) << c.text;
        if (got) { EXPECT_DOUBLE_EQ(*got, *c.amount) << c.text; }
    }
}

// What the fund price field says about a text it does not read: once typed, never while empty.
TEST(AmountText, APriceThatDoesNotReadSaysWhy)
{
    using pennrook::locale::AmountIssue;
    pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en);
    const auto price = pennrook::locale::AmountRule::number(1e15, false);
    const struct {
        const char* typed;
        std::optional<AmountIssue> issue;
    } cases[] = {
        {"1,234.56", std::nullopt}, {"", std::nullopt},  {"12,5", AmountIssue::grouping}, {"1e3", AmountIssue::notANumber},
        {"0", AmountIssue::zero},   {"-12", AmountIssue::negative},
    };
    for (const auto& c : cases) {
        const auto said = amountTextIssue(QString::fromLatin1(c.typed), std::nullopt, 1);
        EXPECT_EQ(said, c.issue ? std::optional(pennrook::locale::amountIssueText(*c.issue, price)) : std::nullopt) << c.typed;
    }
}

}  // namespace amountTextTest

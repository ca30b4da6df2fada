/*
 * Holds the functions that turn text into numbers, names and card choices to fixed results, mostly
 * over tables of short inputs. The tests share no state and can run in any order. Two number
 * readers are set apart: parseGroupedNumber works out which separator is the decimal one, while
 * parseCDecimal takes a dot alone and refuses a comma. Input that can't be read gives nothing, an
 * empty text or an empty list.
 */
#include "ui/locale/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace numberTextTest {

using namespace pennrook::locale;

TEST(NumberText, GroupAmountInput)
{
    // Half-typed input must survive: "-" stays and "." becomes "0.". In "-0012,345.6.7x" the old
    // commas, leading zeros, second dot and letter go, which leaves -12345.67 to be grouped
    // afresh.
    const std::pair<const char*, const char*> cases[] = {
        {"1234567.891", "1,234,567.891"}, {"-0012,345.6.7x", "-12,345.67"}, {"-", "-"}, {".", "0."},
        {"000", "0"}, {"abc", ""}, {"", ""}, {"  -12", "-12"}, {"1,2,3,4", "1,234"}, {"100", "100"},
        {"1000", "1,000"}, {"-.5", "-0.5"}, {"12 34", "1,234"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(groupAmountInput(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(NumberText, ParseGroupedNumber)
{
    // With both separators the later one is decimal. A lone dot before two digits is decimal too
    // (0.05), but before one digit it groups, so "12.5" is 125. Separators at the ends are
    // dropped.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"1.234,56", 1234.56}, {"1,234.56", 1234.56}, {"12,50", 12.5},      {"1.250.000", 1250000},
        {"1.234.56", 123456},  {"12.5", 125},         {"0.05", 0.05},       {".,12,50,.", 12.5},
        {",", std::nullopt},   {"abc", std::nullopt}, {" 12", std::nullopt}, {"inf", std::nullopt},
        {"nan", std::nullopt}, {"0x10", std::nullopt}, {"50.000,00", 50000},
    };
    for (const auto& [in, out] : cases) {
        const auto v = parseGroupedNumber(QString::fromUtf8(in));
        // Ends the test on a mismatch, so *out below is never read while empty.
        ASSERT_EQ(v.has_value(), out.has_value()) << in;
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *out) << in;
        }
    }
}

TEST(NumberText, AmountsInMessages)
{
    EXPECT_EQ(currencyAmounts(QStringLiteral("Rp 50.000 dan USD 12.50")), QList<double>({50000, 12.5}));
    EXPECT_EQ(currencyAmounts(QStringLiteral("IDR50.000, saldo")), QList<double>({50000}));
    EXPECT_EQ(currencyAmounts(QStringLiteral("rp.75.500 and $3")), QList<double>({75500, 3}));
    // Without a currency mark 99 is passed over, but 2024 counts, year or not.
    EXPECT_EQ(plainAmounts(QStringLiteral("2024 dan 99 lalu 50.000,00")), QList<double>({2024, 50000}));
}

TEST(NumberText, RegexMatches)
{
    const auto m = regexMatches(QStringLiteral("(?i)(a)(x)?(b)"), QStringLiteral("AB ab"));
    ASSERT_EQ(m.size(), 2);
    // The whole match comes first, then each group; a group that took no part keeps its place as
    // an empty text, so later indexes hold.
    EXPECT_EQ(m[0], QStringList({"AB", "A", "", "B"}));
    EXPECT_EQ(m[1], QStringList({"ab", "a", "", "b"}));
    EXPECT_TRUE(regexMatches(QStringLiteral("(unclosed"), QStringLiteral("unclosed")).isEmpty());
}

TEST(NumberText, TidyMerchant)
{
    EXPECT_EQ(tidyMerchant(QStringLiteral("  TOKO  MAJU   JAYA. ")), QStringLiteral("Toko Maju Jaya"));
    EXPECT_EQ(tidyMerchant(QStringLiteral("KFC")), QStringLiteral("KFC"));
    EXPECT_EQ(tidyMerchant(QStringLiteral("Kopi Kenangan")), QStringLiteral("Kopi Kenangan"));
    // Punctuation goes at the ends only; the inner hyphen stays.
    EXPECT_EQ(tidyMerchant(QStringLiteral("\n-:ALFAMART CABANG-2;\t")), QStringLiteral("Alfamart Cabang-2"));
    EXPECT_EQ(tidyMerchant(QStringLiteral("MCDONALD'S")), QStringLiteral("Mcdonald's"));
}

TEST(NumberText, MatchMessageCard)
{
    const MessageCard cards[] = {
        {MessageCardType::debitCard, u"Cash", u"", u"", true},
        {MessageCardType::debitCard, u"Mandiri", u"Tabungan", u"1111", false},
        {MessageCardType::creditCard, u"Mandiri", u"Signature", u"2222", false},
        {MessageCardType::paylater, u"Kredivo", u"", u"", false},
    };
    const auto bank = [](const char* b) { return std::optional<QString>(QString::fromUtf8(b)); };
    // The result is an index into cards. Here the number fits no card, so the bank leaves 1 and 2,
    // and the flag decides between credit and debit.
    EXPECT_EQ(matchMessageCard(bank("Livin"), QStringLiteral("9999"), false, cards), 2);
    EXPECT_EQ(matchMessageCard(bank("Livin"), QStringLiteral("9999"), true, cards), 1);
    EXPECT_EQ(matchMessageCard(std::nullopt, QStringLiteral("1111"), false, cards), 1);
    EXPECT_EQ(matchMessageCard(bank("KREDIVO"), std::nullopt, true, cards), 3);
    EXPECT_EQ(matchMessageCard(bank("cash"), std::nullopt, false, cards), std::nullopt);  // wallets never match
    EXPECT_EQ(matchMessageCard(std::nullopt, std::nullopt, false, cards), std::nullopt);
}

TEST(NumberText, ParseCDecimal)
{
    EXPECT_EQ(parseCDecimal(u"1e3"), 1000.0);
    EXPECT_EQ(parseCDecimal(u"-12.5"), -12.5);
    EXPECT_EQ(parseCDecimal(u"+.5"), 0.5);
    EXPECT_EQ(parseCDecimal(u"5."), 5.0);
    EXPECT_EQ(parseCDecimal(u"1e-400"), 0.0);  // too small for a double: zero, not nothing
    // The exponent is beyond any integer type, yet zero digits still make zero.
    EXPECT_EQ(parseCDecimal(u"0.00e-99999999999999999999"), 0.0);
    // The whole text must be one finite decimal number: spaces, a bare exponent and hex are
    // refused, and so is overflow, unlike underflow above.
    for (const char16_t* bad : {u"", u" 1", u"1 ", u"1e", u"e5", u"--1", u"1,5", u"0x1p3", u"inf", u"nan", u"1e999", u"."})
        EXPECT_EQ(parseCDecimal(bad), std::nullopt) << QString::fromUtf16(bad).toStdString();
}

}  // namespace numberTextTest

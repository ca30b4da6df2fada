#include "locale/NumberText.h"
#include "locale/Localize.h"

#include <gtest/gtest.h>

#include <cmath>

namespace numberTextTest {

using namespace pennrook::locale;

TEST(NumberText, GroupAmountInput)
{
    // The field's own regrouping never changes what the text reads as: text that is not plain
    // digits with one "." is left as typed, for the reading to accept or refuse.
    const std::pair<const char*, const char*> cases[] = {
        {"1234567.891", "1,234,567.891"}, {"-", "-"}, {".", "0."}, {"000", "0"}, {"", ""}, {"  -12", "-12"},
        {"100", "100"}, {"1000", "1,000"}, {"-.5", "-0.5"}, {"0012345.6", "12,345.6"}, {"1,250,000", "1,250,000"},
        {"1.250.000", "1.250.000"}, {"1.2.3", "1.2.3"}, {"1e309", "1e309"}, {"0x10", "0x10"}, {"abc", "abc"},
        {"12 34", "12 34"}, {"-0012,345.6.7x", "-0012,345.6.7x"}, {"1.250,50", "1.250,50"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(groupAmountInput(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;

    // Commas the field put in follow the digits; a comma the user types stays until it groups.
    struct Edit {
        const char* previous;
        const char* typed;
        const char* shown;
    };
    const Edit edits[] = {
        {"1,234", "1,2345", "12,345"},    // a digit typed at the end
        {"1,234", "1,34", "134"},         // a digit deleted
        {"1,234,567", "1,23,567", "123,567"},
        {"1", "1,", "1,"},                // the user's own comma, waiting for its group
        {"1,", "1,2", "1,2"},
        {"1,25", "1,250", "1,250"},       // now it groups
        {"12", "12,", "12,"},
        {"12,", "12,5", "12,5"},          // a decimal comma is not taken for a group mark
        {"", "12,50", "12,50"},           // pasted
        {"", "1,250", "1,250"},
        {"12,50", "1250", "1,250"},       // the comma deleted
    };
    for (const Edit& e : edits)
        EXPECT_EQ(groupAmountInput(QString::fromUtf8(e.typed), QString::fromUtf8(e.previous)), QString::fromUtf8(e.shown))
            << e.previous << " -> " << e.typed;
}

TEST(NumberText, SanitizeAmountInput)
{
    const struct {
        const char* typed;
        int decimals;
        const char* kept;
    } cases[] = {
        {"", 2, ""},
        {"abc,", 2, ""},
        {"1234567.891", 2, "1,234,567.89"},
        {"1,2,3,4", 2, "1,234"},
        {"0012345.6", 2, "12,345.6"},
        {"000", 2, "0"},
        {".", 2, "0."},
        {"12.", 2, "12."},
        {"1.2.3", 2, "1.23"},
        {"12.5", 0, "125"},
        {".", 0, ""},
        {"-12", 2, "12"},
        {"1234567890123456789", 2, "123,456,789,012,345"},
        {"123456789012345678.9", 2, "123,456,789,012,345.9"},
        {"\u0661\u0662\u0663", 2, "123"},  // Arabic-Indic digits, written as ASCII
    };
    for (const auto& c : cases)
        EXPECT_EQ(sanitizeAmountInput(QString::fromUtf8(c.typed), c.decimals), QString::fromUtf8(c.kept))
            << c.typed << " with " << c.decimals;
}

TEST(TypedAmount, OneReadingRule)
{
    const auto rupiah = AmountRule::nonNegative(0);
    const auto dollars = AmountRule::nonNegative(2);
    const AmountRule signedDollars{};
    const auto rate = AmountRule::nonNegative(kPlainNumberDecimals);
    const auto positive = AmountRule::positive(0);
    const auto months = AmountRule::count(1'200);
    const auto percent = AmountRule::number(100);
    struct Case {
        const char* text;
        AmountRule rule;
        std::expected<double, AmountIssue> read;
    };
    const auto no = [](AmountIssue issue) { return std::unexpected(issue); };
    const QByteArray nines(400, '9');  // outlives the table that points into it
    const Case cases[] = {
        // The app's way of writing numbers, in any language.
        {"1,250,000", rupiah, 1'250'000},
        {"1250000", rupiah, 1'250'000},
        {"1,250,000.50", dollars, 1'250'000.5},
        {".5", dollars, 0.5},
        {"12.", dollars, 12},
        {" 1,250 ", dollars, 1'250},
        {"-12.5", signedDollars, -12.5},
        {"007", rupiah, 7},
        // Indonesian grouping, where the marks mean nothing else.
        {"1.250.000", rupiah, 1'250'000},
        {"1.250.000", dollars, 1'250'000},
        {"1.250,50", dollars, 1'250.5},
        {"1.250.000,5", dollars, 1'250'000.5},
        {"50.000", rupiah, 50'000},
        // Nothing is read in part.
        {"1.2.3", dollars, no(AmountIssue::grouping)},
        {"1e309", dollars, no(AmountIssue::notANumber)},
        {"1e5", rate, no(AmountIssue::notANumber)},
        {"0x10", dollars, no(AmountIssue::notANumber)},
        {"12abc", dollars, no(AmountIssue::notANumber)},
        {"Rp 5.000", rupiah, no(AmountIssue::notANumber)},
        {"1 250", dollars, no(AmountIssue::notANumber)},
        {"+5", dollars, no(AmountIssue::notANumber)},
        {"--5", signedDollars, no(AmountIssue::notANumber)},
        {"inf", dollars, no(AmountIssue::notANumber)},
        {"1,5", dollars, no(AmountIssue::grouping)},
        {"12,50", dollars, no(AmountIssue::grouping)},
        {"0,250", dollars, no(AmountIssue::grouping)},
        {"1,2345", dollars, no(AmountIssue::grouping)},
        {"1,250.000,5", dollars, no(AmountIssue::grouping)},
        {"1.250,5.0", dollars, no(AmountIssue::grouping)},
        // Decimals by the currency: none without minor units.
        {"1.5", rupiah, no(AmountIssue::decimals)},
        {"1,250.00", rupiah, no(AmountIssue::decimals)},
        {"0.500", rupiah, no(AmountIssue::decimals)},
        {"1.250", dollars, no(AmountIssue::decimals)},
        {"1.005", dollars, no(AmountIssue::decimals)},
        {"16.2503", rate, 16.2503},
        // Sign, zero and size.
        {"-5,000,000", rupiah, no(AmountIssue::negative)},
        {"-10", dollars, no(AmountIssue::negative)},
        {"-0", rupiah, 0},
        {"0", rate, 0},
        {"1,000,000,000,000,000", rupiah, 1e15},
        {"1,000,000,000,000,001", rupiah, no(AmountIssue::tooLarge)},
        {"100000000000000000000", rate, no(AmountIssue::tooLarge)},
        {nines.constData(), rupiah, no(AmountIssue::tooLarge)},
        // A field that needs more than nothing, and a field's own bounds.
        {"0", positive, no(AmountIssue::zero)},
        {"-0", positive, no(AmountIssue::zero)},
        {"1", positive, 1},
        {"1,200", months, 1'200},
        {"1.200", months, 1'200},
        {"1,201", months, no(AmountIssue::tooLarge)},
        {"9999", months, no(AmountIssue::tooLarge)},
        {"1.5", months, no(AmountIssue::decimals)},
        {"-5", months, no(AmountIssue::negative)},
        {"0", months, 0},
        {"100", percent, 100},
        {"100.5", percent, no(AmountIssue::tooLarge)},
        {"3,75", percent, no(AmountIssue::grouping)},
        // Nothing typed yet.
        {"", dollars, no(AmountIssue::empty)},
        {"", positive, no(AmountIssue::empty)},
        {"  ", dollars, no(AmountIssue::empty)},
        {"-", signedDollars, no(AmountIssue::empty)},
    };
    for (const Case& c : cases) {
        const auto read = readTypedAmount(QString::fromUtf8(c.text), c.rule);
        EXPECT_EQ(read, c.read) << c.text;
        // The field's regrouping keeps the reading.
        EXPECT_EQ(readTypedAmount(groupAmountInput(QString::fromUtf8(c.text)), c.rule), c.read) << c.text;
    }

    // A point alone is no number; the field writes it "0." at once.
    EXPECT_EQ(readTypedAmount(u"."), std::unexpected(AmountIssue::notANumber));

    // At a rate, the bound holds for the amount in the base currency.
    EXPECT_EQ(readTypedAmount(u"65,000,000,000", 1.0 / 16'250, dollars), std::unexpected(AmountIssue::tooLarge));
    EXPECT_DOUBLE_EQ(readTypedAmount(u"100", 1.0 / 16'250, dollars).value_or(0), 1'625'000);
}

TEST(TypedAmount, EveryIssueSaysWhy)
{
    for (const AmountIssue issue : {AmountIssue::notANumber, AmountIssue::grouping, AmountIssue::decimals,
                                    AmountIssue::negative, AmountIssue::tooLarge, AmountIssue::zero}) {
        for (const AmountRule& rule : {AmountRule::nonNegative(0), AmountRule::nonNegative(2), AmountRule::number(),
                                       AmountRule::number(100), AmountRule::count(1'200)}) {
            const QString text = amountIssueText(issue, rule);
            EXPECT_FALSE(text.isEmpty());
            EXPECT_FALSE(text.contains(u'{')) << text.toStdString();  // every placeholder filled
        }
    }
    EXPECT_NE(amountIssueText(AmountIssue::decimals, AmountRule::nonNegative(0)),
              amountIssueText(AmountIssue::decimals, AmountRule::nonNegative(2)));
    // Said in the words of the field: money, a plain number or a whole count, with its own bound.
    EXPECT_EQ(amountIssueText(AmountIssue::decimals, AmountRule::count(1'200)), localize(u"amount.wholeNumber"));
    EXPECT_EQ(amountIssueText(AmountIssue::tooLarge, AmountRule::count(1'200)),
              localize(u"amount.atMost", {{u"largest", QStringLiteral("1,200")}}));
    EXPECT_EQ(amountIssueText(AmountIssue::tooLarge, AmountRule::number(100)),
              localize(u"amount.atMost", {{u"largest", QStringLiteral("100")}}));
    EXPECT_EQ(amountIssueText(AmountIssue::tooLarge, AmountRule::number()), localize(u"amount.numberTooLarge"));
    EXPECT_EQ(amountIssueText(AmountIssue::zero, AmountRule::positive()), localize(u"amount.aboveZero"));
    EXPECT_EQ(amountIssueText(AmountIssue::zero, AmountRule::count(600, false)), localize(u"amount.numberAboveZero"));
    EXPECT_NE(amountIssueText(AmountIssue::notANumber, AmountRule::number()), amountIssueText(AmountIssue::notANumber));
    EXPECT_EQ(fieldIssueMessage(u"installments.remaining", amountIssueText(AmountIssue::negative)),
              localize(u"common.fieldIssue",
                       {{u"field", localize(u"installments.remaining")}, {u"issue", localize(u"amount.negative")}}));
    EXPECT_EQ(fieldIssueMessage(u"installments.remaining", std::nullopt), std::nullopt);
    EXPECT_EQ(amountIssueMessage(readTypedAmount(u"")), std::nullopt);
    EXPECT_EQ(amountIssueMessage(readTypedAmount(u"12")), std::nullopt);
    EXPECT_EQ(amountIssueMessage(readTypedAmount(u"1.2.3")), amountIssueText(AmountIssue::grouping));
}

TEST(NumberText, ParseGroupedNumber)
{
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"1.234,56", 1234.56}, {"1,234.56", 1234.56}, {"12,50", 12.5},      {"1.250.000", 1250000},
        {"1.234.56", 123456},  {"12.5", 125},         {"0.05", 0.05},       {".,12,50,.", 12.5},
        {",", std::nullopt},   {"abc", std::nullopt}, {" 12", std::nullopt}, {"inf", std::nullopt},
        {"nan", std::nullopt}, {"0x10", std::nullopt}, {"50.000,00", 50000},
    };
    for (const auto& [in, out] : cases) {
        const auto v = parseGroupedNumber(QString::fromUtf8(in));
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
    EXPECT_EQ(plainAmounts(QStringLiteral("2024 dan 99 lalu 50.000,00")), QList<double>({2024, 50000}));
}

// A number is read whole or not at all: one that runs on into letters or digits it cannot be read
// with is no amount, never the part of it before them.
TEST(NumberText, AmountsInMessagesAreReadWholeOrNotAtAll)
{
    struct Case {
        const char* text;
        QList<double> currency;
        QList<double> plain;
    };
    const Case cases[] = {
        {"IDR 1e400", {}, {}},
        {"Rp 5.000x2 lalu Rp 7.000", {7000}, {7000}},
        {"USD 12.5e3", {}, {}},
        {"Rp10rb dan IDR 1,5jt dan Rp 2 juta", {10'000, 1'500'000, 2'000'000}, {}},
        {"Rp 5.000 m-banking", {5000}, {5000}},
        {"Rp 3ribu", {3000}, {}},
        // A sentence may start right after the marks that end a number.
        {"Rp 50.000,00.Saldo Rp 1.000.000", {50'000, 1'000'000}, {50'000, 1'000'000}},
        // Glued to its currency word, a number is no plain one.
        {"Rp10.000,-", {10'000}, {}},
        // A currency word inside another word is none.
        {"SHARP 100 STORE Rp 50.000", {50'000}, {100, 50'000}},
        {"S$ 8.00", {8}, {}},
        // Plain numbers that are part of a longer one or of a word.
        {"150.000e5 dan 1.234.567.8 dan A150000", {}, {}},
        {"trx 150.000. Saldo 2.000.000,00", {}, {150'000, 2'000'000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(currencyAmounts(QString::fromUtf8(c.text)), c.currency);
        EXPECT_EQ(plainAmounts(QString::fromUtf8(c.text)), c.plain);
    }
    EXPECT_EQ(multipliedAmount(u"1,5", u"JT"), 1'500'000);
    EXPECT_EQ(multipliedAmount(u"1,5", u"jtx"), std::nullopt);
    EXPECT_EQ(multipliedAmount(u"1e3", u"rb"), std::nullopt);
}

TEST(NumberText, RegexMatches)
{
    const auto m = regexMatches(QStringLiteral("(?i)(a)(x)?(b)"), QStringLiteral("AB ab"));
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0], QStringList({"AB", "A", "", "B"}));
    EXPECT_EQ(m[1], QStringList({"ab", "a", "", "b"}));
    EXPECT_TRUE(regexMatches(QStringLiteral("(unclosed"), QStringLiteral("unclosed")).isEmpty());
}

TEST(NumberText, TidyMerchant)
{
    EXPECT_EQ(tidyMerchant(QStringLiteral("  TOKO  MAJU   JAYA. ")), QStringLiteral("Toko Maju Jaya"));
    EXPECT_EQ(tidyMerchant(QStringLiteral("KFC")), QStringLiteral("KFC"));
    EXPECT_EQ(tidyMerchant(QStringLiteral("Kopi Kenangan")), QStringLiteral("Kopi Kenangan"));
    EXPECT_EQ(tidyMerchant(QStringLiteral("\n-:ALFAMART CABANG-2;\t")), QStringLiteral("Alfamart Cabang-2"));
    EXPECT_EQ(tidyMerchant(QStringLiteral("MCDONALD'S")), QStringLiteral("Mcdonald's"));
    EXPECT_EQ(tidyMerchant(QStringLiteral("\u202EKOPI\u2066 KENANGAN\u2069\u200F")), QStringLiteral("Kopi Kenangan"));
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
    EXPECT_EQ(parseCDecimal(u"0.00e-99999999999999999999"), 0.0);
    for (const char16_t* bad : {u"", u" 1", u"1 ", u"1e", u"e5", u"--1", u"1,5", u"0x1p3", u"inf", u"nan", u"1e999", u"."})
        EXPECT_EQ(parseCDecimal(bad), std::nullopt) << QString::fromUtf16(bad).toStdString();
}

}  // namespace numberTextTest

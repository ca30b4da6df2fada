/*
 * Pins the JSON forms of the account, login and card records, the card validity rules and the
 * reading of typed amounts, all without a server or a keyring. Rules with many variants sit in
 * tables that one loop walks, with the row's input as the trace, so that a failing row names
 * itself. For accounts and card details a value is also encoded, decoded again and compared with
 * the start, which holds the reader and the writer to the same keys.
 */
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"
#include "server/Account.h"
#include "server/AmountInput.h"
#include "model/cards/SecureCardDetails.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace recordsTest {

using namespace pennrook;
using platform::DecodeError;
using platform::decodeJson;
using platform::encodeJson;
using server::Account;

TEST(AccountRecord, DecodesRequiredAndOptionalFields)
{
    struct Case {
        const char* json;
        bool ok;
        // Counts only for rows that must fail; the loop never reads it when ok is true.
        DecodeError::Kind kind = DecodeError::Kind::dataCorrupted;
    };
    // A key the record does not know ("x") is passed over, and a null optional (isAdmin) reads as
    // absent. The required "authenticated" has no such leeway: left out it gives keyNotFound, as
    // null it gives valueNotFound. A value of another type, such as "7" for id, is an error and is
    // not converted.
    const Case cases[] = {
        {R"({"authenticated":false})", true},
        {R"({"authenticated":true,"id":7,"email":"a@b.c","username":"ann","hasPassword":true,"isAdmin":null,"x":[1]})",
         true},
        {R"({"id":7,"email":"a@b.c"})", false, DecodeError::Kind::keyNotFound},
        {R"({"authenticated":true,"id":"7"})", false, DecodeError::Kind::typeMismatch},
        {R"({"authenticated":true,"isAdmin":"yes"})", false, DecodeError::Kind::typeMismatch},
        {R"({"authenticated":null})", false, DecodeError::Kind::valueNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto account = decodeJson<Account>(QByteArray(c.json));
        // An assertion rather than an expectation, because error() below may only be read when no
        // value is held.
        ASSERT_EQ(account.has_value(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(account.error().kind, c.kind);
        }
    }
    const auto bare = decodeJson<Account>(QByteArray(R"({"authenticated":false})"));
    // Equality with a default Account shows that the optionals stay empty when their keys are
    // missing, not filled with zero or an empty text.
    EXPECT_EQ(*bare, Account{});
    const auto full = decodeJson<Account>(
        QByteArray(R"({"authenticated":true,"id":7,"email":"a@b.c","username":"ann","hasPassword":true,"isAdmin":null})"));
    EXPECT_EQ(full->id, 7);
    EXPECT_EQ(full->isAdmin, std::nullopt);
}

TEST(AccountRecord, EncodesOnlyPresentOptionalsAndComparesEveryField)
{
    Account account;
    account.authenticated = true;
    account.id = 42;
    account.username = QStringLiteral("ann");
    // The comparison is byte for byte, so key order and the lack of spaces count too. The unset
    // email, hasPassword and isAdmin leave no key behind, not even a null.
    EXPECT_EQ(*encodeJson(account), QByteArray(R"({"authenticated":true,"id":42,"username":"ann"})"));
    EXPECT_EQ(*decodeJson<Account>(*encodeJson(account)), account);

    Account withFalse = account;
    withFalse.hasPassword = false;
    EXPECT_NE(account, withFalse);  // absent is not false
}

TEST(LoginResponseRecord, RefusalsAndTokens)
{
    const auto refusal = decodeJson<server::LoginResponse>(QByteArray(R"({"ok":false,"error":"Nope."})"));
    ASSERT_TRUE(refusal);
    EXPECT_FALSE(refusal->ok);
    EXPECT_EQ(refusal->token, std::nullopt);
    EXPECT_EQ(refusal->error, QStringLiteral("Nope."));
    const auto granted =
        decodeJson<server::LoginResponse>(QByteArray(R"({"ok":true,"token":"t","isNewAccount":true})"));
    EXPECT_EQ(granted->token, QStringLiteral("t"));
    // A token alone is not enough: "ok" is required.
    EXPECT_FALSE(decodeJson<server::LoginResponse>(QByteArray(R"({"token":"t"})")));
}

TEST(SecureCardDetailsRecord, ValidityRules)
{
    struct Case {
        const char* number;
        const char* expiry;
        const char* cvv;
        bool valid;
    };
    // The number takes 12 to 19 ASCII digits: rows with 11 and 20 fail, and spaces or hyphens are
    // not stripped first. The expiry is empty or MM/YY with a month from 01 to 12, so 12/00 passes
    // while 00/27 and 13/27 do not. The security code is empty or has 3 or 4 digits.
    const Case cases[] = {
        {"123456789012", "", "", true},
        {"1234567890123456789", "12/00", "0000", true},
        {"12345678901", "", "", false},
        {"12345678901234567890", "", "", false},
        {"4111 1111 1111 1111", "", "", false},
        {"4111-1111-1111-1111", "", "", false},
        {"٤١١١١١١١١١١١١١١١", "", "", false},  // Arabic-Indic digits
        {"４１１１１１１１１１１１", "", "", false},  // full-width digits
        {"411111111111", "00/27", "", false},
        {"411111111111", "13/27", "", false},
        {"411111111111", "1/27", "", false},
        {"411111111111", "12-27", "", false},
        {"411111111111", "12/2027", "", false},
        {"411111111111", "０1/27", "", false},
        {"411111111111", "09/27", "12", false},
        {"411111111111", "09/27", "123", true},
        {"411111111111", "", "12345", false},
        {"411111111111", "", "١٢٣", false},
    };
    for (const auto& c : cases) {
        // Many rows share one number, so the trace needs all three texts to tell them apart.
        SCOPED_TRACE(std::string(c.number) + " " + c.expiry + " " + c.cvv);
        const model::cards::SecureCardDetails d{QString::fromUtf8(c.number), QString::fromUtf8(c.expiry),
                                          QString::fromUtf8(c.cvv)};
        EXPECT_EQ(d.isValid(), c.valid);
    }
    const model::cards::SecureCardDetails d{QStringLiteral("411111111111"), QString(), QStringLiteral("123")};
    // An empty expiry is written as an empty string, unlike the absent optionals of an account,
    // which are left out.
    EXPECT_EQ(*encodeJson(d), QByteArray(R"({"number":"411111111111","expiry":"","cvv":"123"})"));
    EXPECT_EQ(*decodeJson<model::cards::SecureCardDetails>(*encodeJson(d)), d);
    EXPECT_FALSE(decodeJson<model::cards::SecureCardDetails>(QByteArray(R"({"number":"4","expiry":""})")));
}

TEST(AmountInput, ParsesTypedAmounts)
{
    // NaN compares unequal even to itself, so the loop has to ask std::isnan instead of comparing
    // with this.
    const double none = std::numeric_limits<double>::quiet_NaN();  // stands for "nothing" below
    struct Case {
        const char* text;
        double divisor;
        double expected;
    };
    // The limit of 1e15 applies to the result after the division: 2000000000000000 with divisor 2
    // gives exactly 1e15 and passes, while 1000000000000001 with divisor 1 is refused. A divisor
    // of 0 gives nothing, even for an amount of 0.
    const Case cases[] = {
        {"1,234.5", 1, 1234.5},
        {"1.234,5", 1, 1234.5},  // Indonesian grouping, where the marks cannot mean anything else
        {"1,234,567", 1, 1234567},
        {"-50", 2, -25},
        {"+7", 1, none},
        {"1e3", 10, none},  // no exponent: a person types the digits
        {"0x10", 1, none},  // no hexadecimal: a person types decimals
        {".5", 1, 0.5},
        {"1000000000000000", 1, 1e15},
        {"1000000000000001", 1, none},
        {"2000000000000000", 2, 1e15},
        {" 5", 1, 5},  // blanks at either end are no part of the number
        {"5 ", 1, 5},
        {"\t5", 1, 5},
        {"", 1, none},
        {",", 1, none},
        {"abc", 1, none},
        {"12abc", 1, none},
        {"inf", 1, none},
        {"nan", 1, none},
        {"5", 0, none},
        {"0", 0, none},
        {"٥", 1, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = server::parseAmountInput(QString::fromUtf8(c.text), c.divisor);
        if (std::isnan(c.expected)) {
            EXPECT_EQ(parsed, std::nullopt);
        } else {
            ASSERT_TRUE(parsed.has_value());
            EXPECT_DOUBLE_EQ(*parsed, c.expected);
        }
    }
    // The explicit length of 3 carries the NUL into the string; without it the text would end
    // after "1" and parse. The literal is in two pieces because "\05" would be read as a single
    // octal escape.
    EXPECT_EQ(server::parseAmountInput(QString::fromUtf8("1\0" "5", 3), 1), std::nullopt);
    // This is the next double above 1e15, which is 0.125 more. Seventeen significant digits are
    // enough for the text to read back as that same double, so the limit is tested at its very
    // edge.
    EXPECT_EQ(server::parseAmountInput(QString::number(std::nextafter(1e15, 2e15), 'g', 17), 1), std::nullopt);
}

}  // namespace recordsTest

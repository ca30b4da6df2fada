/*
 * Feeds withAsciiDigits a table of strings and checks that decimal digits of several scripts turn
 * into 0 to 9 while other characters stay as they are.
 */
#include "platform/TextFolding.h"

#include <gtest/gtest.h>

namespace textFoldingTest {

using pennrook::platform::withAsciiDigits;

TEST(TextFolding, DigitsOfEveryScriptBecomeAscii)
{
    struct Case {
        QString input;
        QString expected;
    };
    // The mathematical digits lie beyond U+FFFF and take two UTF-16 units each, so 6 units shrink
    // to 3. Superscript two and one half have numeric values but are not decimal digits, so they
    // stay.
    const Case cases[] = {
        {QStringLiteral("123456"), QStringLiteral("123456")},
        {QStringLiteral("\u0661\u0662\u0663\u0664\u0665\u0666"), QStringLiteral("123456")},  // Arabic-Indic
        {QStringLiteral("\u06F1\u06F2\u06F3"), QStringLiteral("123")},                      // Persian
        {QStringLiteral("\u0967\u0968\u0969"), QStringLiteral("123")},                      // Devanagari
        {QStringLiteral("\uFF11\uFF12\uFF13"), QStringLiteral("123")},                      // full width
        {QString::fromUcs4(U"\U0001D7CF\U0001D7D0\U0001D7CE"), QStringLiteral("120")},      // mathematical bold
        {QStringLiteral("1\u0662a\u0663-\u00B2\u00BD"), QStringLiteral("12a3-\u00B2\u00BD")},  // only decimal digits change
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(withAsciiDigits(c.input), c.expected);
    }
}

}  // namespace textFoldingTest

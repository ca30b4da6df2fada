#include "model/household/JoinCode.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace joinCodeTest {

using pennrook::model::household::formatCountdown;
using pennrook::model::household::formatInviteCode;
using pennrook::model::household::joinCodeToSend;
using pennrook::model::household::normalizeJoinCode;

// What the join field keeps of an edit, and what would be sent of the same text.
TEST(JoinCode, DigitsOfAnyScriptBecomeAsciiAndEverythingElseIsDropped)
{
    struct Case {
        const char16_t* typed;
        const char* kept;
        const char* sent;  // nullptr: nothing is sent
    };
    const Case cases[] = {
        {u"123456", "123456", "123456"},
        {u"123 456", "123456", "123456"},
        {u"123-456", "123456", "123456"},
        {u"\u0661\u0662\u0663\u0664\u0665\u0666", "123456", "123456"},  // Arabic-Indic
        {u"\u06F1\u06F2\u06F3\u06F4\u06F5\u06F6", "123456", "123456"},  // Persian
        {u"\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16", "123456", "123456"},  // full width
        {u"\u0967\u0968\u0969\u096A\u096B\u096C", "123456", "123456"},  // Devanagari
        {u"\U0001D7CF\U0001D7D0\U0001D7D1456", "123456", "123456"},      // outside the BMP
        {u"12\u00BD456", "12456", nullptr},     // a fraction is numeric but no digit
        {u"\u216B12345", "12345", nullptr},     // a Roman numeral
        {u"\u00B9\u00B2\u00B3456", "456", nullptr},  // superscripts
        {u"abc123", "123", nullptr},
        {u"1234567", "123456", nullptr},       // the field stops at six; nothing longer is sent
        {u"12345", "12345", nullptr},
        {u"", "", nullptr},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        EXPECT_EQ(normalizeJoinCode(typed), QString::fromUtf8(c.kept)) << typed.toStdString();
        const std::optional<QString> sent = c.sent ? std::optional(QString::fromUtf8(c.sent)) : std::nullopt;
        EXPECT_EQ(joinCodeToSend(typed), sent) << typed.toStdString();
    }
}

TEST(JoinCode, InviteCodesAndCountdownsAreShownInTheirFixedForms)
{
    EXPECT_EQ(formatInviteCode(QStringLiteral("123456")), QStringLiteral("123 456"));
    EXPECT_EQ(formatInviteCode(QStringLiteral("12345")), QStringLiteral("12345"));
    EXPECT_EQ(formatInviteCode(QStringLiteral("1234567")), QStringLiteral("1234567"));

    const std::pair<double, const char*> countdowns[] = {
        {1799.9, "29:59"}, {60, "01:00"}, {59.99, "00:59"}, {0.4, "00:00"}, {-5, "00:00"}, {4500, "75:00"},
        {std::numeric_limits<double>::quiet_NaN(), "00:00"}, {1e300, "35791394:07"},
    };
    for (const auto& [seconds, shown] : countdowns) EXPECT_EQ(formatCountdown(seconds), QString::fromUtf8(shown)) << seconds;
}

}  // namespace joinCodeTest

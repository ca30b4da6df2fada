// Text from outside loses the characters that could reorder or hide what the window shows beside it,
// and nothing else.

#include "platform/OutsideText.h"
#include "platform/JsonReader.h"

#include <gtest/gtest.h>

namespace outsideTextTest {

using namespace pennrook::platform;

TEST(OutsideText, ControlAndDirectionCharactersGoAndEverythingElseStays)
{
    struct Case {
        const char16_t* what;
        // QStringLiteral takes its length from the array, so the U+0000 in the control case stays
        // in the input instead of ending it.
        QString in;
        // Expected from plainOutsideLine, where a break or tab becomes a space so that words stay
        // apart. The pair \r\n gives one space, not two.
        QString line;
        // Expected from plainOutsideLines, which keeps \r\n, \r, \n and tabs as they are and turns
        // U+2028, U+2029, U+0085 and U+000B into \n.
        QString lines;
    };
    const Case cases[] = {
        // A right-to-left override would show "Kopi 25.000" for the figure 000.52.
        {u"override", QStringLiteral(u"Kopi \u202E000.52"), QStringLiteral(u"Kopi 000.52"), QStringLiteral(u"Kopi 000.52")},
        {u"embeddings and their end", QStringLiteral(u"\u202AA\u202BB\u202CC\u202DD"), QStringLiteral("ABCD"), QStringLiteral("ABCD")},
        {u"isolates", QStringLiteral(u"\u2066x\u2067y\u2068z\u2069"), QStringLiteral("xyz"), QStringLiteral("xyz")},
        {u"marks", QStringLiteral(u"a\u200Eb\u200Fc\u061Cd"), QStringLiteral("abcd"), QStringLiteral("abcd")},
        {u"deprecated format controls", QStringLiteral(u"1\u206A2\u206F3"), QStringLiteral("123"), QStringLiteral("123")},
        {u"C0, DEL and C1", QStringLiteral(u"a\u0000b\u0007c\u001Bd\u007Fe\u009Bf"), QStringLiteral("abcdef"), QStringLiteral("abcdef")},
        {u"line breaks of every kind", QStringLiteral(u"1\r\n2\r3\n4\u20285\u20296\u00857\u000B8"),
         QStringLiteral("1 2 3 4 5 6 7 8"), QStringLiteral("1\r\n2\r3\n4\n5\n6\n7\n8")},
        {u"tabs", QStringLiteral("Total\t45.000"), QStringLiteral("Total 45.000"), QStringLiteral("Total\t45.000")},
        // Right-to-left letters, joiners and characters beyond the first plane are text.
        {u"Arabic, a family emoji, a zero-width joiner",
         QStringLiteral(u"\u0645\u0642\u0647\u0649 \U0001F468\u200D\U0001F469 caf\u00E9"),
         QStringLiteral(u"\u0645\u0642\u0647\u0649 \U0001F468\u200D\U0001F469 caf\u00E9"),
         QStringLiteral(u"\u0645\u0642\u0647\u0649 \U0001F468\u200D\U0001F469 caf\u00E9")},
        {u"nothing but controls", QStringLiteral(u"\u202E\u200F"), QString(), QString()},
    };
    for (const Case& c : cases) {
        // Names the failing row, as the checks below are the same lines for the whole table.
        SCOPED_TRACE(QString::fromUtf16(c.what).toStdString());
        EXPECT_EQ(plainOutsideLine(c.in), c.line);
        EXPECT_EQ(plainOutsideLines(c.in), c.lines);
        // Made plain once, a text stays as it is.
        EXPECT_EQ(plainOutsideLine(c.line), c.line);
        EXPECT_EQ(plainOutsideLines(c.lines), c.lines);
    }
}

TEST(OutsideText, AFieldReadThroughTheCodecIsPlainEvenWhenEscapedInTheJson)
{
    const auto document = JsonDocument::parse(QByteArrayLiteral(R"({"name": "eve\u202Egnp.exe", "note": "a\r\nb\u0000"})"));
    ASSERT_TRUE(document);
    JsonObjectReader o(document->root());
    const QString name = o.required<QString, OutsideLineCodec>("name");
    const QString note = o.required<QString, OutsideLinesCodec>("note");
    // Both fields are read before finish, and the values are compared once it has succeeded.
    ASSERT_TRUE(o.finish(true));
    EXPECT_EQ(name, QStringLiteral("evegnp.exe"));
    // The multi-line codec drops the decoded U+0000 and keeps \r\n as two characters.
    EXPECT_EQ(note, QStringLiteral("a\r\nb"));
}

}  // namespace outsideTextTest

#include "platform/Graphemes.h"

#include <gtest/gtest.h>

namespace pennrook::platform {
namespace {

TEST(Graphemes, CountAndFirstCharacterAsPeopleSeeThem)
{
    struct Case {
        const char16_t* text;
        qsizetype count;
        const char16_t* first;
    };
    const Case cases[] = {
        {u"", 0, u""},
        {u"abc", 3, u"a"},
        {u"e\u0301te", 3, u"e\u0301"},                        // a letter with a combining accent
        {u"\U0001F600\U0001F600e\u0301", 3, u"\U0001F600"},  // one emoji is two UTF-16 units
        {u"\U0001F1EE\U0001F1E9x", 2, u"\U0001F1EE\U0001F1E9"},  // a flag is two regional letters
        {u"\U0001F44D\U0001F3FD!", 2, u"\U0001F44D\U0001F3FD"},  // an emoji with its skin tone
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(characterCount(text), c.count) << text.toStdString();
        EXPECT_EQ(firstCharacter(text), QString::fromUtf16(c.first)) << text.toStdString();
    }
}

}  // namespace
}  // namespace pennrook::platform

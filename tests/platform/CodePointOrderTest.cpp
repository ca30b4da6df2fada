// Texts ordered by their code points: the order of their UTF-8 bytes, whatever plane their
// characters are in, where QString's own comparison (by UTF-16 unit) differs.

#include "platform/CodePointOrder.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <cstring>

namespace codePointOrderTest {

using pennrook::platform::compareCodePoints;

namespace {

int sign(int v) { return (v > 0) - (v < 0); }

int utf8Order(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    const int common = std::memcmp(x.constData(), y.constData(), size_t(std::min(x.size(), y.size())));
    return common != 0 ? sign(common) : sign(int(x.size() - y.size()));
}

}  // namespace

TEST(CodePointOrder, EveryPairIsInTheOrderOfItsUtf8Bytes)
{
    // Around each border where UTF-16 units and code points part: the surrogates (U+D800–U+DFFF
    // stand for U+10000 and beyond), the rest of the first plane above them, and prefixes.
    const QStringList texts{QString(),
                            QStringLiteral("a"),
                            QStringLiteral("ab"),
                            QStringLiteral("z"),
                            QStringLiteral("\u00E9"),
                            QStringLiteral("\uD7FF"),
                            QStringLiteral("\uE000"),
                            QStringLiteral("\uFF61"),
                            QStringLiteral("\uFFFD"),
                            QStringLiteral("\U00010000"),
                            QStringLiteral("\U0001F600"),
                            QStringLiteral("\U0001F600a"),
                            QStringLiteral("\U0010FFFF"),
                            QStringLiteral("a\U0001F600"),
                            QStringLiteral("a\uFF61")};
    for (const QString& a : texts)
        for (const QString& b : texts) {
            SCOPED_TRACE(QString(a + QStringLiteral(" | ") + b).toStdString());
            EXPECT_EQ(sign(compareCodePoints(a, b)), utf8Order(a, b));
        }
    // Where QString's own order says the opposite.
    EXPECT_LT(QString(QStringLiteral("\U0001F600")), QString(QStringLiteral("\uFF61")));
    EXPECT_GT(compareCodePoints(QStringLiteral("\U0001F600"), QStringLiteral("\uFF61")), 0);
}

}  // namespace codePointOrderTest

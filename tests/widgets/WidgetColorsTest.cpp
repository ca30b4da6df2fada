/*
 * Checks how colours written as text become the widgets' accent, heat steps and card faces, and
 * what stands in when the text is missing or unusable. Accent colours are resolved for light and
 * dark separately, because each one holds both.
 */
#include "widgets/WidgetColors.h"

#include <gtest/gtest.h>

namespace widgetColorsTest {

using namespace pennrook::widgets;
using pennrook::ui::Scheme;

TEST(WidgetColors, HexTextsParseLeniently)
{
    // Blanks and number signs in front are dropped, then hex digits are read up to the first other
    // character. So "#12xyz" gives 0x12, and a text without any digits gives 0, which is black.
    const struct {
        const char* text;
        quint32 rgb;
    } cases[] = {
        {"#B4416A", 0xB4416A},   {"B4416A", 0xB4416A},   {"##B4416A", 0xB4416A}, {" \t#b4416a \t", 0xB4416A},
        {"", 0},                 {"#ZZZZZZ", 0},         {"#12", 0x12},          {"#12xyz", 0x12},
        {"#AABB4416A0", 0x4416A0},  // only the low 24 bits count
        {"0x1F2E3D", 0x1F2E3D},  {"#FFFFFFFFFFFFFFFFFFFF", 0xFFFFFF},  // too large for 64 bits saturates
    };
    for (const auto& c : cases) EXPECT_EQ(parseHexColor(QString::fromLatin1(c.text)), c.rgb) << c.text;
}

TEST(WidgetColors, BuiltInAccentResolvesPerAppearance)
{
    const WAccent a = WAccent::builtIn();
    EXPECT_EQ(a.fill.resolve(Scheme::light), QColor(0x6B, 0x1F, 0x3A));
    EXPECT_EQ(a.fill.resolve(Scheme::dark), QColor(0xB4, 0x41, 0x6A));
    EXPECT_EQ(a.ink.resolve(Scheme::dark), QColor(Qt::white));
    EXPECT_NEAR(a.soft.resolve(Scheme::light).alphaF(), 0.10, 0.01);
    EXPECT_NEAR(a.soft.resolve(Scheme::dark).alphaF(), 0.24, 0.01);
    // rgb() reports full opacity, so this compares the colour without its alpha.
    EXPECT_EQ(a.soft.resolve(Scheme::dark).rgb(), QColor(0xB4, 0x41, 0x6A).rgb());
    // The dark glyph is the dark fill moved 30 % towards white.
    EXPECT_EQ(a.glyph.resolve(Scheme::light), QColor(0x6B, 0x1F, 0x3A));
    // Each channel goes 30 % of its way to 255: red is 180 + 0.3 × 75 = 202.5, rounded to 203
    // (0xCB).
    EXPECT_EQ(a.glyph.resolve(Scheme::dark), QColor(0xCB, 0x7A, 0x97));
    ASSERT_EQ(a.heat.size(), 4);
    EXPECT_EQ(a.heat[0].resolve(Scheme::light), QColor(0xEE, 0xD2, 0xDC));
    EXPECT_EQ(a.heat[3].resolve(Scheme::dark), QColor(0xB4, 0x41, 0x6A));
}

TEST(WidgetColors, SnapshotAccentKeepsItsColoursButNeedsFourHeatSteps)
{
    const ShadeText fill{QStringLiteral("#102030"), QStringLiteral("#405060")};
    const ShadeText ink{QStringLiteral("#000000"), QStringLiteral("#FFFFFF")};
    const ShadeText step{QStringLiteral("#010101"), QStringLiteral("#020202")};
    // Three or five steps are dropped as a whole for the built-in heat colours; exactly four are
    // kept. The given fill stays in all three cases.
    for (int steps : {3, 4, 5}) {
        const WAccent a = WAccent::fromShades(fill, ink, QList<ShadeText>(steps, step));
        EXPECT_EQ(a.fill.resolve(Scheme::dark), QColor(0x40, 0x50, 0x60)) << steps;
        ASSERT_EQ(a.heat.size(), 4) << steps;
        const QColor expected = steps == 4 ? QColor(1, 1, 1) : QColor(0xEE, 0xD2, 0xDC);
        EXPECT_EQ(a.heat[0].resolve(Scheme::light), expected) << steps;
    }
}

TEST(WidgetColors, FacesFallBackToTheBuiltInThreeColours)
{
    const QList<QColor> builtIn{QColor(0x3F, 0x3F, 0x46), QColor(0x27, 0x27, 0x2A), QColor(0x09, 0x09, 0x0B)};
    EXPECT_EQ(faceColors(std::nullopt), builtIn);
    EXPECT_EQ(faceColors(QStringList{}), builtIn);
    // A text without a colour is black, not skipped.
    EXPECT_EQ(faceColors(QStringList{QStringLiteral("#315792"), QStringLiteral("nope")}),
              (QList<QColor>{QColor(0x31, 0x57, 0x92), QColor(0, 0, 0)}));
    // The gradient runs from corner to corner with its stops evenly spread, so the middle one of
    // three colours sits at 0.5.
    const QLinearGradient g = faceGradient(QRectF(0, 0, 100, 50), faceColors(std::nullopt));
    EXPECT_EQ(g.start(), QPointF(0, 0));
    EXPECT_EQ(g.finalStop(), QPointF(100, 50));
    ASSERT_EQ(g.stops().size(), 3);
    EXPECT_DOUBLE_EQ(g.stops()[1].first, 0.5);
}

}  // namespace widgetColorsTest

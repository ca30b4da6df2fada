/*
 * Pins down what the widgets show: the wording of amounts and changes, the limits of meters, and
 * the texts and insets that drawing produces. The helpers are checked by what they return.
 * Messages are drawn on a canvas made with a null first argument, and the texts and symbols it
 * noted are read back, so no pixels are compared.
 */
#include "widgets/WidgetViews.h"

#include "WidgetFixtures.h"

#include <gtest/gtest.h>

#include <limits>

namespace widgetViewsTest {

using namespace pennrook::widgets;
using namespace widgetFixtures;

TEST(WidgetAmount, HiddenSnapshotsShowBulletsAndLongTextsGoCompact)
{
    Snapshot s = fixtureSnapshot();
    EXPECT_EQ(amountText(8320, s, false), QStringLiteral("$8,320"));
    EXPECT_EQ(amountText(8320, s, true), QStringLiteral("$8.3K"));
    // "$123,456,789" is 12 characters and stays whole; one digit more and it goes compact.
    EXPECT_EQ(amountText(123456789, s, false), QStringLiteral("$123,456,789"));
    // The tenth digit also brings a third comma, so the full text would grow from 12 to 14
    // characters.
    EXPECT_EQ(amountText(1234567890, s, false), QStringLiteral("$1.2B"));
    s.isHidden = true;
    // The same four bullets stand for both forms, so the length gives no hint of the amount.
    EXPECT_EQ(amountText(8320, s, false), QStringLiteral("••••"));
    EXPECT_EQ(amountText(8320, s, true), QStringLiteral("••••"));
}

TEST(WidgetAmount, HostRedactionHidesLikeTheSnapshotsOwnFlag)
{
    const Snapshot s = fixtureSnapshot();
    EXPECT_FALSE(displaySnapshot(s, false).isHidden);
    EXPECT_TRUE(displaySnapshot(s, true).isHidden);
    Snapshot hidden = s;
    hidden.isHidden = true;
    // Either flag is enough: a host that asks for no redaction does not uncover a snapshot hidden
    // by itself.
    EXPECT_TRUE(displaySnapshot(hidden, false).isHidden);
}

TEST(WidgetChange, ArrowCarriesTheSignAndColourTheVerdict)
{
    using namespace pennrook::ui;
    // The texts drop the minus sign, so the arrow alone tells a fall from a rise. It follows the
    // raw value, not the rounded text: -0.04 without decimals reads "0%" yet points down, and is
    // blue because a fall is the good direction in that row.
    const struct {
        double value;
        int precision;
        bool favorableWhenPositive;
        const char* text;
        const char* symbol;
        AdaptiveColor color;
    } cases[] = {
        {12.345, 1, true, "12.3%", "arrow.up.right", WidgetPalette::blue()},
        {12.345, 1, false, "12.3%", "arrow.up.right", WidgetPalette::red()},
        {-3.456, 1, true, "3.5%", "arrow.down.right", WidgetPalette::red()},
        {-0.04, 0, false, "0%", "arrow.down.right", WidgetPalette::blue()},
        {0, 2, true, "0.00%", "arrow.right", WidgetPalette::secondaryInk()},
    };
    for (const auto& c : cases) {
        const auto label = changeLabel(c.value, c.precision, c.favorableWhenPositive);
        // Ends the test before an empty label could be dereferenced below; the streamed value
        // names the failing row.
        ASSERT_TRUE(label) << c.value;
        EXPECT_EQ(label->text, QString::fromUtf8(c.text)) << c.value;
        EXPECT_EQ(label->symbol, QString::fromLatin1(c.symbol)) << c.value;
        EXPECT_EQ(label->color, c.color) << c.value;
    }
    EXPECT_FALSE(changeLabel(std::numeric_limits<double>::quiet_NaN(), 1, true));
    EXPECT_FALSE(changeLabel(std::numeric_limits<double>::infinity(), 1, true));
}

TEST(WidgetMeter, FractionsAreClampedForDrawing)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Infinity draws an empty meter like NaN, not a full one; finite values beyond the ends, such
    // as 1.7, stop at the nearer end.
    const struct {
        double fraction;
        double drawn;
    } cases[] = {{0.425, 0.425}, {1.7, 1}, {-0.2, 0}, {inf, 0}, {std::nan(""), 0}, {0, 0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(clampedFraction(c.fraction), c.drawn) << c.fraction;
    EXPECT_EQ(usagePercentText(0.425), QStringLiteral("43%"));
    EXPECT_EQ(usagePercentText(1.2), QStringLiteral("100%"));
    EXPECT_EQ(usagePercentText(-1), QStringLiteral("0%"));
}

TEST(WidgetMessage, ShowsTextTitleAndHeaderLabel)
{
    WidgetCanvas canvas(nullptr, pennrook::ui::Scheme::light);
    drawMessage(canvas, QRectF(16, 16, 138, 138),
                {QStringLiteral("cart.fill"), QStringLiteral("Nothing yet"), QStringLiteral("Spent"),
                 QStringLiteral("Go"), false, WAccent::builtIn()});
    EXPECT_EQ(canvas.texts(), (QStringList{QStringLiteral("Spent"), QStringLiteral("Nothing yet"), QStringLiteral("Go")}));
    EXPECT_TRUE(canvas.symbols().contains(QStringLiteral("cart.fill")));

    WidgetCanvas bare(nullptr, pennrook::ui::Scheme::light);
    drawMessage(bare, QRectF(16, 16, 138, 138),
                {QStringLiteral("cart.fill"), QStringLiteral("Nothing yet"), std::nullopt, std::nullopt, false,
                 WAccent::builtIn()});
    EXPECT_EQ(bare.texts(), QStringList{QStringLiteral("Nothing yet")});
}

TEST(WidgetChrome, PreviewsAndHostsInsetDifferently)
{
    WidgetCanvas canvas(nullptr, pennrook::ui::Scheme::light);
    WidgetEnvironment env;
    // Four different margins make a swapped side show: 11 + 13 come off the width, 12 + 14 off the
    // height.
    env.systemMargins = QMarginsF(11, 12, 13, 14);
    const QRectF widget(0, 0, 170, 170);
    EXPECT_EQ(drawChrome(canvas, widget, env, true, Qt::white), QRectF(11, 12, 170 - 24, 170 - 26));
    EXPECT_EQ(drawChrome(canvas, widget, env, false, Qt::white), widget);
    // The system margins are still set, yet the preview family wins with 16 on each side: 170 - 32
    // = 138.
    env.previewFamily = WidgetFamily::small;
    EXPECT_EQ(drawChrome(canvas, widget, env, true, Qt::white), QRectF(16, 16, 138, 138));
}

}  // namespace widgetViewsTest

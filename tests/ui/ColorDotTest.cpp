// The kit's colour dot: the circle where it is asked to go, in the colour of the appearance of the
// moment, drawn again by the dot itself when the appearance changes.

#include "support/TempHome.h"
#include "ui/controls/ColorDot.h"
#include "locale/AppAppearance.h"

#include <QtGui/QImage>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using namespace pennrook;
using locale::AppAppearance;
using locale::AppAppearanceStore;

class ColorDotView : public testsupport::TempHomeTest {};

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST_F(ColorDotView, TheDotIsDrawnAgainInTheNewColourWhenTheAppearanceChanges)
{
    const ui::AdaptiveColor colour{QColor(0xC0, 0x30, 0x20), QColor(0x30, 0xB0, 0xF0)};
    const struct {
        const char* what;
        QSize size;
        std::optional<QRectF> circle;
        QPoint inside, outside;  // a pixel in the circle, one in the widget but not in the circle
    } cases[] = {
        {"the whole widget", QSize(7, 7), std::nullopt, QPoint(3, 3), QPoint(0, 0)},
        {"at the foot of a taller widget", QSize(8, 14), QRectF(0, 6, 8, 8), QPoint(4, 10), QPoint(4, 2)},
    };
    auto& appearance = AppAppearanceStore::shared();
    for (const auto& c : cases) {
        appearance.setAppearance(AppAppearance::light);
        auto dot = c.circle ? std::make_unique<ui::ColorDot>(colour, c.size, *c.circle) : std::make_unique<ui::ColorDot>(colour, c.size);
        EXPECT_EQ(dot->size(), c.size) << c.what;
        dot->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dot.get())) << c.what;
        PaintCounter counter;
        dot->installEventFilter(&counter);
        for (const AppAppearance a : {AppAppearance::dark, AppAppearance::light}) {
            const int before = counter.paints;
            appearance.setAppearance(a);
            EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > before; })) << c.what << ": not drawn again";
            const QColor expected = colour.resolve(a == AppAppearance::dark ? ui::Scheme::dark : ui::Scheme::light);
            const QImage image = dot->grab().toImage();
            const QColor in = image.pixelColor(c.inside * image.devicePixelRatio());
            EXPECT_NEAR(in.red(), expected.red(), 2) << c.what;
            EXPECT_NEAR(in.green(), expected.green(), 2) << c.what;
            EXPECT_NEAR(in.blue(), expected.blue(), 2) << c.what;
            EXPECT_NE(image.pixelColor(c.outside * image.devicePixelRatio()), expected) << c.what;
        }
    }
    appearance.setAppearance(AppAppearance::light);
}

}  // namespace

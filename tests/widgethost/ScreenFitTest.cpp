#include "widgethost/ScreenFit.h"

#include <gtest/gtest.h>

namespace screenFitTest {

using pennrook::widgethost::positionOnScreens;
using pennrook::widgethost::ScreenArea;

namespace {

const QSize kSmall(170, 170);
const QSize kMedium(364, 170);

// A 1920 x 1080 screen with a 40-point panel at its bottom.
const ScreenArea kLaptop{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)};
// A 1280 x 1024 screen to its right, with a 30-point bar at its top.
const ScreenArea kSide{QRect(1920, 0, 1280, 1024), QRect(1920, 30, 1280, 994)};

}  // namespace

TEST(ScreenFit, KeepsWhatIsOnAScreenAndBringsBackWhatIsOffEveryScreen)
{
    struct Case {
        const char* name;
        QList<ScreenArea> screens;
        QPoint saved;
        QSize size;
        QPoint expected;
    };
    const QList<Case> cases{
        {"on the screen", {kLaptop}, QPoint(100, 100), kSmall, QPoint(100, 100)},
        {"hanging over the right edge, as the user put it", {kLaptop}, QPoint(1850, 100), kSmall, QPoint(1850, 100)},
        {"over the panel: still on the screen", {kLaptop}, QPoint(100, 1000), kSmall, QPoint(100, 1000)},
        {"on the second screen", {kLaptop, kSide}, QPoint(2500, 300), kMedium, QPoint(2500, 300)},
        // The second screen was unplugged: the widget comes to the laptop's right edge, at its height.
        {"its screen unplugged", {kLaptop}, QPoint(2500, 300), kMedium, QPoint(1920 - 364, 300)},
        // The resolution shrank under it: it comes up to stand on the panel, not under it.
        {"below a shrunken screen", {kLaptop}, QPoint(100, 1400), kSmall, QPoint(100, 1040 - 170)},
        {"left of the only screen", {kLaptop}, QPoint(-900, 50), kSmall, QPoint(0, 50)},
        {"beyond a corner", {kLaptop}, QPoint(-500, -500), kSmall, QPoint(0, 0)},
        // Nearest screen: below the shorter side screen, closer to it than to the laptop.
        {"below the side screen", {kLaptop, kSide}, QPoint(2000, 1050), kSmall, QPoint(2000, 1024 - 170)},
        {"far right of both", {kLaptop, kSide}, QPoint(3500, 900), kMedium, QPoint(1920 + 1280 - 364, 1024 - 170)},
        {"above the side screen's bar", {kSide}, QPoint(2100, -400), kSmall, QPoint(2100, 30)},
        // A screen too small for the widget: its top-leading corner at the area's.
        {"larger than the screen", {{QRect(0, 0, 150, 150), QRect(0, 0, 150, 150)}}, QPoint(400, 400), kSmall,
         QPoint(0, 0)},
        {"no screen known", {}, QPoint(5000, 5000), kSmall, QPoint(5000, 5000)},
    };
    for (const Case& c : cases) {
        const QPoint got = positionOnScreens(c.saved, c.size, c.screens);
        EXPECT_EQ(got, c.expected) << c.name << ": got " << got.x() << "," << got.y();
    }
}

}  // namespace screenFitTest

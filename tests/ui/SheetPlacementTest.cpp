// Where a sheet opens: over its parent window, centred on it, within the screen's available area,
// and shrunk to that area when it is larger.

#include "ui/entry/EntrySheet.h"
#include "ui/entry/SheetPlacement.h"

#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

namespace sheetPlacementTest {

using pennrook::ui::sheetGeometry;

namespace {

struct Case {
    const char* what;
    QRect parentFrame;
    QSize sheet;
    QMargins frame;
    QRect available;
    QRect expected;  // the sheet without its frame
};

// A window manager's frame: a border of 1 and a title bar of 22.
const QMargins kFrame(1, 22, 1, 1);
// A 1600 × 1000 screen with a 30-pixel panel along its top.
const QRect kScreen(0, 30, 1600, 970);

}  // namespace

TEST(SheetPlacement, CentredOnItsParentWithinTheAvailableArea)
{
    const Case cases[] = {
        {"fits: the frame is centred on the parent's frame", QRect(80, 58, 1442, 923), QSize(520, 820), kFrame, kScreen,
         QRect(QPoint(541, 120), QSize(520, 820))},
        {"a parent low on the screen: the sheet keeps its bottom on it", QRect(80, 400, 1442, 923), QSize(520, 820), kFrame,
         kScreen, QRect(QPoint(541, 1000 - 1 - 820), QSize(520, 820))},
        {"a parent partly off the left edge: the sheet starts at it", QRect(-900, 58, 1000, 923), QSize(520, 400), kFrame,
         kScreen, QRect(QPoint(1, 58 + (923 - 423) / 2 + 22), QSize(520, 400))},
        {"taller than the screen: as tall as it, from its top", QRect(80, 58, 1442, 923), QSize(520, 1200), kFrame, kScreen,
         QRect(QPoint(541, 30 + 22), QSize(520, 970 - 23))},
        {"wider than the screen: as wide as it", QRect(0, 30, 800, 600), QSize(980, 500), kFrame, QRect(0, 0, 800, 600),
         QRect(QPoint(1, 30 + (600 - 523) / 2 + 22), QSize(798, 500))},
        {"a nested sheet over a smaller parent sheet near the top: centred across, kept below the panel",
         QRect(539, 100, 522, 443), QSize(980, 707), kFrame, kScreen, QRect(QPoint(539 + (522 - 982) / 2 + 1, 30 + 22), QSize(980, 707))},
        {"without a frame (no window manager)", QRect(0, 0, 800, 600), QSize(400, 300), QMargins(), QRect(0, 0, 800, 600),
         QRect(200, 150, 400, 300)},
        {"a screen to the right of the first one", QRect(1700, 100, 1000, 700), QSize(500, 300), QMargins(),
         QRect(1600, 0, 1280, 1024), QRect(1950, 300, 500, 300)},
    };
    for (const Case& c : cases) {
        const QRect placed = sheetGeometry(c.parentFrame, c.sheet, c.frame, c.available);
        EXPECT_EQ(placed, c.expected) << c.what;
        // Whatever the case, the frame stays on the available area.
        EXPECT_TRUE(c.available.contains(placed.marginsAdded(c.frame))) << c.what;
    }
}

TEST(SheetPlacement, AnOpenSheetThatGrowsStaysOnTheScreenAndScrolls)
{
    QWidget window;
    const QRect available = window.screen()->availableGeometry();
    window.setGeometry(available.adjusted(40, 40, -40, -40));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    pennrook::ui::EntrySheet sheet(&window, 520, 100'000);
    sheet.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    const QPoint centre = window.frameGeometry().center();
    EXPECT_LE(std::abs(sheet.frameGeometry().center().x() - centre.x()), 1);
    EXPECT_LE(std::abs(sheet.frameGeometry().center().y() - centre.y()), 1);

    // Rows arrive after the sheet opened, many more than the screen holds.
    for (int i = 0; i < 80; ++i) {
        auto* row = new QLabel(QStringLiteral("Row %1").arg(i));
        row->setMinimumHeight(40);
        sheet.addContent(row);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.height() > 300; }, 5000));
    QTest::qWait(50);
    EXPECT_TRUE(available.contains(sheet.frameGeometry()));
    EXPECT_EQ(sheet.frameGeometry().height(), available.height());
    EXPECT_GT(sheet.body()->scrollArea()->verticalScrollBar()->maximum(), 0) << "what does not fit scrolls";
}

}  // namespace sheetPlacementTest

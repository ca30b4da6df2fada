// Where a sheet opens: over its parent window, centred on it, within the screen's available area,
// and shrunk to that area when it is larger.

#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryCalendar.h"
#include "ui/entry/EntrySheet.h"
#include "ui/entry/SheetPlacement.h"

#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>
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

TEST(SheetPlacement, AnOpenSheetKeepsItsTopAndMovesUpOnlyAsFarAsTheScreenNeeds)
{
    const QRect parent(80, 58, 1442, 923);
    const struct {
        const char* what;
        int keptTop;  // of the frame
        QSize sheet;
        QRect expected;
    } cases[] = {
        {"grown, still on the screen: the top stays", 200, QSize(520, 600), QRect(QPoint(541, 222), QSize(520, 600))},
        {"shrunk: the top stays", 200, QSize(520, 120), QRect(QPoint(541, 222), QSize(520, 120))},
        {"grown past the bottom: up just enough", 400, QSize(520, 700), QRect(QPoint(541, 1000 - 1 - 700), QSize(520, 700))},
        {"taller than the screen: from its top", 400, QSize(520, 1200), QRect(QPoint(541, 30 + 22), QSize(520, 970 - 23))},
        {"a top above the available area comes down to it", 0, QSize(520, 300), QRect(QPoint(541, 30 + 22), QSize(520, 300))},
    };
    for (const auto& c : cases) {
        const QRect placed = sheetGeometry(parent, c.sheet, kFrame, kScreen, c.keptTop);
        EXPECT_EQ(placed, c.expected) << c.what;
        EXPECT_TRUE(kScreen.contains(placed.marginsAdded(kFrame))) << c.what;
    }
}

// The sheet as a user meets it: it opens where a sheet of its reach (its rows' largest height) would
// be centred; rows that come and go afterwards, above or below the field being typed in, leave its
// top, its header's buttons and every row above them where they were: it grows and shrinks
// downward, never moving between two clicks.
TEST(SheetPlacement, AShownSheetGrowsDownwardAndKeepsItsHeaderUnderThePointer)
{
    QWidget window;
    const QRect available = window.screen()->availableGeometry();
    window.setGeometry(available.adjusted(40, 40, -40, -40));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    pennrook::ui::EntrySheet sheet(&window, 420, 500);
    auto* first = new QLabel(QStringLiteral("Amount"));
    first->setMinimumHeight(40);
    sheet.addContent(first);
    auto* field = new QLineEdit;
    sheet.addContent(field);
    sheet.setFirstFocus(field);
    sheet.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QTest::qWait(50);
    const int header = sheet.height() - sheet.body()->height();
    const int reach = header + 500;
    const QRect window_ = window.frameGeometry();
    const int frame = sheet.frameGeometry().height() - sheet.height();
    EXPECT_LE(std::abs(sheet.frameGeometry().top() - (window_.top() + (window_.height() - reach - frame) / 2)), 1)
        << "it opens where a sheet of its reach is centred";
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    field->setFocus();
    const int top = sheet.frameGeometry().top();
    const QPoint save = sheet.saveButton()->mapToGlobal(QPoint());
    const QPoint cancel = sheet.cancelButton()->mapToGlobal(QPoint());
    const int firstRowY = first->mapToGlobal(QPoint()).y();
    const auto expectInPlace = [&](const char* when) {
        EXPECT_EQ(sheet.frameGeometry().top(), top) << when;
        EXPECT_EQ(sheet.saveButton()->mapToGlobal(QPoint()), save) << when;
        EXPECT_EQ(sheet.cancelButton()->mapToGlobal(QPoint()), cancel) << when;
        EXPECT_EQ(first->mapToGlobal(QPoint()).y(), firstRowY) << when;
    };

    // A badge appears between the first row and the field being typed in: the sheet grows
    // downward; the field moves down with its rows and keeps the keyboard.
    const int opened = sheet.height();
    const int fieldY = field->mapToGlobal(QPoint()).y();
    auto* badge = new QLabel(QStringLiteral("Badge"));
    badge->setMinimumHeight(82);
    sheet.body()->rows()->insertWidget(1, badge);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.height() > opened; }, 5000));
    QTest::qWait(50);
    expectInPlace("a row appeared above the field");
    EXPECT_GT(field->mapToGlobal(QPoint()).y(), fieldY);
    EXPECT_EQ(QApplication::focusWidget(), field);

    // It goes again: everything is back where it was.
    const int grown = sheet.height();
    badge->hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.height() < grown; }, 5000));
    QTest::qWait(50);
    expectInPlace("the row went");
    EXPECT_EQ(field->mapToGlobal(QPoint()).y(), fieldY);

    // Rows up to its reach still grow it downward, within the screen: it made room as it opened.
    auto* tall = new QLabel(QStringLiteral("Tall"));
    tall->setMinimumHeight(600);
    sheet.addContent(tall);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.height() == reach; }, 5000));
    QTest::qWait(50);
    expectInPlace("grown to its reach");
    EXPECT_TRUE(available.contains(sheet.frameGeometry()));
}

// The window under an open sheet moves (the desktop places it late, having mapped it for the
// sheet; the user drags it): the sheet stays over it, centred across as it opened.
TEST(SheetPlacement, ASheetFollowsTheWindowUnderItWhenThatMoves)
{
    QWidget window;
    const QRect available = window.screen()->availableGeometry();
    window.setGeometry(QRect(available.topLeft() + QPoint(10, 10), QSize(500, 420)));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    pennrook::ui::EntrySheet sheet(&window, 420, 300);
    sheet.addContent(new QLineEdit);
    sheet.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    const auto centredAcross = [&] {
        return std::abs(sheet.frameGeometry().center().x() - window.frameGeometry().center().x()) <= 1;
    };
    EXPECT_TRUE(centredAcross());
    const int below = sheet.frameGeometry().top() - window.frameGeometry().top();
    window.move(window.pos() + QPoint(150, 60));
    EXPECT_TRUE(QTest::qWaitFor(centredAcross, 2000)) << sheet.frameGeometry().x() << " " << window.frameGeometry().x();
    EXPECT_EQ(sheet.frameGeometry().top() - window.frameGeometry().top(), below);
    sheet.reject();
}

// A window of its own (the settings window) larger than the screen, with a minimum larger too:
// it opens centred and within the available area, and so it stays when it grows while it shows.
TEST(SheetPlacement, AWindowOfItsOwnOpensCentredWithinTheScreenAndStaysThere)
{
    QWidget window;
    const QRect available = window.screen()->availableGeometry();
    window.resize(available.width() + 200, available.height() + 100);
    window.setMinimumSize(available.width() + 100, available.height() + 40);
    pennrook::ui::keepWindowOnScreen(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    EXPECT_TRUE(available.contains(window.frameGeometry()));

    QWidget small;
    small.resize(available.width() / 2, available.height() / 2);
    pennrook::ui::keepWindowOnScreen(&small);
    small.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&small));
    QTest::qWait(50);
    EXPECT_LE(std::abs(small.frameGeometry().center().x() - available.center().x()), 2);
    EXPECT_LE(std::abs(small.frameGeometry().center().y() - available.center().y()), 2);
    small.resize(small.width(), available.height() * 2);
    QTest::qWait(50);
    EXPECT_TRUE(available.contains(small.frameGeometry()));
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
    // It may grow past the screen's height: it opens at the top of the screen.
    EXPECT_EQ(sheet.frameGeometry().top(), available.top());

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

// A card that drops from a control: under it where it fits, above it where the screen ends first,
// and moved in where it fits neither way or would cross a side.
TEST(SheetPlacement, ADropDownCardGoesUnderItsControlOrAboveItAtTheScreensEdge)
{
    using pennrook::ui::dropDownPosition;
    const QRect screen(0, 0, 1280, 720);
    const QSize card(304, 300);
    struct DropCase {
        const char* what;
        QRect anchor;
        int left;
        QRect available;
        QPoint expected;
    };
    const DropCase cases[] = {
        {"room below: under the control", QRect(585, 100, 110, 36), 488, screen, QPoint(488, 100 + 36 + 6)},
        {"a control low on the screen: above it", QRect(585, 392, 110, 36), 488, screen, QPoint(488, 392 - 6 - 300)},
        {"room neither way, more above: from the top of the screen", QRect(585, 300, 110, 36), 488, QRect(0, 0, 1280, 560),
         QPoint(488, 0)},
        {"room neither way, more below: with its bottom on the screen's", QRect(585, 250, 110, 36), 488,
         QRect(0, 0, 1280, 560), QPoint(488, 560 - 300)},
        {"past the right edge: moved in", QRect(1200, 100, 60, 36), 1200, screen, QPoint(1280 - 304, 142)},
        {"past the left edge: moved in", QRect(0, 100, 60, 36), -122, screen, QPoint(0, 142)},
        {"below a panel at the top of a second screen", QRect(1700, 640, 100, 30), 1700, QRect(1280, 30, 1600, 1170),
         QPoint(1700, 640 + 30 + 6)},
        {"taller than the screen: from its top", QRect(585, 100, 110, 36), 488, QRect(0, 0, 1280, 200), QPoint(488, 0)},
    };
    for (const DropCase& c : cases) {
        const QPoint placed = dropDownPosition(c.anchor, card, c.left, 6, c.available);
        EXPECT_EQ(placed, c.expected) << c.what;
    }
}

// A date control near the bottom of the screen: its calendar opens above it, wholly on the screen.
TEST(SheetPlacement, ACalendarFromALowDateControlOpensOnTheScreen)
{
    QWidget window;
    const QRect available = window.screen()->availableGeometry();
    window.setGeometry(available.marginsRemoved(QMargins(40, 40, 40, 40)));
    auto* date = new QLineEdit(&window);
    date->setGeometry(window.width() / 2 - 60, window.height() - 60, 120, 32);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    pennrook::ui::EntryCalendar* calendar =
        pennrook::ui::openCalendarPopup(date, QDate(2026, 12, 31), QStringLiteral("lowCalendar"));
    ASSERT_NE(calendar, nullptr);
    QWidget* card = calendar->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(card));
    EXPECT_TRUE(available.contains(card->frameGeometry()))
        << card->frameGeometry().y() << "+" << card->frameGeometry().height() << " on a screen to " << available.bottom();
    EXPECT_LE(card->frameGeometry().bottom(), date->mapToGlobal(QPoint(0, 0)).y()) << "above its control";
    card->close();
}

}  // namespace sheetPlacementTest

// The bill calendar's month grid, its compact threshold and its taps, and the summary tile's
// empty and figure states.

#include "features/FeaturesTestSupport.h"

#include "features/bills/BillsOverview.h"
#include "ui/KitPainter.h"
#include "ui/controls/GlassControls.h"
#include "ui/entry/EntryCalendar.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <QtTest/QSignalSpy>

namespace billsOverviewTest {

using namespace featuretest;
using features::bills::BillCalendar;
using features::bills::BillCalendarCell;
using features::bills::BillCalendarMonth;

namespace {

QList<int> days(const QList<BillCalendarCell>& cells, bool inMonth)
{
    QList<int> out;
    for (const BillCalendarCell& c : cells)
        if (c.inMonth == inMonth) out.append(c.day);
    return out;
}

}  // namespace

TEST(BillCalendarGeometry, MonthsStartOnSundayAndTakeFourToSixRows)
{
    struct Case {
        const char* key;
        int year, month, rows;
        QList<int> leading;   // days of the month before, in the first row
        QList<int> trailing;  // days of the month after, in the last row
    };
    const QList<Case> cases = {
        {"2026-02", 2026, 2, 4, {}, {}},                   // a Sunday the 1st, 28 days
        {"2026-01", 2026, 1, 5, {28, 29, 30, 31}, {}},     // a Thursday the 1st
        {"2026-05", 2026, 5, 6, {26, 27, 28, 29, 30}, {1, 2, 3, 4, 5, 6}},  // 31 days from a Friday
        {"", 2026, 1, 5, {28, 29, 30, 31}, {}},            // nothing to read: January 2026
        {"abc", 2026, 1, 5, {28, 29, 30, 31}, {}},
        {"2026", 2026, 1, 5, {28, 29, 30, 31}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const BillCalendarMonth m = BillCalendarMonth::of(QString::fromLatin1(c.key));
        EXPECT_EQ(m.year, c.year);
        EXPECT_EQ(m.month, c.month);
        EXPECT_EQ(m.rows(), c.rows);
        EXPECT_EQ(m.cells.size() % 7, 0);
        const QList<int> outside = days(m.cells, false);
        qsizetype lead = 0;
        while (lead < m.cells.size() && !m.cells[lead].inMonth) ++lead;
        EXPECT_EQ(outside.mid(0, lead), c.leading);
        EXPECT_EQ(outside.mid(lead), c.trailing);
        EXPECT_EQ(days(m.cells, true).size(), m.daysInMonth);
    }
}

// The date picker of the forms lays a month out as the bill calendar does: the same first day in
// its top-left cell and every day of the month in the same column, so a day chosen in one is
// found where the other shows it.
TEST(BillCalendarGeometry, TheDatePickerPutsEveryDayInTheBillCalendarsColumn)
{
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        const QDate first(2025, month, 1);
        const BillCalendarMonth grid = BillCalendarMonth::of(first.toString(QStringLiteral("yyyy-MM")));
        ui::EntryCalendar picker(first);
        picker.resize(picker.sizeHint());
        const qsizetype leading = grid.cells.indexOf(BillCalendarCell{1, true});
        const QRectF topLeft = picker.dayRect(first.addDays(-leading));
        ASSERT_FALSE(topLeft.isEmpty());
        EXPECT_TRUE(picker.dayRect(first.addDays(-leading - 1)).isEmpty());
        for (int day = 1; day <= grid.daysInMonth; ++day) {
            const qsizetype index = grid.cells.indexOf(BillCalendarCell{day, true});
            const QRectF cell = picker.dayRect(QDate(2025, month, day));
            EXPECT_DOUBLE_EQ(cell.left(), topLeft.left() + (index % 7) * cell.width()) << day;
            EXPECT_DOUBLE_EQ(cell.top(), topLeft.top() + (index / 7) * cell.height()) << day;
        }
    }
}

TEST(BillCalendarGeometry, ColumnsBelowFortySixPointsAreCompact)
{
    EXPECT_FALSE(features::bills::billCalendarIsCompact(358));
    EXPECT_TRUE(features::bills::billCalendarIsCompact(357));
}

TEST(BillCalendarGeometry, TooltipListsEveryEntryAsPlainLines)
{
    model::bills::BillsCalendarEntry a;
    a.name = QStringLiteral("<b>Rent</b>");
    a.amount = 0;
    a.status = QStringLiteral("Paid");
    model::bills::BillsCalendarEntry b = a;
    b.name = QStringLiteral("Power");
    const QString text = features::bills::billCalendarDayTooltip({a, b});
    const QStringList lines = text.split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("<b>Rent</b> \u00B7 ")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" \u00B7 Paid")));
}

// A past day's cell is filled at full opacity with its dimming carried in the colour; the pixels are
// the ones the faded painter gives, for the cell fills' colours, at either pixel ratio, on an opaque
// and a translucent target, at whole and part-pixel places.
TEST(BillCalendarGeometry, ADimmedCellsFillIsTheFadedPaintersFill)
{
    const QColor colours[] = {QColor::fromRgbF(0.47, 0.47, 0.5, 0.06), QColor::fromRgbF(0.1, 0.45, 0.95, 0.18),
                              QColor::fromRgbF(0.2, 0.6, 0.3, 1), QColor(255, 255, 255, 77)};
    const double opacities[] = {0.5, 0.3, 0.85};
    const QRectF places[] = {{4, 6, 48, 44}, {4.37, 6.5, 47.6, 43.3}};
    const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied};
    for (const QImage::Format format : formats)
        for (const qreal ratio : {1.0, 2.0})
            for (const QRectF& place : places)
                for (const QColor& colour : colours)
                    for (const double opacity : opacities) {
                        SCOPED_TRACE(testing::Message() << "format " << int(format) << ", ratio " << ratio << ", at "
                                                        << place.x() << ", colour " << qPrintable(colour.name(QColor::HexArgb))
                                                        << ", opacity " << opacity);
                        const auto paint = [&](bool folded) {
                            QImage image(QSize(60, 56) * ratio, format);
                            image.setDevicePixelRatio(ratio);
                            image.fill(format == QImage::Format_RGB32 ? QColor(242, 240, 236) : QColor(30, 60, 90, 140));
                            QPainter p(&image);
                            p.setRenderHint(QPainter::Antialiasing);
                            p.setOpacity(folded ? 1.0 : opacity);
                            ui::paint::fillRounded(p, place, 11,
                                                   folded ? features::bills::billCalendarFadedFill(colour, opacity) : colour);
                            p.end();
                            return image;
                        };
                        EXPECT_EQ(paint(true), paint(false));
                    }
}

class BillCalendarTest : public SheetTest {};

TEST_F(BillCalendarTest, OnlyDaysWithEntriesOfTheCurrentMonthAreTappable)
{
    BillCalendar calendar;
    calendar.resize(380, 420);
    model::bills::BillsCalendarEntry entry;
    entry.name = QStringLiteral("Rent");
    model::bills::BillsCalendarEntry::Days entries;
    entries[5] = {entry};
    calendar.setMonth(QStringLiteral("2026-03"), QStringLiteral("2026-03"), 10, entries, std::nullopt, true, false);
    calendar.show();
    QCoreApplication::processEvents();
    QSignalSpy spy(&calendar, &BillCalendar::daySelected);
    const auto tap = [&](int day) {
        const QPoint at = calendar.grid()->dayRect(day).center().toPoint();
        QTest::mouseClick(calendar.grid(), Qt::LeftButton, {}, at);
    };
    tap(6);
    EXPECT_EQ(spy.count(), 0);
    tap(5);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), 5);
    EXPECT_FALSE(calendar.laterButton()->isEnabled());
    // The same day in an earlier month shows history and takes no taps.
    calendar.setMonth(QStringLiteral("2026-02"), QStringLiteral("2026-03"), 10, entries, std::nullopt, false, true);
    QCoreApplication::processEvents();
    tap(5);
    EXPECT_EQ(spy.count(), 0);
}

// The days by keys as by taps: the grid is a stop of the Tab order while a day can be picked, the
// ring starts on the chosen day, the arrows move it between the days that can be picked (a week with
// Up and Down) and Return or Space picks the one in it.
TEST_F(BillCalendarTest, TheKeysPickTheDaysThatCanBeTapped)
{
    BillCalendar calendar;
    calendar.resize(380, 420);
    model::bills::BillsCalendarEntry entry;
    entry.name = QStringLiteral("Rent");
    model::bills::BillsCalendarEntry::Days entries;
    for (const int day : {5, 8, 15, 22}) entries[day] = {entry};
    calendar.setMonth(QStringLiteral("2026-03"), QStringLiteral("2026-03"), 10, entries, 8, true, false);
    calendar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calendar));
    auto* grid = calendar.grid();
    EXPECT_TRUE(grid->focusPolicy() & Qt::TabFocus);
    grid->setFocus();
    QSignalSpy picked(grid, &features::bills::BillCalendarGrid::daySelected);
    const struct {
        Qt::Key key;
        int day;
    } steps[] = {{Qt::Key_Return, 8},  {Qt::Key_Right, 15}, {Qt::Key_Down, 22}, {Qt::Key_Right, 22},
                 {Qt::Key_Up, 15},     {Qt::Key_Left, 8},   {Qt::Key_Home, 5},  {Qt::Key_End, 22}};
    for (const auto& step : steps) {
        // A move, then Space picks; Return picks by itself.
        QTest::keyClick(grid, step.key);
        if (step.key != Qt::Key_Return) QTest::keyClick(grid, Qt::Key_Space);
        ASSERT_FALSE(picked.isEmpty());
        EXPECT_EQ(picked.takeLast().at(0).toInt(), step.day) << "after key " << step.key;
    }
    // An earlier month shows history: nothing to pick, no stop.
    calendar.setMonth(QStringLiteral("2026-02"), QStringLiteral("2026-03"), 10, entries, std::nullopt, false, true);
    EXPECT_EQ(grid->focusPolicy(), Qt::NoFocus);
}

}  // namespace billsOverviewTest

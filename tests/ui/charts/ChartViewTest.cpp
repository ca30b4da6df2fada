// The chart view as a person uses it: clicks select and clear, the pointer moves the rule, motion
// follows the preference, and every mark can be read out.

#include "support/TempHome.h"
#include "ui/charts/ChartView.h"
#include "locale/AmountDisplayStore.h"
#include "locale/LanguageStore.h"

#include <QtGui/QAccessible>
#include <QtGui/QImage>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace chartViewTest {

using namespace pennrook::ui::charts;

namespace {

class ChartViewTest : public testsupport::TempHomeTest {
protected:
    // The texts expected below, such as "Mar 3, 2025" and "700,000", are in English form, and the
    // language store is shared by the whole process, so the language is set anew before each test.
    void SetUp() override { pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en); }
};

// A ring of two sectors worth 1,000,000 in all: food takes the first 0.7 of the turn from twelve
// o'clock, transport the rest up to 1.0. The tests click at 0.25 and 0.85 of a turn and rely on
// these shares.
ChartSpec donut()
{
    ChartSpec spec;
    spec.title = QStringLiteral("Spending by category");
    spec.y = moneyAxis();
    spec.selection = SelectionKind::mark;
    ChartSeries s;
    s.kind = MarkKind::sector;
    // The ring runs from 0.66 of the radius to 1, so a point at 0.83 lies in the middle of its
    // thickness and one at 0.3 in the hole.
    s.innerRadiusRatio = 0.66;
    s.angularInset = 3.5;
    s.cornerRadius = 14;
    s.points = {{0, 700'000, QStringLiteral("food"), QStringLiteral("Food & Drinks"), {}, {}},
                {0, 300'000, QStringLiteral("transport"), QStringLiteral("Transport"), {}, {}}};
    spec.series.append(s);
    return spec;
}

// Seven days in a row worth 100,000 up to 700,000, with the Julian day number as x. The points
// carry no id, so a day is selected by its x and not by a mark's id.
ChartSpec weekLine()
{
    ChartSpec spec;
    spec.y = moneyAxis();
    spec.selection = SelectionKind::x;
    ChartSeries s;
    s.name = QStringLiteral("Spending");
    const qint64 first = QDate(2025, 3, 3).toJulianDay();
    for (int i = 0; i < 7; ++i) s.points.append({double(first + i), 100'000.0 * (i + 1), {}, {}, {}, {}});
    spec.series.append(s);
    return spec;
}

// A point of the ring at a share of the radius, `turns` of the way round from twelve o'clock.
QPoint onRing(const ChartView& view, double share, double turns)
{
    // The layout follows the view's size and spec, so a point is only good for the state the view
    // is in now: resize and set the spec first.
    const ChartLayout& layout = view.chartLayout();
    const double angle = turns * 2 * M_PI;
    // Widget y grows downwards, hence the minus before the cosine. A quarter turn gives (1, 0),
    // straight right of the centre; no turn gives (0, -1), straight up.
    return (layout.centre + QPointF(std::sin(angle), -std::cos(angle)) * layout.outerRadius * share).toPoint();
}

}  // namespace

TEST_F(ChartViewTest, ClickingASectorSelectsItAndClickingItAgainClearsIt)
{
    ChartView view;
    view.resize(240, 240);
    view.setSpec(donut());
    view.show();
    // Connected after the setup, so the counts below are of the clicks alone.
    QSignalSpy reported(&view, &ChartView::selectionChanged);

    QTest::mouseClick(&view, Qt::LeftButton, {}, onRing(view, 0.83, 0.25));  // three o'clock: food
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(view.selection().id, QStringLiteral("food"));

    QTest::mouseClick(&view, Qt::LeftButton, {}, onRing(view, 0.83, 0.85));  // transport
    EXPECT_EQ(view.selection().id, QStringLiteral("transport"));

    QTest::mouseClick(&view, Qt::LeftButton, {}, onRing(view, 0.83, 0.85));  // the same again: cleared
    EXPECT_FALSE(view.selection().id.has_value());
    // One report for each click: food chosen, transport in its place, then nothing. Moving from
    // one sector to another must not report a clearing in between.
    EXPECT_EQ(reported.size(), 3);

    // Nothing is selected by now, so a click that meets no sector has nothing to change and must
    // stay silent.
    QTest::mouseClick(&view, Qt::LeftButton, {}, onRing(view, 0.3, 0.25));  // the hole
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(2, 2));              // outside the ring
    EXPECT_EQ(reported.size(), 3);
    EXPECT_FALSE(view.selection().id.has_value());
}

TEST_F(ChartViewTest, AHoveredSectorShowsAsSelectedUntilOneIsPinnedAndAClickClearsIt)
{
    ChartView view;
    view.resize(240, 240);
    ChartSpec spec = donut();
    spec.hoverMarks = true;
    spec.hoverRule = false;
    view.setSpec(spec);
    view.show();
    QSignalSpy hovered(&view, &ChartView::hoveredMarkChanged);
    // The selection the marks are painted with, which may come from the pointer; selection() holds
    // only what was pinned.
    const auto shown = [&] { return view.paintState().selection.id; };

    QTest::mouseMove(&view, onRing(view, 0.83, 0.25));  // food
    EXPECT_EQ(view.hoveredMark(), QStringLiteral("food"));
    EXPECT_EQ(shown(), QStringLiteral("food"));
    EXPECT_FALSE(view.selection().id.has_value());  // hovering selects nothing
    QTest::mouseMove(&view, onRing(view, 0.3, 0.25));  // the hole
    EXPECT_FALSE(view.hoveredMark().has_value());
    EXPECT_FALSE(shown().has_value());

    // A click on the hovered sector pins it and lets the hover go.
    QTest::mouseMove(&view, onRing(view, 0.83, 0.85));  // transport
    QTest::mouseClick(&view, Qt::LeftButton, {}, onRing(view, 0.83, 0.85));
    EXPECT_EQ(view.selection().id, QStringLiteral("transport"));
    EXPECT_FALSE(view.hoveredMark().has_value());
    // While one is pinned, the pointer over another changes nothing.
    QTest::mouseMove(&view, onRing(view, 0.83, 0.25));
    EXPECT_FALSE(view.hoveredMark().has_value());
    EXPECT_EQ(shown(), QStringLiteral("transport"));
    // The page may point at a mark itself (a legend row); the pin keeps precedence.
    view.setHoveredMark(QStringLiteral("food"));
    EXPECT_EQ(shown(), QStringLiteral("transport"));
    QTest::mouseClick(&view, Qt::LeftButton, {}, onRing(view, 0.83, 0.85));  // unpinned
    // The click lets go of the pin and of the hover the page had set. Were food still hovered, it
    // would now show as selected.
    EXPECT_FALSE(view.selection().id.has_value());
    EXPECT_FALSE(shown().has_value());

    // Leaving the chart, or a chart without the mark, lets the hover go.
    view.setHoveredMark(QStringLiteral("food"));
    QEvent leave(QEvent::Leave);
    // Sent straight to the view, so the result does not depend on where the real pointer is.
    QCoreApplication::sendEvent(&view, &leave);
    EXPECT_FALSE(view.hoveredMark().has_value());
    view.setHoveredMark(QStringLiteral("food"));
    // Food is the first point, so the new spec no longer has the mark that is hovered.
    spec.series[0].points.removeFirst();
    view.setSpec(spec);
    EXPECT_FALSE(view.hoveredMark().has_value());
    // Only a lower bound: how often the hover is reported beyond that is left open.
    EXPECT_GE(hovered.size(), 6);
}

TEST_F(ChartViewTest, WithoutMarkHoverThePointerLeavesSectorsAsTheyAre)
{
    ChartView view;
    view.resize(240, 240);
    // donut() leaves hoverMarks at its default, which has to be off for this test to hold.
    view.setSpec(donut());
    view.show();
    QTest::mouseMove(&view, onRing(view, 0.83, 0.25));
    EXPECT_FALSE(view.hoveredMark().has_value());
    EXPECT_FALSE(view.paintState().selection.id.has_value());
}

TEST_F(ChartViewTest, ClicksOnALineSelectTheNearestDayAndThePointerMovesTheRule)
{
    ChartView view;
    view.resize(400, 220);
    view.setSpec(weekLine());
    view.show();
    const ChartLayout& layout = view.chartLayout();
    const double third = view.spec().series[0].points[2].x;
    // Three pixels beside the third day, at half the plot's height whatever the line's value is
    // there: the day is found by x alone. Six gaps between days share less than 400 pixels, yet
    // each stays far wider than the offset.
    const QPoint near(int(layout.x.map(third) + 3), int(layout.plot.center().y()));

    QTest::mouseMove(&view, near);
    // Compared exactly, because the rule snaps to the point's own x and does not keep the x under
    // the pointer.
    EXPECT_EQ(view.hoverX(), third);
    QTest::mouseClick(&view, Qt::LeftButton, {}, near);
    EXPECT_EQ(view.selection().x, third);
    QTest::mouseClick(&view, Qt::LeftButton, {}, near);
    EXPECT_FALSE(view.selection().x.has_value());
}

TEST_F(ChartViewTest, SelectionAndNewValuesBlendUnlessMotionIsReduced)
{
    auto& display = pennrook::locale::AmountDisplayStore::shared();
    ChartView view;
    view.resize(240, 240);
    view.setSpec(donut());
    view.show();

    display.setReduceMotion(false);
    // The blend has only just begun when it is looked at here, so its progress must still be short
    // of 1.
    view.setSelection({QStringLiteral("food"), std::nullopt});
    EXPECT_TRUE(view.isAnimating());
    EXPECT_LT(view.paintState().selectionProgress, 1.0);

    // Switched while the first blend may still be running: the next selection must end that one
    // too, not merely start none of its own.
    display.setReduceMotion(true);
    view.setSelection({QStringLiteral("transport"), std::nullopt});
    EXPECT_FALSE(view.isAnimating());
    EXPECT_DOUBLE_EQ(view.paintState().selectionProgress, 1.0);
    ChartSpec changed = donut();
    changed.series[0].points[0].y = 100;
    view.setSpec(changed);
    EXPECT_FALSE(view.isAnimating());
    // No earlier values are held to blend from, so the new ones are painted at once.
    EXPECT_EQ(view.paintState().from, nullptr);

    display.setReduceMotion(false);
    view.setSpec(donut());
    EXPECT_TRUE(view.isAnimating());
    ASSERT_NE(view.paintState().from, nullptr);
    // A copy of the state wound back to the start of the blend. There food must still have the 100
    // it showed before, not the 700,000 it is moving to.
    ChartPaintState start = view.paintState();
    start.dataProgress = 0;
    EXPECT_DOUBLE_EQ(animatedValue(view.spec(), 0, 0, start), 100);
}

TEST_F(ChartViewTest, EveryMarkIsReadOutWithItsValue)
{
    ChartView view;
    view.resize(240, 240);
    view.setSpec(donut());
    view.setSelection({QStringLiteral("transport"), std::nullopt});
    view.show();

    // The same interface is asked again after the spec changes below, so it must read the view's
    // present marks and not a list made once.
    QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->role(), QAccessible::Chart);
    EXPECT_EQ(chart->text(QAccessible::Name), QStringLiteral("Spending by category"));
    ASSERT_EQ(chart->childCount(), 2);
    QAccessibleInterface* food = chart->child(0);
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(food->role(), QAccessible::Graphic);
    // The share is of the whole ring: 700,000 of 1,000,000 is 70%.
    EXPECT_EQ(food->text(QAccessible::Name), QStringLiteral("Food & Drinks, 700,000, 70%"));
    EXPECT_FALSE(food->state().selected);
    EXPECT_TRUE(chart->child(1)->state().selected);
    EXPECT_EQ(chart->indexOfChild(chart->child(1)), 1);
    EXPECT_EQ(food->parent(), chart);

    view.setSpec(weekLine());
    EXPECT_EQ(chart->childCount(), 7);
    // A point without a label of its own is named by its series and its date, and a line's value
    // has no share after it.
    EXPECT_EQ(chart->child(0)->text(QAccessible::Name), QStringLiteral("Spending, Mar 3, 2025, 100,000"));
}

// A stacked chart that shows its selected day as a band: the band lies behind the marks at the
// day's place, every mark stays at full strength, the marks are not drawn again for it, and the
// stacks' faint series (a legend's focus elsewhere) are drawn at their own strength.
TEST_F(ChartViewTest, ASelectionBandLiesBehindTheStacksAndLeavesTheMarksAsTheyAre)
{
    // Without motion the selection is painted in full at once, so the pixels read right after it
    // are final.
    pennrook::locale::AmountDisplayStore::shared().setReduceMotion(true);
    ChartSpec spec;
    spec.stacked = true;
    spec.selectionLook = SelectionLook::band;
    spec.hoverRule = false;
    spec.x = categoryAxis();
    spec.y.kind = AxisKind::hidden;
    spec.backdrop = pennrook::ui::adaptiveColor(Qt::white, Qt::black);
    for (const auto& [colour, opacity] : {std::pair{QColor(Qt::red), 1.0}, std::pair{QColor(Qt::blue), 0.2}}) {
        ChartSeries s;
        s.kind = MarkKind::bar;
        s.cornerRadius = 0;
        s.color = pennrook::ui::adaptiveColor(colour, colour);
        s.opacity = opacity;
        // Day d is worth 1 + d in both series, so the stacks reach 2, 4, 6 and 8, and there is
        // free plot above every day but the last.
        for (int d = 0; d < 4; ++d) s.points.append({double(d), 1.0 + d, QString::number(d), {}, {}, {}});
        spec.series.append(s);
    }
    ChartView view;
    view.resize(400, 200);
    view.setSpec(spec);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const auto pixel = [&](QPointF at) {
        const QImage image = view.grab().toImage();
        // Positions are in the view's units, the image in device pixels: at a ratio of 2, (100,
        // 50) is read at (200, 100).
        return image.pixelColor((at * image.devicePixelRatio()).toPoint());
    };
    // Marks are numbered through the series in turn, four to each, so 2 is day 2 in red and 4 + 2
    // the same day in blue.
    const QRectF red = view.markRect(2), blue = view.markRect(4 + 2);
    EXPECT_NEAR(red.bottom(), view.plotArea().bottom(), 1e-6);
    EXPECT_NEAR(blue.bottom(), red.top(), 1e-6);
    const QPointF aboveDay2(red.center().x(), view.plotArea().top() + 2);
    const QColor plain = pixel(aboveDay2);
    const QColor faint = pixel(blue.center());
    // Blue at 0.2 over white leaves a red part of about 0.8 × 255 = 204; at full strength it would
    // be 0.
    EXPECT_GT(faint.red(), 150) << "the faint series is mostly the backdrop";
    // Taken after the first grabs, so drawing that was due anyway is not counted against the
    // selection.
    const int renders = view.baseRenderCount();

    view.setSelection({QStringLiteral("2"), std::nullopt});
    ASSERT_TRUE(view.selectionBand(QStringLiteral("2")).has_value());
    EXPECT_TRUE(view.selectionBand(QStringLiteral("2"))->contains(aboveDay2));
    // A band can be asked for any day, selected or not; day 3's must not reach over day 2.
    EXPECT_FALSE(view.selectionBand(QStringLiteral("3"))->contains(aboveDay2));
    EXPECT_LT(pixel(aboveDay2).lightness(), plain.lightness()) << "the band shows over the backdrop";
    EXPECT_EQ(pixel(red.center()), QColor(Qt::red)) << "the selected day's marks cover the band";
    EXPECT_EQ(pixel(view.markRect(0).center()), QColor(Qt::red)) << "other days are not faded";
    // Exactly the colour from before the selection: the darker band must not shine through a faint
    // mark.
    EXPECT_EQ(pixel(blue.center()), faint);
    EXPECT_EQ(view.baseRenderCount(), renders);
    // The description gives the value, 1 + 2 = 3, and not the mark's id, which is "2".
    EXPECT_EQ(view.markDescription(4 + 2), QStringLiteral("3"));
}

}  // namespace chartViewTest

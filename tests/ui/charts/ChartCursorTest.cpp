// The chart cursor over a view of bars: which band of the plot is which mark, what the keys ask for
// in either reading direction, that Escape with nothing shown goes on to the window, and what the
// pointer asks for while the page holds a mark pinned.

#include "ui/charts/ChartCursor.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace chartCursorTest {

using namespace pennrook::ui::charts;

ChartSpec bars(int count)
{
    ChartSpec spec;
    spec.x = categoryAxis();
    spec.y.kind = AxisKind::hidden;
    spec.hoverRule = false;
    ChartSeries s;
    s.kind = MarkKind::bar;
    for (int i = 0; i < count; ++i) s.points.append({double(i), double(i + 1), QString::number(i), QString::number(i), {}, {}});
    spec.series.append(s);
    return spec;
}

bool pressed(QWidget* target, int code)
{
    QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
    return event.isAccepted();
}

TEST(ChartCursor, BandsKeysAndEscape)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::LeftToRight ? "left to right" : "right to left");
        ChartView view;
        view.setLayoutDirection(direction);
        view.resize(400, 200);
        view.setSpec(bars(4));
        ChartCursor cursor(&view);
        // Every mark's own centre lies in its band; outside the plot is no mark.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(cursor.markAt(view.markRect(i).center()), i) << i;
        EXPECT_EQ(cursor.markAt(QPointF(view.plotArea().center().x(), view.plotArea().bottom() + 5)), std::nullopt);

        QSignalSpy steps(&cursor, &ChartCursor::stepRequested);
        QSignalSpy clears(&cursor, &ChartCursor::clearRequested);
        pressed(&view, Qt::Key_Right);
        ASSERT_EQ(steps.size(), 1);
        EXPECT_EQ(steps.front().front().toInt(), direction == Qt::LeftToRight ? 1 : -1);
        // Nothing shown: Escape is not the chart's.
        EXPECT_FALSE(pressed(&view, Qt::Key_Escape) && clears.size() > 0);
        EXPECT_EQ(clears.size(), 0);
        cursor.showActive(2);
        EXPECT_EQ(view.selection().id, QStringLiteral("2"));
        pressed(&view, Qt::Key_Escape);
        EXPECT_EQ(clears.size(), 1);
        cursor.showActive(std::nullopt);
        EXPECT_TRUE(view.selection().isEmpty());
    }
}

void mouse(QWidget* target, QEvent::Type type, QPointF at)
{
    QMouseEvent event(type, at, target->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// A pin holds: moving over other marks asks nothing, a click on a mark asks to pin it (or let it go),
// a click on no mark asks nothing, and leaving the chart still lets a hover go.
TEST(ChartCursor, WhatThePointerAsksWithAndWithoutAPin)
{
    ChartView view;
    view.resize(400, 200);
    view.setSpec(bars(4));
    ChartCursor cursor(&view);
    const auto centre = [&](int i) { return view.markRect(i).center(); };
    const QRectF plot = view.plotArea();
    // Beside the plot, level with it: no mark (the view keeps a margin on at least one side).
    const QPointF beside = plot.left() > 1 ? QPointF(plot.left() - 1, plot.center().y())
                                           : QPointF(plot.right() + 1, plot.center().y());
    ASSERT_EQ(cursor.markAt(beside), std::nullopt);

    QSignalSpy hovers(&cursor, &ChartCursor::hoverChanged);
    QSignalSpy pins(&cursor, &ChartCursor::pinRequested);
    const struct {
        const char* what;
        std::optional<int> shown;
        bool pinned;
        QEvent::Type type;
        QPointF at;
        std::optional<int> hoveredAfter;  // what the cursor says is under the pointer afterwards
        int hoverSignals;
        std::optional<int> pinAsked;
    } cases[] = {
        {"unpinned: a move hovers the mark", std::nullopt, false, QEvent::MouseMove, centre(1), 1, 1, std::nullopt},
        {"unpinned: a click asks to pin the mark", std::nullopt, false, QEvent::MouseButtonPress, centre(2), std::nullopt, 0, 2},
        {"pinned: a move over another mark asks nothing", 2, true, QEvent::MouseMove, centre(3), std::nullopt, 0, std::nullopt},
        {"pinned: a click on another mark asks to pin it", 2, true, QEvent::MouseButtonPress, centre(0), std::nullopt, 0, 0},
        {"pinned: a click on no mark asks nothing", 2, true, QEvent::MouseButtonPress, beside, std::nullopt, 0, std::nullopt},
        {"unpinned: a click on no mark asks nothing", std::nullopt, false, QEvent::MouseButtonPress, beside, std::nullopt, 0,
         std::nullopt},
        {"shown but not pinned: a move still hovers", 1, false, QEvent::MouseMove, centre(3), 3, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mouse(&view, QEvent::MouseMove, beside);  // start off the marks
        cursor.showActive(c.shown, c.pinned);
        EXPECT_EQ(cursor.showsPinned(), c.pinned);
        hovers.clear();
        pins.clear();
        mouse(&view, c.type, c.at);
        EXPECT_EQ(cursor.hovered(), c.hoveredAfter);
        EXPECT_EQ(hovers.size(), c.hoverSignals);
        ASSERT_EQ(pins.size(), c.pinAsked ? 1 : 0);
        if (c.pinAsked) { EXPECT_EQ(pins.front().front().toInt(), *c.pinAsked); }
    }

    // Hovered, then pinned elsewhere by the page: leaving the chart lets the hover go all the same.
    cursor.showActive(std::nullopt);
    mouse(&view, QEvent::MouseMove, centre(1));
    cursor.showActive(3, true);
    hovers.clear();
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);
    EXPECT_EQ(cursor.hovered(), std::nullopt);
    EXPECT_EQ(hovers.size(), 1);
    // A pin on no mark is no pin: the pointer hovers again.
    cursor.showActive(std::nullopt, true);
    EXPECT_FALSE(cursor.showsPinned());
}

}  // namespace chartCursorTest

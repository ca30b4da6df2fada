// The chart cursor over a view of bars: which band of the plot is which mark, what the keys ask for
// in either reading direction, and that Escape with nothing shown goes on to the window.

#include "ui/charts/ChartCursor.h"

#include <QtGui/QKeyEvent>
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

}  // namespace chartCursorTest

// The console's day bars as a person uses them, on the chart layer's cursor: pointing hovers a day,
// clicks pin and release it, the arrows step the pin and Escape clears it; the chart shows the
// active day at full strength.

#include "features/FeaturesTestSupport.h"

#include "features/admin/AdminKitTimeline.h"
#include "ui/charts/ChartCursor.h"
#include "ui/charts/ChartView.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtTest/QSignalSpy>

namespace adminDayBarsTest {

using pennrook::features::admin::AdminDayBars;
namespace T = pennrook::ui::DesignTokens;

QDateTime day(int n) { return QDateTime(QDate(2025, 3, 1).addDays(n), QTime(0, 0), Qt::UTC); }

void send(QWidget* target, QEvent::Type type, QPointF at)
{
    QMouseEvent event(type, at, target->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

void key(QWidget* target, int code)
{
    QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

TEST(AdminDayBars, PointingClickingAndTheKeysMoveTheSelectionTheChartShows)
{
    AdminDayBars bars(T::negative(), 0.85);
    bars.resize(400, AdminDayBars::kPlotHeight + AdminDayBars::kAxisHeight);
    bars.setBars({day(0), day(1), day(2), day(3)}, {2, 0, 5, 1});
    bars.show();
    QCoreApplication::processEvents();
    QWidget* chart = bars.chart();
    const auto centre = [&](int d) { return bars.chart()->markRect(d).center(); };
    const auto shown = [&] { return bars.chart()->selection().id; };
    QSignalSpy changes(&bars, &AdminDayBars::selectionChanged);

    // Every bar lies in its own quarter of the width, the tall one taller.
    for (int d = 0; d < 4; ++d) EXPECT_TRUE(bars.barRect(d).isValid() || d == 1) << d;
    EXPECT_GT(bars.barRect(2).height(), bars.barRect(0).height());
    EXPECT_LT(bars.barRect(0).right(), bars.barRect(2).left());

    // Pointing at a day hovers it (above its bar too, and over an empty day) and the chart shows it.
    const QRectF plot = bars.chart()->plotArea();
    send(chart, QEvent::MouseMove, QPointF(centre(2).x(), plot.top() + 2));
    EXPECT_EQ(bars.selection().hovered, day(2));
    EXPECT_EQ(shown(), QStringLiteral("2"));
    send(chart, QEvent::MouseMove, QPointF(plot.left() + plot.width() * 0.375, plot.bottom() - 1));
    EXPECT_EQ(bars.selection().hovered, day(1));
    EXPECT_GE(changes.size(), 2);

    // A click pins the day under the pointer; the pin holds while the pointer moves on.
    send(chart, QEvent::MouseButtonPress, centre(0));
    send(chart, QEvent::MouseButtonRelease, centre(0));
    EXPECT_EQ(bars.selection().pinned, day(0));
    send(chart, QEvent::MouseMove, centre(3));
    EXPECT_EQ(bars.selection().active(), day(0));
    EXPECT_EQ(shown(), QStringLiteral("0"));

    // The arrows step the pin, held at the ends; Escape clears it and the chart shows every bar.
    const struct {
        int key;
        int pinned;
    } steps[] = {{Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Right, 3}, {Qt::Key_Right, 3}, {Qt::Key_Left, 2}};
    for (const auto& s : steps) {
        key(chart, s.key);
        EXPECT_EQ(bars.selection().pinned, day(s.pinned));
        EXPECT_EQ(shown(), QString::number(s.pinned));
    }
    key(chart, Qt::Key_Escape);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(chart, &leave);
    EXPECT_EQ(bars.selection().active(), std::nullopt);
    EXPECT_EQ(shown(), std::nullopt);

    // A click on the pinned day lets it go.
    send(chart, QEvent::MouseButtonPress, centre(2));
    send(chart, QEvent::MouseButtonPress, centre(2));
    EXPECT_EQ(bars.selection().pinned, std::nullopt);
}

}  // namespace adminDayBarsTest

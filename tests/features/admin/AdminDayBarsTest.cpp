// The console's day bars as a person uses them, on the chart layer's cursor: pointing hovers a day,
// clicks pin and release it, the arrows step the pin and Escape clears it; the chart shows the
// active day at full strength.

#include "features/FeaturesTestSupport.h"

#include "features/admin/kit/AdminKitButtons.h"
#include "features/admin/kit/AdminKitChartControls.h"
#include "features/admin/kit/AdminKitTimeline.h"
#include "ui/charts/ChartCursor.h"
#include "ui/charts/ChartPainter.h"
#include "ui/charts/ChartView.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtTest/QSignalSpy>

#include <functional>

namespace adminDayBarsTest {

using pennrook::features::admin::AdminChartControls;
using pennrook::features::admin::AdminChartPick;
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
    // The active day at full strength, the others faded.
    const auto strength = [&](int d) {
        return pennrook::ui::charts::markOpacity(bars.chart()->spec(), 0, d, bars.chart()->paintState().selection);
    };
    EXPECT_EQ(strength(0), 1.0);
    EXPECT_LT(strength(3), 1.0);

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

// The pick the bars, a table and the stepping row share, one gesture after another: a pin holds
// against the pointer, a click on no day keeps it, days that leave the chart leave the pick, and
// only a real change is announced.
TEST(AdminChartPick, APinHoldsAgainstThePointerAndOnlyChangesAreAnnounced)
{
    AdminChartPick pick;
    pick.setDates({day(0), day(1), day(2), day(3)});
    QSignalSpy changes(&pick, &AdminChartPick::changed);
    using Date = std::optional<QDateTime>;
    const struct {
        const char* what;
        std::function<void()> gesture;
        Date hovered, pinned;
        bool announced;
    } steps[] = {
        {"the pointer over a day hovers it", [&] { pick.hover(day(1)); }, day(1), std::nullopt, true},
        {"the same day again is no change", [&] { pick.hover(day(1)); }, day(1), std::nullopt, false},
        {"a click pins the day and settles the hover", [&] { pick.click(day(2)); }, std::nullopt, day(2), true},
        {"the pointer moving on while pinned does nothing", [&] { pick.hover(day(3)); }, std::nullopt, day(2), false},
        {"a click on no day keeps the pin", [&] { pick.click(std::nullopt); }, std::nullopt, day(2), false},
        {"a click on another day moves the pin", [&] { pick.click(day(0)); }, std::nullopt, day(0), true},
        {"stepping back from the first day stays on it", [&] { pick.step(-1); }, std::nullopt, day(0), false},
        {"stepping on moves the pin", [&] { pick.step(2); }, std::nullopt, day(2), true},
        {"a click on the pinned day lets it go", [&] { pick.click(day(2)); }, std::nullopt, std::nullopt, true},
        {"leaving with nothing hovered is no change", [&] { pick.leave(); }, std::nullopt, std::nullopt, false},
        {"the pointer hovers again once nothing is pinned", [&] { pick.hover(day(3)); }, day(3), std::nullopt, true},
        {"the hovered day leaving the chart leaves the pick", [&] { pick.setDates({day(0), day(1)}); }, std::nullopt,
         std::nullopt, true},
        {"with nothing picked next pins the first day", [&] { pick.step(1); }, std::nullopt, day(0), true},
        {"clearing lets the pin go", [&] { pick.clear(); }, std::nullopt, std::nullopt, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        changes.clear();
        s.gesture();
        EXPECT_EQ(pick.selection().hovered, s.hovered);
        EXPECT_EQ(pick.selection().pinned, s.pinned);
        EXPECT_EQ(changes.size(), s.announced ? 1 : 0);
    }
}

// The metric history sheet's stepping row over the bars: its hint follows the pin, its buttons step
// and clear through the bars' pick, and it is off while the chart has no days.
TEST(AdminChartPick, TheSteppingRowDrivesTheBarsThroughTheirPick)
{
    AdminDayBars bars(T::negative(), 1.0);
    bars.setBars({day(0), day(1), day(2)}, {1, 2, 3});
    AdminChartControls controls(bars.pick());
    EXPECT_EQ(controls.hint(), QStringLiteral("Hover to inspect \u00B7 click to pin"));
    EXPECT_FALSE(controls.clearButton()->isEnabled());
    controls.previousButton()->click();  // nothing picked: previous pins the last day
    EXPECT_EQ(bars.selection().pinned, day(2));
    EXPECT_EQ(bars.chart()->selection().id, QStringLiteral("2"));
    EXPECT_EQ(controls.hint(), QStringLiteral("Pinned \u00B7 click again to release"));
    key(&controls, Qt::Key_Left);
    EXPECT_EQ(bars.selection().pinned, day(1));
    controls.clearButton()->click();
    EXPECT_EQ(bars.selection().active(), std::nullopt);
    EXPECT_EQ(bars.chart()->selection().id, std::nullopt);
    bars.setBars({}, {});
    EXPECT_FALSE(controls.isEnabled());
}

}  // namespace adminDayBarsTest

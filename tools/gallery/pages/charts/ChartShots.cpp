// The chart layer: every kind of mark, with a selection and with the rule under the pointer, left
// to right and right to left. The figures are made up here, the same on every run.

#include "gallery/Gallery.h"

#include "ui/Typography.h"
#include "ui/charts/ChartFormat.h"
#include "ui/charts/ChartView.h"
#include "ui/controls/Tiles.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace pennrook::gallery::chartShots {

namespace {

using namespace pennrook::ui;
using namespace pennrook::ui::charts;

QString text(const char* s) { return QString::fromUtf8(s); }

// Made-up figures from a fixed seed.
class Figures {
public:
    // The same seed gives the same run of figures, so each chart makes its own generator and does
    // not depend on which charts were built before it.
    explicit Figures(quint32 seed) : m_state(seed) {}
    double next()  // 0 to 1
    {
        // A linear congruential step. The unsigned 32-bit arithmetic wraps around, which serves as
        // the modulus, so the type must stay unsigned and 32 bits wide.
        m_state = m_state * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, because the low bits of such a generator repeat after short
        // cycles. The largest result is 16777215 / 16777216, so 1 itself is never returned.
        return (m_state >> 8) / double(1u << 24);
    }

private:
    quint32 m_state;
};

// An index past the end of the palette wraps round to its start. The index must not be negative.
const AdaptiveColor& palette(int i) { return DesignTokens::chartPalette()[i % DesignTokens::chartPalette().size()]; }

// The x value of a dated point is its Julian day number, so adding 1 moves it by one day. The date
// is fixed so that the charts do not change with the day they are drawn.
double firstDay() { return double(QDate(2025, 3, 1).toJulianDay()); }

// A bounded random walk with one point for each day. Two calls with the same days and seed give
// the same points, whatever the kind and colour.
ChartSeries dailySpending(int days, quint32 seed, MarkKind kind, int colour)
{
    ChartSeries s;
    s.kind = kind;
    s.color = palette(colour);
    s.interpolation = Interpolation::monotone;
    Figures f(seed);
    double level = 180'000;
    for (int i = 0; i < days; ++i) {
        // Each step lies between -28,800 and just under +31,200, because the draw is shifted by
        // 0.48 and not by 0.5; the level therefore drifts up by about 1,200 a day on average. The
        // clamp keeps it between 40,000 and 420,000.
        level = std::clamp(level + (f.next() - 0.48) * 60'000, 40'000.0, 420'000.0);
        const double weekend = (i % 7 == 5 || i % 7 == 6) ? 90'000 : 0;
        // The extra amount goes into the plotted value only, not into level, so it does not carry
        // over to the next day. The sum is rounded to whole thousands: 231,499 becomes 231,000.
        // The highest possible point is 420,000 + 90,000 = 510,000.
        s.points.append({firstDay() + i, std::round((level + weekend) / 1000) * 1000, {}, {}, {}, {}});
    }
    return s;
}

// A chart on a card with a heading, as the pages show them.
class ChartCard : public QWidget {
public:
    // Adding the chart to the layout makes the card its parent, so the card owns it from here on.
    // The stretch of 1 hands the chart all the height the heading leaves: a card of 298 has 266
    // inside its margins, less the spacing of 12 and the heading.
    ChartCard(const QString& title, ChartView* chart, int height)
    {
        setFixedHeight(height);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(18, 16, 18, 16);
        column->setSpacing(12);
        auto* heading = new SectionHeading(title);
        column->addWidget(heading);
        column->addWidget(chart, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const PaintContext ctx = PaintContext::current(this);
        paint::fillPath(painter, paint::continuousRect(QRectF(rect()), 20), ctx.color(DesignTokens::surface()));
    }
};

// The spec goes in before the selection, since the selection refers to points of that spec.
ChartView* view(ChartSpec spec, ChartSelection selection = {})
{
    auto* chart = new ChartView;
    chart->setSpec(std::move(spec));
    chart->setSelection(selection);
    return chart;
}

// Fills the shot's backdrop inside its margins.
QWidget* card(const char* title, ChartView* chart, int height = 298) { return new ChartCard(text(title), chart, height); }

// The sector charts' centre: the selected share's name and amount, else the total, drawn in the
// plot area's frame behind the ring.
PlotContent centreTotal(ChartView* chart)
{
    // Captures the chart, not its spec, so each paint reads the spec and selection as they are
    // then. The bare pointer holds because donut() stores this function in the spec of that very
    // chart, which therefore outlives it.
    return [chart](QPainter& painter, const QRectF& plot, const PaintContext& ctx) {
        const ChartSpec& spec = chart->spec();
        // first() below needs at least one series.
        if (spec.series.isEmpty()) return;
        QString caption = text("Total");
        double amount = 0;
        // Starts from the sum of all shares, which for kShares is 9,930,000. The second loop
        // replaces it with a single share if one matches; without a selection the optional id
        // equals no point's id, so the total stays.
        for (const ChartPoint& p : spec.series.first().points) amount += p.y;
        for (const ChartPoint& p : spec.series.first().points)
            if (chart->selection().id == p.id) {
                caption = p.label;
                amount = p.y;
            }
        // The square for the text is measured from the plot's shorter side. A plot of 300 by 340
        // with an inner ratio of 0.62 gives 300 * 0.62 * 0.86, about 160. A ratio of 0 would leave
        // no room, which is why the pie shot goes through view() and not donut().
        const double side = std::min(plot.width(), plot.height()) * spec.series.first().innerRadiusRatio * 0.86;
        const QRectF hole(plot.center().x() - side / 2, plot.center().y() - side / 2, side, side);
        const QFont captionFont = kitFontExact(13.5);
        const QFont amountFont = kitFontExact(24, FontWeight::bold);
        const double captionHeight = paint::lineHeight(captionFont);
        const double amountHeight = paint::lineHeight(amountFont);
        // Centres the two lines and the gap of 2 between them as one block: with heights of 16 and
        // 28 the block is 46 tall and starts 23 above the centre.
        const double top = hole.center().y() - (captionHeight + 2 + amountHeight) / 2;
        paint::drawTextLine(painter, QRectF(hole.left(), top, hole.width(), captionHeight), caption, captionFont,
                            ctx.color(DesignTokens::inkTertiary()), Qt::AlignCenter, 0.7);
        paint::drawTextLine(painter, QRectF(hole.left(), top + captionHeight + 2, hole.width(), amountHeight),
                            moneyTickText(amount, 1), amountFont, ctx.color(DesignTokens::inkPrimary()), Qt::AlignCenter,
                            0.45);
    };
}

ChartView* donut(ChartSpec spec, ChartSelection selection = {})
{
    // Done in two steps because the centre needs a pointer to the chart, which does not exist
    // until view() has made it. The spec is then copied back, given its background and set again.
    ChartView* chart = view(std::move(spec), selection);
    ChartSpec withCentre = chart->spec();
    withCentre.background = centreTotal(chart);
    chart->setSpec(withCentre);
    return chart;
}

// Selects along x, so it pairs with selectX(), which fills in the x value and leaves the id empty.
ChartSpec lineChart()
{
    ChartSpec spec;
    spec.title = text("Daily spending");
    spec.y = moneyAxis();
    spec.selection = SelectionKind::x;
    ChartSeries s = dailySpending(90, 7, MarkKind::line, 0);
    s.name = text("Spending");
    // The area is a copy of the line with the same points. Its name is cleared so that only one of
    // the two carries the name. The line must stay last in the list, since selectX() reads the
    // last series.
    ChartSeries area = s;
    area.kind = MarkKind::area;
    area.name.clear();
    spec.series = {area, s};
    return spec;
}

ChartSpec comparisonChart()
{
    ChartSpec spec;
    spec.title = text("This month and last month");
    spec.y = moneyAxis();
    spec.legendVisible = true;
    // Both months are dated from the same first day, so last month's points fall on the same x
    // values as this month's and can be compared day by day.
    ChartSeries now = dailySpending(30, 11, MarkKind::area, 2);
    now.name = text("This month");
    ChartSeries before = dailySpending(30, 23, MarkKind::line, 6);
    before.name = text("Last month");
    before.dashed = true;
    // Repeats this month's points as a line over its area, without a name, so that the legend does
    // not get the same name from two series.
    ChartSeries nowLine = now;
    nowLine.kind = MarkKind::line;
    nowLine.name.clear();
    spec.series = {now, before, nowLine};
    return spec;
}

ChartSpec fiveYears()
{
    ChartSpec spec;
    spec.title = text("Net worth");
    spec.y = moneyAxis();
    spec.selection = SelectionKind::x;
    ChartSeries s;
    s.name = text("Net worth");
    s.color = palette(6);
    Figures f(3);
    double value = 120'000'000;
    // 1,825 daily points, from 1 January 2021 to 30 December 2025.
    for (int i = 0; i < 1825; ++i) {
        // Changes the value by a factor between 0.9953 and just under 1.0053, about +0.03% a day
        // on average. Because it multiplies, the value can never reach zero or turn negative.
        value *= 1 + (f.next() - 0.47) * 0.01;
        s.points.append({double(QDate(2021, 1, 1).toJulianDay() + i), value, {}, {}, {}, {}});
    }
    ChartSeries area = s;
    area.kind = MarkKind::area;
    area.name.clear();
    spec.series = {area, s};
    return spec;
}

const char* const kMonths[] = {"Oct", "Nov", "Dec", "Jan", "Feb", "Mar"};

ChartSpec barChart()
{
    ChartSpec spec;
    spec.title = text("Spending by month");
    spec.x = categoryAxis();
    spec.y = moneyAxis();
    spec.selection = SelectionKind::mark;
    ChartSeries s;
    s.kind = MarkKind::bar;
    s.name = text("Spending");
    s.color = palette(0);
    const double values[] = {6.2e6, 7.9e6, 11.4e6, 5.6e6, 6.8e6, 8.3e6};
    // The x value is just the bar's position. The month's name serves as both id and label, and a
    // shot selects a bar by that id, so the names must be unique. The loop bound, values and
    // kMonths must all agree on six.
    for (int i = 0; i < 6; ++i)
        s.points.append({double(i), values[i], text(kMonths[i]), text(kMonths[i]), {}, {}});
    spec.series = {s};
    return spec;
}

ChartSpec groupedBars()
{
    ChartSpec spec;
    spec.title = text("Income and expenses");
    spec.x = categoryAxis();
    spec.y = moneyAxis();
    spec.legendVisible = true;
    const double income[] = {15e6, 15e6, 21e6, 15.5e6, 15.5e6, 16e6};
    const double expense[] = {11.2e6, 12.9e6, 18.4e6, 10.6e6, 13.8e6, 9.3e6};
    ChartSeries in, out;
    in.kind = out.kind = MarkKind::bar;
    in.name = text("Income");
    out.name = text("Expenses");
    in.color = DesignTokens::positive();
    out.color = DesignTokens::negative();
    // Income and expenses for a month share the same x position, which is what pairs the two bars.
    // They share an id as well.
    for (int i = 0; i < 6; ++i) {
        in.points.append({double(i), income[i], text(kMonths[i]), text(kMonths[i]), {}, {}});
        out.points.append({double(i), expense[i], text(kMonths[i]), text(kMonths[i]), {}, {}});
    }
    spec.series = {in, out};
    return spec;
}

// The id is what a selection is compared with, and the label is what the centre shows; they need
// not be alike, as with fun and Entertainment.
struct Share {
    const char* id;
    const char* label;
    double value;
};

const Share kShares[] = {
    {"food", "Food & Drinks", 3'450'000}, {"transport", "Transport", 1'250'000}, {"shopping", "Shopping", 2'100'000},
    {"bills", "Bills", 1'800'000},        {"health", "Health", 420'000},        {"fun", "Entertainment", 760'000},
    {"other", "Other", 150'000},
};

ChartSpec sectorChart(double innerRatio, double inset, double corner)
{
    ChartSpec spec;
    spec.title = text("Spending by category");
    spec.y = moneyAxis();
    spec.selection = SelectionKind::mark;
    spec.legendVisible = true;
    ChartSeries s;
    s.kind = MarkKind::sector;
    s.innerRadiusRatio = innerRatio;
    s.angularInset = inset;
    s.cornerRadius = corner;
    // A sector has no place along an axis, so x is 0 for all of them and the amount goes into y,
    // where centreTotal() adds it up.
    for (const Share& share : kShares) s.points.append({0, share.value, text(share.id), text(share.label), {}, {}});
    spec.series = {s};
    return spec;
}

// The pointer resting over the chart at a share of its plot's width.
std::function<void(QWidget*)> hoverAt(double share)
{
    return [share](QWidget* root) {
        auto* chart = root->findChild<ChartView*>();
        if (!chart) return;
        // Read when the returned function runs, not when the shot is registered, because the
        // plot's rectangle depends on the card's layout.
        const QRectF plot = chart->plotArea();
        // The share is counted from the left edge in either direction of text. With a plot
        // starting at 50 and 500 wide, 0.42 puts the pointer at 260, halfway down.
        const QPointF at(plot.left() + plot.width() * share, plot.center().y());
        QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers the event before it returns, so the event can live on the stack. The
        // real pointer is not moved.
        QCoreApplication::sendEvent(chart, &move);
    };
}

// Needs a spec with at least one series and an index within its last one. Points start on 1 March
// 2025, so index 20 is 21 March and index 58 is 28 April.
ChartSelection selectX(const ChartSpec& spec, int point)
{
    return {std::nullopt, spec.series.last().points[point].x};
}

void addChartShots(Registry& gallery)
{
    // The card heights go with these sizes: 298 is 32 less than 330, and 368 is 32 less than 400.
    // Change them together, or the card no longer fits its shot.
    const QSize wide(620, 330);
    const QSize square(460, 400);

    gallery.addScreen(text("charts"), text("line"), text("selected"), wide, [] {
        const ChartSpec spec = lineChart();
        return card("Daily spending", view(spec, selectX(spec, 58)));
    });
    gallery.addScreen(text("charts"), text("line"), text("rtl"), wide, [] {
        const ChartSpec spec = lineChart();
        return card("Daily spending", view(spec, selectX(spec, 20)));
    }).direction = Qt::RightToLeft;
    gallery.addScreen(text("charts"), text("area"), text("hover"), wide,
                      [] { return card("This month and last month", view(comparisonChart())); })
        .prepare = hoverAt(0.42);
    gallery.addScreen(text("charts"), text("line"), text("five-years"), wide,
                      [] { return card("Net worth", view(fiveYears())); })
        .prepare = hoverAt(0.8);
    gallery.addScreen(text("charts"), text("bar"), text("selected"), wide, [] {
        return card("Spending by month", view(barChart(), {text("Dec"), std::nullopt}));
    });
    gallery.addScreen(text("charts"), text("bar"), text("rtl"), wide, [] {
        return card("Spending by month", view(barChart(), {text("Feb"), std::nullopt}));
    }).direction = Qt::RightToLeft;
    gallery.addScreen(text("charts"), text("bar"), text("grouped-hover"), wide,
                      [] { return card("Income and expenses", view(groupedBars())); })
        .prepare = hoverAt(0.5);
    gallery.addScreen(text("charts"), text("sector"), text("selected"), square, [] {
        return card("Spending by category", donut(sectorChart(0.62, 3, 8), {text("shopping"), std::nullopt}), 368);
    });
    // No selection is given, so the centre shows the total of 9,930,000; the shot before it shows
    // Shopping with 2,100,000.
    gallery.addScreen(text("charts"), text("sector"), text("rtl"), square, [] {
        return card("Spending by category", donut(sectorChart(0.62, 3, 8)), 368);
    }).direction = Qt::RightToLeft;
    gallery.addScreen(text("charts"), text("sector"), text("pie"), square,
                      [] { return card("Spending by category", view(sectorChart(0, 2, 4)), 368); });
    gallery.addScreen(text("charts"), text("line"), text("empty"), wide, [] {
        // Only the series are removed, so the title and the money axis remain. No selection is
        // passed, as there is no last series for selectX() to read.
        ChartSpec spec = lineChart();
        spec.series.clear();
        return card("Daily spending", view(spec));
    });
}

const Registration registration(addChartShots);

}  // namespace

}  // namespace pennrook::gallery::chartShots

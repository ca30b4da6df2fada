#pragma once

#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QString>

#include <functional>
#include <utility>
#include <optional>

class QPainter;

// The chart layer's declarative model: a chart is a value listing its series of marks, its axes,
// its legend and what a click selects. Pages build one from their figures and hand it to a
// `ChartView`; nothing about a chart is drawn by hand in a page.
namespace pennrook::ui::charts {

enum class MarkKind { line, area, bar, sector };
enum class Interpolation { linear, monotone };

// One data point. Its meaning follows the axes: on a date axis `x` is a Julian day number
// (QDate::toJulianDay), on a category axis the index of its band; for sectors `y` is the share.
struct ChartPoint {
    double x = 0;
    double y = 0;
    QString id;      // what a selection of this mark holds (bars on a category axis, sectors)
    QString label;   // a category axis label, a sector's legend entry
    std::optional<AdaptiveColor> color;  // this mark's own colour (sectors, bars)
    QString accessibilityLabel;          // replaces the description the chart writes itself
};

struct ChartSeries {
    MarkKind kind = MarkKind::line;
    QString name;  // the legend entry and the subject of the marks' descriptions
    AdaptiveColor color = DesignTokens::chartPalette().value(0);
    QList<ChartPoint> points;

    // Lines and areas.
    Interpolation interpolation = Interpolation::linear;
    double lineWidth = DesignTokens::chart::lineWidth;
    bool dashed = false;
    // The value an area is filled down to; none: zero, or the end of the range nearer to it.
    std::optional<double> areaBase;
    // An area's gradient, in the series colour's opacity at the top of the plot and at its base.
    double areaTopOpacity = DesignTokens::chart::areaTopOpacity;
    double areaBottomOpacity = DesignTokens::chart::areaBottomOpacity;

    // Bars and sectors.
    double cornerRadius = DesignTokens::chart::barCornerRadius;
    // The strength the series' marks are drawn at (a legend that brings another series forward).
    double opacity = 1;
    // Sectors: the hole as a share of the radius, and the gap between neighbours in points.
    double innerRadiusRatio = 0;
    double angularInset = 0;
};

enum class AxisKind { hidden, linear, date, category };

// A tick's text from its value and the step between ticks; a value's full text for annotations and
// descriptions.
using TickFormat = std::function<QString(double value, double step)>;
using ValueFormat = std::function<QString(double value)>;

struct ChartAxis {
    AxisKind kind = AxisKind::linear;
    TickFormat tickFormat;    // empty: compact numbers (linear), dates by the step (date), labels (category)
    ValueFormat valueFormat;  // empty: grouped numbers (linear), full dates (date), labels (category)
    int desiredTicks = 4;
    bool includeZero = true;
    bool gridLines = true;
    std::optional<double> lower;  // a fixed end of the domain
    std::optional<double> upper;
    // Ticks the page places itself (value and text): all of them are shown, in place of the ones
    // the axis would pick.
    std::optional<QList<std::pair<double, QString>>> ticks;
    // The value of the tick a reader is looking at: its text is drawn semibold in the primary ink.
    std::optional<double> emphasised;
    // Room kept free along the axis before its first and after its last value, in points.
    double insetStart = 0;
    double insetEnd = 0;
    // A value axis with its labels at the leading edge of the plot rather than the trailing one.
    bool leadingLabels = false;
    // What a place axis counts ("weeks"), for ticks that are bare numbers: written in the row of
    // its tick labels, beside the plot under the value labels, so no number reads without its unit.
    QString unit;
};

// Money on an axis: compact ticks ("Rp1.5M") and full amounts in annotations, in the display
// currency of the moment.
ChartAxis moneyAxis();
ChartAxis dateAxis();
ChartAxis categoryAxis();

// What a click selects: nothing, a position along x (line and area charts: the rule follows it),
// or one mark by its id (bars, sectors).
enum class SelectionKind { none, x, mark };

struct ChartSelection {
    std::optional<QString> id;
    std::optional<double> x;
    bool isEmpty() const { return !id && !x; }
    bool operator==(const ChartSelection&) const = default;
};

// How a chart shows its selected (or hovered) mark: the other marks faded, or a band behind the
// marks of its place, every mark at full strength (stacked bars, read one place at a time).
enum class SelectionLook { fadeOthers, band };

// Content drawn in the plot area's frame, behind or above the marks (a donut's centre, a target
// band). It is handed the plot's rectangle and the chart's paint context. The view keeps what is
// behind the marks with them between paints: content that changes on its own (a rolling figure)
// belongs above, or asks the view to `refreshPlotContent`.
using PlotContent = std::function<void(QPainter&, const QRectF& plot, const PaintContext&)>;

struct ChartSpec {
    QList<ChartSeries> series;
    ChartAxis x = dateAxis();
    ChartAxis y;
    bool legendVisible = false;
    SelectionKind selection = SelectionKind::none;
    // A rule follows the pointer over line, area and bar charts, with the values at that place.
    bool hoverRule = true;
    // Sectors and bars: the mark under the pointer is the chart's hovered mark, shown as a selected
    // one is while nothing is selected (see `ChartView::hoveredMark`).
    bool hoverMarks = false;
    // Bars stand on one another instead of side by side: the bar series' points of one index form
    // one stack, in series order (so every bar series gives one value per place, in the same
    // order). Positive values stack up from zero, negative ones down.
    bool stacked = false;
    SelectionLook selectionLook = SelectionLook::fadeOthers;
    QString title;  // the chart's accessible name
    // What the chart is drawn on (a card's surface). Dimmed marks are mixed towards it and drawn
    // opaque, which looks the same as translucency on that colour and costs the raster engine far
    // less; without one they are drawn translucent.
    std::optional<AdaptiveColor> backdrop = DesignTokens::surface();
    // The design size of the tick labels of both axes.
    double axisFontSize = DesignTokens::chart::axisFontSize;
    PlotContent background;
    PlotContent overlay;

    bool isSector() const;
};

// The texts of the axes for a value (falling back to the defaults of the axis kind).
QString tickText(const ChartAxis& axis, double value, double step);
QString valueText(const ChartAxis& axis, double value);

// The description a reader hears for a mark: its own when the point has one, else the series'
// name, the x value and the y value ("Spending, Mar 5, 2025, Rp120,000"); for sectors the label, the
// value and its share ("Food, Rp1,200,000, 35%").
QString markDescription(const ChartSpec& spec, int series, int point);

}  // namespace pennrook::ui::charts

#pragma once

#include "ui/charts/ChartModel.h"
#include "ui/charts/ChartScales.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtGui/QPainterPath>

#include <functional>
#include <optional>

// Where a chart's parts go in a rectangle: the plot, the axes with their ticks, the legend, the
// bands of bars and the ring of sectors; and which mark or place lies under a point. The layout is
// worked out when the chart or its size changes, never while painting.
namespace pennrook::ui::charts {

struct AxisTick {
    double value = 0;
    double position = 0;  // pixels along the axis
    QString text;
    double width = 0;     // of the text in the axis font, measured once with the layout
    bool emphasised = false;
    bool operator==(const AxisTick&) const = default;
};

struct LegendEntry {
    QString label;
    AdaptiveColor color;
    QRectF rect;  // swatch and text
};

struct ChartLayout {
    QRectF bounds;
    QRectF plot;
    LinearScale x;  // data x to pixels (right to left in a right-to-left chart)
    LinearScale y;  // data y to pixels (upwards)
    QList<AxisTick> xTicks;
    QList<AxisTick> yTicks;
    // The place axis's unit and where it stands (empty without one).
    QString xUnit;
    QRectF xUnitRect;
    double yStep = 1;
    double band = 1;        // the data width of one band of bars
    double bandPixels = 0;  // the same in pixels
    QList<LegendEntry> legend;
    bool rightToLeft = false;
    // Sectors: the ring's centre and outer radius (half the plot's smaller side).
    QPointF centre;
    double outerRadius = 0;
};

ChartLayout layoutChart(const ChartSpec& spec, const QRectF& bounds, Qt::LayoutDirection direction);

struct MarkRef {
    int series = -1;
    int point = -1;
    bool operator==(const MarkRef&) const = default;
};

// The mark under a point: for sectors the ring's rule (see sectorAt: the hole and the outside do not
// count, a boundary belongs to the later sector); for bars the column of the bar's band across the
// whole plot, so that a short bar is as easy to hit as a tall one. Lines and areas have no marks to
// hit; they select a place along x.
std::optional<MarkRef> markAt(const ChartSpec& spec, const ChartLayout& layout, QPointF position);

// The x value of the data point nearest to `position` along x (any line, area or bar series), when
// the position lies over the plot.
std::optional<double> nearestX(const ChartSpec& spec, const ChartLayout& layout, QPointF position);

// The rectangle of a bar of `value` (grouped beside the other bar series of its band; in a stacked
// chart the segment standing on the values of the series before it at that point).
QRectF barRect(const ChartSpec& spec, const ChartLayout& layout, int series, int point, double value);
// Where a stacked segment starts: the sum of the values of the bar series before `series` at
// `point` that lie on the same side of zero as `value`. `valueOf` reads a series' value at a point
// (the chart's own values, or values on their way from an earlier chart).
double stackBase(const ChartSpec& spec, int series, int point, double value,
                 const std::function<double(int series, int point)>& valueOf);
// The band of the plot a place stands in, across the plot's height: what a selection band fills.
QRectF placeBand(const ChartLayout& layout, double x);
// The index among the bar series, and their count.
int barIndex(const ChartSpec& spec, int series);
int barCount(const ChartSpec& spec);

// ---- Geometry helpers, pure

// Points that fall into the same column of device pixels reduced to the first, the lowest, the
// highest and the last of them, in their order: the line drawn through what is left covers the same
// pixels. `pixel` is the width of a device pixel in the points' unit.
QList<QPointF> decimated(const QList<QPointF>& points, double pixel);

// The line through the points: straight segments, or a monotone cubic (no overshoot between two
// points, so a curve never shows a value the data do not have).
QPainterPath linePath(const QList<QPointF>& points, Interpolation interpolation);

// The outline of a line of `width` through the points, as one polygon to fill with the winding
// rule: each side offset by half the width, joined with mitres (no longer than the width, so a
// spike is cut off, not drawn as a needle) and ended with round caps. Filling it draws what a pen
// would, at a fraction of the cost of the pen's stroker on long series.
QPolygonF strokeOutline(const QList<QPointF>& points, double width);

}  // namespace pennrook::ui::charts

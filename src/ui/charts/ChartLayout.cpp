/*
 * Turns a chart spec and a rectangle into geometry: plot, scales, ticks, legend, bar rectangles,
 * curves and stroke outlines. The layout comes first and its order matters: the legend takes its
 * height, the value labels fix the width of the plot, and only then can the x scale and its ticks
 * be made. Bar rectangles and hit tests read the finished layout, and the bar hit test measures
 * against those same rectangles. The curve helpers work on plain points and need no layout.
 */
#include "ui/charts/ChartLayout.h"

#include "ui/KitPainter.h"
#include "ui/Typography.h"
#include "ui/charts/SectorGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pennrook::ui::charts {

namespace {

namespace C = DesignTokens::chart;

QFont legendFont() { return kitFont(C::legendFontSize); }

// A point's own colour wins. Without one, sectors cycle through the palette by index, so a palette
// of 8 repeats its first colour at index 8; other marks take the colour of their series.
AdaptiveColor pointColor(const ChartSeries& series, int index)
{
    if (const auto& own = series.points[index].color) return *own;
    const auto& palette = DesignTokens::chartPalette();
    return series.kind == MarkKind::sector ? palette[index % palette.size()] : series.color;
}

// The legend's entries flowed into lines along the bottom of `area`; returns the legend's height.
double placeLegend(const ChartSpec& spec, const QRectF& area, bool rightToLeft, QList<LegendEntry>& out)
{
    QList<LegendEntry> entries;
    if (spec.isSector()) {
        const ChartSeries& s = spec.series.first();
        for (int i = 0; i < s.points.size(); ++i) entries.append(LegendEntry{s.points[i].label, pointColor(s, i), {}});
    } else {
        for (const ChartSeries& s : spec.series)
            if (!s.name.isEmpty()) entries.append(LegendEntry{s.name, s.color, {}});
    }
    if (entries.isEmpty()) return 0;

    const QFont font = legendFont();
    const double lineHeight = std::max(paint::lineHeight(font), C::legendSwatch);
    QList<QList<int>> lines{QList<int>()};
    double used = 0;
    for (int i = 0; i < entries.size(); ++i) {
        const double width = C::legendSwatch + C::legendSwatchSpacing + paint::textWidth(font, entries[i].label);
        // A label wider than the area is cut to the area here, while `used` keeps the full width,
        // so the next entry starts a new line.
        entries[i].rect.setSize({std::min(width, area.width()), lineHeight});
        const double needed = lines.last().isEmpty() ? width : used + C::legendItemSpacing + width;
        // The first entry of a line stays there however wide it is, so no line is left empty. With
        // an area of 200, a spacing of 10 and widths of 90, 90 and 50, `used` goes to 90 and 190;
        // the third would need 250, so it opens a line with `used` at 50.
        if (!lines.last().isEmpty() && needed > area.width()) {
            lines.append(QList<int>());
            used = width;
        } else {
            used = needed;
        }
        lines.last().append(i);
    }
    const double height = lines.size() * lineHeight + (lines.size() - 1) * C::legendLineSpacing;
    double top = area.bottom() - height;
    for (const QList<int>& line : lines) {
        double x = rightToLeft ? area.right() : area.left();
        for (int i : line) {
            QRectF& r = entries[i].rect;
            if (rightToLeft) {
                r.moveTopRight({x, top});
                x -= r.width() + C::legendItemSpacing;
            } else {
                r.moveTopLeft({x, top});
                x += r.width() + C::legendItemSpacing;
            }
        }
        top += lineHeight + C::legendLineSpacing;
    }
    out = entries;
    // The padding is the gap above the legend: the caller cuts the returned sum from its area,
    // while the entries already stand on the bottom edge.
    return height + C::legendTopPadding;
}

// Labels count as centred on their positions. Sorting makes the test hold on a mirrored axis too,
// where positions fall as values rise. Centres 30 apart with half widths of 12 and 10 leave 8
// between the labels, which fits if the tick spacing is at most 8.
bool labelsFit(const QList<AxisTick>& ticks, const QFont& font)
{
    QList<std::pair<double, double>> spans;  // position, half width
    for (const AxisTick& t : ticks) spans.append({t.position, paint::textWidth(font, t.text) / 2});
    std::sort(spans.begin(), spans.end());
    for (int i = 1; i < spans.size(); ++i)
        if (spans[i].first - spans[i - 1].first < spans[i].second + spans[i - 1].second + C::axisTickSpacing)
            return false;
    return true;
}

bool hasKind(const ChartSpec& spec, MarkKind kind)
{
    return std::any_of(spec.series.cbegin(), spec.series.cend(), [kind](const ChartSeries& s) { return s.kind == kind; });
}

// The longest series sets the number of ticks, and the text comes from the first series with a
// label at that index. A tick format replaces even a label that was found.
QList<AxisTick> categoryTicks(const ChartSpec& spec, const ChartLayout& layout, const QFont& font)
{
    QList<AxisTick> all;
    int count = 0;
    for (const ChartSeries& s : spec.series) count = std::max(count, int(s.points.size()));
    for (int i = 0; i < count; ++i) {
        QString text;
        for (const ChartSeries& s : spec.series)
            if (i < s.points.size() && !s.points[i].label.isEmpty()) {
                text = s.points[i].label;
                break;
            }
        if (spec.x.tickFormat) text = spec.x.tickFormat(i, 1);
        all.append({double(i), layout.x.map(i), text, 0});
    }
    // Every label when they fit, else every second, third, …
    for (int every = 1; every <= std::max(1, count); ++every) {
        QList<AxisTick> shown;
        // Counting starts at index 0, so 7 categories with a step of 3 show 0, 3 and 6. Once the
        // step reaches the count a single label is left, which passes the fit test, so the search
        // ends there at the latest.
        for (int i = 0; i < all.size(); i += every) shown.append(all[i]);
        if (labelsFit(shown, font)) return shown;
    }
    return {};
}

QList<AxisTick> dateTicksFor(const ChartSpec& spec, const ChartLayout& layout, const QFont& font)
{
    const double lo = std::min(layout.x.domainMin, layout.x.domainMax);
    const double hi = std::max(layout.x.domainMin, layout.x.domainMax);
    // Only whole days within the domain get ticks: 100.5 to 103.5 gives days 101 to 103. The small
    // tolerance keeps a day that rounding has put just outside a bound.
    const QDate first = QDate::fromJulianDay(qint64(std::ceil(lo - 1e-9)));
    const QDate last = QDate::fromJulianDay(qint64(std::floor(hi + 1e-9)));
    if (!first.isValid() || !last.isValid() || last < first) return {};
    const bool spansYears = first.year() != last.year();
    // No label is narrower than this, so a step with more ticks than this many cannot fit.
    const int most = std::max(1, int(layout.plot.width() / 20));
    QList<AxisTick> ticks;
    for (const DateStep& step : dateSteps()) {
        const QList<QDate> dates = dateTicks(first, last, step);
        if (dates.size() > most) continue;
        ticks.clear();
        for (const QDate& d : dates) {
            const double day = double(d.toJulianDay());
            ticks.append({day, layout.x.map(day),
                          spec.x.tickFormat ? spec.x.tickFormat(day, 1) : dateTickText(d, step, spansYears), 0});
        }
        if (labelsFit(ticks, font)) return ticks;
    }
    // When no step fits, the last one tried that passed the count limit is returned, even though
    // its labels are too close. If none passed the limit, the list is empty.
    return ticks;
}

QList<AxisTick> linearTicksFor(const ChartSpec& spec, const ChartLayout& layout, const QFont& font)
{
    const double lo = std::min(layout.x.domainMin, layout.x.domainMax);
    const double hi = std::max(layout.x.domainMin, layout.x.domainMax);
    QList<AxisTick> ticks;
    // Asks for fewer ticks until the labels fit. The result for a single desired tick is returned
    // even if it does not fit.
    for (int desired = std::max(1, spec.x.desiredTicks); desired >= 1; --desired) {
        const double step = niceStep(hi - lo, desired);
        ticks.clear();
        // Values are whole multiples of the step, not repeated sums, so rounding errors do not
        // build up. With lo = 12, hi = 47 and a step of 10, k runs from 2 to 4 and gives 20, 30
        // and 40. The size limit bounds the work when the step is tiny against the range.
        for (double k = std::ceil(lo / step - 1e-9); k * step <= hi + 1e-9 * step && ticks.size() < 1000; k += 1)
            ticks.append({k * step, layout.x.map(k * step), tickText(spec.x, k * step, step), 0});
        if (labelsFit(ticks, font)) return ticks;
    }
    return ticks;
}

}  // namespace

int barCount(const ChartSpec& spec)
{
    return int(std::count_if(spec.series.cbegin(), spec.series.cend(),
                             [](const ChartSeries& s) { return s.kind == MarkKind::bar; }));
}

// The place of a series among the bars alone: in the order line, bar, bar, series 2 has index 1.
int barIndex(const ChartSpec& spec, int series)
{
    int index = 0;
    for (int i = 0; i < series && i < spec.series.size(); ++i)
        if (spec.series[i].kind == MarkKind::bar) ++index;
    return index;
}

ChartLayout layoutChart(const ChartSpec& spec, const QRectF& bounds, Qt::LayoutDirection direction)
{
    ChartLayout layout;
    layout.bounds = bounds;
    layout.rightToLeft = direction == Qt::RightToLeft;
    QRectF area = bounds;
    if (spec.legendVisible) area.setBottom(area.bottom() - placeLegend(spec, area, layout.rightToLeft, layout.legend));

    // A sector chart ends here with a centre and a radius. Its scales and ticks keep their
    // defaults, so code that maps through them must branch on sectors first, as the hit tests
    // below do.
    if (spec.isSector()) {
        layout.plot = area;
        layout.centre = area.center();
        layout.outerRadius = std::max(0.0, std::min(area.width(), area.height()) / 2);
        return layout;
    }

    // The value domain.
    double yMin = std::numeric_limits<double>::infinity(), yMax = -yMin;
    // The bounds start reversed, minimum at plus infinity and maximum at minus infinity, so the
    // first finite value sets both. A minimum that is still infinite later means that no finite
    // value was seen.
    double xMin = yMin, xMax = yMax;
    QList<double> xs;
    int categories = 0;
    for (const ChartSeries& s : spec.series) {
        if (s.kind == MarkKind::sector) continue;
        categories = std::max(categories, int(s.points.size()));
        const bool inStack = spec.stacked && s.kind == MarkKind::bar;
        for (const ChartPoint& p : s.points) {
            // Stacked bars are left out because their sums, not their single values, decide how
            // far the axis must reach. Other marks in the same chart still count by their own
            // values.
            if (std::isfinite(p.y) && !inStack) {
                yMin = std::min(yMin, p.y);
                yMax = std::max(yMax, p.y);
            }
            if (std::isfinite(p.x)) {
                xMin = std::min(xMin, p.x);
                xMax = std::max(xMax, p.x);
                xs.append(p.x);
            }
        }
    }
    if (spec.stacked) {
        // A stack reaches as far as the sum of its values on each side of zero.
        QList<double> up, down;
        for (const ChartSeries& s : spec.series) {
            if (s.kind != MarkKind::bar) continue;
            if (up.size() < s.points.size()) {
                up.resize(s.points.size(), 0.0);
                down.resize(s.points.size(), 0.0);
            }
            for (qsizetype i = 0; i < s.points.size(); ++i) {
                const double y = s.points[i].y;
                // A missing value is skipped so that it cannot spoil the sum. The others are split
                // by sign: 3, -2 and 4 at one index reach up to 7 and down to -2.
                if (!std::isfinite(y)) continue;
                (y >= 0 ? up[i] : down[i]) += y;
            }
        }
        for (qsizetype i = 0; i < up.size(); ++i) {
            yMin = std::min({yMin, up[i], down[i]});
            yMax = std::max({yMax, up[i], down[i]});
        }
    }
    const bool bars = hasKind(spec, MarkKind::bar);
    const bool standsOnZero = spec.y.includeZero || bars || hasKind(spec, MarkKind::area);
    // A chart without data keeps its frame: the baseline, no invented ticks.
    const bool hasData = std::isfinite(yMin) && std::isfinite(xMin);
    // This must follow the test for data above, which relies on the infinities that are replaced
    // here with a finite, empty range.
    if (!std::isfinite(yMin)) yMin = yMax = 0;
    NiceDomain yDomain = niceDomain(yMin, yMax, spec.y.desiredTicks, standsOnZero);
    if (!hasData) yDomain.ticks = {0.0};
    // A fixed bound replaces the computed one, but ticks and step stay as they were. That is why
    // the loop below drops ticks outside the bounds, with a tolerance for one that lies on a
    // bound.
    if (spec.y.lower) yDomain.min = *spec.y.lower;
    if (spec.y.upper) yDomain.max = *spec.y.upper;
    layout.yStep = yDomain.step;

    const QFont font = kitFont(spec.axisFontSize);
    const double lineHeight = paint::lineHeight(font);
    QList<AxisTick> yTicks;
    double yLabelWidth = 0;
    if (spec.y.kind != AxisKind::hidden) {
        for (double v : yDomain.ticks) {
            if (v < yDomain.min - 1e-9 * yDomain.step || v > yDomain.max + 1e-9 * yDomain.step) continue;
            const QString text = tickText(spec.y, v, yDomain.step);
            yLabelWidth = std::max(yLabelWidth, paint::textWidth(font, text));
            // The position stays 0 until the plot is known, since the plot's width depends on the
            // label widths gathered here.
            yTicks.append({v, 0, text, 0});
        }
    }

    // The place axis's unit stands in the row of its tick labels, past the last of them, under the
    // value labels: their column widens to hold it and the half of a placed tick label that hangs
    // over the plot's end.
    const bool xUnit = spec.x.kind != AxisKind::hidden && !spec.x.unit.isEmpty();
    const double xUnitWidth = xUnit ? paint::textWidth(font, spec.x.unit) : 0;
    double xOverhang = 0;
    // Only ticks given in the spec can be measured at this stage: computed ones need the x scale,
    // which needs the plot whose width is being worked out.
    if (xUnit && spec.x.ticks)
        for (const auto& [value, text] : *spec.x.ticks)
            xOverhang = std::max(xOverhang, paint::textWidth(font, text) / 2 - spec.x.insetEnd + C::axisLabelSpacing);
    // Value labels and unit share one column, so the wider need wins: labels of 30 against a unit
    // of 20 with an overhang of 15 give 35.
    const double sideWidth = std::max(spec.y.kind != AxisKind::hidden ? yLabelWidth : 0.0, xUnitWidth + xOverhang);
    const double labelRoom = sideWidth > 0 ? sideWidth + C::axisLabelSpacing : 0;
    // Half a line of room at the top keeps a label centred on the highest tick within the area.
    const double top = spec.y.kind != AxisKind::hidden ? std::max(C::edgePadding, lineHeight / 2) : C::edgePadding;
    const double bottom = spec.x.kind != AxisKind::hidden ? lineHeight + C::axisLabelSpacing : 0;
    // The value labels stand on the trailing side, or the leading one when the axis asks.
    const bool labelsLeft = layout.rightToLeft != spec.y.leadingLabels;
    // Right-to-left layout and leading labels each put the column on the left; both together bring
    // it back to the right. The plot shifts only for a column on the left, but gives up the width
    // in either case.
    layout.plot = QRectF(area.left() + (labelsLeft ? labelRoom : 0), area.top() + top,
                         std::max(0.0, area.width() - labelRoom), std::max(0.0, area.height() - top - bottom));

    // The range runs from the plot's bottom to its top because y grows downward on screen, so
    // larger values stand higher.
    layout.y = {yDomain.min, yDomain.max, layout.plot.bottom(), layout.plot.top()};
    for (AxisTick& t : yTicks) t.position = layout.y.map(t.value);
    layout.yTicks = yTicks;

    // The place domain.
    double lo = 0, hi = 1;
    // Category indices lie in the middle of bands of width 1, so four categories span -0.5 to 3.5.
    // A chart without points still gets one band, which keeps the domain from being empty.
    if (spec.x.kind == AxisKind::category) {
        layout.band = 1;
        lo = -0.5;
        hi = std::max(1, categories) - 0.5;
    } else {
        if (!std::isfinite(xMin)) xMin = xMax = 0;
        std::sort(xs.begin(), xs.end());
        double band = std::numeric_limits<double>::infinity();
        // The band is the smallest gap between distinct places. Series that share an x would give
        // a gap of zero, so equal places are passed over. Places 1, 2 and 4 give a band of 1, and
        // a single place falls back to 1.
        for (int i = 1; i < xs.size(); ++i)
            if (xs[i] - xs[i - 1] > 1e-9) band = std::min(band, xs[i] - xs[i - 1]);
        layout.band = std::isfinite(band) ? band : 1;
        lo = xMin;
        hi = xMax;
        // Half a band at each end keeps the outer bars whole. A single place needs it for any
        // mark, as a domain of no width cannot be scaled.
        if (bars || hi - lo <= 0) {
            lo -= layout.band / 2;
            hi += layout.band / 2;
        }
    }
    if (spec.x.lower) lo = *spec.x.lower;
    if (spec.x.upper) hi = *spec.x.upper;
    // Each inset is held to a quarter of the plot, so at least half the width is left for the
    // domain: in a plot 80 wide, an inset of 30 becomes 20.
    const double insetStart = std::min(spec.x.insetStart, layout.plot.width() / 4);
    const double insetEnd = std::min(spec.x.insetEnd, layout.plot.width() / 4);
    layout.x = layout.rightToLeft
                   ? LinearScale{lo, hi, layout.plot.right() - insetStart, layout.plot.left() + insetEnd}
                   : LinearScale{lo, hi, layout.plot.left() + insetStart, layout.plot.right() - insetEnd};
    // The distance is taken as an absolute value because a mirrored scale falls as x rises.
    layout.bandPixels = std::abs(layout.x.map(layout.band) - layout.x.map(0));

    // Ticks given in the spec are placed as they are, without a fit test and even when there is no
    // data. Computed ticks need data.
    if (spec.x.ticks && spec.x.kind != AxisKind::hidden) {
        for (const auto& [value, text] : *spec.x.ticks) layout.xTicks.append({value, layout.x.map(value), text, 0});
    } else {
        switch (hasData ? spec.x.kind : AxisKind::hidden) {
        case AxisKind::hidden: break;
        case AxisKind::category: layout.xTicks = categoryTicks(spec, layout, font); break;
        case AxisKind::date: layout.xTicks = dateTicksFor(spec, layout, font); break;
        case AxisKind::linear: layout.xTicks = linearTicksFor(spec, layout, font); break;
        }
    }
    const QFont emphasisFont = kitFont(spec.axisFontSize, FontWeight::semibold);
    for (AxisTick& t : layout.xTicks) t.emphasised = spec.x.emphasised && std::abs(*spec.x.emphasised - t.value) < 1e-9;
    // Widths are measured after the emphasis is set, because an emphasised label uses the heavier
    // font. The placing of the unit below depends on these widths.
    for (QList<AxisTick>* ticks : {&layout.xTicks, &layout.yTicks})
        for (AxisTick& t : *ticks) t.width = paint::textWidth(t.emphasised ? emphasisFont : font, t.text);
    if (xUnit) {
        // On the side of the value labels, clear of the plot and of the tick label nearest it.
        const double unitTop = layout.plot.bottom() + C::axisLabelSpacing;
        double edge = labelsLeft ? layout.plot.left() - C::axisLabelSpacing : layout.plot.right() + C::axisLabelSpacing;
        for (const AxisTick& t : layout.xTicks)
            edge = labelsLeft ? std::min(edge, t.position - t.width / 2 - C::axisLabelSpacing)
                              : std::max(edge, t.position + t.width / 2 + C::axisLabelSpacing);
        // This clamp comes last, so staying inside the area wins over keeping clear of the tick
        // labels.
        edge = labelsLeft ? std::max(edge, area.left() + xUnitWidth) : std::min(edge, area.right() - xUnitWidth);
        layout.xUnit = spec.x.unit;
        layout.xUnitRect = labelsLeft ? QRectF(edge - xUnitWidth, unitTop, xUnitWidth, lineHeight)
                                      : QRectF(edge, unitTop, xUnitWidth, lineHeight);
    }
    return layout;
}

// Sums the earlier bars at this point that lie on the same side of zero as `value`. For 3, -2 and
// 4 the second starts at 0 and the third at 3. Zero counts as positive, as it does in the domain
// sums, and a series too short to have the point is skipped.
double stackBase(const ChartSpec& spec, int series, int point, double value,
                 const std::function<double(int series, int point)>& valueOf)
{
    double base = 0;
    for (int si = 0; si < series && si < spec.series.size(); ++si) {
        if (spec.series[si].kind != MarkKind::bar || point >= spec.series[si].points.size()) continue;
        const double below = valueOf(si, point);
        if (std::isfinite(below) && (below >= 0) == (value >= 0)) base += below;
    }
    return base;
}

QRectF placeBand(const ChartLayout& layout, double x)
{
    const double centre = layout.x.map(x);
    return QRectF(centre - layout.bandPixels / 2, layout.plot.top(), layout.bandPixels, layout.plot.height());
}

// `series` and `point` must be valid indices into the spec. `value` may differ from the stored
// one: it sets this bar's length, while the bars beneath it in a stack are read from the spec.
QRectF barRect(const ChartSpec& spec, const ChartLayout& layout, int series, int point, double value)
{
    if (spec.stacked) {
        const double width = std::max(1.0, layout.bandPixels * C::barBandRatio);
        const double centre = layout.x.map(spec.series[series].points[point].x);
        const double base = stackBase(spec, series, point, value,
                                      [&spec](int s, int p) { return spec.series[s].points[p].y; });
        const double from = layout.y.map(base), to = layout.y.map(base + value);
        // A negative bar runs down from its base, so the upper of the two edges is the top and the
        // height is their absolute distance.
        return QRectF(centre - width / 2, std::min(from, to), width, std::abs(from - to));
    }
    const int count = std::max(1, barCount(spec));
    int index = barIndex(spec, series);
    // Mirrors the order within the group, so in a right-to-left chart the first of three bars
    // takes slot 2, the rightmost.
    if (layout.rightToLeft) index = count - 1 - index;
    const double group = layout.bandPixels * C::barBandRatio;
    // The gaps come off the group before it is shared out. A group of 40 with three bars and gaps
    // of 2 gives bars of 12, whose left edges lie at -20, -6 and 8 from the centre. A bar is at
    // least one pixel wide, even if the group then outgrows its share of the band.
    const double width = std::max(1.0, (group - (count - 1) * C::barGroupSpacing) / count);
    const double centre = layout.x.map(spec.series[series].points[point].x);
    const double left = centre - group / 2 + index * (width + C::barGroupSpacing);
    // Bars stand on zero, or on the nearest edge when fixed bounds leave zero out: with a domain
    // of 10 to 50 they start at 10.
    const double base = layout.y.map(std::clamp(0.0, std::min(layout.y.domainMin, layout.y.domainMax),
                                                std::max(layout.y.domainMin, layout.y.domainMax)));
    const double top = layout.y.map(value);
    return QRectF(left, std::min(base, top), width, std::abs(base - top));
}

std::optional<MarkRef> markAt(const ChartSpec& spec, const ChartLayout& layout, QPointF position)
{
    if (spec.isSector()) {
        const ChartSeries& s = spec.series.first();
        QList<double> values;
        for (const ChartPoint& p : s.points) values.append(p.y);
        // The sector test gets a size but no origin, so the position is made relative to the
        // plot's corner.
        const auto index = sectorAt(values, position - layout.plot.topLeft(), layout.plot.size(), s.innerRadiusRatio);
        if (!index) return std::nullopt;
        return MarkRef{0, *index};
    }
    if (!layout.plot.contains(position)) return std::nullopt;
    // The bars of the band under the pointer: grouped bars by how far the pointer is beside them,
    // the segments of a stack by how far above or below (the one at the pointer's height, else the
    // nearest, a filled one before an empty one), so a short bar is as easy to hit as a tall one.
    std::optional<MarkRef> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    const auto gap = [](double at, double from, double to) { return at < from ? from - at : at > to ? at - to : 0.0; };
    for (int si = 0; si < spec.series.size(); ++si) {
        const ChartSeries& s = spec.series[si];
        if (s.kind != MarkKind::bar) continue;
        for (int pi = 0; pi < s.points.size(); ++pi) {
            const double centre = layout.x.map(s.points[pi].x);
            // Bars in other bands are ruled out first, so the nearest bar is sought only within
            // the band under the pointer.
            if (std::abs(position.x() - centre) > layout.bandPixels / 2) continue;
            const QRectF bar = barRect(spec, layout, si, pi, s.points[pi].y);
            const double distance = spec.stacked ? gap(position.y(), bar.top(), bar.bottom())
                                                 : gap(position.x(), bar.left(), bar.right());
            // On a tie the bar found first stays, except in a stack, where a later segment with
            // height takes over. An empty segment thus gives way to a filled one, and on an edge
            // shared by two filled segments the later one wins.
            if (distance < bestDistance || (spec.stacked && distance == bestDistance && bar.height() > 0)) {
                bestDistance = distance;
                best = MarkRef{si, pi};
            }
        }
    }
    return best;
}

// Only horizontal distance counts, over the points of all series that are not sectors; on a tie
// the first one found stays. The plot is widened by a pixel on each side so that a pointer on its
// very edge still finds a place.
std::optional<double> nearestX(const ChartSpec& spec, const ChartLayout& layout, QPointF position)
{
    if (spec.isSector() || !layout.plot.adjusted(-1, -1, 1, 1).contains(position)) return std::nullopt;
    std::optional<double> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const ChartSeries& s : spec.series) {
        if (s.kind == MarkKind::sector) continue;
        for (const ChartPoint& p : s.points) {
            const double distance = std::abs(layout.x.map(p.x) - position.x());
            if (distance < bestDistance) {
                bestDistance = distance;
                best = p.x;
            }
        }
    }
    return best;
}

// Reduces each run of neighbouring points in one pixel column to its first, lowest, highest and
// last, so the drawn line keeps its vertical reach and its joins to the next column. Heights of 5,
// 7, 9, 4, 1 and 6 in one column become 5, 9, 1 and 6.
QList<QPointF> decimated(const QList<QPointF>& points, double pixel)
{
    // Written as a negation, the test also turns away a pixel size that is NaN.
    if (points.size() <= 4 || !(pixel > 0)) return points;
    QList<QPointF> out;
    out.reserve(points.size());
    qsizetype i = 0;
    while (i < points.size()) {
        const double column = std::floor(points[i].x() / pixel);
        qsizetype j = i;
        qsizetype low = i, high = i;
        while (j + 1 < points.size() && std::floor(points[j + 1].x() / pixel) == column) {
            ++j;
            if (points[j].y() < points[low].y()) low = j;
            if (points[j].y() > points[high].y()) high = j;
        }
        // The run's extremes in the order they came, between its first and last point.
        qsizetype keep[4] = {i, std::min(low, high), std::max(low, high), j};
        // The kept indices never decrease, so comparing each with the one before removes all
        // repeats. A run of a single point holds the same index four times and gives one point.
        for (int k = 0; k < 4; ++k)
            if (k == 0 || keep[k] != keep[k - 1]) out.append(points[keep[k]]);
        i = j + 1;
    }
    return out;
}

QPainterPath linePath(const QList<QPointF>& points, Interpolation interpolation)
{
    QPainterPath path;
    if (points.isEmpty()) return path;
    path.moveTo(points.first());
    const qsizetype n = points.size();
    bool straight = interpolation == Interpolation::linear || n < 3;
    // The slopes below divide by the difference in x, so two neighbours at the same x make the
    // whole path straight.
    for (qsizetype i = 1; i < n && !straight; ++i)
        if (std::abs(points[i].x() - points[i - 1].x()) < 1e-12) straight = true;
    if (straight) {
        for (qsizetype i = 1; i < n; ++i) path.lineTo(points[i]);
        return path;
    }
    // Fritsch–Butland tangents: zero at a turn, a weighted harmonic mean of the neighbouring slopes
    // elsewhere; the curve then never overshoots its points.
    QList<double> h(n - 1), m(n - 1), t(n);
    // x must run one way through the list. It may also fall, as in a mirrored chart: the negative
    // widths cancel out in the slopes and tangents.
    for (qsizetype i = 0; i + 1 < n; ++i) {
        h[i] = points[i + 1].x() - points[i].x();
        m[i] = (points[i + 1].y() - points[i].y()) / h[i];
    }
    t[0] = m[0];
    t[n - 1] = m[n - 2];
    for (qsizetype i = 1; i + 1 < n; ++i) {
        // Slopes of opposite sign mark a peak or a dip, and a product of zero a flat piece; a
        // level tangent there keeps the curve from bulging past the point.
        if (m[i - 1] * m[i] <= 0) {
            t[i] = 0;
        } else {
            const double a = h[i - 1], b = h[i];
            // The mean leans towards the gentler slope: with equal widths of 1 and slopes of 1 and
            // 3 it gives 6 / (3 + 1) = 1.5, where a plain average would give 2.
            t[i] = 3 * (a + b) / ((2 * b + a) / m[i - 1] + (b + 2 * a) / m[i]);
        }
    }
    // A cubic Bézier has a given tangent at its ends when its control points lie a third of the
    // width along those tangents.
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const double third = h[i] / 3;
        path.cubicTo(QPointF(points[i].x() + third, points[i].y() + t[i] * third),
                     QPointF(points[i + 1].x() - third, points[i + 1].y() - t[i + 1] * third), points[i + 1]);
    }
    return path;
}

QPolygonF strokeOutline(const QList<QPointF>& input, double width)
{
    QList<QPointF> points;
    points.reserve(input.size());
    // Points that coincide with the one before are dropped, because the normals below divide by
    // the length of each segment.
    for (const QPointF& p : input)
        if (points.isEmpty() || std::hypot(p.x() - points.last().x(), p.y() - points.last().y()) > 1e-9)
            points.append(p);
    const double half = width / 2;
    QPolygonF outline;
    if (points.isEmpty() || !(half > 0)) return outline;
    constexpr int kCapSteps = 6;
    if (points.size() == 1) {
        // A single point becomes a dot: twelve corners, 30 degrees apart, on a circle as wide as
        // the stroke.
        for (int k = 0; k < 2 * kCapSteps; ++k) {
            const double a = k * M_PI / kCapSteps;
            outline.append(points.first() + QPointF(std::cos(a), std::sin(a)) * half);
        }
        return outline;
    }
    const qsizetype n = points.size();
    const auto normal = [&](qsizetype a, qsizetype b) {
        const QPointF d = points[b] - points[a];
        const double length = std::hypot(d.x(), d.y());
        return QPointF(-d.y() / length, d.x() / length);
    };
    QList<QPointF> offsets(n);
    for (qsizetype i = 0; i < n; ++i) {
        if (i == 0) {
            offsets[i] = normal(0, 1) * half;
        } else if (i == n - 1) {
            offsets[i] = normal(n - 2, n - 1) * half;
        } else {
            const QPointF a = normal(i - 1, i), b = normal(i, i + 1);
            QPointF mitre = a + b;
            const double length = std::hypot(mitre.x(), mitre.y());
            // When the line turns straight back the two normals cancel out, so the first is used
            // instead of dividing by zero.
            mitre = length < 1e-9 ? a : mitre / length;
            const double cosine = mitre.x() * a.x() + mitre.y() * a.y();
            // Dividing by the cosine keeps both edges half a width from the line: a right-angle
            // turn has a cosine of about 0.71 and an offset of about 1.41 halves. The floor of 0.5
            // limits a sharp corner to twice the half width, so it does not shoot out in a long
            // spike.
            offsets[i] = mitre * (half / std::max(cosine, 0.5));
        }
    }
    outline.reserve(2 * n + 2 * kCapSteps);
    // The outline is one closed loop: forward along one side, round the end, back along the other
    // side and round the start. The order of these four steps must stay, or the polygon crosses
    // itself.
    for (qsizetype i = 0; i < n; ++i) outline.append(points[i] + offsets[i]);
    // The round cap at the end: from the left side round to the right side.
    const auto cap = [&](QPointF centre, QPointF from) {
        // Turns half a circle in steps of 30 degrees. Only the five points in between are added,
        // since the two sides supply the ends of the arc. Passing the negated normal for the start
        // makes the same turn bulge backwards there.
        const double start = std::atan2(from.y(), from.x());
        for (int k = 1; k < kCapSteps; ++k) {
            const double a = start - k * M_PI / kCapSteps;
            outline.append(centre + QPointF(std::cos(a), std::sin(a)) * half);
        }
    };
    cap(points[n - 1], normal(n - 2, n - 1));
    for (qsizetype i = n - 1; i >= 0; --i) outline.append(points[i] - offsets[i]);
    cap(points[0], -normal(0, 1));
    return outline;
}

}  // namespace pennrook::ui::charts

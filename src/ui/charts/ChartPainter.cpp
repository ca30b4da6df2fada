/*
 * Draws a laid-out chart in two passes: a base with grid, marks, axes and legend, and a top with
 * the rule, the annotation and the overlay. Positions come from the layout's scales, values from
 * animatedValue and strengths from markOpacity, so both passes agree while an animation runs.
 * baseFingerprint condenses the base's inputs into bytes, so a painted base can be reused while
 * they stay equal. Over bars the rule moves into the base, and baseFollowsHover is the shared test
 * for that. Something new drawn in the base has to enter the fingerprint too, or a stale picture
 * would still match.
 */
#include "ui/charts/ChartPainter.h"

#include "ui/Symbols.h"
#include "ui/Typography.h"
#include "ui/charts/SectorGeometry.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPen>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace pennrook::ui::charts {

namespace {

namespace C = DesignTokens::chart;
namespace T = DesignTokens;

// The band behind a selected place: the primary ink, faint, never narrower than a fingertip's edge.
constexpr double kSelectionBandOpacity = 0.08;
constexpr double kSelectionBandRadius = T::chart::selectionBandRadius;
constexpr double kSelectionBandLeast = 4;

// Text at an absolute alignment: the layout has already decided left and right for the direction.
void drawText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
              Qt::Alignment alignment)
{
    paint::drawTextLine(painter, rect, text, font, color, alignment | Qt::AlignAbsolute);
}

// The point's own colour comes first. A sector without one takes the palette entry of its index,
// starting again after the last entry, so neighbours differ without the page choosing colours;
// other marks fall back to the series colour.
QColor markColor(const ChartSeries& series, int point, const PaintContext& ctx)
{
    if (point >= 0 && point < series.points.size())
        if (const auto& own = series.points[point].color) return ctx.color(*own);
    if (series.kind == MarkKind::sector) {
        const auto& palette = T::chartPalette();
        return ctx.color(palette[point % palette.size()]);
    }
    return ctx.color(series.color);
}

// Fades between the strengths a mark has under the previous and the current selection. If a mark
// goes from 1 to a dimmed 0.4, it stands at 0.7 when the progress is 0.5. The clamp keeps a
// progress outside 0 to 1 from overshooting either end.
double blendedOpacity(const ChartSpec& spec, int series, int point, const ChartPaintState& state)
{
    const double from = markOpacity(spec, series, point, state.previousSelection);
    const double to = markOpacity(spec, series, point, state.selection);
    return from + (to - from) * std::clamp(state.selectionProgress, 0.0, 1.0);
}

// A mark's colour at its opacity: mixed towards the chart's backdrop when it has one.
QColor shownColor(const ChartSpec& spec, const QColor& colour, double opacity, const PaintContext& ctx)
{
    if (opacity >= 1) return colour;
    // A colour that is itself translucent cannot be replaced by an opaque mix, since what lies
    // under it has to show through; it takes the same path as a chart without a backdrop.
    if (!spec.backdrop || colour.alpha() < 255) return withOpacity(colour, opacity);
    const QColor back = ctx.color(*spec.backdrop).toRgb();
    const QColor front = colour.toRgb();
    // Linear per channel: a backdrop of 1.0 and a mark of 0.2 at opacity 0.5 give 0.6.
    const auto mix = [opacity](float b, float f) { return b + float(opacity) * (f - b); };
    return QColor::fromRgbF(mix(back.redF(), front.redF()), mix(back.greenF(), front.greenF()),
                            mix(back.blueF(), front.blueF()));
}

// The pixel position of zero, or of the domain's end nearest to zero when zero is outside it: a
// domain of 50 to 80 gives the position of 50, one of -80 to -50 that of -50. The ends are sorted
// first because std::clamp needs its lower bound first.
double baseline(const ChartLayout& layout)
{
    const double lo = std::min(layout.y.domainMin, layout.y.domainMax);
    const double hi = std::max(layout.y.domainMin, layout.y.domainMax);
    return layout.y.map(std::clamp(0.0, lo, hi));
}

// Data points as pixels, at their animated values. A point with a non-finite x or y is left out,
// so the line joins its neighbours across the gap. The result can be shorter than the series, and
// an index into it must not be used as a point index.
QList<QPointF> mappedPoints(const ChartSpec& spec, const ChartLayout& layout, int series, const ChartPaintState& state)
{
    const ChartSeries& s = spec.series[series];
    QList<QPointF> points;
    points.reserve(s.points.size());
    for (int i = 0; i < s.points.size(); ++i) {
        const double value = animatedValue(spec, series, i, state);
        if (!std::isfinite(value) || !std::isfinite(s.points[i].x)) continue;
        points.append({layout.x.map(s.points[i].x), layout.y.map(value)});
    }
    return points;
}

// A bar with its end away from the baseline rounded.
QPainterPath barPath(const QRectF& rect, double radius, bool upwards)
{
    QPainterPath path;
    // Two corners share the width but just one end is rounded, so the radius may reach half the
    // width or the full height: a radius of 4 on a bar 6 wide and 3 high becomes 3. A radius of
    // zero or less gives a plain rectangle.
    const double r = std::max(0.0, std::min({radius, rect.width() / 2, rect.height()}));
    if (r <= 0) {
        path.addRect(rect);
        return path;
    }
    const double l = rect.left(), t = rect.top(), rr = rect.right(), b = rect.bottom();
    if (upwards) {
        // The path starts and ends on the baseline with square corners. Each rounded corner is a
        // quadratic curve whose control point is the corner the rectangle would have had.
        path.moveTo(l, b);
        path.lineTo(l, t + r);
        path.quadTo(l, t, l + r, t);
        path.lineTo(rr - r, t);
        path.quadTo(rr, t, rr, t + r);
        path.lineTo(rr, b);
    } else {
        path.moveTo(l, t);
        path.lineTo(rr, t);
        path.lineTo(rr, b - r);
        path.quadTo(rr, b, rr - r, b);
        path.lineTo(l + r, b);
        path.quadTo(l, b, l, b - r);
    }
    path.closeSubpath();
    return path;
}

void paintGrid(QPainter& painter, const ChartSpec& spec, const ChartLayout& layout, const PaintContext& ctx)
{
    if (!spec.y.gridLines || spec.y.kind == AxisKind::hidden) return;
    const double device = devicePixelScale(painter);
    for (const AxisTick& tick : layout.yTicks) {
        QPen pen(ctx.color(T::divider()), 1.0);
        // The zero line is drawn solid, the others dashed. Ticks are computed numbers, so zero is
        // tested with a tolerance that grows with the step: a step of 1,000,000 accepts values
        // below 0.001.
        const bool zero = std::abs(tick.value) < 1e-9 * std::max(1.0, layout.yStep);
        if (!zero) pen.setDashPattern({C::gridDash, C::gridDash});
        // Flat caps end a dash exactly at its length; other caps would reach into the gaps.
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        // On a device pixel's middle, so the hairline stays one crisp pixel row.
        const double y = (std::round(tick.position * device - 0.5) + 0.5) / device;
        // With two device pixels to a unit, a tick at 10.3 gives (round(20.1) + 0.5) / 2 = 10.25,
        // the middle of a device row.
        painter.drawLine(QPointF(layout.plot.left(), y), QPointF(layout.plot.right(), y));
    }
}

void paintAxes(QPainter& painter, const ChartSpec& spec, const ChartLayout& layout, const PaintContext& ctx)
{
    // The labels were measured with the layout; they are drawn as they are, never fitted again.
    const QFont font = kitFont(spec.axisFontSize);
    const double lineHeight = paint::lineHeight(font);
    painter.save();
    painter.setFont(font);
    painter.setPen(ctx.color(T::inkTertiary()));
    const int flags = Qt::TextSingleLine | Qt::AlignAbsolute | Qt::AlignVCenter;
    if (spec.y.kind != AxisKind::hidden) {
        // The value labels stand on the left when exactly one of the two flags is set: a
        // right-to-left chart with trailing labels, or a left-to-right one with leading labels.
        // With both or neither they stand on the right. The unit of the x axis below repeats this
        // test to stay in the same column.
        const bool left = layout.rightToLeft != spec.y.leadingLabels;
        for (const AxisTick& tick : layout.yTicks) {
            const double width = tick.width + 1;
            // A label is centred on its tick but pushed inwards at the top and bottom of the
            // chart, so the first and last labels are not cut by the edge.
            const double top = std::clamp(tick.position - lineHeight / 2, layout.bounds.top(),
                                          layout.bounds.bottom() - lineHeight);
            const QRectF rect = left ? QRectF(layout.plot.left() - C::axisLabelSpacing - width, top, width, lineHeight)
                                     : QRectF(layout.plot.right() + C::axisLabelSpacing, top, width, lineHeight);
            paint::drawTextAsWritten(painter, rect, flags | (left ? Qt::AlignRight : Qt::AlignLeft), tick.text);
        }
    }
    if (spec.x.kind != AxisKind::hidden) {
        const double top = layout.plot.bottom() + C::axisLabelSpacing;
        for (const AxisTick& tick : layout.xTicks) {
            const double width = tick.width + 1;
            // The inner max keeps the upper bound from falling below the lower one when a label is
            // wider than the chart, which std::clamp does not allow; such a label starts at the
            // left edge.
            const double left = std::clamp(tick.position - width / 2, layout.bounds.left(),
                                           std::max(layout.bounds.left(), layout.bounds.right() - width));
            // The nested save and restore confine the semibold font and the primary ink to this
            // tick, so the next one is drawn in the plain style again.
            if (tick.emphasised) {
                painter.save();
                painter.setFont(kitFont(spec.axisFontSize, FontWeight::semibold));
                painter.setPen(ctx.color(T::inkPrimary()));
            }
            paint::drawTextAsWritten(painter, QRectF(left, top, width, lineHeight), flags | Qt::AlignHCenter, tick.text);
            if (tick.emphasised) painter.restore();
        }
        if (!layout.xUnit.isEmpty())
            paint::drawTextAsWritten(painter, layout.xUnitRect.adjusted(0, 0, 1, 0),
                                     flags | (layout.rightToLeft != spec.y.leadingLabels ? Qt::AlignRight : Qt::AlignLeft),
                                     layout.xUnit);
    }
    painter.restore();
}

// Whether a solid line series runs through exactly the points of this area series.
bool tracedByLine(const ChartSpec& spec, int area)
{
    const ChartSeries& a = spec.series[area];
    return std::any_of(spec.series.cbegin(), spec.series.cend(), [&a](const ChartSeries& s) {
        // A dashed line would show the area's edge through its gaps, and another interpolation
        // would run beside the edge between the points, so neither counts as covering it.
        if (s.kind != MarkKind::line || s.dashed || s.interpolation != a.interpolation) return false;
        // Two lists sharing one buffer are equal without looking at their points. Otherwise the
        // points are compared exactly, not within a tolerance, because a small shift would already
        // uncover the edge.
        if (s.points.isSharedWith(a.points)) return true;
        if (s.points.size() != a.points.size()) return false;
        for (qsizetype i = 0; i < a.points.size(); ++i)
            if (s.points[i].x != a.points[i].x || s.points[i].y != a.points[i].y) return false;
        return true;
    });
}

void paintArea(QPainter& painter, const ChartSpec& spec, const ChartLayout& layout, int series,
               const ChartPaintState& state, const PaintContext& ctx)
{
    const ChartSeries& s = spec.series[series];
    // Decimation works on device pixels: at a scale of 2 a column is 0.5 units wide. It runs after
    // mapping, since columns exist only in pixel space.
    QList<QPointF> points = decimated(mappedPoints(spec, layout, series, state), 1.0 / devicePixelScale(painter));
    if (points.size() < 2) return;
    QPainterPath path = linePath(points, s.interpolation);
    // The page's own base wins, otherwise the area is filled to the baseline. The two lineTo calls
    // drop from the last point to that base and run back under the first, which closes the shape.
    const double base = s.areaBase ? layout.y.map(*s.areaBase) : baseline(layout);
    path.lineTo(points.last().x(), base);
    path.lineTo(points.first().x(), base);
    path.closeSubpath();
    const QColor colour = ctx.color(s.color);
    // The gradient is tied to the plot's top and the base, not to the curve's highest point, so a
    // given height keeps its tint while the data move.
    QLinearGradient fill(0, layout.plot.top(), 0, base);
    fill.setColorAt(0, withOpacity(colour, s.areaTopOpacity));
    fill.setColorAt(1, withOpacity(colour, s.areaBottomOpacity));
    painter.save();
    // Under a line along its edge the area's own edge is never seen: filled without antialiasing it
    // costs a fifth.
    if (tracedByLine(spec, series)) painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(path);
    painter.restore();
}

void paintLine(QPainter& painter, const ChartSpec& spec, const ChartLayout& layout, int series,
               const ChartPaintState& state, const PaintContext& ctx)
{
    const ChartSeries& s = spec.series[series];
    const QList<QPointF> points = decimated(mappedPoints(spec, layout, series, state), 1.0 / devicePixelScale(painter));
    if (points.isEmpty()) return;
    painter.save();
    // strokeOutline yields one unbroken polygon, so a dashed line has to go through the pen.
    if (s.dashed) {
        QPen pen(ctx.color(s.color), s.lineWidth);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setDashPattern({2.0, 2.0});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(linePath(points, s.interpolation));
    } else {
        // A solid line is filled as its outline: the pen's stroker spends ten times as long on a
        // series of a few thousand points.
        QList<QPointF> through = points;
        // The outline is built from straight segments, so a curve is first flattened into a
        // polyline by the path itself. If flattening gives nothing, the unflattened points are
        // used.
        if (s.interpolation != Interpolation::linear && points.size() > 2) {
            const QList<QPolygonF> flat = linePath(points, s.interpolation).toSubpathPolygons();
            if (!flat.isEmpty()) through = QList<QPointF>(flat.first().cbegin(), flat.first().cend());
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(ctx.color(s.color));
        // The outline can overlap itself where the line turns sharply. Winding fill keeps such
        // overlaps solid; the odd-even rule would punch holes in them.
        painter.drawPolygon(strokeOutline(through, s.lineWidth), Qt::WindingFill);
    }
    painter.restore();
}

// Draws the bars of one series that is not stacked. The animated value goes into barRect, so a bar
// grows with the data animation, and its sign decides which end is rounded.
void paintBars(QPainter& painter, const ChartSpec& spec, const ChartLayout& layout, int series,
               const ChartPaintState& state, const PaintContext& ctx)
{
    const ChartSeries& s = spec.series[series];
    for (int i = 0; i < s.points.size(); ++i) {
        const double value = animatedValue(spec, series, i, state);
        if (!std::isfinite(value)) continue;
        const QRectF rect = barRect(spec, layout, series, i, value);
        if (rect.height() <= 0) continue;
        // The selection's strength and the series' own multiply: 0.4 for a dimmed mark in a series
        // at 0.5 gives 0.2.
        const double opacity = blendedOpacity(spec, series, i, state) * s.opacity;
        paint::fillPath(painter, barPath(rect, s.cornerRadius, value >= 0), shownColor(spec, markColor(s, i, ctx), opacity, ctx));
    }
}

// The stacks place by place: each segment on the ones before it, only the outermost segment of a
// stack rounded at its end.
void paintStackedBars(QPainter& painter, const ChartSpec& spec, const ChartLayout& layout, const ChartPaintState& state,
                      const PaintContext& ctx)
{
    // The number of places is the length of the longest bar series; a shorter one simply adds
    // nothing to the later stacks.
    qsizetype places = 0;
    for (const ChartSeries& s : spec.series)
        if (s.kind == MarkKind::bar) places = std::max(places, s.points.size());
    // On a crowded axis the share of the band can fall below one unit; the floor keeps the bars
    // visible.
    const double width = std::max(1.0, layout.bandPixels * C::barBandRatio);
    for (int i = 0; i < places; ++i) {
        double up = 0, down = 0;
        // A first pass finds the last segment on either side of zero, because a segment is painted
        // before the later ones are seen. Zero and non-finite values are skipped in both passes by
        // the same test; if the tests differed, the rounded end could go to a segment that is not
        // drawn.
        int lastUp = -1, lastDown = -1;
        for (int si = 0; si < spec.series.size(); ++si) {
            const ChartSeries& s = spec.series[si];
            if (s.kind != MarkKind::bar || i >= s.points.size()) continue;
            const double value = animatedValue(spec, si, i, state);
            if (!std::isfinite(value) || value == 0) continue;
            (value > 0 ? lastUp : lastDown) = si;
        }
        for (int si = 0; si < spec.series.size(); ++si) {
            const ChartSeries& s = spec.series[si];
            if (s.kind != MarkKind::bar || i >= s.points.size()) continue;
            const double value = animatedValue(spec, si, i, state);
            if (!std::isfinite(value) || value == 0) continue;
            // The reference picks the running sum for the value's side of zero. For 3, -2 and 4
            // the segments span 0 to 3, 0 to -2 and 3 to 7, and the rounded ends go to 4 and -2.
            double& base = value > 0 ? up : down;
            const double from = layout.y.map(base), to = layout.y.map(base + value);
            base += value;
            const double centre = layout.x.map(s.points[i].x);
            // Pixels grow downwards while values grow upwards, so the smaller of the two positions
            // is the top for either sign.
            const QRectF rect(centre - width / 2, std::min(from, to), width, std::abs(from - to));
            if (rect.height() <= 0) continue;
            const bool outermost = si == (value > 0 ? lastUp : lastDown);
            const double opacity = blendedOpacity(spec, si, i, state) * s.opacity;
            const QColor colour = shownColor(spec, markColor(s, i, ctx), opacity, ctx);
            // Inner segments have square corners, so a plain rectangle fill does and no path has
            // to be built for them.
            if (outermost) paint::fillPath(painter, barPath(rect, s.cornerRadius, value > 0), colour);
            else painter.fillRect(rect, colour);
        }
    }
}

// Draws the ring of the first series. The angles are worked out again from the animated values on
// each paint, so the sectors change size together as the data move.
void paintSectors(QPainter& painter, const ChartSpec& spec, const ChartLayout& layout, const ChartPaintState& state,
                  const PaintContext& ctx)
{
    const ChartSeries& s = spec.series.first();
    QList<double> values;
    for (int i = 0; i < s.points.size(); ++i) values.append(animatedValue(spec, 0, i, state));
    const QList<SectorAngle> angles = sectorAngles(values);
    const double outer = layout.outerRadius;
    // A ratio of 0 gives a full pie; the clamp stops the hole from growing beyond the ring's outer
    // edge.
    const double inner = outer * std::clamp(s.innerRadiusRatio, 0.0, 1.0);
    for (int i = 0; i < angles.size(); ++i) {
        // An empty sector is skipped here rather than dropped from the list, so that i remains the
        // point index that colour and opacity are looked up by.
        if (angles[i].end - angles[i].start <= 0) continue;
        const QPainterPath path =
            sectorPath(layout.centre, outer, inner, angles[i].start, angles[i].end, s.angularInset, s.cornerRadius);
        paint::fillPath(painter, path, shownColor(spec, markColor(s, i, ctx), blendedOpacity(spec, 0, i, state), ctx));
    }
}

// The point of a series at `x` (exactly, else the nearest), or -1.
int pointAtX(const ChartSeries& series, double x)
{
    int best = -1;
    double bestDistance = 0;
    for (int i = 0; i < series.points.size(); ++i) {
        const double distance = std::abs(series.points[i].x - x);
        // The strict comparison lets the earlier of two equally near points win. The scan covers
        // the whole series, so the points need not be sorted by x.
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Works in three steps: collect the texts, size and place the box from them, then draw. x is the
// data value used to look up points, ruleX the same place in pixels; the two have to belong
// together or the box would stand beside another place than it describes.
void paintAnnotation(QPainter& painter, const ChartSpec& spec, const ChartLayout& layout, double x, double ruleX,
                     const ChartPaintState& state, const PaintContext& ctx)
{
    struct Line {
        QColor swatch;
        QString text;
    };
    QList<Line> lines;
    QString header;
    // Named series speak for themselves; an unnamed one (an area under its line) only when no
    // series has a name.
    const bool anyNamed = std::any_of(spec.series.cbegin(), spec.series.cend(),
                                      [](const ChartSeries& s) { return !s.name.isEmpty(); });
    for (int si = 0; si < spec.series.size(); ++si) {
        const ChartSeries& s = spec.series[si];
        // With a named series present, unnamed ones are passed over. With none named, the first
        // series that has a point at x gives the single line and the rest are passed over.
        if (anyNamed ? s.name.isEmpty() : !lines.isEmpty()) continue;
        const int pi = pointAtX(s, x);
        // pointAtX returns the nearest point, however far away. A series without a point at this
        // place is left out here instead of showing a neighbour's value under the wrong header.
        if (pi < 0 || std::abs(s.points[pi].x - x) > 1e-9) continue;
        if (header.isEmpty())
            header = spec.x.kind == AxisKind::category ? s.points[pi].label : valueText(spec.x, s.points[pi].x);
        // The animated value is shown, so the number agrees with the mark's height in the middle
        // of an animation.
        const QString value = valueText(spec.y, animatedValue(spec, si, pi, state));
        lines.append({markColor(s, pi, ctx), s.name.isEmpty() ? value : s.name + QStringLiteral("  ") + value});
    }
    if (lines.isEmpty()) return;

    const QFont headerFont = kitFont(C::annotationFontSize, FontWeight::medium);
    const QFont valueFont = kitFont(C::annotationFontSize, FontWeight::semibold);
    const double lineHeight = paint::lineHeight(valueFont);
    const double swatchRoom = C::annotationSwatch + C::legendSwatchSpacing;
    double width = paint::textWidth(headerFont, header);
    for (const Line& line : lines) width = std::max(width, swatchRoom + paint::textWidth(valueFont, line.text));
    width += 2 * C::annotationPaddingX + 1;
    // The header adds one row to the lines: two lines make three rows with two gaps between them,
    // plus the padding above and below.
    const double height = (lines.size() + 1) * lineHeight + lines.size() * C::annotationLineSpacing +
                          2 * C::annotationPaddingY;

    // Beside the rule, on the reading side when there is room, never outside the chart.
    const bool after = layout.rightToLeft ? ruleX - C::annotationGap - width < layout.bounds.left()
                                          : ruleX + C::annotationGap + width <= layout.bounds.right();
    // With a chart from 0 to 300, a gap of 8 and a box 100 wide, a rule at 150 puts the box at
    // 158. At 250 it would end at 358, so it flips to the other side and starts at 142. A
    // right-to-left chart tries the left side first.
    double left = after ? ruleX + C::annotationGap : ruleX - C::annotationGap - width;
    // On a narrow chart neither side may have room; the box is then moved over the rule, and one
    // wider than the chart is pinned to the left edge.
    left = std::clamp(left, layout.bounds.left(), std::max(layout.bounds.left(), layout.bounds.right() - width));
    const QRectF box(left, layout.plot.top(), width, height);

    painter.save();
    // The shadow is the box's own shape one unit lower, painted first so that the surface covers
    // all but its lower rim.
    paint::fillPath(painter, paint::continuousRect(box.translated(0, 1), C::annotationRadius), ctx.color(T::shadowColor()));
    paint::fillPath(painter, paint::continuousRect(box, C::annotationRadius), ctx.color(T::whiteSurface()));
    paint::strokeInside(painter, box, C::annotationRadius, ctx.color(T::divider()), 1);
    const bool rtl = layout.rightToLeft;
    const Qt::Alignment side = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    const QRectF inner = box.adjusted(C::annotationPaddingX, C::annotationPaddingY, -C::annotationPaddingX,
                                      -C::annotationPaddingY);
    double y = inner.top();
    drawText(painter, QRectF(inner.left(), y, inner.width(), lineHeight), header, headerFont,
             ctx.color(T::inkTertiary()), side);
    for (const Line& line : lines) {
        // Advancing before drawing steps past the header for the first line and past the previous
        // line afterwards.
        y += lineHeight + C::annotationLineSpacing;
        const double swatchX = rtl ? inner.right() - C::annotationSwatch : inner.left();
        const QRectF swatch(swatchX, y + (lineHeight - C::annotationSwatch) / 2, C::annotationSwatch, C::annotationSwatch);
        paint::fillPath(painter, paint::capsule(swatch), line.swatch);
        const QRectF text = rtl ? QRectF(inner.left(), y, inner.width() - swatchRoom, lineHeight)
                                : QRectF(inner.left() + swatchRoom, y, inner.width() - swatchRoom, lineHeight);
        drawText(painter, text, line.text, valueFont, ctx.color(T::inkPrimary()), side);
    }
    painter.restore();
}

// The rule at `x`: a line with the series' points on it (dashed while it only follows the pointer),
// or over bars the band under it.
void paintRule(QPainter& painter, const ChartSpec& spec, const ChartLayout& layout, double x, bool selected,
               const ChartPaintState& state, const PaintContext& ctx)
{
    const double px = layout.x.map(x);
    // Half a unit of tolerance keeps a rule on the first or last value from vanishing through
    // rounding. A selected x that lies outside the plot gets no rule.
    if (px < layout.plot.left() - 0.5 || px > layout.plot.right() + 0.5) return;
    const bool bars = barCount(spec) > 0;
    painter.save();
    if (bars) {
        // Over bars the rule is the band itself, lightly filled behind the annotation.
        const QRectF band(px - layout.bandPixels / 2, layout.plot.top(), layout.bandPixels, layout.plot.height());
        paint::fillPath(painter, paint::continuousRect(band, C::barCornerRadius), ctx.color(T::hoverFill()));
    } else {
        QPen pen(ctx.color(T::inkTertiary()), C::ruleWidth);
        if (!selected) pen.setDashPattern({C::ruleDash, C::ruleDash});
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(px, layout.plot.top()), QPointF(px, layout.plot.bottom()));
        for (int si = 0; si < spec.series.size(); ++si) {
            const ChartSeries& s = spec.series[si];
            if (s.kind != MarkKind::line && s.kind != MarkKind::area) continue;
            const int pi = pointAtX(s, x);
            if (pi < 0 || std::abs(s.points[pi].x - x) > 1e-9) continue;
            const QPointF at(px, layout.y.map(animatedValue(spec, si, pi, state)));
            const double r = C::pointRadius;
            // The larger disc in the surface colour goes first and leaves a ring around the dot,
            // which sets it off from the line it sits on.
            paint::fillPath(painter, paint::capsule(QRectF(at.x() - r - C::pointRing, at.y() - r - C::pointRing,
                                                           2 * (r + C::pointRing), 2 * (r + C::pointRing))),
                            ctx.color(T::whiteSurface()));
            paint::fillPath(painter, paint::capsule(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r)), ctx.color(s.color));
        }
    }
    painter.restore();
}

void paintLegend(QPainter& painter, const ChartLayout& layout, const PaintContext& ctx)
{
    const QFont font = kitFont(C::legendFontSize);
    for (const LegendEntry& entry : layout.legend) {
        const QRectF r = entry.rect;
        const double swatchY = r.top() + (r.height() - C::legendSwatch) / 2;
        // The entry's rectangle holds both swatch and text. The swatch takes its reading start,
        // and the text gets the rest by moving in that same edge.
        const double swatchX = layout.rightToLeft ? r.right() - C::legendSwatch : r.left();
        paint::fillPath(painter, paint::capsule(QRectF(swatchX, swatchY, C::legendSwatch, C::legendSwatch)),
                        ctx.color(entry.color));
        const double room = C::legendSwatch + C::legendSwatchSpacing;
        const QRectF text = layout.rightToLeft ? r.adjusted(0, 0, -room, 0) : r.adjusted(room, 0, 0, 0);
        drawText(painter, text, entry.label, font, ctx.color(T::inkSecondary()),
                 (layout.rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
}

}  // namespace

// Full strength is the answer wherever dimming does not apply: in the band look, without a
// selected id, for lines and areas, and for indices out of range. Points are compared by id, not
// by position, so bars of several series that carry the selected id stay strong together.
double markOpacity(const ChartSpec& spec, int series, int point, const ChartSelection& selection)
{
    if (spec.selectionLook == SelectionLook::band) return 1;
    if (spec.selection != SelectionKind::mark || !selection.id) return 1;
    if (series < 0 || series >= spec.series.size()) return 1;
    const ChartSeries& s = spec.series[series];
    if (s.kind != MarkKind::bar && s.kind != MarkKind::sector) return 1;
    if (point < 0 || point >= s.points.size()) return 1;
    return s.points[point].id == *selection.id ? 1 : C::dimmedOpacity;
}

double animatedValue(const ChartSpec& spec, int series, int point, const ChartPaintState& state)
{
    const double to = spec.series[series].points[point].y;
    if (!state.from || state.dataProgress >= 1) return to;
    const ChartSpec& from = *state.from;
    // Points are paired by index. Where the earlier chart has no such series, or one with another
    // number of points, there is no sound pairing and the new value is shown at once.
    if (series >= from.series.size() || from.series[series].points.size() != spec.series[series].points.size())
        return to;
    const double start = from.series[series].points[point].y;
    // Interpolating with NaN or infinity would spoil the frames in between, so the target is
    // returned as it is and the caller's finite test decides.
    if (!std::isfinite(start) || !std::isfinite(to)) return to;
    return start + (to - start) * std::clamp(state.dataProgress, 0.0, 1.0);
}

// In a chart with bars the rule is a band behind them, which belongs in the base and makes it
// depend on the pointer. Both paint passes ask this function, so the rule is drawn in one of them
// and not twice.
bool baseFollowsHover(const ChartSpec& spec) { return !spec.isSector() && barCount(spec) > 0; }

namespace {

// The base's inputs in a fixed binary form: every list with its length first and every optional
// with its presence, so two different inputs never write the same bytes. Values go in as their
// bytes: a long series is written in a few microseconds.
class FingerprintWriter {
public:
    // The context is kept by reference and has to outlive the writer. The expected size is
    // allocated up front; a low estimate costs a reallocation, not correctness.
    FingerprintWriter(const PaintContext& ctx, qsizetype expected) : m_ctx(ctx)
    {
        m_bytes.resize(expected);
        m_at = m_bytes.data();
    }
    QByteArray written()
    {
        // The buffer is longer than what was written, so it is cut to the used length before it is
        // moved out. The writer's pointer and count no longer fit the buffer afterwards, so this
        // is the last call on it.
        m_bytes.resize(m_used);
        return std::move(m_bytes);
    }

    FingerprintWriter& operator<<(double v) { return raw(v); }
    FingerprintWriter& operator<<(int v) { return raw(qint32(v)); }
    FingerprintWriter& operator<<(bool v) { return raw(quint8(v)); }
    // The length keeps neighbouring texts apart: ab then c is written as 2ab1c, a then bc as
    // 1a2bc, though the letters alone would be the same.
    FingerprintWriter& operator<<(const QString& v)
    {
        *this << int(v.size());
        return put(v.constData(), v.size() * qsizetype(sizeof(QChar)));
    }
    // A colour by its kind, its 16-bit components and its floating ones (which an extended colour
    // keeps beyond the 16-bit range).
    FingerprintWriter& operator<<(const QColor& v)
    {
        float r = 0, g = 0, b = 0, a = 0;
        v.getRgbF(&r, &g, &b, &a);
        *this << int(v.spec());
        return raw(quint64(v.rgba64())).raw(r).raw(g).raw(b).raw(a);
    }
    FingerprintWriter& operator<<(const QRectF& v) { return *this << v.x() << v.y() << v.width() << v.height(); }
    FingerprintWriter& operator<<(const QPointF& v) { return *this << v.x() << v.y(); }
    FingerprintWriter& operator<<(const QSize& v) { return *this << v.width() << v.height(); }
    // The colour is written as the context resolves it, so two adaptive colours that look alike in
    // the current appearance write the same bytes.
    FingerprintWriter& operator<<(const AdaptiveColor& v) { return *this << m_ctx.color(v); }
    template <class E>
        requires std::is_enum_v<E>
    FingerprintWriter& operator<<(E v) { return *this << int(v); }
    template <class V>
    FingerprintWriter& operator<<(const std::optional<V>& v)
    {
        *this << v.has_value();
        if (v) *this << *v;
        return *this;
    }
    FingerprintWriter& operator<<(const QFont& font)
    {
        return *this << font.toString() << font.families().join(u'\n') << font.hintingPreference();
    }
    FingerprintWriter& operator<<(const LinearScale& v)
    {
        return *this << v.domainMin << v.domainMax << v.rangeStart << v.rangeEnd;
    }
    FingerprintWriter& operator<<(const AxisTick& v)
    {
        return *this << v.value << v.position << v.text << v.width << v.emphasised;
    }
    FingerprintWriter& operator<<(const LegendEntry& v) { return *this << v.label << v.color << v.rect; }
    FingerprintWriter& operator<<(const ChartSelection& v) { return *this << v.id << v.x; }
    // A point's label and spoken text are drawn only above the base (in the annotation).
    FingerprintWriter& operator<<(const ChartPoint& v) { return *this << v.x << v.y << v.id << v.color; }
    // A field added to the series that changes how the base looks has to be added here as well;
    // left out, two different charts would share a fingerprint.
    FingerprintWriter& operator<<(const ChartSeries& v)
    {
        return *this << v.kind << v.name << v.color << v.points << v.interpolation << v.lineWidth << v.dashed
                     << v.areaBase << v.areaTopOpacity << v.areaBottomOpacity << v.cornerRadius << v.opacity
                     << v.innerRadiusRatio << v.angularInset;
    }
    // An axis's formats reach the base only through the layout's tick texts, written with the layout.
    FingerprintWriter& operator<<(const ChartAxis& v)
    {
        *this << v.kind << v.desiredTicks << v.includeZero << v.gridLines << v.lower << v.upper << v.ticks.has_value();
        // The pairs are written by hand because there is no overload for std::pair that the list
        // version could use. Presence and length go first, so an empty list of ticks differs from
        // none.
        if (v.ticks) {
            *this << int(v.ticks->size());
            for (const auto& [value, text] : *v.ticks) *this << value << text;
        }
        return *this << v.emphasised << v.insetStart << v.insetEnd << v.leadingLabels << v.unit;
    }
    template <class V>
    FingerprintWriter& operator<<(const QList<V>& list)
    {
        *this << int(list.size());
        for (const V& v : list) *this << v;
        return *this;
    }

private:
    // Copies the object's memory as it is. The callers pass plain numbers; a struct with padding
    // would be trivially copyable too, but its padding bytes could differ between equal values.
    template <class V>
    FingerprintWriter& raw(const V& v)
    {
        static_assert(std::is_trivially_copyable_v<V>);
        return put(&v, qsizetype(sizeof(V)));
    }
    [[gnu::always_inline]] FingerprintWriter& put(const void* data, qsizetype size)
    {
        if (m_used + size > m_bytes.size()) [[unlikely]]
            grow(size);
        std::memcpy(m_at + m_used, data, size_t(size));
        m_used += size;
        return *this;
    }
    void grow(qsizetype size)
    {
        // Doubling keeps the number of reallocations low, and the second term covers a small
        // buffer or a large piece: a full buffer of 1000 bytes asked for 100 more grows to 5196.
        // Resizing may move the bytes, so the cached pointer is taken again.
        m_bytes.resize(std::max(2 * m_bytes.size(), m_used + size + 4096));
        m_at = m_bytes.data();
    }

    QByteArray m_bytes;
    const PaintContext& m_ctx;
    // Write position base, cached so that a write need not ask the byte array for its data. It has
    // to be refreshed after a resize. The array's size is the room available, m_used the length
    // written so far.
    char* m_at = nullptr;
    qsizetype m_used = 0;
};

}  // namespace

// Gives the key a painted base can be kept under, or nothing when the base should be painted
// afresh. Equal keys mean the base would look the same; the overlay is left out because it belongs
// to the top.
std::optional<QByteArray> baseFingerprint(const ChartSpec& spec, const ChartLayout& layout, const ChartPaintState& state,
                                          const PaintContext& ctx, const BaseTarget& target)
{
    // A background is a function whose drawing cannot be read from its value, and a running
    // animation changes the base from frame to frame, so a key would be of no use in either case.
    if (spec.background || state.from || state.selectionProgress < 1) return std::nullopt;
    if (baseFollowsHover(spec) && state.hoverX) return std::nullopt;
    // A point takes its two values, its id's length and its colour's presence, with room for ids.
    qsizetype points = 0;
    for (const ChartSeries& series : spec.series) points += series.points.size();
    // Two doubles, the id's length and the colour's presence take 16 + 4 + 1 = 21 bytes. At 40 a
    // point that leaves 19, enough for an id of nine UTF-16 characters. For 100 points the buffer
    // starts at 8096 bytes.
    FingerprintWriter w(ctx, 4096 + points * 40);
    w << target.pixels << target.scale << target.opaque << target.direction;
    w << ctx.scheme << ctx.accent << ctx.direction << paint::fontsGeneration();
    // The fonts and the kit's inks the base is drawn in.
    w << kitFont(spec.axisFontSize) << kitFont(spec.axisFontSize, FontWeight::semibold) << kitFont(C::legendFontSize);
    w << T::divider() << T::inkTertiary() << T::inkPrimary() << T::inkSecondary() << T::hoverFill() << T::whiteSurface()
      << T::chartPalette();
    w << spec.series << spec.x << spec.y << spec.legendVisible << spec.selection << spec.hoverRule << spec.hoverMarks
      << spec.stacked << spec.selectionLook << spec.title << spec.backdrop << spec.axisFontSize;
    w << layout.bounds << layout.plot << layout.x << layout.y << layout.xTicks << layout.yTicks << layout.xUnit
      << layout.xUnitRect << layout.yStep
      << layout.band << layout.bandPixels << layout.legend << layout.rightToLeft << layout.centre << layout.outerRadius;
    // The hovered x is not written. Over bars it has already led to no key above, and in other
    // charts the rule it moves is painted in the top.
    w << state.selection << state.previousSelection << state.selectionProgress;
    return w.written();
}

// Finds the first bar point with this id and returns the band of its place. The bars of a place
// share one band, so whichever series is met first gives the same result when the id stands for
// the place.
std::optional<QRectF> selectionBand(const ChartSpec& spec, const ChartLayout& layout, const std::optional<QString>& id)
{
    if (!id || spec.isSector()) return std::nullopt;
    for (const ChartSeries& s : spec.series) {
        if (s.kind != MarkKind::bar) continue;
        for (const ChartPoint& p : s.points)
            if (p.id == *id) {
                QRectF band = placeBand(layout, p.x);
                // Widens a thin band evenly on both sides so it stays centred: a band 1 wide gains
                // 1.5 on the left and on the right and becomes 4.
                if (band.width() < kSelectionBandLeast) band.adjust(-(kSelectionBandLeast - band.width()) / 2, 0,
                                                                     (kSelectionBandLeast - band.width()) / 2, 0);
                return band;
            }
    }
    return std::nullopt;
}

// Neither paintChartBase nor paintChartTop draws this band, so the caller has to paint it, and its
// place in the order decides whether it lies behind the marks.
void paintSelectionBand(QPainter& painter, const ChartSpec& spec, const ChartLayout& layout, const ChartSelection& selection,
                        const PaintContext& ctx)
{
    const auto band = selectionBand(spec, layout, selection.id);
    if (!band) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paint::fillPath(painter, paint::continuousRect(*band, kSelectionBandRadius),
                    withOpacity(ctx.color(T::inkPrimary()), kSelectionBandOpacity));
    painter.restore();
}

// The order of the calls is the stacking order, with later parts covering earlier ones:
// background, grid, the rule's band over bars, areas, bars, lines, then axes and legend. The
// painter's state is restored at the end.
void paintChartBase(QPainter& painter, const ChartSpec& spec, const ChartLayout& layout, const ChartPaintState& state,
                    const PaintContext& ctx)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (spec.background) spec.background(painter, layout.plot, ctx);
    if (spec.isSector()) {
        paintSectors(painter, spec, layout, state, ctx);
    } else {
        paintGrid(painter, spec, layout, ctx);
        // The pointer's place wins over the selected one while the pointer is over the chart. The
        // selected place is drawn even when the hover rule is switched off.
        const std::optional<double> ruleX = state.hoverX ? state.hoverX : state.selection.x;
        // Over bars the rule is the band behind them.
        if (baseFollowsHover(spec) && ruleX && (spec.hoverRule || state.selection.x))
            paintRule(painter, spec, layout, *ruleX, !state.hoverX, state, ctx);
        painter.save();
        // The clip cuts off marks that leave a fixed domain. It is a little larger than the plot,
        // so a line running along an edge keeps its full thickness.
        painter.setClipRect(layout.plot.adjusted(-C::lineWidth * 2, -C::edgePadding, C::lineWidth * 2, 1));
        for (int i = 0; i < spec.series.size(); ++i)
            if (spec.series[i].kind == MarkKind::area) paintArea(painter, spec, layout, i, state, ctx);
        // A stack needs the values of the other bar series at its place, so stacked bars are
        // painted in one call for the whole chart, not series by series.
        if (spec.stacked) {
            paintStackedBars(painter, spec, layout, state, ctx);
        } else {
            for (int i = 0; i < spec.series.size(); ++i)
                if (spec.series[i].kind == MarkKind::bar) paintBars(painter, spec, layout, i, state, ctx);
        }
        for (int i = 0; i < spec.series.size(); ++i)
            if (spec.series[i].kind == MarkKind::line) paintLine(painter, spec, layout, i, state, ctx);
        // The clip has to be lifted before the axes, as their labels lie outside the plot.
        painter.restore();
        paintAxes(painter, spec, layout, ctx);
    }
    paintLegend(painter, layout, ctx);
    painter.restore();
}

void paintChartTop(QPainter& painter, const ChartSpec& spec, const ChartLayout& layout, const ChartPaintState& state,
                   const PaintContext& ctx)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!spec.isSector()) {
        const std::optional<double> ruleX = state.hoverX ? state.hoverX : state.selection.x;
        if (ruleX && (spec.hoverRule || state.selection.x)) {
            // Over bars the base has already drawn the rule, so just the annotation is added here;
            // it lies above the marks in either case.
            if (!baseFollowsHover(spec)) paintRule(painter, spec, layout, *ruleX, !state.hoverX, state, ctx);
            paintAnnotation(painter, spec, layout, *ruleX, layout.x.map(*ruleX), state, ctx);
        }
    }
    // The overlay comes last and covers the annotation too. It is called for sector charts as
    // well, which have no rule.
    if (spec.overlay) spec.overlay(painter, layout.plot, ctx);
    painter.restore();
}

// Paints both passes straight after one another. A caller that keeps the base as an image has to
// follow the same order, base first, for the same picture.
void paintChart(QPainter& painter, const ChartSpec& spec, const ChartLayout& layout, const ChartPaintState& state,
                const PaintContext& ctx)
{
    paintChartBase(painter, spec, layout, state, ctx);
    paintChartTop(painter, spec, layout, state, ctx);
}

}  // namespace pennrook::ui::charts

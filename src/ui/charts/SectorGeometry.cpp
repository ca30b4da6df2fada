#include "ui/charts/SectorGeometry.h"
#include "platform/Graphemes.h"
#include "ui/KitPainter.h"


#include <algorithm>
#include <cmath>
#include <numeric>

namespace pennrook::ui::charts {

namespace {

constexpr double kTau = 2 * M_PI;

// The radial direction at an angle, and the direction in which the angle grows (clockwise).
QPointF radial(double angle) { return {std::sin(angle), -std::cos(angle)}; }
QPointF clockwise(double angle) { return {std::cos(angle), std::sin(angle)}; }
double dot(QPointF a, QPointF b) { return a.x() * b.x() + a.y() * b.y(); }
// Qt's arcs count degrees counter-clockwise from 3 o'clock.
double qtDegrees(double angle) { return 90 - angle * 180 / M_PI; }
QRectF circleRect(QPointF centre, double radius) { return {centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius}; }

// Clockwise along a circle from `from` to `to` (radians, either way round by the sign of the sweep).
void arc(QPainterPath& path, QPointF centre, double radius, double from, double sweep)
{
    path.arcTo(circleRect(centre, radius), qtDegrees(from), -sweep * 180 / M_PI);
}

// A rounded corner: the circle of radius `c` touching the sector's edge line and its rim (outer)
// or hole (inner) circle of radius `rho`.
struct Corner {
    QPointF centre;
    QPointF onEdge;
    double rimAngle = 0;  // where it touches the circle
    double edgeT = 0;     // how far along its edge it touches the edge
};

// `side` is +1 for the start edge (its gap lies counter-clockwise of it) and −1 for the end edge.
Corner corner(double edgeAngle, int side, double inset, double c, double rho, bool outer)
{
    const double along = outer ? rho - c : rho + c;
    Corner k;
    k.rimAngle = edgeAngle + side * std::asin(std::min(1.0, (inset + c) / along));
    k.centre = radial(k.rimAngle) * along;
    k.edgeT = dot(k.centre, radial(edgeAngle));
    k.onEdge = radial(edgeAngle) * k.edgeT + clockwise(edgeAngle) * (side * inset);
    return k;
}

// The short way round a corner's circle from one touching point to the other.
void cornerArc(QPainterPath& path, QPointF origin, const Corner& k, double c, QPointF from, QPointF to)
{
    if (c < 1e-9) {
        path.lineTo(origin + to);
        return;
    }
    const double a = clockwiseAngle(from - k.centre);
    double sweep = clockwiseAngle(to - k.centre) - a;
    while (sweep > M_PI) sweep -= kTau;
    while (sweep <= -M_PI) sweep += kTau;
    arc(path, origin + k.centre, c, a, sweep);
}

}  // namespace

double sectorTotal(const QList<double>& values)
{
    double sum = 0;
    for (double v : values) sum += std::max(0.0, v);
    return sum <= 0.0001 ? 0.0001 : sum;
}

QList<SectorAngle> sectorAngles(const QList<double>& values)
{
    const double total = sectorTotal(values);
    QList<SectorAngle> angles;
    angles.reserve(values.size());
    double before = 0;  // the sum of the fractions of the sectors before
    double cumulative = 0;
    for (double raw : values) {
        const double value = std::max(0.0, raw);
        SectorAngle a;
        a.fraction = value / total;
        a.start = kTau * before;
        a.end = kTau * (before + a.fraction);
        a.mid = kTau * (before + a.fraction / 2);
        a.valueStart = cumulative;
        a.valueEnd = cumulative + value;
        angles.append(a);
        before += a.fraction;
        cumulative += value;
    }
    return angles;
}

double clockwiseAngle(QPointF fromCentre)
{
    double angle = std::atan2(fromCentre.x(), -fromCentre.y());
    if (angle < 0) angle += kTau;
    return angle;
}

QPointF pointAt(QPointF centre, double angle, double radius) { return centre + radial(angle) * radius; }

std::optional<int> sectorAt(const QList<double>& values, QPointF point, QSizeF size, double innerRatio)
{
    const double dx = point.x() - size.width() / 2;
    const double dy = point.y() - size.height() / 2;
    const double distance = std::sqrt(dx * dx + dy * dy);
    const double outer = std::min(size.width(), size.height()) / 2;
    // Both edges belong to the ring; the tolerance keeps a click computed at exactly 0.66 × R (a
    // ratio no binary fraction holds) on the ring.
    const double tolerance = 1e-9 * std::max(1.0, outer);
    if (distance < innerRatio * outer - tolerance || distance > outer + tolerance) return std::nullopt;
    double angle = std::atan2(dx, -dy);
    if (angle < 0) angle += kTau;
    const double target = sectorTotal(values) * angle / kTau;
    const QList<SectorAngle> angles = sectorAngles(values);
    for (int i = 0; i < angles.size(); ++i)
        if (angles[i].valueStart <= target && target < angles[i].valueEnd) return i;
    return std::nullopt;
}

std::optional<QString> toggledSelection(const std::optional<QString>& current, const QString& hit)
{
    if (current && *current == hit) return std::nullopt;
    return hit;
}

QPainterPath sectorPath(QPointF centre, double outerRadius, double innerRadius, double start, double end,
                        double angularInset, double cornerRadius)
{
    QPainterPath path;
    const double span = end - start;
    if (!(outerRadius > 0) || !(span > 0)) return path;
    innerRadius = std::clamp(innerRadius, 0.0, outerRadius);
    if (span >= kTau - 1e-9) {
        path.addEllipse(circleRect(centre, outerRadius));
        if (innerRadius > 0) path.addEllipse(circleRect(centre, innerRadius));
        path.setFillRule(Qt::OddEvenFill);
        return path;
    }

    const double inset = std::max(0.0, angularInset) / 2;
    const double half = span / 2;
    const double mid = start + half;
    if (inset >= outerRadius || start + std::asin(inset / outerRadius) >= mid) return path;  // swallowed by the gaps

    // The hole: the inner circle, unless the gaps meet before it. A pie's wedge over half a turn
    // with gaps keeps a hole of the gaps' width instead, as its gaps never meet.
    double hole = innerRadius;
    bool hasHole = hole > inset && start + std::asin(inset / hole) < mid;
    if (!hasHole && inset > 0 && half >= M_PI / 2) {
        hole = inset * (1 + 1e-9);
        hasHole = true;
    }
    // Without a hole the two edges meet at the apex (the centre when there is no gap).
    const QPointF apex = inset > 0 && !hasHole ? radial(mid) * (inset / std::sin(half)) : QPointF();
    if (!hasHole && std::hypot(apex.x(), apex.y()) >= outerRadius) return path;

    const auto fits = [&](double c) {
        const Corner os = corner(start, +1, inset, c, outerRadius, true);
        if (os.rimAngle > mid + 1e-12) return false;
        if (!hasHole) return os.edgeT >= dot(apex, radial(start));
        const Corner is = corner(start, +1, inset, c, hole, false);
        return is.rimAngle <= mid + 1e-12 && os.edgeT >= is.edgeT;
    };
    double c = std::clamp(cornerRadius, 0.0, (outerRadius - (hasHole ? hole : 0)) / 2);
    if (c > 0 && !fits(c)) {
        double lo = 0, hi = c;
        for (int i = 0; i < 30; ++i) {
            const double m = (lo + hi) / 2;
            (fits(m) ? lo : hi) = m;
        }
        c = lo;
    }

    const Corner os = corner(start, +1, inset, c, outerRadius, true);
    const Corner oe = corner(end, -1, inset, c, outerRadius, true);
    if (hasHole) {
        const Corner is = corner(start, +1, inset, c, hole, false);
        const Corner ie = corner(end, -1, inset, c, hole, false);
        path.moveTo(centre + is.onEdge);
        path.lineTo(centre + os.onEdge);
        cornerArc(path, centre, os, c, os.onEdge, radial(os.rimAngle) * outerRadius);
        arc(path, centre, outerRadius, os.rimAngle, oe.rimAngle - os.rimAngle);
        cornerArc(path, centre, oe, c, radial(oe.rimAngle) * outerRadius, oe.onEdge);
        path.lineTo(centre + ie.onEdge);
        cornerArc(path, centre, ie, c, ie.onEdge, radial(ie.rimAngle) * hole);
        arc(path, centre, hole, ie.rimAngle, is.rimAngle - ie.rimAngle);
        cornerArc(path, centre, is, c, radial(is.rimAngle) * hole, is.onEdge);
    } else {
        path.moveTo(centre + apex);
        path.lineTo(centre + os.onEdge);
        cornerArc(path, centre, os, c, os.onEdge, radial(os.rimAngle) * outerRadius);
        arc(path, centre, outerRadius, os.rimAngle, oe.rimAngle - os.rimAngle);
        cornerArc(path, centre, oe, c, radial(oe.rimAngle) * outerRadius, oe.onEdge);
    }
    path.closeSubpath();
    return path;
}

double outsideLabelWidth(const QString& label)
{
    namespace L = DesignTokens::sectorLabel;
    // Characters as a reader counts them: a letter with its accents, an emoji with its modifiers.
    const auto characters = double(platform::characterCount(label));
    // A name in a wider script (Chinese, Japanese, Korean, most Cyrillic) outgrows the estimate:
    // the pill is then as wide as the name is drawn.
    const double drawn = paint::textWidth(kitFontExact(L::fontSize), label);
    return std::max(characters * L::characterWidth, std::ceil(drawn)) + 2 * L::sidePadding;
}

QList<OutsideLabel> placeOutsideLabels(const QList<SectorAngle>& angles, const QList<double>& widths, double radius,
                                       const OutsideLabelStyle& style)
{
    QList<int> candidates;
    for (int i = 0; i < angles.size() && i < widths.size(); ++i)
        if (angles[i].fraction >= style.minimumFraction) candidates.append(i);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](int a, int b) { return angles[a].fraction > angles[b].fraction; });

    QList<double> offsets{0};
    for (int k = 1; k <= style.steps; ++k) offsets << k * style.angleStep << -k * style.angleStep;

    QList<OutsideLabel> placed;
    QList<QRectF> taken;
    for (int index : candidates) {
        const double width = widths[index];
        for (double offset : offsets) {
            const double a = angles[index].mid + offset;
            const double rho = (radius + style.gap) + width * std::abs(std::sin(a)) / 2 +
                               style.height * std::abs(std::cos(a)) / 2;
            const double x = rho * std::sin(a);
            const double y = -rho * std::cos(a);
            if (width / 2 + std::abs(x) > radius + style.reach) continue;
            const QRectF rect(x - width / 2, y - style.height / 2, width, style.height);
            const bool overlaps = std::any_of(taken.cbegin(), taken.cend(), [&](const QRectF& other) {
                return rect.intersects(other.adjusted(-style.spacingX, -style.spacingY, style.spacingX, style.spacingY));
            });
            if (overlaps) continue;
            taken.append(rect);
            placed.append({index, a, rho, rect});
            break;
        }
    }
    return placed;
}

}  // namespace pennrook::ui::charts

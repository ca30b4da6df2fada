#pragma once

#include "ui/DesignTokens.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QPainterPath>

#include <optional>

// The geometry of sector marks: their angles, the ring's hit test, the outline of one sector with
// its gaps and rounded corners, and the placing of names outside the ring. Angles are radians
// measured clockwise from 12 o'clock; y grows downwards.
namespace pennrook::ui::charts {

// The sum of the values, never below 0.0001, so shares and hit targets are always defined.
// Negative values count as zero.
double sectorTotal(const QList<double>& values);

struct SectorAngle {
    double fraction = 0;    // value / total
    double start = 0;       // radians
    double end = 0;
    double mid = 0;
    double valueStart = 0;  // the half-open range [valueStart, valueEnd) of cumulative values
    double valueEnd = 0;
    bool operator==(const SectorAngle&) const = default;
};
// One entry per value, in order, clockwise from 12 o'clock.
QList<SectorAngle> sectorAngles(const QList<double>& values);

// The angle of a point seen from the centre: 0 at 12 o'clock, growing clockwise, in [0, 2π).
double clockwiseAngle(QPointF fromCentre);
// The point at `angle` and `radius` from `centre`.
QPointF pointAt(QPointF centre, double angle, double radius);

// The sector under a click at `point` in an area of `size` whose centre is the ring's: the outer
// radius R is half the area's smaller side, and only points with innerRatio × R ≤ distance ≤ R
// count (both edges belong to the ring). The point's angle picks the first sector whose value
// range holds it, so a click exactly on a boundary takes the sector that starts there.
std::optional<int> sectorAt(const QList<double>& values, QPointF point, QSizeF size, double innerRatio);

// What a click on a sector makes of the selection: that sector's id, or none when it was already
// the selected one.
std::optional<QString> toggledSelection(const std::optional<QString>& current, const QString& hit);

// The outline of one sector between `start` and `end` (radians, end > start) of a ring from
// `innerRadius` (0: a pie's wedge) to `outerRadius`. `angularInset` is the width in points of the
// gap between neighbours (half on each side, edges parallel to the sector's own edges, so the gap
// is as wide at the rim as at the hole); `cornerRadius` rounds the four corners, shrunk where the
// sector is too thin or too short for it. A sector that spans the whole turn is a plain ring. A
// sector that the gaps swallow is an empty path.
QPainterPath sectorPath(QPointF centre, double outerRadius, double innerRadius, double start, double end,
                        double angularInset, double cornerRadius);

// Names outside the ring, each on a pill next to its sector.
struct OutsideLabelStyle {
    double minimumFraction = DesignTokens::sectorLabel::minimumFraction;
    double height = DesignTokens::sectorLabel::height;
    double gap = DesignTokens::sectorLabel::gap;
    double reach = DesignTokens::sectorLabel::reach;
    double angleStep = DesignTokens::sectorLabel::angleStep;
    int steps = DesignTokens::sectorLabel::steps;
    double spacingX = DesignTokens::sectorLabel::spacingX;
    double spacingY = DesignTokens::sectorLabel::spacingY;
};

struct OutsideLabel {
    int index = -1;        // of the sector
    double angle = 0;      // where the pill sits, radians
    double distance = 0;   // from the centre to the pill's middle
    QRectF rect;           // relative to the centre
    bool operator==(const OutsideLabel&) const = default;
};

// The width of a pill for a name, from the number of its characters (an estimate that does not
// depend on the font, so the placement of Latin names is the same wherever it is computed), or the
// width the name is drawn at when that is wider (the wide scripts: Chinese, Japanese, Korean).
double outsideLabelWidth(const QString& label);

// Places a pill of `widths[i]` for every sector of at least the minimum share, largest share first
// (equal shares in sector order). Each tries its sector's middle angle, then steps of `angleStep`
// to either side, alternately, up to `steps` each way; a try is refused when the pill sticks out
// more than `reach` past the ring sideways or overlaps a pill placed before (with the spacing
// around it). A sector whose every try is refused gets no pill. Returned in placing order.
QList<OutsideLabel> placeOutsideLabels(const QList<SectorAngle>& angles, const QList<double>& widths, double radius,
                                       const OutsideLabelStyle& style = {});

}  // namespace pennrook::ui::charts

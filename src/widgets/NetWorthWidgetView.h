#pragma once

#include "shared/WidgetSnapshot.h"
#include "widgets/WidgetCanvas.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtGui/QPainterPath>

#include <optional>

namespace pennrook::widgets {

// The small trend chart of the net-worth widget, as geometry in the chart's own space (origin at
// the top-left corner). Values that are not finite are left out before anything is placed.
namespace AreaChart {
QList<double> finiteValues(const QList<shared::WidgetSnapshot::NetWorth::Point>& points);
// The data band runs from 18 % to 80 % of the height; the last point sits `endInset` from the right.
QList<QPointF> layoutPoints(const QList<double>& values, double width, double height, double endInset);
QPainterPath gridPath(QSizeF size);
QPainterPath linePath(const QList<QPointF>& points);
QPainterPath areaPath(const QList<QPointF>& points, double height);
void draw(WidgetCanvas& canvas, const QRectF& rect, const QList<shared::WidgetSnapshot::NetWorth::Point>& points,
          const QColor& accent, bool showsGrid, double endInset);
}  // namespace AreaChart

// Where the month labels under the chart go: the first at the leading edge, the last at the
// trailing edge, the others spread evenly between; a single month under its point, at the trailing
// edge. One slot per history point.
struct MonthLabelSlot {
    QRectF box;
    Qt::Alignment alignment;
    bool operator==(const MonthLabelSlot&) const = default;
};
QList<MonthLabelSlot> monthLabelSlots(const QRectF& row, qsizetype count);

// The net-worth widget: the value with its change and trend (small), with assets and liabilities
// (medium), or with the breakdown into liquid, non-liquid and owed (large).
void drawNetWorthWidget(WidgetCanvas& canvas, const QDateTime& date,
                        const std::optional<shared::WidgetSnapshot>& snapshot, const WidgetEnvironment& env);

}  // namespace pennrook::widgets

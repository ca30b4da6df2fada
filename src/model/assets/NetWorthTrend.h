#pragma once

#include "model/assets/NetWorthOverview.h"

#include <QtCore/QList>

#include <optional>

namespace pennrook::model::assets {

// The arithmetic of the net-worth trend chart: its vertical range, which periods get a label
// under the chart, which point is marked, and which point a click picks.
struct NetWorthTrendGeometry {
    double low = 0;   // the smallest and largest value (0 and 1 without points)
    double high = 1;
    double pad = 1;   // room above and below: a fifth of the span, at least 0.2% of the top and 1
    double yMin() const { return low - pad; }
    double yMax() const { return high + pad; }
    int labelStride = 1;       // ceil(n / 8): at most about eight labels
    QList<int> labelIndices;   // every stride-th index and the last one
    int lastIndex = 1;         // the right end of the x range: max(n, 2) - 1
    std::optional<int> highlighted;  // the point of the active key, else the last point

    static NetWorthTrendGeometry of(const QList<NetWorthOverview::Point>& points, const QString& activeKey);
};

// The point a click picks from the x value under it (in index units): the nearest index, halves
// away from zero; none outside the points.
std::optional<int> netWorthTrendIndexAt(double x, int count);

}  // namespace pennrook::model::assets

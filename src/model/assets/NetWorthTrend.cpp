/*
 * Turns the history points into the chart's vertical range, label positions and marked point, and
 * maps an x value back to a point index on the same zero-based scale.
 */
#include "model/assets/NetWorthTrend.h"

#include <algorithm>
#include <cmath>

namespace pennrook::model::assets {

NetWorthTrendGeometry NetWorthTrendGeometry::of(const QList<NetWorthOverview::Point>& points, const QString& activeKey)
{
    NetWorthTrendGeometry g;
    const int n = int(points.size());
    if (n > 0) {
        g.low = g.high = points.first().value;
        for (const NetWorthOverview::Point& p : points) {
            g.low = std::min(g.low, p.value);
            g.high = std::max(g.high, p.value);
        }
    }
    g.pad = std::max({0.2 * (g.high - g.low), 0.002 * std::abs(g.high), 1.0});
    // Rounds n / 8 up: 20 points give a stride of 3, so labels fall on 0, 3 and so on to 18, and
    // index 19 is added afterwards.
    g.labelStride = std::max(1, (n + 7) / 8);
    for (int i = 0; i < n; i += g.labelStride) g.labelIndices.append(i);
    if (n > 0 && g.labelIndices.last() != n - 1) g.labelIndices.append(n - 1);
    // Keeps the x range at least one unit wide, even with a single point or none.
    g.lastIndex = std::max(n, 2) - 1;
    for (int i = 0; i < n; ++i)
        if (points[i].key == activeKey) {
            g.highlighted = i;
            break;
        }
    if (!g.highlighted && n > 0) g.highlighted = n - 1;
    return g;
}

std::optional<int> netWorthTrendIndexAt(double x, int count)
{
    if (!std::isfinite(x)) return std::nullopt;
    const double rounded = std::round(x);  // halves away from zero
    if (rounded < 0 || rounded >= count) return std::nullopt;
    return int(rounded);
}

}  // namespace pennrook::model::assets

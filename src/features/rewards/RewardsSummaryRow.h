#pragma once

#include "ui/layout/KitLayouts.h"

#include <vector>

namespace pennrook::features::rewards {

// The rewards page's summary tiles: side by side, each column a share of the width, or, when a
// column would be narrower than its tile's minimum, the first two side by side over the third at
// full width. Two tiles always share one row.
struct RewardsSummaryRowParams {
    std::vector<double> weights;
    double spacing = 12;
    std::vector<double> minWidths;
};

namespace summaryRowGeometry {
// Weights that add up to 1 or less are fractions of the width (and may leave some of it empty);
// larger ones share it out. The spacing counts `count` tiles even when fewer weights are given.
std::vector<double> columnWidths(int count, const std::vector<double>& weights, double width, double spacing);
bool stacks(const RewardsSummaryRowParams& p, double width, int count);
QSizeF size(const RewardsSummaryRowParams& p, const ui::geometry::Proposal& proposal,
            const std::vector<ui::geometry::Measure>& items);
std::vector<ui::geometry::Placement> place(const RewardsSummaryRowParams& p, const QRectF& bounds,
                                           const std::vector<ui::geometry::Measure>& items);
}  // namespace summaryRowGeometry

class RewardsSummaryRow : public ui::ParamsLayout<RewardsSummaryRowParams> {
    Q_OBJECT
public:
    using ParamsLayout::ParamsLayout;

protected:
    QSizeF sizeFor(const ui::geometry::Proposal& p, const std::vector<ui::geometry::Measure>& items) const override;
    std::vector<ui::geometry::Placement> placementsIn(const QRectF& b,
                                                      const std::vector<ui::geometry::Measure>& items) const override;
};

}  // namespace pennrook::features::rewards

/*
 * Lays out the summary tiles in one row, or as two tiles over a third. Both overrides hand over to
 * the free functions of summaryRowGeometry, where size() and place() take the same decision from
 * stacks() and the same widths from columnWidths(). They must stay in step, or the row would
 * report a height its tiles do not fill.
 */
#include "features/rewards/RewardsSummaryRow.h"
#include "ui/tokens/Rewards.h"

#include <algorithm>

namespace pennrook::features::rewards {

using ui::geometry::Measure;
using ui::geometry::Placement;
using ui::geometry::Proposal;

namespace summaryRowGeometry {

namespace {

// An open width is taken as a typical page's, so that the row reports a height at all.
constexpr double kSummaryRowOpenWidth = ui::DesignTokens::rewards::summaryRowOpenWidth;

// The tallest tile at its own column's width, with the height left open. Only pairs of item and
// width count, so an item without a weight adds nothing.
double summaryRowHeight(const std::vector<Measure>& items, const std::vector<double>& widths)
{
    double height = 0;
    const std::size_t pairs = std::min(items.size(), widths.size());
    for (std::size_t i = 0; i < pairs; ++i) height = std::max(height, items[i](Proposal{widths[i], std::nullopt}).height());
    return height;
}

}  // namespace

// With weights {2, 1, 1}, width 424 and spacing 12, the gaps take 24 and the remaining 400 is
// divided by 4 into 200, 100 and 100.
std::vector<double> columnWidths(int count, const std::vector<double>& weights, double width, double spacing)
{
    const std::size_t taken = std::min<std::size_t>(std::max(count, 0), weights.size());
    if (taken == 0) return {};
    double sum = 0;
    for (std::size_t i = 0; i < taken; ++i) sum += weights[i];
    const double available = width - spacing * std::max(0, count - 1);
    // A sum of 1 or less is not scaled up: {0.5, 0.25} of 400 gives 200 and 100. It also keeps
    // all-zero weights from dividing by zero.
    const double divisor = sum <= 1 ? 1 : sum;
    std::vector<double> widths;
    widths.reserve(taken);
    for (std::size_t i = 0; i < taken; ++i) widths.push_back(available * weights[i] / divisor);
    return widths;
}

// A column exactly at its minimum still fits; one without a minimum is not checked.
bool stacks(const RewardsSummaryRowParams& p, double width, int count)
{
    if (count < 3) return false;
    const std::vector<double> widths = columnWidths(count, p.weights, width, p.spacing);
    for (std::size_t i = 0; i < widths.size() && i < p.minWidths.size(); ++i)
        if (p.minWidths[i] > widths[i]) return true;
    return false;
}

QSizeF size(const RewardsSummaryRowParams& p, const Proposal& proposal, const std::vector<Measure>& items)
{
    const double width = proposal.width.value_or(kSummaryRowOpenWidth);
    const int count = int(items.size());
    if (!stacks(p, width, count))
        return {width, summaryRowHeight(items, columnWidths(count, p.weights, width, p.spacing))};
    const double top = summaryRowHeight(items, columnWidths(2, p.weights, width, p.spacing));
    const double third = items[2](Proposal{width, std::nullopt}).height();
    return {width, top + p.spacing + third};
}

std::vector<Placement> place(const RewardsSummaryRowParams& p, const QRectF& bounds, const std::vector<Measure>& items)
{
    const double width = bounds.width();
    const int count = int(items.size());
    const bool stacked = stacks(p, width, count);
    const std::vector<double> widths = columnWidths(stacked ? 2 : count, p.weights, width, p.spacing);
    const double height = summaryRowHeight(items, widths);
    std::vector<Placement> placements;
    double x = bounds.left();
    for (std::size_t i = 0; i < widths.size() && i < items.size(); ++i) {
        // Tiles in the row are all offered the tallest one's height, so that their edges can line
        // up.
        placements.push_back({QPointF(x, bounds.top()), Proposal{widths[i], height}});
        x += widths[i] + p.spacing;
    }
    if (stacked) {
        const double third = items[2](Proposal{width, std::nullopt}).height();
        placements.push_back({QPointF(bounds.left(), bounds.top() + height + p.spacing), Proposal{width, third}});
    }
    return placements;
}

}  // namespace summaryRowGeometry

QSizeF RewardsSummaryRow::sizeFor(const Proposal& p, const std::vector<Measure>& items) const
{
    return summaryRowGeometry::size(m_params, p, items);
}

std::vector<Placement> RewardsSummaryRow::placementsIn(const QRectF& b, const std::vector<Measure>& items) const
{
    return summaryRowGeometry::place(m_params, b, items);
}

}  // namespace pennrook::features::rewards

#include "moc_RewardsSummaryRow.cpp"

/*
 * Computes sizes and positions from numbers alone, with no widgets and no state. The size and
 * place functions repeat the same arithmetic, and for the grid share the same helpers, so the
 * height asked for is the height the placed items fill.
 */
#include "features/cards/WalletGeometry.h"

#include <algorithm>
#include <cmath>

namespace pennrook::features::walletGeometry {

// Three cards at aspect 1.5 in a width of 300 with spacing 14 take 3 * 200 + 2 * 14 = 628.
QSizeF cardColumnSize(const CardColumnParams& p, const Proposal& proposal, int count)
{
    const double width = proposal.width ? *proposal.width : 420;
    if (count <= 0) return {width, 0};
    return {width, count * (width / p.aspect) + (count - 1) * p.spacing};
}

std::vector<Placement> cardColumnPlace(const CardColumnParams& p, const QRectF& bounds, int count)
{
    std::vector<Placement> out;
    const double height = bounds.width() / p.aspect;
    for (int i = 0; i < count; ++i)
        out.push_back({QPointF(bounds.left(), bounds.top() + i * (height + p.spacing)), Proposal{bounds.width(), height}});
    return out;
}

int adaptiveGridColumns(const AdaptiveGridParams& p, double width)
{
    // n columns have n - 1 gaps, so one gap is added to the width first: (400 + 12) / (124 + 12)
    // is 3.03, three columns.
    const int fit = int(std::floor((width + p.spacing) / (p.minItemWidth + p.spacing)));
    return std::max(1, fit);
}

double adaptiveGridItemWidth(const AdaptiveGridParams& p, double width)
{
    const int columns = adaptiveGridColumns(p, width);
    // At 400 wide, three columns share 400 - 24, about 125.3 each. At 240 there is one column,
    // held to the maximum of 220.
    const double shared = (width - p.spacing * (columns - 1)) / columns;
    return std::max(0.0, std::min(shared, p.maxItemWidth));
}

namespace {

// Measures the items at the column width. The first item of a row adds an entry, so `back` has one
// to raise for the rest.
std::vector<double> rowHeights(const AdaptiveGridParams& p, double width, const std::vector<Measure>& items)
{
    const int columns = adaptiveGridColumns(p, width);
    const double itemWidth = adaptiveGridItemWidth(p, width);
    std::vector<double> heights;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const double h = items[i](Proposal{itemWidth, std::nullopt}).height();
        if (i % std::size_t(columns) == 0)
            heights.push_back(h);
        else
            heights.back() = std::max(heights.back(), h);
    }
    return heights;
}

}  // namespace

QSizeF adaptiveGridSize(const AdaptiveGridParams& p, const Proposal& proposal, const std::vector<Measure>& items)
{
    // With no width proposed, two items of full width and the gap between them: 452 by default.
    const double width = proposal.width ? *proposal.width : p.maxItemWidth * 2 + p.spacing;
    const std::vector<double> heights = rowHeights(p, width, items);
    double height = 0;
    for (double h : heights) height += h;
    if (heights.size() > 1) height += p.rowSpacing * double(heights.size() - 1);
    return {width, height};
}

std::vector<Placement> adaptiveGridPlace(const AdaptiveGridParams& p, const QRectF& bounds,
                                         const std::vector<Measure>& items)
{
    const int columns = adaptiveGridColumns(p, bounds.width());
    const double itemWidth = adaptiveGridItemWidth(p, bounds.width());
    const std::vector<double> heights = rowHeights(p, bounds.width(), items);
    std::vector<Placement> out;
    double y = bounds.top();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::size_t row = i / std::size_t(columns);
        const std::size_t column = i % std::size_t(columns);
        // Steps down once per row, by the height of the row just finished.
        if (column == 0 && row > 0) y += heights[row - 1] + p.rowSpacing;
        out.push_back({QPointF(bounds.left() + double(column) * (itemWidth + p.spacing), y),
                       Proposal{itemWidth, heights[row]}});
    }
    return out;
}

double carouselOffset(int index, double pageWidth) { return std::max(0, index) * pageWidth; }

int carouselRestingIndex(double offset, double pageWidth, int count)
{
    // Written as a negation so that a NaN width is turned away too.
    if (count <= 0 || !(pageWidth > 0)) return 0;
    // Offset 500 over pages of 300 is 1.67, so page 2. The clamp catches scrolling past either
    // end.
    const int index = int(std::lround(offset / pageWidth));
    return std::clamp(index, 0, count - 1);
}

}  // namespace pennrook::features::walletGeometry

#pragma once

#include "ui/DesignTokens.h"
#include "ui/layout/LayoutGeometry.h"

#include <vector>

// The pure geometry of the wallet's card stacks: whole cards one under another, the by-bank grid
// of small cards, and the paged carousel of the spotlight.
namespace pennrook::features::walletGeometry {

using ui::geometry::Measure;
using ui::geometry::Placement;
using ui::geometry::Proposal;

// Cards of one width ratio, whole, one under another `spacing` apart.
struct CardColumnParams {
    double aspect = ui::kCardAspect;
    double spacing = 14;
};
QSizeF cardColumnSize(const CardColumnParams& p, const Proposal& proposal, int count);
std::vector<Placement> cardColumnPlace(const CardColumnParams& p, const QRectF& bounds, int count);

// As many columns as fit at `minItemWidth`, each as wide as the width shares out but never wider
// than `maxItemWidth`; rows `rowSpacing` apart, each as high as its tallest item.
struct AdaptiveGridParams {
    double minItemWidth = 124;
    double maxItemWidth = 220;
    double spacing = 12;
    double rowSpacing = 12;
};
int adaptiveGridColumns(const AdaptiveGridParams& p, double width);
double adaptiveGridItemWidth(const AdaptiveGridParams& p, double width);
QSizeF adaptiveGridSize(const AdaptiveGridParams& p, const Proposal& proposal, const std::vector<Measure>& items);
std::vector<Placement> adaptiveGridPlace(const AdaptiveGridParams& p, const QRectF& bounds,
                                         const std::vector<Measure>& items);

// A paged carousel of `count` pages each `pageWidth` wide: where page i starts, and the page a
// scroll offset comes to rest on (the nearest whole page).
double carouselOffset(int index, double pageWidth);
int carouselRestingIndex(double offset, double pageWidth, int count);

}  // namespace pennrook::features::walletGeometry

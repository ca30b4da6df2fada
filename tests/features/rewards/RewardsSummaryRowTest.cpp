#include "features/rewards/RewardsSummaryRow.h"

#include <gtest/gtest.h>

namespace rewardsSummaryRowTest {

using namespace pennrook::features::rewards;
using pennrook::ui::geometry::Measure;
using pennrook::ui::geometry::Placement;
using pennrook::ui::geometry::Proposal;

namespace {

const RewardsSummaryRowParams kPageRow{{1, 1, 1.25}, 12, {180, 180, 360}};

// Tiles of fixed heights that fill whatever width they are offered.
std::vector<Measure> tilesOfHeights(std::vector<double> heights)
{
    std::vector<Measure> tiles;
    for (double h : heights)
        tiles.emplace_back([h](const Proposal& p) { return QSizeF(p.width.value_or(100), h); });
    return tiles;
}

}  // namespace

TEST(RewardsSummaryRow, ColumnWidths)
{
    struct Case {
        int count;
        std::vector<double> weights;
        double width;
        std::vector<double> widths;
    };
    const Case cases[] = {
        {3, {1, 1, 1.25}, 960, {288, 288, 360}},
        {2, {1, 1, 1.25}, 700, {344, 344}},
        // Weights of 1 or less in all are shares of the width and may leave some of it empty.
        {2, {0.25, 0.25}, 412, {100, 100}},
        {2, {2, 2}, 412, {200, 200}},
        // More tiles than weights: the spacing still counts every tile.
        {3, {1}, 424, {400}},
        {0, {1, 1}, 500, {}},
        {2, {}, 500, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(summaryRowGeometry::columnWidths(c.count, c.weights, c.width, 12), c.widths);
    }
}

TEST(RewardsSummaryRow, StacksTheThirdTileWhenItsColumnIsTooNarrow)
{
    EXPECT_FALSE(summaryRowGeometry::stacks(kPageRow, 960, 3));  // a minimum equal to its column still fits
    EXPECT_TRUE(summaryRowGeometry::stacks(kPageRow, 959, 3));
    // Two tiles never stack, whatever their minimums.
    EXPECT_FALSE(summaryRowGeometry::stacks({{1, 1}, 12, {900, 900}}, 300, 2));

    const std::vector<Measure> tiles = tilesOfHeights({120, 140, 90});
    const std::vector<Placement> row = summaryRowGeometry::place(kPageRow, QRectF(10, 20, 960, 500), tiles);
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(row[0], (Placement{QPointF(10, 20), Proposal{288, 140}}));
    EXPECT_EQ(row[1], (Placement{QPointF(310, 20), Proposal{288, 140}}));
    EXPECT_EQ(row[2], (Placement{QPointF(610, 20), Proposal{360, 140}}));
    EXPECT_EQ(summaryRowGeometry::size(kPageRow, Proposal{960, std::nullopt}, tiles), QSizeF(960, 140));

    const std::vector<Placement> stacked = summaryRowGeometry::place(kPageRow, QRectF(0, 0, 700, 500), tiles);
    ASSERT_EQ(stacked.size(), 3u);
    EXPECT_EQ(stacked[0], (Placement{QPointF(0, 0), Proposal{344, 140}}));
    EXPECT_EQ(stacked[1], (Placement{QPointF(356, 0), Proposal{344, 140}}));
    EXPECT_EQ(stacked[2], (Placement{QPointF(0, 152), Proposal{700, 90}}));
    EXPECT_EQ(summaryRowGeometry::size(kPageRow, Proposal{700, std::nullopt}, tiles), QSizeF(700, 242));
    // An open width is taken as 900, where the page's tiles stack.
    EXPECT_EQ(summaryRowGeometry::size(kPageRow, Proposal{}, tiles), QSizeF(900, 242));
}

}  // namespace rewardsSummaryRowTest

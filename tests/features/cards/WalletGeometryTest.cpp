/*
 * Checks the arithmetic that sizes and places the wallet's cards, without widgets or painting.
 * Size functions take a proposed width with a card count or a list of measures; place functions
 * take a rectangle and return an origin for each card. Many inputs sit just beside a limit, so a
 * column or page too many shows at once.
 */
#include "ui/layout/LayoutGeometry.h"
#include "features/cards/WalletGeometry.h"

#include <gtest/gtest.h>

namespace walletGeometryTest {

using namespace pennrook::ui::geometry;
using namespace pennrook::features::walletGeometry;

namespace {

// Takes the proposed width, or 100 when there is none, and keeps its height.
Measure fixed(double height)
{
    return [height](const Proposal& p) { return QSizeF(p.width.value_or(100), height); };
}

}  // namespace

// The wallet's stacks: overlapping strips of 46, whole cards 14 apart, and the grid of cards at
// least 250 wide in at most three columns.
TEST(WalletGeometry, StacksAndGrid)
{
    // A width of 317.2 at ratio 1.586 gives a card 200 high, so three take 2 * 46 + 200 = 292.
    const CardStackParams compact{46, 1.586, std::nullopt, std::nullopt};
    EXPECT_EQ(cardStackSize(compact, {317.2, std::nullopt}, 3), QSizeF(317.2, 292));
    const auto strips = cardStackPlace(compact, QRectF(0, 0, 317.2, 292), 3);
    ASSERT_EQ(strips.size(), 3u);
    EXPECT_DOUBLE_EQ(strips[1].origin.y(), 46);
    EXPECT_DOUBLE_EQ(strips[2].origin.y(), 92);
    EXPECT_NEAR(*strips[2].proposal.height, 200, 1e-9);
    EXPECT_NEAR(cardStackSize(compact, {317.2, std::nullopt}, 1).height(), 200, 1e-9);
    EXPECT_EQ(cardStackSize(compact, {317.2, std::nullopt}, 0).height(), 0);

    const CardColumnParams expanded{1.586, 14};
    EXPECT_NEAR(cardColumnSize(expanded, {317.2, std::nullopt}, 3).height(), 3 * 200 + 2 * 14, 1e-9);
    EXPECT_NEAR(cardColumnPlace(expanded, QRectF(0, 0, 317.2, 628), 3)[2].origin.y(), 428, 1e-9);
    EXPECT_EQ(cardColumnSize(expanded, {317.2, std::nullopt}, 0).height(), 0);

    const EvenGridParams grid{250, 14, 3, false};
    // Two columns need 2 * 250 + 14 = 514, so 527 fits them and 513 does not. Four cards go two by
    // two, not three and one.
    const struct {
        double width;
        int count;
        int columns;
    } grids[] = {{1200, 6, 3}, {1200, 4, 2}, {527, 6, 2}, {513, 6, 1}, {200, 3, 1}, {2000, 30, 3}, {900, 1, 1}};
    for (const auto& g : grids) EXPECT_EQ(evenGridColumnCount(grid, g.width, g.count), g.columns) << g.width << " " << g.count;
}

TEST(WalletGeometry, ByBankGridAndCarousel)
{
    // At 420 three columns need 3 * 124 + 2 * 12 = 396; a fourth would need 532.
    const AdaptiveGridParams p{124, 220, 12, 12};
    EXPECT_EQ(adaptiveGridColumns(p, 420), 3);
    EXPECT_NEAR(adaptiveGridItemWidth(p, 420), (420 - 24) / 3.0, 1e-9);
    EXPECT_EQ(adaptiveGridColumns(p, 100), 1);
    EXPECT_EQ(adaptiveGridItemWidth(p, 250), 220);  // one column, never wider than the maximum
    EXPECT_EQ(adaptiveGridColumns(p, 1000), 7);
    const std::vector<Measure> items = {fixed(80), fixed(90), fixed(70), fixed(60)};
    const auto placed = adaptiveGridPlace(p, QRectF(0, 0, 420, 300), items);
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_DOUBLE_EQ(placed[3].origin.x(), 0);
    EXPECT_DOUBLE_EQ(placed[3].origin.y(), 90 + 12);  // under the tallest of the first row
    EXPECT_DOUBLE_EQ(adaptiveGridSize(p, {420, std::nullopt}, items).height(), 90 + 12 + 60);

    EXPECT_EQ(carouselOffset(2, 360), 720);
    // The nearest page wins, turning at 180, and offsets beyond either end are held to the first
    // or last page.
    const struct {
        double offset;
        int index;
    } rests[] = {{0, 0}, {179, 0}, {181, 1}, {720, 2}, {5000, 2}, {-40, 0}};
    for (const auto& r : rests) EXPECT_EQ(carouselRestingIndex(r.offset, 360, 3), r.index) << r.offset;
    EXPECT_EQ(carouselRestingIndex(100, 360, 0), 0);
}

}  // namespace walletGeometryTest

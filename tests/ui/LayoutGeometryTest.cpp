/*
 * Checks layout arithmetic with plain numbers, without building a widget. Most size functions take
 * a parameter struct, a proposal (an offered width and height, either of which may be open) and
 * one Measure callback per child, while their place counterparts take final bounds and return
 * origins with the proposal for each child. The helpers in the anonymous namespace stand in for
 * real children, so the expected values can be worked out by hand from the parameters. The card
 * stack needs just a card count, and the schedule window picks a run of list rows instead of
 * rectangles. Each test builds its own inputs, so they can run in any order.
 */
#include "ui/layout/FoldingRow.h"
#include "ui/layout/LayoutGeometry.h"
#include "ui/layout/ScheduleWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace layoutGeometryTest {

using namespace pennrook::ui;
using namespace pennrook::ui::geometry;

namespace {

// A child of a fixed size, whatever it is offered.
Measure fixed(double w, double h)
{
    // Captures by value, because the callback outlives this call. A layout that has to narrow such
    // a child must do so itself, since the answer never changes.
    return [w, h](const Proposal&) { return QSizeF(w, h); };
}

// A child that takes the width it is offered and is `h` high; `seen` records what it was asked.
Measure flexible(double h, std::vector<Proposal>* seen = nullptr)
{
    // `seen` is captured as a raw pointer, so copies of the callback all append to one vector,
    // which must outlive them. An open width is answered with 50, and `h` counts only while the
    // height is open: a proposed height is returned as it is.
    return [h, seen](const Proposal& p) {
        if (seen) seen->push_back(p);
        return QSizeF(p.width.value_or(50), p.height.value_or(h));
    };
}

std::vector<Measure> many(int n, const Measure& m) { return std::vector<Measure>(n, m); }

std::vector<double> ys(const std::vector<Placement>& ps)
{
    std::vector<double> out;
    for (const auto& p : ps) out.push_back(p.origin.y());
    return out;
}

}  // namespace

// ---- EvenGrid

TEST(EvenGrid, ColumnCountIsBalancedAcrossRows)
{
    const EvenGridParams p{.minItemWidth = 100, .spacing = 10, .maxColumns = 6, .stretch = false};
    // 450 wide leaves room for 4 columns of 100 (4 × 110 − 10 = 430).
    struct Case { int items; double width; int columns; };
    // Expected counts come from the fewest rows that hold the items, then an even split. For 5
    // items with 4 fitting, 5 / 4 rounds up to 2 rows and 5 / 2 rounds up to 3 columns, which
    // avoids a row of 4 followed by a single item.
    const Case cases[] = {
        {5, 450, 3},   // rows of 3 and 2
        {7, 450, 4},   // rows of 4 and 3
        {9, 450, 3},   // three rows of 3
        {4, 450, 4},
        {2, 450, 2},   // never more columns than items
        {3, 50, 1},    // narrower than one item
        {0, 450, 1},
        {12, 10000, 6},  // capped by maxColumns
    };
    for (const Case& c : cases)
        EXPECT_EQ(evenGridColumnCount(p, c.width, c.items), c.columns) << c.items << " items at " << c.width;
}

TEST(EvenGrid, DegenerateInputsStillGiveAtLeastOneColumn)
{
    EvenGridParams p{.minItemWidth = 0, .spacing = 0, .maxColumns = 6};
    // With no item width and no gap, the width sets no limit and the division behind it would be
    // by zero. The item count, 5, is then the tightest bound, below the cap of 6.
    EXPECT_EQ(evenGridColumnCount(p, 300, 5), 5);
    p.maxColumns = 0;
    EXPECT_EQ(evenGridColumnCount(p, 300, 5), 1);
    p = {.minItemWidth = 100, .spacing = 8, .maxColumns = 3};
    // Infinity and NaN have no defined conversion to an integer in C++, so the count must be
    // bounded before any cast. The test pins the limits and not an exact number.
    EXPECT_GE(evenGridColumnCount(p, std::numeric_limits<double>::infinity(), 5), 1);
    EXPECT_GE(evenGridColumnCount(p, std::nan(""), 5), 1);
    EXPECT_LE(evenGridColumnCount(p, std::numeric_limits<double>::infinity(), 5), 3);
}

TEST(EvenGrid, SizeSumsTheTallestItemOfEachRow)
{
    const EvenGridParams p{.minItemWidth = 100, .spacing = 10, .maxColumns = 4};
    std::vector<Measure> items{fixed(10, 30), fixed(10, 50), fixed(10, 40), fixed(10, 20), fixed(10, 25)};
    // 450 wide, 5 items: 3 columns; rows hold 30/50/40 and 20/25.
    EXPECT_EQ(evenGridSize(p, {450, std::nullopt}, items), QSizeF(450, 50 + 10 + 25));
}

TEST(EvenGrid, OpenWidthUsesFourMinimumColumns)
{
    const EvenGridParams p{.minItemWidth = 100, .spacing = 10, .maxColumns = 6};
    std::vector<Proposal> seen;
    const QSizeF size = evenGridSize(p, Proposal::unspecified(), many(6, flexible(20, &seen)));
    // An open width becomes 4 × (100 + 10) = 440, which counts a gap for each column, the last one
    // included.
    EXPECT_EQ(size.width(), 440);
    // 4 columns fit, balanced into 3: items are measured at (440 − 20) / 3 = 140.
    ASSERT_FALSE(seen.empty());
    EXPECT_DOUBLE_EQ(*seen.front().width, 140);
    // Items are measured with an open height, so each reports its natural one and the row can take
    // the tallest.
    EXPECT_FALSE(seen.front().height.has_value());
    EXPECT_EQ(size.height(), 20 + 10 + 20);
}

TEST(EvenGrid, EmptyGrid)
{
    EvenGridParams p{.minItemWidth = 100, .spacing = 10, .maxColumns = 4};
    EXPECT_EQ(evenGridSize(p, Proposal::unspecified(), {}), QSizeF(0, 0));
    p.stretch = true;
    // Without items there are no rows to stretch, yet a stretching grid still claims the whole
    // proposal, height included.
    EXPECT_EQ(evenGridSize(p, {300, 200}, {}), QSizeF(300, 200));
    EXPECT_TRUE(evenGridPlace(p, QRectF(0, 0, 300, 200), {}).empty());
}

TEST(EvenGrid, PlacesRowsAndStretchesThemEvenly)
{
    EvenGridParams p{.minItemWidth = 100, .spacing = 10, .maxColumns = 4};
    const auto items = many(5, flexible(40));
    auto placed = evenGridPlace(p, QRectF(5, 7, 450, 500), items);
    ASSERT_EQ(placed.size(), 5u);
    // Five items make 3 columns here, so two gaps come off the width. The result, 143.33…, is not
    // a round number; QPointF's own == compares with a tolerance.
    const double itemWidth = (450 - 20) / 3.0;
    EXPECT_EQ(placed[1].origin, QPointF(5 + itemWidth + 10, 7));
    // Item 3 opens the second row. Origins are in the coordinates of the bounds, so the 5 and 7
    // offsets carry through.
    EXPECT_EQ(placed[3].origin, QPointF(5, 7 + 40 + 10));
    EXPECT_EQ(placed[0].proposal, (Proposal{itemWidth, 40.0}));

    p.stretch = true;
    placed = evenGridPlace(p, QRectF(0, 0, 450, 290), items);
    // Rows use 90 of 290: each of the two rows grows by 100.
    EXPECT_EQ(placed[0].proposal.height, 140.0);
    // The second row starts below the grown first one: 140 + 10 = 150. The gap itself does not
    // grow.
    EXPECT_EQ(placed[4].origin.y(), 150);
    // Bounds shorter than the content shrink nothing.
    placed = evenGridPlace(p, QRectF(0, 0, 450, 20), items);
    EXPECT_EQ(placed[0].proposal.height, 40.0);
}

TEST(EvenGrid, NarrowerThanOneItemGivesOneFullWidthColumn)
{
    const EvenGridParams p{.minItemWidth = 200, .spacing = 10, .maxColumns = 4};
    const auto placed = evenGridPlace(p, QRectF(0, 0, 120, 0), many(3, flexible(30)));
    // Rows are 30 high with gaps of 10, and the bounds' height of 0 does not squeeze them
    // together.
    EXPECT_EQ(ys(placed), (std::vector<double>{0, 40, 80}));
    EXPECT_EQ(placed[2].proposal.width, 120.0);
}

// ---- EntryFlowLayout

TEST(EntryFlowLayout, WrapsIntoLinesAndMeasuresThem)
{
    const FlowParams p{.spacing = 8, .lineSpacing = 6};
    const std::vector<Measure> items{fixed(60, 20), fixed(60, 30), fixed(60, 20), fixed(300, 10)};
    // Two items and a gap take 60 + 8 + 60 = 128 of 140. A third would need 196, so it wraps, and
    // the 300-wide item cannot join it either.
    const auto rows = flowMakeRows(p, 140, items);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].indices, (std::vector<int>{0, 1}));
    EXPECT_EQ(rows[0].width, 128);
    EXPECT_EQ(rows[0].height, 30);
    EXPECT_EQ(rows[1].indices, (std::vector<int>{2}));
    // An item wider than the line stands alone at the line's width.
    EXPECT_EQ(rows[2].sizes[0], QSizeF(140, 10));
    EXPECT_EQ(flowSize(p, {140, std::nullopt}, items), QSizeF(140, 30 + 6 + 20 + 6 + 10));
}

TEST(EntryFlowLayout, OpenWidthKeepsOneLine)
{
    const FlowParams p{.spacing = 8, .lineSpacing = 6};
    EXPECT_EQ(flowSize(p, Proposal::unspecified(), {fixed(60, 20), fixed(40, 10), fixed(10, 25)}),
              QSizeF(60 + 8 + 40 + 8 + 10, 25));
    EXPECT_EQ(flowSize(p, Proposal::unspecified(), {}), QSizeF(0, 0));
    // An empty flow keeps the proposed width but has no height, so no line is counted.
    EXPECT_EQ(flowSize(p, {90, std::nullopt}, {}), QSizeF(90, 0));
}

TEST(EntryFlowLayout, CentresItemsInTheirLineAndLinesInTheBounds)
{
    FlowParams p{.spacing = 10, .lineSpacing = 8, .centersRows = false};
    const std::vector<Measure> items{fixed(40, 20), fixed(40, 30)};
    auto placed = flowPlace(p, QRectF(10, 0, 200, 100), items);
    EXPECT_EQ(placed[0].origin, QPointF(10, 5));  // 5 below the top of a 30-high line
    // The second item starts at 10 + 40 + 10 = 60. It is as high as the line, so it has no
    // vertical offset.
    EXPECT_EQ(placed[1].origin, QPointF(60, 0));
    EXPECT_EQ(placed[0].proposal, (Proposal{40.0, 20.0}));

    p.centersRows = true;
    placed = flowPlace(p, QRectF(10, 0, 200, 100), items);
    // The line is 40 + 10 + 40 = 90 wide, leaving 110 of the 200 to split evenly, which puts it at
    // x = 65.
    EXPECT_EQ(placed[0].origin.x(), 10 + (200 - 90) / 2.0);
    // A line wider than the bounds starts at the leading edge, never before it.
    placed = flowPlace(p, QRectF(10, 0, 30, 100), {fixed(90, 20)});
    EXPECT_EQ(placed[0].origin.x(), 10);
    EXPECT_EQ(placed[0].proposal.width, 30.0);
}

// ---- CardStackLayout

TEST(CardStackLayout, SizesAndPositions)
{
    CardStackParams p{.strip = 40, .aspect = 1.5, .openIndex = std::nullopt, .cardHeight = 200};
    // Covered cards show a strip of 40 and the last one shows whole: 2 × 40 + 200 = 280.
    EXPECT_EQ(cardStackSize(p, {300, std::nullopt}, 3), QSizeF(300, 280));
    EXPECT_EQ(ys(cardStackPlace(p, QRectF(0, 0, 300, 280), 3)), (std::vector<double>{0, 40, 80}));

    p.openIndex = 0;
    // Opening a card uncovers the rest of it, 200 − 40, plus a gap of 12 that comes from the
    // layout and not from the parameters: 280 + 172 = 452. Every card after it moves down by the
    // same 172.
    EXPECT_EQ(cardStackSize(p, {300, std::nullopt}, 3).height(), 452);
    EXPECT_EQ(ys(cardStackPlace(p, QRectF(0, 0, 300, 452), 3)), (std::vector<double>{0, 212, 252}));

    // The last card already shows whole, so opening it changes nothing. Indices outside the stack,
    // here −1 and 7, must act as if no card were open.
    for (int open : {2, -1, 7}) {
        p.openIndex = open;
        EXPECT_EQ(cardStackSize(p, {300, std::nullopt}, 3).height(), 280) << open;
        EXPECT_EQ(ys(cardStackPlace(p, QRectF(0, 0, 300, 280), 3)), (std::vector<double>{0, 40, 80})) << open;
    }
}

TEST(CardStackLayout, HeightFollowsWidthWithoutAFixedCardHeight)
{
    CardStackParams p{.strip = 40, .aspect = 1.5, .openIndex = 0, .cardHeight = std::nullopt};
    // Card height is width over aspect, 300 / 1.5 = 200. The single card is also the last, so
    // being open adds nothing.
    EXPECT_EQ(cardStackSize(p, {300, std::nullopt}, 1), QSizeF(300, 200));
    // An open width falls back to 420, even with no cards; one card at that width is 420 / 1.5 =
    // 280 high.
    EXPECT_EQ(cardStackSize(p, Proposal::unspecified(), 0), QSizeF(420, 0));
    EXPECT_EQ(cardStackSize(p, Proposal::unspecified(), 1), QSizeF(420, 280));
    const auto placed = cardStackPlace(p, QRectF(10, 20, 300, 500), 2);
    EXPECT_EQ(placed[1].origin, QPointF(10, 20 + 40 + 200 + 12 - 40));
    EXPECT_EQ(placed[1].proposal, (Proposal{300.0, 200.0}));
}

// ---- Columns

TEST(Columns, SideBySideOrStacked)
{
    ColumnsParams p{.side = ColumnsParams::Side::leading, .sideMin = 240, .sideMax = 320, .sideShare = 0.3,
                    .minMain = 400, .spacing = 16, .stackSpacing = 12};
    auto w = columnsWidths(p, 1000);
    // The side column takes its share, 0.3 × 1000 = 300, which lies within 240 to 320. The main
    // column gets what is left after the gap: 1000 − 300 − 16 = 684.
    EXPECT_EQ(w.side, 300);
    EXPECT_EQ(w.main, 684);
    EXPECT_TRUE(w.sideBySide);
    w = columnsWidths(p, 600);
    // 0.3 × 600 = 180 is raised to the minimum of 240. That leaves 344 for the main column, under
    // its minimum of 400, so the columns stack.
    EXPECT_EQ(w.side, 240);
    EXPECT_EQ(w.main, 344);
    EXPECT_FALSE(w.sideBySide);

    const std::vector<Measure> items{flexible(100), flexible(150), flexible(999)};
    // Side by side, the height is the taller of the first two children. The third child's 999 must
    // not show up in either size.
    EXPECT_EQ(columnsSize(p, {1000, std::nullopt}, items), QSizeF(1000, 150));
    EXPECT_EQ(columnsSize(p, {600, std::nullopt}, items), QSizeF(600, 100 + 12 + 150));

    auto placed = columnsPlace(p, QRectF(0, 0, 1000, 400), items);
    ASSERT_EQ(placed.size(), 2u);  // the third child is not placed
    EXPECT_EQ(placed[0].proposal, (Proposal{300.0, std::nullopt}));
    EXPECT_EQ(placed[1].origin, QPointF(316, 0));
    placed = columnsPlace(p, QRectF(0, 0, 600, 400), items);
    EXPECT_EQ(placed[1].origin, QPointF(0, 112));
    // Once stacked, each child gets the full width; the 240 and 344 computed for columns no longer
    // apply.
    EXPECT_EQ(placed[1].proposal, (Proposal{600.0, std::nullopt}));
}

TEST(Columns, TrailingSideMatchedHeightsAndOpenWidth)
{
    ColumnsParams p{.side = ColumnsParams::Side::trailing, .sideMin = 240, .sideMax = 320, .sideShare = 0.3,
                    .minMain = 400, .spacing = 16, .stackSpacing = 12, .matchHeights = true};
    const std::vector<Measure> items{flexible(100), flexible(150)};
    const auto placed = columnsPlace(p, QRectF(0, 0, 1000, 400), items);
    // Matched heights hand both columns the height of the bounds, 400, in place of an open one.
    EXPECT_EQ(placed[0].proposal, (Proposal{684.0, 400.0}));  // the main column comes first
    EXPECT_EQ(placed[1].origin.x(), 700);
    const QSizeF open = columnsSize(p, Proposal::unspecified(), items);
    EXPECT_EQ(open.width(), 320 + 16 + 600);
    // The width reported for an open proposal must lead back to the arrangement it was computed
    // for. At 936 the side takes 280.8 and the main column keeps 639.2, well over 400.
    EXPECT_TRUE(columnsWidths(p, open.width()).sideBySide);
    EXPECT_EQ(columnsSize(p, {500, std::nullopt}, {}), QSizeF(500, 0));
    // A lone child has no neighbour, so neither a gap nor a second height is added.
    EXPECT_EQ(columnsSize(p, {500, std::nullopt}, {flexible(70)}), QSizeF(500, 70));
}

// ---- LeadRow

TEST(LeadRow, InlineWhenTheFirstChildKeepsItsMinimum)
{
    const LeadRowParams p{.trailingWidths = {90, 60}, .minFirst = 200, .spacing = 8};
    const std::vector<Measure> items{flexible(30), flexible(20), flexible(40)};
    // The first child would keep 400 − 90 − 60 − 2 × 8 = 234, at least its minimum of 200.
    EXPECT_TRUE(leadRowFitsInline(p, 400, 3));
    const auto placed = leadRowPlace(p, QRectF(0, 0, 400, 40), items);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0].proposal, (Proposal{234.0, 40.0}));
    // Later children follow at 234 + 8 = 242 and 242 + 90 + 8 = 340.
    EXPECT_EQ(placed[1].origin.x(), 242);
    EXPECT_EQ(placed[2].origin.x(), 340);
    EXPECT_EQ(leadRowSize(p, {400, std::nullopt}, items), QSizeF(400, 40));
}

TEST(LeadRow, StacksTheTrailingChildrenOnASecondLine)
{
    const LeadRowParams p{.trailingWidths = {90, 60}, .minFirst = 200, .spacing = 8};
    const std::vector<Measure> items{flexible(30), flexible(20), flexible(40)};
    EXPECT_FALSE(leadRowFitsInline(p, 300, 3));
    // At 300 the first child would be left with 134, so the others move to a second line. There
    // the first trailing child gives up its own 90 and fills the room: 300 − 60 − 8 = 232.
    EXPECT_EQ(leadRowStackedWidths(p, 300, 3), (std::vector<double>{232, 60}));
    EXPECT_EQ(leadRowSize(p, {300, std::nullopt}, items), QSizeF(300, 30 + 8 + 40));
    const auto placed = leadRowPlace(p, QRectF(0, 0, 300, 78), items);
    EXPECT_EQ(placed[0].proposal, (Proposal{300.0, 30.0}));
    // The second line starts below the first child's own 30 plus the gap of 8.
    EXPECT_EQ(placed[1].origin, QPointF(0, 38));
    EXPECT_EQ(placed[2].origin, QPointF(240, 38));
    // Very narrow: the first trailing child keeps 80 and the line overflows.
    EXPECT_EQ(leadRowStackedWidths(p, 100, 3), (std::vector<double>{80, 60}));
}

TEST(LeadRow, SingleChildAndEdgeCounts)
{
    const LeadRowParams p{.trailingWidths = {90, 60}, .minFirst = 200, .spacing = 8};
    EXPECT_EQ(leadRowSize(p, {300, std::nullopt}, {flexible(30)}), QSizeF(300, 30));
    // The minimum of 200 only decides whether to stack. With nothing to stack, the child simply
    // takes the 100 offered.
    EXPECT_EQ(leadRowSize(p, {100, std::nullopt}, {flexible(30)}), QSizeF(100, 30));
    EXPECT_EQ(leadRowPlace(p, QRectF(0, 0, 100, 30), {flexible(30)})[0].proposal, (Proposal{100.0, 30.0}));
    EXPECT_EQ(leadRowSize(p, Proposal::unspecified(), {}), QSizeF(0, 0));
    // A fourth child has no width: it is neither measured nor placed.
    const std::vector<Measure> four{flexible(10), flexible(10), flexible(10), flexible(99)};
    // Two trailing widths allow for three children at most, so the list of widths limits how many
    // are placed.
    EXPECT_EQ(leadRowPlace(p, QRectF(0, 0, 700, 10), four).size(), 3u);
    EXPECT_EQ(leadRowSize(p, Proposal::unspecified(), four).width(), 700);
}

// ---- FoldingRow

TEST(FoldingRow, ARowWhileItFitsElseAColumnBothCentred)
{
    const FoldingRowParams p{.spacing = 8};
    const std::vector<Measure> items{fixed(120, 30), fixed(100, 30), fixed(80, 24)};
    // 120 + 100 + 80 and two gaps: 316 wide.
    EXPECT_TRUE(foldingRowFitsInline(p, 316, {QSizeF(120, 30), QSizeF(100, 30), QSizeF(80, 24)}));
    // The limit is inclusive: 316 fits exactly and one pixel less folds the row.
    EXPECT_FALSE(foldingRowFitsInline(p, 315, {QSizeF(120, 30), QSizeF(100, 30), QSizeF(80, 24)}));

    EXPECT_EQ(foldingRowSize(p, {400, std::nullopt}, items), QSizeF(400, 30));
    const auto row = foldingRowPlace(p, QRectF(0, 0, 400, 30), items);
    ASSERT_EQ(row.size(), 3u);
    // The row is centred as a block, (400 − 316) / 2 = 42, and the next children follow at 42 +
    // 120 + 8 = 170 and 170 + 100 + 8 = 278.
    EXPECT_EQ(row[0].origin, QPointF(42, 0));
    EXPECT_EQ(row[1].origin, QPointF(170, 0));
    EXPECT_EQ(row[2].origin, QPointF(278, 3));  // centred on the row's height
    EXPECT_EQ(row[2].proposal, (Proposal{80.0, 24.0}));

    EXPECT_EQ(foldingRowSize(p, {300, std::nullopt}, items), QSizeF(300, 30 + 30 + 24 + 16));
    const auto column = foldingRowPlace(p, QRectF(0, 0, 300, 100), items);
    ASSERT_EQ(column.size(), 3u);
    // In the column each child is centred by itself, (300 − 120) / 2 = 90 for the first, so the x
    // positions differ.
    EXPECT_EQ(column[0].origin, QPointF(90, 0));
    EXPECT_EQ(column[1].origin, QPointF(100, 38));
    EXPECT_EQ(column[2].origin, QPointF(110, 76));
    // Narrower than a child: it takes the width.
    EXPECT_EQ(foldingRowPlace(p, QRectF(0, 0, 90, 100), items)[0].proposal, (Proposal{90.0, 30.0}));

    EXPECT_EQ(foldingRowSize(p, Proposal::unspecified(), items), QSizeF(316, 30));
    EXPECT_EQ(foldingRowSize(p, Proposal::unspecified(), {}), QSizeF(0, 0));
}

// ---- FitHeight

TEST(FitHeight, ClampsTheContentHeight)
{
    const FitHeightParams p{.minHeight = 120, .maxHeight = 600};
    const struct { double content, reported; } cases[] = {{80, 120}, {400, 400}, {900, 600}};
    for (const auto& c : cases)
        EXPECT_EQ(fitHeightSize(p, {500, std::nullopt}, {fixed(300, c.content)}), QSizeF(500, c.reported));
    EXPECT_EQ(fitHeightSize(p, Proposal::unspecified(), {fixed(300, 80)}), QSizeF(300, 120));
    // Without a child the minimum height does not apply and the proposed width is dropped too.
    EXPECT_EQ(fitHeightSize(p, {500, std::nullopt}, {}), QSizeF(0, 0));
    // Placing uses the bounds as they are: the child gets 250 although it would be 900 high. Only
    // the first child is placed.
    const auto placed = fitHeightPlace(p, QRectF(3, 4, 500, 250), {fixed(300, 900), fixed(1, 1)});
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].proposal, (Proposal{500.0, 250.0}));
}

// ---- scheduleWindow

TEST(ScheduleWindow, SixRowsAroundTheCurrentOne)
{
    QList<int> rows;
    // Each row's value equals its position, so the expected lists below can be read as positions
    // too.
    for (int i = 0; i < 24; ++i) rows.append(i);
    const auto range = [](int from) { return QList<int>{from, from + 1, from + 2, from + 3, from + 4, from + 5}; };
    // The window starts two rows before the current one, held between 0 and 24 − 6 = 18: row 10
    // gives 8, and row 22 gives 20, cut to 18. Without a current row the last six are shown.
    const struct { std::optional<qsizetype> current; int first; } cases[] = {
        {0, 0}, {1, 0}, {2, 0}, {10, 8}, {22, 18}, {23, 18}, {std::nullopt, 18}};
    for (const auto& c : cases) EXPECT_EQ(scheduleWindow(rows, c.current), range(c.first));
    // With seven rows the last possible start is 1, so row 6 gives 4 and is cut to 1.
    EXPECT_EQ(scheduleWindow(rows.mid(0, 7), qsizetype(6)), (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(scheduleWindow(rows.mid(0, 6), qsizetype(5)), rows.mid(0, 6));
    EXPECT_EQ(scheduleWindow(QList<int>{}, std::nullopt), QList<int>{});
    // Kept where the user sees it, wherever the current row moves, while six rows are left from it.
    const struct { std::optional<qsizetype> current; std::optional<qsizetype> kept; qsizetype start; } kept[] = {
        {5, 0, 0}, {12, 3, 3}, {std::nullopt, 8, 8}, {4, 18, 18}, {4, 19, 2}, {4, -1, 2}};
    // A kept start holds from 0 to 18. At 19 only five rows would be left, and −1 is outside the
    // list, so both fall back to the current row 4 and start at 2.
    for (const auto& c : kept) EXPECT_EQ(scheduleWindowStart(rows, c.current, c.kept), c.start) << c.kept.value_or(-9);
    EXPECT_EQ(scheduleWindow(rows, qsizetype(12), qsizetype(3)), range(3));
    // Six rows fill the window exactly, so the start is 0 and the kept 3 is ignored.
    EXPECT_EQ(scheduleWindowStart(rows.mid(0, 6), qsizetype(5), qsizetype(3)), 0);
}

}  // namespace layoutGeometryTest

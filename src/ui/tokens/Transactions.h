#pragma once

// The layout sizes of the transactions area.

#include "ui/layout/LayoutGeometry.h"
#include "ui/tokens/Kit.h"

namespace pennrook::ui::DesignTokens {

namespace categoryDonut {
inline constexpr double innerRatio = 0.66;
inline constexpr double angularInset = 3.5;
inline constexpr double cornerRadius = 14;
inline constexpr double pillRoom = 44;           // around the ring, for the names outside it
inline constexpr double holeShare = 0.86;        // of the hole the centre texts may use
inline constexpr double centreSpacing = spacing::xxs;
inline constexpr double captionTracking = 0.3;
inline constexpr double captionMinimumScale = 0.7;
inline constexpr double amountMinimumScale = 0.45;
}  // namespace categoryDonut

namespace transactions {
inline constexpr double defaultWidth = 356;
inline constexpr double futureOpacity = 0.35;
inline constexpr double outlineWidth = 1.5;
inline constexpr double heatmapCellLeastRadius = radius::xxs;  // a heat-map cell's corner is never below it
inline constexpr double chartTilePadding = 16;
inline constexpr int detailLineSlack = 2;       // under a clamped text's lines, for rounding
inline constexpr double detailTextSlack = 4;    // beside a short text kept on one line
inline constexpr double detailTextMaxWidth = 280;
inline constexpr int undoButtonHeight = 32;
inline constexpr int billedButtonHeight = 24;
inline constexpr int choiceMinHeight = 54;
inline constexpr int detailEmptyHeight = 160;
inline constexpr int capsuleSeparatorWidth = 5;
inline constexpr int capsuleSeparatorHeight = 16;
inline constexpr int filterDotSide = 7;
inline constexpr int chartEmptyMinHeight = 220;
inline constexpr int historyHeaderMinHeight = 34;
inline constexpr int biggestCategoryHeight = 42;
inline constexpr int headlineRowHeight = 30;
// The billed-or-not pill of a card transaction: its text and a chevron on a tint of its colour.
inline constexpr double billingPillPadding = 9;
inline constexpr double billingPillGap = spacing::xs;
inline constexpr double billingPillTextSize = typeSize::footnote;
inline constexpr double billingPillChevronSize = 8.5;
inline constexpr double billingPillTintOpacity = 0.14;
inline constexpr double billingPillChevronOpacity = 0.7;
// A payback choice: the paying card's face (or cash), the title over its meta line, a chevron.
inline constexpr int choiceNaturalWidth = 400;
inline constexpr double choicePadding = spacing::xl;
inline constexpr double choiceFaceWidth = 38;
inline constexpr double choiceCashHeight = 24;
inline constexpr double choiceCashRadius = 5;
inline constexpr double choiceCashSymbolSize = 13.5;
inline constexpr double choiceChevronSize = 11;
inline constexpr double choiceTextGap = spacing::l;
inline constexpr double choiceChevronGap = spacing::m;
inline constexpr double heroTileSide = 40;     // the category's symbol over a transaction's amount
inline constexpr double heroTileRadius = 12;
inline constexpr double sourceTileSide = 26;   // where a captured transaction came from
inline constexpr double sourceTileRadius = 7;
inline constexpr double changeButtonRadius = 14;  // the summary's comparison with the period before
inline constexpr double currencyHeaderSize = 15;   // the heading over the totals by currency
inline constexpr double figureValueSize = 16;      // a summary figure's value under its title
inline constexpr double chartTitleSize = 15;       // the income and expense chart's title
inline constexpr double headlineAmountSize = 19;   // a headline row's amount
// The page's row of two cards: the card column leading, 20 apart side by side and 18 stacked.
inline constexpr geometry::ColumnsParams pageRow{geometry::ColumnsParams::Side::leading, 350, 420, 0.43, 380,
                                                spacing::xxl, pageFrame::contentSpacing, false};
}  // namespace transactions

namespace transactionsHistoryList {
inline constexpr int headingHeight = 30;
inline constexpr int dayRowHeight = 54;
inline constexpr int dayShowAllHeight = 30;
inline constexpr int showAllDaysHeight = 46;
inline constexpr int headerHeight = 56;
inline constexpr int categoryRowHeight = 52;
inline constexpr int categoryShowAllHeight = 36;
inline constexpr int emptyHeight = 120;
inline constexpr double inset = 14;  // the card's side padding
inline constexpr double tile = 32;
inline constexpr double spacing = spacing::l;
inline constexpr double rowIndent = 44;
inline constexpr double avatar = 18;
inline constexpr double chevronWidth = 12;
inline constexpr double barMin = 40;
inline constexpr double barMax = 120;
inline constexpr double amountMin = 96;
inline constexpr double notCountedOpacity = 0.55;
inline constexpr double ownerInitialSize = 9;  // the initial of who made a shared transaction
}  // namespace transactionsHistoryList

}  // namespace pennrook::ui::DesignTokens

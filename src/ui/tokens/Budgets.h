#pragma once

// The layout sizes of the budgets area.

#include "ui/tokens/Kit.h"

namespace pennrook::ui::DesignTokens {

namespace budgets {
inline constexpr double detailRowInset = 14;
inline constexpr double detailLineInset = 44;
inline constexpr double subcategoryRowMinHeight = 54;
inline constexpr double shareBadgeHeight = 22;
inline constexpr double shareBadgeMinWidth = 34;
inline constexpr double budgetArcStub = 0.005;
inline constexpr double budgetPillFont = 13.5;
inline constexpr double budgetPillSide = 9;
inline constexpr double budgetPillTop = 3;
inline constexpr double budgetCaptionSize = 13;
inline constexpr int compactHeaderBelow = 760;
inline constexpr double budgetTileSide = 16;
inline constexpr double budgetTileTop = 14;
inline constexpr double budgetRingSize = 52;
inline constexpr double budgetRingLine = 5;
inline constexpr double budgetTileMinWidth = 180;
inline constexpr double summaryGaugeSize = 170;
inline constexpr double summaryGaugeLine = 14;
inline constexpr double trendChartHeight = 150;
inline constexpr double trendDashOn = 4;
inline constexpr double trendDashOff = 3;
inline constexpr double trendLineWidth = 1.5;
inline constexpr double setBudgetFieldWidth = 128;
inline constexpr double setBudgetFieldHeight = 30;
inline constexpr double setBudgetFieldRadius = 10;
inline constexpr int noticeSpacing = 9;         // the over-budget notice's symbol and text
inline constexpr double noticeSymbolSize = 13.5;
inline constexpr int emptyMinHeight = 420;
inline constexpr int emptyBodyMaxWidth = 380;
inline constexpr int emptyLabelMinHeight = 70;
inline constexpr int trendHeadingSpacing = 3;
inline constexpr int setBudgetRowMinHeight = 50;
inline constexpr double changeSymbolSize = 10;  // the arrow before a month's change
inline constexpr double changeSymbolGap = spacing::xxs;
inline constexpr double ringSymbolSize = 17;    // a category's symbol inside its ring
inline constexpr double emptyTileSide = 56;
inline constexpr double emptyTileRadius = 16;
inline constexpr double daysBarThickness = spacing::xs;  // the month's days gone by
inline constexpr double noticeTintOpacity = 0.12;
// A category's row in the month: its symbol tile, the amounts and a chevron that opens its entries.
inline constexpr double rowTileSide = 32;
inline constexpr double rowTileRadius = 9;
inline constexpr double rowChevronWidth = 12;
inline constexpr double rowChevronSize = 10.5;
inline constexpr double tileNameSize = 15;     // a category tile's name
inline constexpr double tilePercentSize = 22;  // the share of the budget spent, beside the ring
inline constexpr double statValueSize = 16;    // a category month's figures under their labels
inline constexpr double trendBarRadius = 5;  // the bars of a category's trend
}  // namespace budgets

}  // namespace pennrook::ui::DesignTokens

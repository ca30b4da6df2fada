#pragma once

// The layout sizes of the bills area: the page and its overview, the bill cards, rows and the bill's
// sheets.

#include "ui/layout/LayoutGeometry.h"
#include "ui/tokens/Kit.h"

namespace pennrook::ui::DesignTokens {

namespace bills {
inline constexpr int nameSpacing = 5;         // a bill's name and the marks beside it
inline constexpr int figureSpacing = 3;       // the amount over its due line
inline constexpr int overviewSpacing = 7;     // the overview's figures under their caption
inline constexpr int headerMinHeight = 34;
inline constexpr int noMatchMinHeight = 44;   // the tile saying that no bill matches
inline constexpr double glassMenuSize = 34;
inline constexpr double calendarCompactColumn = 46;  // narrower day columns count on the badge
inline constexpr double calendarGap = 6;
inline constexpr double cardStrip = 56;       // a bill card's visible strip in the stack, before scaling
inline constexpr double emptyTilePadding = 18;  // the tile of a page without bills
inline constexpr double rowDividerInset = 60;    // a list's dividers start after the row's face
inline constexpr double categoryTileSide = 34;   // a category's symbol before its bills
inline constexpr double categoryTileRadius = 10;
inline constexpr double categoryDividerInset = 44;
inline constexpr double cardEntryTileSide = 40;  // an entry's symbol on a bill card's strip
inline constexpr double cardEntryTileRadius = 11;
inline constexpr double overflowPillTextSize = 9.5;               // a calendar day's "+n" pill
inline constexpr double calendarWeekdaySize = typeSize::caption2;  // the calendar's weekday row
inline constexpr double calendarDaySize = typeSize::caption;       // a calendar day's number
inline constexpr double badgeTextSize = typeSize::caption2;        // a bill card's due badge
// The page's row of two cards: the bills list leading, 20 apart side by side and 14 stacked.
inline constexpr geometry::ColumnsParams pageRow{geometry::ColumnsParams::Side::leading, 330, 440, 0.44, 380,
                                                spacing::xxl, spacing::block, false};
inline constexpr double calendarCellRadius = 11;  // a day of the overview's calendar
}  // namespace bills

namespace billDetail {
inline constexpr int padding = 18;
inline constexpr int blockSpacing = 18;
inline constexpr int historyRowVerticalPadding = 9;
inline constexpr int emptyHistoryHeight = 120;  // the room an empty history keeps
inline constexpr int lineSlack = 2;             // beside the lines of a clamped text, for rounding
}  // namespace billDetail

namespace billForm {
inline constexpr double cardThumbWidth = cardToken::thumbWidth;  // as wide as in the other forms' card tokens
}  // namespace billForm

}  // namespace pennrook::ui::DesignTokens

#pragma once

// The layout sizes of the loans area.

#include "ui/layout/LayoutGeometry.h"
#include "ui/tokens/Kit.h"

namespace pennrook::ui::DesignTokens {

namespace loans {
inline constexpr double monthRowMark = 20;
inline constexpr double monthRowMarkSymbol = 19;
inline constexpr double monthRowInset = 14;
inline constexpr double monthRowVertical = 9;
inline constexpr double monthRowMinHeight = 56;
inline constexpr double monthRowRadius = 12;
inline constexpr double monthRowTitleSize = 14.5;
inline constexpr double monthRowDateSize = 12.5;
inline constexpr double detailFigureSize = 30;
inline constexpr double detailValueSize = 14.5;
inline constexpr double installmentSheetWidth = 520;
inline constexpr double installmentSheetMaxHeight = 700;
inline constexpr double installmentSortButtonSize = 34;
inline constexpr double loanCardSidePadding = 16;
inline constexpr double loanCardVerticalPadding = 14;
inline constexpr double loanCardBarHeight = 6;
inline constexpr double loanCardBorder = 2;
inline constexpr double loanHeaderTitleSize = 22;
inline constexpr double loanHeaderTracking = -0.2;
inline constexpr double loanHeaderMoreSize = 34;
inline constexpr double loanHeaderMenuIconSize = 13;
inline constexpr double loanTokenHeight = 38;
inline constexpr double loanTokenSide = 14;
inline constexpr double loanTokenSymbol = 14;
inline constexpr double loanTokenFieldMin = 48;
inline constexpr double loanTokenTextSize = 14.5;
inline constexpr double loanCardThumbWidth = 26;
inline constexpr double loanPillFontSize = 12.5;
inline constexpr double loanPillPadding = 8;
inline constexpr double loanPillHeight = 22;
inline constexpr double loanPillTint = 0.17;
inline constexpr double showAllFontSize = 13;
inline constexpr double showAllSymbolSize = 10;
inline constexpr double showAllSymbolGap = 4;
inline constexpr double scheduleBadgeSide = 44;
inline constexpr double scheduleBadgeRadius = 12;
inline constexpr double periodRowHeight = 54;
inline constexpr double periodNoteRowHeight = 72;
inline constexpr double periodAddHeight = 46;
inline constexpr double periodSidePadding = 14;
inline constexpr double periodDot = 9;
inline constexpr int rowHeight = 62;
inline constexpr int emptyMinHeight = 360;     // the installments' and the loans' empty pages
inline constexpr int cardLabelMinHeight = 22;
inline constexpr int titleSlack = 2;           // under the two lines a loan's name may take
inline constexpr int mortgageRowVerticalPadding = 11;
inline constexpr double lockTileSide = 28;    // a locked row of the mortgage's schedule
inline constexpr double lockTileRadius = 8;
inline constexpr double monthDividerInset = spacing::block;  // an installment's months
// The line that adds a rate period: a plus in a box drawn a little before the dots' column.
inline constexpr double addPlusBox = 16;
inline constexpr double addPlusSize = 12;
inline constexpr double addPlusOutdent = 3;
inline constexpr double addTextGap = spacing::l;
inline constexpr double loanCardTitleSize = 15;
inline constexpr double scheduleMonthSize = 10;  // a payment date's month over its day in the schedule
inline constexpr double scheduleDaySize = 16;
// The loans and installments pages' row of two cards: the cards leading beside the detail, 20 apart
// side by side and 14 stacked.
inline constexpr geometry::ColumnsParams pageRow{geometry::ColumnsParams::Side::leading, 320, 360, 0.35, 420,
                                                spacing::xxl, spacing::block, false};
// The tiles of a mortgage's and an installment's detail: two to a row while each has 250 points.
inline constexpr geometry::EvenGridParams detailTiles{250, spacing::l, 2, false};
}  // namespace loans

}  // namespace pennrook::ui::DesignTokens

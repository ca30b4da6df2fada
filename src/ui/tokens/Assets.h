#pragma once

// The layout sizes of the assets area.

#include "ui/layout/LayoutGeometry.h"
#include "ui/tokens/Kit.h"

#include <utility>

namespace pennrook::ui::DesignTokens {

namespace assetCardColumn {
inline constexpr double strip = 56;
}  // namespace assetCardColumn

namespace assetDateButton {
inline constexpr double dateHeight = 30;
inline constexpr double dateInset = 12;
inline constexpr double dateSpacing = spacing::s;
inline constexpr double dateSymbolSize = 12;
inline constexpr double dateSymbolOpacity = 0.75;
}  // namespace assetDateButton

namespace assets {
inline constexpr double assetDetailWidth = 560;
inline constexpr double assetDetailMaxHeight = 700;
inline constexpr int assetMissingHeight = 160;
inline constexpr double assetTileSize = 40;
inline constexpr double assetTileRadius = 12;
inline constexpr double assetNameSize = 16;
inline constexpr double assetFormWidth = 560;
inline constexpr double assetFormMaxHeight = 700;
inline constexpr double lotTileSize = 32;
inline constexpr double lotTileRadius = 9;
inline constexpr double lotSidePadding = 16;
inline constexpr double lotAmountGap = 8;
inline constexpr double lotDividerInset = 60;
inline constexpr double rowHeight = 56;
inline constexpr int historyChartHeight = 96;
inline constexpr double historyLineWidth = 2.4;
inline constexpr double historyMarkerSize = 7.5;  // a symbol area of 44 square points
inline constexpr double historyTitleSize = 15;
inline constexpr double historyDateSize = 11.5;
inline constexpr int pickerWidth = 540;
inline constexpr int pickerHeight = 560;
inline constexpr double hitRowHeight = 54;
inline constexpr double hitTileSize = 32;
inline constexpr double hitTileRadius = 9;
inline constexpr double hitInset = spacing::xl;  // the tile from the row's sides
inline constexpr double lotFormWidth = 540;
inline constexpr double lotFormMaxHeight = 700;
inline constexpr double useCurrentSize = 13.5;
inline constexpr int useCurrentHeight = 30;
inline constexpr double navFormWidth = 540;
inline constexpr double navFormMaxHeight = 700;
inline constexpr double navFigureSize = 44;
inline constexpr double navBoxDash = 6;
inline constexpr double navBoxGap = 4;
inline constexpr double navBoxBorder = 1.5;
inline constexpr double navTileSize = 40;
inline constexpr double navTileRadius = 12;
inline constexpr double navBoxTitleSize = 15;
inline constexpr double transferSheetWidth = 540;
inline constexpr double transferSheetMaxHeight = 700;
inline constexpr double transferCaptionSize = 13;
inline constexpr double transferAmountSize = 26;
inline constexpr double transferAmountTracking = -0.4;
inline constexpr double transferIdentityHeight = 38;
inline constexpr double transferBadgeSize = 34;
inline constexpr double transferBadgeRing = 4;
inline constexpr double transferBadgeSymbolSize = 13;
inline constexpr double transferLineThumbWidth = 30;
inline constexpr double transferAssetTileSize = 22;
inline constexpr double transferAssetTileRadius = 6;
inline constexpr double autoPricedRowRadius = 6;  // the line of the holdings priced on their own
inline constexpr double useCurrentRadius = 8;     // a lot form's "use the current price" button
inline constexpr int shareRowTopPadding = 1;    // the share bar's row, under the caption
inline constexpr int pickerHintSpacing = 30;    // above the hint under the picker's results
inline constexpr int navBlockSpacing = 3;
inline constexpr int navBoxVerticalPadding = 18;
inline constexpr int navSpinnerWidth = 64;
inline constexpr int navSpinnerHeight = 6;
}  // namespace assets

namespace assetPageParts {
inline constexpr double shareBarHeight = 8;
inline constexpr int legendGap = 9;
// The assets and portfolio pages' row of two cards: the side cards leading, 20 apart side by side
// and 18 stacked.
inline constexpr geometry::ColumnsParams pageRow{geometry::ColumnsParams::Side::leading, 320, 420, 0.43, 340,
                                                spacing::xxl, 18, false};
}  // namespace assetPageParts

namespace assetsPage {
inline constexpr double sideStrip = 48;
inline constexpr double sideCardHeight = 150;
inline constexpr double mainCardHeight = 176;
inline constexpr int emptyMinHeight = 420;
inline constexpr int topRows = 3;
// The summary card.
inline constexpr double summaryFigure = 30;
inline constexpr double summaryText = 13;
inline constexpr int summaryChangeGap = 4;
inline constexpr double summaryChangeMinScale = 0.85;
inline constexpr int autoPricedGap = 10;
inline constexpr double autoPricedBolt = 11;
inline constexpr double autoPricedLink = 13.5;
inline constexpr double autoPricedChevron = 10;
inline constexpr double autoPricedSpacing = spacing::s;
inline constexpr double autoPricedLinkGap = 3;
inline constexpr double codesSize = typeSize::subheadline;  // the spaced codes of the assets on a tile
}  // namespace assetsPage

namespace portfolioPage {
inline constexpr double sideStrip = 48;
inline constexpr double sideCardHeight = 150;
inline constexpr double mainCardHeight = 180;
inline constexpr int emptyMinHeight = 360;
inline constexpr int topRows = 3;
inline constexpr double headerText = 13;
inline constexpr double refreshSize = 34;
inline constexpr double summaryFigure = 30;
inline constexpr double summaryText = 13;
inline constexpr int gainGap = 4;
}  // namespace portfolioPage

namespace assetCards {
inline constexpr double cornerRadius = 18;
inline constexpr double pressedOpacity = 0.86;
inline constexpr double hoverWash = 0.05;
inline constexpr double quietInk = 0.75;
// The value card.
inline constexpr double valueHeader = 56;
inline constexpr double valueSide = 16;
inline constexpr double valueBottom = 14;
inline constexpr double valueTile = 30;
inline constexpr double valueGap = 10;
inline constexpr double valueMinSpacer = 8;
inline constexpr double valueNameSize = 16;
inline constexpr double valueSubtitleSize = 12.5;
inline constexpr double valueAmountSize = 16.5;
inline constexpr double valueAmountMinScale = 0.7;
inline constexpr double valueBadgeSize = 12.5;
inline constexpr double valueNameSpacing = spacing::xxs;
inline constexpr double valueAmountSpacing = 3;
inline constexpr double valueActionsGap = 10;
inline constexpr double valueActionSpacing = spacing::m;
inline constexpr double valueAmountShare = 0.62;  // the amount column's most of the header
inline constexpr double valueWidth = 340;
inline constexpr double textShadowOpacity = 0.55;
// The darkening over a card picture, top to bottom.
inline constexpr std::pair<double, double> pictureShade[] = {{0, 0.66}, {0.34, 0.42}, {0.62, 0.12}, {1, 0.42}};
// The pill.
inline constexpr double pillTextSize = 12.5;
inline constexpr double pillSide = 7;
inline constexpr double pillHeight = 21;
inline constexpr double pillFillOpacity = 0.35;
// The figures row and note.
inline constexpr double statsSpacing = 26;
inline constexpr double statsLabelSize = 12.5;
inline constexpr double statsValueSize = 15;
inline constexpr double statsValueMinScale = 0.75;
inline constexpr double statsGap = 1;
inline constexpr double noteSize = 12.5;
// The pick card.
inline constexpr double pickHeader = 96;
// The strip of a pick card that shows while the next card covers the rest: the tile, name and
// amount sit inside it so that a stack still reads.
inline constexpr double pickBand = 48;
inline constexpr double pickSide = 14;
inline constexpr double pickBottom = 14;
inline constexpr double pickTile = 28;
inline constexpr double pickGap = 10;
inline constexpr double pickNameSize = 15;
inline constexpr double pickSubtitleSize = 12.5;
inline constexpr double pickAmountSize = 15;
inline constexpr double pickBadgeSize = 12.5;
inline constexpr double pickLineSpacing = 1;
inline constexpr double pickWidth = 300;
// The pick rows.
inline constexpr double rowsSize = 13;
inline constexpr double rowsSpacing = spacing::xs;
inline constexpr double rowsNameInk = 0.82;
inline constexpr double rowsMinSpacer = 8;
}  // namespace assetCards

}  // namespace pennrook::ui::DesignTokens

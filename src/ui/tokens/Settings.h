#pragma once

// The layout sizes of the settings window: its pages, rows and sheets.

#include "ui/tokens/Kit.h"

namespace pennrook::ui::DesignTokens {

namespace autoPrice {
inline constexpr double codeTile = 32;
inline constexpr double priceSize = 14.5;
inline constexpr double changeSize = 12.5;
inline constexpr int priceLineGap = 2;
}  // namespace autoPrice

namespace csvSheet {
inline constexpr double sheetWidth = 600;
inline constexpr double sheetHeight = 700;
}  // namespace csvSheet

namespace settings {
inline constexpr double side = 16;
inline constexpr double tile = 30;
inline constexpr double minHeight = 48;
inline constexpr double checkSize = 13;
inline constexpr double sessionSide = 16;
inline constexpr double vertical = 10;
inline constexpr double sessionTile = 32;
inline constexpr double tileRadius = 9;
inline constexpr double sessionMinHeight = 58;
inline constexpr double spinnerFrame = 30;
inline constexpr double disabledOpacity = 0.45;
inline constexpr int dividerInset = 16;
inline constexpr double linkSidePadding = 6;
inline constexpr double linkSymbolGap = 3;
inline constexpr double linkFontSize = 13.5;
inline constexpr double linkSymbolSize = 10.5;
inline constexpr int sidebarWidth = 236;
inline constexpr int sidebarMaxWidth = 300;
inline constexpr int sidebarRowMinWidth = 216;
inline constexpr int sidebarRowHeight = 32;
inline constexpr double sidebarRowLeading = 8;    // a sidebar row's edge to its tile
inline constexpr double sidebarTileSide = 24;
inline constexpr double sidebarRowRadius = 9;    // a selected or hovered row's highlight
inline constexpr double sidebarTileRadius = 7;
inline constexpr double accentRowRadius = 10;     // the accent choice's row
inline constexpr double linkRadius = 6;           // a text link's focus ring
inline constexpr double sidebarSymbolSize = 12.5;  // the section's symbol on its tile
inline constexpr double sidebarTitleGap = 10;     // the tile to the title
inline constexpr double sidebarRowTrailing = 12;  // the title's room to the row's other edge
// The room of a sidebar row besides its title, for the sidebar's width.
inline constexpr double sidebarRowChrome = sidebarRowLeading + sidebarTileSide + sidebarTitleGap + sidebarRowTrailing;
inline constexpr int supportEditorHeight = 220;
inline constexpr int unreadDotSide = 7;
inline constexpr int textSpacing = 3;       // a row's title and its detail
inline constexpr int rowMinHeight = 56;
inline constexpr int rowVerticalPadding = 9;
inline constexpr int sheetRowSpacing = 5;
inline constexpr int busyBarMaxWidth = 120;
inline constexpr int busyAreaHeight = 160;
inline constexpr int appearanceSpacing = 7;
inline constexpr int themeThumbnailWidth = 112;
inline constexpr int themeThumbnailHeight = 66;
inline constexpr double themeThumbnailRadius = 11;
inline constexpr double themeThumbnailSidebarRadius = 6;  // the little window's sidebar
inline constexpr double themeThumbnailRowRadius = 5;      // and its rows
inline constexpr int csvSheetMinWidth = 500;
inline constexpr int csvSheetMinHeight = 520;
inline constexpr int checkMinSide = 16;
inline constexpr int spinnerWidth = 30;
inline constexpr int partnerBadgeSide = 54;
inline constexpr int joinFieldWidth = 200;
inline constexpr int joinFieldHeight = 40;
inline constexpr int accentRowMinHeight = 52;
inline constexpr int contentMaxWidth = 860;
inline constexpr int windowMinWidth = 860;
inline constexpr int windowMinHeight = 600;
inline constexpr int cardFaceWidth = 46;    // a card's face in the list, or its room
inline constexpr int cardFaceHeight = 29;
inline constexpr double rowTileSide = 32;  // a row's symbol tile, a notice's and a partner fact's
inline constexpr double rowTileRadius = 9;
inline constexpr double partnerSymbolSize = 24;
inline constexpr double joinCodeSize = 18;  // the household code typed to join
}  // namespace settings

namespace dataTransfer {
inline constexpr int tileColumns = 3;
inline constexpr double tileLabelSize = 13;
inline constexpr double tileNumberSize = 20;
inline constexpr double statusSize = 13;
}  // namespace dataTransfer

}  // namespace pennrook::ui::DesignTokens

#pragma once

// The layout sizes of the capture area.

#include "ui/layout/LayoutGeometry.h"
#include "ui/tokens/Kit.h"

namespace pennrook::ui::DesignTokens {

namespace capture {
inline constexpr double entryTileMinHeight = 128;
inline constexpr double dropRadius = 18;
inline constexpr double dropMinHeight = 160;
inline constexpr double badgeTextSize = 12.5;
inline constexpr int shortestMessage = 8;
inline constexpr int longestTextMessage = 280;
inline constexpr int headingMinHeight = 24;     // the inbox's and the automation panel's headings
inline constexpr int emptyMarkWidth = 56;
inline constexpr int emptyMarkHeight = 62;
inline constexpr int emptyTileMinHeight = 300;
inline constexpr int dropTopPadding = 76;       // the drop zone's texts under its symbol
inline constexpr int dropBottomPadding = 18;
inline constexpr int editorMinHeight = 72;
inline constexpr int editorMaxHeight = 140;
inline constexpr double automationTileSide = 32;  // a way in's symbol on the automation panel
inline constexpr double automationTileRadius = 9;
inline constexpr double optionTilePadding = spacing::l;  // the panel's switches on their tiles
// The inbox's row of two cards: the list, then the detail trailing, 20 apart side by side and 18
// stacked, as tall as each other.
inline constexpr geometry::ColumnsParams inboxRow{geometry::ColumnsParams::Side::trailing, 320, 380, 0.4, 380,
                                                 spacing::xxl, pageFrame::contentSpacing, true};
inline constexpr double emptyMarkRadius = 17;  // the empty inbox's green square
inline constexpr double messageBoxRadius = 18;  // the box round the capture sheet's message
}  // namespace capture

}  // namespace pennrook::ui::DesignTokens

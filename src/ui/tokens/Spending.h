#pragma once

// The layout sizes of the spending area.

#include "ui/tokens/Kit.h"

namespace pennrook::ui::DesignTokens {

namespace spending {
inline constexpr double rowInset = 14;
inline constexpr double rowMinHeight = 60;
inline constexpr double entryRowHeight = 54;
inline constexpr double amountColumn = 104;
inline constexpr double chipHeight = 22;
inline constexpr double barHeight = 4;
inline constexpr int comparisonChipHeight = 28;
inline constexpr int comparisonBarsHeight = 20;
inline constexpr int comparisonEmptyPadding = 30;
inline constexpr int moreCardOptionsHeight = 28;
inline constexpr int pencilSide = 22;
// The filter button over the entry form's list: a symbol and a title in the accent colour.
inline constexpr double filterButtonSymbolSize = 13.5;
inline constexpr double filterButtonTextSize = typeSize::callout;
inline constexpr double filterButtonGap = spacing::s;
inline constexpr double filterButtonPadding = spacing::xs;
inline constexpr int filterButtonHeight = 28;
inline constexpr double filterButtonPressedOpacity = 0.7;
// A category's row in the comparison: its symbol tile, the amount over its change chip, a chevron.
inline constexpr double comparisonTileSide = 32;
inline constexpr double comparisonTileRadius = 9;
inline constexpr double comparisonChipSymbolSize = 10;
inline constexpr double comparisonChevronSize = 11;
inline constexpr double pencilSymbolSize = 11.5;  // beside an amount that can be edited
inline constexpr int pencilBox = 16;
}  // namespace spending

}  // namespace pennrook::ui::DesignTokens

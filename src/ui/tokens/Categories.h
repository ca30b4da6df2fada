/*
 * Compile-time sizes for the category screens, grouped in a nested namespace for each screen or
 * shared part, with no functions and no mutable state. Values taken from spacing, typeSize and
 * surfaceCard follow a change to those tokens, while plain literals change only when edited here.
 * Names such as width, maxHeight and spacing recur between groups, so callers need the group's
 * name: with using directives for two such groups, a shared name becomes ambiguous.
 */
#pragma once

// The layout and painting sizes of the category screens: the manager's grid of tiles, the rows of
// the lists, the reorder arrows, the edit sheet, the reorder and subcategory sheets and the
// transactions' category filter (font sizes go through kitFont, so they follow the text-size
// preference).

#include "ui/tokens/Kit.h"

namespace pennrook::ui::DesignTokens {

namespace categories {
namespace manager {
// A count, hence an int. Four columns have three gaps, so equal tiles are (grid width - 3 *
// gridSpacing) / 4 wide.
inline constexpr int columns = 4;
inline constexpr double gridSpacing = ui::DesignTokens::spacing::ml;
inline constexpr double tileSymbol = 40;
inline constexpr double tileSymbolRadius = 12;
inline constexpr double tileSpacing = 9;
inline constexpr double tileLabelSize = ui::DesignTokens::typeSize::body;
// A factor, not a size: at 0.8 a 15-point label would shrink to 12 points at the least.
inline constexpr double tileLabelMinimumScale = 0.8;
inline constexpr double tileLabelPadding = 8;
inline constexpr double tileTopPadding = 14;
inline constexpr double tileBottomPadding = 12;
inline constexpr double tileRadius = 18;
inline constexpr double uncountedOpacity = 0.45;
inline constexpr double badgeInset = 9;
inline constexpr double badgeHeight = 20;
inline constexpr double badgeLockSize = 10;
inline constexpr double badgeTextSize = ui::DesignTokens::typeSize::caption2;
inline constexpr double badgeTextPadding = 7;
inline constexpr double badgeCountPadding = 4;
inline constexpr double addSymbolSize = 18;
inline constexpr double addBorderWidth = 1.5;
// Dash and gap together repeat every 9 units. QPen counts a dash pattern in pen widths, so with a
// pen of addBorderWidth a length of 5 points is 5 / 1.5, about 3.33 in the pattern.
inline constexpr double addDash = 5;
inline constexpr double addGap = 4;
inline constexpr double addBorderOpacity = 0.55;
inline constexpr double reorderButtonSize = 34;
inline constexpr double sectionSpacing = ui::DesignTokens::spacing::m;
inline constexpr double contentSpacing = ui::DesignTokens::spacing::xl;
}  // namespace manager

namespace rows {
inline constexpr double symbol = 32;
// The same 32 and 9 pair as iconTile::rowRadius describes, but written out, so a change in the kit
// does not reach these rows.
inline constexpr double symbolRadius = 9;
inline constexpr double spacing = ui::DesignTokens::spacing::l;
inline constexpr double sidePadding = 16;
inline constexpr double minHeight = 52;
inline constexpr double labelSize = ui::DesignTokens::typeSize::body;
inline constexpr double trailingMinimum = 8;
}  // namespace rows

namespace arrows {
inline constexpr double side = 30;
inline constexpr double spacing = ui::DesignTokens::spacing::xs;
// A 12-point symbol centred in the 30-point side leaves 9 points around it.
inline constexpr double symbolSize = 12;
inline constexpr double disabledOpacity = 0.5;
}  // namespace arrows

namespace editSheet {
inline constexpr double width = 560;
inline constexpr double maxHeight = 720;
inline constexpr double previewSide = 72;
inline constexpr double previewRadius = 20;
inline constexpr double previewSymbol = 30;
inline constexpr double previewFillOpacity = 0.16;
inline constexpr double nameMaxWidth = 260;
inline constexpr double swatchSpacing = ui::DesignTokens::spacing::l;
inline constexpr double swatch = 30;
// Larger than the swatch so that a ring has room: centred, 38 around 30 leaves 4 points on each
// side. Raise both together to keep that room.
inline constexpr double swatchFrame = 38;
inline constexpr double swatchRingMargin = 3.5;
inline constexpr double swatchRing = 2;
inline constexpr double searchHeight = 40;
inline constexpr double searchPadding = 14;
inline constexpr double searchSpacing = ui::DesignTokens::spacing::m;
inline constexpr double searchRadius = 14;
inline constexpr double searchSymbol = 13;
inline constexpr double searchTextSize = ui::DesignTokens::typeSize::body;
// Eight equal columns have seven gaps, so another column or a wider gap narrows the cells, while
// cellHeight is set separately.
inline constexpr int gridColumns = 8;
inline constexpr double gridSpacing = ui::DesignTokens::spacing::m;
inline constexpr double cellHeight = 48;
inline constexpr double cellRadius = 12;
inline constexpr double cellSymbol = 16;
inline constexpr double cellSelectedFillOpacity = 0.22;
inline constexpr double cellBorder = 1.5;
inline constexpr double hintPadding = 20;
}  // namespace editSheet

namespace sheets {
inline constexpr double reorderWidth = 460;
inline constexpr double reorderMaxHeight = 620;
inline constexpr double subcategoryWidth = 480;
inline constexpr double subcategoryMaxHeight = 600;
inline constexpr double hintPadding = 18;
}  // namespace sheets

namespace filter {
inline constexpr double width = 520;
inline constexpr double maxHeight = 640;
inline constexpr double captionSize = ui::DesignTokens::typeSize::subheadline;
inline constexpr double figureSize = 19;
inline constexpr double resetSize = ui::DesignTokens::typeSize::callout;
inline constexpr double resetDisabledOpacity = 0.4;
inline constexpr double resetRadius = 6;
inline constexpr double cardPaddingX = 14;
inline constexpr double cardPaddingY = 12;
// Tied to the surface card's token, unlike the literal radii elsewhere in these groups.
inline constexpr double cardRadius = ui::DesignTokens::surfaceCard::radius;
inline constexpr double rowMinHeight = 54;
inline constexpr double rowPadding = 9;
// Set apart from manager::uncountedOpacity, which is 0.45, so changing one leaves the other alone.
inline constexpr double uncountedSymbolOpacity = 0.5;
inline constexpr double emptyPadding = 24;
}  // namespace filter

}  // namespace categories

}  // namespace pennrook::ui::DesignTokens

/*
 * Compile-time constants, inline so that every source including them shares one definition, give
 * the statistics area its sizes and opacities; nearly all are plain numbers, and one follows the
 * shared spacing scale.
 */
#pragma once

// The layout sizes of the statistics area.

#include "ui/tokens/Kit.h"

namespace pennrook::ui::DesignTokens {

namespace statistics {
// Equal to statsTilePadding at 16 but defined separately, so changing one leaves the other as it
// was.
inline constexpr double statsPageTilePadding = 16;
inline constexpr int statsEmptyHeight = 420;
inline constexpr double statsTopRowMinFirst = 400;
inline constexpr double statsSavingsWidth = 360;
// Stays below statsSavingsWidth, here 320 against 360, or the narrow width would save no room.
inline constexpr double statsSavingsNarrowWidth = 320;
inline constexpr double statsAdminWidth = 250;
inline constexpr double statsTilePadding = 16;
inline constexpr int statsRowPadding = 9;
inline constexpr int statsInsightPadding = 10;
inline constexpr int statsCapsuleHeight = 20;
inline constexpr int statsRowReach = 8;
inline constexpr double statsTrendLineWidth = 2.5;
inline constexpr double statsDimmedBar = 0.4;
inline constexpr double statsDimmedPoint = 0.45;
inline constexpr int statsPlotHeight = 220;
inline constexpr int statsChipDot = 8;
inline constexpr double statsPositionInsetStart = 6;
inline constexpr double statsPositionInsetEnd = 12;
inline constexpr int legendSwatchWidth = 18;
inline constexpr int legendInnerSpacing = 11;
inline constexpr double bucketTileSide = 26;  // a bucket's symbol in the distribution
// Under half of bucketTileSide, 7 against 13, so the tile keeps straight edges between its
// corners.
inline constexpr double bucketTileRadius = 7;
// Taken from the spacing scale, so a change to that step in Kit.h also changes this bar's
// thickness.
inline constexpr double bucketBarThickness = spacing::xs;
inline constexpr double amountSize = 18;  // a section's amount under its caption
}  // namespace statistics

}  // namespace pennrook::ui::DesignTokens

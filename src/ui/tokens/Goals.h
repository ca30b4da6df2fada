#pragma once

// The layout sizes of the goals area.

#include "ui/tokens/Kit.h"

namespace pennrook::ui::DesignTokens {

namespace goals {
inline constexpr double goalDetailWidth = 540;
inline constexpr double goalDetailMaxHeight = 720;
inline constexpr double goalFormWidth = 540;
inline constexpr double goalFormMaxHeight = 700;
inline constexpr double historyTileSize = 32;
inline constexpr double historyTileRadius = 9;
inline constexpr double historySidePadding = 16;
inline constexpr double historyDividerInset = 60;
inline constexpr double height = 56;
inline constexpr double goalMoneySheetWidth = 520;
inline constexpr double goalMoneySheetMaxHeight = 700;
inline constexpr double goalCardPadding = 16;
inline constexpr double goalCardMinHeight = 150;
inline constexpr double newGoalTileMinHeight = 120;
inline constexpr double goalsGridMinItemWidth = 280;
inline constexpr double goalsSummaryFigure = 30;
inline constexpr int goalsEmptyMinHeight = 420;
inline constexpr int sourceSpacing = 5;             // a goal's source symbol and name
inline constexpr double detailTileSide = 52;   // the target over a goal's figures
inline constexpr double detailTileRadius = 15;
inline constexpr double estimateTileSide = 34;  // the estimate's trend symbol
inline constexpr double estimateTileRadius = 10;
inline constexpr double barThickness = spacing::m;  // a goal's and the summary's progress
}  // namespace goals

}  // namespace pennrook::ui::DesignTokens

#pragma once

// The layout sizes of the rewards area.

#include "ui/tokens/Kit.h"

namespace pennrook::ui::DesignTokens {

namespace rewards {
inline constexpr double badgeCornerShare = 0.28;
inline constexpr double badgeFillOpacity = 0.16;
inline constexpr double badgeSidePadding = 2;
inline constexpr double badgeMinimumScale = 0.6;
inline constexpr double balanceFieldWidth = 112;
inline constexpr double balanceFieldHeight = 30;
inline constexpr double programRowHeight = 54;
inline constexpr double programDeleteSide = 24;
inline constexpr double redeemAmountSize = 44;
inline constexpr double redeemProgramBadgeSize = 22;
inline constexpr double redeemResultSize = 16.5;
inline constexpr double historyRowHeight = 54;
inline constexpr double historyTrashSide = 26;
inline constexpr double rewardChipWidth = 170;
inline constexpr double rewardChipHeight = 22;
inline constexpr double rewardChipPadding = 8;
inline constexpr double rewardFiguresWidth = 104;
inline constexpr double rewardThumbWidth = 54;
inline constexpr double waiverBarHeight = 4;
inline constexpr double summaryRowOpenWidth = 900;
inline constexpr int balanceRowMinHeight = 52;   // a balance's row, and a note on a sheet
inline constexpr int noteMinHeight = 52;
inline constexpr int milesHeaderMinHeight = 58;  // a card over its miles programs
inline constexpr int rewardRowMinHeight = 56;
inline constexpr int redeemAmountSpacing = 3;
inline constexpr int chevronWidth = 12;
inline constexpr int chevronHeight = 16;
inline constexpr int barTrailingPadding = 23;   // under the figures column, to the row's chevron
inline constexpr int emptyMinHeight = 420;
inline constexpr double chevronSymbolSize = 11;
inline constexpr double milesChipSymbolSize = 10;  // the airplane of a miles chip
inline constexpr double milesChipGap = spacing::xs;
inline constexpr double milesChipTextSize = typeSize::footnote;
inline constexpr double summaryDividerInset = spacing::block;
inline constexpr double redemptionTileSide = 32;
inline constexpr double redemptionTileRadius = 9;
}  // namespace rewards

}  // namespace pennrook::ui::DesignTokens

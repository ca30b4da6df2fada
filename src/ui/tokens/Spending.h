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
}  // namespace spending

}  // namespace pennrook::ui::DesignTokens

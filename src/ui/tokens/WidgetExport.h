#pragma once

// The layout sizes of the widgets page of the settings: its preview board and its steps.

#include "ui/tokens/Kit.h"

namespace pennrook::ui::DesignTokens {

namespace widgetExport {
inline constexpr double boardRadius = 22;
inline constexpr double previewTileRadius = 22;
inline constexpr double previewSmallSide = 150;  // a small widget on the preview board
inline constexpr double boardPadding = 18;
inline constexpr int stepBadgeSide = 24;
inline constexpr int stepMinHeight = 52;
inline constexpr double stepNumberSize = typeSize::subheadline;  // a step's number in its disc
}  // namespace widgetExport

}  // namespace pennrook::ui::DesignTokens

#pragma once

// The layout sizes of the tray area.

#include "ui/tokens/Kit.h"

namespace pennrook::ui::DesignTokens {

namespace tray {
inline constexpr int width = 320;
inline constexpr int maxWidth = 380;
inline constexpr int inset = 12;
inline constexpr int brandSide = 28;
inline constexpr int addButtonSide = 28;
inline constexpr int hairlineHeight = 3;     // a hairline with its room above and below
inline constexpr int rowHeight = 30;
inline constexpr int rowPadding = 10;       // at each end of an action row
inline constexpr double panelRadius = 16;     // the panel's cards
inline constexpr int shortcutGap = 6;       // between an action's title and its shortcut
inline constexpr int rowSlack = 12;         // the least room an action row keeps to spare
// The room of an action row besides its title and shortcut, for the panel's width.
inline constexpr double rowChrome = 2 * rowPadding + shortcutGap + rowSlack;
inline constexpr int headerSpacing = 9;
inline constexpr int statusMinHeight = 60;
inline constexpr int statusLineSpacing = 3;
inline constexpr double addSymbolSize = 13;
inline constexpr double billDividerInset = 50;  // a due bill's divider starts after its face
}  // namespace tray

}  // namespace pennrook::ui::DesignTokens

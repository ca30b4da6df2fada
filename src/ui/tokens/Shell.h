#pragma once

// The layout sizes of the shell area.

#include "ui/tokens/Kit.h"

namespace pennrook::ui::DesignTokens {

namespace shell {
inline constexpr double rowHeight = 30;
inline constexpr double rowPadding = 10;
inline constexpr double symbolBox = 20;
inline constexpr double spacing = 9;
inline constexpr double selectedOpacity = 0.18;
inline constexpr int lockSymbolSide = 72;
inline constexpr int lockErrorMaxWidth = 420;
inline constexpr int sidebarMinWidth = 210;
inline constexpr int sidebarMaxWidth = 280;
inline constexpr int sidebarWidth = 236;
inline constexpr int avatarSide = 32;
inline constexpr int gearSide = 28;
inline constexpr int footerPadding = 19;
}  // namespace shell

}  // namespace pennrook::ui::DesignTokens

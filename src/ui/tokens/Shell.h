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
inline constexpr double settingsSymbolSize = 15;  // the gear at the sidebar's foot
inline constexpr double rowRadius = 9;            // a sidebar row's selection and hover
inline constexpr double rowSymbolSize = 14.5;
inline constexpr double rowTrailingSymbolSize = 10.5;
inline constexpr double backSymbolSize = 13;  // a way back's chevron
inline constexpr double badgeHeight = 18;     // a sidebar row's count, at least round
inline constexpr double badgePadding = 6;
inline constexpr double badgeGap = 4;
inline constexpr double lockTileRadius = surfaceCard::radius;  // the padlock over the lock screen
inline constexpr double lockTileTintOpacity = 0.16;
inline constexpr double lockSymbolSize = 30;
inline constexpr double lockButtonTextSize = typeSize::callout;  // the lock screen's text buttons
inline constexpr double lockButtonRadius = 6;                     // and the focus ring around them
}  // namespace shell

}  // namespace pennrook::ui::DesignTokens

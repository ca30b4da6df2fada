#pragma once

// The layout sizes of the login area.

#include "ui/tokens/Kit.h"

namespace pennrook::ui::DesignTokens {

namespace login {
inline constexpr double columnWidth = 375;
inline constexpr double padding = 40;
inline constexpr int choiceMinHeight = 64;       // a first step to choose
inline constexpr int buttonHeight = 38;
inline constexpr int firstStepWidth = 520;
inline constexpr int firstStepBottomPadding = 18;
inline constexpr int fieldTextSpacing = 3;
inline constexpr int blockSpacing = 18;
}  // namespace login

}  // namespace pennrook::ui::DesignTokens

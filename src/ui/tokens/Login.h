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
inline constexpr double dividerInset = spacing::xl;  // between the sign-in fields, from both sides
inline constexpr double choiceTileSide = 40;          // a first step's symbol
inline constexpr double choiceTileRadius = 12;
inline constexpr double choiceRadius = spacing::block;
inline constexpr double textButtonRadius = 8;  // a text button's focus ring
inline constexpr double choiceChevronSize = 12;
inline constexpr double choiceChevronInset = spacing::xl;
}  // namespace login

}  // namespace pennrook::ui::DesignTokens

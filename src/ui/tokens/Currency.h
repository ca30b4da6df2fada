/*
 * Compile-time sizes for the currency sheets, the picker and the currency rows, one namespace each
 * and nothing computed at run time. Text sizes and many gaps come from the shared typeSize and
 * spacing tokens, so they move with the rest of the interface, while the literals belong to their
 * own group. Equal literals in two groups are not linked and have to be changed in both places.
 */
#pragma once

// The layout sizes of the currency area.

#include "ui/tokens/Kit.h"

namespace pennrook::ui::DesignTokens {

namespace currencyDetailSheet {
inline constexpr double width = 520;
inline constexpr double maxHeight = 700;
// Width first, then height. The width equals iconSize, so a card picture and an icon take up the
// same 32 points across.
inline constexpr QSizeF cardPicture{32, 21};
inline constexpr double cardRadius = 4;
inline constexpr double iconSize = 32;
inline constexpr double iconRadius = 9;
inline constexpr double iconSymbol = 15;
inline constexpr double iconTint = 0.15;
// The constant shares its name with the token namespace. This compiles because lookup of a name
// before :: ignores variables, so spacing::block still finds the namespace, as do later uses in
// the groups that declare their own spacing.
inline constexpr double spacing = spacing::block;
}  // namespace currencyDetailSheet

namespace currencyHoldingsSheet {
inline constexpr double width = 560;
inline constexpr double maxHeight = 740;
inline constexpr double spacing = spacing::block;
// With cards overlapping so that each covered one shows a strip, n cards need (n - 1) * 50 + 196
// points: three take 296. What must stay readable on a covered card has to fit in these 50 points;
// the 28-point faceTile leaves 22.
inline constexpr double strip = 50;
inline constexpr double cardHeight = 196;
inline constexpr double cardRadius = 18;
inline constexpr double cardSide = 16;
inline constexpr double cardBottom = 14;
inline constexpr double headerSpacing = spacing::ml;
inline constexpr double faceTile = 28;
inline constexpr double nameSize = 15;
inline constexpr double subtitleSize = typeSize::footnote;
inline constexpr double subtitleOpacity = 0.75;
inline constexpr double amountSize = typeSize::headline;
inline constexpr double amountMinimumScale = 0.7;
inline constexpr double itemSize = typeSize::callout;
inline constexpr double itemNameOpacity = 0.86;
inline constexpr double itemSpacing = spacing::xs;
inline constexpr double dividerOpacity = 0.16;
inline constexpr double dividerAbove = 2;
inline constexpr double dividerBelow = 8;
inline constexpr double buttonsAbove = 10;
inline constexpr double buttonSpacing = spacing::m;
inline constexpr double rateLineSize = typeSize::footnote;
inline constexpr double rateLineOpacity = 0.78;
inline constexpr double changeLabelSize = typeSize::body;
inline constexpr double changeMinHeight = 50;
inline constexpr double changeSpacing = spacing::l;
}  // namespace currencyHoldingsSheet

namespace currencyPicker {
// Whole numbers, as QSize holds ints. The search row takes 14 + 36 + 6 = 56 points of the height,
// which leaves 404 for the list, and outer on both sides leaves 352 of the width.
inline constexpr QSize panel{380, 460};
inline constexpr double outer = 14;        // the list's and the search row's side padding
inline constexpr double searchTop = 14;
inline constexpr double searchBottom = 6;
inline constexpr double searchHeight = 36;
inline constexpr double searchInner = 14;
inline constexpr double searchSpacing = 7;
inline constexpr double searchSymbol = 12.5;
inline constexpr double searchText = 14.5;
inline constexpr double headerSize = typeSize::subheadline;
inline constexpr double headerSide = 6;
inline constexpr double headerTop = 12;
inline constexpr double headerBottom = 6;
inline constexpr double cardRadius = 18;
inline constexpr double dividerInset = 56;
inline constexpr double rowPadding = 12;
inline constexpr double rowSpacing = spacing::l;
inline constexpr double rowMinHeight = 50;
inline constexpr double nameSize = typeSize::body;
inline constexpr double codeSize = typeSize::footnote;
inline constexpr double rateSize = typeSize::callout;
inline constexpr double checkSize = 13;
inline constexpr double emptySize = typeSize::body;
inline constexpr double emptyTop = 40;
}  // namespace currencyPicker

namespace currencyRows {
inline constexpr double side = 16;
inline constexpr double spacing = spacing::l;
// The same height as walletRow::minHeight but a separate literal, and side is 16 here against 14
// there.
inline constexpr double minHeight = 54;
inline constexpr double gap = 8;
inline constexpr double lineSpacing = 1;
inline constexpr double titleSize = typeSize::body;
inline constexpr double subtitleSize = typeSize::footnote;
}  // namespace currencyRows

namespace exchangeRateSheet {
// Matches currencyDetailSheet in width and maximum height by value alone.
inline constexpr double width = 520;
inline constexpr double maxHeight = 700;
inline constexpr double valueSize = typeSize::body;
}  // namespace exchangeRateSheet

}  // namespace pennrook::ui::DesignTokens

#pragma once

// The layout sizes of the cards area: the wallet page and its stacks, the card inspector, the card
// forms and the statement import.

#include "ui/layout/LayoutGeometry.h"
#include "ui/tokens/Kit.h"

#include <QtCore/QSizeF>

namespace pennrook::ui::DesignTokens {

namespace wallet {
inline constexpr int smallButtonSide = 28;     // the edit button of a grid card, the hide-figures eye
inline constexpr int swatchSide = 36;
inline constexpr int menuButtonHeight = 46;    // a glass menu with a title and a detail
inline constexpr int glassMenuSide = 34;
inline constexpr int gridDetailWidth = 760;
inline constexpr int gridDetailHeight = 660;
inline constexpr int gridDetailTopPadding = 18;
inline constexpr int emptyTopPadding = 48;
inline constexpr int emptyMaxWidth = 400;
inline constexpr int emptyMinHeight = 420;
inline constexpr int inspectorMinHeight = 720;  // the floor of an inspector beside a tall stack
inline constexpr int rowMinHeight = 54;
inline constexpr int statusDotSide = 6;
inline constexpr int compactStackTopPadding = 3;
inline constexpr int sectionSpacing = 18;
inline constexpr int sectionColumnSpacing = 9;
inline constexpr int summaryRuleHeight = 54;
inline constexpr int summaryHeaderHeight = 20;
inline constexpr int summaryFigureSpacing = 3;
inline constexpr int triangleSide = 18;
inline constexpr int pageDotHeight = 18;       // a dot of the spotlight's page indicator, with its room
inline constexpr double pageDotRadius = 3;     // half the 6-point dot it draws
inline constexpr double tileRadius = 13;
inline constexpr double miniRadius = 8;
inline constexpr double gridMenuSymbolSize = 13;    // the ellipsis on a grid card
inline constexpr double editSymbolSize = 12;        // the pencil of a card's edit button
inline constexpr double hideSymbolSize = 13.5;      // the eye of the hide-figures button
inline constexpr double warningSymbolSize = 13;
inline constexpr double glassMenuSymbolSize = 14;
inline constexpr double firstCardPlusSize = 18;     // the plus in the first card's circle
// A status pill on a card of the wallet: text and an optional symbol on a tint of its colour.
inline constexpr double pillPadding = spacing::m;
inline constexpr double pillHeight = 22;
inline constexpr double pillSymbolSize = 10;
inline constexpr double pillSymbolGap = spacing::xs;
inline constexpr double pillTintOpacity = 0.17;
// A row button of the wallet's panels: a symbol, the title and detail, a trailing chevron.
inline constexpr double rowButtonPadding = spacing::xl;
inline constexpr double rowButtonSymbolWidth = 22;
inline constexpr double rowButtonSymbolSize = 14.5;
inline constexpr double rowButtonTextGap = spacing::l;
inline constexpr double rowButtonChevronSize = 11;
// The dividers between a stack's rows start after the card's thumbnail.
inline constexpr double stackDividerInset = 82;
inline constexpr double stackDividerTrailingInset = spacing::xl;
inline constexpr double lineNameSize = 15;  // a cash wallet's, pay-later's or loan line's name on its card
inline constexpr double bankNameSize = 18;  // a card's bank over its name
// The page's row of two cards: the card stack leading, 20 apart side by side and 14 stacked.
inline constexpr geometry::ColumnsParams pageRow{geometry::ColumnsParams::Side::leading, 360, 420, 0.367, 380,
                                                spacing::xxl, spacing::block, false};
inline constexpr double gridFaceRadius = 13;       // a card's face on its grid tile
inline constexpr double lineFaceRadius = 6;        // and on its line of a stack
inline constexpr double firstCardRadius = 18;      // the dashed outline of the first card's place
inline constexpr double faceCodeBadgeRadius = 7;   // the currency code's outline on a currency card
}  // namespace wallet

namespace cardInspector {
inline constexpr int headerRowHeight = 28;
inline constexpr int searchRowHeight = 38;
inline constexpr int historyMinHeight = 200;
inline constexpr int historyEmptyMinHeight = 60;
inline constexpr int limitTileMinWidth = 300;
inline constexpr int dueTileWidth = 256;
inline constexpr double topUpTileSide = 32;   // the last top-up of a cash wallet
inline constexpr double topUpTileRadius = 9;
inline constexpr double searchTileSide = 20;  // the magnifying glass of the history's search
inline constexpr double searchTileRadius = 6;
inline constexpr double detailsDividerInset = spacing::block;
}  // namespace cardInspector

// A card's history: headings by day or category and the row that shows them all.
namespace cardHistoryList {
inline constexpr double headingHeight = 30;
inline constexpr double headingSize = typeSize::callout;
inline constexpr double showAllHeight = 30;
inline constexpr double groupGap = spacing::block;  // above every heading but the first
inline constexpr double inset = spacing::block;
inline constexpr int rowHeight = 54;
inline constexpr int tallRowHeight = 70;
}  // namespace cardHistoryList

namespace cardForm {
inline constexpr int previewWidth = 290;  // the card as it will look, over the form
inline constexpr int previewHeight = 183;
inline constexpr double faceRadius = 3.5;        // a small card face in a row of the pay-early sheet
inline constexpr double fundingFaceRadius = 3;   // the paying card's face on a transaction form
}  // namespace cardForm

// The currency capsule of the card forms: a badge with the code, the name, a chevron.
namespace currencyMenuLabel {
inline constexpr double spacing = 7;
inline constexpr QSizeF badge{26, 20};
inline constexpr double badgeRadius = 6;
inline constexpr double badgeTint = 0.16;
inline constexpr double badgeText = typeSize::footnote;
inline constexpr double badgeTextSmall = 10;
inline constexpr double badgeMinimumScale = 0.6;
inline constexpr double textSize = typeSize::callout;
inline constexpr double chevronSize = 9.5;
inline constexpr double leading = 4;
inline constexpr double trailing = 9;
inline constexpr double minHeight = 28;
inline constexpr double radius = 8;
}  // namespace currencyMenuLabel

namespace debitTransfer {
inline constexpr double swapCircle = 42;
inline constexpr double swapRing = 5;
inline constexpr double swapSymbolSize = 15;
}  // namespace debitTransfer

namespace cardArtGallery {
inline constexpr int searchHeight = 42;
inline constexpr int gridMinHeight = 420;
inline constexpr double columnGap = 16;
inline constexpr double rowGap = 18;
inline constexpr double faceTop = 4;
inline constexpr double tileRadius = 13;
inline constexpr double selectionRadius = 12;  // the accent ring, half its width inside the tile
}  // namespace cardArtGallery

namespace statementImport {
inline constexpr int dropZoneMinHeight = 230;
inline constexpr int passwordWidth = 220;
inline constexpr int pasteHeight = 170;
inline constexpr int reviewListMinHeight = 360;
inline constexpr int signMinWidth = 16;
inline constexpr int amountFieldWidth = 96;
inline constexpr double idleTileSide = 56;  // the document over the drop zone
inline constexpr double idleTileRadius = 28;
}  // namespace statementImport

// A statement's rows under review: a tick box, the date, the text and the amount.
namespace statementReview {
inline constexpr double sidePadding = 14;
inline constexpr double topPadding = 11;
inline constexpr double spacing = spacing::ml;
inline constexpr double box = 20;
inline constexpr double boxRadius = 6;
inline constexpr double dateWidth = 48;
inline constexpr double amountWidth = 110;
inline constexpr double lineHeight = 20;
inline constexpr double chipGap = 5;
inline constexpr double warningHeight = 17;
inline constexpr double unselectedOpacity = 0.6;
// The editor of one row: tighter than the list's rows.
inline constexpr int editorVerticalPadding = 8;
inline constexpr int editorSpacing = spacing::s;
inline constexpr int editorDateWidth = 78;
inline constexpr int editorChipGap = 3;
}  // namespace statementReview

}  // namespace pennrook::ui::DesignTokens

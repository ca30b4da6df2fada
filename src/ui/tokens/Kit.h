#pragma once

// The layout sizes of the page kit: the page frame, sheets, entry forms and the panels the areas
// share. Same namespace as the colours and the type scale (ui/DesignTokens.h), kept apart so that a
// layout measure changes without rebuilding everything that draws a colour.

#include "ui/DesignTokens.h"

namespace pennrook::ui::DesignTokens {

namespace textStack {
inline constexpr int spacing = 1;  // between a title and the caption under it
}  // namespace textStack

namespace dividerLine {
inline constexpr int thickness = 1;
}  // namespace dividerLine

namespace tile {
inline constexpr double padding = spacing::xl;        // around a tile's content
inline constexpr double radius = surfaceCard::radius;
inline constexpr double listDividerInset = spacing::xl;  // a tile list's dividers, from both sides
}  // namespace tile

namespace iconTile {
inline constexpr double side = 36;
inline constexpr double radius = 10;
// The corners of the other sides a tile is made in, named for where each side serves.
inline constexpr double badgeRadius = 7;     // 26: a capture's source
inline constexpr double compactRadius = 8;   // 28: a console figure's, a tray row's
inline constexpr double rowRadius = 9;       // 32: a row's symbol
inline constexpr double detailRadius = 13;   // 46: a bill's detail card
inline constexpr double checkRadius = 15;    // 30: a round check mark
inline constexpr double sheetRadius = 15;    // 52: a console sheet's header
inline constexpr double emptyRadius = 16;    // 56: an empty state's mark
inline constexpr double alertRadius = 18;    // 64: a warning over a sheet
inline constexpr double tintOpacity = 0.15;
inline constexpr double symbolShare = 0.48;  // of the tile's side
}  // namespace iconTile

namespace statusPill {
inline constexpr double textSize = typeSize::callout;
inline constexpr int sidePadding = 9;
inline constexpr int verticalPadding = 3;
inline constexpr double tintOpacity = 0.14;
}  // namespace statusPill

namespace lineBar {
inline constexpr double thickness = spacing::s;
inline constexpr int naturalWidth = 100;
}  // namespace lineBar

namespace sectionHeading {
inline constexpr double titleSize = typeSize::headline;
inline constexpr int gap = spacing::l;         // the least room between the title and the control beside it
inline constexpr int stackedGap = spacing::m;  // the title over the control
}  // namespace sectionHeading

namespace periodNavigator {
inline constexpr double titleSize = typeSize::body;
inline constexpr int titlePadding = spacing::m;  // each side of the period's title
}  // namespace periodNavigator

namespace historyList {
inline constexpr double headingSize = typeSize::callout;  // a group's date and total
}  // namespace historyList

namespace entryHint {
inline constexpr double textSize = typeSize::subheadline;
inline constexpr int sideInset = spacing::s;
}  // namespace entryHint

namespace entrySectionTitle {
inline constexpr double textSize = typeSize::callout;
inline constexpr int sideInset = spacing::s;
inline constexpr int topInset = spacing::xxs;
inline constexpr int trailingGap = spacing::m;  // between the title and a control at its end
}  // namespace entrySectionTitle

namespace pageFrame {
inline constexpr int maxWidth = 1500;                  // the column of a page, centred beyond it
inline constexpr int sidePadding = spacing::page;
inline constexpr int toolbarHeight = 60;
inline constexpr int contentSpacing = 18;              // between the blocks of a page's column
inline constexpr int comingSoonMinHeight = 420;        // a page that is not there yet
}  // namespace pageFrame

namespace emptyState {
inline constexpr int measure = 440;  // the widest a state's texts run
inline constexpr int margin = spacing::xxxl;
}  // namespace emptyState

namespace entrySheet {
inline constexpr int headerButtonSide = 38;  // cancel, save and close
inline constexpr int bodyMinHeight = 60;
inline constexpr int bodyBottomPadding = 22;
inline constexpr int dangerButtonHeight = 36;
inline constexpr int tokenHeight = 38;        // a chosen card, category or account on a form
inline constexpr int compactTokenHeight = 32;
inline constexpr int hintButtonHeight = 34;
inline constexpr double titleIconSize = 28;
inline constexpr double titleIconRadius = 8;
inline constexpr double titleIconGap = 9;
inline constexpr double issueSize = typeSize::subheadline;
inline constexpr int issueMinimumWidth = 120;
inline constexpr double titleSize = 16.5;
inline constexpr double subtitleSize = typeSize::footnote;
inline constexpr double closeSymbolSize = 14;
inline constexpr double saveSymbolSize = 15;
inline constexpr double saveSpinnerDiameter = 15;  // three quarters of a ring while saving
inline constexpr double saveSpinnerWidth = 2;
inline constexpr double dangerTextSize = typeSize::body;
inline constexpr int dangerPadding = spacing::l;  // each side of a danger button's title
inline constexpr double dangerRadius = 10;
inline constexpr double dangerPressedOpacity = 0.10;
inline constexpr double dangerHoverOpacity = 0.06;
}  // namespace entrySheet

// The warning under a transaction form's amount: a symbol and a line of text.
namespace warningHint {
inline constexpr double size = typeSize::subheadline;
inline constexpr double symbolGap = 5;
}  // namespace warningHint

namespace glassMenu {
inline constexpr double dotSize = 8;  // the dot on a glass menu button
}  // namespace glassMenu

namespace cardToken {
inline constexpr int height = entrySheet::tokenHeight;
inline constexpr double thumbWidth = 26;
inline constexpr double padding = 14;
inline constexpr double cashSymbolSize = 12.5;  // the banknote of a cash line
}  // namespace cardToken

// The sizes every wallet row shares: the kit's figure rows and the cards area's history rows.
namespace walletRow {
inline constexpr double side = 14;
inline constexpr double vertical = 9;
inline constexpr double spacing = spacing::l;
inline constexpr double minHeight = 54;
inline constexpr double tile = 32;
inline constexpr double tileRadius = 9;
inline constexpr double gap = 8;
inline constexpr double titleSize = typeSize::body;
inline constexpr double subtitleSize = typeSize::footnote;
inline constexpr double pendingSize = typeSize::footnote;
inline constexpr double clockSize = 9.5;
inline constexpr double chevronSize = 11;
inline constexpr double valueGap = 10;
inline constexpr double lineGap = 2;
inline constexpr double pillHeight = 18;
inline constexpr double pillPadding = 6;
inline constexpr double pillTextSize = typeSize::caption;
inline constexpr double chipPadding = 6;
}  // namespace walletRow

// An asset's face: the banknote-like card of a holding, its tile and its pill.
namespace assetFaces {
inline constexpr double faceLightMix = 0.18;
inline constexpr double faceDarkMix = -0.55;
inline constexpr double ringsOpacity = 0.07;
inline constexpr double ringsInsetX = 70;
inline constexpr double ringsInsetY = 40;
inline constexpr double ringsDot = 4;
inline constexpr double ringsWidth = 2;
inline constexpr double ringsFirst = 11;
inline constexpr double ringsLast = 121;
inline constexpr double ringsStep = 10;
inline constexpr double noteCentreX = 0.84;
inline constexpr double noteCentreY = 0.62;
inline constexpr double noteCentreMaxY = 132;
inline constexpr double guillocheOpacity = 0.05;
inline constexpr double guillocheWidth = 1.2;
inline constexpr double guillocheFirst = 40;
inline constexpr double guillocheLast = 190;
inline constexpr double guillocheStep = 7;
inline constexpr double rosetteOpacity = 0.09;
inline constexpr double rosetteWidth = 120;
inline constexpr double rosetteHeight = 42;
inline constexpr int rosettePetals = 9;
inline constexpr double rosetteTurn = 20;
inline constexpr double noteSymbolOpacity = 0.34;
inline constexpr double noteSymbolLarge = 21;
inline constexpr double noteSymbolSmall = 15;
inline constexpr double tileRadiusShare = 0.29;  // of the tile's side
inline constexpr double tileFillOpacity = 0.18;
inline constexpr double tileSymbolShare = 0.46;
inline constexpr double tileTickerLarge = 10.5;
inline constexpr double tileTickerSmall = 9.5;
inline constexpr double tileSignLarge = 13.5;
inline constexpr double tileSignSmall = 11;
inline constexpr double tileTextInset = 2;
inline constexpr double tileTextMinScale = 0.6;
inline constexpr double pillHeight = 26;
inline constexpr double pillPadding = 10;
inline constexpr double pillSpacing = spacing::xs;
inline constexpr double pillTextSize = typeSize::subheadline;
inline constexpr double pillSymbolSize = 11;
inline constexpr double pillTintOpacity = 0.14;
inline constexpr double prefixSize = typeSize::body;
inline constexpr double faceRadius = 18;  // a face drawn as a widget of its own
}  // namespace assetFaces

// The summary tiles over the asset pages: a leading column of caption and figure, a legend.
namespace assetSummary {
inline constexpr double leadingWidth = 300;
inline constexpr double captionSize = typeSize::subheadline;
inline constexpr double legendTextSize = typeSize::footnote;
inline constexpr double legendDot = 7;
inline constexpr int legendEntrySpacing = 5;
inline constexpr double legendSpacing = spacing::l;
inline constexpr double legendLineSpacing = spacing::xs;
inline constexpr double tilePadding = spacing::xl;
inline constexpr double headerTileSize = 40;
inline constexpr double headerTileRadius = 12;
inline constexpr double headerTitleSize = typeSize::headline;
inline constexpr double headerAmountSize = 19;
}  // namespace assetSummary

// The review of fetched prices: its banner, sheet and rows.
namespace priceReview {
inline constexpr double tileSize = 32;
inline constexpr double tileRadius = 9;
inline constexpr int textSpacing = textStack::spacing;
inline constexpr int spacerMin = spacing::m;
inline constexpr double titleSize = 15;
inline constexpr double subtitleSize = typeSize::subheadline;
inline constexpr double minScale = 0.85;
inline constexpr int sideInset = spacing::xl;
inline constexpr int verticalInset = spacing::block;
inline constexpr double sheetWidth = 560;
inline constexpr double sheetMaxHeight = 620;
inline constexpr double rowName = typeSize::body;
inline constexpr double rowDetail = typeSize::footnote;
inline constexpr int rowMinHeight = 58;
inline constexpr double workingOpacity = 0.5;
inline constexpr double emptyTile = 40;
inline constexpr double emptyTileRadius = 12;
inline constexpr int emptyVerticalPadding = 22;
}  // namespace priceReview

// The currency tiles: the share bar of a balance's currencies and the list of its parts.
namespace currencyTiles {
inline constexpr double barHeight = 8;
inline constexpr double segmentGap = 2;
inline constexpr double segmentMinimum = 3;
inline constexpr double segmentRadius = 2;
inline constexpr double barBottom = spacing::s;
inline constexpr double rowPadding = spacing::m;
inline constexpr double rowSpacing = spacing::l;
inline constexpr double nameSize = typeSize::body;
inline constexpr double shownSize = typeSize::body;
inline constexpr double mainSize = typeSize::callout;
inline constexpr double amountMinimumScale = 0.7;
}  // namespace currencyTiles

}  // namespace pennrook::ui::DesignTokens

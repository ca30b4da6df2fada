#pragma once

// The layout sizes of the console.

#include "ui/layout/LayoutGeometry.h"
#include "ui/tokens/Kit.h"

namespace pennrook::ui::DesignTokens {

namespace admin {
// The frame: the sidebar, the toolbar over a page, a page's notice and empty state.
inline constexpr int sidebarMinWidth = 210;
inline constexpr int sidebarMaxWidth = 280;
inline constexpr int sidebarRowSpacing = 1;
inline constexpr int scopeMenuHeight = 34;                    // the apps a page shows, over the list
inline constexpr int scopeMenuHintWidth = 200;
inline constexpr int sidebarRowHintWidth = 180;               // the widths rows ask for; they grow with their column
inline constexpr int accountBlockMargin = 9;    // around the account's panel
inline constexpr int accountBlockPadding = 10;  // inside it, and between the avatar and the texts
inline constexpr int avatarSide = 32;
inline constexpr int accountBlockHeight = accountBlockMargin * 2 + accountBlockPadding * 2 + avatarSide;
inline constexpr int toolbarHeight = 60;
inline constexpr int noticeMinHeight = 46;
inline constexpr int noticeSideInset = spacing::block;
inline constexpr int noticeSymbolBox = 20;
inline constexpr int noticeLeadingInset = noticeSideInset + noticeSymbolBox + spacing::ml;  // the side, the symbol, the gap
inline constexpr int noticeVerticalPadding = 11;
inline constexpr int pageEmptyMinHeight = 320;

// Buttons and the texts stacked in rows.
inline constexpr int iconButtonSide = 26;
inline constexpr int infoButtonSide = 24;      // a purchase row's information button
inline constexpr int chartButtonWidth = 72;   // a chart's kind and range buttons
inline constexpr int chartButtonHeight = 30;
inline constexpr int menuCapsuleHeight = 34;
inline constexpr int loadMoreMinHeight = 36;
inline constexpr int loadMoreHintWidth = 200;
inline constexpr int shortcutMinHeight = 64;  // the overview's way into a page
inline constexpr int stackedTextSpacing = 1;  // a row's title over its caption
inline constexpr int readoutSpacing = 3;      // a chart's readout of the hovered point
inline constexpr int readoutMinHeight = 28;

// Figure cards and their rows.
inline constexpr int figureTitleMinHeight = 28;
inline constexpr int figureCaptionGap = 3;
inline constexpr int captionRounding = 1;     // room for a wrapped caption's rounded line heights
inline constexpr int infoRowPadding = 13;     // above and below an information row
inline constexpr int shareMinWidth = 40;
inline constexpr int kindTileSide = 52;       // a customer history entry's symbol
inline constexpr int appMarkSide = 32;
inline constexpr int purchaseDetailIndent = 44;
inline constexpr int inspectorCountPadding = 5;
inline constexpr int retentionRowPadding = 7;     // above and below a retention row and a cohort cell
inline constexpr int retentionBarRowPadding = 5;
inline constexpr double planDividerInset = 44;    // past a plan's symbol
inline constexpr double queueDividerInset = 56;   // past a queue row's symbol
inline constexpr double appDividerInset = 60;     // past an app's icon

// Rows of two cards in the kit's Columns: a main card and a side card after it, the side card's
// least and greatest width, its share of the row and the least width of the main card before the
// two stack; 12 apart side by side and 18 stacked, as tall as each other.
inline constexpr double cardRowSpacing = spacing::l;
inline constexpr double cardRowStackSpacing = pageFrame::contentSpacing;
inline constexpr geometry::ColumnsParams overviewRow{geometry::ColumnsParams::Side::trailing, 285, 390, 0.38, 390,
                                                     cardRowSpacing, cardRowStackSpacing, true};
inline constexpr geometry::ColumnsParams funnelRow{geometry::ColumnsParams::Side::trailing, 300, 440, 0.38, 420,
                                                   cardRowSpacing, cardRowStackSpacing, true};
inline constexpr geometry::ColumnsParams cohortRow{geometry::ColumnsParams::Side::trailing, 285, 380, 0.38, 480,
                                                   cardRowSpacing, cardRowStackSpacing, true};
inline constexpr geometry::ColumnsParams planRow{geometry::ColumnsParams::Side::trailing, 320, 640, 0.5, 320,
                                                 cardRowSpacing, cardRowStackSpacing, true};
inline constexpr geometry::ColumnsParams retentionDownloadsRow{geometry::ColumnsParams::Side::trailing, 300, 420, 0.38, 420,
                                                               cardRowSpacing, cardRowStackSpacing, true};
// The revenue page's chart and its sources: 16 apart either way.
inline constexpr geometry::ColumnsParams revenueRow{geometry::ColumnsParams::Side::trailing, 320, 380, 0.32, 420,
                                                    spacing::xl, spacing::xl, true};

// Settings.
inline constexpr int settingsRowMinHeight = 50;
inline constexpr int settingsRowHintWidth = 360;
inline constexpr int settingsMarkSide = 30;   // the showing mark and the more button

// Error log.
inline constexpr int errorSeparatorWidth = 33;
inline constexpr int errorDetailMaxHeight = 320;

// Revenue and retention.
inline constexpr int revenueChartHeight = 212;
inline constexpr int retentionCellMinWidth = 56;
inline constexpr int retentionCellMinHeight = 28;
inline constexpr int monthColumnWidth = 88;
inline constexpr int usersColumnWidth = 44;
inline constexpr int retentionBarMinWidth = 60;
inline constexpr int retentionFigureWidth = 76;
inline constexpr int retentionShareMinWidth = 44;
inline constexpr int retentionFigureMinWidth = 34;
inline constexpr int insightDotWidth = 8;     // the dot 8 across, 6 below the top of its row
inline constexpr int insightDotHeight = 14;

// Lists and tables.
inline constexpr int countryListMaxHeight = 480;
inline constexpr int testerListMinHeight = 120;
inline constexpr int usersHeaderHeight = 40;
inline constexpr int usersFooterHeight = 46;
inline constexpr int usersSearchWidth = 256;
inline constexpr int retryMinHeight = 40;

// What stands in for a list or a chart while it loads or has nothing.
inline constexpr int alertsEmptyMinHeight = 220;
inline constexpr int countryLoadingMinHeight = 200;
inline constexpr int downloadsLoadingMinHeight = 240;
inline constexpr int inboxMinHeight = 240;
inline constexpr int inboxEmptyMinHeight = 100;
inline constexpr int mixUnavailableMinHeight = 180;
inline constexpr int revenueEmptyMinHeight = 200;
inline constexpr int revenueLoadingMinHeight = 300;
inline constexpr int testersEmptyMinHeight = 100;
inline constexpr int transactionsEmptyMinHeight = 80;
inline constexpr int usersEmptyMinHeight = 120;
inline constexpr int usersPlaceholderMinHeight = 200;

// Text sizes off the type scale (through `kitFont`, as the scale's are).
inline constexpr double figureValueTextSize = 24;  // a figure card's and the inbox's large values
inline constexpr double metricValueSize = 20;
inline constexpr double errorCountSize = 26;
inline constexpr double historyTitleSize = 18;
inline constexpr double growthTitleSize = 15;
inline constexpr double countryFlagSize = 44;
inline constexpr double mapTileTextSize = 9.5;    // a country's code on the tile map

// Painting: the measures and opacities the console's views draw with.
inline constexpr double disabledOpacity = 0.4;
inline constexpr double currencyMenuPadding = 11;
inline constexpr double currencyMenuGap = 5;
inline constexpr double currencyMenuChevron = 9.5;
inline constexpr double historyChevronWidth = 12;
inline constexpr double historySubtitleGap = 3;
inline constexpr double historyAmountMinimumScale = 0.8;
inline constexpr int historyHeaderLeastGap = 12;
inline constexpr double downloadsAxisHeight = 22;
inline constexpr double downloadsTableRadius = 14;
inline constexpr int downloadsTableRow = 34;
inline constexpr double mapLegendSpacing = 10;
inline constexpr double mapSwatchSpacing = 4;
inline constexpr double mapSwatchWidth = 14;
inline constexpr double mapSwatchHeight = 10;
inline constexpr int countryRowHeight = 46;  // 8 above, the line, 5, the bar of 5, 8 below
inline constexpr int growthPlotHeight = 212;
inline constexpr double legendChipHeight = 26;
inline constexpr double legendChipPadding = 10;
inline constexpr double legendMarkerSize = 8;
inline constexpr double legendMarkerGap = 6;
inline constexpr double inboxLineGap = 3;
inline constexpr double inboxGap = 12;
inline constexpr double inboxCardRadius = 18;
inline constexpr int downloadsChartHeight = 220;
inline constexpr double retentionBarHeight = 24;
inline constexpr double retentionSegmentGap = 2;
inline constexpr double retentionDimmedSegmentOpacity = 0.3;
inline constexpr double retentionDimmedEntryOpacity = 0.45;
inline constexpr double sidebarRowPadding = 10;
inline constexpr double sidebarSymbolBox = 20;
inline constexpr double sidebarRowGap = 9;
inline constexpr double mixRingSize = 140;
inline constexpr double mixRingInnerRatio = 0.7;
inline constexpr int testerRowHeight = 62;
inline constexpr double growthTileMinWidth = 245;
inline constexpr int growthRowHeight = 34;
inline constexpr double inboxTileSize = 32;
inline constexpr double inboxSideMargin = 14;
inline constexpr double inboxVerticalMargin = 12;
inline constexpr int inboxListGap = 20;
inline constexpr double figureValueSize = 30;
inline constexpr int timelinePlotHeight = 120;
inline constexpr int timelineAxisHeight = 20;
inline constexpr int purchaseSourceWidth = 92;
inline constexpr int purchaseCountryWidth = 130;
inline constexpr int purchaseAmountWidth = 104;
inline constexpr int purchaseTimeWidth = 66;
inline constexpr int pageMaxWidth = 1500;
inline constexpr int sheetRowMinHeight = 50;
inline constexpr int sheetRowVerticalPadding = 15;
inline constexpr int usersRowHeight = 54;
inline constexpr double usersWideWidth = 700;
inline constexpr double sidebarRowRadius = 9;  // a sidebar row's and the apps menu's highlight
inline constexpr double accountBlockRadius = 14;
inline constexpr double mapTileRadius = 5;
inline constexpr double mapSwatchRadius = 3;
inline constexpr double growthBarRadius = 3;
inline constexpr double cohortCellRadius = 5;
inline constexpr double mixLegendRowRadius = 8;
inline constexpr double testerFaceRadius = 10;
inline constexpr double usersRowRadius = 12;

// Painting: the corners, insets, symbols and strokes of the console's views.
inline constexpr double cardRadius = 18;              // the figure, information and alert cards
inline constexpr double statCardPadding = spacing::xl;  // a figure card's content inside its corners
inline constexpr double statTileSide = 26;            // a figure card's symbol tile, its title beside it
inline constexpr double statTileRadius = 8;
inline constexpr double statTileGap = 8;              // from the tile to the title, and down to the figure
inline constexpr double inboxHighlightInset = 4;      // the selected message's highlight inside its row
inline constexpr double inboxHighlightTopInset = 2;
inline constexpr double inboxHighlightRadius = 14;
inline constexpr double glassButtonPadding = 13;      // a titled glass button's symbol from its side
inline constexpr double glassButtonSymbolSize = 12.5;
inline constexpr double glassButtonTextSize = typeSize::body;
inline constexpr double noticeRadius = 16;
inline constexpr double noticeSymbolSize = 14;
inline constexpr double historyChevronTop = 3;        // a history row's chevron beside its title's first line
inline constexpr double historyChevronHeight = 14;
inline constexpr double historyChevronSymbolSize = 10.5;
inline constexpr double historyBadgeOffsetX = 11;     // a recovered payment's check, from its symbol's centre
inline constexpr double historyBadgeOffsetY = 8;
inline constexpr double historyBadgeSide = 12;
inline constexpr double historyBadgeSymbolSize = 10;
inline constexpr double kindTileRadius = 15;          // a customer history entry's symbol tile
inline constexpr double kindTileSymbolSize = 22;
inline constexpr int downloadsRowInset = spacing::l;  // a downloads table row's date and counts from its sides
inline constexpr double downloadsDateGap = spacing::m;
inline constexpr double downloadsCountGap = 14;       // between an app's counts
inline constexpr int mapPadding = spacing::l;         // the tile map's tiles inside its panel
inline constexpr double mapTileGap = 3;
inline constexpr double mapRadius = 16;
inline constexpr double mapHoverStroke = 1.5;         // the hovered country's outline
inline constexpr int countryRowSideInset = spacing::xs;
inline constexpr int settingsRowInset = spacing::xl;  // a settings row's tile, texts and chevron from its sides
inline constexpr int settingsTileSide = 28;
inline constexpr double settingsTileRadius = 8;
inline constexpr double settingsChevronSize = 11;
inline constexpr int settingsAddSymbolBox = 32;       // the add row's plus, its label after it
inline constexpr double settingsAddSymbolSize = 14;
inline constexpr double settingsMoreSymbolSize = 12;  // the more button's dots
inline constexpr double hoverRadius = 8;              // a hovered purchase or plan row
inline constexpr double chartLinkHoverRadius = 7;     // a chart's link to its page, hovered
inline constexpr double retentionCellRadius = 7;
inline constexpr double figureCellRadius = 14;        // a figure's cell on a sheet
inline constexpr double infoSymbolSize = 14;          // a purchase row's information symbol
inline constexpr double chipMenuPadding = 11;         // a chip menu's title and chevron from its sides
inline constexpr double chipMenuGap = 5;              // between them
inline constexpr double chipMenuChevron = 9;
inline constexpr double sidebarSymbolSize = 13;       // the apps menu's and the account's symbols
inline constexpr int testerRowSideInset = spacing::ml;  // a tester row's avatar and pill from its sides
inline constexpr int testerAvatarGap = spacing::l;     // from the avatar to the texts
inline constexpr double testerPillGap = spacing::m;    // from the texts to the pill
inline constexpr double testerFaceInset = spacing::xxs;  // the highlight inside the row, above and below
inline constexpr double testerLineGap = 3;             // between the address and the line under it
inline constexpr double disclosureRadius = 6;          // an inspector section's disclosure title
inline constexpr double disclosureChevronBox = 14;
inline constexpr double disclosureChevronSize = 10;
inline constexpr double disclosureTitleIndent = 20;
inline constexpr double mixLegendRowSideInset = 6;     // a plan's legend row inside its highlight
inline constexpr double mixLegendRowTopInset = 4;
inline constexpr double mixLegendSymbolBox = 12;
inline constexpr double mixLegendSymbolSize = 9;
inline constexpr double legendCheckSize = 11;          // a pinned legend chip's check
inline constexpr double legendRingStroke = 1.5;        // an unpinned chip's ring
inline constexpr double initialsLeastSize = typeSize::micro;  // an avatar's initials, at a third of the avatar
inline constexpr double onlineDotLeastSide = 9;        // at a quarter of its mark
inline constexpr double onlineDotRing = 2;             // the card-coloured ring that cuts it from the mark
inline constexpr double codeBadgePadding = 6;          // a code badge's text from its sides
inline constexpr double codeBadgeExtraHeight = 3;
inline constexpr double codeBadgeRadius = 5;
inline constexpr double shortcutPadding = spacing::xl;  // the overview's way into a page: its tile and chevron from its sides
inline constexpr double shortcutTileSide = 32;
inline constexpr double shortcutTileRadius = 9;
inline constexpr double usersRowSideInset = 6;         // a users row's highlight inside the row
inline constexpr double usersRowTopInset = spacing::xxs;
inline constexpr double usersDividerLeading = 54;      // past the avatar
inline constexpr double usersDividerTrailing = spacing::ml;
inline constexpr int usersCellSideInset = spacing::xl;     // a users row's account cell, and the header's titles, from the sides
inline constexpr double usersAvatarGap = spacing::l;       // from the avatar to the texts
inline constexpr double usersLineTop = 9;                   // the name's line from the top of the row
inline constexpr double usersLineHeight = 19;               // each of the row's two lines
inline constexpr double usersTrailingGap = spacing::m;      // from the texts to the last-seen column
inline constexpr double usersPillWidth = 70;                // the plan's pill after the name
inline constexpr double usersPillGap = 6;
inline constexpr double usersOnlineDot = 7;
inline constexpr double usersOnlineDotRoom = 13;             // the dot and the gap after it, before the last-seen text
inline constexpr int usersHeaderButtonHeight = 24;          // the header's sort buttons, centred in it
inline constexpr double usersHeaderGap = 14;                // between the header's trailing buttons
inline constexpr double growthBarLabelHeight = 20;          // a bar row's label and value over its track
inline constexpr double growthBarLabelGap = spacing::m;
inline constexpr double growthBarTrackTop = 23;
inline constexpr double growthBarThickness = 6;
inline constexpr double inboxTileRadius = 9;                // a message's symbol tile
inline constexpr double shortcutTileGap = spacing::l;       // from the tile to the title
inline constexpr double shortcutLineHeight = 20;            // the title and the value under it
inline constexpr double shortcutTitleRise = 19;             // the title's top above the middle
inline constexpr double shortcutChevronGap = 6;
inline constexpr double accountStatusDot = 6;               // the account's status dot before its text
inline constexpr double accountStatusIndent = 11;
inline constexpr double usersColumnGap = spacing::l;       // the wide layout's columns after the account
inline constexpr double usersPlanWidth = 86;
inline constexpr double usersJoinedWidth = 104;
inline constexpr double usersOnlineWidth = 112;
inline constexpr double usersCountryWidth = 128;
inline constexpr int mapHoverMargin = 2;                   // the hovered outline's room redrawn around a tile
inline constexpr double countryColumnGap = spacing::m;      // a country row's position, flag, name and figures
inline constexpr double countryPositionWidth = 22;
inline constexpr double countryShareWidth = 48;
inline constexpr double countryRankedShareWidth = 50;
inline constexpr double countryNameGap = 6;                 // the name's least room before the figures
inline constexpr double countryBarGap = 5;                  // from the line to the bar split by app
inline constexpr double countryBarHeight = 5;
inline constexpr double statCaptionGap = 2;                 // a figure card's caption under its figure
inline constexpr double inboxDotGap = 5;                    // an unread message's dot after its title
inline constexpr double inboxDotRadius = 3.5;
inline constexpr double inboxDotRoom = 14;                  // the room the title leaves for the dot
inline constexpr int chipMenuHeight = 28;
// A titled chip button: its symbol, the gap to its title, its sides; as high as a chip menu.
inline constexpr double chipButtonSymbolSize = 11.5;
inline constexpr double chipButtonGap = 5;
inline constexpr double chipButtonPadding = 11;
inline constexpr int chipButtonHeight = chipMenuHeight;
// The loading spinners: a page's or sheet's, a growth notice's mark, and a small one in a row or
// the inspector, whose places keep their height while they spin.
inline constexpr double spinnerSize = 28;
inline constexpr double noticeSpinnerSize = 32;
inline constexpr double smallSpinnerSize = 16;
inline constexpr int subscriptionLoadingHeight = 36;
inline constexpr int syncedLoadingHeight = 24;
// The alerts' "Load older notifications" row.
inline constexpr int loadOlderWidth = 240;
inline constexpr int loadOlderHeight = 40;
inline constexpr double loadOlderRadius = 10;
inline constexpr double loadMoreRadius = 10;               // the button under a paged list
inline constexpr double testerRowRadius = 10;              // a tester's row, as its focus ring rounds it
inline constexpr double sparklineButtonRadius = 6;         // a figure's sparkline, a button to its history
inline constexpr double textLinkRadius = 4;                // a text link's focus ring ("View all", "Show all events")
inline constexpr double countriesShowAllRadius = 6;        // the downloads' row that shows every country
inline constexpr double legendEntryRadius = 6;             // an entry of the retention chart's legend
inline constexpr double cohortLabelWidth = 110;             // the overview's cohort table: the month's column
inline constexpr double cohortSizeWidth = 60;               // the users' column
inline constexpr double cohortCellLeastWidth = 30;
inline constexpr double cohortLineHeight = 24;              // the heading's and each row's line
inline constexpr int cohortRowPitch = 26;                   // from one row to the next, the heading's first
inline constexpr int cohortBottomRoom = 4;                  // under the last row
inline constexpr double cohortCellInset = 1;                // a cell's fill inside its box
inline constexpr double linkChevronSize = 10;               // a link button's chevron after its title
inline constexpr double linkChevronGap = 3;
inline constexpr double iconButtonSymbolSize = 11;          // a round icon button's symbol
inline constexpr double sparklineStroke = 1.5;              // a growth tile's line over its fill
inline constexpr double trendLineStroke = 2;                // a metric tile's trend line
inline constexpr double mixLegendNameIndent = 20;           // a plan's name past its dot
inline constexpr double mixLegendNameGap = 4;               // from the name to the count
inline constexpr double mixLegendCountGap = spacing::m;     // from the count to the share
// A customer history row, compact (the inspector) and regular (the history sheet): the symbol's
// frame and size, the gap to the texts, the title's text size, the timeline's distance from the
// leading edge and from the row's top, the gap between the texts, the amount and the chevron, and
// the room under the texts and under the divider.
struct HistoryRow {
    double iconWidth, iconHeight, symbolSize, gap, titleSize, lineInset, lineTop, textsGap, textsBottom, rowBottom;
};
inline constexpr HistoryRow historyRowCompact{24, 26, 19, 10, typeSize::callout, 11.5, 28, 8, 10, 8};
inline constexpr HistoryRow historyRowRegular{30, 30, 22, 14, typeSize::body, 14.5, 32, 12, 12, 10};
inline constexpr double historyLineOverlap = 5;             // the timeline runs on into the next row's icon
// The widths the console's views ask for before their layouts give them room (a layout stretches
// or narrows each), and the heights that do not follow from their rows.
inline constexpr int downloadsChartWidth = 640;
inline constexpr int downloadsAxisRoom = 22;                // the day labels under the bars
inline constexpr int downloadsTableWidth = 480;
inline constexpr int timelineWidth = 480;
inline constexpr int countryRowsWidth = 320;
inline constexpr int countryHeadingWidth = 200;
inline constexpr int countryHeadingRoom = 20;               // above and under the heading's line
inline constexpr int countryFocusLineHeight = 22;
inline constexpr int growthBarsWidth = 320;
inline constexpr int growthBarsLeastWidth = 160;
inline constexpr int testerRowWidth = 360;
inline constexpr int cohortTableWidth = 600;
inline constexpr int overviewShortcutWidth = 240;
inline constexpr int overviewShortcutHeight = 64;
inline constexpr int mixLegendWidth = 240;
inline constexpr int mixLegendLeastWidth = 120;
inline constexpr int mixLegendRoom = 8;                     // under the legend line's text
inline constexpr int retentionLegendWidth = 190;
inline constexpr int retentionLegendLeastWidth = 120;
inline constexpr int sparklineWidth = 72;
inline constexpr int sparklineHeight = 30;
inline constexpr int loadMorePadding = 12;                  // either side of "Load more"'s title
inline constexpr int loadMoreHeight = 40;
// The inbox pages' list beside its detail: the list's least and most width and its share between.
struct ListDetail {
    double lowest, highest, share;
};
inline constexpr ListDetail errorLogList{360, 460, 0.38};
inline constexpr ListDetail feedbackList{340, 420, 0.36};
// The revenue page's figure cells.
inline constexpr geometry::EvenGridParams revenueFigureCells{120, 8, 2, false};
inline constexpr double timelineBarRadius = 3;  // the bars of a timeline's chart
}  // namespace admin

}  // namespace pennrook::ui::DesignTokens

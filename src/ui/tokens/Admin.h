#pragma once

// The layout sizes of the console.

#include "ui/tokens/Kit.h"

namespace pennrook::ui::DesignTokens {

namespace admin {
// The frame: the sidebar, the toolbar over a page, a page's notice and empty state.
inline constexpr int sidebarMinWidth = 210;
inline constexpr int sidebarMaxWidth = 280;
inline constexpr int sidebarRowSpacing = 1;
inline constexpr int scopeMenuHeight = 34;                    // the apps a page shows, over the list
inline constexpr int accountBlockHeight = 9 * 2 + 10 * 2 + 32;  // its padding, the row's and the avatar
inline constexpr int toolbarHeight = 60;
inline constexpr int noticeMinHeight = 46;
inline constexpr int noticeLeadingInset = spacing::block + 20 + spacing::ml;  // the side, the symbol, the gap
inline constexpr int noticeVerticalPadding = 11;
inline constexpr int pageEmptyMinHeight = 320;

// Buttons and the texts stacked in rows.
inline constexpr int iconButtonSide = 26;
inline constexpr int infoButtonSide = 24;      // a purchase row's information button
inline constexpr int chartButtonWidth = 72;   // a chart's kind and range buttons
inline constexpr int chartButtonHeight = 30;
inline constexpr int menuCapsuleHeight = 34;
inline constexpr int loadMoreMinHeight = 36;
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
inline constexpr int avatarSide = 32;
inline constexpr int purchaseDetailIndent = 44;
inline constexpr int inspectorCountPadding = 5;

// Settings.
inline constexpr int settingsRowMinHeight = 50;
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
}  // namespace admin

}  // namespace pennrook::ui::DesignTokens

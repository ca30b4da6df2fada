#pragma once

// The layout sizes of the networth area.

#include "ui/layout/LayoutGeometry.h"
#include "ui/tokens/Kit.h"

namespace pennrook::ui::DesignTokens {

namespace networth {
inline constexpr double sectionIcon = 32;
inline constexpr double sectionIconRadius = 9;
inline constexpr int sectionRowHeight = 46;
inline constexpr double showAllFont = 13.5;
inline constexpr double showAllChevron = 10;
inline constexpr double showAllGap = 4;
inline constexpr double trendLineWidth = 3;
inline constexpr double trendPlotInset = 6;
inline constexpr double trendDotSize = 11;
inline constexpr double trendDotRing = 2.5;
inline constexpr double trendRuleOpacity = 0.25;
inline constexpr double trendReadoutHeight = 26;
inline constexpr double trendReadoutPadding = 10;
inline constexpr double trendReadoutGap = 8;
inline constexpr double trendReadoutOpacity = 0.55;
inline constexpr double trendReadoutFont = 12.5;
inline constexpr double trendAreaTopOpacity = 0.4;
inline constexpr double trendAreaBottomOpacity = 0;
inline constexpr double trendAxisFontSize = 11.5;
inline constexpr int sinceTopPadding = 1;     // the change's "since" line, on its figure's baseline
inline constexpr int notEnoughHistoryMinHeight = 200;
// The page's row of two cards: the summary, then its side card trailing, 20 apart side by side and
// 18 stacked, as tall as each other.
inline constexpr geometry::ColumnsParams pageRow{geometry::ColumnsParams::Side::trailing, 360, 420, 0.43, 380,
                                                spacing::xxl, pageFrame::contentSpacing, true};
}  // namespace networth

}  // namespace pennrook::ui::DesignTokens

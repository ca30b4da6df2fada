#pragma once

#include "ui/KitPainter.h"
#include "ui/charts/ChartLayout.h"
#include "ui/charts/ChartModel.h"

#include <QtCore/QByteArray>
#include <QtCore/QSize>

#include <optional>

class QPainter;

namespace pennrook::ui::charts {

// What changes between two paints of the same chart: the selection (and the one it is fading
// from), the place under the pointer, and the values the marks are moving from.
struct ChartPaintState {
    ChartSelection selection;
    ChartSelection previousSelection;
    double selectionProgress = 1;  // 0: the previous selection's look, 1: the current one's
    std::optional<double> hoverX;
    const ChartSpec* from = nullptr;  // the chart the values move from, when it has the same shape
    double dataProgress = 1;
};

// How strongly a mark shows under a selection: dimmed when a mark selection names another mark,
// full otherwise.
double markOpacity(const ChartSpec& spec, int series, int point, const ChartSelection& selection);
// A mark's value on its way from the previous chart to this one.
double animatedValue(const ChartSpec& spec, int series, int point, const ChartPaintState& state);

// Draws the chart: the plot's background content, grid, marks, axes, the hover or selection rule
// with its annotation, the overlay content and the legend. Colours and sizes come from the
// tokens; the painter's own transform and pixel ratio are respected (lines are thinned to the
// device's pixels, never to the logical ones).
void paintChart(QPainter& painter, const ChartSpec& spec, const ChartLayout& layout, const ChartPaintState& state,
                const PaintContext& ctx);

// The same in two layers, so a view can keep the first while the pointer moves: the base (the
// background content, grid, marks, axes and legend, and over bars the band under the rule) and
// the top (the rule, its annotation and the overlay content).
void paintChartBase(QPainter& painter, const ChartSpec& spec, const ChartLayout& layout, const ChartPaintState& state,
                    const PaintContext& ctx);
void paintChartTop(QPainter& painter, const ChartSpec& spec, const ChartLayout& layout, const ChartPaintState& state,
                   const PaintContext& ctx);
// Whether the base layer changes with the place under the pointer (bars: the band behind them).
bool baseFollowsHover(const ChartSpec& spec);

// What a base layer of `pixels` at `scale` is drawn onto: an opaque image filled with the backdrop,
// or a transparent one.
struct BaseTarget {
    QSize pixels;
    double scale = 1;
    bool opaque = false;
    Qt::LayoutDirection direction = Qt::LeftToRight;  // the painter's
};

// Everything `paintChartBase` draws from, written out byte by byte: the marks' values and looks,
// the laid-out ticks and legend, the selection, the colours as the context resolves them, the
// fonts, and the target. Two bases with the same fingerprint have the same pixels. None while the
// chart is on its way between two looks (a selection fading, values moving), while the base
// follows the pointer (the band behind bars), or when it has content of its own behind the marks,
// which no fingerprint can read. Whatever the base comes to read (a new field of the chart, of its
// layout or of the paint state) is written here too.
std::optional<QByteArray> baseFingerprint(const ChartSpec& spec, const ChartLayout& layout, const ChartPaintState& state,
                                          const PaintContext& ctx, const BaseTarget& target);

// A chart with `SelectionLook::band`: the band behind the place of the bar `id` names, if any, and
// its painting (under the base layer, which then does not change with the selection).
std::optional<QRectF> selectionBand(const ChartSpec& spec, const ChartLayout& layout, const std::optional<QString>& id);
void paintSelectionBand(QPainter& painter, const ChartSpec& spec, const ChartLayout& layout, const ChartSelection& selection,
                        const PaintContext& ctx);

}  // namespace pennrook::ui::charts

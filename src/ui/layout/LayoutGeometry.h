#pragma once

#include "ui/DesignTokens.h"

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

#include <functional>
#include <optional>
#include <vector>

// The pure geometry of the kit's layouts. Each layout answers two questions: how big it is for a
// proposed size (either side may be left open), and where each child goes inside given bounds.
// Children are measured through a callback, so the same functions serve the QLayout adapters,
// the tests (fixed-size stand-ins) and any drawing code that wants the numbers without widgets.
namespace pennrook::ui::geometry {

// A proposed size: an open side means "take your own ideal".
struct Proposal {
    std::optional<double> width;
    std::optional<double> height;

    static Proposal unspecified() { return {}; }
    bool operator==(const Proposal&) const = default;
};

// Asks one child for its size under a proposal.
using Measure = std::function<QSizeF(const Proposal&)>;

// Where a child goes: its top-leading corner and the size it is offered there.
struct Placement {
    QPointF origin;
    Proposal proposal;
    bool operator==(const Placement&) const = default;
};

// ---- Even grid -------------------------------------------------------------------------------
struct EvenGridParams {
    double minItemWidth = 100;
    double spacing = 8;
    int maxColumns = 4;
    bool stretch = false;
};

int evenGridColumnCount(const EvenGridParams& p, double width, int count);
struct EvenGridRows {
    std::vector<double> heights;
    double itemWidth = 0;
};
EvenGridRows evenGridRowHeights(const EvenGridParams& p, double width, int columns,
                                const std::vector<Measure>& items);
QSizeF evenGridSize(const EvenGridParams& p, const Proposal& proposal, const std::vector<Measure>& items);
std::vector<Placement> evenGridPlace(const EvenGridParams& p, const QRectF& bounds,
                                     const std::vector<Measure>& items);

// ---- Flow of lines ---------------------------------------------------------------------------
struct FlowParams {
    double spacing = 8;
    double lineSpacing = 8;
    bool centersRows = false;
};

struct FlowRow {
    std::vector<int> indices;
    std::vector<QSizeF> sizes;
    double width = 0;
    double height = 0;
};
std::vector<FlowRow> flowMakeRows(const FlowParams& p, double maxWidth, const std::vector<Measure>& items);
QSizeF flowSize(const FlowParams& p, const Proposal& proposal, const std::vector<Measure>& items);
std::vector<Placement> flowPlace(const FlowParams& p, const QRectF& bounds, const std::vector<Measure>& items);

// ---- Card stack ------------------------------------------------------------------------------
struct CardStackParams {
    double strip = 40;
    double aspect = kCardAspect;
    std::optional<int> openIndex;
    std::optional<double> cardHeight;
};

QSizeF cardStackSize(const CardStackParams& p, const Proposal& proposal, int count);
std::vector<Placement> cardStackPlace(const CardStackParams& p, const QRectF& bounds, int count);

// ---- Side and main columns ---------------------------------------------------------------------
struct ColumnsParams {
    enum class Side { leading, trailing };
    Side side = Side::leading;
    double sideMin = 240;
    double sideMax = 320;
    double sideShare = 0.3;
    double minMain = 400;
    double spacing = 16;
    double stackSpacing = 16;
    bool matchHeights = false;
};

struct ColumnsWidths {
    double side = 0;
    double main = 0;
    bool sideBySide = false;
    double first = 0;   // width of the first child when side by side
    double second = 0;  // width of the second child when side by side
};
ColumnsWidths columnsWidths(const ColumnsParams& p, double width);
QSizeF columnsSize(const ColumnsParams& p, const Proposal& proposal, const std::vector<Measure>& items);
// Only the first two children are placed; the list holds one entry per placed child.
std::vector<Placement> columnsPlace(const ColumnsParams& p, const QRectF& bounds,
                                    const std::vector<Measure>& items);

// ---- Lead row --------------------------------------------------------------------------------
struct LeadRowParams {
    std::vector<double> trailingWidths;
    double minFirst = 200;
    double spacing = 8;
};

bool leadRowFitsInline(const LeadRowParams& p, double width, int count);
std::vector<double> leadRowStackedWidths(const LeadRowParams& p, double width, int count);
QSizeF leadRowSize(const LeadRowParams& p, const Proposal& proposal, const std::vector<Measure>& items);
// Children past the known widths are not placed: the list may be shorter than the children.
std::vector<Placement> leadRowPlace(const LeadRowParams& p, const QRectF& bounds,
                                    const std::vector<Measure>& items);

// ---- Fit height ------------------------------------------------------------------------------
struct FitHeightParams {
    double minHeight = 60;
    double maxHeight = 600;
};

QSizeF fitHeightSize(const FitHeightParams& p, const Proposal& proposal, const std::vector<Measure>& items);
std::vector<Placement> fitHeightPlace(const FitHeightParams& p, const QRectF& bounds,
                                      const std::vector<Measure>& items);

}  // namespace pennrook::ui::geometry

/*
 * Works out sizes and positions for the kit's layouts from numbers alone: children come in as
 * callbacks that answer a proposal with a size. Each layout has one function that sizes and one
 * that places; where columns, lines or widths have to be chosen, both go through the same helper,
 * so for the same width they arrive at the same arrangement. Nothing is kept between calls, so
 * placing measures the children again where it needs their sizes. An open width gives way to a
 * default or to the content's own width.
 */
#include "ui/layout/LayoutGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace pennrook::ui::geometry {

namespace {

// Stands for an open width when lines are broken: no finite line is longer, so everything stays on
// one.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

double sum(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0); }

// The height is left open so that the child answers with what it needs at this width.
double heightFor(const Measure& m, double width) { return m(Proposal{width, std::nullopt}).height(); }

}  // namespace

// ---- Even grid -------------------------------------------------------------------------------

int evenGridColumnCount(const EvenGridParams& p, double width, int count)
{
    // With no items the row count below would be 0 and the last division would divide by it.
    if (count < 1) return 1;
    const double step = p.minItemWidth + p.spacing;
    int columns = 1;
    // An open or broken width, or a step of nothing, cannot say how many fit: one column per
    // item up to the cap is the widest sensible answer, and never fewer than one.
    if (!std::isfinite(width) || !(step > 0)) {
        columns = count;
    } else {
        // The last column has no spacing after it, so one spacing is added to the width first.
        // With a minimum of 120 and a spacing of 10, a width of 380 holds 390 / 130 = 3 columns;
        // without the addition it would come to 2.
        const double fitRaw = std::trunc((width + p.spacing) / step);
        // The limit is applied while the value is still a double, as converting one too large for
        // an int is undefined.
        const int fit = fitRaw >= 1 ? static_cast<int>(std::min<double>(fitRaw, count)) : 0;
        columns = fit >= 1 ? std::min(count, fit) : 1;
    }
    columns = std::min(columns, std::max(p.maxColumns, 1));
    // Evens out the rows: 7 items with room for 5 columns need 2 rows, and 2 rows need only 4
    // columns, giving 4 and 3 instead of 5 and 2.
    const int rows = (count + columns - 1) / columns;
    return (count + rows - 1) / rows;
}

EvenGridRows evenGridRowHeights(const EvenGridParams& p, double width, int columns,
                                const std::vector<Measure>& items)
{
    EvenGridRows result;
    // A count of 0 would divide by zero and keep the loop below from advancing.
    columns = std::max(columns, 1);
    // What the spacing leaves is split equally: 500 wide with 4 columns and a spacing of 10 gives
    // 470 / 4 = 117.5 each.
    result.itemWidth = (width - p.spacing * (columns - 1)) / columns;
    for (std::size_t start = 0; start < items.size(); start += columns) {
        double rowHeight = 0;
        // The tallest item sets the height of its row. The last row may be short, hence the bound
        // on the item count.
        for (std::size_t i = start; i < std::min(items.size(), start + columns); ++i)
            rowHeight = std::max(rowHeight, heightFor(items[i], result.itemWidth));
        result.heights.push_back(rowHeight);
    }
    return result;
}

QSizeF evenGridSize(const EvenGridParams& p, const Proposal& proposal, const std::vector<Measure>& items)
{
    const int n = static_cast<int>(items.size());
    // An open width makes room for up to four columns: six items at 120 with a spacing of 10 ask
    // for 520.
    const double width = proposal.width ? *proposal.width : (p.minItemWidth + p.spacing) * std::min(n, 4);
    const int columns = evenGridColumnCount(p, width, n);
    const EvenGridRows rows = evenGridRowHeights(p, width, columns, items);
    double height = sum(rows.heights) + p.spacing * std::max<int>(static_cast<int>(rows.heights.size()) - 1, 0);
    // Stretch only raises the height; rows that need more than was proposed still report their
    // full need.
    if (p.stretch && proposal.height && height < *proposal.height) height = *proposal.height;
    return {width, height};
}

std::vector<Placement> evenGridPlace(const EvenGridParams& p, const QRectF& bounds,
                                     const std::vector<Measure>& items)
{
    std::vector<Placement> placements;
    const int n = static_cast<int>(items.size());
    // Leaves before the row count, 0 here, is used as a divisor.
    if (n == 0) return placements;
    const double width = bounds.width();
    const int columns = evenGridColumnCount(p, width, n);
    const EvenGridRows rows = evenGridRowHeights(p, width, columns, items);
    const int rowCount = static_cast<int>(rows.heights.size());
    double extra = 0;
    if (p.stretch) {
        const double used = p.spacing * (rowCount - 1) + sum(rows.heights);
        // Each row gets the same share on top of its own height: rows of 100 and 140 with a
        // spacing of 10 in a height of 310 leave 60, so they become 130 and 170. Rows too tall for
        // the bounds are not squeezed.
        extra = std::max(bounds.height() - used, 0.0) / rowCount;
    }
    double y = bounds.top();
    for (int r = 0; r < rowCount; ++r) {
        const double h = rows.heights[r] + extra;
        // The second condition ends a short last row, whose items keep the column width and start
        // at the left.
        for (int j = 0; j < columns && r * columns + j < n; ++j)
            placements.push_back({QPointF(bounds.left() + (rows.itemWidth + p.spacing) * j, y),
                                  Proposal{rows.itemWidth, h}});
        y += h + p.spacing;
    }
    return placements;
}

// ---- Flow of lines ---------------------------------------------------------------------------

std::vector<FlowRow> flowMakeRows(const FlowParams& p, double maxWidth, const std::vector<Measure>& items)
{
    std::vector<FlowRow> rows;
    FlowRow current;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const QSizeF size = items[i](Proposal::unspecified());
        double w = size.width();
        const double h = size.height();
        // A child wider than a whole line is cut to the line's width and so gets a line of its
        // own.
        if (std::isfinite(maxWidth) && w > maxWidth) w = maxWidth;
        // The first child of a line is taken without a test, so no line is ever empty.
        if (current.indices.empty()) {
            current.width = w;
        } else {
            const double candidate = current.width + p.spacing + w;
            // With a limit of 300 and a spacing of 10, children of 120, 120 and 80 reach 250 and
            // then 340, so the third starts a new line.
            if (candidate > maxWidth) {
                rows.push_back(std::move(current));
                // A moved-from row has unspecified contents; the fresh one also resets the height
                // to 0 for the next line.
                current = FlowRow{};
                current.width = w;
            } else {
                current.width = candidate;
            }
        }
        current.height = std::max(current.height, h);
        current.indices.push_back(i);
        // The sizes are kept with the line so that flowPlace need not measure the children a
        // second time.
        current.sizes.emplace_back(w, h);
    }
    // The loop stores a line only when the next one begins, so the last line is stored here.
    if (!current.indices.empty()) rows.push_back(std::move(current));
    return rows;
}

QSizeF flowSize(const FlowParams& p, const Proposal& proposal, const std::vector<Measure>& items)
{
    const double maxWidth = proposal.width ? *proposal.width : kInfinity;
    const std::vector<FlowRow> rows = flowMakeRows(p, maxWidth, items);
    double width = 0;
    if (proposal.width) {
        // A given width is reported as it is, even when the lines are shorter; centred lines then
        // have that width to be centred in.
        width = *proposal.width;
    } else {
        for (const FlowRow& row : rows) width = std::max(width, row.width);
    }
    double height = 0;
    for (const FlowRow& row : rows) height += row.height;
    height += p.lineSpacing * std::max<int>(static_cast<int>(rows.size()) - 1, 0);
    return {width, height};
}

std::vector<Placement> flowPlace(const FlowParams& p, const QRectF& bounds, const std::vector<Measure>& items)
{
    // Sized in advance because placements are written by child index, which is how GeometryLayout
    // matches them to items.
    std::vector<Placement> placements(items.size());
    double y = bounds.top();
    for (const FlowRow& row : flowMakeRows(p, bounds.width(), items)) {
        double x = bounds.left();
        if (p.centersRows) x += std::max((bounds.width() - row.width) * 0.5, 0.0);
        for (std::size_t k = 0; k < row.indices.size(); ++k) {
            const QSizeF size = row.sizes[k];
            // Lower children are centred on the height of their line: one 20 high in a line of 30
            // sits 5 down.
            placements[row.indices[k]] = {QPointF(x, y + (row.height - size.height()) * 0.5),
                                          Proposal{size.width(), size.height()}};
            x += size.width() + p.spacing;
        }
        y += row.height + p.lineSpacing;
    }
    return placements;
}

// ---- Card stack ------------------------------------------------------------------------------

namespace {

double cardHeightFor(const CardStackParams& p, double width)
{
    // A fixed card height wins over the aspect. An aspect of 0 or less yields a height of 0
    // instead of a division by it.
    if (p.cardHeight) return *p.cardHeight;
    return p.aspect > 0 ? width / p.aspect : 0;
}

// The next card already starts one strip below the open one, so the strip is taken off again and
// the card ends up 12 below the open card's bottom edge. With cards 200 high and a strip of 40 the
// shift is 172, and the next card starts at 40 + 172 = 212.
double openOffset(const CardStackParams& p, double cardHeight) { return cardHeight + 12 - p.strip; }

}  // namespace

QSizeF cardStackSize(const CardStackParams& p, const Proposal& proposal, int count)
{
    const double width = proposal.width ? *proposal.width : 420;
    if (count <= 0) return {width, 0};
    const double cardHeight = cardHeightFor(p, width);
    // The last card shows whole and each earlier one shows a strip: three cards of 200 with a
    // strip of 40 take 280, and 452 once the first or second is open.
    double height = cardHeight + p.strip * (count - 1);
    // Opening the last card moves nothing: no card lies below it.
    if (p.openIndex && *p.openIndex >= 0 && *p.openIndex < count - 1) height += openOffset(p, cardHeight);
    return {width, height};
}

std::vector<Placement> cardStackPlace(const CardStackParams& p, const QRectF& bounds, int count)
{
    std::vector<Placement> placements;
    const double cardHeight = cardHeightFor(p, bounds.width());
    for (int i = 0; i < count; ++i) {
        double y = p.strip * i;
        // All cards below the open one move by the same amount, and the open card itself stays
        // put. An index at or past the last card moves none, in line with cardStackSize.
        if (p.openIndex && *p.openIndex >= 0 && *p.openIndex < i) y += openOffset(p, cardHeight);
        placements.push_back({QPointF(bounds.left(), bounds.top() + y), Proposal{bounds.width(), cardHeight}});
    }
    return placements;
}

// ---- Side and main columns ---------------------------------------------------------------------

ColumnsWidths columnsWidths(const ColumnsParams& p, double width)
{
    ColumnsWidths w;
    // The share is raised to the minimum first and cut to the maximum last, so the maximum wins if
    // they conflict. A share of 0.3 of 1000 with limits of 220 and 280 gives 280, which leaves 700
    // for the main column at a spacing of 20.
    w.side = std::min(std::max(width * p.sideShare, p.sideMin), p.sideMax);
    w.main = width - w.side - p.spacing;
    // The widths are filled in even when this is false, so callers have to test it before using
    // them.
    w.sideBySide = w.main >= p.minMain;
    const bool sideFirst = p.side == ColumnsParams::Side::leading;
    // `first` and `second` follow the order of the children, left to right: with a leading side
    // column the first child is the side one.
    w.first = sideFirst ? w.side : w.main;
    w.second = sideFirst ? w.main : w.side;
    return w;
}

QSizeF columnsSize(const ColumnsParams& p, const Proposal& proposal, const std::vector<Measure>& items)
{
    // The side column takes at most `sideMax`, which leaves the main one at least one and a half
    // times its minimum, so an open width gives two columns.
    const double width = proposal.width ? *proposal.width : p.sideMax + p.spacing + p.minMain * 1.5;
    if (items.empty()) return {width, 0};
    if (items.size() == 1) return {width, heightFor(items[0], width)};
    const ColumnsWidths w = columnsWidths(p, width);
    if (!w.sideBySide) return {width, heightFor(items[0], width) + p.stackSpacing + heightFor(items[1], width)};
    // Side by side the taller column decides, each measured at its own width and not at the full
    // one.
    return {width, std::max(heightFor(items[0], w.first), heightFor(items[1], w.second))};
}

std::vector<Placement> columnsPlace(const ColumnsParams& p, const QRectF& bounds,
                                    const std::vector<Measure>& items)
{
    const double width = bounds.width();
    if (items.empty()) return {};
    // The open height leaves a lone child at the height it needs for the full width, not stretched
    // to the bounds.
    if (items.size() == 1) return {{bounds.topLeft(), Proposal{width, std::nullopt}}};
    const ColumnsWidths w = columnsWidths(p, width);
    if (!w.sideBySide) {
        const double h0 = heightFor(items[0], width);
        return {{bounds.topLeft(), Proposal{width, std::nullopt}},
                {QPointF(bounds.left(), bounds.top() + h0 + p.stackSpacing), Proposal{width, std::nullopt}}};
    }
    const std::optional<double> height = p.matchHeights ? std::optional<double>(bounds.height()) : std::nullopt;
    // Two placements are the most this returns; GeometryLayout::setGeometry gives further children
    // an empty rectangle.
    return {{bounds.topLeft(), Proposal{w.first, height}},
            {QPointF(bounds.left() + w.first + p.spacing, bounds.top()), Proposal{w.second, height}}};
}

// ---- Lead row --------------------------------------------------------------------------------

namespace {

std::vector<double> trailingFor(const LeadRowParams& p, int count)
{
    // The first child has no entry in `trailingWidths`. Widths beyond the number of children are
    // dropped, so that a missing child takes up no room.
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count - 1) : 0;
    return {p.trailingWidths.begin(), p.trailingWidths.begin() + std::min(n, p.trailingWidths.size())};
}

}  // namespace

bool leadRowFitsInline(const LeadRowParams& p, double width, int count)
{
    const std::vector<double> t = trailingFor(p, count);
    // With trailing widths of 100 and 120, a spacing of 10 and a `minFirst` of 300, a width of 600
    // leaves 360 and fits; 500 leaves 260 and stacks.
    return p.minFirst <= width - sum(t) - p.spacing * static_cast<double>(t.size());
}

std::vector<double> leadRowStackedWidths(const LeadRowParams& p, double width, int count)
{
    std::vector<double> t = trailingFor(p, count);
    if (t.empty()) return t;
    // On its own line the first trailing child takes up what the others leave, but at least 80:
    // for widths of 100 and 120 with a spacing of 10 in 500, it grows to 370.
    const double others = sum(t) - t.front();
    t.front() = std::max(width - others - p.spacing * static_cast<double>(t.size() - 1), 80.0);
    return t;
}

namespace {

// The arrangement that leadRowSize and leadRowPlace both read, so that the two cannot differ on
// where the line breaks.
struct LeadRowLines {
    bool inlineRow = true;
    std::vector<double> widths;  // inline: all; stacked: the second line
    double firstHeight = 0;      // stacked: the first line
    double lineHeight = 0;       // inline: the row; stacked: the second line
};

// Needs at least one child, as the stacked branch reads items[0]; both callers return early when
// there are none.
LeadRowLines leadRowLines(const LeadRowParams& p, double width, const std::vector<Measure>& items)
{
    LeadRowLines lines;
    const int n = static_cast<int>(items.size());
    lines.inlineRow = leadRowFitsInline(p, width, n);
    if (lines.inlineRow) {
        const std::vector<double> t = trailingFor(p, n);
        lines.widths.push_back(width - sum(t) - p.spacing * (n - 1));
        lines.widths.insert(lines.widths.end(), t.begin(), t.end());
        for (std::size_t i = 0; i < lines.widths.size(); ++i)
            lines.lineHeight = std::max(lines.lineHeight, heightFor(items[i], lines.widths[i]));
    } else {
        lines.firstHeight = heightFor(items[0], width);
        lines.widths = leadRowStackedWidths(p, width, n);
        // Widths start at the second child here, hence i + 1: the first child has the line above
        // to itself.
        for (std::size_t i = 0; i < lines.widths.size(); ++i)
            lines.lineHeight = std::max(lines.lineHeight, heightFor(items[i + 1], lines.widths[i]));
    }
    return lines;
}

}  // namespace

QSizeF leadRowSize(const LeadRowParams& p, const Proposal& proposal, const std::vector<Measure>& items)
{
    if (items.empty()) return {0, 0};
    const double width = proposal.width ? *proposal.width : 700;
    const LeadRowLines lines = leadRowLines(p, width, items);
    if (lines.inlineRow) return {width, lines.lineHeight};
    // Without trailing widths there is no second line, so no spacing is added for one.
    if (lines.widths.empty()) return {width, lines.firstHeight};
    return {width, lines.firstHeight + p.spacing + lines.lineHeight};
}

std::vector<Placement> leadRowPlace(const LeadRowParams& p, const QRectF& bounds,
                                    const std::vector<Measure>& items)
{
    std::vector<Placement> placements;
    if (items.empty()) return placements;
    const double width = bounds.width();
    const LeadRowLines lines = leadRowLines(p, width, items);
    double x = bounds.left();
    if (lines.inlineRow) {
        for (double w : lines.widths) {
            // Every child in the line gets the height of the tallest, so their top and bottom
            // edges line up.
            placements.push_back({QPointF(x, bounds.top()), Proposal{w, lines.lineHeight}});
            x += w + p.spacing;
        }
        return placements;
    }
    placements.push_back({bounds.topLeft(), Proposal{width, lines.firstHeight}});
    const double y = bounds.top() + lines.firstHeight + p.spacing;
    for (double w : lines.widths) {
        placements.push_back({QPointF(x, y), Proposal{w, lines.lineHeight}});
        x += w + p.spacing;
    }
    return placements;
}

// ---- Fit height ------------------------------------------------------------------------------

QSizeF fitHeightSize(const FitHeightParams& p, const Proposal& proposal, const std::vector<Measure>& items)
{
    if (items.empty()) return {0, 0};
    // The height is left open even if one was proposed, so the child reports its full content for
    // the limits to act on.
    const QSizeF content = items[0](Proposal{proposal.width, std::nullopt});
    const double width = proposal.width ? *proposal.width : content.width();
    // Content of 900 between 200 and 600 gives 600, and content of 50 gives 200.
    return {width, std::min(std::max(content.height(), p.minHeight), p.maxHeight)};
}

std::vector<Placement> fitHeightPlace(const FitHeightParams&, const QRectF& bounds, const std::vector<Measure>& items)
{
    if (items.empty()) return {};
    // The child fills the bounds whatever its content needs, so taller content has to scroll
    // inside it.
    return {{bounds.topLeft(), Proposal{bounds.width(), bounds.height()}}};
}

}  // namespace pennrook::ui::geometry

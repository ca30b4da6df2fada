/*
 * Decides whether children share one line or stack in one column, and turns that choice into a
 * size and placements. Sizing and placing both measure the children at their ideal sizes and put
 * them to the same fit test, so for one width they choose the same arrangement. FoldingRow hands
 * its parameters and children to these functions and reports how narrow it may get.
 */
#include "ui/layout/FoldingRow.h"

#include <algorithm>

namespace pennrook::ui {

namespace geometry {

// ---- Folding row -----------------------------------------------------------------------------

namespace {

std::vector<QSizeF> foldingRowIdeals(const std::vector<Measure>& items)
{
    std::vector<QSizeF> ideals;
    ideals.reserve(items.size());
    for (const Measure& m : items) ideals.push_back(m(Proposal::unspecified()));
    return ideals;
}

}  // namespace

bool foldingRowFitsInline(const FoldingRowParams& p, double width, const std::vector<QSizeF>& ideals)
{
    double total = 0;
    for (const QSizeF& s : ideals) total += s.width();
    // Spacing lies only between children; without the empty check, size() - 1 would wrap round to
    // a huge unsigned number.
    if (!ideals.empty()) total += p.spacing * double(ideals.size() - 1);
    // The half pixel absorbs rounding: three children 100 wide with a spacing of 8 need 316 and
    // still fit at 315.5.
    return total <= width + 0.5;
}

QSizeF foldingRowSize(const FoldingRowParams& p, const Proposal& proposal, const std::vector<Measure>& items)
{
    if (items.empty()) return {0, 0};
    const std::vector<QSizeF> ideals = foldingRowIdeals(items);
    double rowWidth = p.spacing * double(ideals.size() - 1);
    double rowHeight = 0;
    double columnWidth = 0;
    double columnHeight = p.spacing * double(ideals.size() - 1);
    for (const QSizeF& s : ideals) {
        rowWidth += s.width();
        rowHeight = std::max(rowHeight, s.height());
        columnWidth = std::max(columnWidth, s.width());
        columnHeight += s.height();
    }
    // With no width proposed the row's own width is used, which passes the fit test, so an open
    // proposal is answered with the row.
    const double width = proposal.width.value_or(rowWidth);
    if (foldingRowFitsInline(p, width, ideals)) return {width, rowHeight};
    return {std::max(width, 0.0), columnHeight};
}

std::vector<Placement> foldingRowPlace(const FoldingRowParams& p, const QRectF& bounds, const std::vector<Measure>& items)
{
    std::vector<Placement> placements;
    if (items.empty()) return placements;
    const std::vector<QSizeF> ideals = foldingRowIdeals(items);
    const double width = bounds.width();
    if (foldingRowFitsInline(p, width, ideals)) {
        double total = p.spacing * double(ideals.size() - 1);
        double rowHeight = 0;
        for (const QSizeF& s : ideals) {
            total += s.width();
            rowHeight = std::max(rowHeight, s.height());
        }
        // The fit test accepts a row up to half a pixel too wide; max keeps such a row from
        // starting left of the bounds.
        double x = bounds.left() + std::max(0.0, (width - total) / 2);
        for (const QSizeF& s : ideals) {
            placements.push_back({QPointF(x, bounds.top() + (rowHeight - s.height()) / 2), Proposal{s.width(), s.height()}});
            x += s.width() + p.spacing;
        }
        return placements;
    }
    double y = bounds.top();
    for (const QSizeF& s : ideals) {
        // A child wider than the column is narrowed to it but keeps its ideal height, the one
        // foldingRowSize adds up.
        const double w = std::min(s.width(), width);
        placements.push_back({QPointF(bounds.left() + (width - w) / 2, y), Proposal{w, s.height()}});
        y += s.height() + p.spacing;
    }
    return placements;
}

}  // namespace geometry

using namespace geometry;

// ---- FoldingRow

QSizeF FoldingRow::sizeFor(const Proposal& p, const std::vector<Measure>& items) const
{
    return foldingRowSize(m_params, p, items);
}

std::vector<Placement> FoldingRow::placementsIn(const QRectF& b, const std::vector<Measure>& items) const
{
    return foldingRowPlace(m_params, b, items);
}

double FoldingRow::minimumWidth(const std::vector<Measure>& items) const
{
    // Takes the widest ideal width, not the widest minimum as the base class does: down to this
    // width the column narrows no child.
    double widest = 0;
    for (const Measure& m : items) widest = std::max(widest, m(Proposal::unspecified()).width());
    return widest;
}

}  // namespace pennrook::ui

#include "moc_FoldingRow.cpp"

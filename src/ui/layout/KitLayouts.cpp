/*
 * Connects the kit's layout classes to the pure layout functions. GeometryLayout calls in with a
 * proposal or with bounds, and the class passes these on with its parameters and measured
 * children; margins, rounding and mirroring stay with GeometryLayout. The overrides beyond that
 * tell Qt how small a layout may get and whether it can use extra height.
 */
#include "ui/layout/KitLayouts.h"

#include <algorithm>

namespace pennrook::ui {

using namespace geometry;

// ---- EvenGrid

Qt::Orientations EvenGrid::expandingDirections() const
{
    // Extra height is of use only with stretch, where evenGridPlace shares it out among the rows.
    return m_params.stretch ? Qt::Horizontal | Qt::Vertical : Qt::Horizontal;
}

QSizeF EvenGrid::sizeFor(const Proposal& p, const std::vector<Measure>& items) const
{
    return evenGridSize(m_params, p, items);
}

std::vector<Placement> EvenGrid::placementsIn(const QRectF& b, const std::vector<Measure>& items) const
{
    return evenGridPlace(m_params, b, items);
}

double EvenGrid::minimumWidth(const std::vector<Measure>& items) const
{
    // One column is the narrowest grid, and its width comes from the parameters, whatever the
    // children's own minimums are.
    return items.empty() ? 0 : m_params.minItemWidth;
}

// ---- EntryFlowLayout

QSizeF EntryFlowLayout::sizeFor(const Proposal& p, const std::vector<Measure>& items) const
{
    return flowSize(m_params, p, items);
}

std::vector<Placement> EntryFlowLayout::placementsIn(const QRectF& b, const std::vector<Measure>& items) const
{
    return flowPlace(m_params, b, items);
}

// ---- CardStackLayout

QSizeF CardStackLayout::sizeFor(const Proposal& p, const std::vector<Measure>& items) const
{
    // Only the number of cards matters: their height follows from the parameters and the width, so
    // the children are not measured.
    return cardStackSize(m_params, p, static_cast<int>(items.size()));
}

std::vector<Placement> CardStackLayout::placementsIn(const QRectF& b, const std::vector<Measure>& items) const
{
    return cardStackPlace(m_params, b, static_cast<int>(items.size()));
}

double CardStackLayout::minimumHeight(const std::vector<Measure>& items, double minimumWidth) const
{
    // The tallest child alone would leave out the strips of the other cards. With an aspect of
    // 1.6, a strip of 40 and three closed cards, a width of 320 needs 200 + 80 = 280.
    return sizeFor(Proposal{minimumWidth, std::nullopt}, items).height();
}

// ---- Columns

Qt::Orientations Columns::expandingDirections() const
{
    // With matched heights both columns fill the bounds when side by side, so the layout can take
    // extra height.
    return m_params.matchHeights ? Qt::Horizontal | Qt::Vertical : Qt::Horizontal;
}

QSizeF Columns::sizeFor(const Proposal& p, const std::vector<Measure>& items) const
{
    return columnsSize(m_params, p, items);
}

std::vector<Placement> Columns::placementsIn(const QRectF& b, const std::vector<Measure>& items) const
{
    return columnsPlace(m_params, b, items);
}

// Far narrower than the two columns together, which lets the layout shrink to where they stack.
double Columns::minimumWidth(const std::vector<Measure>&) const { return m_params.sideMin; }

// ---- LeadRow

QSizeF LeadRow::sizeFor(const Proposal& p, const std::vector<Measure>& items) const
{
    return leadRowSize(m_params, p, items);
}

std::vector<Placement> LeadRow::placementsIn(const QRectF& b, const std::vector<Measure>& items) const
{
    return leadRowPlace(m_params, b, items);
}

double LeadRow::minimumWidth(const std::vector<Measure>& items) const
{
    // The same 80 is the least width leadRowStackedWidths gives the first trailing child. A
    // `minFirst` of 240 gives 80 here, one of 60 gives 60.
    return items.empty() ? 0 : std::min(m_params.minFirst, 80.0);
}

// ---- FitHeight

QSizeF FitHeight::sizeFor(const Proposal& p, const std::vector<Measure>& items) const
{
    return fitHeightSize(m_params, p, items);
}

double FitHeight::minimumHeight(const std::vector<Measure>& items, double minimumWidth) const
{
    // A child with a minimum of 500 under a limit of 400 asks for 400, so it cannot push the
    // layout past its maximum. The inner max keeps the upper bound from falling below the lower
    // one, which std::clamp does not allow.
    return std::clamp(GeometryLayout::minimumHeight(items, minimumWidth), m_params.minHeight,
                      std::max(m_params.minHeight, m_params.maxHeight));
}

std::vector<Placement> FitHeight::placementsIn(const QRectF& b, const std::vector<Measure>& items) const
{
    return fitHeightPlace(m_params, b, items);
}

}  // namespace pennrook::ui

#include "moc_KitLayouts.cpp"

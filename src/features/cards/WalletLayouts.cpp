/*
 * Passes both layouts' parameters, with the proposed size or bounds, on to the walletGeometry
 * functions; the card column hands over just the number of items, the adaptive grid their measures
 * too.
 */
#include "features/cards/WalletLayouts.h"

namespace pennrook::features {

using namespace walletGeometry;

QSizeF CardColumnLayout::sizeFor(const Proposal& p, const std::vector<Measure>& items) const
{
    return cardColumnSize(m_params, p, int(items.size()));
}

std::vector<Placement> CardColumnLayout::placementsIn(const QRectF& b, const std::vector<Measure>& items) const
{
    return cardColumnPlace(m_params, b, int(items.size()));
}

QSizeF AdaptiveGridLayout::sizeFor(const Proposal& p, const std::vector<Measure>& items) const
{
    return adaptiveGridSize(m_params, p, items);
}

std::vector<Placement> AdaptiveGridLayout::placementsIn(const QRectF& b, const std::vector<Measure>& items) const
{
    return adaptiveGridPlace(m_params, b, items);
}

// An empty grid asks for no width; otherwise the floor is one column at its minimum width, however
// many items there are.
double AdaptiveGridLayout::minimumWidth(const std::vector<Measure>& items) const
{
    return items.empty() ? 0 : m_params.minItemWidth;
}

}  // namespace pennrook::features

#include "moc_WalletLayouts.cpp"

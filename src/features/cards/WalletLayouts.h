#pragma once

#include "ui/layout/KitLayouts.h"
#include "features/cards/WalletGeometry.h"

namespace pennrook::features {

// Whole cards one under another, each as wide as the column.
class CardColumnLayout : public ui::ParamsLayout<walletGeometry::CardColumnParams> {
    Q_OBJECT
public:
    using ParamsLayout::ParamsLayout;

protected:
    QSizeF sizeFor(const walletGeometry::Proposal& p, const std::vector<walletGeometry::Measure>& items) const override;
    std::vector<walletGeometry::Placement> placementsIn(const QRectF& b, const std::vector<walletGeometry::Measure>& items) const override;
};

// Columns of small cards between a minimum and a maximum width, leading-aligned.
class AdaptiveGridLayout : public ui::ParamsLayout<walletGeometry::AdaptiveGridParams> {
    Q_OBJECT
public:
    using ParamsLayout::ParamsLayout;

protected:
    QSizeF sizeFor(const walletGeometry::Proposal& p, const std::vector<walletGeometry::Measure>& items) const override;
    std::vector<walletGeometry::Placement> placementsIn(const QRectF& b, const std::vector<walletGeometry::Measure>& items) const override;
    double minimumWidth(const std::vector<walletGeometry::Measure>& items) const override;
};

}  // namespace pennrook::features

#pragma once

#include "ui/layout/KitLayouts.h"
#include "ui/layout/WalletGeometry.h"

namespace pennrook::ui {

// Whole cards one under another, each as wide as the column.
class CardColumnLayout : public ParamsLayout<geometry::CardColumnParams> {
    Q_OBJECT
public:
    using ParamsLayout::ParamsLayout;

protected:
    QSizeF sizeFor(const geometry::Proposal& p, const std::vector<geometry::Measure>& items) const override;
    std::vector<geometry::Placement> placementsIn(const QRectF& b, const std::vector<geometry::Measure>& items) const override;
};

// Columns of small cards between a minimum and a maximum width, leading-aligned.
class AdaptiveGridLayout : public ParamsLayout<geometry::AdaptiveGridParams> {
    Q_OBJECT
public:
    using ParamsLayout::ParamsLayout;

protected:
    QSizeF sizeFor(const geometry::Proposal& p, const std::vector<geometry::Measure>& items) const override;
    std::vector<geometry::Placement> placementsIn(const QRectF& b, const std::vector<geometry::Measure>& items) const override;
    double minimumWidth(const std::vector<geometry::Measure>& items) const override;
};

}  // namespace pennrook::ui

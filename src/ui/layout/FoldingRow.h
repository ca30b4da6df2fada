#pragma once

#include "ui/layout/KitLayouts.h"
#include "ui/layout/LayoutGeometry.h"

namespace pennrook::ui {

namespace geometry {

// ---- Folding row -----------------------------------------------------------------------------
// Children side by side at their ideal sizes, centred, while that row fits the width; otherwise the
// same children one above the other, each centred.
struct FoldingRowParams {
    double spacing = 8;
};

bool foldingRowFitsInline(const FoldingRowParams& p, double width, const std::vector<QSizeF>& ideals);
QSizeF foldingRowSize(const FoldingRowParams& p, const Proposal& proposal, const std::vector<Measure>& items);
std::vector<Placement> foldingRowPlace(const FoldingRowParams& p, const QRectF& bounds,
                                       const std::vector<Measure>& items);

}  // namespace geometry

// Its children in one centred row while they fit the width, else in one centred column (an action
// row of a narrow sheet).
class FoldingRow : public ParamsLayout<geometry::FoldingRowParams> {
    Q_OBJECT
public:
    using ParamsLayout::ParamsLayout;

protected:
    QSizeF sizeFor(const geometry::Proposal& p, const std::vector<geometry::Measure>& items) const override;
    std::vector<geometry::Placement> placementsIn(const QRectF& b, const std::vector<geometry::Measure>& items) const override;
    double minimumWidth(const std::vector<geometry::Measure>& items) const override;
};

}  // namespace pennrook::ui

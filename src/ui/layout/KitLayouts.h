#pragma once

#include "ui/layout/GeometryLayout.h"

#include <utility>

namespace pennrook::ui {

// The part every kit layout shares: the parameters of its layout function, kept as given and
// applied at the next layout pass when they change.
template <typename Params>
class ParamsLayout : public GeometryLayout {
public:
    explicit ParamsLayout(Params params = {}, QWidget* parent = nullptr)
        : GeometryLayout(parent), m_params(std::move(params))
    {
    }
    const Params& params() const { return m_params; }
    void setParams(const Params& params)
    {
        m_params = params;
        invalidate();
    }

protected:
    Params m_params;
};

// Rows of equal-width columns: as many columns as the width allows at `minItemWidth` each, at most
// `maxColumns`, then balanced so the rows hold nearly the same number of items.
class EvenGrid : public ParamsLayout<geometry::EvenGridParams> {
    Q_OBJECT
public:
    using ParamsLayout::ParamsLayout;
    Qt::Orientations expandingDirections() const override;

protected:
    QSizeF sizeFor(const geometry::Proposal& p, const std::vector<geometry::Measure>& items) const override;
    std::vector<geometry::Placement> placementsIn(const QRectF& b, const std::vector<geometry::Measure>& items) const override;
    double minimumWidth(const std::vector<geometry::Measure>& items) const override;
};

// Wraps its children into lines as wide as the width allows, each line optionally centred.
class EntryFlowLayout : public ParamsLayout<geometry::FlowParams> {
    Q_OBJECT
public:
    using ParamsLayout::ParamsLayout;

protected:
    QSizeF sizeFor(const geometry::Proposal& p, const std::vector<geometry::Measure>& items) const override;
    std::vector<geometry::Placement> placementsIn(const QRectF& b, const std::vector<geometry::Measure>& items) const override;
};

// Cards stacked top to bottom, each covering all but a strip of the one before; an open card
// pushes the cards below it down far enough to show it whole.
class CardStackLayout : public ParamsLayout<geometry::CardStackParams> {
    Q_OBJECT
public:
    using ParamsLayout::ParamsLayout;

protected:
    QSizeF sizeFor(const geometry::Proposal& p, const std::vector<geometry::Measure>& items) const override;
    std::vector<geometry::Placement> placementsIn(const QRectF& b, const std::vector<geometry::Measure>& items) const override;
    // The cards grow with the width: the narrowest stack is the lowest.
    double minimumHeight(const std::vector<geometry::Measure>& items, double minimumWidth) const override;
};

// A narrow side column and a main column side by side, stacked when the main one would get too
// narrow.
class Columns : public ParamsLayout<geometry::ColumnsParams> {
    Q_OBJECT
public:
    using ParamsLayout::ParamsLayout;
    Qt::Orientations expandingDirections() const override;

protected:
    QSizeF sizeFor(const geometry::Proposal& p, const std::vector<geometry::Measure>& items) const override;
    std::vector<geometry::Placement> placementsIn(const QRectF& b, const std::vector<geometry::Measure>& items) const override;
    double minimumWidth(const std::vector<geometry::Measure>& items) const override;
};

// A flexible first child and trailing children of fixed widths on one line; the trailing ones move
// to a second line when the first would get narrower than `minFirst`.
class LeadRow : public ParamsLayout<geometry::LeadRowParams> {
    Q_OBJECT
public:
    using ParamsLayout::ParamsLayout;

protected:
    QSizeF sizeFor(const geometry::Proposal& p, const std::vector<geometry::Measure>& items) const override;
    std::vector<geometry::Placement> placementsIn(const QRectF& b, const std::vector<geometry::Measure>& items) const override;
    double minimumWidth(const std::vector<geometry::Measure>& items) const override;
};

// Gives its one child the height it asks for, kept between a minimum and a maximum: a sheet grows
// with its rows up to a limit, then its body scrolls.
class FitHeight : public ParamsLayout<geometry::FitHeightParams> {
    Q_OBJECT
public:
    using ParamsLayout::ParamsLayout;

protected:
    QSizeF sizeFor(const geometry::Proposal& p, const std::vector<geometry::Measure>& items) const override;
    std::vector<geometry::Placement> placementsIn(const QRectF& b, const std::vector<geometry::Measure>& items) const override;
    double minimumHeight(const std::vector<geometry::Measure>& items, double minimumWidth) const override;
};

}  // namespace pennrook::ui

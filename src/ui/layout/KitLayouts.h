#pragma once

#include "ui/layout/GeometryLayout.h"

namespace pennrook::ui {

// Rows of equal-width columns: as many columns as the width allows at `minItemWidth` each, at most
// `maxColumns`, then balanced so the rows hold nearly the same number of items.
class EvenGrid : public GeometryLayout {
    Q_OBJECT
public:
    explicit EvenGrid(geometry::EvenGridParams params = {}, QWidget* parent = nullptr);
    const geometry::EvenGridParams& params() const { return m_params; }
    void setParams(const geometry::EvenGridParams& params);
    Qt::Orientations expandingDirections() const override;

protected:
    QSizeF sizeFor(const geometry::Proposal& p, const std::vector<geometry::Measure>& items) const override;
    std::vector<geometry::Placement> placementsIn(const QRectF& b, const std::vector<geometry::Measure>& items) const override;
    double minimumWidth(const std::vector<geometry::Measure>& items) const override;

private:
    geometry::EvenGridParams m_params;
};

// Wraps its children into lines as wide as the width allows, each line optionally centred.
class EntryFlowLayout : public GeometryLayout {
    Q_OBJECT
public:
    explicit EntryFlowLayout(geometry::FlowParams params = {}, QWidget* parent = nullptr);
    const geometry::FlowParams& params() const { return m_params; }
    void setParams(const geometry::FlowParams& params);

protected:
    QSizeF sizeFor(const geometry::Proposal& p, const std::vector<geometry::Measure>& items) const override;
    std::vector<geometry::Placement> placementsIn(const QRectF& b, const std::vector<geometry::Measure>& items) const override;

private:
    geometry::FlowParams m_params;
};

// Cards stacked top to bottom, each covering all but a strip of the one before; an open card
// pushes the cards below it down far enough to show it whole.
class CardStackLayout : public GeometryLayout {
    Q_OBJECT
public:
    explicit CardStackLayout(geometry::CardStackParams params = {}, QWidget* parent = nullptr);
    const geometry::CardStackParams& params() const { return m_params; }
    void setParams(const geometry::CardStackParams& params);

protected:
    QSizeF sizeFor(const geometry::Proposal& p, const std::vector<geometry::Measure>& items) const override;
    std::vector<geometry::Placement> placementsIn(const QRectF& b, const std::vector<geometry::Measure>& items) const override;

private:
    geometry::CardStackParams m_params;
};

// A narrow side column and a main column side by side, stacked when the main one would get too
// narrow.
class Columns : public GeometryLayout {
    Q_OBJECT
public:
    explicit Columns(geometry::ColumnsParams params = {}, QWidget* parent = nullptr);
    const geometry::ColumnsParams& params() const { return m_params; }
    void setParams(const geometry::ColumnsParams& params);
    Qt::Orientations expandingDirections() const override;

protected:
    QSizeF sizeFor(const geometry::Proposal& p, const std::vector<geometry::Measure>& items) const override;
    std::vector<geometry::Placement> placementsIn(const QRectF& b, const std::vector<geometry::Measure>& items) const override;
    double minimumWidth(const std::vector<geometry::Measure>& items) const override;

private:
    geometry::ColumnsParams m_params;
};

// A flexible first child and trailing children of fixed widths on one line; the trailing ones move
// to a second line when the first would get narrower than `minFirst`.
class LeadRow : public GeometryLayout {
    Q_OBJECT
public:
    explicit LeadRow(geometry::LeadRowParams params = {}, QWidget* parent = nullptr);
    const geometry::LeadRowParams& params() const { return m_params; }
    void setParams(const geometry::LeadRowParams& params);

protected:
    QSizeF sizeFor(const geometry::Proposal& p, const std::vector<geometry::Measure>& items) const override;
    std::vector<geometry::Placement> placementsIn(const QRectF& b, const std::vector<geometry::Measure>& items) const override;
    double minimumWidth(const std::vector<geometry::Measure>& items) const override;

private:
    geometry::LeadRowParams m_params;
};

// Gives its one child the height it asks for, kept between a minimum and a maximum: a sheet grows
// with its rows up to a limit, then its body scrolls.
class FitHeight : public GeometryLayout {
    Q_OBJECT
public:
    explicit FitHeight(geometry::FitHeightParams params = {}, QWidget* parent = nullptr);
    const geometry::FitHeightParams& params() const { return m_params; }
    void setParams(const geometry::FitHeightParams& params);

protected:
    QSizeF sizeFor(const geometry::Proposal& p, const std::vector<geometry::Measure>& items) const override;
    std::vector<geometry::Placement> placementsIn(const QRectF& b, const std::vector<geometry::Measure>& items) const override;

private:
    geometry::FitHeightParams m_params;
};

}  // namespace pennrook::ui

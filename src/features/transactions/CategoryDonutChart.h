#pragma once

#include "ui/DesignTokens.h"
#include "ui/charts/SectorGeometry.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <optional>

class QVariantAnimation;

namespace pennrook::ui {
class NumericValueAnimation;
namespace charts {
class ChartView;
}
}  // namespace pennrook::ui

namespace pennrook::features::categories {

// One category of the donut: its key (what the selection holds), its name, its total and colour.
struct DonutSlice {
    QString id;
    QString label;
    double value = 0;
    ui::AdaptiveColor color;
};

// What the hole shows: the selected slice's name and value, or, when nothing (or nothing that is
// still there) is selected, no caption of its own (the page's "Total") and the sum of all slices.
struct DonutCentre {
    std::optional<QString> caption;
    double value = 0;
    bool operator==(const DonutCentre&) const = default;
};
DonutCentre donutCentre(const QList<DonutSlice>& slices, const std::optional<QString>& selected);

// The widths of the slices' names on their pills, for the placement outside the ring.
QList<double> donutLabelWidths(const QList<DonutSlice>& slices);

// A ring of category totals drawn on the chart layer, clockwise from twelve o'clock, with the
// selected category's name and amount in the hole. A click on a sector selects it and a click on
// the selected one clears the selection: the owner holds it (`selectedChanged` reports a click,
// `setSelected` shows the owner's). With a fixed diameter, names of large enough sectors sit on
// pills outside the ring, moved aside where they would overlap.
class CategoryDonutChart : public QWidget {
    Q_OBJECT
public:
    explicit CategoryDonutChart(QWidget* parent = nullptr);

    void setSlices(const QList<DonutSlice>& slices);
    const QList<DonutSlice>& slices() const { return m_slices; }
    void setSelected(const std::optional<QString>& id);
    std::optional<QString> selected() const { return m_selected; }
    void setCentreFontSizes(double caption, double value);
    // None: the ring fills the space offered and has no pills.
    void setChartDiameter(std::optional<double> diameter);

    ui::charts::ChartView* chart() const { return m_chart; }
    // The pills placed now (by slice index), and the texts in the hole.
    QList<ui::charts::OutsideLabel> labelPlacements() const;
    // Where each placed pill is drawn, at its name's own width, in the chart's coordinates.
    QList<QRectF> pillRects() const;
    QString centreCaption() const;
    QString centreAmount() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void selectedChanged(const std::optional<QString>& id);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Pills;
    void rebuild();
    void place();
    void showAmount();

    QList<DonutSlice> m_slices;
    std::optional<QString> m_selected;
    double m_captionSize = 13;
    double m_valueSize = 24;
    std::optional<double> m_diameter;
    ui::charts::ChartView* m_chart;
    Pills* m_pills;
    ui::NumericValueAnimation* m_amount;
};

}  // namespace pennrook::features::categories

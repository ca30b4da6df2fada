#pragma once

#include "model/admin/AdminDisplayCurrency.h"
#include "model/admin/AdminGrowthSeries.h"
#include "ui/charts/ChartLayout.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>

#include <optional>

namespace pennrook::ui {
class ThemedLabel;
}

namespace pennrook::features::admin {

class AdminChartControls;
class AdminChartPick;
class AdminLegendChip;
class GrowthExportButton;

// The plot's three axes: the money ticks (values in the display currency), the customers ticks
// (values on the money scale, texts in counts) and the labelled days (values are the days' places
// in the list). Positions are the plot's pixels: heights for the first two, across for the days.
struct GrowthAxes {
    QList<ui::charts::AxisTick> money;
    QList<ui::charts::AxisTick> customers;
    QList<ui::charts::AxisTick> dates;
};

// The overview's daily history of revenue (an area under a line) and new customers (a line on the
// same height, rescaled to the revenue's range): a chip per series that shows or hides it, the
// export of "revenue-growth.csv", the readout of the inspected day, the plot and the stepping row.
// The plot and the row share one pick: pointing at the plot hovers the nearest day, a click pins it
// (or lets it go) and the arrow keys or the row's buttons step the pin. A hidden series loses its
// marks and its dot; the readout and the export keep both.
class OverviewGrowthChart : public QWidget {
    Q_OBJECT
public:
    explicit OverviewGrowthChart(QWidget* parent = nullptr);

    // New points keep the shown series and a pin still among the days.
    void setPoints(QList<model::admin::AdminGrowthPoint> points, model::admin::AdminCurrencyDisplay currency);
    const QList<model::admin::AdminGrowthPoint>& points() const { return m_points; }
    // Starts afresh: both series shown, nothing picked (a change of scope or period).
    void reset();

    bool showsRevenue() const { return m_showRevenue; }
    bool showsCustomers() const { return m_showCustomers; }
    void setShowsRevenue(bool shown);
    void setShowsCustomers(bool shown);

    QString csv() const;
    // The readout's title line and its two figures.
    QString readoutTitle() const;
    QString revenueText() const;
    QString customersText() const;
    // Whether the plot stands (some day has a figure) rather than the empty note.
    bool showsPlot() const;
    // The plot's axes and the rectangle between them, in the plot's own coordinates; the place of a
    // day at mid-height of that rectangle.
    const GrowthAxes& axes() const;
    QRectF plotArea() const;
    QPointF dayPoint(qsizetype day) const;
    // How strongly a series' marks are drawn: 1 shown, 0 hidden, in between while a chip's change
    // fades them.
    // How often the grid, labels and series were drawn into the plot's kept picture (a hover or a
    // pin draws only its rule and dots over it).
    int marksDrawn() const;
    double revenueOpacity() const;
    double customersOpacity() const;

    AdminChartPick& pick() const { return *m_pick; }
    QWidget* plot() const;
    AdminChartControls* controls() const { return m_controls; }
    AdminLegendChip* revenueChip() const { return m_revenueChip; }
    AdminLegendChip* customersChip() const { return m_customersChip; }
    GrowthExportButton* exportButton() const { return m_export; }

private:
    void follow();
    void showSeries(bool animated);  // animated: the user's own click

    QList<model::admin::AdminGrowthPoint> m_points;
    model::admin::AdminCurrencyDisplay m_currency;
    bool m_filled = false;
    bool m_showRevenue = true;
    bool m_showCustomers = true;
    AdminChartPick* m_pick;
    AdminLegendChip* m_revenueChip;
    AdminLegendChip* m_customersChip;
    GrowthExportButton* m_export;
    ui::ThemedLabel* m_title;
    ui::ThemedLabel* m_revenue;
    ui::ThemedLabel* m_customers;
    class OverviewGrowthPlot* m_plot;
    ui::ThemedLabel* m_empty;
    AdminChartControls* m_controls;
};

}  // namespace pennrook::features::admin

#pragma once

#include "model/assets/NetWorthOverview.h"
#include "model/assets/NetWorthTrend.h"

#include <QtWidgets/QWidget>

class QPainter;

namespace pennrook::ui {
struct PaintContext;
namespace charts {
class ChartView;
}
}  // namespace pennrook::ui

namespace pennrook::features::networth {

// Net worth by month or by year: a line over a soft area, the chosen period marked with a dashed
// rule, a dot and its amount. A click picks the period nearest to it; the page owns the choice and
// hands the chart its points and the active key again.
class NetWorthTrendChart : public QWidget {
    Q_OBJECT
public:
    explicit NetWorthTrendChart(QWidget* parent = nullptr);

    void setData(const QList<model::assets::NetWorthOverview::Point>& points, const QString& activeKey, model::assets::HistoryPeriod period);
    const QList<model::assets::NetWorthOverview::Point>& points() const { return m_points; }
    const model::assets::NetWorthTrendGeometry& geometry() const { return m_geometry; }
    // The label of a key on the axis and in the readout: the short month, or the year.
    QString keyLabel(const QString& key) const;
    // The readout of the marked point ("Mar · Rp12,000,000"); empty without points.
    QString readoutText() const;
    // A click at `x` in the chart's plot view.
    void clickAt(double x);
    // The x of point `index` in the plot view.
    double xOfIndex(int index) const;
    ui::charts::ChartView* plot() const { return m_plot; }

    QSize sizeHint() const override { return {480, 290}; }
    QSize minimumSizeHint() const override { return {200, 240}; }

Q_SIGNALS:
    void keyClicked(const QString& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void paintGrid(QPainter& painter, const QRectF& plot, const ui::PaintContext& ctx) const;
    void paintMarked(QPainter& painter, const ui::PaintContext& ctx) const;

    QList<model::assets::NetWorthOverview::Point> m_points;
    QString m_activeKey;
    model::assets::HistoryPeriod m_period = model::assets::HistoryPeriod::monthly;
    model::assets::NetWorthTrendGeometry m_geometry;
    ui::charts::ChartView* m_plot;
};

}  // namespace pennrook::features::networth

#pragma once

#include "model/calendar/Clock.h"
#include "model/document/Asset.h"
#include "model/assets/HoldingDetail.h"

#include <QtWidgets/QWidget>

#include <optional>

namespace pennrook::ui {
class ThemedLabel;
}
namespace pennrook::ui::charts {
class ChartView;
}

namespace pennrook::features::assets {

// A market holding's prices of the last 30 days on the card surface: the title with the latest
// price (or the day under the pointer and its price), an area under a line on the chart layer with
// the first and last days below it, or a note while fewer than two days are known. The pointer
// picks the nearest day; leaving the chart lets it go.
class AssetPriceHistoryCard : public QWidget {
    Q_OBJECT
public:
    explicit AssetPriceHistoryCard(QWidget* parent = nullptr);

    void setData(const model::Asset& asset, const QString& priceCurrency, QList<model::assets::PriceHistoryPoint> points,
                 const model::calendar::Clock& clock);
    const QList<model::assets::PriceHistoryPoint>& points() const { return m_points; }

    std::optional<int> hoverIndex() const { return m_hoverIndex; }
    // The pointer over the chart at a position along its x axis in the chart's own coordinates;
    // none when it left.
    void hoverAt(std::optional<double> plotX);
    void setHoverIndex(std::optional<int> index);

    QString headerText() const;
    bool showsChart() const;
    ui::charts::ChartView* chart() const { return m_chart; }
    model::assets::PriceChartScale scale() const { return m_scale; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildChart();
    void refreshHeader();
    QString priceText(double price) const;

    model::Asset m_asset;
    QString m_currency;
    QList<model::assets::PriceHistoryPoint> m_points;
    model::assets::PriceChartScale m_scale;
    std::optional<int> m_hoverIndex;
    model::calendar::Clock m_clock = model::calendar::Clock::system();

    ui::ThemedLabel* m_header;
    ui::ThemedLabel* m_empty;
    ui::charts::ChartView* m_chart;
    QWidget* m_dates;
    ui::ThemedLabel* m_firstDate;
    ui::ThemedLabel* m_lastDate;
};

}  // namespace pennrook::features::assets

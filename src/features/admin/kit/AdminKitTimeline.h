#pragma once

#include "model/admin/AdminChartFigures.h"
#include "model/admin/AdminChartModel.h"
#include "model/admin/AdminDisplayCurrency.h"
#include "ui/DesignTokens.h"
#include "ui/entry/EntrySheet.h"
#include "ui/tokens/Admin.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QWidget>

#include <functional>

namespace pennrook::ui {
class EntryHeroFigure;
class ThemedLabel;
namespace charts {
class ChartCursor;
class ChartView;
}  // namespace charts
}  // namespace pennrook::ui

namespace pennrook::features::admin {

class AdminChartPick;
class AdminCsvExportButton;

// One bar per UTC day on the chart layer, the selected day at full strength and the others faded,
// with date labels under their days. The chart's cursor does the pointing: hovering points at a day,
// a click pins it or lets it go, the arrow keys step the pin and Escape clears it; the selection is
// the bars' own pick.
class AdminDayBars : public QWidget {
    Q_OBJECT
public:
    // `strong`: the opacity of the bars at full strength.
    AdminDayBars(const ui::AdaptiveColor& color, double strong, QWidget* parent = nullptr);

    void setBars(const QList<QDateTime>& dates, const QList<double>& values);
    const QList<QDateTime>& dates() const { return m_dates; }
    const model::admin::AdminChartSelection& selection() const;
    // What the bars picked, for a stepping row or a readout beside them.
    AdminChartPick& pick() const { return *m_pick; }
    // Moves the pin by `offset` days (the stepping controls), held at both ends.
    void step(int offset);
    void clearSelection();
    // The bar of a day, in this widget's coordinates.
    QRectF barRect(int day) const;
    ui::charts::ChartView* chart() const { return m_chart; }
    ui::charts::ChartCursor* cursor() const { return m_cursor; }
    QSize sizeHint() const override { return {ui::DesignTokens::admin::timelineWidth, kPlotHeight + kAxisHeight}; }

    static constexpr int kPlotHeight = ui::DesignTokens::admin::timelinePlotHeight;
    static constexpr int kAxisHeight = ui::DesignTokens::admin::timelineAxisHeight;

Q_SIGNALS:
    void selectionChanged();

private:
    void follow();

    ui::AdaptiveColor m_color;
    QList<QDateTime> m_dates;
    QList<double> m_values;
    ui::charts::ChartView* m_chart;
    ui::charts::ChartCursor* m_cursor;
    AdminChartPick* m_pick;
};

// The error log's 30-day timeline: the readout of the pointed day (or of all days), the CSV export
// of "error-counts.csv", and the days' bars in the danger colour.
class AdminErrorTimeline : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    explicit AdminErrorTimeline(std::function<void(QString)> exportFailed, Clock now = {}, QWidget* parent = nullptr);

    void setCounts(const QList<model::admin::AdminErrorCount>& counts);
    const QList<model::admin::AdminErrorDay>& days() const { return m_days; }
    const model::admin::AdminChartSelection& selection() const { return m_bars->selection(); }
    QString readout() const;
    AdminCsvExportButton* exportButton() const { return m_export; }
    AdminDayBars* bars() const { return m_bars; }

private:
    Clock m_now;
    QList<model::admin::AdminErrorDay> m_days;
    ui::ThemedLabel* m_readout;
    AdminCsvExportButton* m_export;
    AdminDayBars* m_bars;
};

// One metric's daily history in a sheet: the figure of the pointed day (else the latest) with its
// UTC date, the bars with the stepping controls, and the "metric-history.csv" export. Money is shown
// in the console's display currency.
class AdminMetricHistorySheet : public ui::DetailSheet {
    Q_OBJECT
public:
    AdminMetricHistorySheet(const QString& title, const QString& caption, QList<model::admin::AdminMetricPoint> points,
                            const ui::AdaptiveColor& color, bool money, model::admin::AdminCurrencyDisplay currency,
                            QWidget* parent = nullptr);

    QString heroText() const;
    QString heroCaption() const;
    AdminDayBars* bars() const { return m_bars; }
    AdminCsvExportButton* exportButton() const { return m_export; }

private:
    void follow();

    QString m_title;
    QList<model::admin::AdminMetricPoint> m_points;
    bool m_money;
    model::admin::AdminCurrencyDisplay m_currency;
    ui::EntryHeroFigure* m_hero;
    AdminDayBars* m_bars;
    AdminCsvExportButton* m_export;
};

}  // namespace pennrook::features::admin

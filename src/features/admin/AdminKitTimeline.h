#pragma once

#include "model/admin/AdminChartFigures.h"
#include "model/admin/AdminChartModel.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QWidget>

#include <functional>

namespace pennrook::ui {
class ThemedLabel;
}

namespace pennrook::features::admin {

class AdminCsvExportButton;

// The error log's 30-day timeline: the readout of the pointed day (or of all days), the CSV export
// of "error-counts.csv", and one bar per UTC day in the danger colour, the selected one at full
// strength. Hovering points at a day; a click pins it or lets it go; the arrow keys step the pin.
class AdminErrorTimeline : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    explicit AdminErrorTimeline(std::function<void(QString)> exportFailed, Clock now = {}, QWidget* parent = nullptr);

    void setCounts(const QList<model::admin::AdminErrorCount>& counts);
    const QList<model::admin::AdminErrorDay>& days() const { return m_days; }
    const model::admin::AdminChartSelection& selection() const { return m_selection; }
    QString readout() const;
    AdminCsvExportButton* exportButton() const { return m_export; }
    // The bar area of a day, in this widget's coordinates.
    QRectF barRect(int day) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF plotRect() const;
    std::optional<int> dayAt(QPointF position) const;
    QList<QDateTime> dates() const;
    void selectionChanged();

    Clock m_now;
    QList<model::admin::AdminErrorDay> m_days;
    model::admin::AdminChartSelection m_selection;
    ui::ThemedLabel* m_readout;
    AdminCsvExportButton* m_export;
};

}  // namespace pennrook::features::admin

#pragma once

#include "model/admin/AdminChartModel.h"
#include "model/admin/AdminDisplayCurrency.h"
#include "model/admin/AdminPeriod.h"
#include "model/admin/AdminRevenue.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace pennrook::ui {
class Figure;
class ThemedLabel;
namespace charts {
class ChartView;
}
}  // namespace pennrook::ui

namespace pennrook::features::admin {

class AdminCardHeader;
class AdminChartControls;
class AdminChartPick;
class AdminChipButton;
class AdminChipMenu;
class AdminSegmented;

// "Revenue over time": the period's revenue as bars per UTC day, 7-day block or month, for a plan
// and a payment source, with the total (or the pointed or pinned bar's amount), the bars' table and
// their export. Pointing at a bar reads it out; a click pins it (or lets it go), and the stepping
// row moves the pin bar by bar. Bars are made again only when the series, period, range or a
// filter changes; pointing and pinning only read them.
class AdminRevenueChart : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    // Where a chosen export goes: the file chooser of the console (tests give their own).
    using SaveText = std::function<void(QWidget* anchor, const QString& fileName, const QString& text)>;

    explicit AdminRevenueChart(QWidget* parent = nullptr, Clock now = {});

    // The page hands in its report, period, scope title, filters and display currency.
    void setInput(const model::admin::AdminRevenue& report, const model::admin::AdminPeriod& period,
                  const QString& scopeTitle, const QString& plan, const QString& source,
                  const model::admin::AdminCurrencyDisplay& currency);
    void setRange(model::admin::AdminRevenueRange range);
    model::admin::AdminRevenueRange range() const { return m_range; }
    void setSaveText(SaveText save) { m_save = std::move(save); }

    const QList<model::admin::AdminRevenueBucket>& buckets() const { return m_buckets; }
    // Pins a bar (or releases it when it is the pinned one).
    void togglePin(int index);
    // The pinned bar, and the bar the readout follows (the pinned one, else the pointed one).
    std::optional<int> pinned() const;
    std::optional<int> selected() const;
    const model::admin::AdminChartSelection& selection() const;
    // Moves the pin by `offset` bars, held at both ends (nothing pinned: "next" pins the first bar,
    // "previous" the last); and lets go of both pin and pointer.
    void step(int offset);
    void clearSelection();
    // The bar under a point of the chart's plot, its band counted from its start to the next one's.
    std::optional<int> barAt(QPointF chartPoint) const;
    QString controlsHint() const;
    AdminChartControls* controls() const { return m_controls; }
    QString readoutText() const;
    QString readoutCaption() const;
    QString headerCaption() const;
    bool showsEmptyText() const;
    bool showsData() const { return m_showData; }
    void toggleData();
    QString csvText() const;
    int prepareCount() const { return m_prepareCount; }
    AdminChipMenu* tierMenu() const { return m_tier; }
    AdminChipMenu* sourceMenu() const { return m_source; }
    AdminChipButton* exportButton() const { return m_export; }

Q_SIGNALS:
    void planChosen(const QString& plan);
    void sourceChosen(const QString& source);

private:
    struct Input {
        QList<model::admin::AdminRevenue::SeriesPoint> series;
        model::admin::AdminPeriod period;
        model::admin::AdminRevenueRange range = model::admin::AdminRevenueRange::month;
        QString plan, source;
        bool operator==(const Input&) const = default;
    };
    bool eventFilter(QObject* watched, QEvent* event) override;
    void prepare();
    void redraw();
    // The readout, the bars' strength and the stepping row, after the selection moved.
    void showSelection();
    QList<QDateTime> barDates() const;
    std::optional<int> indexOf(const std::optional<QDateTime>& date) const;
    void rebuildTable();

    Clock m_now;
    SaveText m_save;
    Input m_input;
    std::optional<Input> m_prepared;
    model::admin::AdminRevenueRange m_range = model::admin::AdminRevenueRange::month;
    model::admin::AdminCurrencyDisplay m_currency;
    QString m_scopeTitle;
    bool m_historyComplete = false;
    QList<model::admin::AdminRevenueBucket> m_buckets;
    bool m_pressed = false;
    bool m_showData = false;
    int m_prepareCount = 0;

    AdminCardHeader* m_header;
    AdminSegmented* m_ranges;
    ui::Figure* m_figure;
    ui::ThemedLabel* m_caption;
    ui::ThemedLabel* m_empty;
    ui::charts::ChartView* m_chart;
    AdminChartPick* m_pick;
    AdminChartControls* m_controls;
    AdminChipMenu* m_tier;
    AdminChipMenu* m_source;
    AdminChipButton* m_dataButton;
    AdminChipButton* m_export;
    ui::ThemedLabel* m_partialNote;
    QWidget* m_table;
    QVBoxLayout* m_tableRows;
};

// Asks where to save `text` (without waiting) and writes it there whole and owner-only; a failure
// goes to `failed`.
void saveAdminExport(QWidget* anchor, const QString& fileName, const QString& text, std::function<void(QString)> failed);

}  // namespace pennrook::features::admin

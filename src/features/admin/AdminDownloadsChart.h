#pragma once

#include "features/admin/kit/AdminKitPaintedItems.h"
#include "model/admin/AdminDownloadsScope.h"
#include "ui/charts/ChartView.h"
#include "ui/tokens/Admin.h"

#include <QtWidgets/QWidget>

#include <optional>

namespace pennrook::ui {
class ThemedLabel;
namespace charts {
class ChartCursor;
}
}  // namespace pennrook::ui

namespace pennrook::features::admin {

class AdminChartControls;
class AdminChartPick;
class AdminChipButton;
class AdminLegendChip;
class GrowthExportButton;

// The bars of the per-day chart on the chart layer, stacked by app: the focused app in full colour
// and the others faint, the picked day's band behind them, day labels under them and counts at the
// leading edge. The chart layer's cursor does the pointing and the keys, into the chart's pick. The
// bars are built once per scope and focus; the pointer only moves the band, so a hover repaints
// the two days involved and builds nothing.
class AdminDownloadsBars : public ui::charts::ChartView {
    Q_OBJECT
public:
    AdminDownloadsBars(AdminChartPick& pick, int plotHeight, QWidget* parent = nullptr);
    // The bars are built again only for other figures or another focused app.
    void setScope(const model::admin::AdminDownloadsScope* scope, std::optional<QString> focusedApp);
    void setFocusedApp(std::optional<QString> appleId);
    // The day under a position; none off the plot.
    std::optional<qsizetype> dayAt(QPointF position) const;
    ui::charts::ChartCursor* cursor() const { return m_cursor; }
    // How many times the bars were built (a hover never builds them, nor the same figures again).
    int layoutBuilds() const { return m_builds; }
    // False when every bar is 0: the chart then says there were no downloads.
    bool hasBars() const { return m_top > 0; }
    QSize sizeHint() const override { return {ui::DesignTokens::admin::downloadsChartWidth, m_plotHeight + ui::DesignTokens::admin::downloadsAxisRoom}; }

private:
    void build();
    void follow();

    AdminChartPick& m_pick;
    ui::charts::ChartCursor* m_cursor;
    int m_plotHeight;
    const model::admin::AdminDownloadsScope* m_scope = nullptr;
    std::optional<model::admin::AdminDownloadsScope> m_shown;  // the figures the bars were built of
    std::optional<QString> m_focus;
    qint64 m_top = 0;
    int m_builds = 0;
};

// The downloads of each day as a table, newest day first: the date, then each app's count in its
// colour. A click on a row pins its day (or lets it go); the pinned row is marked. Each row is a
// button for assistive technology, named by its texts, "Selected" while its day is pinned.
class AdminDownloadsTable : public QWidget, public AdminPaintedItems {
    Q_OBJECT
public:
    AdminDownloadsTable(AdminChartPick& pick, QWidget* parent = nullptr);
    void setScope(const model::admin::AdminDownloadsScope* scope);
    // The rounded panel the rows scroll in: nothing is drawn past its corners.
    void setPanel(QWidget* panel, double radius);
    int rowCount() const;
    // The row's texts: the date, then one per app ("1,204 Pennrook").
    QStringList rowTexts(int row) const;
    QRect rowRect(int row) const;
    // Where a row's counts are drawn and what of them fits beside the date.
    struct RowCount {
        int app = 0;  // in the scope's apps
        QString text;
        QRectF box;
    };
    QList<RowCount> rowCounts(int row) const;
    // The scope's day index of a row (rows run newest first).
    qsizetype dayOfRow(int row) const;
    std::optional<int> pinnedRow() const;
    QSize sizeHint() const override;

    int paintedItemCount() const override { return rowCount(); }
    QString paintedItemName(int row) const override;
    QString paintedItemValue(int row) const override;
    QRect paintedItemRect(int row) const override { return rowRect(row); }
    void pressPaintedItem(int row) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    AdminChartPick& m_pick;
    const model::admin::AdminDownloadsScope* m_scope = nullptr;
    QWidget* m_panel = nullptr;
    double m_panelRadius = 0;
};

// The per-day chart of a downloads scope with all that goes with it: the legend, whose chips
// highlight one app (the others fade), the figures of the picked day, the bars, the stepping
// controls, "View data" with the table of days, and the "downloads.csv" export. Hovering and
// pinning belong to the chart; `resetState` starts it over (another app or range).
class AdminDownloadsChart : public QWidget {
    Q_OBJECT
public:
    explicit AdminDownloadsChart(QWidget* parent = nullptr, int plotHeight = 220);
    void setScope(const model::admin::AdminDownloadsScope* scope);
    void resetState();

    // The pinned day (an index into the scope's days); none lets go.
    void pickDay(std::optional<qsizetype> day);
    std::optional<qsizetype> pickedDay() const;
    std::optional<qsizetype> hoveredDay() const;
    void focusApp(std::optional<QString> appleId);
    const std::optional<QString>& focusedApp() const { return m_focus; }
    void setShowData(bool show);
    bool showsData() const { return m_showData; }

    AdminChartPick& pick() const { return *m_pick; }
    AdminDownloadsBars* bars() const { return m_bars; }
    AdminDownloadsTable* table() const { return m_table; }
    AdminChartControls* controls() const { return m_controls; }
    GrowthExportButton* exportButton() const { return m_export; }
    QList<AdminLegendChip*> legendChips() const;
    // The picked-day panel: its headline, and one text per app. For assistive technology the
    // panel is one element that reads them all.
    QWidget* pickedPanel() const { return m_panel; }
    QString pickedHeadline() const;
    QStringList pickedFigures() const;
    int layoutBuilds() const;

Q_SIGNALS:
    void pickedChanged();

private:
    void rebuildLegend();
    void followPick();
    void followFocus();

    const model::admin::AdminDownloadsScope* m_scope = nullptr;
    AdminChartPick* m_pick;
    std::optional<QString> m_focus;
    bool m_showData = false;
    QStringList m_appIds;
    QWidget* m_legend;
    QWidget* m_panel;
    ui::ThemedLabel* m_headline;
    QWidget* m_figures;
    AdminDownloadsBars* m_bars;
    ui::ThemedLabel* m_empty;
    AdminChartControls* m_controls;
    AdminChipButton* m_viewData;
    GrowthExportButton* m_export;
    QWidget* m_tableFrame;
    AdminDownloadsTable* m_table;
};

}  // namespace pennrook::features::admin

#pragma once

#include "features/admin/AdminScaffold.h"
#include "model/admin/AdminDownloadsScope.h"

#include <QtCore/QPointer>

#include <optional>

class QAbstractButton;

namespace pennrook::app {
class AdminGrowthAccess;
}
namespace pennrook::ui {
class ThemedLabel;
}

namespace pennrook::features::admin {

class GrowthBars;
class GrowthCard;
class GrowthExportButton;
class GrowthMenuButton;
class GrowthTileGrid;

// The per-day chart: bars stacked by app, a legend whose chips focus one app (the others fade),
// and a day picked by clicking. The bars' rectangles are laid out once per scope and size; the
// pointer only moves the highlighted day, so a hover repaints without building anything.
class AdminDownloadsChart : public QWidget {
    Q_OBJECT
public:
    explicit AdminDownloadsChart(QWidget* parent = nullptr);
    void setScope(const model::admin::AdminDownloadsScope* scope);
    std::optional<qsizetype> pickedDay() const { return m_picked; }
    std::optional<qsizetype> hoveredDay() const { return m_hovered; }
    void pickDay(std::optional<qsizetype> day);
    void focusApp(std::optional<QString> appleId);
    const std::optional<QString>& focusedApp() const { return m_focus; }
    // The day under a horizontal position; none off the bars.
    std::optional<qsizetype> dayAt(double x) const;
    // How many times the bar layout was built (a hover never builds it).
    int layoutBuilds() const { return m_builds; }
    QSize sizeHint() const override { return {640, 240}; }

Q_SIGNALS:
    void pickedChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void layoutBars();
    QRectF plotArea() const;

    const model::admin::AdminDownloadsScope* m_scope = nullptr;
    struct Mark {
        QRectF rect;
        int palette = 0;
        QString appleId;
    };
    QList<QList<Mark>> m_marks;  // per day
    std::optional<qsizetype> m_hovered;
    std::optional<qsizetype> m_picked;
    std::optional<QString> m_focus;
    qint64 m_top = 0;
    int m_builds = 0;
};

// The world as a grid of country tiles shaded by downloads. Moving from one tile to another
// repaints only those two tiles.
class AdminCountryTileMap : public QWidget {
    Q_OBJECT
public:
    explicit AdminCountryTileMap(QWidget* parent = nullptr);
    void setScope(const model::admin::AdminDownloadsScope* scope, ui::AdaptiveColor tint);
    void setHovered(std::optional<QString> code);
    const std::optional<QString>& hovered() const { return m_hovered; }
    QRectF tileRect(const QString& code) const;
    std::optional<QString> codeAt(QPointF point) const;
    QStringList codes() const { return m_codes; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return {640, heightForWidth(640)}; }
    // The region the last hover change asked to repaint.
    QRegion lastRepaint() const { return m_lastRepaint; }

Q_SIGNALS:
    void hoveredChanged();
    void countryClicked(const QString& code);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QSizeF cellSize() const;
    const model::admin::AdminDownloadsScope* m_scope = nullptr;
    QStringList m_codes;
    QHash<QString, qint64> m_totals;
    QHash<QString, QString> m_names;
    ui::AdaptiveColor m_tint;
    std::optional<QString> m_hovered;
    QRegion m_lastRepaint;
};

// The downloads of one country for the chosen range, with what retention knows of its users.
class AdminCountrySheet : public QWidget {
    Q_OBJECT
public:
    AdminCountrySheet(app::AdminGrowthAccess& growth, QString code, QWidget* parent = nullptr);
    QString code() const { return m_code; }

private:
    void rebuild();
    app::AdminGrowthAccess& m_growth;
    QString m_code;
    QWidget* m_body;
};

class AdminDownloadsPage : public AdminScaffold {
    Q_OBJECT
public:
    AdminDownloadsPage(app::AdminConsoleAccess& console, QWidget* parent = nullptr);
    ~AdminDownloadsPage() override;

    const model::admin::AdminDownloadsScope* scope() const;
    void openCountry(const QString& code);
    AdminCountrySheet* countrySheet() const { return m_sheet; }

private:
    void rebuild();
    void rebuildFigures();
    void rebuildCountries();

    app::AdminConsoleAccess& m_console;
    app::AdminGrowthAccess& m_growth;
    std::optional<model::admin::AdminDownloadsScope> m_scope;
    GrowthMenuButton* m_range;
    QWidget* m_notice;
    QWidget* m_spinner;
    QWidget* m_status;
    QWidget* m_sections;
    GrowthTileGrid* m_tiles;
    AdminDownloadsChart* m_chart;
    QWidget* m_legend;
    ui::ThemedLabel* m_picked;
    QWidget* m_table;
    GrowthExportButton* m_export;
    GrowthCard* m_figures;
    class AdminDownloadsFiguresCard* m_figuresCard;
    GrowthCard* m_countries;
    ui::ThemedLabel* m_focusLine;
    AdminCountryTileMap* m_map;
    ui::ThemedLabel* m_legendLine;
    GrowthBars* m_countryList;
    GrowthExportButton* m_countryExport;
    QAbstractButton* m_showAll;
    bool m_allCountries = false;
    QPointer<AdminCountrySheet> m_sheet;
};

}  // namespace pennrook::features::admin

#pragma once

#include "features/admin/AdminCountrySheet.h"
#include "features/admin/AdminDownloadsChart.h"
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
    ui::ThemedLabel* m_chartCaption;
    QString m_chartIdentity;
    GrowthCard* m_figures;
    GrowthBars* m_appSplit;
    ui::ThemedLabel* m_figureLine;
    GrowthCard* m_countries;
    ui::ThemedLabel* m_focusLine;
    AdminCountryTileMap* m_map;
    ui::ThemedLabel* m_legendLine;
    GrowthBars* m_countryList;
    GrowthExportButton* m_countryExport;
    QAbstractButton* m_showAll;
    ui::ThemedLabel* m_hiddenTotal;
    QWidget* m_countryScroll;
    bool m_allCountries = false;
    QPointer<AdminCountrySheet> m_sheet;
};

}  // namespace pennrook::features::admin

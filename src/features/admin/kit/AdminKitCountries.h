#pragma once

#include "features/admin/kit/AdminKitPaintedItems.h"
#include "model/admin/AdminDownloadsMap.h"
#include "model/admin/AdminDownloadsScope.h"
#include "ui/tokens/Admin.h"

#include <QtWidgets/QWidget>

#include <optional>

class QStackedWidget;

namespace pennrook::app {
class AdminGrowthAccess;
}
namespace pennrook::ui {
class IconTile;
class ThemedLabel;
}
namespace pennrook::features {
class ProgressSpinner;
}

// The downloads' shared widgets: the country tile map with its focus line and legend, the country
// rows, and the notice shown instead of a report.
namespace pennrook::features::admin {

// The world as a grid of country tiles shaded by downloads. Moving from one tile to another
// repaints only those two tiles. Each tile is a button to assistive technology ("Spain: 1204
// downloads").
class AdminCountryTileMap : public QWidget, public AdminPaintedItems {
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
    QSize sizeHint() const override { return {ui::DesignTokens::admin::downloadsChartWidth, heightForWidth(ui::DesignTokens::admin::downloadsChartWidth)}; }
    // The region the last hover change asked to repaint.
    QRegion lastRepaint() const { return m_lastRepaint; }

    int paintedItemCount() const override { return int(m_codes.size()); }
    QString paintedItemName(int item) const override;
    QRect paintedItemRect(int item) const override;
    void pressPaintedItem(int item) override;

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

// Why there are no downloads to show: a symbol on a tile of the accent colour (a spinner while
// the reports are being read), a title and a message that wraps onto as many lines as it needs.
class AdminGrowthNotice : public QWidget {
public:
    explicit AdminGrowthNotice(QWidget* parent = nullptr);
    void setNotice(const model::admin::AdminReportNotice& notice);
    const model::admin::AdminReportNotice& notice() const { return m_notice; }
    QString title() const;
    QString message() const;
    bool showsSpinner() const;

private:
    model::admin::AdminReportNotice m_notice;
    QStackedWidget* m_mark;
    ui::IconTile* m_icon;
    ProgressSpinner* m_spinner;
    ui::ThemedLabel* m_title;
    ui::ThemedLabel* m_message;
};

// The line above the map: the country pointed at (else the top one) with its flag, its downloads,
// and its share or, for apps shown together, each app's downloads there. Empty, it keeps its height.
class AdminCountryFocusLine : public QWidget {
public:
    explicit AdminCountryFocusLine(QWidget* parent = nullptr);
    void setCountry(const model::admin::AdminDownloadsScope* scope, const model::admin::AdminDownloadsScope::CountryRow* row);
    // The three texts: flag and name, downloads, and the share or the apps' downloads.
    QStringList texts() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    ui::ThemedLabel* m_name;
    ui::ThemedLabel* m_count;
    ui::ThemedLabel* m_detail;
};

// The line under the map: "Downloads", then a swatch of the map's tint at each shade with the
// fewest downloads it stands for, then how many countries with downloads the map has no tile for.
// Too wide a line shrinks its texts to 0.8 of their size; the swatches keep theirs.
class AdminCountryLegend : public QWidget {
public:
    explicit AdminCountryLegend(QWidget* parent = nullptr);
    void setLegend(ui::AdaptiveColor tint, qsizetype offMap);
    // "· 3 not on the map", or nothing while every country has a tile.
    QString offMapText() const;
    // Where the swatches stand, one per shade in order, at the widget's width.
    QList<QRectF> swatchRects() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Piece {
        QRectF rect;
        QString text;  // empty for a swatch
        double opacity = 0;
    };
    QList<Piece> layoutPieces(QFont& font) const;
    ui::AdaptiveColor m_tint;
    qsizetype m_offMap = 0;
};

// The countries of the list beside the map, best first: position, flag, name, downloads and share,
// with a bar split by app. Pointing at a row points at its country on the map; a click opens it.
// Each row is a button to assistive technology, named by its country and downloads and described
// by its share. Without ranks (the overview's top countries) a row has no position, its bar runs
// the whole width, pointing at it says what a click does ("Inspect Spain downloads"), and its
// downloads are read in the locale's grouping.
class AdminCountryRows : public QWidget, public AdminPaintedItems {
    Q_OBJECT
public:
    explicit AdminCountryRows(QWidget* parent = nullptr);
    void setRows(QList<model::admin::AdminCountryListRow> rows);
    void setRanked(bool ranked);
    // The help shown while pointing at a row (none with ranks).
    QString rowHelp(int row) const;
    const QList<model::admin::AdminCountryListRow>& rows() const { return m_rows; }
    QRect rowRect(int row) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {200, sizeHint().height()}; }

    int paintedItemCount() const override { return int(m_rows.size()); }
    QString paintedItemName(int item) const override;
    QString paintedItemDescription(int item) const override;
    QRect paintedItemRect(int item) const override { return rowRect(item); }
    void pressPaintedItem(int item) override;

Q_SIGNALS:
    // The pointer is over a row's country (none: it left the row it was over).
    void hovered(std::optional<QString> code);
    void countryClicked(const QString& code);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::optional<int> rowAt(QPointF position) const;
    QList<model::admin::AdminCountryListRow> m_rows;
    std::optional<QString> m_pointed;
    bool m_ranked = true;
};

// The built-in app's sign-ups over the report's range (its users for all time), when they are known.
std::optional<qint64> downloadsRangeSignups(app::AdminGrowthAccess& growth, const model::admin::AdminDownloads& data);

}  // namespace pennrook::features::admin

#pragma once

#include "features/admin/kit/AdminKitMarks.h"
#include "model/admin/AdminDisplayCurrency.h"
#include "ui/DesignTokens.h"
#include "ui/Typography.h"
#include "ui/layout/LayoutGeometry.h"
#include "ui/tokens/Admin.h"

#include <QtCore/QDateTime>

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QLayout;
class QMenu;

namespace pennrook::app {
class AdminConsoleAccess;
}
namespace pennrook::model::admin {
struct AdminScopeApp;
struct AdminGrowthMetric;
}
class QVBoxLayout;

namespace pennrook::ui {
class EvenGrid;
class GlassCapsuleButton;
class ThemedLabel;
}

// Small pieces the overview, downloads, retention and testers pages share: a card with a title,
// a section heading, a grid of metric tiles with sparklines, rows of labelled bars and a capsule
// menu. Everything they draw comes from figures computed in the model; data texts are plain text.
namespace pennrook::features::admin {

class AdminFigureCard;

// A rounded card on the card surface: an optional title, then its rows.
class GrowthCard : public QWidget {
    Q_OBJECT
public:
    explicit GrowthCard(const QString& title = {}, QWidget* parent = nullptr);
    QVBoxLayout* body() const { return m_body; }
    void setTitle(const QString& title);
    // A line under the title in the tertiary ink (none while empty), wrapping onto two lines at most.
    void setCaption(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::ThemedLabel* m_title;
    ui::ThemedLabel* m_caption = nullptr;
    QVBoxLayout* m_body;
};

// A heading above a section, with an optional caption after it; `captionView`, when given, gets
// the caption's label (there even while the caption is empty) for a caption that changes.
QWidget* growthHeading(const QString& title, const QString& caption, QWidget* parent, ui::ThemedLabel** captionView = nullptr);

// Where a flat trend lies: half way up, or (the overview's key figures) 0.4 of the height down,
// and on the bottom edge when it is all zeros.
enum class GrowthFlatTrend { middle, overview };

// One figure: its icon (a symbol in its colour, or an app's own icon), title, value, caption and
// a sparkline of its trend (none for fewer than two points) that opens the figure's daily history:
// one day of `dates` per trend value.
struct GrowthTileData {
    QString id;
    QString title;
    QString value;
    QString caption;
    QList<double> trend;
    ui::AdaptiveColor color;
    QList<QDateTime> dates{};
    bool money = false;       // the history holds rupiah, shown in the display currency
    QString historyCaption{};   // the history sheet's caption
    GrowthFlatTrend flat = GrowthFlatTrend::middle;
    QString icon{};                        // a symbol name
    std::optional<AdminAppIcon> appIcon{};  // shown instead of the symbol
    bool operator==(const GrowthTileData&) const = default;
};
// A growth figure's tile: its caption followed by " · UTC" above the history, counts only.
GrowthTileData growthTileOf(const model::admin::AdminGrowthMetric& metric);

// The console's figure card for one figure: the icon at 28 and the title, the value in the card's
// large digits with the sparkline at the end of its line, the caption below.
class GrowthTile : public QWidget {
    Q_OBJECT
public:
    explicit GrowthTile(QWidget* parent = nullptr);
    void setData(GrowthTileData data);
    const GrowthTileData& data() const { return m_data; }
    void setCurrency(model::admin::AdminCurrencyDisplay currency) { m_currency = std::move(currency); }
    AdminFigureCard* card() const { return m_card; }

    // The sparkline's button (72 by 30 at the end of the value line); none below two trend values.
    // It is disabled while the dates do not match the trend one for one.
    QAbstractButton* historyButton() const;
    // Opens the figure's daily history on this tile's window without blocking; none without one.
    QWidget* presentHistory();

    // The sparkline's points in `area`: x across the whole width; y from 0.05 of the height below
    // the top (the largest value) to 0.9 (the smallest); a flat trend as `flat` says.
    static QList<QPointF> sparkline(const QList<double>& trend, const QRectF& area,
                                    GrowthFlatTrend flat = GrowthFlatTrend::middle);

private:
    void showIcon();
    GrowthTileData m_data;
    model::admin::AdminCurrencyDisplay m_currency;
    AdminFigureCard* m_card;
    class GrowthSparkButton* m_spark = nullptr;
};

// The figures of a page in the console's even grid: as many columns as the width holds tiles of
// 245 points (after the text size), at most `columns`, rows balanced; the grid named `prefix` and
// each tile "<prefix>.<id>" for tests. The downloads page, the overview and the retention page share it.
class GrowthTileGrid : public QWidget {
    Q_OBJECT
public:
    GrowthTileGrid(int columns, QString prefix, QWidget* parent = nullptr);
    void setTiles(const QList<GrowthTileData>& tiles);
    int count() const { return int(m_tiles.size()); }
    GrowthTile* tile(int index) const { return m_tiles.value(index); }
    const ui::EvenGrid* grid() const { return m_grid; }
    // The currency the money histories are shown in.
    void setCurrency(const model::admin::AdminCurrencyDisplay& currency);
    static constexpr double kMinimumTileWidth = ui::DesignTokens::admin::growthTileMinWidth;

private:
    model::admin::AdminCurrencyDisplay m_currency;
    QString m_prefix;
    ui::EvenGrid* m_grid;
    QList<GrowthTile*> m_tiles;
};

// Rows of a label, a value at the trailing end and a bar of the row's fraction below them.
struct GrowthBarRow {
    QString label;
    QString value;
    double fraction = 0;  // 0…1 of the bar's width
    ui::AdaptiveColor color;
    bool operator==(const GrowthBarRow&) const = default;
};

class GrowthBars : public QWidget {
    Q_OBJECT
public:
    explicit GrowthBars(QWidget* parent = nullptr);
    void setRows(QList<GrowthBarRow> rows);
    const QList<GrowthBarRow>& rows() const { return m_rows; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {ui::DesignTokens::admin::growthBarsLeastWidth, sizeHint().height()}; }
    static constexpr int kRowHeight = ui::DesignTokens::admin::growthRowHeight;

Q_SIGNALS:
    void rowClicked(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QList<GrowthBarRow> m_rows;
};

// A capsule button that opens its menu.
class GrowthMenuButton : public QWidget {
    Q_OBJECT
public:
    GrowthMenuButton(const QString& objectName, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    QString title() const;
    QMenu* menu() const { return m_menu; }
    void setMenuEnabled(bool enabled);

private:
    ui::GlassCapsuleButton* m_button;
    QMenu* m_menu;
};

// "Export CSV": asks where to save (the dialog opens without blocking), then writes the text the
// builder gives at that moment, owner-only and in one step, off the GUI thread. A failure is shown
// next to the button.
class GrowthExportButton : public QWidget {
    Q_OBJECT
public:
    GrowthExportButton(QString fileName, std::function<QString()> text, const QString& objectName, QWidget* parent = nullptr);
    void setAvailable(bool available);
    // Writes the builder's text to `path` (what the dialog does once a file is chosen).
    void saveTo(const QString& path);
    QString failure() const;

Q_SIGNALS:
    void saved(const QString& path);

private:
    QString m_fileName;
    std::function<QString()> m_text;
    ui::GlassCapsuleButton* m_button;
    ui::ThemedLabel* m_failure;
};

// A plain-text label of the kit's type, named for tests when `name` is given; `wrapped` lets it
// take more lines at its width.
ui::ThemedLabel* growthLabel(const QString& text, double size, ui::FontWeight weight, const ui::AdaptiveColor& color,
                             QWidget* parent, const QString& name = {}, bool wrapped = false);

// A count with the locale's grouping.
QString growthGrouped(qint64 n);
// The app the console shows alone (the built-in one when the scope names none).
model::admin::AdminScopeApp growthCurrentApp(app::AdminConsoleAccess& console);

// "🇮🇩 Indonesia", or the name alone without a flag.
QString growthCountryTitle(const QString& flag, const QString& name);
// Takes every item out of the layout and deletes its widgets (and those of nested layouts).
void growthClearLayout(QLayout* layout);

// A plain-text note in the secondary ink, wrapping.
QWidget* growthFootnote(const QString& text, QWidget* parent);

// The chart colour of position `index` of the design palette.
ui::AdaptiveColor growthPaletteColor(int index);
// The tints the model's figures name; their accent is the user's accent colour.
ui::AdaptiveColor overviewTint(int overviewColor);       // an AdminOverviewColor
ui::AdaptiveColor growthTint(int growthColor, int paletteIndex);  // an AdminGrowthColor

// `main` and `side` in the kit's Columns: side by side while the main column keeps its minimum
// width (and the width its content needs), stacked otherwise.
QWidget* adminCardColumns(const ui::geometry::ColumnsParams& params, QWidget* main, QWidget* side, QWidget* parent);

}  // namespace pennrook::features::admin

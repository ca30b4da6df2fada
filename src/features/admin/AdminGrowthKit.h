#pragma once

#include "model/admin/AdminDisplayCurrency.h"
#include "ui/DesignTokens.h"
#include "ui/Typography.h"

#include <QtCore/QDateTime>

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>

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
class QGridLayout;

namespace pennrook::ui {
class GlassCapsuleButton;
class ThemedLabel;
}

// Small pieces the overview, downloads, retention and testers pages share: a card with a title,
// a section heading, a grid of metric tiles with sparklines, rows of labelled bars and a capsule
// menu. Everything they draw comes from figures computed in the model; data texts are plain text.
namespace pennrook::features::admin {

// A rounded card on the card surface: an optional title, then its rows.
class GrowthCard : public QWidget {
    Q_OBJECT
public:
    explicit GrowthCard(const QString& title = {}, QWidget* parent = nullptr);
    QVBoxLayout* body() const { return m_body; }
    void setTitle(const QString& title);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::ThemedLabel* m_title;
    QVBoxLayout* m_body;
};

// A heading above a section, with an optional caption after it.
QWidget* growthHeading(const QString& title, const QString& caption, QWidget* parent);

// Where a flat trend lies: half way up, or (the overview's key figures) 0.4 of the height down,
// and on the bottom edge when it is all zeros.
enum class GrowthFlatTrend { middle, overview };

// One figure: title, value, caption and a sparkline of its trend (none for fewer than two points)
// that opens the figure's daily history: one day of `dates` per trend value.
struct GrowthTileData {
    QString id;
    QString title;
    QString value;
    QString caption;
    QList<double> trend;
    ui::AdaptiveColor color;
    QList<QDateTime> dates;
    bool money = false;       // the history holds rupiah, shown in the display currency
    QString historyCaption;   // the history sheet's caption
    GrowthFlatTrend flat = GrowthFlatTrend::middle;
    bool operator==(const GrowthTileData&) const = default;
};
// A growth figure's tile: its caption followed by " · UTC" above the history, counts only.
GrowthTileData growthTileOf(const model::admin::AdminGrowthMetric& metric);

class GrowthTile : public QWidget {
    Q_OBJECT
public:
    explicit GrowthTile(QWidget* parent = nullptr);
    void setData(GrowthTileData data);
    const GrowthTileData& data() const { return m_data; }
    void setCurrency(model::admin::AdminCurrencyDisplay currency) { m_currency = std::move(currency); }
    QSize sizeHint() const override { return {220, 118}; }
    QSize minimumSizeHint() const override { return {150, 118}; }

    // The sparkline's button (72 by 30 at the end of the value line); none below two trend values.
    // It is disabled while the dates do not match the trend one for one.
    QAbstractButton* historyButton() const;
    // Opens the figure's daily history on this tile's window without blocking; none without one.
    QWidget* presentHistory();

    // The sparkline's points in `area`: x across the whole width; y from 0.05 of the height below
    // the top (the largest value) to 0.9 (the smallest); a flat trend as `flat` says.
    static QList<QPointF> sparkline(const QList<double>& trend, const QRectF& area,
                                    GrowthFlatTrend flat = GrowthFlatTrend::middle);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeButton();
    GrowthTileData m_data;
    model::admin::AdminCurrencyDisplay m_currency;
    class GrowthSparkButton* m_spark = nullptr;
};

// Tiles in rows of `columns`, each tile named "<prefix>.<id>" for tests.
class GrowthTileGrid : public QWidget {
    Q_OBJECT
public:
    GrowthTileGrid(int columns, QString prefix, QWidget* parent = nullptr);
    void setTiles(const QList<GrowthTileData>& tiles);
    int count() const { return int(m_tiles.size()); }
    // The currency the money histories are shown in.
    void setCurrency(const model::admin::AdminCurrencyDisplay& currency);

private:
    model::admin::AdminCurrencyDisplay m_currency;
    int m_columns;
    QString m_prefix;
    QGridLayout* m_grid;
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
    QSize minimumSizeHint() const override { return {160, sizeHint().height()}; }
    static constexpr int kRowHeight = 34;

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
// The tints the model's figures name.
ui::AdaptiveColor overviewTint(int overviewColor);       // an AdminOverviewColor
ui::AdaptiveColor growthTint(int growthColor, int paletteIndex);  // an AdminGrowthColor

}  // namespace pennrook::features::admin

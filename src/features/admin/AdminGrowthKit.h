#pragma once

#include "ui/DesignTokens.h"
#include "ui/Typography.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>

class QLayout;
class QMenu;

namespace pennrook::app {
class AdminConsoleAccess;
}
namespace pennrook::model::admin {
struct AdminScopeApp;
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

// One figure: title, value, caption and a sparkline of its trend (none for fewer than two points).
struct GrowthTileData {
    QString id;
    QString title;
    QString value;
    QString caption;
    QList<double> trend;
    ui::AdaptiveColor color;
    bool operator==(const GrowthTileData&) const = default;
};

class GrowthTile : public QWidget {
    Q_OBJECT
public:
    explicit GrowthTile(QWidget* parent = nullptr);
    void setData(GrowthTileData data);
    const GrowthTileData& data() const { return m_data; }
    QSize sizeHint() const override { return {220, 118}; }
    QSize minimumSizeHint() const override { return {150, 118}; }

    // The sparkline's points in `area`: the trend scaled between its lowest and highest value (a
    // flat trend lies in the middle).
    static QList<QPointF> sparkline(const QList<double>& trend, const QRectF& area);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GrowthTileData m_data;
};

// Tiles in rows of `columns`, each tile named "<prefix>.<id>" for tests.
class GrowthTileGrid : public QWidget {
    Q_OBJECT
public:
    GrowthTileGrid(int columns, QString prefix, QWidget* parent = nullptr);
    void setTiles(const QList<GrowthTileData>& tiles);
    int count() const { return int(m_tiles.size()); }

private:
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

#pragma once

#include "ui/DesignTokens.h"
#include "ui/tokens/Admin.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace pennrook::ui {
class Figure;
class KitLabel;
class ThemedLabel;
}  // namespace pennrook::ui

namespace pennrook::features::admin {

// A card of label–value rows with hairline dividers between them: the label on the leading side,
// the value (plain text, selectable, wrapping with its lines at the trailing edge; monospaced for
// identifiers and codes) on the trailing side, its first line level with the label. Right to left
// the rows are mirrored: the value's lines keep to the card's left edge.
class AdminInfoCard : public QWidget {
    Q_OBJECT
public:
    explicit AdminInfoCard(QWidget* parent = nullptr);
    // The value's label (objectName "admin.infoValue"), for tests.
    QWidget* addRow(const QString& title, const QString& value, bool mono = false);
    void clear();
    int rowCount() const { return m_count; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void alignValues();

    QVBoxLayout* m_rows;
    int m_count = 0;
};

// A full-width note in small secondary text.
QWidget* adminFootnote(const QString& text, QWidget* parent);

// The console's card for one key figure: an icon and the title on the first line; the value in
// large digits with its unit and, at the line's trailing end, a trend view (a sparkline, a change
// badge, or none); an optional caption of two lines at most below. The caller formats the texts
// and makes the icon and trend views; the card lays them out on a filled tile that takes the
// height offered, its content at the top. The value keeps its full width before the trend does and
// shrinks to 60 % only when the line is narrower than it; the title shrinks to 80 %.
class AdminFigureCard : public QWidget {
    Q_OBJECT
public:
    struct Spec {
        QString title;
        QString value;
        std::optional<QString> unit;
        std::optional<QString> caption;
        ui::AdaptiveColor valueColor = ui::DesignTokens::inkPrimary();
    };
    // `icon` and `trend` become the card's; either may be none.
    AdminFigureCard(Spec spec, QWidget* icon, QWidget* trend, QWidget* parent = nullptr);

    QWidget* icon() const { return m_icon; }
    QWidget* trend() const { return m_trend; }
    ui::Figure* valueView() const { return m_value; }
    ui::ThemedLabel* unitView() const { return m_unit; }
    ui::ThemedLabel* captionView() const { return m_caption; }
    // Puts another trend view at the end of the value line (none leaves it empty).
    void setTrend(QWidget* trend);
    // Puts another icon at the start of the title line (none leaves the title alone).
    void setIcon(QWidget* icon);
    void setTitle(const QString& title);
    void setValue(const QString& value);
    // A card made with a caption takes another one; one made without keeps none.
    void setCaption(const QString& caption);
    ui::KitLabel* titleView() const { return m_title; }

    static constexpr double kValueSize = ui::DesignTokens::admin::figureValueSize;

private:
    QPointer<QWidget> m_icon;
    QPointer<QWidget> m_trend;
    ui::KitLabel* m_title;
    QHBoxLayout* m_titleLine;
    ui::Figure* m_value;
    ui::ThemedLabel* m_unit = nullptr;
    ui::ThemedLabel* m_caption = nullptr;
    QHBoxLayout* m_valueLine;
};

// The figure card's icon: a 28-point square of `color` at 15 % with the symbol in `color`.
QWidget* adminFigureIcon(const QString& systemImage, const ui::AdaptiveColor& color, QWidget* parent = nullptr);

}  // namespace pennrook::features::admin

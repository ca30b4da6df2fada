#pragma once

#include "model/admin/AdminPurchases.h"
#include "ui/DesignTokens.h"
#include "ui/Typography.h"
#include "ui/controls/KitButton.h"
#include "ui/tokens/Admin.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>
#include <utility>

class QHBoxLayout;
class QVBoxLayout;

namespace pennrook::ui {
class GlassSegmented;
class LineBar;
class SearchCapsule;
class ThemedLabel;
}  // namespace pennrook::ui

// The console's small figure components: the detail sheet behind a figure and the link that opens
// it, the metric tile with its sparkline and history, the card header, the chip menu, the search
// field and segmented control, funnel bars and figure cells. They lay out texts the pages have
// already formatted; every text is plain.
namespace pennrook::features::admin {

using AdminDetailFields = QList<std::pair<QString, QString>>;

// A plain-text label of the console in the kit's font and a token colour.
ui::ThemedLabel* adminText(const QString& text, double size, ui::FontWeight weight, const ui::AdaptiveColor& color,
                           int lines = 1);

// The numbers of a figure in full: one row per field in order, then the note.
class AdminChartDetailSheet : public QWidget {
    Q_OBJECT
public:
    AdminChartDetailSheet(const QString& title, const QString& subtitle, const AdminDetailFields& fields,
                          const std::optional<QString>& note, QWidget* parent = nullptr);
    // Opens the sheet on `anchor`'s window without blocking; it closes with "Done" or Escape.
    static QWidget* present(const QString& title, const QString& subtitle, const AdminDetailFields& fields,
                            const std::optional<QString>& note, QWidget* anchor);
};

// Makes any figure a link to its numbers: a hover fill, a tooltip listing the fields and, on a
// click, the detail sheet.
class AdminChartDetailLink : public ui::KitButton {
    Q_OBJECT
public:
    AdminChartDetailLink(QWidget* content, const QString& title, const QString& subtitle, AdminDetailFields fields,
                         std::optional<QString> note = {}, QWidget* parent = nullptr);
    // "Label: value" per field, then "Click to inspect <title>".
    static QString tooltipText(const QString& title, const AdminDetailFields& fields);
    QWidget* content() const { return m_content; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
    double shapeRadius() const override { return ui::DesignTokens::admin::chartLinkHoverRadius; }

private:
    QWidget* m_content;
};

// A bare trend line through the values, oldest at the left.
class AdminSparkline : public QWidget {
    Q_OBJECT
public:
    AdminSparkline(QList<double> values, const ui::AdaptiveColor& color, QWidget* parent = nullptr);
    // Where the points lie in a frame of `size`: across the whole width, the largest value 1 point
    // below the top and the smallest at 0.9 of the height plus 1.
    static QList<QPointF> points(const QList<double>& values, QSizeF size);
    QSize sizeHint() const override { return {ui::DesignTokens::admin::sparklineWidth, ui::DesignTokens::admin::sparklineHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<double> m_values;
    ui::AdaptiveColor m_color;
};

// One day of a metric's history.
using AdminMetricObservation = model::admin::AdminDailyObservation;

// A key figure with its trend: icon, title, value (and unit) and, with two or more trend values, a
// sparkline that opens the figure's daily history in the metric history sheet.
class AdminMetricTile : public QWidget {
    Q_OBJECT
public:
    struct Spec {
        QString title;
        QString value;
        QString systemImage;
        ui::AdaptiveColor color;
        QList<double> trend;
        std::optional<QString> unit;
        QList<AdminMetricObservation> history;
        // True when the history holds rupiah amounts, shown in `currency`.
        bool money = false;
        model::admin::AdminCurrencyDisplay currency{};
    };
    explicit AdminMetricTile(Spec spec, QWidget* parent = nullptr);
    const Spec& spec() const { return m_spec; }
    // The sparkline's button; none with fewer than two trend values.
    ui::KitButton* historyButton() const { return m_history; }
    QString valueText() const;
    // Opens the figure's history sheet on this tile's window, without blocking.
    QWidget* presentHistory();

private:
    Spec m_spec;
    QWidget* m_value;
    ui::KitButton* m_history = nullptr;
};

// A card's title line with an optional caption below and an optional control at the trailing end.
class AdminCardHeader : public QWidget {
    Q_OBJECT
public:
    AdminCardHeader(const QString& title, const QString& caption = {}, QWidget* trailing = nullptr, QWidget* parent = nullptr);
    void setCaption(const QString& caption);
    QString caption() const;

private:
    ui::ThemedLabel* m_caption;
};

// A small capsule showing the current choice; a click opens the menu of choices.
class AdminChipMenu : public ui::KitButton {
    Q_OBJECT
public:
    struct Choice {
        QString title;
        QString value;
    };
    AdminChipMenu(QList<Choice> choices, QWidget* parent = nullptr);
    // The choices the next opening shows.
    void setChoices(QList<Choice> choices) { m_choices = std::move(choices); }
    void setTitle(const QString& title);
    QString title() const { return m_title; }
    // The value marked in the menu.
    void setCurrent(const QString& value);
    QString current() const { return m_current; }
    class QMenu* buildMenu(QWidget* parent);
    void choose(const QString& value);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void chosen(const QString& value);

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;

private:
    QList<Choice> m_choices;
    QString m_title;
    QString m_current;
};

// The console's search box: a capsule of fixed width with the magnifier, the prompt and a clear
// button while anything is typed.
class AdminSearchField : public QWidget {
    Q_OBJECT
public:
    AdminSearchField(const QString& prompt, double width, const QString& help = {}, QWidget* parent = nullptr);
    QString text() const;
    void setText(const QString& text);
    ui::SearchCapsule* capsule() const { return m_capsule; }

Q_SIGNALS:
    void textChanged(const QString& text);

private:
    ui::SearchCapsule* m_capsule;
};

// A compact choice of one option among a few, as texts; the values travel as the caller's keys.
class AdminSegmented : public QWidget {
    Q_OBJECT
public:
    AdminSegmented(QStringList values, QStringList labels, QStringList help = {}, QWidget* parent = nullptr);
    QString selection() const;
    void setSelection(const QString& value);
    ui::GlassSegmented* segments() const { return m_segments; }

Q_SIGNALS:
    void selectionChanged(const QString& value);

private:
    QStringList m_values;
    ui::GlassSegmented* m_segments;
};

// One step of a funnel: the label (and note), the value and a bar; opens the step's numbers.
class AdminFunnelBar : public AdminChartDetailLink {
    Q_OBJECT
public:
    AdminFunnelBar(const QString& label, const std::optional<QString>& note, const QString& value, double fraction,
                   const ui::AdaptiveColor& color, QWidget* parent = nullptr);
};

// One titled figure in a rounded box, with an optional caption.
class AdminFigureCell : public QWidget {
    Q_OBJECT
public:
    AdminFigureCell(const QString& title, const QString& value, const std::optional<QString>& caption = {},
                    const ui::AdaptiveColor& valueColor = ui::DesignTokens::inkPrimary(),
                    const ui::AdaptiveColor& fill = ui::DesignTokens::insetSurface(), QWidget* parent = nullptr);
    QString title() const { return m_title; }
    QString value() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    ui::AdaptiveColor m_fill;
    ui::ThemedLabel* m_value;
};

// Figure cells in at most two columns (`fill`: stretched over the width).
QWidget* makeAdminFigureCells(const QList<std::pair<QString, QString>>& cells, bool fill, QWidget* parent = nullptr);
// Figure cells on the card colour in as many columns as fit.
QWidget* makeAdminFigureCellsRow(const QList<std::pair<QString, QString>>& cells, QWidget* parent = nullptr);

// A name with an amount and its share on one line, a bar of the share and an optional caption
// (the revenue of one app, or of one payment source).
class AdminShareRow : public QWidget {
    Q_OBJECT
public:
    AdminShareRow(const QString& name, const QString& amount, const QString& share, double fraction,
                  const ui::AdaptiveColor& color, const std::optional<QString>& caption = {}, QWidget* parent = nullptr);
    QString name() const { return m_name; }
    QString shareText() const { return m_share; }

private:
    QString m_name;
    QString m_share;
};

}  // namespace pennrook::features::admin

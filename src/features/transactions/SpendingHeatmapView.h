#pragma once

#include "model/document/SpendingEntry.h"
#include "model/spending/SpendingHeatmap.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/controls/KitButton.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtWidgets/QWidget>

#include <optional>

class QGridLayout;
class QVBoxLayout;

namespace pennrook::features::spending {

// ---- Geometry

// The distance between neighbouring cells for the view's width (356 before it is measured) and
// months per row: a sixth of a month block, in half points, between 9 and 18.
double heatmapPitch(double width, int columns);

struct HeatmapCellMetrics {
    double gap = 2;
    double cell = 7;
    double radius = 0;  // set from the cell's size
};
HeatmapCellMetrics heatmapCellMetrics(double pitch);

// ---- One month

// What one month's drawing depends on; the month is drawn again only when this changes. The
// selected day is given only when it lies in the month, so moving the selection redraws at most
// the month it leaves and the month it enters.
struct HeatmapMonthDrawing {
    model::spending::SpendingHeatmap::Month month;
    model::SpendingType type = model::SpendingType::expense;
    std::optional<QString> selectedDay;
    ui::AccentChoice accent = ui::AccentChoice::burgundy;
    double pitch = 13;
    bool operator==(const HeatmapMonthDrawing&) const = default;
};

// Draws a month's day cells: week columns left to right, Monday at the top; the colour follows the
// day's level, future days faded, the selected day outlined in ink and today in muted ink.
void paintHeatmapMonth(QPainter& painter, const HeatmapMonthDrawing& drawing, const ui::PaintContext& ctx);
// The cell colour of a level for a type (the income ramp, or the accent's shades for expenses).
QColor heatmapCellColor(int level, model::SpendingType type, ui::AccentChoice accent, const ui::PaintContext& ctx);

// The day a tap at a point of the grid hits (a tap in the gap right of or below a cell counts for
// that cell); none outside the month's days.
std::optional<model::spending::SpendingHeatmap::Day> heatmapDayAt(const model::spending::SpendingHeatmap::Month& month, double pitch,
                                                        QPointF point);
// The day an arrow key moves to from the selected day (the month's 1st when the selection lies
// elsewhere), kept within the month; none when that is already the selected day.
std::optional<QString> movedHeatmapSelection(const model::spending::SpendingHeatmap::Month& month,
                                             const std::optional<QString>& selectedDay, int step);
// "Today, Rp120,000, 3": what a day reads out.
QString heatmapDayLabel(const model::spending::SpendingHeatmap::Day& day);

class SpendingHeatmapView;

// The day grid of one month: one canvas, focusable, with arrow keys, Return and a click reporting
// days, and one accessible button per day.
class HeatmapMonthGrid : public QWidget {
    Q_OBJECT
public:
    explicit HeatmapMonthGrid(SpendingHeatmapView* owner, QWidget* parent = nullptr);
    ~HeatmapMonthGrid() override;
    // Redraws only when the drawing differs.
    void setDrawing(const HeatmapMonthDrawing& drawing);
    const HeatmapMonthDrawing& drawing() const { return m_drawing; }
    // The view's selected day, wherever it lies (arrow keys count from it only inside this month).
    void setViewSelection(const std::optional<QString>& day) { m_viewSelection = day; }
    const std::optional<QString>& viewSelection() const { return m_viewSelection; }
    int drawCount() const { return m_draws; }
    QSize sizeHint() const override;

    // For the accessible buttons of the days.
    QList<model::spending::SpendingHeatmap::Day> days() const { return m_days; }
    QRect dayRect(int index) const;
    void reportDay(const QString& dayId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPointer<SpendingHeatmapView> m_owner;
    HeatmapMonthDrawing m_drawing;
    QList<model::spending::SpendingHeatmap::Day> m_days;
    std::optional<QString> m_viewSelection;
    int m_draws = 0;
};

// The title of a month block: reports the month when activated; emphasised while highlighted.
class HeatmapMonthTitle : public ui::KitButton {
    Q_OBJECT
public:
    explicit HeatmapMonthTitle(QWidget* parent = nullptr);
    void setMonth(const QString& monthId, bool highlighted);
    QString monthId() const { return m_monthId; }
    bool isHighlighted() const { return m_highlighted; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;

private:
    QString m_monthId;
    bool m_highlighted = false;
};

// Twelve months of a spending (or income) heat map in rows of month blocks. It keeps no selection:
// the host owns the selected day and the highlighted months, and hears of chosen days and months
// through the signals.
class SpendingHeatmapView : public QWidget {
    Q_OBJECT
public:
    explicit SpendingHeatmapView(QWidget* parent = nullptr);

    void setHeatmap(const model::spending::SpendingHeatmap& heatmap, model::SpendingType type);
    void setSelectedDay(const std::optional<QString>& day);
    void setHighlighted(const QSet<QString>& months);
    void setColumns(int columns);

    const model::spending::SpendingHeatmap& heatmap() const { return m_heatmap; }
    std::optional<QString> selectedDay() const { return m_selectedDay; }
    double pitch() const;
    QList<HeatmapMonthGrid*> grids() const { return m_grids; }
    QList<HeatmapMonthTitle*> titles() const { return m_titles; }

    // The height the rows take at a width (the pitch follows the width).
    int preferredHeight(int width) const;

Q_SIGNALS:
    void daySelected(const QString& dayId);
    void monthSelected(const QString& monthId);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void refresh();
    int heightFor(double pitch) const;

    model::spending::SpendingHeatmap m_heatmap;
    model::SpendingType m_type = model::SpendingType::expense;
    std::optional<QString> m_selectedDay;
    QSet<QString> m_highlighted;
    int m_columns = 4;
    double m_width = 0;
    QGridLayout* m_grid;
    QList<HeatmapMonthGrid*> m_grids;
    QList<HeatmapMonthTitle*> m_titles;
};

}  // namespace pennrook::features::spending

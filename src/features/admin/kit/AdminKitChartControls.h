#pragma once

#include "model/admin/AdminChartModel.h"
#include "ui/DesignTokens.h"
#include "ui/controls/KitButton.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtWidgets/QWidget>

#include <optional>

class QKeyEvent;

namespace pennrook::ui {
class Motion;
class ThemedLabel;
}

namespace pennrook::features::admin {

class AdminChipIconButton;

// What a day chart has picked, as one object its views share (the bars, a table of its days, the
// stepping row, a readout): its dates and its `AdminChartSelection`. The chart layer's cursor turns
// the pointer and the keys into hover, pin, step and clear requests, which land here; readouts
// follow `changed`. A pointer move while a day is pinned changes nothing, a click on no day keeps
// the pin, and nothing is written when the day stays the same.
class AdminChartPick : public QObject {
    Q_OBJECT
public:
    explicit AdminChartPick(QObject* parent = nullptr);

    // The chart's dates; a hovered or pinned date no longer among them is let go. Always `changed`.
    void setDates(QList<QDateTime> dates);
    const QList<QDateTime>& dates() const { return m_dates; }
    const model::admin::AdminChartSelection& selection() const { return m_selection; }
    std::optional<QDateTime> active() const { return m_selection.active(); }
    // The index of the active date among the dates, if any.
    std::optional<qsizetype> activeIndex() const;

    // The pointer is over `date` (none: over no day); ignored while the page scrolls.
    void hover(const std::optional<QDateTime>& date);
    // While the page under the chart scrolls the days move from under the pointer: the hover goes
    // when it starts and pointing is ignored until it comes to rest; a pin and clicks are kept.
    void setScrolling(bool scrolling);
    bool isScrolling() const { return m_scrolling; }
    // The pointer left the chart.
    void leave();
    // A click on `date` pins it, or lets go of it when it is the pinned one; a click on no day does nothing.
    void click(const std::optional<QDateTime>& date);
    // Moves the pin by `offset` days, held at both ends.
    void step(int offset);
    void clear();
    // The chart layer's keys (`cursorKeyRequest`): the arrows step, Escape clears what is shown;
    // false for a key that asks nothing, which then goes on.
    bool handleKey(QKeyEvent* event, Qt::LayoutDirection direction);

Q_SIGNALS:
    void changed();

private:
    void write(const model::admin::AdminChartSelection& next);

    QList<QDateTime> m_dates;
    model::admin::AdminChartSelection m_selection;
    bool m_scrolling = false;
};

// The row under a day chart: what the pointer does, then the buttons for the previous and the next
// day and for clearing the pick. The row takes the focus and then steps with the arrow keys and
// clears with Escape; it is unavailable while the chart has no days.
class AdminChartControls : public QWidget {
    Q_OBJECT
public:
    explicit AdminChartControls(AdminChartPick& pick, QWidget* parent = nullptr);
    QString hint() const;
    AdminChipIconButton* previousButton() const { return m_previous; }
    AdminChipIconButton* nextButton() const { return m_next; }
    AdminChipIconButton* clearButton() const { return m_clear; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void follow();

    AdminChartPick& m_pick;
    ui::ThemedLabel* m_hint;
    AdminChipIconButton* m_previous;
    AdminChipIconButton* m_next;
    AdminChipIconButton* m_clear;
};

// A chart series' chip: a dot in the series' colour (an empty ring while the series is off, a
// check mark while it is the highlighted one) and its name on a grey capsule, all at half strength
// while off. A click is the caller's: it shows, hides or highlights the series.
class AdminLegendChip : public ui::KitButton {
    Q_OBJECT
public:
    AdminLegendChip(const QString& title, const ui::AdaptiveColor& color, QWidget* parent = nullptr);
    // A chip that is not on is drawn whole at half strength; `animated` fades it there (and back)
    // from where it stands over the chart's selection motion, at once while motion is reduced.
    void setState(bool on, bool pinned, bool animated = false);
    void setTitle(const QString& title);
    bool isOn() const { return m_on; }
    bool isPinned() const { return m_pinned; }
    // The strength the whole chip is drawn at now: 1 on, 0.5 off, in between while it fades.
    double opacity() const;
    ui::Motion* fade() const { return m_fade; }
    const ui::AdaptiveColor& color() const { return m_color; }
    // Where the marker stands, in the chip's coordinates.
    QRectF markerRect() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;

private:
    QString m_title;
    ui::AdaptiveColor m_color;
    bool m_on = true;
    bool m_pinned = false;
    double m_fadeFrom = 1, m_fadeTo = 1;
    ui::Motion* m_fade;
};

}  // namespace pennrook::features::admin

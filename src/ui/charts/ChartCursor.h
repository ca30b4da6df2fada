#pragma once

#include "ui/charts/ChartView.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <optional>

namespace pennrook::ui::charts {

// The pointer's cursor over a chart whose marks are read one at a time (one bar per day, say):
// pointing at a mark hovers it, a click asks to pin the mark under the pointer (or to let the pin
// go), the arrow keys ask to step the pin (mirrored in a right-to-left chart) and Escape to clear
// it. What is pinned and hovered is the page's state: the cursor only reports the pointer and the
// keys, and shows the mark the page calls active at full strength with the others faded, as a
// selection of the view. Marks are counted along the first series, in point order.
class ChartCursor : public QObject {
    Q_OBJECT
public:
    explicit ChartCursor(ChartView* view);

    ChartView* view() const { return m_view; }
    // The mark under the pointer, if any: only over the plot, any height within its band.
    std::optional<int> markAt(QPointF position) const;
    std::optional<int> hovered() const { return m_hovered; }
    // Shows `mark` (none: every mark at full strength).
    void showActive(std::optional<int> mark);

Q_SIGNALS:
    void hoverChanged(std::optional<int> mark);
    // A click over the plot: the mark under it, or none between marks.
    void pinRequested(std::optional<int> mark);
    // Arrow keys, in marks along the reading order of the chart's x axis.
    void stepRequested(int offset);
    void clearRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setHovered(std::optional<int> mark);

    QPointer<ChartView> m_view;
    std::optional<int> m_hovered;
    std::optional<int> m_active;
};

}  // namespace pennrook::ui::charts

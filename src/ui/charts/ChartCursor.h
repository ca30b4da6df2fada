#pragma once

#include "ui/charts/ChartView.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <optional>

namespace pennrook::ui::charts {

// What a key asks of a chart read one mark at a time: the left and right arrows a step along the
// reading order of the x axis (mirrored right to left), Escape to clear what is shown. Escape while
// nothing is shown asks nothing, so it goes on to the window (a sheet closes); so do other keys.
struct CursorKeyRequest {
    int step = 0;
    bool clear = false;
    bool asks() const { return step != 0 || clear; }
};
CursorKeyRequest cursorKeyRequest(int key, Qt::LayoutDirection direction, bool showing);

// The pointer's cursor over a chart whose marks are read one at a time (one bar per day, say):
// pointing at a mark hovers it, a click asks to pin the mark under the pointer (or to let the pin
// go), the arrow keys ask to step the pin (mirrored in a right-to-left chart) and Escape to clear
// it. What is pinned and hovered is the page's state: the cursor only reports the pointer and the
// keys, and shows the mark the page calls active at full strength with the others faded, as a
// selection of the view. While the page says the active mark is pinned, moving the pointer asks
// nothing (the pin holds the readout); leaving the chart still lets the hover go. A click that
// falls on no mark asks nothing either. Marks are counted along the first series, in point order.
class ChartCursor : public QObject {
    Q_OBJECT
public:
    explicit ChartCursor(ChartView* view);

    ChartView* view() const { return m_view; }
    // The mark under the pointer, if any: only over the plot, any height within its band.
    std::optional<int> markAt(QPointF position) const;
    std::optional<int> hovered() const { return m_hovered; }
    // Shows `mark` (none: every mark at full strength); `pinned` when the page holds it pinned.
    void showActive(std::optional<int> mark, bool pinned = false);
    bool showsPinned() const { return m_pinned; }

Q_SIGNALS:
    void hoverChanged(std::optional<int> mark);
    // A click on a mark: pin it, or let it go when it is the pinned one.
    void pinRequested(int mark);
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
    bool m_pinned = false;
};

}  // namespace pennrook::ui::charts

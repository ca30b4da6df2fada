/*
 * Turns mouse and key events on a chart view into requests about its marks, and shows the mark it
 * is given as the view's selection. The event filter changes only the hovered mark itself; pins,
 * steps and clears go out as signals. The active and pinned state is set in showActive, and the
 * filter reads it back to decide whether hovering and Escape count.
 */
#include "ui/charts/ChartCursor.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>

#include <algorithm>

namespace pennrook::ui::charts {

CursorKeyRequest cursorKeyRequest(int key, Qt::LayoutDirection direction, bool showing)
{
    const int offset = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
    // A step follows the order of the marks, not the screen: the left key gives -1, which becomes
    // +1 in a right-to-left layout.
    if (offset != 0) return {direction == Qt::RightToLeft ? -offset : offset, false};
    return {0, key == Qt::Key_Escape && showing};
}

ChartCursor::ChartCursor(ChartView* view) : QObject(view), m_view(view)
{
    // Without tracking, Qt sends move events only while a button is held, and hovering would go
    // unnoticed.
    view->setMouseTracking(true);
    view->setFocusPolicy(Qt::StrongFocus);
    view->installEventFilter(this);
}

std::optional<int> ChartCursor::markAt(QPointF position) const
{
    if (!m_view || m_view->spec().series.isEmpty()) return std::nullopt;
    const QRectF plot = m_view->plotArea();
    if (position.y() < plot.top() || position.y() > plot.bottom()) return std::nullopt;
    const qsizetype count = m_view->spec().series.front().points.size();
    if (count == 0) return std::nullopt;
    // Each mark owns the band of the plot's width it stands in, whatever its height.
    const double band = plot.width() / double(count);
    if (band <= 0 || position.x() < plot.left() || position.x() >= plot.right()) return std::nullopt;
    // With a plot starting at 40, 300 wide and 6 marks, a band is 50, so x = 165 gives 125 / 50 =
    // 2.5, mark 2; where the marks run from the right it becomes 6 - 1 - 2 = 3.
    int mark = int((position.x() - plot.left()) / band);
    if (m_view->layoutDirection() == Qt::RightToLeft && m_view->markCount() > 0 &&
        m_view->markRect(0).center().x() > m_view->markRect(int(count) - 1).center().x())
        mark = int(count) - 1 - mark;
    return std::clamp(mark, 0, int(count) - 1);
}

void ChartCursor::showActive(std::optional<int> mark, bool pinned)
{
    if (!m_view) return;
    m_active = mark;
    // A pin needs a mark, so showing none also lets hovering work again.
    m_pinned = pinned && mark.has_value();
    ChartSelection selection;
    const auto& series = m_view->spec().series;
    if (mark && !series.isEmpty() && *mark >= 0 && *mark < series.front().points.size())
        selection.id = series.front().points[*mark].id;
    if (selection != m_view->selection()) m_view->setSelection(selection);
}

void ChartCursor::setHovered(std::optional<int> mark)
{
    if (mark == m_hovered) return;
    m_hovered = mark;
    Q_EMIT hoverChanged(mark);
}

bool ChartCursor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
        if (!m_pinned) setHovered(markAt(static_cast<QMouseEvent*>(event)->position()));
        break;
    case QEvent::Leave:
        setHovered(std::nullopt);
        break;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) break;
        const QRectF plot = m_view->plotArea();
        if (mouse->position().y() < plot.top() || mouse->position().y() > plot.bottom()) break;
        const auto mark = markAt(mouse->position());
        if (!mark) break;
        // Cleared without hoverChanged, so a Leave straight after the click finds nothing to
        // change and stays silent.
        m_hovered.reset();  // a click settles the pointer's mark
        Q_EMIT pinRequested(*mark);
        return true;
    }
    case QEvent::KeyPress: {
        const auto request = cursorKeyRequest(static_cast<QKeyEvent*>(event)->key(), m_view->layoutDirection(),
                                              m_active.has_value());
        if (request.step != 0) Q_EMIT stepRequested(request.step);
        if (request.clear) Q_EMIT clearRequested();
        if (request.asks()) return true;
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace pennrook::ui::charts

#include "moc_ChartCursor.cpp"

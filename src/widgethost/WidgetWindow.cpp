#include "widgethost/WidgetWindow.h"

#include "shared/WidgetExtension.h"
#include "widgethost/HostIcon.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

#include <utility>

namespace pennrook::widgethost {

namespace {
Qt::WindowFlags widgetWindowFlags(bool keepBelow)
{
    // A tool window: no entry in the task bar or the window switcher, as a desktop widget has none.
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint;
    if (keepBelow) flags |= Qt::WindowStaysOnBottomHint;
    return flags;
}
constexpr int kWidgetWindowSettleMs = 400;
}  // namespace

WidgetWindow::WidgetWindow(QString id, bool keepBelow) : QWidget(nullptr, widgetWindowFlags(keepBelow)), m_id(std::move(id)), m_keepBelow(keepBelow)
{
    setObjectName(QStringLiteral("widgetWindow"));
    setWindowIcon(hostIcon());
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_settle.setSingleShot(true);
    m_settle.setInterval(kWidgetWindowSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &WidgetWindow::settle);
}

void WidgetWindow::setContent(QWidget* content, QSize size)
{
    if (m_content) m_content->deleteLater();
    m_content = content;
    if (content) {
        content->setParent(this);
        layout()->addWidget(content);
        content->setFixedSize(size);
        watch(content);
        content->show();
    }
    setFixedSize(size);
}

shared::WidgetView* WidgetWindow::view() const { return m_content ? qobject_cast<shared::WidgetView*>(m_content.data()) : nullptr; }

void WidgetWindow::placeAt(QPoint topLeft)
{
    m_reported = topLeft;
    move(topLeft);
}

void WidgetWindow::setKeepBelow(bool keepBelow)
{
    if (keepBelow == m_keepBelow) return;
    m_keepBelow = keepBelow;
    const bool visible = isVisible();
    setWindowFlags(widgetWindowFlags(keepBelow));  // hides the window
    move(m_reported);
    if (visible) show();
}

int WidgetWindow::dragThreshold() { return QApplication::startDragDistance(); }

void WidgetWindow::watch(QObject* object)
{
    object->installEventFilter(this);
    for (QObject* child : object->children())
        if (child->isWidgetType()) watch(child);
}

bool WidgetWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ContextMenu: {
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        Q_EMIT menuRequested(m_id, menu->globalPos());
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return handlePointer(event);
    default:
        return QWidget::eventFilter(watched, event);
    }
}

bool WidgetWindow::handlePointer(QEvent* event)
{
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint global = mouse->globalPosition().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton) return false;
        m_pressed = true;
        m_dragging = false;
        m_pressGlobal = global;
        // Where the window was put, not where the toolkit last heard it is: that may be a place the
        // desktop reported while mapping it.
        m_pressWindow = m_reported;
        return false;  // the view sees the press, as a click may be a link
    case QEvent::MouseMove:
        if (!m_pressed || !(mouse->buttons() & Qt::LeftButton)) return false;
        if (!m_dragging && (global - m_pressGlobal).manhattanLength() < dragThreshold()) return false;
        if (!m_dragging) {
            m_dragging = true;
            // Where the desktop moves windows itself (a compositor that allows no positioning),
            // it does the whole drag; otherwise the window follows the pointer.
            if (QWindow* handle = windowHandle(); handle && handle->startSystemMove()) {
                m_pressed = false;
                m_desktopMoving = true;
                m_desktopMoved = false;
                return true;
            }
        }
        m_dragTo = m_pressWindow + (global - m_pressGlobal);
        move(m_dragTo);
        return true;
    case QEvent::MouseButtonRelease: {
        if (mouse->button() != Qt::LeftButton) return false;
        const bool dragged = m_dragging;
        m_pressed = false;
        m_dragging = false;
        if (!dragged) return false;
        // The desktop's move is kept once it has come to rest; our own ends here.
        if (m_desktopMoving)
            m_settle.start();
        else
            keepPlace(m_dragTo);
        return true;  // the end of a drag is no click
    }
    default:
        return false;
    }
}

void WidgetWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Only the moves the desktop makes for the user's drag are kept. It reports others as well: while
    // it maps the window it can report a place the window does not stand at (the corner of its
    // frame), and keeping that would send the widget there at the next start.
    if (m_desktopMoving) {
        m_desktopMoved = true;
        m_settle.start();
        return;
    }
    // Told of another place without a drag (our own drag moves it itself): the window is put back
    // where it was placed, once each time it is shown, so that the toolkit knows its place again
    // before the next drag starts from it; a desktop that insists on another place is not fought.
    if (m_dragging || m_putBack || pos() == m_reported) return;
    m_putBack = true;
    QTimer::singleShot(0, this, [this] {
        if (!m_dragging && !m_desktopMoving && pos() != m_reported) move(m_reported);
    });
}

void WidgetWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_putBack = false;
}

void WidgetWindow::contextMenuEvent(QContextMenuEvent* event)
{
    Q_EMIT menuRequested(m_id, event->globalPos());
    event->accept();
}

void WidgetWindow::settle()
{
    m_settle.stop();
    const bool moved = std::exchange(m_desktopMoved, false);
    m_desktopMoving = false;
    if (moved) keepPlace(pos());
}

void WidgetWindow::keepPlace(QPoint topLeft)
{
    if (topLeft == m_reported) return;
    m_reported = topLeft;
    Q_EMIT moved(m_id, m_reported);
}

}  // namespace pennrook::widgethost

#include "moc_WidgetWindow.cpp"

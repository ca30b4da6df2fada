/*
 * Watches the ancestors of a widget, up to its window, and calls back when one moves or resizes.
 * The constructor installs no event filters; `follow` does, and only while `m_waiting` says so. A
 * changed parent makes it follow anew, and a starting assistive client is reported once too if
 * something still waits.
 */
#include "features/bills/BillsInView.h"

#include <QtCore/QEvent>
#include <QtWidgets/QWidget>

namespace pennrook::features::bills {

AncestorMoves::AncestorMoves(QWidget* widget, std::function<void()> moved, std::function<bool()> waiting,
                             std::function<void()> readerStarted)
    : QObject(widget), m_widget(widget), m_moved(std::move(moved)), m_waiting(std::move(waiting)),
      m_readerStarted(std::move(readerStarted))
{
    QAccessible::installActivationObserver(this);
}

AncestorMoves::~AncestorMoves() { QAccessible::removeActivationObserver(this); }

void AncestorMoves::accessibilityActiveChanged(bool active)
{
    if (!active || !m_waiting()) return;
    m_readerStarted();
    // The callback may have ended the waiting; `follow` then removes the filters.
    follow();
}

void AncestorMoves::follow()
{
    for (QWidget* w : std::as_const(m_watched))
        if (w) w->removeEventFilter(this);
    m_watched.clear();
    if (!m_waiting()) return;
    // The window itself is watched too, then the walk stops.
    for (QWidget* w = m_widget->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        w->installEventFilter(this);
        m_watched.append(w);
    }
}

bool AncestorMoves::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Move || type == QEvent::Resize)
        m_moved();
    else if (type == QEvent::ParentChange)
        follow();
    return QObject::eventFilter(watched, event);
}

}  // namespace pennrook::features::bills

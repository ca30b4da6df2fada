#include "ui/page/HeldChanges.h"

#include <QtCore/QEvent>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace pennrook::features {

HeldChanges::HeldChanges(QWidget* page) : QObject(page), m_page(page)
{
    setObjectName(QStringLiteral("heldChanges"));
    page->installEventFilter(this);
}

HeldChanges* HeldChanges::of(const QWidget* view)
{
    for (const QWidget* w = view; w; w = w->parentWidget()) {
        if (auto* held = w->findChild<HeldChanges*>(QString(), Qt::FindDirectChildrenOnly)) return held;
        // A sheet or window of its own is seen whether its page is or not.
        if (w->isWindow()) break;
    }
    return nullptr;
}

std::function<void()> HeldChanges::follow(QObject* view, std::function<void()> action)
{
    const quint64 id = m_nextId++;
    m_followers.append({id, view, std::move(action), false});
    if (view != m_page)
        connect(view, &QObject::destroyed, this,
                [this, id] { m_followers.removeIf([id](const Follower& f) { return f.id == id; }); });
    // Taken down before the page's parts (it is one of the page's first children): a change that
    // comes while the page goes finds nothing to run.
    return [held = QPointer<HeldChanges>(this), id] {
        if (held) held->arrived(id);
    };
}

void HeldChanges::arrived(quint64 id)
{
    for (Follower& f : m_followers) {
        if (f.id != id) continue;
        // Only a page set aside inside a window waits: one that is a window of its own (as the
        // gallery draws them) has no page area to be shown in, and follows at once.
        if (m_page->isVisible() || m_page->isWindow()) {
            f.waiting = false;
            if (!f.view) return;
            const std::function<void()> action = f.action;  // the list may change under it
            action();
        } else {
            f.waiting = true;
        }
        return;
    }
}

bool HeldChanges::holds() const
{
    return std::any_of(m_followers.cbegin(), m_followers.cend(), [](const Follower& f) { return f.waiting; });
}

bool HeldChanges::catchUp()
{
    // An action may make parts that start following, or take down parts that followed: the ones
    // to run are chosen first and looked up again one by one.
    QList<quint64> due;
    for (Follower& f : m_followers)
        if (std::exchange(f.waiting, false)) due.append(f.id);
    for (const quint64 id : std::as_const(due))
        for (const Follower& f : std::as_const(m_followers))
            if (f.id == id) {
                if (f.view) {
                    const std::function<void()> action = f.action;  // the list may change under it
                    action();
                }
                break;
            }
    return !due.isEmpty();
}

bool HeldChanges::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_page && event->type() == QEvent::Show) catchUp();
    return QObject::eventFilter(watched, event);
}

std::function<void()> heldWhileHidden(QWidget* view, std::function<void()> action)
{
    if (HeldChanges* held = HeldChanges::of(view)) return held->follow(view, std::move(action));
    return action;
}

}  // namespace pennrook::features

#include "moc_HeldChanges.cpp"

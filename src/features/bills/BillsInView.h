#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtGui/QAccessible>

#include <functional>

class QWidget;

namespace pennrook::features::bills {

// Follows the widgets around `widget`, up to its window, while parts of it wait to be made once
// they come into view: a scroll moves one of them, a resize may uncover more. `moved` runs on each
// move or resize of one of them; `waiting` says whether anything still waits, and nothing is
// watched when nothing does. An assistive client reads every part, in view or not: when one starts
// listening, `readerStarted` makes whatever still waits.
class AncestorMoves final : public QObject, private QAccessible::ActivationObserver {
public:
    AncestorMoves(QWidget* widget, std::function<void()> moved, std::function<bool()> waiting,
                  std::function<void()> readerStarted);
    ~AncestorMoves() override;
    // Watches the widgets around `widget` as they are now: after it changes parent, or once what
    // waits may have changed.
    void follow();
    bool watches() const { return !m_watched.isEmpty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void accessibilityActiveChanged(bool active) override;

    QWidget* m_widget;
    std::function<void()> m_moved;
    std::function<bool()> m_waiting;
    std::function<void()> m_readerStarted;
    QList<QPointer<QWidget>> m_watched;
};

}  // namespace pennrook::features::bills

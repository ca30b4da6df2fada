#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>

class QWidget;

namespace pennrook::features::bills {

// Follows the widgets around `widget`, up to its window, while parts of it wait to be made once
// they come into view: a scroll moves one of them, a resize may uncover more. `moved` runs on each
// move or resize of one of them; `waiting`, when given, says whether anything still waits, and
// nothing is watched when nothing does.
class AncestorMoves final : public QObject {
public:
    AncestorMoves(QWidget* widget, std::function<void()> moved, std::function<bool()> waiting = {});
    // Watches the widgets around `widget` as they are now: after it changes parent, or once what
    // waits may have changed.
    void follow();
    bool watches() const { return !m_watched.isEmpty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_widget;
    std::function<void()> m_moved;
    std::function<bool()> m_waiting;
    QList<QPointer<QWidget>> m_watched;
};

}  // namespace pennrook::features::bills

#pragma once

#include <QtCore/QObject>

class QVariantAnimation;
class QWidget;

namespace pennrook::ui {

// A turn that repeats while its view shows work going on (a refresh symbol): one full turn per
// period, linear, for as long as it is active. Stopped, it eases from where it stands on to the end
// of its turn and rests at 0. With motion reduced (the app's preference or the desktop's setting) it
// never turns and an active one stops at once: the view shows its still state. Like Motion, its
// timelines are children of the view.
class Spin : public QObject {
    Q_OBJECT
public:
    Spin(QWidget* view, int periodMs);

    void setActive(bool active);
    bool isActive() const { return m_active; }
    // Whether the symbol moves (turning, or easing to rest).
    bool isTurning() const;
    // Degrees clockwise, 0 at rest.
    double angle() const;

private:
    void follow();

    QWidget* m_view;
    QVariantAnimation* m_turn;
    QVariantAnimation* m_settle;
    bool m_active = false;
};

}  // namespace pennrook::ui

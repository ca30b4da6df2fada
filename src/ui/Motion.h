#pragma once

#include "ui/DesignTokens.h"

#include <QtCore/QObject>

class QVariantAnimation;
class QWidget;

namespace pennrook::ui {

// One piece of a view's motion (a border coming in, a ring growing to its new share, a list fading
// in): a progress from 0 to 1 along one of the kit's curves, which the view's painting blends by.
// The state has changed before the motion starts, so everything but the drawing sees the end at
// once. It does not run when motion is reduced (the app's preference or the desktop's setting) or
// while its view is off screen (a page made ahead, a view in a test), and a running one jumps to
// its end as soon as motion is reduced: the view then draws its end state. The timeline is a child
// of the view, so a picture taken of the view can move it to its end like any other animation.
class Motion : public QObject {
    Q_OBJECT
public:
    Motion(QWidget* view, const MotionToken& token);

    // Runs from 0 towards 1; returns whether it runs (false: the view already draws the end).
    bool start();
    // Starts the next time the view shows (a view made to replace one on screen shows on the next
    // turn of the event loop), or now when it is on screen already. A view that never shows never
    // moves.
    void startWhenShown();
    // Jumps to the end.
    void finish();
    bool isRunning() const;
    // The eased progress, 1 at rest. A spring passes 1 a little before it settles.
    double progress() const;
    QVariantAnimation* timeline() const { return m_timeline; }

Q_SIGNALS:
    // The progress moved (the view has been asked to repaint already).
    void frame();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step();

    QWidget* m_view;
    QVariantAnimation* m_timeline;
};

// The point `t` of the way from `from` to `to`.
constexpr double blend(double from, double to, double t) { return from + (to - from) * t; }

}  // namespace pennrook::ui

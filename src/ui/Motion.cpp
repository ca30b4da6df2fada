/*
 * Drives a progress from 0 to 1 on an eased timeline and repaints the view as it moves. The view's
 * painting reads progress(), which gives 1 whenever the timeline is not running, so stopping the
 * timeline is what puts the view in its end state. Both reduced-motion signals lead to finish(),
 * and step() does the repaint before it emits frame().
 */
#include "ui/Motion.h"

#include "locale/AmountDisplayStore.h"
#include "platform/ColorScheme.h"
#include "ui/Theme.h"

#include <QtCore/QEvent>
#include <QtCore/QVariantAnimation>
#include <QtWidgets/QWidget>

namespace pennrook::ui {

Motion::Motion(QWidget* view, const MotionToken& token)
    : QObject(view), m_view(view), m_timeline(new QVariantAnimation(this))
{
    m_timeline->setStartValue(0.0);
    m_timeline->setEndValue(1.0);
    m_timeline->setDuration(token.durationMs);
    m_timeline->setEasingCurve(token.curve);
    connect(m_timeline, &QVariantAnimation::valueChanged, this, &Motion::step);
    // The last value arrives while the timeline still counts as running; this further step
    // repaints once progress() has switched to its rest value of 1.
    connect(m_timeline, &QVariantAnimation::finished, this, &Motion::step);
    const auto finishIfReduced = [this] {
        if (Theme::shared().reduceMotion()) finish();
    };
    connect(&locale::AmountDisplayStore::shared(), &locale::AmountDisplayStore::reduceMotionChanged, this, finishIfReduced);
    connect(&platform::ColorScheme::shared(), &platform::ColorScheme::animationsEnabledChanged, this, finishIfReduced);
}

bool Motion::start()
{
    m_timeline->stop();
    if (Theme::shared().reduceMotion() || !m_view->isVisible()) {
        step();
        return false;
    }
    m_timeline->start();
    return true;
}

void Motion::startWhenShown()
{
    if (m_view->isVisible()) {
        start();
        return;
    }
    m_view->installEventFilter(this);
}

bool Motion::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::Show) {
        // Taken off at the first show, so hiding and showing the view again does not replay the
        // motion.
        m_view->removeEventFilter(this);
        start();
    }
    return QObject::eventFilter(watched, event);
}

void Motion::finish()
{
    if (!isRunning()) return;
    m_timeline->stop();
    step();
}

bool Motion::isRunning() const { return m_timeline->state() == QAbstractAnimation::Running; }

double Motion::progress() const { return isRunning() ? m_timeline->currentValue().toDouble() : 1.0; }

void Motion::step()
{
    m_view->update();
    Q_EMIT frame();
}

}  // namespace pennrook::ui

/*
 * Loops an angle from 0 to 360 degrees and, when the loop is ended, eases the rest of the turn on
 * a second timeline. follow() starts and stops both from the active flag and the reduced-motion
 * setting; setActive() and the two setting signals call it. angle() reads whichever timeline runs
 * and gives 0 when neither does.
 */
#include "ui/Spin.h"

#include "locale/AmountDisplayStore.h"
#include "platform/ColorScheme.h"
#include "ui/DesignTokens.h"
#include "ui/Theme.h"

#include <QtCore/QVariantAnimation>
#include <QtWidgets/QWidget>

namespace pennrook::ui {

Spin::Spin(QWidget* view, int periodMs)
    : QObject(view), m_view(view), m_turn(new QVariantAnimation(this)), m_settle(new QVariantAnimation(this))
{
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(360.0);
    m_turn->setDuration(periodMs);
    m_turn->setLoopCount(-1);
    m_settle->setEndValue(360.0);
    m_settle->setDuration(DesignTokens::smoothCurve().durationMs);
    m_settle->setEasingCurve(DesignTokens::smoothCurve().curve);
    for (QVariantAnimation* timeline : {m_turn, m_settle})
        connect(timeline, &QVariantAnimation::valueChanged, m_view, qOverload<>(&QWidget::update));
    connect(m_settle, &QVariantAnimation::finished, m_view, qOverload<>(&QWidget::update));
    connect(&locale::AmountDisplayStore::shared(), &locale::AmountDisplayStore::reduceMotionChanged, this, &Spin::follow);
    connect(&platform::ColorScheme::shared(), &platform::ColorScheme::animationsEnabledChanged, this, &Spin::follow);
}

void Spin::setActive(bool active)
{
    if (m_active == active) return;
    m_active = active;
    follow();
}

void Spin::follow()
{
    const bool reduced = Theme::shared().reduceMotion();
    if (m_active && !reduced) {
        // A turn already running is left alone, since starting it again would jump back to 0.
        if (m_turn->state() != QAbstractAnimation::Running) {
            m_settle->stop();
            m_turn->start();
        }
    } else if (m_turn->state() == QAbstractAnimation::Running) {
        const double from = m_turn->currentValue().toDouble();
        m_turn->stop();
        // Stopped at 250 degrees, the symbol eases from 250 to 360, which looks the same as the 0
        // that angle() reports afterwards; at 0 there is nothing left to ease.
        if (!reduced && from > 0) {
            m_settle->setStartValue(from);
            m_settle->start();
        }
    } else if (reduced) {
        m_settle->stop();
    }
    m_view->update();
}

bool Spin::isTurning() const
{
    return m_turn->state() == QAbstractAnimation::Running || m_settle->state() == QAbstractAnimation::Running;
}

double Spin::angle() const
{
    if (m_turn->state() == QAbstractAnimation::Running) return m_turn->currentValue().toDouble();
    if (m_settle->state() == QAbstractAnimation::Running) return m_settle->currentValue().toDouble();
    return 0;
}

}  // namespace pennrook::ui

#include "moc_Spin.cpp"

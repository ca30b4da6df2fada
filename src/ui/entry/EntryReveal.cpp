#include "ui/entry/EntryReveal.h"

#include "ui/Theme.h"

#include <QtCore/QParallelAnimationGroup>
#include <QtCore/QPointer>
#include <QtCore/QPropertyAnimation>
#include <QtCore/QTimer>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QWidget>

namespace pennrook::ui {

namespace {

const QString kAnimationName = QStringLiteral("entryBlockAnimation");

QParallelAnimationGroup* running(const QWidget* block)
{
    return block->findChild<QParallelAnimationGroup*>(kAnimationName, Qt::FindDirectChildrenOnly);
}

bool animates(const QWidget* block)
{
    return !Theme::shared().reduceMotion() && block->window() && block->window()->isVisible();
}

int naturalHeight(const QWidget* block)
{
    return block->hasHeightForWidth() ? block->heightForWidth(block->width()) : block->sizeHint().height();
}

void finish(QWidget* block)
{
    block->setMaximumHeight(QWIDGETSIZE_MAX);
    block->setGraphicsEffect(nullptr);
}

// Height and opacity together, on the one animation timer every animation of the program shares.
QParallelAnimationGroup* animation(QWidget* block, int from, int to, double opacityFrom, double opacityTo,
                                   const MotionToken& motion)
{
    delete running(block);
    auto* effect = new QGraphicsOpacityEffect(block);
    effect->setOpacity(opacityFrom);
    block->setGraphicsEffect(effect);
    auto* group = new QParallelAnimationGroup(block);
    group->setObjectName(kAnimationName);
    auto* height = new QPropertyAnimation(block, "maximumHeight", group);
    height->setStartValue(from);
    height->setEndValue(to);
    height->setDuration(motion.durationMs);
    height->setEasingCurve(motion.curve);
    auto* fade = new QPropertyAnimation(effect, "opacity", group);
    fade->setStartValue(opacityFrom);
    fade->setEndValue(opacityTo);
    fade->setDuration(motion.durationMs);
    fade->setEasingCurve(motion.curve);
    return group;
}

}  // namespace

const MotionToken& entrySectionMotion()
{
    static const MotionToken token{QEasingCurve(QEasingCurve::OutQuad), 180};
    return token;
}

void revealEntryBlock(QWidget* block, const MotionToken& motion)
{
    // A block is usually built before it joins its form: whether the form is on screen is known
    // when the animation starts.
    if (!block || Theme::shared().reduceMotion()) return;
    block->setMaximumHeight(0);
    // The block's width, and with it its natural height, is known once its form has laid it out.
    QPointer<QWidget> guard(block);
    QTimer::singleShot(0, block, [guard, motion] {
        if (!guard) return;
        QWidget* b = guard;
        if (!animates(b)) {
            finish(b);
            return;
        }
        auto* group = animation(b, 0, naturalHeight(b), 0, 1, motion);
        QObject::connect(group, &QAbstractAnimation::finished, b, [guard] {
            if (guard) finish(guard);
        });
        group->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

void collapseEntryBlock(QWidget* block, std::function<void()> done, const MotionToken& motion)
{
    if (!block || Theme::shared().reduceMotion()) {
        if (done) done();
        return;
    }
    block->setEnabled(false);
    // A block built afresh to close starts from its natural height, known once it is laid out.
    QPointer<QWidget> guard(block);
    QTimer::singleShot(0, block, [guard, done = std::move(done), motion]() mutable {
        if (!guard) return;
        QWidget* b = guard;
        if (!animates(b)) {
            if (done) done();
            return;
        }
        auto* group = animation(b, naturalHeight(b), 0, 1, 0, motion);
        QObject::connect(group, &QAbstractAnimation::finished, b, [done = std::move(done)] {
            if (done) done();
        });
        group->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

bool isEntryBlockAnimating(const QWidget* block)
{
    if (!block) return false;
    const auto* group = running(block);
    return block->maximumHeight() != QWIDGETSIZE_MAX || (group && group->state() == QAbstractAnimation::Running);
}

}  // namespace pennrook::ui

/*
 * Gives painted buttons their shared behaviour on top of QAbstractButton, which still does the
 * clicking and signalling. Subclasses draw in paintButton, while shapeRect and shapeRadius decide
 * both where a click counts and where the focus ring goes.
 */
#include "ui/controls/KitButton.h"

#include "ui/PlainText.h"
#include "ui/Theme.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QKeySequence>
#include <QtGui/QPainter>

namespace pennrook::ui {

KitButton::KitButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    followTheme(this);
}

void KitButton::setLabel(const QString& label)
{
    m_label = label;
    setPlainToolTip(this, label);
    setAccessibleName(label);
}

void KitButton::setPlainText(const QString& text)
{
    setText(text);
    // Has to follow setText, which registers a shortcut when the text holds an "&"; the empty
    // sequence removes it again.
    setShortcut(QKeySequence());
}

bool KitButton::hitButton(const QPoint& pos) const
{
    // Half a pixel is added to test the pixel's centre: (3, 4) is tested at (3.5, 4.5).
    return paint::continuousRect(shapeRect(), shapeRadius()).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void KitButton::keyPressEvent(QKeyEvent* event)
{
    // The keypad's Enter arrives with KeypadModifier set, so that bit is masked out first.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Repeats of a held key click nothing but are still accepted below, so they don't travel
        // on to the parent.
        if (isEnabled() && !event->isAutoRepeat()) click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void KitButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const PaintContext ctx = PaintContext::current(this);
    paintButton(painter, ctx);
    if (hasFocus()) paint::drawFocusRing(painter, shapeRect(), shapeRadius(), ctx);
}

}  // namespace pennrook::ui

#include "moc_KitButton.cpp"

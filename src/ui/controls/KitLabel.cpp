/*
 * Paints one line of text and tells layouts how much room it needs. No measurement is kept:
 * sizeHint and paintEvent each ask for the font again from the same stored size and weight, so the
 * room asked for matches what is drawn. Its setters repaint, and a new text also asks for a new
 * layout.
 */
#include "ui/controls/KitLabel.h"

#include "ui/Theme.h"

#include <QtGui/QPainter>

#include <cmath>

namespace pennrook::ui {

KitLabel::KitLabel(const QString& text, double size, FontWeight weight, const AdaptiveColor& color, QWidget* parent)
    : QWidget(parent), m_text(text), m_size(size), m_weight(weight), m_color(color)
{
    followTheme(this);
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void KitLabel::setText(const QString& text)
{
    if (text == m_text) return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void KitLabel::setColor(const AdaptiveColor& color)
{
    // Colour doesn't enter sizeHint, so a repaint is enough.
    m_color = color;
    update();
}

void KitLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QSize KitLabel::sizeHint() const
{
    const QFont f = kitFont(m_size, m_weight);
    return QSize(int(std::ceil(paint::textWidth(f, m_text))), int(std::ceil(paint::lineHeight(f, m_text))));
}

QSize KitLabel::minimumSizeHint() const
{
    const QSize natural = sizeHint();
    // A natural width of 101 at scale 0.8 gives 80.8, rounded up to 81; the height is not scaled.
    return QSize(int(std::ceil(natural.width() * m_minimumScale)), natural.height());
}

void KitLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const PaintContext ctx = PaintContext::current(this);
    paint::drawTextLine(p, rect(), m_text, kitFont(m_size, m_weight), ctx.color(m_color), m_alignment, m_minimumScale);
}

}  // namespace pennrook::ui

#include "moc_KitLabel.cpp"

/*
 * Paints an antialiased circle inside a widget of fixed size, looking its colour up for the
 * current theme at each paint.
 */
#include "ui/controls/ColorDot.h"

#include "ui/KitPainter.h"
#include "ui/Theme.h"

#include <QtGui/QPainter>

namespace pennrook::ui {

ColorDot::ColorDot(AdaptiveColor color, QSize size, QWidget* parent)
    : ColorDot(std::move(color), size, QRectF(QPointF(0, 0), QSizeF(size)), parent)
{
}

ColorDot::ColorDot(AdaptiveColor color, QSize size, const QRectF& circle, QWidget* parent)
    : QWidget(parent), m_color(std::move(color)), m_circle(circle)
{
    setFixedSize(size);
    followTheme(this);
}

void ColorDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without this the default pen would outline the circle and make it slightly larger than
    // m_circle.
    painter.setPen(Qt::NoPen);
    painter.setBrush(PaintContext::current(this).color(m_color));
    painter.drawEllipse(m_circle);
}

}  // namespace pennrook::ui

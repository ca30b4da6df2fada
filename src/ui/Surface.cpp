/*
 * Paints rounded panels: the fill goes down first so that the edge lies on top of it, and the
 * adaptive colour is resolved to a plain one before the widget's painter is opened, which Qt
 * allows only during its paint event.
 */
#include "ui/Surface.h"

#include "ui/KitPainter.h"

#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

namespace pennrook::ui {

namespace paint {

void drawSurface(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& edge,
                 double edgeWidth)
{
    fillRounded(painter, rect, radius, fill);
    if (edge.isValid()) strokeInside(painter, rect, radius, edge, edgeWidth);
}

}  // namespace paint

void paintSurface(QWidget& widget, double radius, const AdaptiveColor& fill)
{
    paintSurface(widget, radius, PaintContext::current(&widget).color(fill));
}

void paintSurface(QWidget& widget, double radius, const QColor& fill)
{
    QPainter painter(&widget);
    painter.setRenderHint(QPainter::Antialiasing);
    paint::drawSurface(painter, QRectF(widget.rect()), radius, fill);
}

}  // namespace pennrook::ui

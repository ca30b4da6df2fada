#pragma once

#include "ui/DesignTokens.h"

#include <QtCore/QRectF>
#include <QtGui/QColor>

class QPainter;
class QWidget;

namespace pennrook::ui {

namespace paint {

// A card-like surface: `fill` in a continuous rounded rectangle, with a hairline `edge` of
// `edgeWidth` drawn inside it when the edge is given (an invalid colour draws none).
void drawSurface(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& edge = {},
                 double edgeWidth = 0);

}  // namespace paint

// The whole paint event of a rounded panel: `widget`'s own rectangle as a surface of `fill`
// (resolved in the widget's appearance) with corners of `radius`. A list view passes its viewport.
void paintSurface(QWidget& widget, double radius, const AdaptiveColor& fill = DesignTokens::surface());
void paintSurface(QWidget& widget, double radius, const QColor& fill);

}  // namespace pennrook::ui

#pragma once

#include "ui/Typography.h"

#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>

class QIcon;
class QImage;
class QPainter;

namespace pennrook::ui {

// Symbols by the names the screens use ("creditcard.fill", "chevron.forward", ...), drawn from the
// kit's icon set, tinted in one colour and crisp at every pixel ratio.
bool hasSymbol(const QString& name);
// The resource path of a symbol's drawing, empty when the table has no such name.
QString symbolFile(const QString& name);
QStringList symbolNames();

// A symbol "at point size s" fills a square of about 1.2 × s, as a glyph of that size does.
double symbolBoxSize(double pointSize);

// Draws the symbol centred in `box` at the (already scaled) point size, rasterised for the device
// pixels the painter draws on (a widget rendered into a 2× image gets a 2× drawing). An unknown
// name draws nothing and logs a warning.
void paintSymbol(QPainter& painter, const QRectF& box, const QString& name, double pointSize, FontWeight weight,
                 const QColor& color);
// Device pixels per logical pixel where `painter` draws: the target's pixel ratio times the
// painter's own scale.
double devicePixelScale(const QPainter& painter);
QImage symbolImage(const QString& name, double pixelBox, FontWeight weight, const QColor& color, double dpr);
// For menus and other plain Qt controls.
QIcon symbolIcon(const QString& name, double pointSize, const QColor& color, FontWeight weight = FontWeight::medium);

}  // namespace pennrook::ui

namespace pennrook::ui {

// Symbols that point along the reading direction ("chevron.left", "arrow.right", ...): a
// right-to-left window draws them mirrored, so "previous" still points backwards.
bool isDirectionalSymbol(const QString& name);
// paintSymbol, mirrored for a right-to-left context when the symbol is directional.
void paintSymbolForDirection(QPainter& painter, const QRectF& box, const QString& name, double pointSize,
                             FontWeight weight, const QColor& color, Qt::LayoutDirection direction);

}  // namespace pennrook::ui

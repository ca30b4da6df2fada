#pragma once

#include <QtCore/QPoint>
#include <QtCore/QPointF>

#include <optional>

class QImage;
class QPainter;
class QPixmap;

namespace pennrook::ui::paint {

// Pictures kept and copied onto a page: the page fade's, a card's kept face, the scroll bars'.

// Where a picture at its own pixel ratio with its top left at `at` lands on the painter's device,
// when it lands on whole device pixels: its top left there. None when it is scaled, turned or off
// the pixel grid.
std::optional<QPoint> wholePixelCorner(const QPainter& painter, QPointF at, double pictureRatio);
// A picture drawn with its top left at `at`, as drawPixmap draws it, but onto a raster target in
// bands of a few device rows each: one large blend or copy is handed to Qt's worker threads, and
// waking them costs more than the work. The pixels are the same.
void drawPictureInBands(QPainter& painter, QPointF at, const QPixmap& picture);
void drawPictureInBands(QPainter& painter, QPointF at, const QImage& picture);
// The level of an opacity (a cross-fade's progress) as the painter tells them apart: two opacities
// of one level draw the same pixels.
int crossFadeLevel(double progress);
// Whether every pixel of a 32-bit picture with an alpha channel is opaque: a kept picture that is
// can be copied over what lies below without blending.
bool everyPixelOpaque(const QImage& picture);

}  // namespace pennrook::ui::paint

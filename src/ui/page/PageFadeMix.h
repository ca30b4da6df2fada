#pragma once

#include <QtCore/QPointF>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtGui/QImage>
#include <QtGui/QRegion>

class QPainter;

namespace pennrook::features::pagefade {

// The page fade's pixels: its frames mixed from the two pictures, and where the two differ.

// The alpha of a step at `level` (crossFadeLevel, in 256ths) as the raster engine draws a picture
// at that opacity: the painter keeps the opacity in 256ths, and a blend of a whole row scales that
// to 255ths. 0 is the first picture alone, 255 the second.
int stepAlpha(int level);

// Two opaque pictures of one size (Format_RGB32) with their top left at `at`: `to` over `from` at
// `progress`, the pixels that drawing `from` and then `to` with that opacity give. Onto a raster
// image that the pictures land on whole device pixels, with no clip but the painter's system clip,
// the two are mixed in one pass over the pixels the paint may touch (one read of each picture,
// one write), instead of a copy and a blend of the whole area, and a large area is shared out to
// a few threads; anything else is drawn as the two pictures in bands.
void drawCrossFade(QPainter& painter, QPointF at, const QImage& from, const QImage& to, double progress);

// Where two pictures of one size and format differ, as whole tiles of `tile` device pixels (the
// last ones cut at the pictures' edges), merged into few rectangles; empty when they are the same,
// the whole picture when they cannot be compared. A cross-fade changes no pixel anywhere else.
QRegion differingArea(const QImage& a, const QImage& b, QSize tile = QSize(64, 16));

// The pixels of a 32-bit `source` in `area` as a picture in the format of `against`, whose bytes
// the source's pixels are (an opaque frame copied as Format_RGB32), with `differing` set to
// `differingArea` of that picture and `against`: each band of rows is compared right after it is
// copied, while it is still in the cache, instead of the whole picture read again. The copy goes
// into `into` when that is a picture of its size and format (memory shared with the display, say).
QImage copyComparing(const QImage& source, const QRect& area, const QImage& against, QRegion& differing,
                     QImage into = QImage(), QSize tile = QSize(64, 16));

}  // namespace pennrook::features::pagefade

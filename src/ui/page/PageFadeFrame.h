#pragma once

#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtGui/QImage>
#include <QtGui/QRegion>

#include <optional>

class QPainter;
class QWidget;

namespace pennrook::features::pagefade {

// What the page fade reads of the window's frame: the page left copied out of it instead of
// painted again, the fade's first frame left to it instead of drawn, and where the display may draw
// the steps on its own.
//
// This is the one place the fade relies on how Qt's backing store keeps a window of widgets, which
// Qt does not promise; PageFadeFrameTest holds each point against the Qt the program is built with,
// off screen and on an X display, so that a Qt that keeps its frames otherwise fails a test instead
// of showing a stale page:
// - The backing store's paint device is one image, the window's frame, which keeps what was painted
//   until something paints over it. A widget's paint event paints straight into it (the painter's
//   device is that image, the same pixels in memory), so the pixels' address and the frame's size
//   tell the frame a picture was copied from from one made anew (a resize).
// - An opaque widget (Qt::WA_OpaquePaintEvent) that paints nothing leaves the frame's pixels under
//   it as they were: nothing below it is painted and nothing is cleared first, in a window without
//   an alpha channel.
// - The frame of a window without an alpha channel is in Format_RGB32, or in
//   ARGB32_Premultiplied (xcb's, the raster engine being quickest on it) with every pixel opaque:
//   the bytes of an opaque picture in Format_RGB32 either way.
// - A parent's child widgets are stacked in the order of its children: a later sibling is painted
//   over an earlier one, and raise() and stackUnder() reorder the list.
// A part of the window painted over a copied picture in between is found by comparing every 16th
// row and the last: no part drawn over is shorter than a line of small text.

// Where a picture was copied out of a window's frame: the frame's pixels in memory and its size,
// and the area on it.
struct FramePlace {
    const uchar* pixels = nullptr;
    QSize size;
    QRect area;
};

// A picture of a widget's area as the window's frame held it.
struct FrameCopy {
    QImage picture;  // Format_RGB32, at the frame's pixel ratio
    FramePlace place;
    // Where the picture differs from the one it was compared with as it was copied, when it was.
    std::optional<QRegion> differing;
};

// Where a widget stands on its window's frame, in the frame's pixels.
QRect areaOnFrame(const QWidget& widget, qreal ratio);

// `widget`'s area as its window's frame holds it now, compared on the way with `against` when that
// is a picture of the same size in Format_RGB32. The copy goes into `into` when that fits (taken
// then). None when the window is not exposed or its frame cannot be read.
std::optional<FrameCopy> copyFromFrame(const QWidget& widget, const QImage& against, QImage& into);

// Whether `painter`, painting `widget`, paints onto the frame `picture` was copied from, at the place
// it was copied from, and that frame still holds `picture` there.
bool stillOnFrame(const QPainter& painter, const QWidget& widget, const FramePlace& place, const QImage& picture);

// The part of `area` (in `widget`'s coordinates) that is shown and that no shown widget of the same
// window stacked above `widget`, or above one of its parents, covers.
QRegion uncoveredArea(const QWidget& widget, const QRegion& area);

}  // namespace pennrook::features::pagefade

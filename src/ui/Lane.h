#pragma once

#include <QtCore/QRectF>

namespace pennrook::ui {

// Hand-painted rows lay their pieces out from the leading edge; these turn such a box into the
// one on the screen, mirrored within `outer` for a right-to-left layout.
inline QRectF mirroredIn(const QRectF& box, const QRectF& outer, bool rightToLeft)
{
    if (!rightToLeft) return box;
    return QRectF(outer.left() + outer.right() - box.right(), box.top(), box.width(), box.height());
}

// The full-height lane `width` wide that starts `from` past the leading edge of `outer`.
inline QRectF leadingLane(const QRectF& outer, double from, double width, bool rightToLeft)
{
    return rightToLeft ? QRectF(outer.right() - from - width, outer.top(), width, outer.height())
                       : QRectF(outer.left() + from, outer.top(), width, outer.height());
}

}  // namespace pennrook::ui

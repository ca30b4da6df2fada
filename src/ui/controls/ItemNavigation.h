#pragma once

#include "ui/KitPainter.h"

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/Qt>

namespace pennrook::ui {

// How the kit's segmented controls and choice grids answer pointer and keyboard alike.

// The step the left and right arrow keys take through items laid out in reading order: +1 towards
// the end of the line, -1 towards its start, mirrored in right-to-left layouts; 0 for other keys.
inline int horizontalArrowStep(int key, Qt::LayoutDirection direction)
{
    const int forward = direction == Qt::RightToLeft ? -1 : 1;
    if (key == Qt::Key_Right) return forward;
    if (key == Qt::Key_Left) return -forward;
    return 0;
}

// The first of `count` capsule-shaped items whose capsule (not just its bounding rectangle)
// contains `pos`, or -1; `rectOf(i)` gives item i's rectangle.
template <typename RectOf>
int capsuleIndexAt(const QPointF& pos, int count, RectOf&& rectOf)
{
    for (int i = 0; i < count; ++i)
        if (paint::capsule(QRectF(rectOf(i))).contains(pos)) return i;
    return -1;
}

}  // namespace pennrook::ui

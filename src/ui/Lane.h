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

// A row's pieces placed from the leading edge of `outer` (the right one for a right-to-left
// layout): a piece `width` wide that starts `from` past that edge, where it lies on the screen.
class LeadingLanes {
public:
    LeadingLanes(const QRectF& outer, bool rightToLeft) : m_outer(outer), m_rightToLeft(rightToLeft) {}

    // The piece's left edge.
    double left(double from, double width) const
    {
        return m_rightToLeft ? m_outer.right() - from - width : m_outer.left() + from;
    }
    // Its lane, as high as `outer`.
    QRectF lane(double from, double width) const { return QRectF(left(from, width), m_outer.top(), width, m_outer.height()); }
    // Its box from `top`, `height` high.
    QRectF box(double from, double width, double top, double height) const
    {
        return QRectF(left(from, width), top, width, height);
    }
    // The lane of a piece placed from the trailing edge instead.
    QRectF trailingLane(double from, double width) const
    {
        return LeadingLanes(m_outer, !m_rightToLeft).lane(from, width);
    }

private:
    QRectF m_outer;
    bool m_rightToLeft;
};

// The full-height lane `width` wide that starts `from` past the leading edge of `outer`.
inline QRectF leadingLane(const QRectF& outer, double from, double width, bool rightToLeft)
{
    return LeadingLanes(outer, rightToLeft).lane(from, width);
}

}  // namespace pennrook::ui

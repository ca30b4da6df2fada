/*
 * Works out where windows go on the desktop's screens, as plain arithmetic on the rectangles
 * passed in; only desktopScreenAreas asks Qt for the real ones. positionOnScreens picks a screen
 * by distanceSquared and then moves each axis on its own with clampInto. centredOnScreen deals
 * with a single area and may shrink the window as well.
 */
#include "widgethost/ScreenFit.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <algorithm>
#include <limits>

namespace pennrook::widgethost {

namespace {

// The squared distance between two rectangles; 0 when they touch or overlap.
qint64 distanceSquared(const QRect& a, const QRect& b)
{
    // Widened to 64 bits before subtracting, so far-apart coordinates cannot overflow.
    const qint64 dx = std::max<qint64>({0, qint64(b.left()) - a.right(), qint64(a.left()) - b.right()});
    const qint64 dy = std::max<qint64>({0, qint64(b.top()) - a.bottom(), qint64(a.top()) - b.bottom()});
    return dx * dx + dy * dy;
}

// The nearest position to `at` that puts a rectangle of `size` inside `area`; its top-left corner
// when the area is too small to hold it.
int clampInto(int at, int extent, int start, int length)
{
    // The outer max wins when the two limits conflict. With start 0 and length 1920, a 300 wide
    // widget at 1900 moves to 1620; a 2000 wide one gets the limit -80 and so lands on 0.
    return std::max(start, std::min(at, start + length - extent));
}

}  // namespace

QList<ScreenArea> desktopScreenAreas()
{
    QList<ScreenArea> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append({screen->geometry(), screen->availableGeometry()});
    return areas;
}

QPoint positionOnScreens(QPoint saved, QSize size, const QList<ScreenArea>& screens)
{
    const QRect widget(saved, size);
    const ScreenArea* nearest = nullptr;
    qint64 nearestDistance = std::numeric_limits<qint64>::max();
    for (const ScreenArea& screen : screens) {
        // Tested against the whole screen, so a widget lying only under a panel still counts as
        // visible and is not moved.
        if (screen.geometry.intersects(widget)) return saved;
        const QRect usable = screen.available.isValid() ? screen.available : screen.geometry;
        if (!usable.isValid()) continue;
        const qint64 distance = distanceSquared(widget, usable);
        // Strictly less, so of two equally near screens the first in the list wins.
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = &screen;
        }
    }
    if (!nearest) return saved;
    const QRect usable = nearest->available.isValid() ? nearest->available : nearest->geometry;
    return QPoint(clampInto(saved.x(), size.width(), usable.left(), usable.width()),
                  clampInto(saved.y(), size.height(), usable.top(), usable.height()));
}

QRect centredOnScreen(QSize size, QMargins frame, QRect available)
{
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    const QSize fitted(std::max(1, std::min(size.width(), available.width() - frameWidth)),
                       std::max(1, std::min(size.height(), available.height() - frameHeight)));
    // An 800x600 area at 0,0 with a frame of 10 on the left, right and bottom and 30 on top: a
    // 1000x400 window is fitted to 780x400, left is 0, top is (600 - 400 - 40) / 2 = 80, and the
    // result starts at 10,110.
    const int left = available.left() + (available.width() - fitted.width() - frameWidth) / 2;
    const int top = available.top() + (available.height() - fitted.height() - frameHeight) / 2;
    return {QPoint(left + frame.left(), top + frame.top()), fitted};
}

}  // namespace pennrook::widgethost

#pragma once

#include <QtCore/QList>
#include <QtCore/QMargins>
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSize>

#include <functional>

namespace pennrook::widgethost {

// One screen of the desktop as the host sees it: its whole rectangle and the part windows may use
// (without panels and docks), both in desktop coordinates.
struct ScreenArea {
    QRect geometry;
    QRect available;

    bool operator==(const ScreenArea&) const = default;
};

// The screens as they are now; tests give their own.
using ScreenAreas = std::function<QList<ScreenArea>()>;
// The desktop's screens.
QList<ScreenArea> desktopScreenAreas();

// Where a widget of `size` kept at `saved` shows now. A widget that still overlaps a screen stays
// where it was, even when it hangs over an edge: the user may have put it there. One that lies off
// every screen (its monitor was unplugged, the resolution shrank) comes back whole onto the usable
// area of the screen nearest to it, moved no further than it must. Without any screen known, it
// stays where it was.
QPoint positionOnScreens(QPoint saved, QSize size, const QList<ScreenArea>& screens);

// Where a window of `size` (without its frame) opens on a screen's usable area: shrunk to the area
// with its frame when larger, centred on it. The answer is its geometry without the frame.
QRect centredOnScreen(QSize size, QMargins frame, QRect available);

}  // namespace pennrook::widgethost

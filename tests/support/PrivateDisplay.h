#pragma once

#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtGui/QImage>

class QWindow;

namespace testsupport {

enum class DisplayDesktop {
    bare,           // nothing but the display
    windowManager,  // a window manager that frames, places and moves the windows (openbox)
};

// Runs the current test again in a new run of the test program (see inFreshProcess) on an X display
// of its own (Xvfb, with a window manager when asked), where the program draws as it does on a user's
// screen. Returns true in that run, where the test goes on to its checks, and false in the run that
// started it, which has nothing more to do.
//
//     if (!testsupport::onPrivateDisplay()) return;
bool onPrivateDisplay(DisplayDesktop desktop = DisplayDesktop::bare);

// The places of the windows the display shows on its root (frames, where a window manager frames
// them), of every program; asked of the display itself. Empty when the program is not on an X display.
QList<QRect> shownTopLevelWindows();

// What the display shows of `window` in `area` (the window's device pixels), read back from the
// display itself; null when the program is not on an X display.
QImage displayedPixels(const QWindow& window, const QRect& area);

// How far apart two opaque pictures are: the largest difference of one channel of one pixel (256
// when their sizes differ). A display mixes pictures rounding each product, one level off at most.
int farthestChannel(const QImage& a, const QImage& b);

}  // namespace testsupport

#pragma once

#include <QtCore/QRect>
#include <QtGui/QImage>

class QWindow;

namespace testsupport {

// Runs the current test again in a new run of the test program (see inFreshProcess) on an X display
// of its own (Xvfb, with no window manager), where the program draws as it does on a user's screen.
// Returns true in that run, where the test goes on to its checks, and false in the run that started
// it, which has nothing more to do.
//
//     if (!testsupport::onPrivateDisplay()) return;
bool onPrivateDisplay();

// What the display shows of `window` in `area` (the window's device pixels), read back from the
// display itself; null when the program is not on an X display.
QImage displayedPixels(const QWindow& window, const QRect& area);

// How far apart two opaque pictures are: the largest difference of one channel of one pixel (256
// when their sizes differ). A display mixes pictures rounding each product, one level off at most.
int farthestChannel(const QImage& a, const QImage& b);

}  // namespace testsupport

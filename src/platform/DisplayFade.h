#pragma once

#include <QtCore/QPoint>
#include <QtCore/QSize>
#include <QtGui/QRegion>

#include <memory>

class QImage;
class QWindow;

namespace pennrook::platform {

// A cross-fade of two opaque pictures that the display itself draws onto a window: on an X display
// with the rendering and shared-memory extensions, the pictures are handed to the display once (in
// memory it reads directly) and each step of the fade is a few requests, so the pixels are mixed
// where the display draws (its graphics card, or its own process), not on the thread that paints
// the window. The window's own painting is untouched: the step drawn last stays on screen until the
// window paints that area again. Only the drawing is here: which fade, which steps and where are
// the caller's to say.
//
// A step at alpha a (0 the first picture alone, 255 the second) is, in each channel,
// first·(255 − a) + second·a over 255, each product rounded, so within one of the mix a painter
// gives at that alpha.
class DisplayFade {
public:
    // A fade of `from` into `to` (opaque pictures of one size in QImage::Format_RGB32) with their
    // top left at `at` on the window, in the window's device pixels. Null where the display cannot
    // draw it: not an X display, an extension missing, a window whose pixels are not 24-bit colour,
    // memory the display cannot share (a display on another computer).
    static std::unique_ptr<DisplayFade> start(const QWindow& window, const QImage& from, const QImage& to, QPoint at);
    // Makes the memory for the pictures of fades of `size` on `window` ahead of the first one, for
    // a quiet moment: shared with the display at once, its pages filled on a thread of their own
    // (a fade before that is painted by the window). True when there was something to make.
    static bool prepare(const QWindow& window, QSize size);
    // The memory the display shares for the next fade's first (`which` 0) or second (1) picture of
    // `size` on `window`, made ready with prepare, as a picture to paint or copy into: start then
    // hands it to the display as it is, without a copy. Null where the display has no such memory
    // ready (the picture then goes in memory of its own). Valid until the next fade starts.
    static QImage sharedPicture(const QWindow& window, QSize size, int which);
    ~DisplayFade();
    DisplayFade(const DisplayFade&) = delete;
    DisplayFade& operator=(const DisplayFade&) = delete;

    // Draws the step at `alpha` where `clip` (the window's device pixels) and the pictures meet.
    void draw(int alpha, const QRegion& clip);
    QPoint at() const { return m_at; }
    QSize size() const { return m_size; }

private:
    struct Display;
    // The display the program's connection reaches, asked what it can do the first time.
    static Display* displayFor(void* connection);
    // That display when it can draw a fade on `window` now (none under way), with the window's id.
    static Display* freeDisplayOf(const QWindow& window, unsigned& native);
    DisplayFade(Display& display, unsigned window, QPoint at, QSize size);

    Display& m_display;
    unsigned m_window;
    unsigned m_windowPicture = 0;
    QPoint m_at;
    QSize m_size;
};

}  // namespace pennrook::platform

#pragma once

#include "ui/page/PageFadeFrame.h"

#include <QtCore/QSize>
#include <QtGui/QImage>
#include <QtGui/QRegion>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace pennrook::platform {
class DisplayFade;
}

namespace pennrook::features {

// The page fade's pictures, above the new page while the pages fade: a picture of what was shown
// and the new page's picture over it at the fade's progress. Both pictures have the page background
// painted under them, so this widget is opaque and nothing below it is painted until it goes;
// clicks pass through to the new page, which is already in place.
//
// It takes the page left out of the window's frame where it can (PageFadeFrame.h), and decides
// for each step who draws it: the display, straight onto the window, where it can draw fades
// (platform::DisplayFade, an X display) and no part of the window lies over the pictures; else the
// window's next frame, the two pictures mixed on the painting thread and its helpers (PageFadeMix).
// Only the pixels where the two pictures differ change from one step to the next.
class PageFade : public QWidget {
public:
    // Over `pageArea`, whose size the pictures have.
    explicit PageFade(QWidget* pageArea);
    ~PageFade() override;

    // Makes what the display needs to draw fades of `size` (device pixels) ahead of the first one,
    // for a quiet moment: true when there was something to make.
    bool prepare(QSize size);
    // Whether what the display needs for fades of `size` was made (or tried) already.
    bool preparedFor(QSize size) const { return m_preparedSize == size; }
    // Memory to paint the new page's picture (`which` 1) or the page left's (0) of `size` into: what
    // the display shares, where it is ready, so that the fade hands the pictures over without a copy;
    // null otherwise. Valid until the next fade starts.
    QImage pictureMemory(int which, QSize size) const;

    // Starts the fade into `to`, the new page's picture, from `from`, or where that is null from the
    // page area as the window's frame holds it, or where the frame cannot be read from `drawLeft`'s
    // picture of the page left (drawn into the memory it is given, when that fits).
    void start(QImage from, QImage to, const std::function<QImage(QImage into)>& drawLeft);
    void setProgress(double progress);
    // The fade's pictures go; hidden.
    void clear();
    // The frame shown now, for a switch that interrupts the fade.
    QImage frame() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // An area of this widget in the window's device pixels.
    QRegion onWindow(const QRegion& area) const;

    QImage m_from;
    QImage m_to;
    std::unique_ptr<platform::DisplayFade> m_display;
    std::optional<pagefade::FramePlace> m_fromFrame;  // where `m_from` was copied from
    QRegion m_changing;  // where the pictures differ, in this widget's coordinates
    double m_progress = 0;
    QSize m_preparedSize;  // the pictures' size the display was last made ready for
};

}  // namespace pennrook::features

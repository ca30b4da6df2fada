#include "ui/page/PageFade.h"

#include "ui/page/PageFadeMix.h"

#include "platform/DisplayFade.h"
#include "platform/PhaseProbe.h"
#include "ui/KitPictures.h"

#include <QtGui/QPainter>
#include <QtGui/QWindow>

namespace pennrook::features {

PageFade::PageFade(QWidget* pageArea) : QWidget(pageArea)
{
    setObjectName(QStringLiteral("pageFade"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

PageFade::~PageFade() = default;

bool PageFade::prepare(QSize size)
{
    const QWindow* handle = window()->windowHandle();
    if (!parentWidget()->isVisible() || size.isEmpty() || m_preparedSize == size || !handle || !handle->isExposed()) return false;
    m_preparedSize = size;
    return platform::DisplayFade::prepare(*handle, size);
}

QImage PageFade::pictureMemory(int which, QSize size) const
{
    const QWindow* handle = window()->windowHandle();
    return handle ? platform::DisplayFade::sharedPicture(*handle, size, which) : QImage();
}

void PageFade::start(QImage from, QImage to, const std::function<QImage(QImage into)>& drawLeft)
{
    m_fromFrame.reset();
    std::optional<QRegion> differing;
    if (from.isNull()) {
        // Taken last, right before the pictures cover the page area, so that the frame still holds
        // the page left when the fade's first frame comes.
        QImage into = pictureMemory(0, to.size());
        if (std::optional<pagefade::FrameCopy> copied = pagefade::copyFromFrame(*parentWidget(), to, into)) {
            from = std::move(copied->picture);
            m_fromFrame = copied->place;
            differing = std::move(copied->differing);
        } else {
            from = drawLeft(std::move(into));
        }
    }
    m_from = std::move(from);
    m_to = std::move(to);
    m_progress = 0;
    // The fade changes only what differs between the two pages; the rest of the area (the
    // background between cards, a toolbar alike) is painted once and then left as it is.
    m_changing = QRegion();
    const qreal ratio = m_from.devicePixelRatio();
    for (const QRect& rect : differing ? *differing : pagefade::differingArea(m_from, m_to))
        m_changing += QRectF(QPointF(rect.topLeft()) / ratio, QSizeF(rect.size()) / ratio).toAlignedRect();
    // Where the display can draw the fade itself, its steps cost this thread a few requests
    // each instead of mixing every pixel of the page area; the pictures cover the page area.
    m_display.reset();
    const QWindow* handle = window()->windowHandle();
    if (handle && handle->isExposed()) {
        const QRect area = pagefade::areaOnFrame(*parentWidget(), ratio);
        if (area.size() == m_from.size()) m_display = platform::DisplayFade::start(*handle, m_from, m_to, area.topLeft());
    }
    update();
    setGeometry(parentWidget()->rect());
    raise();
    show();
}

void PageFade::setProgress(double progress)
{
    // A step too small to change a pixel (the animation's first step, at 0) paints nothing new.
    const int level = ui::paint::crossFadeLevel(progress);
    const bool changes = level != ui::paint::crossFadeLevel(m_progress);
    m_progress = progress;
    if (!changes) return;
    // A step's time, for the frame probe: drawn by the display right here, else by the window's
    // next frame.
    const bool byDisplay = m_display && isVisible();
    platform::PhaseProbe::Scope step(byDisplay ? "fade.step.display" : "fade.step.window");
    // The display draws the step straight onto the window where nothing of the window is over
    // the pictures; under a part above them (a translucent sheet's dimming) the window paints
    // the step itself, with that part over it. A paint the window asks for under the rest
    // meanwhile (an exposure) paints the step as below, and the fade's end paints the new page
    // over all of it.
    if (byDisplay) {
        const QRegion open = pagefade::uncoveredArea(*this, m_changing);
        m_display->draw(pagefade::stepAlpha(level), onWindow(open));
        if (const QRegion covered = m_changing - open; !covered.isEmpty()) update(covered);
        return;
    }
    update(m_changing);
}

void PageFade::clear()
{
    hide();
    m_display.reset();
    m_from = QImage();
    m_to = QImage();
    m_fromFrame.reset();
    m_changing = QRegion();
}

QImage PageFade::frame() const
{
    QImage picture(m_from.size(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(m_from.devicePixelRatio());
    QPainter painter(&picture);
    pagefade::drawCrossFade(painter, QPointF(0, 0), m_from, m_to, m_progress);
    return picture;
}

void PageFade::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The fade's first frame is the picture of what was shown alone (both pictures are opaque, so
    // it blends nothing): where the window's frame still holds it, drawing it again would change no
    // pixel.
    const bool shownAlready = ui::paint::crossFadeLevel(m_progress) == 0 && m_fromFrame
                              && pagefade::stillOnFrame(painter, *this, *m_fromFrame, m_from);
    if (shownAlready) return;
    m_fromFrame.reset();
    pagefade::drawCrossFade(painter, QPointF(0, 0), m_from, m_to, m_progress);
}

QRegion PageFade::onWindow(const QRegion& area) const
{
    const qreal ratio = devicePixelRatioF();
    const QPoint origin = m_display->at();
    QRegion placed;
    for (const QRect& rect : area)
        placed += QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio).toAlignedRect().translated(origin);
    return placed;
}

}  // namespace pennrook::features

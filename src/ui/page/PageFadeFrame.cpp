#include "ui/page/PageFadeFrame.h"

#include "ui/page/PageFadeMix.h"

#include <QtGui/QBackingStore>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtGui/QWindow>
#include <QtWidgets/QWidget>

#include <cstring>

namespace pennrook::features::pagefade {

namespace {

// Whether a window's frame holds the bytes an opaque picture in Format_RGB32 has (see the header).
bool framedAsRgb32(const QImage& frame, const QWidget& widget)
{
    if (frame.format() == QImage::Format_RGB32) return true;
    if (frame.format() != QImage::Format_ARGB32_Premultiplied) return false;
    const QWidget* window = widget.window();
    const QWindow* handle = window->windowHandle();
    return handle && !handle->format().hasAlpha() && !window->testAttribute(Qt::WA_TranslucentBackground);
}

}  // namespace

QRect areaOnFrame(const QWidget& widget, qreal ratio)
{
    return QRectF(QPointF(widget.mapTo(widget.window(), QPoint())) * ratio, QSizeF(widget.size()) * ratio).toAlignedRect();
}

std::optional<FrameCopy> copyFromFrame(const QWidget& widget, const QImage& against, QImage& into)
{
    const QWidget* window = widget.window();
    const QWindow* handle = window->windowHandle();
    QBackingStore* backing = window->backingStore();
    if (!handle || !handle->isExposed() || !backing || backing->size().isEmpty()) return std::nullopt;
    std::optional<FrameCopy> copied;
    backing->beginPaint(QRegion());  // the device is only valid while painting; nothing is painted
    if (QPaintDevice* device = backing->paintDevice(); device && device->devType() == QInternal::Image) {
        const auto& frame = *static_cast<const QImage*>(device);
        const qreal ratio = frame.devicePixelRatio();
        const QRect area = areaOnFrame(widget, ratio);
        if (frame.rect().contains(area)) {
            copied.emplace();
            // The fade mixes opaque pictures of one format: where the frame holds that format's
            // bytes they are copied as they are, and compared with the other picture on the way.
            if (framedAsRgb32(frame, widget) && against.format() == QImage::Format_RGB32) {
                QRegion found;
                copied->picture = copyComparing(frame, area, against, found, std::move(into));
                copied->differing = std::move(found);
            } else {
                copied->picture = frame.copy(area);
                copied->picture.convertTo(QImage::Format_RGB32);
            }
            copied->picture.setDevicePixelRatio(ratio);
            copied->place = FramePlace{frame.constBits(), frame.size(), area};
        }
    }
    backing->endPaint();
    if (copied && copied->picture.isNull()) copied.reset();
    return copied;
}

bool stillOnFrame(const QPainter& painter, const QWidget& widget, const FramePlace& place, const QImage& picture)
{
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return false;
    const auto& target = *static_cast<const QImage*>(device);
    const QRect area = place.area;
    // The same pixels in memory at the same size (a frame made anew fails), the same place on them
    // (the widget moved fails), and a frame that holds the picture's bytes.
    if (target.constBits() != place.pixels || target.size() != place.size || picture.format() != QImage::Format_RGB32
        || !framedAsRgb32(target, widget) || areaOnFrame(widget, target.devicePixelRatio()) != area
        || picture.size() != area.size())
        return false;
    constexpr int kRowStep = 16;
    const size_t rowBytes = size_t(area.width()) * 4;
    const auto same = [&](int row) {
        return std::memcmp(target.constScanLine(area.top() + row) + size_t(area.left()) * 4, picture.constScanLine(row), rowBytes) == 0;
    };
    for (int row = 0; row < area.height(); row += kRowStep)
        if (!same(row)) return false;
    return same(area.height() - 1);
}

QRegion uncoveredArea(const QWidget& widget, const QRegion& area)
{
    QRegion open = area & widget.visibleRegion();
    for (const QWidget* w = &widget; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        const QObjectList& siblings = parent->children();
        const QPoint offset = widget.mapTo(parent, QPoint());
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(w)) + 1; i < siblings.size(); ++i) {
            const auto* above = qobject_cast<const QWidget*>(siblings.at(i));
            if (above && above->isVisible() && !above->isWindow()) open -= above->geometry().translated(-offset);
        }
    }
    return open;
}

}  // namespace pennrook::features::pagefade

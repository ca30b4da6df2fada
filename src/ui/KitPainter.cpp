#include "ui/KitPainter.h"

#include "ui/Theme.h"

#include "platform/KeptCaches.h"

#include <QtCore/QCache>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>

namespace pennrook::ui {

PaintContext PaintContext::current(const QWidget* widget)
{
    PaintContext ctx;
    ctx.scheme = Theme::shared().scheme();
    ctx.accent = AccentStore::shared().choice();
    ctx.direction = widget ? widget->layoutDirection() : QGuiApplication::layoutDirection();
    return ctx;
}

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

namespace paint {

namespace {

// How far a continuous corner reaches along each edge, in radii, and where its two control
// points sit; the curve's middle lies close to where a circular corner's would.
constexpr double kReach = 1.528;
constexpr double kControl = 0.862;

}  // namespace

QRectF continuousRectAround(const QRectF& r, const QRect& rows, double ratio, double radius)
{
    const double reach = radius * kReach + 2;  // a corner's run along an edge, and room
    const double first = rows.top() / ratio, end = (rows.bottom() + 1) / ratio;
    const double least = 2 * reach;  // a shorter shape would round its corners otherwise
    if (end + reach - r.top() < r.height() - least) return QRectF(r.left(), r.top(), r.width(), std::max(least, end + reach - r.top()));
    if (r.bottom() - (first - reach) < r.height() - least) {
        const double top = std::min(first - reach, r.bottom() - least);
        return QRectF(r.left(), top, r.width(), r.bottom() - top);
    }
    return r;
}

QPainterPath capsule(const QRectF& rect)
{
    QPainterPath path;
    const double r = std::min(rect.width(), rect.height()) / 2;
    path.addRoundedRect(rect, r, r);
    return path;
}

QPainterPath continuousRect(const QRectF& rect, double radius)
{
    const double half = std::min(rect.width(), rect.height()) / 2;
    if (radius <= 0) {
        QPainterPath path;
        path.addRect(rect);
        return path;
    }
    if (radius * kReach > half) {
        // No room for the long ease: fall back to the circular corner of the largest radius.
        QPainterPath path;
        const double r = std::min(radius, half);
        path.addRoundedRect(rect, r, r);
        return path;
    }
    const double e = radius * kReach;       // where the corner starts on each edge
    const double c = e * (1 - kControl);    // the control points' distance from the corner
    const double l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    QPainterPath path;
    path.moveTo(l + e, t);
    path.lineTo(r - e, t);
    path.cubicTo(r - c, t, r, t + c, r, t + e);
    path.lineTo(r, b - e);
    path.cubicTo(r, b - c, r - c, b, r - e, b);
    path.lineTo(l + e, b);
    path.cubicTo(l + c, b, l, b - c, l, b - e);
    path.lineTo(l, t + e);
    path.cubicTo(l, t + c, l + c, t, l + e, t);
    path.closeSubpath();
    return path;
}

namespace {

// The part of `onDevice` (device pixels) the painter can draw on: within the clip of the paint
// event and the painter's own. A shape far taller than the window (the card behind a long list)
// is then worked on only where it shows, not along its whole height at every repaint.
QRectF drawablePart(const QPainter& painter, QRectF onDevice)
{
    if (const QPaintEngine* engine = painter.paintEngine()) {
        const QRegion system = engine->systemClip();
        if (!system.isEmpty()) onDevice &= QRectF(system.boundingRect());
    }
    if (painter.hasClipping()) onDevice &= painter.deviceTransform().mapRect(painter.clipBoundingRect());
    return onDevice;
}

// The device rows of `area` that show, in bands; none where the painter does not draw in bands
// (an empty list where nothing of `area` shows).
std::optional<QList<QRect>> deviceBands(const QPainter& painter, const QRectF& area)
{
    // Qt hands a fill of 96 spans or more to its threads; bands of 16 rows stay under that along the
    // straight part of a shape, where a row is an edge pixel, the run between and the other edge.
    constexpr int kBandRows = 16;
    const QTransform device = painter.deviceTransform();
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || device.type() > QTransform::TxScale || device.m11() <= 0
        || device.m22() <= 0 || area.isEmpty())
        return std::nullopt;
    const QRectF whole = device.mapRect(area);
    QRectF d = drawablePart(painter, whole);
    if (d.isEmpty()) return QList<QRect>();
    // The rows of a band start where the shape's own would, so that a band's pixels do not depend
    // on the clip.
    const int first = int(std::floor(whole.top()));
    const int top = first + (int(std::floor(d.top())) - first) / kBandRows * kBandRows, bottom = int(std::ceil(d.bottom()));
    d.setLeft(whole.left());
    d.setRight(whole.right());
    if (bottom - top <= kBandRows) return std::nullopt;
    // A pixel of room at each side: an antialiased edge reaches into the pixel beside it.
    const int left = int(std::floor(d.left())) - 1, right = int(std::ceil(d.right())) + 1;
    QList<QRect> bands;
    bands.reserve((bottom - top) / kBandRows + 1);
    for (int y = top; y < bottom; y += kBandRows) bands.append(QRect(left, y, right - left, std::min(kBandRows, bottom - y)));
    return bands;
}

template <class Area>
void clipInDevicePixels(QPainter& painter, const Area& area)
{
    const QTransform world = painter.worldTransform();
    painter.setWorldTransform(devicePixelTransform(painter));
    if constexpr (std::is_same_v<Area, QRect>) painter.setClipRect(area, Qt::IntersectClip);
    else painter.setClipRegion(area, Qt::IntersectClip);
    painter.setWorldTransform(world);
}

}  // namespace

QTransform devicePixelTransform(const QPainter& painter, QPointF origin)
{
    const QTransform toDevice = painter.worldTransform().inverted() * painter.deviceTransform();
    return QTransform::fromTranslate(origin.x(), origin.y()) * toDevice.inverted();
}

void clipToDevicePixels(QPainter& painter, const QRect& area) { clipInDevicePixels(painter, area); }
void clipToDevicePixels(QPainter& painter, const QRegion& area) { clipInDevicePixels(painter, area); }

void paintInBands(QPainter& painter, const QRectF& area, const std::function<void()>& paint)
{
    const auto bands = deviceBands(painter, area);
    if (!bands) paint();
    for (const QRect& band : bands.value_or(QList<QRect>())) {
        painter.save();
        clipToDevicePixels(painter, band);
        paint();
        painter.restore();
    }
}

void fillPath(QPainter& painter, const QPainterPath& path, const QColor& color)
{
    if (color.alpha() == 0) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // In bands of device rows: a shape of more than a few rows is split by Qt across its worker
    // threads, and waking them costs more than the fill. A colour's blend gives the same pixels
    // band by band (a gradient's may come out a level off here and there, so those stay whole).
    const auto bands = deviceBands(painter, path.controlPointRect());
    if (!bands) painter.fillPath(path, color);
    for (const QRect& band : bands.value_or(QList<QRect>())) {
        painter.save();
        clipToDevicePixels(painter, band);
        painter.fillPath(path, color);
        painter.restore();
    }
    painter.restore();
}

namespace {

// How far a continuous corner of `rect` reaches along its sides (as `continuousRect` draws it).
double cornerReach(const QRectF& rect, double radius)
{
    if (radius <= 0) return 0;
    const double half = std::min(rect.width(), rect.height()) / 2;
    return radius * kReach > half ? std::min(radius, half) : radius * kReach;
}

bool onWholePixel(double v) { return std::abs(v - std::round(v)) < 1e-6; }

// Whether the painter's own clip, if any, is one rectangle: a shape clipped by a path or a region
// gets its clip's coverage in the pixels of its edges, which a rectangle's fill would not give.
bool clipIsOneRectangle(const QPainter& painter)
{
    if (!painter.hasClipping()) return true;
    const QPainterPath clip = painter.clipPath();
    QPainterPath rectangle;
    rectangle.addRect(clip.boundingRect());
    return clip.elementCount() == rectangle.elementCount() && clip == rectangle;
}

}  // namespace

void fillContinuousRect(QPainter& painter, const QRectF& rect, double radius, const QColor& color)
{
    if (color.alpha() == 0 || rect.isEmpty()) return;
    // A row crossed by nothing but the two straight sides, standing on pixel edges, gets the whole
    // colour in every pixel between them and none outside: the antialiased fill's own pixels there.
    constexpr int kLeastStraightRows = 8;
    const QTransform device = painter.deviceTransform();
    const QPaintEngine* engine = painter.paintEngine();
    const bool plain = engine && engine->type() == QPaintEngine::Raster && device.type() <= QTransform::TxScale
                       && device.m11() > 0 && device.m22() > 0;
    const QRectF d = plain ? device.mapRect(rect) : QRectF();
    const double reach = cornerReach(rect, radius) * device.m22();
    const int straightTop = int(std::ceil(d.top() + reach)), straightEnd = int(std::floor(d.bottom() - reach));
    if (!plain || painter.opacity() < 1 || painter.compositionMode() != QPainter::CompositionMode_SourceOver
        || !onWholePixel(d.left()) || !onWholePixel(d.right()) || straightEnd - straightTop < kLeastStraightRows
        || !clipIsOneRectangle(painter)) {
        fillPath(painter, continuousRect(rect, radius), color);
        return;
    }
    const QPainterPath shape = continuousRect(rect, radius);
    const int left = int(std::round(d.left())), right = int(std::round(d.right()));
    const int first = int(std::floor(d.top())), end = int(std::ceil(d.bottom()));
    // The corners' rows: the shape's own fill, kept to them (a band's pixels are the same whatever
    // the clip, see deviceBands).
    for (const QRect rows : {QRect(left - 1, first, right - left + 2, straightTop - first),
                             QRect(left - 1, straightEnd, right - left + 2, end - straightEnd)}) {
        if (rows.isEmpty()) continue;
        painter.save();
        clipToDevicePixels(painter, rows);
        if (!drawablePart(painter, QRectF(rows)).isEmpty()) fillPath(painter, shape, color);
        painter.restore();
    }
    // Between them, one plain fill; a blended one in bands of rows, since Qt hands a large blend to
    // its worker threads and waking them costs more than the blend.
    const QRectF shown = drawablePart(painter, QRectF(left, straightTop, right - left, straightEnd - straightTop));
    if (shown.isEmpty()) return;
    constexpr int kBandRows = 16;
    const int from = int(std::floor(shown.top())), to = int(std::ceil(shown.bottom()));
    const int step = color.alpha() < 255 ? kBandRows : to - from;
    painter.save();
    painter.setWorldTransform(devicePixelTransform(painter));
    for (int y = from; y < to; y += step) painter.fillRect(QRect(left, y, right - left, std::min(step, to - y)), color);
    painter.restore();
}

namespace {

// A rounded fill in device pixels: its size, where it starts within its first pixel (in steps fine enough
// that shapes sharing a key cover the same pixels alike),
// its radius and its colour. The scheme and the pixel ratio are in the colour and the sizes.
struct RoundedKey {
    qint64 width, height, phaseX, phaseY, radius;
    QRgb rgba;
    bool operator==(const RoundedKey&) const = default;
};

size_t qHash(const RoundedKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.width, k.height, k.phaseX, k.phaseY, k.radius, k.rgba);
}

// Below this many rows a fill is cheap and stays with the path (a day's badge of the bills
// calendar, 22 rows, already costs several times the copy of its picture); above the largest
// picture a shape is filled directly rather than pushing everything else out.
constexpr double kKeptFromHeight = 12;
constexpr qint64 kLargestKeptPixels = 1024 * 1024;
// The pictures kept, in KiB: the cards and panels of every page of the sidebar at a pixel ratio of
// 1 (about 24 MiB on a heavy document). Pages shown one after another use them in turn, so a cache
// smaller than a whole round drops each page's pictures before the page comes back and makes them
// all again; a large panel made again then seldom fits where the old one was, and the heap grows.
constexpr qsizetype kKeptKiB = 32 * 1024;

// A kept fill. A tall shape keeps only its two ends and a band of its straight middle: every row
// between the corners has the same two straight sides crossing it, and a pixel's coverage comes
// only from the edges crossing its row, so those rows are all alike and are drawn from the band.
// A panel of a wide page then keeps some 90 rows instead of its whole height (the cards and
// panels of every page of the sidebar took about 24 MiB whole in a window of 1440×900).
struct RoundedPicture {
    QImage picture;
    int topRows = 0;     // the rows down to the first straight one, drawn as they are
    int middleRows = 0;  // the straight rows of the whole shape, drawn from the band; none when kept whole
};

// The band of straight rows a tall shape keeps (a shape is kept short from twice as many on).
constexpr int kStraightRows = 32;

// Filled from any thread that paints, under its lock.
struct RoundedPictures final : platform::KeptCache {
    RoundedPictures() : KeptCache("rounded fills", Follows::look) {}

    platform::KeptCacheFill fill() const override
    {
        const QMutexLocker lock(&mutex);
        return {pictures.size(), pictures.totalCost(), pictures.maxCost()};
    }
    void clear() override
    {
        const QMutexLocker lock(&mutex);
        pictures.clear();
    }

    mutable QMutex mutex;
    QCache<RoundedKey, RoundedPicture> pictures{kKeptKiB};
};

// The fill of `local` (device pixels, its top left within the first pixel) with `radius` in device
// pixels, kept short when it is tall.
RoundedPicture roundedPicture(const QRectF& local, double radius, const QColor& color)
{
    RoundedPicture kept;
    const int rows = int(std::ceil(local.bottom()));
    // The rows crossed by the straight sides only, with a row of room at each end.
    const double reach = std::max(0.0, radius) * kReach;
    const int firstStraight = int(std::ceil(local.top() + reach)) + 1;
    const int endStraight = int(std::floor(local.bottom() - reach)) - 1;
    const int straight = endStraight - firstStraight;
    QRectF shape = local;
    // A capsule (no room for the corners' ease) rounds by its height, which must stay as it is.
    const auto eases = [&](const QRectF& r) { return reach <= std::min(r.width(), r.height()) / 2; };
    const int dropped = straight - kStraightRows;
    if (straight > 2 * kStraightRows && eases(local) && eases(local.adjusted(0, 0, 0, -dropped))) {
        shape = local.adjusted(0, 0, 0, -dropped);
        kept.topRows = firstStraight;
        kept.middleRows = straight;
    }
    kept.picture = QImage(int(std::ceil(local.right())), kept.middleRows ? rows - dropped : rows, QImage::Format_ARGB32_Premultiplied);
    kept.picture.fill(Qt::transparent);
    QPainter p(&kept.picture);
    fillPath(p, continuousRect(shape, radius), color);
    return kept;
}

void drawRoundedPicture(QPainter& painter, const RoundedPicture& kept)
{
    const QImage& picture = kept.picture;
    if (!kept.middleRows) {
        painter.drawImage(QPointF(0, 0), picture);
        return;
    }
    const int width = picture.width();
    painter.drawImage(QPointF(0, 0), picture, QRectF(0, 0, width, kept.topRows));
    for (int row = 0; row < kept.middleRows; row += kStraightRows)
        painter.drawImage(QPointF(0, kept.topRows + row), picture,
                          QRectF(0, kept.topRows, width, std::min(kStraightRows, kept.middleRows - row)));
    const int bottomFrom = kept.topRows + kStraightRows;
    painter.drawImage(QPointF(0, kept.topRows + kept.middleRows), picture,
                      QRectF(0, bottomFrom, width, picture.height() - bottomFrom));
}

RoundedPictures& roundedPictures() { return platform::KeptCaches::shared().of<RoundedPictures>(); }

constexpr double kPhaseSteps = 1 << 20;
constexpr double kSizeSteps = 1 << 20;

}  // namespace

void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& color)
{
    if (color.alpha() == 0 || rect.isEmpty()) return;
    const QTransform device = painter.deviceTransform();
    const bool plain = device.type() <= QTransform::TxScale && device.m11() > 0 && qFuzzyCompare(device.m11(), device.m22());
    const QRectF d = device.mapRect(rect);
    // Only a plain fill onto a raster target is kept: a rotated, mirrored or faded painter, or
    // another way of combining, fills the path as before.
    if (!plain || painter.opacity() < 1 || painter.compositionMode() != QPainter::CompositionMode_SourceOver
        || painter.paintEngine()->type() != QPaintEngine::Raster || d.height() < kKeptFromHeight
        || qint64(d.width() + 2) * qint64(d.height() + 2) > kLargestKeptPixels) {
        fillContinuousRect(painter, rect, radius, color);
        return;
    }
    const double left = std::floor(d.left()), top = std::floor(d.top());
    const RoundedKey key{qRound64(d.width() * kSizeSteps),  qRound64(d.height() * kSizeSteps),
                         qRound64((d.left() - left) * kPhaseSteps), qRound64((d.top() - top) * kPhaseSteps),
                         qRound64(radius * device.m11() * kSizeSteps), color.rgba()};
    std::optional<RoundedPicture> picture;
    {
        RoundedPictures& kept = roundedPictures();
        const QMutexLocker lock(&kept.mutex);
        if (const RoundedPicture* found = kept.pictures.object(key)) picture = *found;
    }
    if (!picture) {
        const QRectF local(d.left() - left, d.top() - top, d.width(), d.height());
        picture = roundedPicture(local, radius * device.m11(), color);
        RoundedPictures& kept = roundedPictures();
        const QMutexLocker lock(&kept.mutex);
        kept.pictures.insert(key, new RoundedPicture(*picture), qMax<qsizetype>(1, picture->picture.sizeInBytes() / 1024));
    }
    // Whole device pixels.
    painter.save();
    painter.setWorldTransform(devicePixelTransform(painter, {left, top}));
    drawRoundedPicture(painter, *picture);
    painter.restore();
}

void strokeInside(QPainter& painter, const QRectF& rect, double radius, const QColor& color, double width,
                  const QList<qreal>& dashes)
{
    if (color.alpha() == 0 || width <= 0) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, width);
    if (!dashes.isEmpty()) {
        // Qt counts dash lengths in line widths.
        QList<qreal> pattern;
        for (qreal d : dashes) pattern.append(d / width);
        pen.setDashPattern(pattern);
        pen.setCapStyle(Qt::FlatCap);
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double inset = width / 2;
    painter.drawPath(continuousRect(rect.adjusted(inset, inset, -inset, -inset), std::max(0.0, radius - inset)));
    painter.restore();
}

namespace {

// The painter's pen along `path`, a band of device rows at a time: the raster engine hands a
// hairline's runs to its worker threads 255 at a time, and around a large control that wakes them
// again and again for a few pixels each.
void strokeInBands(QPainter& painter, const QPainterPath& path)
{
    constexpr int kBandRows = 16;
    const QRect whole = painter.deviceTransform().mapRect(path.controlPointRect()).toAlignedRect().adjusted(-2, -2, 2, 2);
    if (!painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::Raster
        || whole.height() <= kBandRows || painter.deviceTransform().type() > QTransform::TxScale) {
        painter.drawPath(path);
        return;
    }
    // Only the rows that show, in bands counted from the shape's top.
    const QRect shown = drawablePart(painter, QRectF(whole)).toAlignedRect();
    if (shown.isEmpty()) return;
    QRect onDevice = whole;
    onDevice.setTop(whole.top() + (shown.top() - whole.top()) / kBandRows * kBandRows);
    onDevice.setBottom(std::min(whole.bottom(), shown.bottom()));
    for (int y = onDevice.top(); y <= onDevice.bottom(); y += kBandRows) {
        painter.save();
        clipToDevicePixels(painter, QRect(onDevice.left(), y, onDevice.width(), kBandRows));
        painter.drawPath(path);
        painter.restore();
    }
}

}  // namespace

void drawGlass(QPainter& painter, const QRectF& rect, double radius, const PaintContext& ctx)
{
    namespace T = DesignTokens;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A soft shadow just below lifts the glass off the page.
    fillRounded(painter, rect.translated(0, T::glass::shadowOffset), radius, ctx.color(T::shadowColor()));
    fillRounded(painter, rect, radius, ctx.color(T::glassFill()));
    // The hairline: one device pixel, whatever the pixel ratio.
    QPen hairline(ctx.color(T::glassEdge()), 0);
    hairline.setCosmetic(true);
    painter.setPen(hairline);
    painter.setBrush(Qt::NoBrush);
    const double e = T::glass::edgeInset;
    strokeInBands(painter, continuousRect(rect.adjusted(e, e, -e, -e), radius));
    painter.restore();
}

void drawFocusRing(QPainter& painter, const QRectF& rect, double radius, const PaintContext& ctx)
{
    namespace R = DesignTokens::focusRing;
    // Inside the shape: the ring is drawn over the widget's own area, where nothing clips it.
    strokeInside(painter, rect, radius, ctx.accentFill(), R::width);
    const double in = R::width;
    strokeInside(painter, rect.adjusted(in, in, -in, -in), std::max(0.0, radius - in),
                 ctx.color(DesignTokens::pageBackground()), R::separation);
}

void drawFocusRingOnArtwork(QPainter& painter, const QRectF& rect, double radius, const PaintContext& ctx)
{
    namespace R = DesignTokens::focusRing;
    strokeInside(painter, rect, radius, ctx.accentFill(), R::width);
    const double in = R::width;
    strokeInside(painter, rect.adjusted(in, in, -in, -in), std::max(0.0, radius - in), ctx.color(DesignTokens::onCardFill()),
                 R::artworkBand);
}

}  // namespace paint

}  // namespace pennrook::ui

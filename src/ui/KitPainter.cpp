#include "ui/KitPainter.h"

#include "ui/Theme.h"

#include "platform/KeptCaches.h"

#include <QtCore/QCache>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGlyphRun>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QRawFont>
#include <QtGui/QTextLayout>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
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

Qt::LayoutDirection layoutDirection(const QPainter& painter)
{
    if (painter.layoutDirection() != Qt::LayoutDirectionAuto) return painter.layoutDirection();
    // A widget's painter leaves its direction to the text; the kit aligns by the widget's layout.
    if (const QPaintDevice* device = painter.device(); device && device->devType() == QInternal::Widget)
        return static_cast<const QWidget*>(device)->layoutDirection();
    return QGuiApplication::layoutDirection();
}

Qt::Alignment visualAlignment(const QPainter& painter, Qt::Alignment alignment)
{
    return QStyle::visualAlignment(layoutDirection(painter), alignment);
}

namespace {

struct MeasuredText {
    QFont font;
    QString text;
    bool operator==(const MeasuredText&) const = default;
};

size_t qHash(const MeasuredText& key, size_t seed = 0) noexcept { return qHashMulti(seed, key.font, key.text); }

}  // namespace

int fontsGeneration()
{
    static std::atomic<int> generation{0};
    static const bool watching = [] {
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app, [] { ++generation; });
        return true;
    }();
    (void)watching;
    return generation.load();
}

double textWidth(const QFont& font, const QString& text)
{
    // Measuring shapes the whole text, as costly as drawing it, and every paint of a page measures
    // the same texts again: their widths are kept, per thread, until the table fills up.
    thread_local FontsMemo<MeasuredText, double, 4096> widths;
    return widths.value(MeasuredText{font, text}, [&] { return QFontMetricsF(font).horizontalAdvance(text); });
}

double lineHeight(const QFont& font) { return QFontMetricsF(font).height(); }

namespace {

// How one line of a text stands in its fonts: the height of the line as it is laid out (the
// ascent and descent of every font that draws a glyph of it, so taller where an Arabic or a
// Devanagari family takes over from the kit's) and the height of a box it needs centred in it.
struct LineExtent {
    double laidOut = 0;
    double box = 0;
};

LineExtent lineExtent(const QFont& font, const QString& text)
{
    thread_local FontsMemo<MeasuredText, LineExtent, 4096> extents;
    return extents.value(MeasuredText{font, text}, [&] {
        const double own = lineHeight(font);
        QTextLayout layout(text, font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid()) line.setLineWidth(qreal(0x01000000));
        layout.endLayout();
        if (!line.isValid()) return LineExtent{own, own};
        const double laidOut = line.ascent() + line.descent();
        // The kit's own family keeps its letters within its line, accents and all, as they have
        // always been drawn. The ink of the other families, from the top of the laid-out line:
        // an Arabic family's line is twice the kit's, with its dots and tails well inside it.
        const QString family = QFontInfo(font).family();
        double top = 0;
        double bottom = own;
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QRawFont raw = run.rawFont();
            if (raw.familyName() == family) continue;
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
                const QRectF ink = raw.boundingRect(glyphs[i]);
                if (ink.isEmpty()) continue;
                top = std::min(top, positions[i].y() + ink.top() - (laidOut - own) / 2);
                bottom = std::max(bottom, positions[i].y() + ink.bottom() - (laidOut - own) / 2);
            }
        }
        // The line sits centred in its box, so the box grows by the same on both sides: as
        // much as the ink reaches out of the kit's line on the farther side. Less than half a
        // pixel is the rim of a colour emoji's picture, which the pixels at the edge already hold.
        double reach = std::max(-top, bottom - own);
        if (reach < 0.5) reach = 0;
        return LineExtent{laidOut, own + 2 * std::max(0.0, reach)};
    });
}

}  // namespace

double lineHeight(const QFont& font, const QString& text)
{
    if (text.isEmpty()) return lineHeight(font);
    return lineExtent(font, text).box;
}

double heightBeyondLine(const QFont& font, const QString& text) { return lineHeight(font, text) - lineHeight(font); }

void drawTextLine(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
                  Qt::Alignment alignment, double minimumScale)
{
    if (text.isEmpty()) return;
    // Measuring shapes the whole text, as costly as drawing it: a text that fits (most of them) is
    // measured once, not again for the fitted font.
    QFont fitted = font;
    QString shown = text;
    if (textWidth(font, text) > rect.width()) {
        fitted = fittedFont(font, text, rect.width(), minimumScale);
        const QFontMetricsF metrics(fitted);
        if (metrics.horizontalAdvance(text) > rect.width() + 0.01)
            shown = metrics.elidedText(text, Qt::ElideRight, rect.width());
    }
    const Qt::Alignment visual = visualAlignment(painter, alignment);
    painter.save();
    painter.setFont(fitted);
    painter.setPen(color);
    drawTextAsWritten(painter, rect, int(visual) | Qt::TextSingleLine, shown);
    painter.restore();
}

Qt::LayoutDirection lineDirection(QStringView text, Qt::LayoutDirection interface)
{
    const bool rightToLeft = interface == Qt::RightToLeft;
    const bool hasInterfaceLetters = std::any_of(text.cbegin(), text.cend(), [rightToLeft](QChar c) {
        const QChar::Direction d = c.direction();
        return rightToLeft ? (d == QChar::DirR || d == QChar::DirAL) : d == QChar::DirL;
    });
    return hasInterfaceLetters ? interface : Qt::LayoutDirectionAuto;
}

QString isolated(const QString& text)
{
    return QChar(0x2068) + text + QChar(0x2069);  // FIRST STRONG ISOLATE ... POP DIRECTIONAL ISOLATE
}

QString isolatedLine(const QString& text, Qt::LayoutDirection interface)
{
    if (text.isEmpty() || lineDirection(text, interface) == interface) return text;
    return isolated(text);
}

QString piecesInReadingOrder(const QStringList& pieces, const QString& separator, Qt::LayoutDirection interface)
{
    if (interface != Qt::RightToLeft) return pieces.join(separator);
    QStringList kept;
    kept.reserve(pieces.size());
    for (const QString& piece : pieces) kept << isolated(piece);
    return QChar(0x200F) + kept.join(separator);  // RIGHT-TO-LEFT MARK: the line reads right to left
}

namespace {

// What the layout of a text depends on when drawn as drawText draws it: the text, the font (with the
// resolution of the device it was set for), the direction of the paragraph and, for a wrapped text,
// the width it wraps at and how.
struct KeptTextKey {
    QString text;
    QFont font;
    int dpi = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    qreal lineWidth = 0;
    bool wrapAnywhere = false;
    bool operator==(const KeptTextKey&) const = default;
};

size_t qHash(const KeptTextKey& key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.text, key.font, key.dpi, int(key.direction), key.lineWidth, key.wrapAnywhere);
}

struct KeptText {
    struct Line {
        qreal bottom = 0;  // the height of the text down to this line's end, as drawText counts it
        qreal naturalWidth = 0;
        qreal advance = 0;
    };
    QTextLayout layout;
    QList<Line> lines;
    KeptText(const QString& text, const QFont& font) : layout(text, font) {}
};

// Flags whose drawing a kept layout repeats exactly: the alignment, one line or wrapped ones, no
// clipping, a direction forced on the paragraph, tabs expanded (a kept text has none).
constexpr int kKeptTextFlags = int(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask) | Qt::TextSingleLine |
                               Qt::TextDontClip | Qt::TextForceLeftToRight | Qt::TextForceRightToLeft |
                               Qt::TextExpandTabs | Qt::TextWordWrap | Qt::TextWrapAnywhere;

// Whether drawText would lay `text` out as it stands: no characters it rewrites (line breaks, tabs,
// length variants, separators), no trailing space that a right-aligned right-to-left line would
// be shifted by, and a font without lines drawn through or under it.
bool keepsAsWritten(const QString& text, const QFont& font, int flags, bool rightToLeft)
{
    if (text.isEmpty() || (flags & ~kKeptTextFlags)) return false;
    if (font.underline() || font.overline() || font.strikeOut()) return false;
    const bool wraps = flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere);
    if (text.back().isSpace() || (wraps && rightToLeft && (flags & Qt::AlignRight))) return false;
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u == u'\n' || u == u'\r' || u == u'\t' || u == 0x9c || u == QChar::LineSeparator ||
               u == QChar::ParagraphSeparator;
    });
}

// `key`'s text laid out, or nothing for a text with no line.
std::shared_ptr<KeptText> laidOut(const KeptTextKey& key)
{
    auto kept = std::make_shared<KeptText>(key.text, key.font);
    QTextOption option;
    option.setTextDirection(key.direction);
    option.setAlignment(Qt::AlignLeft);
    if (key.wrapAnywhere) option.setWrapMode(QTextOption::WrapAnywhere);
    kept->layout.setTextOption(option);
    kept->layout.setCacheEnabled(true);
    // Every line, placed as drawText places them; which of them it draws depends on the room.
    const qreal leading = QFontMetricsF(key.font).leading();
    qreal height = -leading;
    kept->layout.beginLayout();
    for (QTextLine line = kept->layout.createLine(); line.isValid(); line = kept->layout.createLine()) {
        line.setLineWidth(key.lineWidth);
        height += leading;
        height = std::ceil(height);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        kept->lines.append({height, line.naturalTextWidth(), 0});
    }
    kept->layout.endLayout();
    for (int i = 0; i < kept->lines.size(); ++i) kept->lines[i].advance = kept->layout.lineAt(i).horizontalAdvance();
    if (kept->lines.isEmpty()) kept.reset();
    return kept;
}

const KeptText* keptText(KeptTextKey key)
{
    // Laying a text out (breaking it into runs and lines, shaping each run) costs far more than
    // drawing its glyphs, and every paint of a page lays out the same labels again: the layouts are
    // kept, per thread, until the table fills up or the fonts on the system change.
    thread_local FontsMemo<KeptTextKey, std::shared_ptr<KeptText>, 2048> texts;
    return texts.value(key, [&] { return laidOut(key); }).get();
}

}  // namespace

void drawTextKept(QPainter& painter, const QRectF& rect, int flags, const QString& text)
{
    if (!painter.isActive() || text.isEmpty() || painter.pen().style() == Qt::NoPen) return;
    const QFont& font = painter.font();
    const Qt::LayoutDirection direction = (flags & Qt::TextForceLeftToRight)   ? Qt::LeftToRight
                                          : (flags & Qt::TextForceRightToLeft) ? Qt::RightToLeft
                                                                               : painter.layoutDirection();
    // Left and right as the paragraph's direction reads them, unless absolute.
    int visual = flags;
    if (!(visual & Qt::AlignHorizontal_Mask)) visual |= Qt::AlignLeft;
    if (!(visual & Qt::AlignAbsolute) && (visual & (Qt::AlignLeft | Qt::AlignRight))) {
        if (direction == Qt::RightToLeft) visual ^= Qt::AlignLeft | Qt::AlignRight;
        visual |= Qt::AlignAbsolute;
    }
    const bool wraps = flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere);
    const bool rightToLeft = direction == Qt::RightToLeft || (direction == Qt::LayoutDirectionAuto && text.isRightToLeft());
    const KeptText* kept = nullptr;
    if (keepsAsWritten(text, font, visual, rightToLeft)) {
        const QPaintDevice* device = painter.device();
        kept = keptText({text, font, device ? device->logicalDpiY() : 0, direction,
                         wraps ? std::max<qreal>(0, rect.width()) : qreal(0x01000000), bool(flags & Qt::TextWrapAnywhere)});
    }
    if (!kept) {
        painter.drawText(rect, flags, text);
        return;
    }
    // The lines drawText lays out: all of them, or those down to the first that reaches the
    // rectangle's bottom unless the text may run out of it.
    const bool dontClip = flags & Qt::TextDontClip;
    qsizetype count = kept->lines.size();
    if (!dontClip) {
        const auto reaching = std::find_if(kept->lines.cbegin(), kept->lines.cend(),
                                           [&](const KeptText::Line& line) { return line.bottom >= rect.height(); });
        if (reaching != kept->lines.cend()) count = reaching - kept->lines.cbegin() + 1;
    }
    const qreal height = kept->lines[count - 1].bottom;
    qreal width = 0;
    for (qsizetype i = 0; i < count; ++i) width = std::max(width, kept->lines[i].naturalWidth);
    // Placed as drawText places them: at the top of the rectangle or centred in it, clipped to it
    // when they reach out of it.
    qreal yoff = 0;
    qreal xoff = 0;
    if (visual & Qt::AlignBottom)
        yoff = rect.height() - height;
    else if (visual & Qt::AlignVCenter)
        yoff = (rect.height() - height) / 2;
    if (visual & Qt::AlignRight)
        xoff = rect.width() - width;
    else if (visual & Qt::AlignHCenter)
        xoff = (rect.width() - width) / 2;
    const QRectF bounds(rect.x() + xoff, rect.y() + yoff, width, height);
    const bool clip = !dontClip && !rect.contains(bounds);
    if (clip) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    for (qsizetype i = 0; i < count; ++i) {
        xoff = 0;
        if (visual & Qt::AlignRight)
            xoff = rect.width() - kept->lines[i].advance;
        else if (visual & Qt::AlignHCenter)
            xoff = (rect.width() - kept->lines[i].advance) / 2;
        kept->layout.lineAt(int(i)).draw(&painter, QPointF(rect.x() + xoff, rect.y() + yoff));
    }
    if (clip) painter.restore();
}

namespace {

// The room a text is drawn in. Boxes are measured in the kit's font, and drawText cuts a line
// that does not fit its box off at the box's edges: where another family draws (Arabic, whose
// line is twice the kit's, Devanagari, the CJK families) the dots under a final ي or a vowel sign
// under a consonant would go. A single line is given the height its own fonts take, grown from
// the side it is aligned to, and is still cut at the left and right.
QRectF roomForLine(const QFont& font, const QRectF& rect, int flags, const QString& text)
{
    if (flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere | Qt::TextDontClip) || text.isEmpty()) return rect;
    if (!(flags & Qt::TextSingleLine) && std::any_of(text.cbegin(), text.cend(), [](QChar c) {
            return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
        }))
        return rect;
    const double extra = lineExtent(font, text).laidOut - lineHeight(font);
    if (extra <= 0) return rect;
    if (flags & Qt::AlignBottom) return rect.adjusted(0, -extra, 0, 0);
    if (flags & Qt::AlignVCenter) return rect.adjusted(0, -extra / 2, 0, extra / 2);
    return rect.adjusted(0, 0, 0, extra);
}

}  // namespace

void drawTextAsWritten(QPainter& painter, const QRectF& rect, int flags, const QString& text)
{
    // A left or right that is not absolute is mirrored by a right-to-left painter: resolved here as
    // Qt would have, since the direction left to the text no longer says how. A painter that says no
    // direction (one a widget is rendered with into a picture) paints in the widget's own.
    const Qt::LayoutDirection painterDirection = painter.layoutDirection();
    const Qt::LayoutDirection direction = layoutDirection(painter);
    if (!(flags & Qt::AlignAbsolute) && (flags & (Qt::AlignLeft | Qt::AlignRight))) {
        if (direction == Qt::RightToLeft) flags ^= Qt::AlignLeft | Qt::AlignRight;
        flags |= Qt::AlignAbsolute;
    }
    painter.setLayoutDirection(lineDirection(text, direction));
    // drawText with a rectangle and flags never interprets markup.
    drawTextKept(painter, roomForLine(painter.font(), rect, flags, text), flags, text);
    painter.setLayoutDirection(painterDirection);
}

}  // namespace paint

}  // namespace pennrook::ui

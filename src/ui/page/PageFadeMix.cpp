#include "ui/page/PageFadeMix.h"

#include "platform/PoolWork.h"
#include "ui/KitPictures.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <latch>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace pennrook::features::pagefade {

using ui::paint::crossFadeLevel;
using ui::paint::drawPictureInBands;
using ui::paint::wholePixelCorner;

int stepAlpha(int level) { return (std::clamp(level, 0, 256) * 255) >> 8; }

namespace {

// One row: to·alpha + from·(255 − alpha) per channel, rounded as the raster engine's blend rounds
// (t + t/256 + 128) / 256, so that the pixels are the ones a copy and a blend give. Each step below
// mixes what the one before left: 8 pixels at a time where the processor has AVX2, then 4, then 1.
void mixTail(quint32* out, const quint32* from, const quint32* to, int count, int alpha)
{
    const quint32 rest = 255 - alpha;
    int i = 0;
#if defined(__SSE2__)
    const __m128i a = _mm_set1_epi16(short(alpha));
    const __m128i b = _mm_set1_epi16(short(rest));
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i zero = _mm_setzero_si128();
    const auto mix = [&](__m128i x, __m128i y) {
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, a), _mm_mullo_epi16(y, b));
        t = _mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), half);
        return _mm_srli_epi16(t, 8);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i low = mix(_mm_unpacklo_epi8(x, zero), _mm_unpacklo_epi8(y, zero));
        const __m128i high = mix(_mm_unpackhi_epi8(x, zero), _mm_unpackhi_epi8(y, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < count; ++i) {
        const quint32 x = to[i], y = from[i];
        quint32 t = (x & 0xff00ff) * alpha + (y & 0xff00ff) * rest;
        t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
        quint32 u = ((x >> 8) & 0xff00ff) * alpha + ((y >> 8) & 0xff00ff) * rest;
        u = (u + ((u >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
        out[i] = u | t;
    }
}

#if defined(__GNUC__) && defined(__x86_64__)
#define PENNROOK_WIDE_MIX 1
// The mix of mixTail, 8 pixels at a time; what is left over goes to mixTail. Unpacking and packing
// work within each 128-bit half alike, so the pixels come back in their order.
__attribute__((target("avx2"))) void mixRowWide(quint32* out, const quint32* from, const quint32* to, int count, int alpha)
{
    const __m256i a = _mm256_set1_epi16(short(alpha));
    const __m256i b = _mm256_set1_epi16(short(255 - alpha));
    const __m256i half = _mm256_set1_epi16(0x80);
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + i));
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        __m256i low = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(x, zero), a),
                                       _mm256_mullo_epi16(_mm256_unpacklo_epi8(y, zero), b));
        low = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(low, _mm256_srli_epi16(low, 8)), half), 8);
        __m256i high = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(x, zero), a),
                                        _mm256_mullo_epi16(_mm256_unpackhi_epi8(y, zero), b));
        high = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(high, _mm256_srli_epi16(high, 8)), half), 8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(low, high));
    }
    mixTail(out + i, from + i, to + i, count - i, alpha);
}
#endif

void mixRow(quint32* out, const quint32* from, const quint32* to, int count, int alpha)
{
#if defined(PENNROOK_WIDE_MIX)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide) {
        mixRowWide(out, from, to, count, alpha);
        return;
    }
#endif
    mixTail(out, from, to, count, alpha);
}

// A cross-fade over at least this many pixels is shared with the mix threads (a quarter of a page
// area, a fraction of a millisecond of one core's work); below it, waking them costs about what
// they save.
constexpr qint64 kSharedMixPixels = 256 * 1024;
constexpr int kSharedMixBandRows = 16;

// The threads that share a large cross-fade with the thread painting: two beside it, or fewer
// where the program may use fewer cores.
QThreadPool& sharedMixPool()
{
    static platform::AppLifetimePool pool(std::clamp(QThread::idealThreadCount() - 1, 1, 2),
                                          platform::AppLifetimePool::AtExit::finishAll);
    return pool.get();
}

// `differingArea` of `a` and `b`, with `beforeBand(top, bottom)` called before the rows of each
// band of tiles are compared (to write them into `a` first, say). The images are known comparable.
template <typename BeforeBand>
QRegion differingBands(const QImage& a, const QImage& b, QSize tile, BeforeBand&& beforeBand)
{
    // One band of tiles at a time: the tiles that differ in it, as runs of neighbours, and a band
    // like the one above it only widens that one's rectangles.
    QList<QRect> rects;
    QList<QRect> above;
    const int imageWidth = a.width();
    const int tileWidth = tile.width();
    const int columns = (imageWidth + tileWidth - 1) / tileWidth;
    // Read and written for every tile of every row: a plain array, not a container that checks
    // its sharing on each access.
    const std::unique_ptr<bool[]> differsStore(new bool[size_t(columns)]);
    bool* const differs = differsStore.get();
    for (int top = 0; top < a.height(); top += tile.height()) {
        const int bottom = std::min(a.height(), top + tile.height());
        beforeBand(top, bottom);
        std::fill(differs, differs + columns, false);
        int left = 0;
        for (int y = top; y < bottom; ++y) {
            const auto* rowA = reinterpret_cast<const quint32*>(a.constScanLine(y));
            const auto* rowB = reinterpret_cast<const quint32*>(b.constScanLine(y));
            for (int c = 0, x = 0; c < columns; ++c, x += tileWidth) {
                if (differs[c]) continue;
                const size_t bytes = size_t(c + 1 < columns ? tileWidth : imageWidth - x) * 4;
                if (std::memcmp(rowA + x, rowB + x, bytes) != 0) differs[c] = true;
            }
        }
        QList<QRect> band;
        for (int c = 0; c < columns;) {
            if (!differs[c]) {
                ++c;
                continue;
            }
            left = c;
            while (c < columns && differs[c]) ++c;
            band.append(QRect(QPoint(left * tile.width(), top), QPoint(std::min(a.width(), c * tile.width()) - 1, bottom - 1)));
        }
        const bool sameRuns = band.size() == above.size() &&
                              std::equal(band.begin(), band.end(), above.begin(), [](const QRect& x, const QRect& y) {
                                  return x.left() == y.left() && x.right() == y.right();
                              });
        if (sameRuns) {
            for (qsizetype i = 0; i < band.size(); ++i) rects[rects.size() - band.size() + i].setBottom(bottom - 1);
        } else {
            rects.append(band);
        }
        above = band;
    }
    QRegion area;
    area.setRects(rects.constData(), int(rects.size()));
    return area;
}

bool comparable(const QImage& a, const QImage& b, QSize tile)
{
    return a.size() == b.size() && a.format() == b.format() && a.depth() == 32 && !tile.isEmpty();
}

}  // namespace

QRegion differingArea(const QImage& a, const QImage& b, QSize tile)
{
    if (!comparable(a, b, tile)) return QRegion(a.rect() | b.rect());
    return differingBands(a, b, tile, [](int, int) {});
}

QImage copyComparing(const QImage& source, const QRect& area, const QImage& against, QRegion& differing, QImage into, QSize tile)
{
    const QRect inside = area & source.rect();
    const QImage::Format format = against.depth() == 32 && source.depth() == 32 ? against.format() : source.format();
    QImage copy = into.size() == inside.size() && into.format() == format ? std::move(into) : QImage(inside.size(), format);
    const size_t rowBytes = size_t(inside.width()) * size_t(source.depth() / 8);
    const auto copyRows = [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            std::memcpy(copy.scanLine(y), source.constScanLine(inside.top() + y) + size_t(inside.left()) * (source.depth() / 8), rowBytes);
    };
    if (!comparable(copy, against, tile)) {
        copyRows(0, copy.height());
        differing = QRegion(copy.rect() | against.rect());
        return copy;
    }
    differing = differingBands(copy, against, tile, copyRows);
    return copy;
}

void drawCrossFade(QPainter& painter, QPointF at, const QImage& from, const QImage& to, double progress)
{
    const auto drawBoth = [&] {
        const double opacity = painter.opacity();
        if (progress < 1) drawPictureInBands(painter, at, from);
        if (progress <= 0) return;
        painter.setOpacity(opacity * std::min(progress, 1.0));
        drawPictureInBands(painter, at, to);
        painter.setOpacity(opacity);
    };
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    const auto corner = wholePixelCorner(painter, at, from.devicePixelRatio());
    const int alpha = stepAlpha(crossFadeLevel(progress));
    // A blend at an alpha of 0 or 255 is a plain copy: Qt's own is as fast.
    if (!device || device->devType() != QInternal::Image || engine->type() != QPaintEngine::Raster || !corner
        || alpha <= 0 || alpha >= 255 || painter.opacity() != 1 || painter.hasClipping()
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver || from.format() != QImage::Format_RGB32
        || to.format() != from.format() || to.size() != from.size() || to.devicePixelRatio() != from.devicePixelRatio()) {
        drawBoth();
        return;
    }
    auto* target = static_cast<QImage*>(device);
    if (target->format() != QImage::Format_RGB32 && target->format() != QImage::Format_ARGB32_Premultiplied) {
        drawBoth();
        return;
    }
    // What the paint may touch: the system clip (the region being painted, in device pixels), or
    // the whole target when there is none.
    const QRect pictureArea = QRect(*corner, from.size()) & target->rect();
    QRegion area = engine->systemClip();
    area = area.isEmpty() ? QRegion(pictureArea) : area & pictureArea;
    // The painter draws straight into the target's pixels; so does this, into the same buffer
    // (bits() would copy the pixels away from the painter when another image shares them).
    auto* bits = const_cast<uchar*>(target->constBits());
    const qsizetype stride = target->bytesPerLine();
    const auto mixRows = [&](const QRect& rect, int top, int bottom) {
        const int x = rect.left() - corner->x();
        for (int y = top; y <= bottom; ++y) {
            const int row = y - corner->y();
            mixRow(reinterpret_cast<quint32*>(bits + y * stride) + rect.left(),
                   reinterpret_cast<const quint32*>(from.constScanLine(row)) + x,
                   reinterpret_cast<const quint32*>(to.constScanLine(row)) + x, rect.width(), alpha);
        }
    };
    qint64 pixels = 0;
    for (const QRect& rect : area) pixels += qint64(rect.width()) * rect.height();
    if (pixels < kSharedMixPixels || !QCoreApplication::instance()) {
        for (const QRect& rect : area) mixRows(rect, rect.top(), rect.bottom());
        return;
    }
    // A page-sized mix reads two pictures and writes the target for every pixel, at the pace one
    // core's memory traffic allows: it is cut into bands of rows that the mix threads and this one
    // take in turn, as the raster engine shares a large operation among its own threads. Each
    // band's pixels are mixed as above, so the picture is the same.
    struct Band {
        QRect rect;
        int top;
        int bottom;
    };
    std::vector<Band> bands;
    for (const QRect& rect : area)
        for (int y = rect.top(); y <= rect.bottom(); y += kSharedMixBandRows)
            bands.push_back({rect, y, std::min(rect.bottom(), y + kSharedMixBandRows - 1)});
    std::atomic<size_t> next = 0;
    const auto mixBands = [&] {
        for (size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < bands.size();)
            mixRows(bands[i].rect, bands[i].top, bands[i].bottom);
    };
    QThreadPool& pool = sharedMixPool();
    const int helpers = int(std::min<size_t>(size_t(pool.maxThreadCount()), bands.size() / 4));
    // A helper touches the latch after its last band, and may still be inside count_down when the
    // wait returns, so the latch lives as long as the last helper holds it.
    const auto done = std::make_shared<std::latch>(helpers);
    for (int i = 0; i < helpers; ++i)
        pool.start([done, &mixBands] {
            mixBands();
            done->count_down();
        });
    mixBands();
    // Every band was taken; the helpers still mixing theirs finish before the pictures can go.
    done->wait();
}

}  // namespace pennrook::features::pagefade

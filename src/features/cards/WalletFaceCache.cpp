/*
 * Paints the still parts of a wallet card by drawing them once into pixmaps and copying those
 * afterwards. The three public paint calls begin a key with a letter of their own, add what their
 * drawing reads, and pass key and drawing callback to `paintLayer`. That adds the place on the
 * device, looks the key up, draws on a miss and copies the pixmap to the page. `m_entries`,
 * `m_recent` and `m_bytes` must change together: a key in the hash stands once in the list, and
 * its bytes are in the sum.
 */
#include "features/cards/WalletFaceCache.h"

#include "features/cards/CardFace.h"
#include "features/cards/WalletCards.h"
#include "interface/DocumentView.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/KeptResultsOwner.h"
#include "ui/KitPainter.h"
#include "locale/Localize.h"

#include <QtCore/QDataStream>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace pennrook::features {

namespace {

constexpr double kSteps = 64;

double stepped(double value) { return std::round(value * kSteps) / kSteps; }

// The key's fields, written one after another (doubles in 1/64 steps).
class KeyWriter {
public:
    explicit KeyWriter(char kind) { m_bytes.append(kind); }
    KeyWriter& operator<<(double value)
    {
        const qint64 steps = qint64(std::llround(value * kSteps));
        m_bytes.append(reinterpret_cast<const char*>(&steps), sizeof steps);
        return *this;
    }
    // Sixteen bits per channel, alpha included, so colours that differ slightly in opacity still
    // get separate keys.
    KeyWriter& operator<<(const QColor& color)
    {
        const QRgba64 rgba = color.rgba64();
        const quint64 value = rgba;
        m_bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    // The length goes first so that neighbouring texts cannot run together: "ab", "c" and "a",
    // "bc" would otherwise give the same bytes.
    KeyWriter& operator<<(const QString& text)
    {
        *this << double(text.size());
        m_bytes.append(reinterpret_cast<const char*>(text.constData()), text.size() * qsizetype(sizeof(QChar)));
        return *this;
    }
    // Written whole, without the 1/64 scaling: a picture's cache key may need all 64 bits, more
    // than a double holds exactly.
    KeyWriter& operator<<(quint64 value)
    {
        m_bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    QByteArray take() { return std::move(m_bytes); }

private:
    QByteArray m_bytes;
};

// Everything `paintWalletCardFace` reads of the line, its picture and the environment.
void writeFace(KeyWriter& key, const model::CreditLine& line, const std::optional<QImage>& picture, double width)
{
    const bool cash = model::isCashWallet(line);
    // With a picture, its identity and size stand in for the colours and the mark. QImage gives a
    // new cache key once its pixels are altered, so a replaced picture misses the old entry.
    if (!cash && picture && !picture->isNull()) {
        key << quint64(picture->cacheKey()) << double(picture->width()) << double(picture->height());
        return;
    }
    for (const QColor& c : cardFaceColors(line)) key << c;
    if (cash) {
        key << walletCashMark(line.currency);
        if (width >= 200) key << locale::localize(u"cards.cash");
    } else if (!line.imageUrl && line.currency) {
        key << line.currency->toUpper();
    }
}

}  // namespace

WalletFaceCache& walletFaces(const app::DocumentView& store) { return store.kept().of<WalletFaceCache>(); }

// `m_drawn` is left alone, so `drawn` keeps counting across a clear.
void WalletFaceCache::clear()
{
    m_entries.clear();
    m_recent.clear();
    m_bytes = 0;
}

// Splits the rectangle's corner into a whole device pixel and a fraction. At ratio 1.5, a 100 by
// 60 rectangle at (10.3, 4) maps to (15.45, 6): pixel (15, 6), fraction (29/64, 0), size 150 by
// 90. No value means the caller draws live.
std::optional<WalletFaceCache::Placement> WalletFaceCache::placement(const QPainter& painter, const QRectF& rect)
{
    const QTransform t = painter.deviceTransform();
    // Only a translation and one scale for both axes (the pixel ratio) copy a pixmap pixel for pixel.
    if (t.type() > QTransform::TxScale || t.m11() < 1 || std::abs(t.m11() - t.m22()) > 1e-9) return std::nullopt;
    if (rect.width() <= 0 || rect.height() <= 0) return std::nullopt;
    Placement p;
    p.ratio = t.m11();
    const QPointF corner = t.map(rect.topLeft());
    // Floor, not truncation, keeps the fraction from going negative left of or above the origin:
    // -0.3 gives pixel -1 and fraction 0.7.
    p.devicePixel = QPointF(std::floor(corner.x()), std::floor(corner.y()));
    p.fraction = QPointF(stepped(corner.x() - p.devicePixel.x()), stepped(corner.y() - p.devicePixel.y()));
    p.size = QSizeF(stepped(rect.width() * p.ratio), stepped(rect.height() * p.ratio));
    return p;
}

template <typename Draw>
void WalletFaceCache::paintLayer(QPainter& painter, const QRectF& rect, double margin, QByteArray key, Draw draw)
{
    const auto place = placement(painter, rect);
    if (!place) {
        draw(painter, rect);
        return;
    }
    const double ratio = place->ratio;
    // Rounded up to whole pixels, so the margin shifts the layer without changing its sub-pixel
    // fraction.
    const int marginPixels = int(std::ceil(margin * ratio));
    KeyWriter placeKey('@');
    placeKey << ratio << place->fraction.x() << place->fraction.y() << place->size.width() << place->size.height()
             << double(marginPixels);
    key.append(placeKey.take());

    auto found = m_entries.find(key);
    if (found == m_entries.end()) {
        // The fraction can push the last edge into one more pixel: 29/64 + 150 needs 151 pixels,
        // plus the margin on both sides.
        const QSize pixels(int(std::ceil(place->fraction.x() + place->size.width())) + 2 * marginPixels,
                           int(std::ceil(place->fraction.y() + place->size.height())) + 2 * marginPixels);
        QPixmap pixmap(pixels);
        // Set before the painter opens, so the callback draws in the page's logical units.
        pixmap.setDevicePixelRatio(ratio);
        // A new pixmap's contents are undefined, and the corners and margin must stay see-through.
        pixmap.fill(Qt::transparent);
        {
            QPainter layer(&pixmap);
            // The same drawing as on the page, at the same place within a device pixel.
            layer.translate((marginPixels + place->fraction.x()) / ratio, (marginPixels + place->fraction.y()) / ratio);
            layer.setRenderHints(painter.renderHints());
            layer.setLayoutDirection(painter.layoutDirection());
            draw(layer, QRectF(QPointF(0, 0), place->size / ratio));
        }
        ++m_drawn;
        const qint64 bytes = qint64(pixels.width()) * pixels.height() * 4;
        found = m_entries.insert(key, Entry{pixmap, bytes});
        m_bytes += bytes;
        m_recent.append(key);
        // The newest stays even when it alone is over the limit.
        while (m_bytes > kBytesLimit && m_recent.size() > 1) {
            // Eviction takes the key from the list and its entry from the hash, and subtracts the
            // same byte count that was added on insertion.
            const QByteArray oldest = m_recent.takeFirst();
            m_bytes -= m_entries.take(oldest).bytes;
        }
        // Looked up again because removing entries can invalidate the iterator from the insertion.
        found = m_entries.find(key);
    } else if (m_recent.constLast() != key) {
        // Moves a hit to the newest end. The list search is skipped when the key is already last.
        m_recent.removeOne(key);
        m_recent.append(key);
    }
    // The layer's corner on a whole device pixel, in the painter's own coordinates.
    const QPointF devicePoint = place->devicePixel - QPointF(marginPixels, marginPixels);
    const QPointF at = painter.deviceTransform().inverted().map(devicePoint);
    // In bands: a card's layer is tall enough for Qt to hand its blend to the worker threads.
    ui::paint::drawPictureInBands(painter, at, found->pixmap);
}

void WalletFaceCache::paintFace(QPainter& painter, const QRectF& rect, const model::CreditLine& line,
                                const std::optional<QImage>& picture, double radius, bool shaded)
{
    KeyWriter key('F');
    key << radius << double(shaded);
    writeFace(key, line, picture, rect.width());
    paintLayer(painter, rect, 0, key.take(), [&](QPainter& p, const QRectF& r) {
        paintWalletCardFace(p, r, line, picture, radius);
        if (!shaded) return;
        p.save();
        p.setClipPath(ui::paint::continuousRect(r, radius), Qt::IntersectClip);
        // Runs upwards: black at 60 percent (alpha 153) on the bottom edge, fading to nothing at
        // half height.
        QLinearGradient shade(r.bottomLeft(), r.topLeft());
        shade.setColorAt(0, QColor(0, 0, 0, int(0.6 * 255)));
        shade.setColorAt(0.5, Qt::transparent);
        shade.setColorAt(1, Qt::transparent);
        p.fillRect(r, shade);
        p.restore();
    });
}

void WalletFaceCache::paintShadow(QPainter& painter, const QRectF& card, double radius, const Shadow& shadow)
{
    KeyWriter key('S');
    key << radius << shadow.opacity << shadow.blur << shadow.dy;
    // Room for the blur on each side plus the vertical shift, and one to spare: blur 20 and dy 6
    // give 10 + 6 + 1 = 17.
    const double margin = shadow.blur / 2 + std::abs(shadow.dy) + 1;
    paintLayer(painter, card, margin, key.take(), [&](QPainter& p, const QRectF& r) {
        paintWalletCardShadow(p, r, radius, shadow.opacity, shadow.blur, shadow.dy);
    });
}

void WalletFaceCache::paintPlate(QPainter& painter, const QRectF& rect, double radius, const QColor& color)
{
    KeyWriter key('P');
    key << radius << color;
    paintLayer(painter, rect, 0, key.take(), [&](QPainter& p, const QRectF& r) {
        p.fillPath(ui::paint::continuousRect(r, radius), color);
    });
}

}  // namespace pennrook::features

/*
 * Turns a brand into a painted square in three stages: a cache renders and keeps artwork bitmaps,
 * a look works out sizes and colours for one paint, and a painter routine draws that look. The
 * widget runs this path at every paint that is not fully transparent, so a bitmap dropped from the
 * cache is rendered again when next needed. Cached bitmaps stay untinted; a silhouette gets its
 * colour on a copy while painting. A brand without artwork falls back to its initial, and its
 * background changes with it.
 */
#include "ui/page/BillBrandIcon.h"

#include "locale/TextSizeStore.h"
#include "platform/KeptCaches.h"
#include "ui/KitPainter.h"
#include "ui/Symbols.h"
#include "ui/Typography.h"

#include <QtCore/QFile>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtSvg/QSvgRenderer>

#include <cmath>
#include <memory>

namespace pennrook::features {

namespace {

// Brands whose artwork is a full-bleed picture of their own: no margin around it.
bool brandArtworkIsFullBleed(const QString& id) { return id == u"netflix" || id == u"vidio"; }

// Brands whose artwork keeps its own colours instead of turning into a silhouette.
bool brandArtworkKeepsColours(const model::bills::BillBrand& brand)
{
    static const QSet<QString> ids{QStringLiteral("netflix"), QStringLiteral("spotify"), QStringLiteral("googleone"),
                                   QStringLiteral("microsoft365"), QStringLiteral("vidio"),
                                   QStringLiteral("myrepublic"), QStringLiteral("bpjs")};
    // A brand with an artwork background of its own keeps its colours even when its id is not in
    // the set.
    return brand.artworkBackgroundHex.has_value() || ids.contains(brand.id);
}

// The artwork the icons draw from, drawn from the resources; its pictures are of no colour.
struct SharedBrandArtwork final : platform::KeptCache {
    SharedBrandArtwork() : KeptCache("bill brand artwork", Follows::nothing) {}

    platform::KeptCacheFill fill() const override
    {
        return {artwork.cachedCount(), qsizetype(artwork.cachedCost()), qsizetype(BillBrandArtwork::kCostLimit)};
    }
    void clear() override { artwork.clear(); }

    BillBrandArtwork artwork;
};

}  // namespace

// The limit has to be set here: QCache starts with a maximum cost of 100, and costs here are
// bytes, so nearly every bitmap would be dropped on insertion.
BillBrandArtwork::BillBrandArtwork(Loader loader) : m_loader(std::move(loader)) { m_cache.setMaxCost(kCostLimit); }

BillBrandArtwork& BillBrandArtwork::shared()
{
    return platform::KeptCaches::shared().of<SharedBrandArtwork>().artwork;
}

std::optional<BrandArtworkSource> BillBrandArtwork::loadResource(const QString& resourceName)
{
    const QString base = QStringLiteral(":/bill-brands/") + resourceName;
    if (QFile::exists(base + QStringLiteral(".svg"))) {
        // Shared ownership, because std::function needs a copyable callable and QSvgRenderer
        // cannot be copied; the renderer lives as long as the source's draw function.
        auto renderer = std::make_shared<QSvgRenderer>(base + QStringLiteral(".svg"));
        if (!renderer->isValid()) return std::nullopt;
        return BrandArtworkSource{QSizeF(renderer->defaultSize()),
                                  [renderer](QPainter& p, const QRectF& r) { renderer->render(&p, r); }};
    }
    if (QFile::exists(base + QStringLiteral(".png"))) {
        const QImage image(base + QStringLiteral(".png"));
        if (image.isNull()) return std::nullopt;
        return BrandArtworkSource{QSizeF(image.size()), [image](QPainter& p, const QRectF& r) { p.drawImage(r, image); }};
    }
    return std::nullopt;
}

QString BillBrandArtwork::cacheKey(const QString& id, int pixelSize)
{
    return id + u'@' + QString::number(pixelSize);
}

std::optional<QImage> BillBrandArtwork::image(const QString& id, int pixelSize)
{
    const QString key = cacheKey(id, pixelSize);
    // Returned by value: the cache owns the object and may delete it at a later insert.
    if (const QImage* cached = m_cache.object(key)) return *cached;
    // A size below one pixel says nothing about the brand, so it gives none without marking the id
    // missing.
    if (pixelSize < 1 || m_missing.contains(id)) return std::nullopt;
    ++m_lookups;
    const std::optional<BrandArtworkSource> source = m_loader ? m_loader(QStringLiteral("bill-brand-") + id) : std::nullopt;
    if (!source || source->size.width() <= 0 || source->size.height() <= 0 || !source->draw) {
        m_missing.insert(id);
        return std::nullopt;
    }
    // The smaller ratio makes the whole artwork fit: 200 x 100 at pixel size 50 gives min(0.25,
    // 0.5) = 0.25, a bitmap of 50 x 25. Taking off 1e-9 before rounding up keeps a floating-point
    // excess from adding a pixel.
    const double scale = std::min(pixelSize / source->size.width(), pixelSize / source->size.height());
    const QSize bitmap(int(std::ceil(source->size.width() * scale - 1e-9)),
                       int(std::ceil(source->size.height() * scale - 1e-9)));
    QImage rendered(bitmap, QImage::Format_ARGB32_Premultiplied);
    if (rendered.isNull()) return std::nullopt;  // tried again on the next draw
    // A new QImage holds uninitialised pixels, and the silhouette depends on the alpha around the
    // shape.
    rendered.fill(Qt::transparent);
    {
        QPainter p(&rendered);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        source->draw(p, QRectF(QPointF(0, 0), QSizeF(bitmap)));
    }
    const qint64 cost = qint64(rendered.bytesPerLine()) * rendered.height();
    auto* stored = new QImage(rendered);
    // The cache takes ownership and deletes the object at once if its cost exceeds the whole
    // limit, so `stored` must not be used after this; the caller gets `rendered`, which shares the
    // pixels.
    m_cache.insert(key, stored, cost);
    return rendered;
}

// Forgets the missing ids too, so the loader is asked for them again; replacing the loader alone
// keeps earlier results.
void BillBrandArtwork::clear()
{
    m_cache.clear();
    m_missing.clear();
    m_lookups = 0;
}

QColor billBrandArtworkBackground(const model::bills::BillBrand& brand)
{
    if (brand.artworkBackgroundHex) return QColor(*brand.artworkBackgroundHex);
    if (brand.id == u"netflix") return Qt::black;
    if (brand.id == u"spotify") return QColor(QStringLiteral("#121212"));
    if (brand.id == u"googleone" || brand.id == u"microsoft365" || brand.id == u"bpjs") return Qt::white;
    return QColor(brand.hex);
}

BillBrandIconLook BillBrandIconLook::of(const model::bills::BillBrand& brand, double size, double displayScale,
                                        BillBrandArtwork& artwork)
{
    BillBrandIconLook look;
    look.inset = brandArtworkIsFullBleed(brand.id) ? 0.0 : 0.17;
    // Physical pixels of the area inside the inset: a 40-point icon at display scale 2 gives 0.66
    // * 80 = 52.8, so 53; full-bleed artwork gives 80.
    look.pixelSize = int(std::ceil((1 - 2 * look.inset) * size * displayScale - 1e-9));
    look.artwork = artwork.image(brand.id, look.pixelSize);
    look.keepsOwnColours = brandArtworkKeepsColours(brand);
    look.foreground = QColor(brand.foregroundHex());
    // The artwork's background applies only when there is artwork; an initial stands on the
    // brand's own colour.
    look.background = look.artwork ? billBrandArtworkBackground(brand) : QColor(brand.hex);
    look.initial = brand.iconText();
    return look;
}

void paintBillBrandIcon(QPainter& painter, const QRectF& rect, const model::bills::BillBrand& brand, BillBrandArtwork& artwork)
{
    const double size = rect.width();
    const BillBrandIconLook look = BillBrandIconLook::of(brand, size, ui::devicePixelScale(painter), artwork);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPainterPath shape = ui::paint::continuousRect(rect, 0.3 * size);
    painter.setClipPath(shape);
    painter.fillPath(shape, look.background.isValid() ? look.background : QColor(Qt::gray));
    if (look.artwork) {
        // Painting on this copy detaches it, so the cached bitmap keeps its colours.
        QImage image = *look.artwork;
        if (!look.keepsOwnColours) {
            // A silhouette: the artwork's shape filled with the foreground colour.
            QPainter tint(&image);
            // SourceIn keeps the alpha already in the image and replaces its colour, so soft edges
            // stay soft.
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(image.rect(), look.foreground);
        }
        const QRectF inner = rect.adjusted(look.inset * size, look.inset * size, -look.inset * size, -look.inset * size);
        // Fitted again in the painter's units, since the bitmap's sides were rounded up to whole
        // pixels: 53 x 27 in a 26.4-point square becomes about 26.4 x 13.4, centred.
        QSizeF fitted = QSizeF(image.size()).scaled(inner.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(inner.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), image);
    } else if (!look.initial.isEmpty()) {
        const QFont font = ui::kitFont(0.46 * size, ui::FontWeight::bold);
        painter.setFont(font);
        painter.setPen(look.foreground);
        painter.drawText(rect, Qt::AlignCenter, look.initial);
    }
    painter.restore();
}

BillBrandIcon::BillBrandIcon(const model::bills::BillBrand& brand, double size, QWidget* parent)
    : QWidget(parent), m_brand(brand), m_size(size)
{
    setFixedSize(sizeHint());
    // Clicks pass through to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(QStringLiteral("billBrandIcon"));
}

QSize BillBrandIcon::sizeHint() const { return QSize(int(std::ceil(m_size)), int(std::ceil(m_size))); }

void BillBrandIcon::setPresence(double scale, double opacity)
{
    if (scale == m_scale && opacity == m_opacity) return;
    m_scale = scale;
    m_opacity = opacity;
    update();
}

void BillBrandIcon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_opacity <= 0) return;
    if (m_opacity < 1) p.setOpacity(m_opacity);
    if (m_scale != 1) {
        // Moving the centre to the origin and back keeps it in place: at size 40 and scale 0.5 the
        // icon spans 10 to 30. The widget's size stays fixed, so a scale above 1 is cut at its
        // edges.
        const QPointF centre(m_size / 2, m_size / 2);
        p.translate(centre);
        p.scale(m_scale, m_scale);
        p.translate(-centre);
    }
    paintBillBrandIcon(p, QRectF(0, 0, m_size, m_size), m_brand);
}

}  // namespace pennrook::features

#include "moc_BillBrandIcon.cpp"

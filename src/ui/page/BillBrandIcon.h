#pragma once

#include <QtCore/QCache>
#include <QtCore/QSet>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

#include "model/bills/BillBrand.h"

class QPainter;

namespace pennrook::features {

// A brand's artwork as the resources hold it: its natural size and a way to draw it into a
// rectangle (a vector drawing renders sharp at any size).
struct BrandArtworkSource {
    QSizeF size;
    std::function<void(QPainter&, const QRectF&)> draw;
};

// The rendered artwork of the brands, one bitmap per brand and pixel size, kept in a cache bounded
// by the bytes of its bitmaps. An id found without artwork is remembered and never looked up
// again, so the many brands without a picture cost nothing after their first draw. GUI thread only.
class BillBrandArtwork {
public:
    using Loader = std::function<std::optional<BrandArtworkSource>(const QString& resourceName)>;

    static constexpr qint64 kCostLimit = 4'194'304;

    explicit BillBrandArtwork(Loader loader = &BillBrandArtwork::loadResource);

    // The process-wide cache the icons draw from.
    static BillBrandArtwork& shared();
    // "bill-brand-<id>" from the application's resources (an SVG drawing, else a PNG image).
    static std::optional<BrandArtworkSource> loadResource(const QString& resourceName);

    // The artwork of `id` fitted into `pixelSize` square pixels (the longer side at the pixel size),
    // or none when the brand has no usable artwork.
    std::optional<QImage> image(const QString& id, int pixelSize);

    static QString cacheKey(const QString& id, int pixelSize);
    bool isCached(const QString& id, int pixelSize) const { return m_cache.contains(cacheKey(id, pixelSize)); }
    qsizetype cachedCount() const { return m_cache.count(); }
    qint64 cachedCost() const { return m_cache.totalCost(); }
    bool isMissing(const QString& id) const { return m_missing.contains(id); }
    // How many times the resources were asked for artwork.
    int resourceLookups() const { return m_lookups; }
    void setLoader(Loader loader) { m_loader = std::move(loader); }
    void clear();

private:
    Loader m_loader;
    QCache<QString, QImage> m_cache;
    QSet<QString> m_missing;
    int m_lookups = 0;
};

// How one brand's icon is drawn: worked out from the brand and the artwork cache.
struct BillBrandIconLook {
    double inset = 0.17;            // of the side, around the artwork
    int pixelSize = 0;              // the artwork's rendering size
    std::optional<QImage> artwork;  // none: the initial is drawn
    bool keepsOwnColours = false;   // otherwise the artwork is a silhouette in the foreground colour
    QColor foreground;
    QColor background;
    QString initial;

    static BillBrandIconLook of(const model::bills::BillBrand& brand, double size, double displayScale,
                                BillBrandArtwork& artwork = BillBrandArtwork::shared());
};

// The colour behind a brand's artwork.
QColor billBrandArtworkBackground(const model::bills::BillBrand& brand);

// Draws a brand's icon into `rect` (a square): artwork or initial on the brand's background,
// clipped to a rounded square of radius 0.3 of the side.
void paintBillBrandIcon(QPainter& painter, const QRectF& rect, const model::bills::BillBrand& brand,
                        BillBrandArtwork& artwork = BillBrandArtwork::shared());

// The square icon of a bill's brand.
class BillBrandIcon : public QWidget {
    Q_OBJECT
public:
    BillBrandIcon(const model::bills::BillBrand& brand, double size, QWidget* parent = nullptr);
    const model::bills::BillBrand& brand() const { return m_brand; }
    QSize sizeHint() const override;
    // Draws the icon grown about its centre by `scale` and at `opacity` (1 and 1 at rest), for an
    // icon coming or going.
    void setPresence(double scale, double opacity);
    double presenceScale() const { return m_scale; }
    double presenceOpacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    model::bills::BillBrand m_brand;
    double m_size;
    double m_scale = 1;
    double m_opacity = 1;
};

}  // namespace pennrook::features

#include "features/bills/BillsCards.h"

#include "model/bills/BillBrand.h"
#include "platform/KeptCaches.h"
#include "model/cards/CardThemes.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/tokens/Bills.h"

#include <QtCore/QCache>
#include <QtGui/QLinearGradient>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>

#include <array>
#include <cmath>
#include <optional>

// The face of a bill's card: its gradient and shadow, painted whole or copied from a picture kept
// per size, pixel ratio and colours.
namespace pennrook::features::bills {

namespace {

QColor shadedCardColor(const QColor& base, double fraction, const QColor& toward)
{
    return QColor::fromRgbF(base.redF() + (toward.redF() - base.redF()) * fraction,
                            base.greenF() + (toward.greenF() - base.greenF()) * fraction,
                            base.blueF() + (toward.blueF() - base.blueF()) * fraction);
}

constexpr double kCardFaceRadius = ui::DesignTokens::surfaceCard::radius;
// The card's shape starts this far down; its shadow is the same shape this far up.
constexpr double kCardShadowLift = 2;

using CardFaceColours = std::array<QColor, 3>;

// The diagonal gradient's colours, from the top left: the brand's colour lighter, itself, darker;
// without a brand the graphite card theme's.
CardFaceColours cardFaceColours(const BillsPaymentCardEntry& entry)
{
    if (entry.brand) {
        const QColor base(entry.brand->hex);
        return {shadedCardColor(base, 0.18, Qt::white), base, shadedCardColor(base, 0.55, Qt::black)};
    }
    const QList<QString>& face = model::cards::cardThemeFace(model::CardTheme::graphite);
    return {QColor(face[0]), QColor(face[1]), QColor(face[2])};
}

QRectF cardShapeRect(const QSizeF& size) { return QRectF(QPointF(0, 0), size).adjusted(0, kCardShadowLift, 0, 0); }

// The gradient over the card `r`, filling `shape`.
void fillCardGradient(QPainter& p, const QRectF& r, const QRectF& shape, const CardFaceColours& colours)
{
    QLinearGradient gradient(r.topLeft(), r.bottomRight());
    gradient.setColorAt(0, colours[0]);
    gradient.setColorAt(0.5, colours[1]);
    gradient.setColorAt(1, colours[2]);
    p.fillPath(ui::paint::continuousRect(shape, kCardFaceRadius), gradient);
}

void fillCardGradient(QPainter& p, const QRectF& r, const CardFaceColours& colours) { fillCardGradient(p, r, r, colours); }

// A card shape as short as it can be that runs through the rows of `rows` exactly as the card does.
QRectF cardShapeAround(const QRectF& r, const QRect& rows, double ratio)
{
    return ui::paint::continuousRectAround(r, rows, ratio, kCardFaceRadius);
}

// A soft shadow cast upward onto the card behind.
void fillCardShadow(QPainter& p, const QRectF& r)
{
    ui::paint::fillRounded(p, r.translated(0, -kCardShadowLift), kCardFaceRadius, QColor::fromRgbF(0, 0, 0, 0.12));
}

// The gradient of a card drawn once onto transparency, down to the rows the card shows. Its wholly
// covered pixels are the gradient's own opaque colour wherever the card lies, so they are copied;
// the ones covered in part blend with what is under them, so they are taken out of the picture and
// listed, to be filled on the card, a few rows at a time so that each fill stays under the count
// of runs from which Qt hands a fill to its worker threads (rows are never split: a run started
// part-way would work the gradient out from another first pixel). The shadow lies under the card's
// shape and shows only where the gradient does not cover a pixel whole.
struct KeptCardFace {
    QImage picture;
    QList<QRegion> edges;  // in device pixels from the card's top left
    QRegion shadow;        // where the shadow shows: the pixels the gradient does not cover whole
};

struct KeptCardFaceKey {
    QSize devicePixels;
    int rows = 0;
    double pixelRatio = 1;
    std::array<quint64, 3> colours{};
    bool operator==(const KeptCardFaceKey&) const = default;
};

size_t qHash(const KeptCardFaceKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.devicePixels.width(), key.devicePixels.height(), key.rows, key.pixelRatio, key.colours[0],
                      key.colours[1], key.colours[2]);
}

// The faces of a page of cards in a dozen brand colours, the covered cards' strips and a whole card
// each, at the largest pixel ratio; the least recently used go.
constexpr qsizetype kKeptCardFacesBytes = 16 * 1024 * 1024;

struct KeptCardFaces final : platform::KeptQCache<KeptCardFaceKey, KeptCardFace> {
    KeptCardFaces() : KeptQCache("bill card faces", Follows::look, kKeptCardFacesBytes) {}
};

QCache<KeptCardFaceKey, KeptCardFace>& keptCardFaces()
{
    return platform::KeptCaches::shared().of<KeptCardFaces>().cache();
}

KeptCardFace keptCardFace(const QSizeF& size, int rows, double ratio, const CardFaceColours& colours)
{
    const QSize devicePixels = (size * ratio).toSize();
    const KeptCardFaceKey key{devicePixels, rows, ratio, {quint64(colours[0].rgba64()), quint64(colours[1].rgba64()), quint64(colours[2].rgba64())}};
    if (const KeptCardFace* kept = keptCardFaces().object(key)) return *kept;  // the picture is shared, not copied
    auto* face = new KeptCardFace{QImage(devicePixels.width(), rows, QImage::Format_ARGB32_Premultiplied), {}, {}};
    QImage& picture = face->picture;
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        fillCardGradient(p, cardShapeRect(size), colours);
    }
    constexpr int kEdgePixels = 64;
    QRegion group;
    int groupPixels = 0;
    // Every pixel of the picture is looked at: its size is read once, not at each one.
    const int width = picture.width(), height = picture.height();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        QRegion row;
        int rowPixels = 0;
        int runStart = -1;
        int openStart = -1;
        for (int x = 0; x <= width; ++x) {
            const int alpha = x < width ? qAlpha(line[x]) : 255;
            const bool open = alpha != 255;
            if (open && openStart < 0) openStart = x;
            if (!open && openStart >= 0) {
                face->shadow += QRect(openStart, y, x - openStart, 1);
                openStart = -1;
            }
            const bool part = alpha != 0 && alpha != 255;
            if (part) {
                line[x] = 0;
                ++rowPixels;
                if (runStart < 0) runStart = x;
            } else if (runStart >= 0) {
                row += QRect(runStart, y, x - runStart, 1);
                runStart = -1;
            }
        }
        if (row.isEmpty()) continue;
        if (!group.isEmpty() && groupPixels + rowPixels > kEdgePixels) {
            face->edges.append(group);
            group = {};
            groupPixels = 0;
        }
        group += row;
        groupPixels += rowPixels;
    }
    if (!group.isEmpty()) face->edges.append(group);
    const KeptCardFace made = *face;
    keptCardFaces().insert(key, face, qMax<qsizetype>(1, picture.sizeInBytes()));
    return made;
}

// Runs `paint` with the painter clipped, besides its own clip, to `region`, given in device pixels
// from `origin`.
template <class Paint>
void inDeviceRegion(QPainter& p, QPoint origin, const QRegion& region, Paint paint)
{
    p.save();
    ui::paint::clipToDevicePixels(p, region.translated(origin));
    paint();
    p.restore();
}

// Whether the kept face can stand in for filling: the painter adds nothing but a move and a pixel
// ratio of 1 or 2 (for which the gradient works out the same sums wherever the card lies), onto whole
// device pixels of a raster target, at full opacity; the repaint takes in everything of the card
// that shows (a repaint cutting across a row would start the gradient's runs elsewhere); and the
// colours are opaque, so a wholly covered pixel hides what is under it.
std::optional<QPoint> keptFaceOrigin(const QPainter& p, const QSizeF& size, double shown, double ratio,
                                     const CardFaceColours& colours)
{
    const QPaintEngine* engine = p.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || p.opacity() != 1.0 ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver || (ratio != 1 && ratio != 2))
        return std::nullopt;
    for (const QColor& c : colours)
        if (c.alpha() != 255) return std::nullopt;
    const QTransform device = p.deviceTransform();
    if (device.type() > QTransform::TxScale || device.m11() != ratio || device.m22() != ratio) return std::nullopt;
    const QPointF corner = device.map(QPointF(0, 0));
    const QSizeF pixels = size * ratio;
    const auto whole = [](double v) { return v == std::round(v); };
    if (!whole(corner.x()) || !whole(corner.y()) || !whole(pixels.width()) || !whole(pixels.height()) || pixels.isEmpty())
        return std::nullopt;
    const QPoint origin = corner.toPoint();
    const QRegion repaint = engine->systemClip();
    const QRect showing(origin, QSize(int(pixels.width()), int(std::ceil(shown * ratio))));
    if (!repaint.isEmpty() && !(QRegion(showing) - repaint).isEmpty()) return std::nullopt;
    return origin;
}

}  // namespace

QRectF BillsPaymentCard::shownShape(const QSizeF& size, double visibleHeight)
{
    QRectF shape = cardShapeRect(size);
    if (visibleHeight >= 0) shape.setBottom(std::min(shape.bottom(), visibleHeight));
    return shape;
}

void BillsPaymentCard::paintFace(QPainter& p, const QSizeF& size, const BillsPaymentCardEntry& entry, double visibleHeight,
                                 FaceDrawing drawing)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // A covered card paints only its strip and the corners the next card leaves open: a stack of
    // forty cards would otherwise paint forty whole gradients on every frame.
    if (visibleHeight >= 0) p.setClipRect(QRectF(0, 0, size.width(), visibleHeight));
    const QRectF r = cardShapeRect(size);
    const CardFaceColours colours = cardFaceColours(entry);
    const double shown = visibleHeight >= 0 ? std::min(visibleHeight, size.height()) : size.height();
    const QPaintDevice* target = p.device();
    const double ratio = target ? target->devicePixelRatio() : 1.0;
    // A row more than the clip could reach, however it rounds.
    const int rows = std::min(int(std::round(size.height() * ratio)), int(std::ceil(shown * ratio)) + 1);
    // A picture too large to keep beside a few others would be made again on every paint.
    const bool fitsBudget = qint64(std::round(size.width() * ratio)) * rows * 4 <= keptCardFaces().maxCost() / 2;
    const std::optional<QPoint> origin = drawing == FaceDrawing::kept && fitsBudget
                                             ? keptFaceOrigin(p, size, shown, ratio, colours)
                                             : std::nullopt;
    if (!origin) {
        fillCardShadow(p, r);
        fillCardGradient(p, r, colours);
        p.restore();
        return;
    }
    const KeptCardFace face = keptCardFace(size, rows, ratio, colours);
    if (!face.shadow.isEmpty()) inDeviceRegion(p, *origin, face.shadow, [&] { fillCardShadow(p, r); });
    p.setRenderHint(QPainter::Antialiasing, false);
    ui::paint::drawPictureInBands(p, QPointF(0, 0), face.picture);
    p.setRenderHint(QPainter::Antialiasing);
    for (const QRegion& edge : face.edges)
        inDeviceRegion(p, *origin, edge, [&] { fillCardGradient(p, r, cardShapeAround(r, edge.boundingRect(), ratio), colours); });
    p.restore();
}

qsizetype BillsPaymentCard::keptFacesBytes() { return keptCardFaces().totalCost(); }

qsizetype BillsPaymentCard::keptFacesBudget() { return keptCardFaces().maxCost(); }

}  // namespace pennrook::features::bills

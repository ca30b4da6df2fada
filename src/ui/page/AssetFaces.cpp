#include "ui/page/AssetFaces.h"

#include "ui/KitPainter.h"
#include "platform/KeptCaches.h"
#include "currency/ForeignMoney.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/tokens/Kit.h"

#include <QtCore/QCache>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtGui/QRegion>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

#include <limits>

namespace pennrook::features {

using namespace pennrook::ui;

namespace {

namespace assetFacesMetrics = ui::DesignTokens::assetFaces;

// The rings are a dozen large antialiased ellipses, by far the dearest part of a card to draw, and
// the same on every card of one size (white ink whatever the colour): they are drawn once per card
// size, corner and pixel ratio into a picture, already cut to the card's shape, and copied onto
// each card. The picture covers only the rings' own square, so copying it is cheap.
// A banknote's guilloche and rosette are the same: some thirty antialiased ellipses, white ink on
// any colour, kept the same way (its currency symbol is drawn on each card). Where its lines cross
// they blend into the picture before the card, so a pixel may differ from drawing them by a level
// or two of a channel, which no one sees.
struct AssetRingsKey {
    QSize devicePixels;  // the card's size on the device
    double radius = 0;
    double pixelRatio = 1;
    AssetCardMark::Kind mark = AssetCardMark::Kind::rings;
    bool operator==(const AssetRingsKey&) const = default;
};

size_t qHash(const AssetRingsKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.devicePixels.width(), key.devicePixels.height(), key.radius, key.pixelRatio,
                      int(key.mark));
}

// The rings as they fall on a card: the picture and where its top-left corner sits on the card,
// in device pixels.
struct AssetRingsLayer {
    QImage picture;
    QPoint offset;
};

// A few card sizes at a time are on screen (the page's columns, a card opened to its details); at
// the largest pixel ratio a picture is about half a megabyte.
constexpr qsizetype kAssetRingsCacheBytes = 8 * 1024 * 1024;

struct AssetRingsLayers final : platform::KeptQCache<AssetRingsKey, AssetRingsLayer> {
    AssetRingsLayers() : KeptQCache("asset card rings", Follows::look, kAssetRingsCacheBytes) {}
};

QCache<AssetRingsKey, AssetRingsLayer>& assetRingsLayers()
{
    return platform::KeptCaches::shared().of<AssetRingsLayers>().cache();
}

// Where the picture can stand in for drawing: nothing but a move (and the device's own pixel
// ratio) between the card and the device, onto whole device pixels, at full opacity, with no clip
// of the caller's own (a picture cut to the card and then clipped again would blend its edge
// twice). Anywhere else the rings are drawn as they always were.
bool assetRingsLayerFits(const QPainter& painter, const QRectF& rect, double ratio)
{
    if (painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.hasClipping())
        return false;
    const QTransform& device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || device.m11() != ratio || device.m22() != ratio) return false;
    const QPointF origin = device.map(rect.topLeft());
    const QSizeF size = rect.size() * ratio;
    const auto whole = [](double v) { return v == std::round(v); };
    return whole(origin.x()) && whole(origin.y()) && whole(size.width()) && whole(size.height()) && !size.isEmpty();
}

// The face's gradient covers the whole card, so filling it is the dearest fill of a card: a fill
// that large is split across the painter's worker threads and waited for. It depends only on the
// card's size, corner, pixel ratio and colour, so it too is drawn once into a picture (with the
// same calls as on the card, onto transparency) and copied onto each card. Only the pixels the
// shape covers whole are copied: those are the gradient's own colour either way. The ones it
// covers in part blend with what is behind the card in a way a copy cannot repeat to the level,
// and they all lie in the rounded corners (the straight sides run along whole pixels), so the
// corners are still filled on the card, a few rows at a time so that each fill stays small.
struct AssetFaceLayer {
    QImage picture;  // the wholly covered pixels; the ones covered in part are left clear
    // The part-covered pixels in groups of a few rows, in device pixels from the card's corner.
    QList<QRegion> edges;
    // For each group, an outline in the card's points that crosses its rows as the card's does.
    QList<QPainterPath> outlines{};
};

struct AssetFaceKey {
    QSize devicePixels;
    double radius = 0;
    double pixelRatio = 1;
    QRgb color = 0;
    bool operator==(const AssetFaceKey&) const = default;
};

size_t qHash(const AssetFaceKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.devicePixels.width(), key.devicePixels.height(), key.radius, key.pixelRatio, key.color);
}

// A page of cards in a dozen colours at the largest pixel ratio; the least recently copied go.
constexpr qsizetype kAssetFacesCacheBytes = 16 * 1024 * 1024;

struct AssetFaceLayers final : platform::KeptQCache<AssetFaceKey, AssetFaceLayer> {
    AssetFaceLayers() : KeptQCache("asset card faces", Follows::look, kAssetFacesCacheBytes) {}
};

QCache<AssetFaceKey, AssetFaceLayer>& assetFaces()
{
    return platform::KeptCaches::shared().of<AssetFaceLayers>().cache();
}

// Every row of a card shows.
constexpr int kAllRows = std::numeric_limits<int>::max();

// Copies a kept picture whose top-left corner sits `offset` device pixels into the card, down to
// the card's device row `shownRows` (what a card over it covers is not copied).
void copyKept(QPainter& painter, const QRectF& rect, QPoint offset, const QImage& picture, double ratio, int shownRows = kAllRows)
{
    const int rows = std::min<qint64>(picture.height(), qint64(shownRows) - offset.y());
    if (rows <= 0) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (rows == picture.height()) painter.drawImage(rect.topLeft() + QPointF(offset) / ratio, picture);
    else painter.drawImage(rect.topLeft() + QPointF(offset) / ratio, picture, QRectF(0, 0, picture.width(), rows));
    painter.restore();
}

// The diagonal gradient over the card `rect`.
QLinearGradient cardGradient(const QRectF& rect, const QColor& color)
{
    using namespace assetFacesMetrics;
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, AssetCardFace::mixed(color, faceLightMix));
    gradient.setColorAt(0.5, color);
    gradient.setColorAt(1, AssetCardFace::mixed(color, faceDarkMix));
    return gradient;
}

// The diagonal gradient, filling the card's shape.
void paintGradient(QPainter& painter, const QRectF& rect, const QColor& color, double radius)
{
    painter.fillPath(paint::continuousRect(rect, radius), cardGradient(rect, color));
}

// An outline that crosses the device rows `rows` as the card's own outline `card` (a
// `continuousRect` of `rect`) does, with as few rows of its own as it can: a pixel's coverage comes
// only from the edges crossing its row, so the corners at the rows' end of the card are taken as
// they are (the same points, each run the same way round, for the same pixels to the level) and
// closed along a whole row beyond the rows, away from the other end. Where the rows reach past
// the corners at that end, the short shape through them is used instead.
QPainterPath outlineThrough(const QRectF& rect, const QPainterPath& card, const QRect& rows, double ratio, double radius)
{
    const double first = rows.top() / ratio, end = (rows.bottom() + 1) / ratio;
    // The card's outline: from the top edge, clockwise, a cubic corner after each side.
    const auto curveAt = [&](int i) {
        return card.elementAt(i).isCurveTo() && card.elementAt(i + 1).type == QPainterPath::CurveToDataElement
               && card.elementAt(i + 2).type == QPainterPath::CurveToDataElement;
    };
    const bool corners = card.elementCount() >= 17 && card.elementAt(0).isMoveTo() && card.elementAt(1).isLineTo() && curveAt(2)
                         && card.elementAt(5).isLineTo() && curveAt(6) && card.elementAt(9).isLineTo() && curveAt(10)
                         && card.elementAt(13).isLineTo() && curveAt(14);
    const auto point = [&](int i) { return QPointF(card.elementAt(i)); };
    const auto cubic = [&](QPainterPath& path, int i) { path.cubicTo(point(i), point(i + 1), point(i + 2)); };
    if (corners) {
        const double topEnd = point(4).y();     // where the top corners end on the sides
        const double bottomEnd = point(5).y();  // where the bottom corners begin
        const double close = std::ceil(std::max(end, topEnd) * ratio) / ratio;
        if (close < bottomEnd) {
            QPainterPath path;
            path.moveTo(point(0));
            path.lineTo(point(1));
            cubic(path, 2);
            path.lineTo(rect.right(), close);
            path.lineTo(rect.left(), close);
            path.lineTo(point(13));
            cubic(path, 14);
            path.closeSubpath();
            return path;
        }
        const double open = std::floor(std::min(first, bottomEnd) * ratio) / ratio;
        if (open > topEnd) {
            QPainterPath path;
            path.moveTo(rect.right(), open);
            path.lineTo(point(5));
            cubic(path, 6);
            path.lineTo(point(9));
            cubic(path, 10);
            path.lineTo(rect.left(), open);
            path.closeSubpath();
            return path;
        }
    }
    return paint::continuousRect(paint::continuousRectAround(rect, rows, ratio, radius), radius);
}

// The gradient of a card of this size drawn once onto transparency, its part-covered pixels taken
// out of the picture and listed.
AssetFaceLayer keptFace(const QSizeF& size, const QColor& color, double radius, double ratio)
{
    const QSize devicePixels = (size * ratio).toSize();
    const AssetFaceKey key{devicePixels, radius, ratio, color.rgba()};
    if (const AssetFaceLayer* kept = assetFaces().object(key)) return *kept;  // the picture is shared, not copied
    auto* layer = new AssetFaceLayer{QImage(devicePixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied), {}};
    QImage& picture = layer->picture;
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        paintGradient(p, QRectF(QPointF(0, 0), size), color, radius);
    }
    // Each row's part-covered pixels, left and right, as runs; a group is closed before its fill
    // would pass kEdgeSpans spans (a part-covered pixel is usually a span of its own), and at a row
    // with none, so that a group keeps to the corners at one end.
    constexpr int kEdgeSpans = 64;
    QRegion group;
    int spans = 0;
    // Every pixel of the picture is looked at: its size is read once, not at each one.
    const int width = picture.width(), height = picture.height();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        if (!group.isEmpty() && group.boundingRect().bottom() < y - 1) {
            layer->edges.append(group);
            group = {};
            spans = 0;
        }
        int runStart = -1;
        for (int x = 0; x <= width; ++x) {
            const int alpha = x < width ? qAlpha(line[x]) : 0;
            const bool part = alpha != 0 && alpha != 255;
            if (part) {
                line[x] = 0;
                if (runStart < 0) runStart = x;
                if (++spans > kEdgeSpans) {
                    if (x > runStart) group += QRect(runStart, y, x - runStart, 1);
                    layer->edges.append(group);
                    group = {};
                    spans = 1;
                    runStart = x;
                }
            } else if (runStart >= 0) {
                group += QRect(runStart, y, x - runStart, 1);
                runStart = -1;
            }
        }
    }
    if (!group.isEmpty()) layer->edges.append(group);
    const QPainterPath outline = paint::continuousRect(QRectF(QPointF(0, 0), size), radius);
    for (const QRegion& edge : std::as_const(layer->edges))
        layer->outlines.append(outlineThrough(QRectF(QPointF(0, 0), size), outline, edge.boundingRect(), ratio, radius));
    const AssetFaceLayer made = *layer;
    assetFaces().insert(key, layer, qMax<qsizetype>(1, picture.sizeInBytes()));
    return made;
}

// The card's gradient: the wholly covered pixels copied from the kept picture, the rest filled as
// before but only where they are, a group at a time.
void paintKeptGradient(QPainter& painter, const QRectF& rect, const QColor& color, double radius, double ratio, int shownRows)
{
    // The gradient's colour at a pixel is worked out from where the pixel lies, and the picture's
    // pixels lie elsewhere than the card's; the sums come out the same to the last bit only for a
    // card drawn at its painter's origin (as every card widget is) at a ratio of 1 or 2, so any
    // other card is drawn. So is a card under a repaint's clip that cuts across it: the gradient's
    // runs then start where the clip cuts, which moves a level here and there; without one, the
    // edge of the picture being drawn on cuts the same way.
    const QRect onDevice = painter.deviceTransform().mapRect(rect).toAlignedRect();
    QRegion repaint = painter.paintEngine() ? painter.paintEngine()->systemClip() : QRegion();
    if (repaint.isEmpty() && painter.device())
        repaint = QRect(QPoint(0, 0), QSizeF(QSizeF(painter.device()->width(), painter.device()->height()) * ratio).toSize());
    if (rect.topLeft() != QPointF(0, 0) || (ratio != 1 && ratio != 2) || !(QRegion(onDevice) - repaint).isEmpty()) {
        paintGradient(painter, rect, color, radius);
        return;
    }
    const AssetFaceLayer layer = keptFace(rect.size(), color, radius, ratio);
    copyKept(painter, rect, {}, layer.picture, ratio, shownRows);
    // The groups are in device pixels: clip with nothing but the move to the card in between.
    const QPoint origin = painter.deviceTransform().map(rect.topLeft()).toPoint();
    for (qsizetype i = 0; i < layer.edges.size(); ++i) {
        const QRegion& edge = layer.edges[i];
        if (edge.boundingRect().top() >= shownRows) break;  // the groups go down the card
        painter.save();
        const QTransform world = painter.worldTransform();
        painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
        painter.setClipRegion(edge.translated(origin), Qt::IntersectClip);
        painter.setWorldTransform(world);
        // Only the rows of the group: an outline that crosses them as the card's does.
        painter.fillPath(layer.outlines[i], cardGradient(rect, color));
        painter.restore();
    }
}

}  // namespace

AssetCardFace::AssetCardFace(const QString& hex, AssetCardMark mark, QWidget* parent)
    : QWidget(parent), m_hex(hex), m_mark(std::move(mark))
{
}

QColor AssetCardFace::mixed(const QColor& color, double amount)
{
    const double a = std::clamp(amount, -1.0, 1.0);
    const double target = a > 0 ? 255 : 0;
    const auto channel = [&](int c) { return int(std::lround(std::fabs(a) * (target - c) + c)); };
    return QColor(channel(color.red()), channel(color.green()), channel(color.blue()));
}

void AssetCardFace::paintRings(QPainter& painter, const QRectF& rect)
{
    using namespace assetFacesMetrics;
    painter.save();
    const QColor ink = withOpacity(Qt::white, ringsOpacity);
    const QPointF centre(rect.right() - ringsInsetX, rect.bottom() - ringsInsetY);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawEllipse(centre, ringsDot / 2, ringsDot / 2);
    painter.setPen(QPen(ink, ringsWidth));
    painter.setBrush(Qt::NoBrush);
    for (double r = ringsFirst; r <= ringsLast; r += ringsStep) painter.drawEllipse(centre, r, r);
    painter.restore();
}

namespace {

// Where a banknote's lines are centred on a card.
QPointF banknoteCentre(const QRectF& rect)
{
    using namespace assetFacesMetrics;
    return {rect.left() + noteCentreX * rect.width(), rect.top() + std::min(noteCentreY * rect.height(), noteCentreMaxY)};
}

// The guilloche and the rosette of a banknote, without its symbol.
void paintBanknoteLines(QPainter& painter, const QRectF& rect)
{
    using namespace assetFacesMetrics;
    painter.save();
    const QPointF centre = banknoteCentre(rect);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(withOpacity(Qt::white, guillocheOpacity), guillocheWidth));
    for (double r = guillocheFirst; r <= guillocheLast; r += guillocheStep) painter.drawEllipse(centre, r, r);
    const QColor rosette = withOpacity(Qt::white, rosetteOpacity);
    painter.setPen(QPen(rosette, 1));
    for (int i = 0; i < rosettePetals; ++i) {
        painter.save();
        painter.translate(centre);
        painter.rotate(i * rosetteTurn);
        painter.drawEllipse(QPointF(0, 0), rosetteWidth / 2, rosetteHeight / 2);
        painter.restore();
    }
    for (double r : {17.0, 21.0, 64.0}) painter.drawEllipse(centre, r, r);
    painter.restore();
}

// The rings or a banknote's lines of a card of this size and corner, cut to its shape, drawn once.
AssetRingsLayer assetRingsLayer(const QRectF& rect, double radius, double ratio, AssetCardMark::Kind mark)
{
    using namespace assetFacesMetrics;
    const QSize devicePixels = (rect.size() * ratio).toSize();
    const AssetRingsKey key{devicePixels, radius, ratio, mark};
    if (const AssetRingsLayer* kept = assetRingsLayers().object(key)) return *kept;  // the picture is shared, not copied
    const bool banknote = mark == AssetCardMark::Kind::banknote;
    // The lines' square around their centre, a pixel wider for the antialiased edge, within the
    // card, in device pixels.
    const QRectF card(QPointF(0, 0), rect.size());
    const QPointF centre = banknote ? banknoteCentre(card) : QPointF(card.right() - ringsInsetX, card.bottom() - ringsInsetY);
    const double reach = banknote ? std::max(guillocheLast + guillocheWidth / 2, rosetteWidth / 2 + 0.5) + 1
                                  : ringsLast + ringsWidth / 2 + 1;
    const QRect square = QRectF((centre.x() - reach) * ratio, (centre.y() - reach) * ratio, 2 * reach * ratio, 2 * reach * ratio)
                             .toAlignedRect()
                             .intersected(QRect(QPoint(0, 0), devicePixels));
    auto* layer = new AssetRingsLayer{QImage(square.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied),
                                      square.topLeft()};
    layer->picture.setDevicePixelRatio(ratio);
    layer->picture.fill(Qt::transparent);
    {
        QPainter p(&layer->picture);
        p.translate(-QPointF(square.topLeft()) / ratio);
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipPath(paint::continuousRect(card, radius));
        if (banknote) paintBanknoteLines(p, card);
        else AssetCardFace::paintRings(p, card);
    }
    const AssetRingsLayer made = *layer;
    assetRingsLayers().insert(key, layer, qMax<qsizetype>(1, layer->picture.sizeInBytes()));
    return made;
}

}  // namespace

namespace {

// The rings, copied only down to the card's device row `shownRows` where they are kept.
void paintShownRings(QPainter& painter, const QRectF& rect, double radius, AssetCardFace::FaceDrawing drawing, int shownRows)
{
    const QPaintDevice* target = painter.device();
    const double ratio = target ? target->devicePixelRatio() : 1.0;
    if (drawing == AssetCardFace::FaceDrawing::direct || !assetRingsLayerFits(painter, rect, ratio)) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipPath(paint::continuousRect(rect, radius), Qt::IntersectClip);
        AssetCardFace::paintRings(painter, rect);
        painter.restore();
        return;
    }
    const AssetRingsLayer layer = assetRingsLayer(rect, radius, ratio, AssetCardMark::Kind::rings);
    copyKept(painter, rect, layer.offset, layer.picture, ratio, shownRows);
}

}  // namespace

void AssetCardFace::paintCardRings(QPainter& painter, const QRectF& rect, double radius, FaceDrawing drawing)
{
    paintShownRings(painter, rect, radius, drawing, kAllRows);
}

void AssetCardFace::paintBanknote(QPainter& painter, const QRectF& rect, const QString& currencyCode)
{
    paintBanknoteLines(painter, rect);
    paintBanknoteSymbol(painter, rect, currencyCode);
}

void AssetCardFace::paintBanknoteSymbol(QPainter& painter, const QRectF& rect, const QString& currencyCode)
{
    using namespace assetFacesMetrics;
    const QString symbol = currency::currencySymbol(currencyCode);
    if (symbol.isEmpty()) return;
    painter.save();
    const QPointF centre = banknoteCentre(rect);
    const QFont font = kitFontExact(symbol.size() < 2 ? noteSymbolLarge : noteSymbolSmall);
    const double w = paint::textWidth(font, symbol) + 2;
    const double h = paint::lineHeight(font);
    painter.setPen(withOpacity(Qt::white, noteSymbolOpacity));
    painter.setFont(font);
    paint::drawTextAsWritten(painter, QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h),
                             int(Qt::AlignCenter | Qt::TextSingleLine), symbol);
    painter.restore();
}

qsizetype AssetCardFace::keptFacesBytes() { return assetFaces().totalCost(); }

qsizetype AssetCardFace::keptFacesBudget() { return assetFaces().maxCost(); }

void AssetCardFace::paintFace(QPainter& painter, const QRectF& rect, const QColor& color, const AssetCardMark& mark,
                              double radius, FaceDrawing drawing, double shownHeight)
{
    const QPaintDevice* target = painter.device();
    const double ratio = target ? target->devicePixelRatio() : 1.0;
    const bool kept = drawing == FaceDrawing::cached && assetRingsLayerFits(painter, rect, ratio);
    // Drawing past the shown height is wasted but harmless, so the rows are rounded up.
    const int shownRows = shownHeight >= rect.height() ? kAllRows : int(std::ceil(std::max(0.0, shownHeight) * ratio));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = paint::continuousRect(rect, radius);
    if (kept) paintKeptGradient(painter, rect, color, radius, ratio, shownRows);
    else paintGradient(painter, rect, color, radius);
    if (mark.kind == AssetCardMark::Kind::rings) {
        painter.restore();
        paintShownRings(painter, rect, radius, drawing, shownRows);
        return;
    }
    if (mark.kind == AssetCardMark::Kind::banknote) {
        if (kept) {
            const AssetRingsLayer layer = assetRingsLayer(rect, radius, ratio, AssetCardMark::Kind::banknote);
            copyKept(painter, rect, layer.offset, layer.picture, ratio, shownRows);
            painter.setClipPath(shape, Qt::IntersectClip);
            paintBanknoteSymbol(painter, rect, mark.text);
        } else {
            painter.setClipPath(shape, Qt::IntersectClip);
            paintBanknote(painter, rect, mark.text);
        }
    }
    painter.restore();
}

void AssetCardFace::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintFace(painter, rect(), colorFromHex(m_hex), m_mark, assetFacesMetrics::faceRadius);
}

AssetFaceTile::AssetFaceTile(const QString& sign, double size, QWidget* parent)
    : AssetFaceTile(AssetTileContent{{}, sign, {}}, size, parent)
{
}

AssetFaceTile::AssetFaceTile(AssetTileContent content, double size, QWidget* parent)
    : QWidget(parent), m_content(std::move(content)), m_size(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize AssetFaceTile::sizeHint() const { return QSize(int(m_size), int(m_size)); }

namespace {

// The tile's text font, shrunk (down to 60 %) so that a short ticker or sign fits whole.
QFont assetTileFont(const QFont& font, const QString& text, double width)
{
    const double natural = paint::textWidth(font, text);
    if (natural <= width || natural <= 0) return font;
    const double scale = std::max(assetFacesMetrics::tileTextMinScale, width / natural);
    QFont fitted = kitFontExact(pixelSize(font) * scale);
    fitted.setWeight(font.weight());
    return fitted;
}

}  // namespace

QString AssetFaceTile::tickerText(const QString& ticker)
{
    const QStringList pieces = ticker.split(u'.', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? ticker : pieces.first();
}

void AssetFaceTile::paintTile(QPainter& painter, const QRectF& box, const AssetTileContent& content)
{
    using namespace assetFacesMetrics;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double size = box.width();
    paint::fillPath(painter, paint::continuousRect(box, size * tileRadiusShare), withOpacity(Qt::white, tileFillOpacity));
    const QRectF textBox = box.adjusted(tileTextInset, 0, -tileTextInset, 0);
    if (!content.ticker.isEmpty()) {
        const double pt = content.ticker.size() < 4 ? tileTickerLarge : tileTickerSmall;
        const QString text = tickerText(content.ticker);
        paint::drawTextLine(painter, textBox, text, assetTileFont(kitFont(pt, FontWeight::bold), text, textBox.width()), Qt::white,
                            Qt::AlignCenter);
    } else if (!content.sign.isEmpty()) {
        const double pt = content.sign.size() < 3 ? tileSignLarge : tileSignSmall;
        paint::drawTextLine(painter, textBox, content.sign, assetTileFont(kitFont(pt), content.sign, textBox.width()), Qt::white,
                            Qt::AlignCenter);
    } else if (!content.systemImage.isEmpty()) {
        const double pt = scaledSize(size * tileSymbolShare);
        const double side = symbolBoxSize(pt);
        const QRectF symbol(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
        paintSymbol(painter, symbol, content.systemImage, pt, FontWeight::medium, Qt::white);
    }
    painter.restore();
}

void AssetFaceTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintTile(painter, QRectF(0, 0, m_size, m_size), m_content);
}

AssetPill::AssetPill(const QString& text, const AdaptiveColor& color, const QString& systemImage, QWidget* parent)
    : QWidget(parent), m_text(text), m_color(color), m_systemImage(systemImage)
{
    followTheme(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void AssetPill::setContent(const QString& text, const AdaptiveColor& color, const QString& systemImage)
{
    m_text = text;
    m_color = color;
    m_systemImage = systemImage;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QSize AssetPill::sizeHint() const
{
    double w = paint::textWidth(kitFont(assetFacesMetrics::pillTextSize, FontWeight::semibold), m_text) + 2 * assetFacesMetrics::pillPadding;
    if (!m_systemImage.isEmpty()) w += symbolBoxSize(scaledSize(assetFacesMetrics::pillSymbolSize)) + assetFacesMetrics::pillSpacing;
    return QSize(int(std::ceil(w)), int(std::max(assetFacesMetrics::pillHeight, scaledSize(assetFacesMetrics::pillHeight))));
}

void AssetPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const PaintContext ctx = PaintContext::current(this);
    const QColor color = ctx.color(m_color);
    paint::fillPath(painter, paint::capsule(rect()), withOpacity(color, assetFacesMetrics::pillTintOpacity));
    QRectF content = QRectF(rect()).adjusted(assetFacesMetrics::pillPadding, 0, -assetFacesMetrics::pillPadding, 0);
    if (!m_systemImage.isEmpty()) {
        const double box = symbolBoxSize(scaledSize(assetFacesMetrics::pillSymbolSize));
        const QRectF symbol(ctx.rightToLeft() ? content.right() - box : content.left(), content.center().y() - box / 2, box, box);
        paintSymbolForDirection(painter, symbol, m_systemImage, scaledSize(assetFacesMetrics::pillSymbolSize), FontWeight::semibold, color,
                                ctx.direction);
        if (ctx.rightToLeft()) content.setRight(content.right() - box - assetFacesMetrics::pillSpacing);
        else content.setLeft(content.left() + box + assetFacesMetrics::pillSpacing);
    }
    paint::drawTextLine(painter, content, m_text, kitFont(assetFacesMetrics::pillTextSize, FontWeight::semibold), color,
                        Qt::AlignCenter);
}

namespace {

// A field as wide as what it shows (its text, else its prompt), so the prefix stays beside it.
class HuggingEdit : public BareLineEdit {
public:
    using BareLineEdit::BareLineEdit;
    QSize sizeHint() const override
    {
        const QString shown = text().isEmpty() ? placeholderText() : text();
        return {int(std::ceil(paint::textWidth(font(), shown) + DesignTokens::entryRow::valueSlack)), QLineEdit::sizeHint().height()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// The prefix before the digits, in the row's secondary ink.
class PrefixText : public QWidget {
public:
    PrefixText(QString text, QWidget* parent) : QWidget(parent), m_text(std::move(text))
    {
        followTheme(this);
        setObjectName(QStringLiteral("decimalPrefix"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }
    QString text() const { return m_text; }
    QSize sizeHint() const override
    {
        const QFont f = kitFont(assetFacesMetrics::prefixSize);
        return {int(std::ceil(paint::textWidth(f, m_text))), int(std::ceil(paint::lineHeight(f, m_text)))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paint::drawTextLine(p, rect(), m_text, kitFont(assetFacesMetrics::prefixSize), PaintContext::current(this).color(DesignTokens::inkTertiary()),
                            Qt::AlignTrailing | Qt::AlignVCenter);
    }

private:
    QString m_text;
};

}  // namespace

AssetDecimalRow::AssetDecimalRow(const QString& label, const QString& prompt, const QString& prefix, QWidget* parent)
    : EntryRow(label, {}, false, parent)
{
    auto* value = new QWidget(this);
    auto* line = new QHBoxLayout(value);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(int(DesignTokens::entryRow::valueSpacing));
    if (!prefix.isEmpty()) line->addWidget(new PrefixText(prefix, value));
    m_field = new HuggingEdit(assetFacesMetrics::prefixSize, FontWeight::regular, value);
    m_field->setPlaceholderText(prompt);
    m_field->setAccessibleName(label);
    m_field->setLayoutAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    m_field->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_field->setObjectName(QStringLiteral("decimalField"));
    m_field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    line->addWidget(m_field);
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_field->updateGeometry();
        Q_EMIT textChanged(text);
    });
    setTrailing(value);
    setFocusProxy(m_field);
}

void AssetDecimalRow::groupAsTyped()
{
    ui::AmountTyping::install(m_field, ui::AmountTyping::Form::grouped);
}

}  // namespace pennrook::features

#include "moc_AssetFaces.cpp"

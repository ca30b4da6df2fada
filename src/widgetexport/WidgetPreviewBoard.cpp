/*
 * Paints a fixed-size board of small widget previews from one stored snapshot, moment and scheme.
 * The setters only store these values and ask for a repaint; painting then takes the layout from
 * `tiles()` and draws each tile in desktop coordinates under a scaled painter. The same drawing
 * routine also runs without a painter to collect a tile's texts, so the texts and the picture come
 * from one path. Sizes, gaps and positions all derive from the small tile's side and the desktop
 * widget sizes.
 */
#include "widgetexport/WidgetPreviewBoard.h"

#include "platform/WidgetExtension.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "widgets/CardChoice.h"
#include "widgets/CardLimitView.h"
#include "widgets/DueWidgetView.h"
#include "widgets/NetWorthWidgetView.h"
#include "widgets/SafeToSpendView.h"
#include "widgets/SpendingWidgetView.h"
#include "widgets/WidgetCanvas.h"
#include "ui/tokens/WidgetExport.h"

#include <algorithm>
#include <cmath>

#include <QtGui/QLinearGradient>
#include <QtGui/QPen>
#include <QtGui/QPainter>

namespace pennrook::widgetexport {

namespace {

// A preview tile's soft drop shadow: rings of the tile's outline, each fainter, offset downwards,
// as many as its blur reaches.
void drawPreviewTileShadow(QPainter& painter, const QPainterPath& shape, double opacity, double blurRadius,
                           QPointF offset)
{
    // A pen of width 2i reaches i beyond the outline, so the widest ring ends at the blur radius
    // and the rings pile up towards the edge. With blur 8 and opacity 0.18 there are 8 rings, each
    // of alpha 255 * 0.18 / 9 = 5.1, rounded to 5.
    const int layers = std::max(1, int(std::ceil(blurRadius)));
    const QPainterPath moved = shape.translated(offset);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (int i = layers; i >= 1; --i) {
        QPen pen(QColor(0, 0, 0, int(std::round(255 * opacity / (layers + 1)))), 2.0 * i);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.drawPath(moved);
    }
    painter.restore();
}

const ui::AdaptiveColor& previewCanvas()
{
    return ui::DesignTokens::pageBackground();
}

const ui::AdaptiveColor& previewBlue()
{
    return ui::DesignTokens::info();
}

constexpr double kBoardRadius = ui::DesignTokens::widgetExport::boardRadius;
constexpr double kPreviewTileRadius = ui::DesignTokens::widgetExport::previewTileRadius;

// The widgets keep their desktop proportions: a small one is drawn `kSmall` high, and the gap
// between tiles is the desktop's gap at that scale, so a medium widget spans two small ones.
double previewScale() { return WidgetPreviewBoard::kSmall / widgets::familySize(widgets::WidgetFamily::small).height(); }
double previewGap()
{
    const QSizeF small = widgets::familySize(widgets::WidgetFamily::small);
    const QSizeF medium = widgets::familySize(widgets::WidgetFamily::medium);
    return (medium.width() - 2 * small.width()) * previewScale();
}

widgets::WidgetFamily familyOf(WidgetPreviewBoard::Tile tile)
{
    return tile == WidgetPreviewBoard::Tile::cardLimit ? widgets::WidgetFamily::medium : widgets::WidgetFamily::small;
}

// One widget at its desktop size on `canvas`, as the host would show it in a preview.
void drawPreviewWidget(widgets::WidgetCanvas& canvas, WidgetPreviewBoard::Tile tile,
                       const std::optional<shared::WidgetSnapshot>& snapshot, const QDateTime& moment,
                       ui::Scheme scheme)
{
    widgets::WidgetEnvironment env;
    env.family = familyOf(tile);
    env.previewFamily = env.family;
    env.scheme = scheme;
    using Tile = WidgetPreviewBoard::Tile;
    // A new tile needs a case here, a place in `tiles()` and, unless it is small, a family in
    // `familyOf`.
    switch (tile) {
    case Tile::netWorth: widgets::drawNetWorthWidget(canvas, moment, snapshot, env); return;
    case Tile::spending: widgets::drawSpendingWidget(canvas, moment, snapshot, env); return;
    case Tile::safeToSpend:
        widgets::drawSafeToSpendWidget(canvas, moment, snapshot, widgets::SafeToSpendStyle::accent, env);
        return;
    case Tile::cardLimit: widgets::drawCardLimitWidget(canvas, widgets::CardEntry{moment, snapshot, std::nullopt}, env); return;
    case Tile::nextDue: widgets::drawDueWidget(canvas, moment, snapshot, env); return;
    }
}

}  // namespace

WidgetPreviewBoard::WidgetPreviewBoard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("widgetPreviewBoard"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void WidgetPreviewBoard::setSnapshot(std::optional<shared::WidgetSnapshot> snapshot, QDateTime moment)
{
    m_snapshot = std::move(snapshot);
    // Reads the member because the parameter has already been moved from. Without a valid moment,
    // days count from when the snapshot was made; with no snapshot either, the moment stays
    // invalid.
    m_moment = moment.isValid() ? moment : (m_snapshot ? m_snapshot->generatedAt : QDateTime());
    updateGeometry();
    update();
}

void WidgetPreviewBoard::setScheme(ui::Scheme scheme)
{
    if (m_scheme == scheme) return;
    m_scheme = scheme;
    update();
}

QSize WidgetPreviewBoard::sizeHint() const
{
    // Room for three columns and two rows whatever the snapshot holds, so the board keeps its size
    // when the next due tile comes or goes. Rounded up so that a fractional edge is not cut off.
    const double width = 2 * kPadding + 3 * kSmall + 2 * previewGap();
    const double height = 2 * kPadding + 2 * kSmall + previewGap();
    return {ui::ceilInt(width), ui::ceilInt(height)};
}

QList<WidgetPreviewBoard::PlacedTile> WidgetPreviewBoard::tiles() const
{
    const double gap = previewGap();
    const double step = kSmall + gap;
    QList<PlacedTile> placed;
    placed.append({Tile::netWorth, QRectF(kPadding, kPadding, kSmall, kSmall)});
    placed.append({Tile::spending, QRectF(kPadding + step, kPadding, kSmall, kSmall)});
    placed.append({Tile::safeToSpend, QRectF(kPadding + 2 * step, kPadding, kSmall, kSmall)});
    // Covers two columns and the gap between them, so its right edge lines up with the spending
    // tile above and the third column stays free for the next due.
    placed.append({Tile::cardLimit, QRectF(kPadding, kPadding + step, 2 * kSmall + gap, kSmall)});
    if (m_snapshot && !m_snapshot->dues.isEmpty())
        placed.append({Tile::nextDue, QRectF(kPadding + 2 * step, kPadding + step, kSmall, kSmall)});
    return placed;
}

QStringList WidgetPreviewBoard::tileTexts(Tile tile) const
{
    // Without a painter the canvas only gathers the texts; no scale is needed, since nothing
    // reaches the screen.
    widgets::WidgetCanvas canvas(nullptr, m_scheme);
    drawPreviewWidget(canvas, tile, m_snapshot, m_moment, m_scheme);
    return canvas.texts();
}

void WidgetPreviewBoard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    ui::PaintContext ctx = ui::PaintContext::current(this);
    // The page's chosen scheme replaces the widget's current one before any colour is resolved, so
    // the board and its tiles agree.
    ctx.scheme = m_scheme;
    const QRectF board(QPointF(0, 0), QSizeF(sizeHint()));
    const QPainterPath shape = ui::paint::continuousRect(board, kBoardRadius);
    ui::paint::fillPath(painter, shape, ctx.color(previewCanvas()));
    QLinearGradient wash(board.topLeft(), board.bottomRight());
    wash.setColorAt(0, ui::withOpacity(ctx.accentFill(), 0.55));
    wash.setColorAt(1, ui::withOpacity(ctx.color(previewBlue()), 0.35));
    painter.fillPath(shape, wash);
    const double scale = previewScale();
    for (const PlacedTile& placed : tiles()) {
        painter.save();
        // Move first, then scale: the tile's position is in board units, while everything drawn
        // after the scale is in desktop widget units.
        painter.translate(placed.rect.topLeft());
        painter.scale(scale, scale);
        const QRectF tileRect(QPointF(0, 0), widgets::familySize(familyOf(placed.tile)));
        // Lengths meant in board units are divided by the scale, which the painter multiplies
        // back: at scale 0.5 a blur of 8 is passed as 16 and shows as 8.
        const QPainterPath tileShape = ui::paint::continuousRect(tileRect, kPreviewTileRadius / scale);
        widgets::WidgetCanvas canvas(&painter, m_scheme);
        // The shadow comes before the clip, which would otherwise cut away the part outside the
        // tile. The restore at the end drops the clip and the transform before the next tile.
        drawPreviewTileShadow(painter, tileShape, 0.18, 8 / scale, QPointF(0, 3 / scale));
        painter.setClipPath(tileShape);
        drawPreviewWidget(canvas, placed.tile, m_snapshot, m_moment, m_scheme);
        painter.restore();
    }
}

}  // namespace pennrook::widgetexport

#include "moc_WidgetPreviewBoard.cpp"

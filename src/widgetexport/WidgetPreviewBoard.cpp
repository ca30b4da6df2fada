#include "widgetexport/WidgetPreviewBoard.h"

#include "ui/Accent.h"
#include "ui/KitPainter.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>

namespace pennrook::widgetexport {

namespace T = ui::DesignTokens;

namespace {

const ui::AdaptiveColor& previewCanvas()
{
    static const ui::AdaptiveColor colour{QColor(0xF2, 0xF2, 0xF7), QColor(0, 0, 0)};
    return colour;
}

const ui::AdaptiveColor& previewBlue()
{
    static const ui::AdaptiveColor colour{QColor(0x2A, 0x78, 0xD6), QColor(0x39, 0x87, 0xE5)};
    return colour;
}

constexpr double kBoardRadius = 22;
constexpr double kPreviewTileRadius = 22;

}  // namespace

WidgetPreviewBoard::WidgetPreviewBoard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("widgetPreviewBoard"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void WidgetPreviewBoard::setSnapshot(std::optional<shared::WidgetSnapshot> snapshot)
{
    m_snapshot = std::move(snapshot);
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
    const double width = 2 * kPadding + 3 * kSmall + 2 * kGap;
    const double height = 2 * kPadding + 2 * kSmall + kGap;
    return {ui::ceilInt(width), ui::ceilInt(height)};
}

QList<WidgetPreviewBoard::PlacedTile> WidgetPreviewBoard::tiles() const
{
    QList<PlacedTile> placed;
    const double step = kSmall + kGap;
    placed.append({Tile::netWorth, QRectF(kPadding, kPadding, kSmall, kSmall)});
    placed.append({Tile::spending, QRectF(kPadding + step, kPadding, kSmall, kSmall)});
    placed.append({Tile::safeToSpend, QRectF(kPadding + 2 * step, kPadding, kSmall, kSmall)});
    placed.append({Tile::cardLimit, QRectF(kPadding, kPadding + step, 2 * kSmall + kGap, kSmall)});
    if (m_snapshot && !m_snapshot->dues.isEmpty())
        placed.append({Tile::nextDue, QRectF(kPadding + 2 * step, kPadding + step, kSmall, kSmall)});
    return placed;
}

void WidgetPreviewBoard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ui::PaintContext ctx = ui::PaintContext::current(this);
    ctx.scheme = m_scheme;
    const QRectF board = QRectF(QPointF(0, 0), QSizeF(sizeHint()));
    const QPainterPath shape = ui::paint::continuousRect(board, kBoardRadius);
    ui::paint::fillPath(painter, shape, ctx.color(previewCanvas()));
    QLinearGradient wash(board.topLeft(), board.bottomRight());
    wash.setColorAt(0, ui::withOpacity(ctx.accentFill(), 0.55));
    wash.setColorAt(1, ui::withOpacity(ctx.color(previewBlue()), 0.35));
    painter.fillPath(shape, wash);
    for (const PlacedTile& placed : tiles())
        ui::paint::fillPath(painter, ui::paint::continuousRect(placed.rect, kPreviewTileRadius), ctx.color(T::surface()));
}

}  // namespace pennrook::widgetexport

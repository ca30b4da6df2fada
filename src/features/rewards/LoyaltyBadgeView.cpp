/*
 * Draws a programme's short code in a palette colour over a faint rounded tile of the same colour,
 * either as a widget or into another view's painter. Both routes meet in the static paint, which
 * works from the programme id and a rectangle, so the widget keeps just the id and its side
 * length.
 */
#include "features/rewards/LoyaltyBadgeView.h"

#include "model/rewards/LoyaltyFigures.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/tokens/Rewards.h"

#include <QtGui/QPainter>

#include <cmath>

namespace pennrook::features::rewards {

namespace {

namespace T = ui::DesignTokens;

constexpr double kBadgeCornerShare = T::rewards::badgeCornerShare;
constexpr double kBadgeFillOpacity = T::rewards::badgeFillOpacity;
constexpr double kBadgeSidePadding = T::rewards::badgeSidePadding;
constexpr double kBadgeMinimumScale = T::rewards::badgeMinimumScale;

}  // namespace

LoyaltyBadgeView::LoyaltyBadgeView(const QString& programId, double size, QWidget* parent)
    : QWidget(parent), m_programId(programId), m_size(size)
{
    setObjectName(QStringLiteral("programBadge"));
    // Whole pixels are rounded up so the tile is not cut off: a size of 31.5 gives a 32 pixel
    // widget, while paintEvent still draws a 31.5 square.
    setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
    setAccessibleName(QString());
    ui::followTheme(this);
}

QString LoyaltyBadgeView::text() const { return model::rewards::loyaltyBadgeText(m_programId); }

ui::AdaptiveColor LoyaltyBadgeView::color() const { return colorOf(m_programId); }

ui::AdaptiveColor LoyaltyBadgeView::colorOf(const QString& programId)
{
    const auto index = model::rewards::loyaltyBadgeColorIndex(programId);
    const QList<ui::AdaptiveColor>& palette = T::chartPalette();
    // The index may be missing or lie outside the palette, and at needs a valid one. Both cases
    // fall through to the neutral ink.
    if (index && *index >= 0 && *index < palette.size()) return palette.at(*index);
    return T::inkSecondary();
}

QSize LoyaltyBadgeView::sizeHint() const { return {int(std::ceil(m_size)), int(std::ceil(m_size))}; }

void LoyaltyBadgeView::paint(QPainter& painter, const QRectF& rect, const QString& programId, const ui::PaintContext& ctx)
{
    const QColor color = ctx.color(colorOf(programId));
    const double size = rect.width();
    // The painter may belong to another view, so the render hint set here is undone by restore.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    ui::paint::fillPath(painter, ui::paint::continuousRect(rect, size * kBadgeCornerShare),
                        ui::withOpacity(color, kBadgeFillOpacity));
    const QString text = model::rewards::loyaltyBadgeText(programId);
    const QFont font = ui::kitFont(size * model::rewards::loyaltyBadgeTextFactor(text), ui::FontWeight::bold);
    ui::paint::drawTextLine(painter, rect.adjusted(kBadgeSidePadding, 0, -kBadgeSidePadding, 0), text, font, color,
                            Qt::AlignCenter, kBadgeMinimumScale);
    painter.restore();
}

void LoyaltyBadgeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(0, 0, m_size, m_size), m_programId, ui::PaintContext::current(this));
}

}  // namespace pennrook::features::rewards

#include "moc_LoyaltyBadgeView.cpp"

/*
 * Paints a text and a cross on a tinted capsule, measuring and drawing the same list of pieces so
 * that the width asked for matches the content; the tint is resolved at each paint.
 */
#include "ui/controls/FilterChip.h"

#include "ui/RowContent.h"
#include "ui/Theme.h"

#include <QtGui/QPainter>

#include <cmath>

namespace pennrook::ui {

namespace T = DesignTokens;
namespace FC = DesignTokens::filterChip;

namespace {

QList<RowPiece> chipPieces(const QString& title, const QColor& ink)
{
    return {{RowPiece::Kind::text, title, FC::fontSize, FontWeight::semibold, ink, true},
            {RowPiece::Kind::symbol, QStringLiteral("xmark"), FC::crossSize, FontWeight::bold, ink}};
}

}  // namespace

FilterChip::FilterChip(const QString& title, QWidget* parent) : KitButton(parent)
{
    setTitle(title);
    setFixedHeight(int(FC::height));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Another text size changes the measured width, and under the fixed size policy a layout
    // learns of it only by asking sizeHint again.
    connect(&Theme::shared(), &Theme::metricsChanged, this, [this] { updateGeometry(); });
}

void FilterChip::setTitle(const QString& title)
{
    setPlainText(title);
    updateGeometry();
    update();
}

void FilterChip::setTint(std::optional<AdaptiveColor> tint)
{
    m_tint = std::move(tint);
    update();
}

QColor FilterChip::tintColor(const PaintContext& ctx) const { return m_tint ? ctx.color(*m_tint) : ctx.accentFill(); }

QSize FilterChip::sizeHint() const
{
    const double content = rowContentWidth(chipPieces(text(), {}), FC::spacing);
    // The tiny subtraction keeps rounding noise from adding a pixel: 84.0000001 gives 84, while
    // 84.2 still gives 85.
    return {int(std::ceil(content + 2 * FC::sidePadding - 1e-6)), int(FC::height)};
}

void FilterChip::paintButton(QPainter& painter, const PaintContext& ctx)
{
    const QRectF r = shapeRect();
    const QColor ink = tintColor(ctx);
    // Set before anything is drawn, so the capsule and its content fade together.
    if (isDown()) painter.setOpacity(T::capsuleButton::pressedOpacity);
    paint::fillPath(painter, paint::capsule(r), withOpacity(ink, FC::fillOpacity));
    paintRowContent(painter, r.adjusted(FC::sidePadding, 0, -FC::sidePadding, 0), chipPieces(text(), ink), FC::spacing, ctx);
}

}  // namespace pennrook::ui

#include "moc_FilterChip.cpp"

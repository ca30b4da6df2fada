/*
 * Paints a title with an optional symbol before it on a glass capsule. One helper builds the
 * pieces for both the size hint and the painting, so what is measured is what is drawn; the
 * setters ask for a new layout as well as a repaint because the width depends on both the symbol
 * and the title.
 */
#include "ui/controls/GlassCapsuleButton.h"

#include "ui/RowContent.h"
#include "ui/Theme.h"

#include <QtGui/QPainter>

#include <cmath>

namespace pennrook::ui {

namespace T = DesignTokens;
namespace GB = DesignTokens::glassButton;

namespace {

constexpr double disabledOpacity = 0.45;

QList<RowPiece> buttonPieces(const QString& symbol, const QString& title, const QColor& ink)
{
    QList<RowPiece> pieces;
    // Left out altogether when there is none, so the title is measured and centred without an
    // empty piece beside it.
    if (!symbol.isEmpty()) pieces.append({RowPiece::Kind::symbol, symbol, GB::fontSize, FontWeight::semibold, ink});
    pieces.append({RowPiece::Kind::text, title, GB::fontSize, FontWeight::semibold, ink, true});
    return pieces;
}

}  // namespace

GlassCapsuleButton::GlassCapsuleButton(const QString& title, const QString& systemImage, QWidget* parent)
    : KitButton(parent), m_systemImage(systemImage)
{
    setTitle(title);
    setFixedHeight(int(T::glass::capsuleHeight));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Has Qt repaint the button when the pointer enters or leaves, which the hover fill depends
    // on.
    setAttribute(Qt::WA_Hover);
    connect(&Theme::shared(), &Theme::metricsChanged, this, [this] { updateGeometry(); });
}

void GlassCapsuleButton::setSystemImage(const QString& systemImage)
{
    if (systemImage == m_systemImage) return;
    m_systemImage = systemImage;
    updateGeometry();
    update();
}

void GlassCapsuleButton::setTitle(const QString& title)
{
    setPlainText(title);
    setLabel(title);
    updateGeometry();
    update();
}

QSize GlassCapsuleButton::sizeHint() const
{
    const double content = rowContentWidth(buttonPieces(m_systemImage, text(), {}), GB::symbolSpacing);
    // No colour is needed to measure. The tiny subtraction stops a sum such as 120.0000001 from
    // rounding up to 121.
    return {int(std::ceil(content + 2 * GB::sidePadding - 1e-6)), int(T::glass::capsuleHeight)};
}

void GlassCapsuleButton::paintButton(QPainter& painter, const PaintContext& ctx)
{
    const QRectF r = shapeRect();
    // A button that cannot act stands faded, glass and content alike.
    if (!isEnabled()) painter.setOpacity(painter.opacity() * disabledOpacity);
    // Glass first, then the pressed or hover fill, then the content, so the fill tints the glass
    // without covering the title.
    paint::drawGlass(painter, r, r.height() / 2, ctx);
    if (isDown()) paint::fillPath(painter, paint::capsule(r), ctx.color(T::overlay07()));
    else if (isHovered()) paint::fillPath(painter, paint::capsule(r), ctx.color(T::hoverFill()));
    paintRowContent(painter, r.adjusted(GB::sidePadding, 0, -GB::sidePadding, 0),
                    buttonPieces(m_systemImage, text(), ctx.color(T::inkPrimary())), GB::symbolSpacing, ctx);
}

}  // namespace pennrook::ui

#include "moc_GlassCapsuleButton.cpp"

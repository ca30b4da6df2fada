/*
 * Paints a glass circle in which only the symbol turns: every paint asks the Spin for its angle,
 * and setSpinning does no more than switch that Spin on or off.
 */
#include "ui/controls/GlassSpinButton.h"

#include "ui/KitPainter.h"
#include "ui/Spin.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QtGui/QPainter>

namespace pennrook::ui {

namespace {

// One turn of a spinning symbol.
constexpr int kGlassSpinPeriodMs = 1000;

}  // namespace

// The base class keeps its symbol and size private, so this class holds its own copies for
// paintButton.
GlassSpinButton::GlassSpinButton(const QString& systemImage, const QString& label, double size, QWidget* parent)
    : GlassCircleButton(systemImage, label, size, parent), m_systemImage(systemImage), m_size(size),
      m_spin(new Spin(this, kGlassSpinPeriodMs))
{
}

void GlassSpinButton::setSpinning(bool spinning) { m_spin->setActive(spinning); }

bool GlassSpinButton::isSpinning() const { return m_spin->isActive(); }

void GlassSpinButton::paintButton(QPainter& painter, const PaintContext& ctx)
{
    namespace T = DesignTokens;
    const QRectF r = shapeRect();
    paint::drawGlass(painter, r, r.height() / 2, ctx);
    if (isDown()) paint::fillPath(painter, paint::capsule(r), ctx.color(T::overlay07()));
    else if (isHovered()) paint::fillPath(painter, paint::capsule(r), ctx.color(T::hoverFill()));
    const double angle = m_spin->angle();
    painter.save();
    // Turns about the circle's centre: the origin moves there, rotates and moves back. The glass
    // and tint are drawn before this and stay still.
    if (angle != 0) {
        painter.translate(r.center());
        painter.rotate(angle);
        painter.translate(-r.center());
    }
    paintSymbolForDirection(painter, r, m_systemImage, scaledSize(m_size * T::glass::circleSymbolScale), FontWeight::semibold,
                            ctx.color(T::inkPrimary()), ctx.direction);
    painter.restore();
}

}  // namespace pennrook::ui

#include "moc_GlassSpinButton.cpp"

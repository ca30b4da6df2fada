/*
 * Draws a short code centred on a rounded rectangle tinted with the code's own colour. The widget
 * holds a text, a colour and a look; its paint event resolves the colour for the current theme and
 * hands everything to a static painter, which works from its arguments alone and so needs no tile
 * widget.
 */
#include "ui/controls/CodeTile.h"

#include "ui/Theme.h"

#include <QtGui/QPainter>

namespace pennrook::ui {

CodeTileLook CodeTileLook::listRow(double side, FontWeight weight)
{
    // The values fill CodeTileLook by position, so reordering its fields would silently put sizes
    // in the wrong places.
    return {QSizeF(side, side), 9, 0.15, 2, 14.5, 11, 10, 0.2, weight};
}

CodeTileLook CodeTileLook::currency(bool compact)
{
    if (compact) return {QSizeF(32, 28), 8, 0.14, 2, 14.5, 11.5, 11.5, 0, FontWeight::regular};
    return {QSizeF(40, 34), 10, 0.14, 3, 15.5, 12.5, 12.5, 0, FontWeight::regular};
}

CodeTile::CodeTile(const QString& text, const AdaptiveColor& color, const CodeTileLook& look, QWidget* parent)
    : QWidget(parent), m_text(text), m_color(color), m_look(look)
{
    followTheme(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CodeTile::sizeHint() const { return m_look.size.toSize(); }

QFont CodeTile::codeFont(const CodeTileLook& look, const QString& text)
{
    // This counts UTF-16 units, so a character outside the basic plane counts as two. In listRow,
    // 2 units give size 14.5, 3 give 11 and 4 give 10.
    const auto length = text.size();
    QFont font = kitFont(length <= 2 ? look.shortSize : length == 3 ? look.threeSize : look.longSize, look.weight);
    if (length >= 3 && look.tracking != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, look.tracking);
    return font;
}

void CodeTile::paintTile(QPainter& painter, const QRectF& rect, const QString& text, const QColor& color,
                         const CodeTileLook& look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paint::fillPath(painter, paint::continuousRect(rect, look.radius), withOpacity(color, look.tintOpacity));
    paint::drawTextLine(painter, rect.adjusted(look.sidePadding, 0, -look.sidePadding, 0), text, codeFont(look, text),
                        color, Qt::AlignCenter, 0.6);
    painter.restore();
}

void CodeTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const PaintContext ctx = PaintContext::current(this);
    const QSizeF s = m_look.size;
    // The tile keeps its look's size in the middle of a larger widget: 32 wide in 40 starts at 4.
    paintTile(painter, QRectF(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), s), m_text,
              ctx.color(m_color), m_look);
}

}  // namespace pennrook::ui

#include "moc_CodeTile.cpp"

/*
 * Measures and paints a row of symbols, texts and pictures. Both steps take their widths from
 * naturalWidth(), so a row given the width that rowContentWidth() returns fits without shrinking
 * anything.
 */
#include "ui/RowContent.h"

#include "ui/Symbols.h"

#include <QtGui/QPainter>

namespace pennrook::ui {

double RowPiece::naturalWidth() const
{
    if (kind == Kind::symbol) return symbolBoxSize(scaledSize(size));
    if (kind == Kind::picture) return pictureSize.width();
    return paint::textWidth(kitFont(size, weight), content);
}

double rowContentWidth(const QList<RowPiece>& pieces, double spacing)
{
    double width = 0;
    for (const RowPiece& p : pieces) width += p.naturalWidth();
    return width + spacing * std::max<qsizetype>(0, pieces.size() - 1);
}

void paintRowContent(QPainter& painter, const QRectF& rect, const QList<RowPiece>& pieces, double spacing,
                     const PaintContext& ctx)
{
    const double natural = rowContentWidth(pieces, spacing);
    // With pieces 20 and 100 wide, a spacing of 6 and a rect 96 wide, the natural width is 126 and
    // the overflow 30: a yielding text gets 70 and starts at 26. The whole overflow comes off each
    // yielding piece, so at most one piece may yield; with none, the row runs past the rect.
    const double overflow = std::max(0.0, natural - rect.width());
    double x = 0;
    for (const RowPiece& p : pieces) {
        double w = p.naturalWidth();
        if (p.yields) w = std::max(0.0, w - overflow);
        QRectF box(rect.left() + x, rect.top(), w, rect.height());
        if (ctx.rightToLeft()) box.moveRight(rect.right() - x);
        if (p.kind == RowPiece::Kind::symbol) {
            paintSymbolForDirection(painter, box, p.content, scaledSize(p.size), p.weight, p.color, ctx.direction);
        } else if (p.kind == RowPiece::Kind::picture) {
            if (p.paintPicture) {
                const QRectF picture(box.left(), box.center().y() - p.pictureSize.height() / 2, w, p.pictureSize.height());
                painter.save();
                p.paintPicture(painter, picture);
                painter.restore();
            }
        } else
            paint::drawTextLine(painter, box, p.content, kitFont(p.size, p.weight), p.color,
                                Qt::AlignLeading | Qt::AlignVCenter, p.minimumScale);
        x += w + spacing;
    }
}

}  // namespace pennrook::ui

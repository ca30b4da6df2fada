/*
 * Turns model values into what a transaction form shows: colours, a masked name and a card face.
 * cardFacePiece wraps paintCardFace in a callback, so a card inside a row of pieces is drawn by
 * the same routine as one painted directly.
 */
#include "ui/page/TransactionFormParts.h"

#include "platform/SoftAssert.h"
#include "ui/page/services/CardServices.h"
#include "model/document/CreditLineOperations.h"
#include "ui/Accent.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/RowContent.h"
#include "ui/Typography.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>

namespace pennrook::features::transactions {

using ui::FontWeight;

ui::AdaptiveColor adaptive(const model::categories::AdaptiveHex& hex) { return ui::adaptiveHexColor(hex.light, hex.dark); }

ui::AdaptiveColor styleColor(const model::transactions::TransactionCategoryStyle& style)
{
    return style.color ? adaptive(*style.color) : ui::AccentStore::shared().color();
}

QString maskedLabel(const model::CreditLine& line)
{
    const QString name = model::displayName(line);
    // Missing and empty digits are treated alike, so the dots never stand without digits after
    // them.
    if (line.last4 && !line.last4->isEmpty()) return name + QStringLiteral(" \u2022\u2022") + *line.last4;
    return name;
}

void paintCardFace(QPainter& painter, const QRectF& rect, const model::CreditLine& line, const ui::PaintContext& ctx,
                   const CardServices* cards)
{
    // The cards area draws its faces (the program does not start without it).
    PENNROOK_ASSERT(cards, return);
    const double corner = rect.width() * ui::DesignTokens::card::cornerRatio;
    const QPainterPath clip = ui::paint::continuousRect(rect, corner);
    // In bands: the face's fill through its rounded clip runs to more spans than Qt keeps on the
    // painting thread, even for a thumbnail.
    ui::paint::paintInBands(painter, rect, [&] {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // Intersecting keeps a clip that is already on the painter; replacing it would let the
        // face paint outside that area.
        painter.setClipPath(clip, Qt::IntersectClip);
        cards->paintFace(painter, rect, line, ctx);
        painter.restore();
    });
    // The edge comes after the face and outside its saved clip, so the artwork can't cover it.
    ui::paint::strokeInside(painter, rect, corner, ctx.color(ui::DesignTokens::cardEdge()), 1);
}

ui::RowPiece cardFacePiece(const model::CreditLine& line, double width, const ui::PaintContext& ctx,
                           const CardServices* cards)
{
    ui::RowPiece face;
    face.kind = ui::RowPiece::Kind::picture;
    face.pictureSize = QSizeF(width, width / ui::DesignTokens::card::aspect);
    // The callback can run after this function has returned, so it holds its own copies of the
    // line and the context. Of the services it holds only the pointer.
    face.paintPicture = [line, ctx, cards](QPainter& painter, const QRectF& rect) {
        paintCardFace(painter, rect, line, ctx, cards);
    };
    return face;
}

}  // namespace pennrook::features::transactions

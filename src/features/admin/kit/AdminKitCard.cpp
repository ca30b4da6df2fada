/*
 * Fills a widget's whole rectangle with the card surface colour in continuous corners, either for
 * a widget passed in or as the card's own paint event; the colour is resolved for that widget on
 * each paint, so none is stored.
 */
#include "features/admin/kit/AdminKitCard.h"

#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"

#include <QtGui/QPainter>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;

void paintAdminCardSurface(QPainter& painter, const QWidget& card, double radius)
{
    ui::paint::fillPath(painter, ui::paint::continuousRect(QRectF(card.rect()), radius),
                        ui::PaintContext::current(&card).color(T::cardSurface()));
}

void AdminCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    p.setPen(Qt::NoPen);
    p.setBrush(ctx.color(T::cardSurface()));
    p.drawPath(ui::paint::continuousRect(QRectF(rect()), T::surfaceCard::radius));
}

}  // namespace pennrook::features::admin

#include "moc_AdminKitCard.cpp"

/*
 * Draws a round badge that tells whose record a row is, the partner's or the user's. The
 * constructor settles owner, letter and label once, and painting only reads them, while colours
 * are looked up on each paint so they follow the current theme. A different owner needs a new
 * badge.
 */
#include "features/transactions/TxOwnerAvatar.h"

#include "currency/Currency.h"
#include "currency/ForeignMoney.h"
#include "currency/FxContext.h"
#include "ui/page/TransactionFormParts.h"
#include "model/document/CreditLineOperations.h"
#include "model/categories/CategoryLabels.h"
#include "model/transactions/TransactionDetail.h"
#include "model/transactions/TransactionTexts.h"
#include "ui/PlainText.h"
#include "ui/RowContent.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/GlassControls.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntrySheet.h"
#include "ui/layout/KitLayouts.h"
#include "ui/layout/RetiredItems.h"
#include "locale/Localize.h"
#include "locale/NumberText.h"

#include <QtGui/QActionGroup>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <cmath>


namespace pennrook::features::transactions {

namespace T = ui::DesignTokens;
using ui::FontWeight;
using ui::RowPiece;
using locale::localize;

// A record without an owner id counts as the user's own. With a partner id of 7, only an owner id
// of 7 gives the partner's badge; 9 or no id gives the user's.
TxOwnerAvatar::TxOwnerAvatar(const model::SyncPartnerRef& partner, std::optional<qint64> ownerAccountId,
                             const QString& youInitial, double size, QWidget* parent)
    : QWidget(parent), m_partners(ownerAccountId && *ownerAccountId == partner.id), m_size(size)
{
    if (m_partners)
        m_letter = model::transactions::partnerInitial(partner.username);
    else
        m_letter = youInitial;
    const QString label = m_partners ? partner.username : localize(u"spending.ownerYou");
    setAccessibleName(label);
    ui::setPlainToolTip(this, label);
    setFixedSize(sizeHint());
    ui::followTheme(this);
}

// Rounded up so that a fractional size is not cut off: 22.5 asks for 23 pixels.
QSize TxOwnerAvatar::sizeHint() const { return {int(std::ceil(m_size)), int(std::ceil(m_size))}; }

void TxOwnerAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    const QRectF r(0, 0, m_size, m_size);
    const QColor fill = m_partners ? ctx.color(T::chartPalette().at(4)) : ctx.color(T::chipFill());
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(r);
    QPen ring(ctx.color(T::cardSurface()), 2);
    painter.setPen(ring);
    painter.setBrush(Qt::NoBrush);
    // The pen is 2 wide and centred on its path, so moving the path in by 1 keeps the whole ring
    // inside the circle.
    painter.drawEllipse(r.adjusted(1, 1, -1, -1));
    const QFont font = ui::kitFontExact(m_size * 0.5, FontWeight::bold);
    // The partner's letter is white in every theme, since it sits on a palette colour and not on
    // the tile colour.
    ui::paint::drawTextLine(painter, r, m_letter, font, m_partners ? QColor(Qt::white) : ctx.color(T::inkPrimary()),
                            Qt::AlignCenter);
}

}  // namespace pennrook::features::transactions

#include "moc_TxOwnerAvatar.cpp"

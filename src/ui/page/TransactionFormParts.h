#pragma once

#include "model/document/CreditLine.h"
#include "model/categories/CategoryStyle.h"
#include "model/transactions/TransactionDetail.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"

#include <QtCore/QRectF>
#include <QtCore/QString>

class QPainter;

namespace pennrook::ui {
struct RowPiece;
}
namespace pennrook::features {
class CardServices;
}

// What the building blocks of the transaction forms share: colours of category styles, the flowing
// rows' height and the card face. The blocks themselves (the card picture, the category chooser, the
// card and currency tokens, the amount rows, the warning line and the owner badge) have files of
// their own; they hold no document data, and each takes its values from its form and reports
// choices back.
namespace pennrook::features::transactions {

ui::AdaptiveColor adaptive(const model::categories::AdaptiveHex& hex);
// A category style's colour; a style without one takes the accent of the moment.
ui::AdaptiveColor styleColor(const model::transactions::TransactionCategoryStyle& style);

// A flow of tokens or chips that a column may give its one-line height: a flowing row's minimum
// is otherwise its height with every item on a line of its own, which a box layout then reserves.
template <class Flow>
Flow* relaxed(Flow* flow)
{
    flow->setMinimumHeight(1);
    return flow;
}

// "BCA Gold ••1234": the display name, and the last digits when the line has them.
QString maskedLabel(const model::CreditLine& line);

// Draws a line's card face as a thumbnail (its artwork through the card area's `cards`, else its
// theme colour and bank), rounded like a card (corners at the card's ratio of `rect`'s width) and
// edged with a hairline, so that a black card shows on a dark tile. The services live as long as
// the program; without them nothing is drawn.
void paintCardFace(QPainter& painter, const QRectF& rect, const model::CreditLine& line, const ui::PaintContext& ctx,
                   const CardServices* cards);
// The card face `width` wide at the card's proportions, as the leading piece of a token.
ui::RowPiece cardFacePiece(const model::CreditLine& line, double width, const ui::PaintContext& ctx,
                           const CardServices* cards);

}  // namespace pennrook::features::transactions

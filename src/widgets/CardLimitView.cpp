/*
 * Paints the remaining-limit widget in its three sizes, or a message when there is nothing to
 * show. The entry point draws the chrome, prepares the snapshot for display, orders the cards with
 * the chosen one first, sets the link and passes all this to the painter of the shown size. Each
 * painter works down the widget with a running `y`, while footers are placed up from the bottom
 * edge. Percentages and their colours come from one shared calculation, and the two larger sizes
 * share the card stack. No state is held between paints apart from a constant symbol name.
 */
#include "widgets/CardLimitView.h"

#include "ui/KitPainter.h"
#include "widgets/WidgetTexts.h"
#include "widgets/WidgetViews.h"

#include <QtGui/QPainterPath>

#include <cmath>

namespace pennrook::widgets {

namespace {

using ui::FontWeight;
using Snapshot = shared::WidgetSnapshot;

// Built once on first use; the static lifetime is what makes returning a reference valid.
const QString& cardLimitSymbol()
{
    static const QString s = QStringLiteral("creditcard.fill");
    return s;
}

QString cardLimitText(const char* key, QStringView lang)
{
    return widgetText(QString::fromLatin1(key), lang);
}

// Falls back to the bank's name, so a card without a product name still has a label on its face.
QString cardFaceName(const Snapshot::Card& card) { return card.productName.isEmpty() ? card.bankName : card.productName; }

// `textKey` and `titleKey` are keys looked up in `lang`, not finished text; the remaining-limit
// label is the same for both messages.
void drawCardLimitMessage(WidgetCanvas& canvas, const QRectF& content, const char* textKey, const char* titleKey,
                          QStringView lang, const WAccent& accent)
{
    drawMessage(canvas, content,
                {cardLimitSymbol(), cardLimitText(textKey, lang), cardLimitText("remainingLimit", lang),
                 cardLimitText(titleKey, lang), false, accent});
}

// `content` already has the margins taken off. The card's face, label and amount run down from the
// top, and the last row hangs from the bottom.
void drawSmallCardLimit(WidgetCanvas& canvas, const QRectF& content, const Snapshot::Card& card, const Snapshot& shown)
{
    const QColor white(Qt::white);
    const QRectF tile(content.left(), content.top(), content.width(), 52);
    drawCardArtTile(canvas, tile, card, 9, Qt::AlignTop | Qt::AlignHCenter);
    // The name and last digits are written over the tile just for a card without an image of its
    // own.
    if (!card.hasImage) {
        canvas.text(QRectF(tile.left() + 10, tile.top() + 8, tile.width() - 20, 14), cardFaceName(card),
                    widgetFont(10.5, FontWeight::bold), white);
        if (card.last4 && !card.last4->isEmpty()) {
            QColor dim = white;
            dim.setAlphaF(0.8f);
            canvas.text(QRectF(tile.left() + 10, tile.bottom() - 7 - 13, tile.width() - 20, 13),
                        QStringLiteral("•• ") + *card.last4, widgetFont(9.5, FontWeight::semibold, 1), dim);
        }
    }
    const QFont labelFont = widgetFont(11.5);
    double y = tile.bottom() + 9;
    canvas.text(QRectF(content.left(), y, content.width(), widgetLineHeight(labelFont)),
                cardLimitText("remaining", shown.lang), labelFont, canvas.color(WidgetPalette::secondaryInk()));
    y += widgetLineHeight(labelFont) + 1;
    drawAmount(canvas, QRectF(content.left(), y, content.width(), widgetLineHeight(amountFont(21, FontWeight::bold))),
               card.remaining, shown, 21, FontWeight::bold, false, canvas.color(WidgetPalette::ink()));
    // The note takes the place of the usage row, and returning here keeps the meter and
    // percentage, which would give away how far the limit is used, from being drawn.
    if (shown.isHidden) {
        const double h = privacyNoteHeight(content.width(), shown.lang);
        drawPrivacyNote(canvas, QRectF(content.left(), content.bottom() - h, content.width(), h), shown.lang,
                        canvas.color(WidgetPalette::secondaryInk()));
        return;
    }
    const CardUsage usage = cardUsage(card.limit, card.remaining, shown);
    const QFont usageFont = widgetFont(11);
    // Measured before the meter is laid out: the text keeps its full width and the meter takes
    // what is left after a gap of 7. With content 130 wide and text 50 wide, the meter gets 73;
    // the lower bound of 0 prevents a negative width when the text is long.
    const double textWidth = std::ceil(widgetTextWidth(usageFont, usage.text));
    const double rowHeight = widgetLineHeight(usageFont);
    const double rowTop = content.bottom() - rowHeight;
    const double meterWidth = std::max(0.0, content.width() - textWidth - 7);
    drawMeter(canvas, QRectF(content.left(), rowTop + (rowHeight - 5) / 2, meterWidth, 5), usage.fraction,
              canvas.color(usage.color), canvas.color(WidgetPalette::fillLine()));
    canvas.text(QRectF(content.right() - textWidth, rowTop, textWidth + 1, rowHeight), usage.text, usageFont,
                canvas.color(WidgetPalette::secondaryInk()));
}

// Sums up all cards together, from the snapshot's totals. Both callers skip it when amounts are
// hidden, a check that is not repeated here.
void drawTotalUsagePill(WidgetCanvas& canvas, QPointF topLeft, const Snapshot& shown, double size)
{
    const CardUsage usage = cardUsage(shown.totalLimit, shown.totalRemaining, shown);
    drawPill(canvas, topLeft, usage.text, {}, canvas.color(usage.color), size);
}

// Takes the whole widget rectangle along with the margins, because the text column follows the
// margins while the stack keeps its own distance of 14 from the right and top edges.
void drawMediumCardLimit(WidgetCanvas& canvas, const QRectF& widget, const QMarginsF& margins,
                         const QList<Snapshot::Card>& cards, const Snapshot& shown)
{
    const QRectF column(widget.left() + margins.left(), widget.top() + margins.top(), 140,
                        widget.height() - margins.top() - margins.bottom());
    double y = column.top();
    y += drawHeader(canvas, column.topLeft(), column.width(), cardLimitSymbol(),
                    cardLimitText("remainingLimit", shown.lang), false, accentOf(shown));
    y += 8;
    const double amountHeight = widgetLineHeight(amountFont(24, FontWeight::bold));
    drawAmount(canvas, QRectF(column.left(), y, column.width(), amountHeight), shown.totalRemaining, shown, 24,
               FontWeight::bold, false, canvas.color(WidgetPalette::ink()));
    y += amountHeight;
    if (!shown.isHidden) drawTotalUsagePill(canvas, QPointF(column.left(), y + 7), shown, 11.5);
    const QFont countFont = widgetFont(11.5);
    const double countHeight = widgetLineHeight(countFont);
    // Counts every card in the snapshot, not just the faces drawn: with five cards the stack shows
    // three and the text still says five.
    canvas.text(QRectF(column.left(), column.bottom() - countHeight, column.width(), countHeight),
                cardCountText(int(shown.cards.size()), shown.lang), countFont,
                canvas.color(WidgetPalette::secondaryInk()));

    const CardStackStyle style{96, 34, 10.5, 10};
    // The chosen card is first in `cards`, so it survives the cut; `mid` simply returns fewer when
    // there are fewer than three.
    const QList<Snapshot::Card> stacked = cards.mid(0, 3);
    const QRectF stack(widget.right() - 14 - 152, widget.top() + 14, 152, cardStackHeight(stacked.size(), style));
    drawCardStack(canvas, stack, stacked, shown, style);
}

// The amount is measured first and set against the right edge, and the label gets the remaining
// width less a gap of 8, never below 0.
void drawFigureRow(WidgetCanvas& canvas, const QRectF& row, const QString& label, double value, const Snapshot& shown)
{
    const QFont labelFont = widgetFont(13);
    const double amount = std::ceil(amountWidth(value, shown, 13, FontWeight::semibold, false)) + 1;
    canvas.text(QRectF(row.left(), row.top(), std::max(0.0, row.width() - amount - 8), row.height()), label,
                labelFont, canvas.color(WidgetPalette::secondaryInk()));
    drawAmount(canvas, QRectF(row.right() - amount, row.top(), amount, row.height()), value, shown, 13,
               FontWeight::semibold, false, canvas.color(WidgetPalette::ink()), Qt::AlignRight | Qt::AlignVCenter);
}

void drawLargeCardLimit(WidgetCanvas& canvas, const QRectF& widget, const QMarginsF& margins,
                        const QList<Snapshot::Card>& cards, const Snapshot& shown)
{
    const QRectF column(widget.left() + margins.left(), widget.top() + margins.top(),
                        widget.width() - 2 * margins.left(), widget.height() - margins.top());
    double y = column.top();
    y += drawHeader(canvas, column.topLeft(), column.width(), cardLimitSymbol(),
                    cardLimitText("remainingLimit", shown.lang), false, accentOf(shown));
    y += 8;
    const double amountHeight = widgetLineHeight(amountFont(30, FontWeight::bold));
    // Rounded up with one unit to spare, because the pill is placed right after this width; capped
    // at the column so a very long amount cannot run past it.
    const double amount = std::min(column.width(), std::ceil(amountWidth(shown.totalRemaining, shown, 30,
                                                                         FontWeight::bold, false)) + 1);
    drawAmount(canvas, QRectF(column.left(), y, amount, amountHeight), shown.totalRemaining, shown, 30,
               FontWeight::bold, false, canvas.color(WidgetPalette::ink()));
    if (!shown.isHidden)
        drawTotalUsagePill(canvas, QPointF(column.left() + amount + 8, y + (amountHeight - 20.5) / 2), shown, 12);
    y += amountHeight + 12;
    // A filled rectangle one unit high serves as the dividing line.
    canvas.fill([&] {
        QPainterPath p;
        p.addRect(QRectF(column.left(), y, column.width(), 1));
        return p;
    }(), canvas.color(WidgetPalette::fillTrack()));
    y += 1 + 10;
    const double rowHeight = widgetLineHeight(widgetFont(13));
    drawFigureRow(canvas, QRectF(column.left(), y, column.width(), rowHeight), cardLimitText("totalLimit", shown.lang),
                  shown.totalLimit, shown);
    y += rowHeight + 5;
    // The used figure is derived here from the totals rather than read from the snapshot: a limit
    // of 1000 with 400 remaining gives 600.
    drawFigureRow(canvas, QRectF(column.left(), y, column.width(), rowHeight), cardLimitText("usedLabel", shown.lang),
                  shown.totalLimit - shown.totalRemaining, shown);
    y += rowHeight + 14;
    const CardStackStyle style{120, 36, 12, 12};
    const QList<Snapshot::Card> stacked = cards.mid(0, 5);
    drawCardStack(canvas, QRectF(column.left(), y, column.width(), cardStackHeight(stacked.size(), style)), stacked,
                  shown, style);
}

}  // namespace

// Remaining 25 of 100 gives 0.75, the accent colour and 75%. More remaining than the limit clamps
// to 0, and a negative remainder clamps to 1.
CardUsage cardUsage(double limit, double remaining, const Snapshot& snapshot)
{
    CardUsage usage;
    // A limit of zero or less skips the division and leaves the fraction at 0, shown as green and
    // 0%.
    if (limit > 0) usage.fraction = std::clamp(1 - remaining / limit, 0.0, 1.0);
    // `std::clamp` passes NaN through unchanged, so it has to be caught before the colour
    // comparisons and the rounding below.
    if (!std::isfinite(usage.fraction)) usage.fraction = 0;
    // Colours go by the unrounded fraction: 0.796 reads as 80% but still has the accent colour.
    if (usage.fraction >= 0.8) usage.color = WidgetPalette::red();
    else if (usage.fraction >= 0.5) usage.color = accentOf(snapshot).fill;
    else usage.color = WidgetPalette::green();
    usage.text = QString::number(std::llround(usage.fraction * 100)) + QStringLiteral("% ")
        + cardLimitText("used", snapshot.lang);
    return usage;
}

// One full face plus a step for each further card: three cards at height 96 and step 34 take 96 +
// 2 * 34 = 164. An empty list counts as a single face, not less.
double cardStackHeight(qsizetype cards, const CardStackStyle& style)
{
    return style.height + style.step * double(std::max<qsizetype>(cards - 1, 0));
}

void drawCardStack(WidgetCanvas& canvas, const QRectF& rect, const QList<Snapshot::Card>& cards,
                   const Snapshot& snapshot, const CardStackStyle& style)
{
    const QColor white(Qt::white);
    // Drawing order is stacking order: each later face covers the lower part of the one before,
    // leaving a strip `step` high. Name and pill must fit in that strip; at pill size 10.5 the
    // pill ends 6 + 19 = 25 below the face's top, within the step of 34.
    for (qsizetype i = 0; i < cards.size(); ++i) {
        const Snapshot::Card& card = cards[i];
        const QRectF face(rect.left(), rect.top() + style.step * double(i), rect.width(), style.height);
        // The shadow is shifted up so that it falls on the face behind; the first face has none
        // behind it and goes without.
        if (i > 0) canvas.shadow(ui::paint::continuousRect(face, style.corner), 0.28, 4, {0, -1});
        drawCardArtTile(canvas, face, card, style.corner, Qt::AlignTop | Qt::AlignHCenter);
        const QFont pillFont = amountFont(style.pillSize, FontWeight::semibold);
        // Measured with the same size, weight and flag as the drawing below, so the capsule fits
        // its amount. The padding of 0.7 times the size on each side is taken off again when the
        // amount is drawn, bar one unit of slack on the right.
        const double pillText = std::ceil(widgetTextWidth(pillFont, amountText(card.remaining, snapshot, false)));
        const QSizeF pill(pillText + 2 * style.pillSize * 0.7, style.pillSize + 8.5);
        const QRectF pillRect(face.right() - 7 - pill.width(), face.top() + 6, pill.width(), pill.height());
        if (!card.hasImage)
            canvas.text(QRectF(face.left() + 10, face.top() + 9, std::max(0.0, face.width() - 90),
                               widgetLineHeight(widgetFont(style.pillSize, FontWeight::bold))),
                        cardFaceName(card), widgetFont(style.pillSize, FontWeight::bold), white);
        canvas.fillCapsule(pillRect, QColor(0, 0, 0, 140));
        drawAmount(canvas, pillRect.adjusted(style.pillSize * 0.7, 0, -style.pillSize * 0.7 + 1, 0), card.remaining,
                   snapshot, style.pillSize, FontWeight::semibold, false, white);
    }
}

void drawCardLimitWidget(WidgetCanvas& canvas, const CardEntry& entry, const WidgetEnvironment& env)
{
    // The size comes from the same shown family that the switch below goes by, so the layout and
    // the rectangle match.
    const QRectF widget(QPointF(0, 0), familySize(env.shownFamily()));
    const QMarginsF margins = env.margins();
    drawChrome(canvas, widget, env, false, canvas.color(WidgetPalette::background()));
    if (!entry.snapshot) {
        canvas.link(widget, widgetPageLink(QStringLiteral("cards")));
        // Language and accent are otherwise taken from the snapshot; without one, an empty
        // language and the built-in accent stand in.
        drawCardLimitMessage(canvas, widget.marginsRemoved(margins), "signIn", "openPennrook", QStringView(),
                             WAccent::builtIn());
        return;
    }
    // Everything below draws from this prepared copy and not from the entry's snapshot, so the
    // hiding of amounts applies alike to totals, cards and usage. Going back to the entry's own
    // cards would bypass it.
    const Snapshot shown = displaySnapshot(*entry.snapshot, env.privacyRedacted);
    const QList<Snapshot::Card> cards = orderedCards(shown, entry.cardId);
    // Must come before the switch, since the small size takes `cards.first()`, which needs a
    // non-empty list.
    if (cards.isEmpty()) {
        canvas.link(widget, widgetPageLink(QStringLiteral("cards")));
        drawCardLimitMessage(canvas, widget.marginsRemoved(margins), "noCards", "addCard", shown.lang, accentOf(shown));
        return;
    }
    switch (env.shownFamily()) {
    case WidgetFamily::large:
        canvas.link(widget, widgetPageLink(QStringLiteral("cards")));
        drawLargeCardLimit(canvas, widget, margins, cards, shown);
        return;
    case WidgetFamily::medium:
        canvas.link(widget, widgetPageLink(QStringLiteral("cards")));
        drawMediumCardLimit(canvas, widget, margins, cards, shown);
        return;
    case WidgetFamily::small:
        // The small size is about a single card and links to that card; the other sizes link to
        // the cards page. If the stored id matches no card, this is the snapshot's first one.
        canvas.link(widget, widgetCardLink(cards.first().id));
        drawSmallCardLimit(canvas, widget.marginsRemoved(margins), cards.first(), shown);
        return;
    }
}

}  // namespace pennrook::widgets

/*
 * Draws the widget for dues still to pay, from a snapshot and the entry's date. drawDueWidget is
 * the entry point: it takes a display copy of the snapshot, has upcomingDues pair the dues with
 * their day counts, and picks a message, the small layout or the stack of cards. Drawing runs from
 * back to front, chrome first, since later shapes cover earlier ones. No state is kept between
 * calls, and a font size used for measuring must match the one used for drawing.
 */
#include "widgets/DueWidgetView.h"

#include "shared/WidgetContainer.h"
#include "shared/WidgetDays.h"
#include "ui/KitPainter.h"
#include "widgets/WidgetColors.h"
#include "widgets/WidgetTexts.h"
#include "widgets/WidgetViews.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace pennrook::widgets {

namespace {

using ui::FontWeight;
using Snapshot = shared::WidgetSnapshot;

constexpr double kDueCardHeight = 66;
// Smaller than the card height, so a later card covers the lower 20 units of the one before it.
// With three cards the last one ends 10 + 2 * 46 + 66 = 168 below the widget's top.
constexpr double kDueCardStep = 46;

QString dueWidgetText(const char* key, QStringView lang)
{
    return widgetText(QString::fromLatin1(key), lang);
}

QColor dueOpacity(QColor c, double opacity)
{
    // Scales the alpha already there instead of replacing it: 0.5 at an opacity of 0.85 becomes
    // 0.425.
    c.setAlphaF(float(c.alphaF() * opacity));
    return c;
}

// Callers use this to right-align a pill before drawing it, and drawDayPill takes its box from
// here too, so the two agree. At size 11 the padding is 7.15 on either side and the height is 18.
QSizeF dayPillSize(const QString& text, double size)
{
    return {std::ceil(widgetTextWidth(widgetFont(size, FontWeight::semibold), text) + 2 * size * 0.65), size + 7};
}

void drawDayPill(WidgetCanvas& canvas, QPointF topLeft, const QString& text, double size, const QColor& color)
{
    const QRectF rect(topLeft, dayPillSize(text, size));
    canvas.fillCapsule(rect, QColor(0, 0, 0, 71));
    // The right inset is one unit less than the left, which leaves the text box slightly wider
    // than the measured text.
    canvas.text(rect.adjusted(size * 0.65, 0, -size * 0.65 + 1, 0), text, widgetFont(size, FontWeight::semibold), color,
                Qt::AlignHCenter | Qt::AlignVCenter);
}

void drawDueMessage(WidgetCanvas& canvas, const QRectF& content, const char* textKey, const char* titleKey,
                    bool titleIsStatus, QStringView lang, const WAccent& accent)
{
    drawMessage(canvas, content,
                {QStringLiteral("calendar.badge.clock"), dueWidgetText(textKey, lang), dueWidgetText("nextDue", lang),
                 dueWidgetText(titleKey, lang), titleIsStatus, accent});
}

// Puts the tile and the countdown pill at the top and stacks the text upward from the bottom edge,
// so spare height gathers in the middle. The ink comes from the caller because the face behind it
// may not be shown.
void drawSmallDue(WidgetCanvas& canvas, const QRectF& content, const UpcomingDue& next, const Snapshot& shown,
                  const QColor& ink)
{
    const Snapshot::Due& due = next.due;
    drawDueTile(canvas, content.topLeft(), due, 30);
    const QString countdown = dueDayText(next.days, shown.lang);
    const QSizeF pill = dayPillSize(countdown, 11);
    drawDayPill(canvas, QPointF(content.right() - pill.width(), content.top()), countdown, 11, ink);

    const QFont nameFont = widgetFont(13, FontWeight::semibold);
    const QFont smallFont = widgetFont(11);
    const double amountHeight = widgetLineHeight(amountFont(22, FontWeight::bold));
    // Laid out from the bottom up: the date line, the amount, the subtitle and the name.
    double y = content.bottom() - widgetLineHeight(smallFont);
    canvas.text(QRectF(content.left(), y, content.width(), widgetLineHeight(smallFont)),
                dueWidgetText("due", shown.lang) + u' ' + dueDateText(due.dueDate, shown.lang), smallFont,
                dueOpacity(ink, 0.85), Qt::AlignLeft | Qt::AlignVCenter, 0.85);
    y -= 1 + amountHeight;
    drawAmount(canvas, QRectF(content.left(), y, content.width(), amountHeight), due.amount, shown, 22, FontWeight::bold,
               false, ink);
    y -= 6;
    // Without a subtitle nothing is subtracted here, and the name moves down to sit 6 units above
    // the amount.
    if (due.subtitle) {
        y -= widgetLineHeight(smallFont);
        canvas.text(QRectF(content.left(), y, content.width(), widgetLineHeight(smallFont)), *due.subtitle, smallFont,
                    dueOpacity(ink, 0.85));
        y -= 1;
    }
    y -= widgetLineHeight(nameFont);
    canvas.text(QRectF(content.left(), y, content.width(), widgetLineHeight(nameFont)), due.name, nameFont, ink);
}

void drawMediumDues(WidgetCanvas& canvas, const QRectF& widget, const QList<UpcomingDue>& dues, const Snapshot& shown)
{
    const QColor white(Qt::white);
    // mid stops at the end of the list, so one or two dues give one or two cards.
    const QList<UpcomingDue> shownDues = dues.mid(0, 3);
    for (qsizetype i = 0; i < shownDues.size(); ++i) {
        const Snapshot::Due& due = shownDues[i].due;
        const QRectF card(widget.left() + 10, widget.top() + 10 + kDueCardStep * double(i), widget.width() - 20,
                          kDueCardHeight);
        const QPainterPath shape = ui::paint::continuousRect(card, 14);
        // The first card has no card beneath it to cast a shadow on. For the others the shadow
        // comes before the fill, which then covers its inner part.
        if (i > 0) canvas.shadow(card, 0.30, 5, {0, -2});
        canvas.fill(shape, faceGradient(card, faceColors(due.face)));
        // A card lies over the one before it: a click on it never reaches the card beneath.
        canvas.link(card, due.cardId ? widgetCardLink(*due.cardId) : widgetPageLink(QStringLiteral("bills")));

        // The next card starts 46 below this one's top, so after the inset of 9 the content has 37
        // units before it would be covered.
        const QRectF row = card.adjusted(12, 9, -12, 0);
        drawDueTile(canvas, row.topLeft(), due, 28);
        const QString countdown = dueDayText(shownDues[i].days, shown.lang);
        const QSizeF pill = dayPillSize(countdown, 10);
        const double amountHeight = widgetLineHeight(amountFont(13.5, FontWeight::bold));
        const double amount =
            std::min(row.width() / 2, std::ceil(amountWidth(due.amount, shown, 13.5, FontWeight::bold, false)) + 1);
        // Amount and pill are stacked at the right edge, so the wider of them decides where the
        // name must end. In a row of 300 with a trailing width of 80, the name gets 300 - 80 - 6 -
        // 38 = 176.
        const double trailing = std::max(amount, pill.width());
        drawAmount(canvas, QRectF(row.right() - amount, row.top(), amount, amountHeight), due.amount, shown, 13.5,
                   FontWeight::bold, false, white, Qt::AlignRight | Qt::AlignVCenter);
        drawDayPill(canvas, QPointF(row.right() - pill.width(), row.top() + amountHeight + 3), countdown, 10, white);

        const QFont nameFont = widgetFont(13, FontWeight::semibold);
        const QFont subtitleFont = widgetFont(11);
        const double textLeft = row.left() + 28 + 10;
        const double textWidth = std::max(0.0, row.right() - trailing - 6 - textLeft);
        canvas.text(QRectF(textLeft, row.top(), textWidth, widgetLineHeight(nameFont)), due.name, nameFont, white);
        if (due.subtitle)
            canvas.text(QRectF(textLeft, row.top() + widgetLineHeight(nameFont), textWidth,
                               widgetLineHeight(subtitleFont)),
                        *due.subtitle, subtitleFont, dueOpacity(white, 0.85));
    }
}

}  // namespace

// Does not sort: drawDueWidget treats the first element as the next due, so the snapshot's own
// order decides which one that is.
QList<UpcomingDue> upcomingDues(const Snapshot& snapshot, const QDateTime& date)
{
    QList<UpcomingDue> out;
    for (const Snapshot::Due& due : snapshot.dues) {
        const std::optional<int> days = shared::daysUntilDay(due.dueDate, date);
        if (days) out.append({due, *days});
    }
    return out;
}

void drawDueTile(WidgetCanvas& canvas, QPointF topLeft, const Snapshot::Due& due, double size)
{
    const QRectF square(topLeft, QSizeF(size, size));
    if (due.brandId) {
        // The application writes no brand logos, so this is only ever a picture someone put there.
        const std::optional<QUrl> url = shared::brandPictureURL(*due.brandId);
        if (const auto logo = url ? loadCardImage(url->toLocalFile()) : std::nullopt) {
            if (QPainter* painter = canvas.painter()) {
                // Fits the whole logo into the tile without distortion: 200 by 100 in a tile of 28
                // becomes 28 by 14, centred with 7 units free above and below.
                const QSizeF fitted = QSizeF(logo->size()).scaled(square.size(), Qt::KeepAspectRatio);
                // The image goes straight to the painter rather than through a canvas call, so its
                // rectangle is passed through shownRect here.
                const QRectF target = canvas.shownRect(QRectF(square.center().x() - fitted.width() / 2,
                                                              square.center().y() - fitted.height() / 2,
                                                              fitted.width(), fitted.height()));
                painter->save();
                painter->setRenderHint(QPainter::SmoothPixmapTransform);
                painter->drawImage(target, *logo);
                painter->restore();
            }
            // Reached even when the canvas has no painter, so a loaded logo never falls through to
            // the symbol or the initial.
            return;
        }
    }
    const QColor wash(255, 255, 255, 46);
    if (due.symbol && !due.symbol->isEmpty()) {
        drawIconTile(canvas, topLeft, *due.symbol, Qt::white, wash, size, QStringLiteral("calendar"));
        return;
    }
    canvas.fillRounded(square, size * 0.3, wash);
    // at(0) must not be called on an empty string, so a due without a name gets a tile with no
    // letter.
    const QString initial = due.name.isEmpty() ? QString() : QString(due.name.at(0)).toUpper();
    canvas.text(square, initial, widgetFont(size * 0.46, FontWeight::bold), Qt::white, Qt::AlignCenter);
}

void drawDueWidget(WidgetCanvas& canvas, const QDateTime& date, const std::optional<Snapshot>& snapshot,
                   const WidgetEnvironment& env)
{
    const QRectF widget(QPointF(0, 0), familySize(env.shownFamily()));
    // Any family other than medium takes the small layout.
    const bool small = env.shownFamily() != WidgetFamily::medium;
    canvas.link(widget, widgetPageLink(QStringLiteral("bills")));
    const QRectF content = widget.marginsRemoved(env.margins());
    if (!snapshot) {
        drawChrome(canvas, widget, env, small, canvas.color(WidgetPalette::background()));
        drawDueMessage(canvas, content, "signIn", "openPennrook", false, QStringView(), WAccent::builtIn());
        return;
    }
    // Everything below reads this copy and not the original snapshot, so what displaySnapshot
    // changes for privacy holds for both layouts.
    const Snapshot shown = displaySnapshot(*snapshot, env.privacyRedacted);
    const QList<UpcomingDue> dues = upcomingDues(shown, date);
    if (dues.isEmpty()) {
        drawChrome(canvas, widget, env, small, canvas.color(WidgetPalette::background()));
        drawDueMessage(canvas, content, "nothingDue", "allClear", true, shown.lang, accentOf(shown));
        return;
    }
    if (small) {
        drawChrome(canvas, widget, env, true, faceGradient(widget, faceColors(dues.first().due.face)));
        // White suits the coloured face; when the background is not shown and this is no preview,
        // the palette's ink is used instead.
        const QColor ink = env.showsBackground || env.isPreview() ? QColor(Qt::white) : canvas.color(WidgetPalette::ink());
        drawSmallDue(canvas, content, dues.first(), shown, ink);
        return;
    }
    drawChrome(canvas, widget, env, false, canvas.color(WidgetPalette::background()));
    drawMediumDues(canvas, widget, dues, shown);
}

}  // namespace pennrook::widgets

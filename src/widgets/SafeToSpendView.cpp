/*
 * Draws the safe-to-spend widget: how much of a budget may still be spent per day, as an accent
 * tile, a ring tile or a medium layout. drawSafeToSpendWidget takes a display copy of the
 * snapshot, has safeToSpendFigures derive the numbers from the budget and the date, and shows a
 * message when there are none. The ring and the medium layout also ask safeToSpendPace to compare
 * spending with the time gone by, which picks a colour and, on the ring tile, a word. No state is
 * kept between calls, so the same snapshot and date must be used for the figures and the pace.
 */
#include "widgets/SafeToSpendView.h"

#include "model/budgets/DailyAllowance.h"
#include "shared/WidgetDays.h"
#include "ui/Symbols.h"
#include "widgets/WidgetTexts.h"
#include "widgets/WidgetViews.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPen>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pennrook::widgets {

namespace {

using ui::FontWeight;
using Snapshot = shared::WidgetSnapshot;

const QString& safeToSpendSymbol()
{
    static const QString s = QStringLiteral("gauge.with.needle");
    return s;
}

QString safeText(const char* key, QStringView lang) { return widgetText(QString::fromLatin1(key), lang); }

QColor safeOpacity(QColor c, double opacity)
{
    // Multiplies with the colour's own alpha, so a translucent ink becomes fainter still instead
    // of being reset.
    c.setAlphaF(float(c.alphaF() * opacity));
    return c;
}

// English and Indonesian have their suffix written here; any other language takes it from the
// widget texts.
QString perDaySuffix(const QString& lang)
{
    if (lang == u"en") return QStringLiteral("/ day");
    if (lang == u"id") return QStringLiteral("/ hari");
    return safeText("perDay", lang);
}

// Rounds to a whole number: 0.846 reads 85%, and 0.996 already reads 100%.
QString usedPercentText(double fraction) { return QString::number(std::llround(fraction * 100)) + u'%'; }

QString daysText(const SafeToSpendFigures& f, const QString& lang)
{
    // No days left means that the period ends today, which has its own wording rather than a count
    // of zero.
    if (f.daysLeft == 0) return safeText("lastDay", lang);
    return daysLeftText(f.daysLeft, lang);
}

// On the last day there is nothing to divide among, so the whole remainder is the allowance.
// Callers leave out the per-day suffix in that case.
double allowance(const SafeToSpendFigures& f) { return f.isLastDay ? f.left : f.perDay; }

// An amount followed by a smaller text on the same baseline; returns the row's height.
double drawAmountWithSuffix(WidgetCanvas& canvas, QPointF topLeft, double width, double value, const Snapshot& shown,
                            double amountSize, bool compact, const QColor& amountColor, const QString& suffix,
                            double suffixSize, const QColor& suffixColor, double spacing)
{
    const QFont big = amountFont(amountSize, FontWeight::bold);
    const QFont small = widgetFont(suffixSize);
    const double height = widgetLineHeight(big);
    // The suffix is measured first and keeps its full width; the amount has to fit in what
    // remains. With a width of 130, a suffix of 35 and a spacing of 4, the amount gets at most 91.
    const double suffixWidth = suffix.isEmpty() ? 0 : std::ceil(widgetTextWidth(small, suffix)) + 1;
    const double amountRoom = std::max(0.0, width - (suffix.isEmpty() ? 0 : suffixWidth + spacing));
    // A short amount takes its own width and no more, so the suffix follows it closely instead of
    // standing at the right edge.
    const double amount =
        std::min(amountRoom, std::ceil(amountWidth(value, shown, amountSize, FontWeight::bold, compact)) + 1);
    drawAmount(canvas, QRectF(topLeft.x(), topLeft.y(), amount, height), value, shown, amountSize, FontWeight::bold,
               compact, amountColor);
    if (!suffix.isEmpty()) {
        // Same baseline: the smaller text sits lower by the difference of the ascents.
        const double drop = QFontMetricsF(big).ascent() - QFontMetricsF(small).ascent();
        canvas.text(QRectF(topLeft.x() + amount + spacing, topLeft.y() + drop, suffixWidth, widgetLineHeight(small)),
                    suffix, small, suffixColor);
    }
    // The larger font sets the row's height, even though the suffix is placed lower within it.
    return height;
}

// Fills the tile in three blocks: the title at the top, the allowance with one line beneath it,
// and the usage meter with its texts at the bottom. Hidden figures replace the line with a privacy
// note and drop the usage block.
void drawAccentTile(WidgetCanvas& canvas, const QRectF& content, const Snapshot& shown, const Snapshot::Budget& budget,
                    const SafeToSpendFigures& f, const WAccent& accent, const WidgetEnvironment& env)
{
    // The accent's ink is made for the accent fill. When the background is not shown and this is
    // no preview, that fill is missing and the palette's ink is used.
    const QColor ink = env.showsBackground || env.isPreview() ? canvas.color(accent.ink) : canvas.color(WidgetPalette::ink());
    const QColor soft = safeOpacity(ink, 0.88);
    // Spending exactly the total does not count as over; the tile then shows 0 left.
    const bool over = budget.spent > budget.total;

    // Title.
    const QFont titleFont = widgetFont(11.5, FontWeight::medium);
    const double titleHeight = widgetLineHeight(titleFont);
    const double symbolBox = ui::symbolBoxSize(12);
    // The symbol's box and the text line differ in height, so half the difference centres one on
    // the other.
    canvas.symbol(QRectF(content.left(), content.top() + (titleHeight - symbolBox) / 2, symbolBox, symbolBox),
                  safeToSpendSymbol(), 12, FontWeight::semibold, ink);
    canvas.text(QRectF(content.left() + symbolBox + 6, content.top(), content.width() - symbolBox - 6, titleHeight),
                safeText("safeToSpend", shown.lang), titleFont, safeOpacity(ink, 0.92), Qt::AlignLeft | Qt::AlignVCenter,
                0.85);

    // Heights of the middle block and of the usage block, to share the two flexible gaps.
    const double allowanceHeight = widgetLineHeight(amountFont(24, FontWeight::bold));
    const QFont lineFont = widgetFont(12);
    // These sums must follow the offsets used for drawing below: 2 before the privacy note, or 1
    // before the line of text.
    const double remainderHeight =
        shown.isHidden ? 2 + privacyNoteHeight(content.width(), shown.lang) : 1 + widgetLineHeight(lineFont);
    const QFont usageFont = widgetFont(11);
    // The meter is 5 high, with 6 between it and the line of text. Hidden figures have no usage
    // block, so the space counts as free.
    const double usageHeight = shown.isHidden ? 0 : 5 + 6 + widgetLineHeight(usageFont);
    const double free = content.height() - titleHeight - allowanceHeight - remainderHeight - usageHeight;
    // Half the free height goes above the allowance; the other half appears by itself, because the
    // usage block hangs from the bottom edge. With 30 free the gap is 15, and it does not drop
    // below 4 when space is short.
    const double gap = std::max(4.0, free / 2);

    double y = content.top() + titleHeight + gap;
    // Switches to the compact form once the formatted figure has more than 8 characters, such as
    // 1,234.56 with a currency sign in front. The remainder shown on the last day keeps the full
    // form.
    const bool compactAllowance =
        !f.isLastDay && shown.money.format(f.perDay).size() > 8;
    drawAmountWithSuffix(canvas, QPointF(content.left(), y), content.width(), allowance(f), shown, 24, compactAllowance,
                         ink, f.isLastDay ? QString() : perDaySuffix(shown.lang), 12, soft, 4);
    y += allowanceHeight;
    if (shown.isHidden) {
        const double h = privacyNoteHeight(content.width(), shown.lang);
        drawPrivacyNote(canvas, QRectF(content.left(), y + 2, content.width(), h), shown.lang, soft);
        // Ends here because remainderHeight and usageHeight were worked out for a hidden tile
        // without the usage block.
        return;
    }
    y += 1;
    const double lineHeight = widgetLineHeight(lineFont);
    // The large figure already is the remainder on the last day, so the line explains it in words
    // instead of repeating the amount. An overspent budget goes to the other branch even on that
    // day.
    if (f.isLastDay && !over) {
        canvas.text(QRectF(content.left(), y, content.width(), lineHeight), safeText("leftForToday", shown.lang),
                    lineFont, soft);
    } else {
        // x moves right past the warning symbol and the amount, so the closing words start
        // wherever the parts before them end.
        double x = content.left();
        if (over) {
            const double box = ui::symbolBoxSize(11);
            canvas.symbol(QRectF(x, y + (lineHeight - box) / 2, box, box),
                          QStringLiteral("exclamationmark.circle.fill"), 11, FontWeight::regular, soft);
            x += box + 3;
        }
        // f.left is held at 0 when the budget is overspent, so the excess is worked out from the
        // budget itself: 560 spent of 500 shows 60.
        const double value = over ? budget.spent - budget.total : f.left;
        const bool compact = shown.money.format(value).size() > 10;
        const QFont valueFont = amountFont(12, FontWeight::regular);
        // Limited by the room from x to the right edge, which is smaller when the warning symbol
        // has been drawn.
        const double amount = std::min(content.right() - x, std::ceil(amountWidth(value, shown, 12, FontWeight::regular,
                                                                                 compact)) + 1);
        drawAmount(canvas, QRectF(x, y, amount, lineHeight), value, shown, 12, FontWeight::regular, compact, soft);
        x += amount + 3;
        Q_UNUSED(valueFont);
        canvas.text(QRectF(x, y, std::max(0.0, content.right() - x), lineHeight),
                    safeText(over ? "overBudget" : "left", shown.lang), lineFont, soft, Qt::AlignLeft | Qt::AlignVCenter,
                    0.85);
    }
    // Measured from the bottom edge, independent of y, so the block stays in place when the text
    // above changes.
    const double usageTop = content.bottom() - usageHeight;
    QColor track = ink;
    // Sets the alpha outright, so the track is the ink's colour at 26 % under the filled part.
    track.setAlphaF(0.26f);
    drawMeter(canvas, QRectF(content.left(), usageTop, content.width(), 5), f.usedFraction, ink, track);
    const double rowTop = usageTop + 5 + 6;
    const double rowHeight = widgetLineHeight(usageFont);
    const QString days = daysText(f, shown.lang);
    const QString used = usedPercentText(f.usedFraction) + u' ' + safeText("used", shown.lang);
    const double daysNatural = widgetTextWidth(usageFont, days);
    const double usedNatural = widgetTextWidth(usageFont, used);
    // The days text gets its natural width but at most half the row; the used text has the rest
    // less a gap of 4.
    double daysWidth = std::min(content.width() / 2, std::ceil(daysNatural) + 1);
    // Where the two do not fit side by side (longer words), each gives way in proportion to its
    // length and both shrink as far as the row needs (to 70 %), rather than one being cut.
    double scale = 0.85;
    if (const double total = usedNatural + daysNatural; usedNatural + 4 + daysWidth > content.width() && total > 0) {
        // In a row of 126 with natural widths of 100 and 70, the days text gets 122 * 70 / 170 =
        // 50.2 and the used text 71.8. The scale is 122 / 170 = 0.72, at which both texts just
        // fit.
        daysWidth = (content.width() - 4) * daysNatural / total;
        scale = std::clamp((content.width() - 4) / total, 0.7, 0.85);
    }
    canvas.text(QRectF(content.left(), rowTop, content.width() - daysWidth - 4, rowHeight), used, usageFont, soft,
                Qt::AlignLeft | Qt::AlignVCenter, scale);
    canvas.text(QRectF(content.right() - daysWidth, rowTop, daysWidth, rowHeight), days, usageFont, soft,
                Qt::AlignRight | Qt::AlignVCenter, scale);
}

// Has the ring and the percentage at the top and stacks caption, allowance and pace from the
// bottom edge. Hidden figures leave the ring empty and grey its symbol, so that neither the arc
// nor the colour gives the spending away.
void drawRingTile(WidgetCanvas& canvas, const QRectF& content, const Snapshot& shown, const Snapshot::Budget& budget,
                  const SafeToSpendFigures& f, const QDateTime& date)
{
    const SpendingPace pace = safeToSpendPace(budget, date);
    const QColor paceInk = canvas.color(paceColor(pace));
    // A stroke is centred on its path, so the path is pulled in by half the pen, 2.25. The ring's
    // outer edge is then 40 across and 1 unit inside the content's corner.
    const QRectF ring(content.left() + 1 + 2.25, content.top() + 1 + 2.25, 40 - 4.5, 40 - 4.5);
    QPainterPath circle;
    circle.addEllipse(ring);
    canvas.stroke(circle, QPen(canvas.color(WidgetPalette::fillLine()), 4.5, Qt::SolidLine, Qt::FlatCap));
    // Nothing is drawn for a share of zero, since the round caps would still leave a dot at the
    // top.
    if (!shown.isHidden && f.usedFraction > 0) {
        QPainterPath arc;
        arc.arcMoveTo(ring, 90);
        // Starts at the top and runs clockwise, which is the negative direction in Qt: a share of
        // 0.25 sweeps -90 degrees and ends at the right. usedFraction is at most 1, so the arc
        // does not lap itself.
        arc.arcTo(ring, 90, -360 * f.usedFraction);
        canvas.stroke(arc, QPen(paceInk, 4.5, Qt::SolidLine, Qt::RoundCap));
    }
    const double box = ui::symbolBoxSize(14);
    canvas.symbol(QRectF(ring.center().x() - box / 2, ring.center().y() - box / 2, box, box), safeToSpendSymbol(), 14,
                  FontWeight::semibold, shown.isHidden ? canvas.color(WidgetPalette::secondaryInk()) : paceInk);
    if (!shown.isHidden) {
        const QFont percentFont = widgetFont(20, FontWeight::bold);
        canvas.text(QRectF(content.left() + 46, content.top(), content.width() - 46, 42), usedPercentText(f.usedFraction),
                    percentFont, canvas.color(WidgetPalette::ink()), Qt::AlignRight | Qt::AlignTop);
    }

    const QFont captionFont = widgetFont(11.5);
    const double captionHeight = widgetLineHeight(captionFont);
    const double allowanceHeight = widgetLineHeight(amountFont(21, FontWeight::bold));
    // A gap of 7 plus the pill's height, 11.5 + 8.5, makes 27. A hidden tile has no pace row, and
    // the allowance moves down into its place.
    const double paceHeight = shown.isHidden ? 0 : 7 + 11.5 + 8.5;
    double y = content.bottom() - paceHeight - allowanceHeight - 2 - captionHeight;
    canvas.text(QRectF(content.left(), y, content.width(), captionHeight), safeText("safeToSpend", shown.lang),
                captionFont, canvas.color(WidgetPalette::secondaryInk()));
    y += captionHeight + 2;
    drawAmountWithSuffix(canvas, QPointF(content.left(), y), content.width(), allowance(f), shown, 21, false,
                         canvas.color(WidgetPalette::ink()), f.isLastDay ? QString() : perDaySuffix(shown.lang), 11.5,
                         canvas.color(WidgetPalette::secondaryInk()), 3);
    y += allowanceHeight;
    if (shown.isHidden) return;
    y += 7;
    // The key comes back as a QString while safeText wants a char pointer. The temporary byte
    // array lives until the end of the full expression, so the pointer is valid during the call
    // but must not be kept.
    const QSizeF pill = drawPill(canvas, QPointF(content.left(), y), safeText(paceTextKey(pace).toLatin1().constData(),
                                                                             shown.lang),
                                 {}, paceInk, 11.5);
    // Starts after the pill's real width, which changes with the language, and shrinks to nothing
    // rather than going negative.
    canvas.text(QRectF(content.left() + pill.width() + 6, y, std::max(0.0, content.width() - pill.width() - 6),
                       pill.height()),
                daysText(f, shown.lang), widgetFont(11.5), canvas.color(WidgetPalette::secondaryInk()),
                Qt::AlignLeft | Qt::AlignVCenter, 0.8);
}

// Two rows of fixed height: the gauge with its figures above, two tiles below. Together they take
// 68 + 10 + 48 = 126 units of the content's height.
void drawMediumSafeToSpend(WidgetCanvas& canvas, const QRectF& content, const Snapshot& shown,
                           const Snapshot::Budget& budget, const SafeToSpendFigures& f, const QDateTime& date,
                           const WAccent& accent)
{
    const SpendingPace pace = safeToSpendPace(budget, date);
    const QColor ink = canvas.color(WidgetPalette::ink());
    const QColor muted = canvas.color(WidgetPalette::secondaryInk());
    // Top row: the gauge and the figures.
    const QRectF top(content.left(), content.top(), content.width(), 68);
    // The gauge is 62 high in a row of 68, so the offset of 3 centres it.
    const QRectF gauge(top.left(), top.top() + 3, 104, 62);
    // A hidden budget passes 0, for which the gauge draws its bare track and does not use the pace
    // colour.
    SpentGauge::draw(canvas, gauge, shown.isHidden ? 0 : f.usedFraction, canvas.color(paceColor(pace)));
    const QFont percentFont = widgetFont(19, FontWeight::bold);
    const QFont spentFont = widgetFont(10);
    const double spentHeight = widgetLineHeight(spentFont);
    const double percentHeight = widgetLineHeight(percentFont);
    // The two texts sit at the gauge's lower edge, inside the opening of the half circle.
    canvas.text(QRectF(gauge.left(), gauge.bottom() - spentHeight - percentHeight, gauge.width(), percentHeight),
                shown.isHidden ? QStringLiteral("–") : usedPercentText(f.usedFraction), percentFont, ink,
                Qt::AlignHCenter | Qt::AlignVCenter);
    canvas.text(QRectF(gauge.left(), gauge.bottom() - spentHeight, gauge.width(), spentHeight),
                safeText("spent", shown.lang), spentFont, muted, Qt::AlignHCenter | Qt::AlignVCenter);

    const double x = gauge.right() + 16;
    const double width = content.right() - x;
    const QFont smallFont = widgetFont(12);
    const double smallHeight = widgetLineHeight(smallFont);
    const double leftHeight = widgetLineHeight(amountFont(22, FontWeight::bold));
    // Adds up the three lines and the two gaps of 1, then starts half of that above the row's
    // centre.
    double y = top.center().y() - (smallHeight + 1 + leftHeight + 1 + smallHeight) / 2;
    canvas.text(QRectF(x, y, width, smallHeight), safeText("leftToSpend", shown.lang), smallFont, muted);
    y += smallHeight + 1;
    // f.left does not go below 0, so an overspent budget reads as zero here.
    drawAmount(canvas, QRectF(x, y, width, leftHeight), f.left, shown, 22, FontWeight::bold, false, ink);
    y += leftHeight + 1;
    const QString of = safeText("of", shown.lang);
    // The word's width depends on the language, so it is measured to let the total follow it
    // directly.
    const double ofWidth = std::ceil(widgetTextWidth(smallFont, of)) + 1;
    canvas.text(QRectF(x, y, ofWidth, smallHeight), of, smallFont, muted);
    drawAmount(canvas, QRectF(x + ofWidth + 3, y, std::max(0.0, width - ofWidth - 3), smallHeight), budget.total, shown,
               12, FontWeight::regular, false, muted);

    // Bottom row: the allowance tile and the days tile.
    const QRectF bottom(content.left(), top.bottom() + 10, content.width(), 48);
    // The days tile keeps a width of 92 and the allowance tile takes the rest less a gap of 8: a
    // content width of 300 gives it 200.
    const QRectF days(bottom.right() - 92, bottom.top(), 92, bottom.height());
    const QRectF allowanceTile(bottom.left(), bottom.top(), bottom.width() - 92 - 8, bottom.height());
    canvas.fillRounded(allowanceTile, 14, canvas.color(accent.fill));
    const QColor tileInk = canvas.color(accent.ink);
    const QFont captionFont = widgetFont(11);
    const double captionHeight = widgetLineHeight(captionFont);
    const double figureHeight = widgetLineHeight(amountFont(17, FontWeight::bold));
    // Both tiles use this top edge and the same line heights, so their captions and figures line
    // up.
    const double blockTop = bottom.center().y() - (captionHeight + 1 + figureHeight) / 2;
    const QRectF inner = allowanceTile.adjusted(12, 0, -12, 0);
    canvas.text(QRectF(inner.left(), blockTop, inner.width(), captionHeight), safeText("safeToSpend", shown.lang),
                captionFont, safeOpacity(tileInk, 0.9));
    drawAmountWithSuffix(canvas, QPointF(inner.left(), blockTop + captionHeight + 1), inner.width(), allowance(f), shown,
                         17, false, tileInk, f.isLastDay ? QString() : perDaySuffix(shown.lang), 11,
                         safeOpacity(tileInk, 0.9), 3);
    canvas.fillRounded(days, 14, canvas.color(WidgetPalette::fillSoft()));
    const QRectF daysInner = days.adjusted(12, 0, -12, 0);
    canvas.text(QRectF(daysInner.left(), blockTop, daysInner.width(), captionHeight), safeText("daysLeft", shown.lang),
                captionFont, muted, Qt::AlignHCenter | Qt::AlignVCenter, 0.8);
    // Shows the plain count, so the last day reads 0 here, whereas the other layouts use words
    // through daysText.
    canvas.text(QRectF(daysInner.left(), blockTop + captionHeight + 1, daysInner.width(), figureHeight),
                QString::number(f.daysLeft), widgetFont(17, FontWeight::bold), ink, Qt::AlignHCenter | Qt::AlignVCenter);
}

}  // namespace

// The inverse of safeToSpendStyleFromRawValue: a style added to one needs its string in the other
// as well, or it will not survive the round trip.
QString safeToSpendStyleRawValue(SafeToSpendStyle style)
{
    return style == SafeToSpendStyle::ring ? QStringLiteral("ring") : QStringLiteral("accent");
}

std::optional<SafeToSpendStyle> safeToSpendStyleFromRawValue(const QString& raw)
{
    if (raw == u"accent") return SafeToSpendStyle::accent;
    if (raw == u"ring") return SafeToSpendStyle::ring;
    // The comparison is exact and case-sensitive. An unknown string gives no style, and the caller
    // has to choose one.
    return std::nullopt;
}

QString safeToSpendStyleDisplayName(SafeToSpendStyle style)
{
    // These names are fixed English and do not go through the widget texts, unlike the words drawn
    // on the widget.
    return style == SafeToSpendStyle::ring ? QStringLiteral("Budget Ring") : QStringLiteral("Accent Tile");
}

// Derives the numbers the layouts share. No result means that the period's end does not read or
// has passed; drawSafeToSpendWidget then shows the same message as for a missing budget.
std::optional<SafeToSpendFigures> safeToSpendFigures(const Snapshot::Budget& budget, const QDateTime& date)
{
    const std::optional<int> d = shared::daysUntilDay(budget.periodEnd, date);
    if (!d || *d < 0) return std::nullopt;
    SafeToSpendFigures f;
    // Overspending counts as nothing left, not as a negative amount. Code that needs the excess
    // must take it from the budget.
    f.left = budget.total - budget.spent > 0 ? budget.total - budget.spent : 0;
    f.isLastDay = *d == 0;
    // The application's budget page and menu-bar panel take the same figure.
    f.perDay = model::budgets::dailyAllowance(budget.total, budget.spent, *d).value_or(0);
    // Counts the days after today, so a period that ends today gives 0 and one that ends tomorrow
    // gives 1.
    f.daysLeft = *d;
    // Held between 0 and 1 for the meter, the ring and the gauge: 560 of 500 gives 1 and reads
    // 100%. A total of 0 or less gives 0 and avoids the division.
    f.usedFraction = budget.total > 0 ? std::clamp(budget.spent / budget.total, 0.0, 1.0) : 0;
    // clamp passes a NaN through because its comparisons are false, so that case is reset here.
    if (!std::isfinite(f.usedFraction)) f.usedFraction = 0;
    return f;
}

// Compares the share of the budget spent with the share of the period gone by, both in percent. Up
// to 5 points ahead of time is good, up to 20 is a warning, and beyond that it is critical.
SpendingPace safeToSpendPace(const Snapshot::Budget& budget, const QDateTime& date)
{
    if (budget.total <= 0) return SpendingPace::good;
    const double p = budget.spent / budget.total * 100;
    // A budget used up is critical however much of the period has passed, so this comes before any
    // look at the dates.
    if (p >= 100) return SpendingPace::critical;
    // Without dates to compare with, the spent share alone decides, and 90 % is where the warning
    // begins.
    const auto withoutStart = [p] { return p >= 90 ? SpendingPace::warning : SpendingPace::good; };
    if (!budget.periodStart) return withoutStart();
    const std::optional<int> b = shared::daysUntilDay(budget.periodEnd, date);
    // A start that does not read is taken as the entry's own day.
    const int startOffset = shared::daysUntilDay(*budget.periodStart, date).value_or(0);
    if (!b) return withoutStart();
    // Both offsets count from today, so their difference is the period's length and today drops
    // out. A start 9 days ago (-9) and an end in 20 days give 29.
    const int a = *b - startOffset;
    // Counts both the first and the last day: 30 in that example.
    const int n = a + 1;
    // Today counts as gone: 30 - 20 = 10 days.
    const int e = n - *b;
    // 10 of 30 days is 33.3 %. Having spent 38 % is then good, 50 % a warning and 60 % critical.
    // The divisor is at least 1, so an end that lies before the start cannot divide by zero.
    const double q = double(e) / double(std::max(n, 1)) * 100;
    const double delta = p - q;
    if (delta > 20) return SpendingPace::critical;
    if (delta <= 5) return SpendingPace::good;
    return SpendingPace::warning;
}

QString paceTextKey(SpendingPace pace)
{
    switch (pace) {
    case SpendingPace::good: return QStringLiteral("paceGood");
    case SpendingPace::warning: return QStringLiteral("paceWarning");
    case SpendingPace::critical: return QStringLiteral("paceCritical");
    }
    // Follows a switch that covers the named values; it gives a result for a value outside them,
    // the same as for good.
    return QStringLiteral("paceGood");
}

// Goes hand in hand with paceTextKey: a new pace needs a case in both, or its word and colour will
// not match.
const ui::AdaptiveColor& paceColor(SpendingPace pace)
{
    switch (pace) {
    case SpendingPace::good: return WidgetPalette::green();
    case SpendingPace::warning: return WidgetPalette::amber();
    case SpendingPace::critical: return WidgetPalette::red();
    }
    return WidgetPalette::green();
}

namespace SpentGauge {

// Lays a half circle into the box with room for the pen of 9, half of which lies outside the path.
// A box of 104 by 62 gives the centre (52, 57.5) and the radius 52 - 4.5 = 47.5, so the stroke
// touches both sides and the round ends stay above the lower edge.
Geometry geometry(QSizeF size)
{
    return {QPointF(size.width() * 0.5, size.height() - 4.5), std::min(size.height(), size.width() * 0.5) - 4.5};
}

QPainterPath arcPath(QPointF center, double radius)
{
    // From the left end over the top to the right end (Qt counts angles anticlockwise, y up).
    const QRectF box(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path;
    path.arcMoveTo(box, 180);
    path.arcTo(box, 180, -180);
    return path;
}

void draw(WidgetCanvas& canvas, const QRectF& rect, double fraction, const QColor& color)
{
    const Geometry g = geometry(rect.size());
    // geometry works from the box's own corner, so the rectangle's position is added here.
    const QPointF center = rect.topLeft() + g.center;
    canvas.stroke(arcPath(center, g.radius),
                  QPen(canvas.color(WidgetPalette::fillLine()), 9, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    // Written as a negated comparison so that a NaN stops here too, along with zero and negative
    // shares.
    if (!(fraction > 0)) return;
    const double f = std::min(fraction, 1.0);
    const QRectF box(center.x() - g.radius, center.y() - g.radius, 2 * g.radius, 2 * g.radius);
    QPainterPath filled;
    filled.arcMoveTo(box, 180);
    // Begins at the left end like the track and covers part of the same half circle: a share of
    // 0.25 sweeps 45 degrees.
    filled.arcTo(box, 180, -180 * f);
    canvas.stroke(filled, QPen(color, 9, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
}

}  // namespace SpentGauge

void drawSafeToSpendWidget(WidgetCanvas& canvas, const QDateTime& date, const std::optional<Snapshot>& snapshot,
                           SafeToSpendStyle style, const WidgetEnvironment& env)
{
    const QRectF widget(QPointF(0, 0), familySize(env.shownFamily()));
    const QRectF content = widget.marginsRemoved(env.margins());
    // Only the medium family has a layout of its own; the others get one of the two tiles.
    const bool medium = env.shownFamily() == WidgetFamily::medium;
    if (!snapshot) {
        drawChrome(canvas, widget, env, true, canvas.color(WidgetPalette::background()));
        canvas.link(widget, widgetPageLink(QStringLiteral("budget")));
        drawMessage(canvas, content,
                    {safeToSpendSymbol(), safeText("signIn", QStringView()), safeText("safeToSpend", QStringView()),
                     safeText("openPennrook", QStringView()), false, WAccent::builtIn()});
        return;
    }
    // The figures, the pace and the drawing are based on this copy rather than the original, so
    // they agree with each other and with its isHidden flag.
    const Snapshot shown = displaySnapshot(*snapshot, env.privacyRedacted);
    const WAccent accent = accentOf(shown);
    const std::optional<SafeToSpendFigures> figures =
        shown.budget ? safeToSpendFigures(*shown.budget, date) : std::nullopt;
    // Past this check shown.budget is set as well, because figures come from nothing else, so the
    // calls below may dereference both.
    if (!figures) {
        drawChrome(canvas, widget, env, true, canvas.color(WidgetPalette::background()));
        canvas.link(widget, widgetPageLink(QStringLiteral("budget")));
        drawMessage(canvas, content,
                    {safeToSpendSymbol(), safeText("noBudget", shown.lang), safeText("safeToSpend", shown.lang),
                     safeText("setBudget", shown.lang), false, accent});
        return;
    }
    // The medium layout ignores the style and keeps the plain background, since it paints the
    // accent on its allowance tile instead.
    const bool accentTile = !medium && style == SafeToSpendStyle::accent;
    // The chrome goes down before the layout because it paints the background the layout is drawn
    // on.
    drawChrome(canvas, widget, env, true,
               canvas.color(accentTile ? accent.fill : WidgetPalette::background()));
    canvas.link(widget, widgetPageLink(QStringLiteral("budget")));
    if (medium) drawMediumSafeToSpend(canvas, content, shown, *shown.budget, *figures, date, accent);
    else if (style == SafeToSpendStyle::ring) drawRingTile(canvas, content, shown, *shown.budget, *figures, date);
    else drawAccentTile(canvas, content, shown, *shown.budget, *figures, accent, env);
}

}  // namespace pennrook::widgets

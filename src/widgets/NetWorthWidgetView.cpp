/*
 * Draws the net-worth widget in three sizes, together with its trend chart. drawNetWorthWidget
 * first deals with the states that have no figures, then hands a display copy of the snapshot to
 * one of three layouts, which rely on its netWorth being set. The layouts place blocks from the
 * top with a running y and others upward from the bottom edge; in the large size the chart takes
 * what remains between. AreaChart turns the history into points, the points into paths and the
 * paths into fills and strokes, while monthLabelSlots works out the label boxes on its own. A
 * hidden snapshot gets a privacy note in place of the chart and the change.
 */
#include "widgets/NetWorthWidgetView.h"

#include "widgets/WidgetColors.h"
#include "widgets/WidgetTexts.h"
#include "widgets/WidgetViews.h"

#include <QtGui/QPen>

#include <cmath>

namespace pennrook::widgets {

namespace {

using ui::FontWeight;
using Snapshot = shared::WidgetSnapshot;

// The string is built on the first call and then shared, so returning a reference to it is valid
// for the life of the program.
const QString& netWorthSymbol()
{
    static const QString s = QStringLiteral("chart.line.uptrend.xyaxis");
    return s;
}

QString netWorthText(const char* key, QStringView lang)
{
    return widgetText(QString::fromLatin1(key), lang);
}

// The change and its comparison label; returns the row's height (0 when there is no change).
double drawNetWorthChangeRow(WidgetCanvas& canvas, QPointF topLeft, double width, const Snapshot& shown)
{
    // Requires netWorth to be set; drawNetWorthWidget checks that before it calls any layout.
    const Snapshot::NetWorth& nw = *shown.netWorth;
    if (!nw.changePercent) return 0;
    const QSizeF pill = drawChange(canvas, topLeft, *nw.changePercent, 1, true, 11.5);
    if (const auto label = netWorthComparisonText(nw, shown.lang)) {
        // The gap of 5 belongs to the pill and goes away with it. A pill 48 wide at x 16 puts the
        // label at 69; with an empty pill the label starts at 16.
        const double x = topLeft.x() + (pill.width() > 0 ? pill.width() + 5 : 0);
        canvas.text(QRectF(x, topLeft.y(), std::max(0.0, topLeft.x() + width - x), 11.5 + 8.5), *label,
                    widgetFont(11.5), canvas.color(WidgetPalette::secondaryInk()), Qt::AlignLeft | Qt::AlignVCenter,
                    0.8);
    }
    // The height is the same with or without a comparison label: 11.5 + 8.5 = 20, the value
    // drawLargeNetWorth uses to centre the row on its header.
    return 11.5 + 8.5;
}

// Measures what drawNetWorthChangeRow will draw, so that the large layout can right-align the row.
// Font size, gap and the arguments for the change must stay the same in both. A pill of 48 and a
// label measuring 60.2 give 48 + 5 + 61 + 1 = 115.
double netWorthChangeRowWidth(const Snapshot& shown)
{
    const Snapshot::NetWorth& nw = *shown.netWorth;
    if (!nw.changePercent) return 0;
    double width = 0;
    // When there is no change text the width stays 0, which also drops the gap before the label
    // below.
    if (const auto change = changeLabel(*nw.changePercent, 1, true)) width = pillSize(change->text, true, 11.5).width();
    if (const auto label = netWorthComparisonText(nw, shown.lang))
        width += (width > 0 ? 5 : 0) + std::ceil(widgetTextWidth(widgetFont(11.5), *label)) + 1;
    return width;
}

void drawMonthLabels(WidgetCanvas& canvas, const QRectF& row, const Snapshot& shown, bool narrow, double size)
{
    const auto& history = shown.netWorth->history;
    const QFont font = widgetFont(size);
    // The slots come back in history order, one for each point, so index i addresses both lists in
    // the loop below.
    const QList<MonthLabelSlot> slots = monthLabelSlots(row, history.size());
    // Narrow names ("J", "F", "M") read as months only in a row of them; a first month alone, under
    // the chart's one point, would be a stray letter, so it is written out as the large size does.
    const bool letters = narrow && history.size() > 1;
    for (qsizetype i = 0; i < slots.size(); ++i) {
        const QString label = letters ? formatMonthNarrow(history[i].month, shown.lang)
                                      : formatMonthAbbrev(history[i].month, shown.lang);
        canvas.text(slots[i].box, label, font, canvas.color(WidgetPalette::secondaryInk()),
                    slots[i].alignment | Qt::AlignVCenter, 0.8);
    }
}

// Draws a label on the left and its amount flush right on one line.
void drawAmountRow(WidgetCanvas& canvas, const QRectF& row, const QString& label, double value, const Snapshot& shown)
{
    // The amount is measured first and may take up to 60 % of the row; the label gets the rest
    // less a gap of 4. In a row of 150 the amount stops at 90, which leaves the label at least 56.
    const double amount = std::min(row.width() * 0.6, std::ceil(amountWidth(value, shown, 11.5, FontWeight::semibold,
                                                                            false)) + 1);
    canvas.text(QRectF(row.left(), row.top(), std::max(0.0, row.width() - amount - 4), row.height()), label,
                widgetFont(11.5), canvas.color(WidgetPalette::secondaryInk()));
    drawAmount(canvas, QRectF(row.right() - amount, row.top(), amount, row.height()), value, shown, 11.5,
               FontWeight::semibold, false, canvas.color(WidgetPalette::ink()), Qt::AlignRight | Qt::AlignVCenter);
}

// A negated total that reads as a plain zero when nothing is owed.
double owed(double liabilities) { return liabilities == 0 ? 0.0 : -liabilities; }

// The header, the amount and the change run down from the top, while the chart is a band along the
// bottom edge that ignores the content margins.
void drawSmallNetWorth(WidgetCanvas& canvas, const QRectF& widget, const QRectF& content, const Snapshot& shown,
                       const WAccent& accent)
{
    const Snapshot::NetWorth& nw = *shown.netWorth;
    // Drawn before the text so that the text lies over it where they meet. One point makes no
    // trend, so this size asks for at least two, unlike the medium and large layouts.
    if (!shown.isHidden && nw.history.size() >= 2)
        AreaChart::draw(canvas, QRectF(widget.left(), widget.bottom() - 54, widget.width(), 54), nw.history,
                        canvas.color(accent.fill), false, 12);
    double y = content.top();
    // drawHeader returns the height it used, which moves y to the header's lower edge.
    y += drawHeader(canvas, content.topLeft(), content.width(), netWorthSymbol(), netWorthText("netWorth", shown.lang),
                    true, accent);
    y += 9;
    const double amountHeight = widgetLineHeight(amountFont(21, FontWeight::bold));
    drawAmount(canvas, QRectF(content.left(), y, content.width(), amountHeight), nw.value, shown, 21, FontWeight::bold,
               false, canvas.color(WidgetPalette::ink()));
    y += amountHeight;
    if (!shown.isHidden) {
        drawNetWorthChangeRow(canvas, QPointF(content.left(), y + 6), content.width(), shown);
        return;
    }
    // The note's height depends on the width it is given, so it is measured first and then placed
    // to end at the content's bottom edge.
    const double note = privacyNoteHeight(content.width(), shown.lang);
    drawPrivacyNote(canvas, QRectF(content.left(), content.bottom() - note, content.width(), note), shown.lang,
                    canvas.color(WidgetPalette::secondaryInk()));
}

// Splits the content into a left column of fixed width for the figures and a right column for the
// chart with its labels. The right column takes whatever width is left, so a wider widget widens
// the chart alone.
void drawMediumNetWorth(WidgetCanvas& canvas, const QRectF& content, const Snapshot& shown, const WAccent& accent)
{
    const Snapshot::NetWorth& nw = *shown.netWorth;
    const QRectF left(content.left(), content.top(), 150, content.height());
    double y = left.top();
    y += drawHeader(canvas, left.topLeft(), left.width(), netWorthSymbol(), netWorthText("netWorth", shown.lang), false,
                    accent);
    y += 8;
    const double amountHeight = widgetLineHeight(amountFont(24, FontWeight::bold));
    drawAmount(canvas, QRectF(left.left(), y, left.width(), amountHeight), nw.value, shown, 24, FontWeight::bold, false,
               canvas.color(WidgetPalette::ink()));
    y += amountHeight;
    // The change is skipped when figures are hidden, but the two amount rows below are still
    // drawn; drawAmount receives the same snapshot and decides how a value appears.
    if (!shown.isHidden) drawNetWorthChangeRow(canvas, QPointF(left.left(), y + 6), left.width(), shown);
    const double rowHeight = widgetLineHeight(widgetFont(11.5));
    // The rows are placed from the column's bottom edge: liabilities last, assets one row height
    // and 3 units above. They do not move with the length of the blocks above. owed turns 0 into a
    // plain 0.0, because negating it would give a negative zero.
    drawAmountRow(canvas, QRectF(left.left(), left.bottom() - rowHeight, left.width(), rowHeight),
                  netWorthText("liabilities", shown.lang), owed(nw.liabilities), shown);
    drawAmountRow(canvas, QRectF(left.left(), left.bottom() - 2 * rowHeight - 3, left.width(), rowHeight),
                  netWorthText("assets", shown.lang), nw.assets, shown);

    // The gap between the columns is 14. A content width of 310 leaves 310 - 150 - 14 = 146 for
    // the chart.
    const QRectF right(left.right() + 14, content.top(), content.right() - left.right() - 14, content.height());
    if (shown.isHidden) {
        const double note = privacyNoteHeight(right.width(), shown.lang);
        drawPrivacyNote(canvas, QRectF(right.left(), right.bottom() - note, right.width(), note), shown.lang,
                        canvas.color(WidgetPalette::secondaryInk()));
        return;
    }
    const double labelHeight = widgetLineHeight(widgetFont(10.5));
    // Leaves room for the labels and a gap of 6. With a column 126 high and labels 13 high, the
    // chart gets 107.
    AreaChart::draw(canvas, QRectF(right.left(), right.top(), right.width(), right.height() - labelHeight - 6),
                    nw.history, canvas.color(accent.fill), false, 6);
    drawMonthLabels(canvas, QRectF(right.left(), right.bottom() - labelHeight, right.width(), labelHeight), shown, true,
                    10.5);
}

void drawBreakdownRow(WidgetCanvas& canvas, const QRectF& row, const QString& symbol, const ui::AdaptiveColor& color,
                      const QString& label, double value, const Snapshot& shown)
{
    QColor wash = canvas.color(color);
    // Makes the tile's background from the symbol's own colour at 16 % of its alpha, so the two
    // match in light and dark palettes.
    wash.setAlphaF(wash.alphaF() * 0.16f);
    drawIconTile(canvas, row.topLeft(), symbol, canvas.color(color), wash, 26, QStringLiteral("square.stack.3d.up"));
    // Half the row is the most an amount may take, so a long figure cannot push the label out
    // entirely.
    const double amount = std::min(row.width() / 2, std::ceil(amountWidth(value, shown, 13.5, FontWeight::semibold,
                                                                          false)) + 1);
    // The tile is 26 wide and is followed by a gap of 10.
    const double textLeft = row.left() + 26 + 10;
    canvas.text(QRectF(textLeft, row.top(), std::max(0.0, row.right() - amount - 6 - textLeft), row.height()), label,
                widgetFont(13.5), canvas.color(WidgetPalette::ink()), Qt::AlignLeft | Qt::AlignVCenter, 0.85);
    drawAmount(canvas, QRectF(row.right() - amount, row.top(), amount, row.height()), value, shown, 13.5,
               FontWeight::semibold, false, canvas.color(WidgetPalette::ink()), Qt::AlignRight | Qt::AlignVCenter);
}

// Works from both ends: header and amount from the top, the breakdown rows and the rule above them
// from the bottom. The chart or the privacy note gets the band in between, so an added row makes
// that band smaller.
void drawLargeNetWorth(WidgetCanvas& canvas, const QRectF& content, const Snapshot& shown, const WAccent& accent)
{
    const Snapshot::NetWorth& nw = *shown.netWorth;
    // One line of the breakdown. symbol and key point at string literals, so the struct owns
    // nothing and is cheap to copy.
    struct Row {
        const char* symbol;
        ui::AdaptiveColor color;
        const char* key;
        double value;
    };
    QList<Row> rows;
    // The split is shown when both parts are known; with one of them missing, a single row with
    // the total assets stands in, since half a split would not add up.
    if (nw.liquid && nw.nonLiquid) {
        rows.append({"drop.fill", WidgetPalette::emerald(), "liquidAssets", *nw.liquid});
        rows.append({"house.fill", WidgetPalette::pink(), "nonLiquidAssets", *nw.nonLiquid});
    } else {
        rows.append({"square.stack.3d.up.fill", WidgetPalette::emerald(), "assets", nw.assets});
    }
    rows.append({"creditcard.fill", WidgetPalette::red(), "liabilities", owed(nw.liabilities)});

    const bool withChange = !shown.isHidden && nw.changePercent;
    // The change row may use up to half the width. The same figure narrows the header and is
    // passed to the drawing call, so the two cannot run into each other.
    const double changeWidth = withChange ? std::min(content.width() / 2, netWorthChangeRowWidth(shown)) : 0;
    double y = content.top();
    drawHeader(canvas, content.topLeft(), content.width() - changeWidth - (withChange ? 6 : 0), netWorthSymbol(),
               netWorthText("netWorth", shown.lang), false, accent);
    // Centres the row, 20 high, on a header line taken as 22 high, which puts it 1 unit down. The
    // same 22 is added to y below instead of the header's returned height.
    if (withChange)
        drawNetWorthChangeRow(canvas, QPointF(content.right() - changeWidth, y + (22 - 20) / 2), changeWidth, shown);
    y += 22 + 8;
    const double amountHeight = widgetLineHeight(amountFont(32, FontWeight::bold));
    drawAmount(canvas, QRectF(content.left(), y, content.width(), amountHeight), nw.value, shown, 32, FontWeight::bold,
               false, canvas.color(WidgetPalette::ink()));
    y += amountHeight;

    // The rows are 26 high with 8 between them: three rows need 78 + 16 = 94, two need 60.
    const double breakdownHeight = double(rows.size()) * 26 + double(rows.size() - 1) * 8;
    // Leaves 10 units between the rule and the first row, plus 1 for the rule itself. With three
    // rows the rule starts 105 above the content's bottom edge.
    const double ruleTop = content.bottom() - breakdownHeight - 10 - 1;
    const double middleTop = y + 10;
    const double middleBottom = ruleTop - 10;
    if (shown.isHidden) {
        const double note = privacyNoteHeight(content.width(), shown.lang);
        // The top edge that centres the note: for a band from 100 to 200 and a note 30 high it is
        // 135, with 35 free on both sides.
        drawPrivacyNote(canvas,
                        QRectF(content.left(), (middleTop + middleBottom - note) / 2, content.width(), note),
                        shown.lang, canvas.color(WidgetPalette::secondaryInk()));
    } else {
        const double labelHeight = widgetLineHeight(widgetFont(11));
        // The height is held at 0 when the band is too small, and AreaChart::draw then returns
        // without painting.
        AreaChart::draw(canvas,
                        QRectF(content.left(), middleTop, content.width(),
                               std::max(0.0, middleBottom - middleTop - labelHeight - 6)),
                        nw.history, canvas.color(accent.fill), true, 8);
        drawMonthLabels(canvas, QRectF(content.left(), middleBottom - labelHeight, content.width(), labelHeight), shown,
                        false, 11);
    }
    // The rule is a filled rectangle and not a stroke, so it covers exactly the unit below ruleTop
    // that the row positions count on.
    canvas.fill(
        [&] {
            QPainterPath p;
            p.addRect(QRectF(content.left(), ruleTop, content.width(), 1));
            return p;
        }(),
        canvas.color(WidgetPalette::fillTrack()));
    // Undoes the subtraction made for ruleTop, so the last row ends at the content's bottom edge.
    double rowTop = ruleTop + 1 + 10;
    for (const Row& row : rows) {
        drawBreakdownRow(canvas, QRectF(content.left(), rowTop, content.width(), 26), QString::fromLatin1(row.symbol),
                         row.color, netWorthText(row.key, shown.lang), row.value, shown);
        rowTop += 26 + 8;
    }
}

}  // namespace

namespace AreaChart {

// Keeps the order of the points. A NaN must not get through: comparisons with it are false, which
// would spoil the search for the minimum and maximum in layoutPoints.
QList<double> finiteValues(const QList<Snapshot::NetWorth::Point>& points)
{
    QList<double> out;
    for (const auto& p : points)
        if (std::isfinite(p.value)) out.append(p.value);
    return out;
}

QList<QPointF> layoutPoints(const QList<double>& values, double width, double height, double endInset)
{
    QList<QPointF> out;
    const qsizetype n = values.size();
    // Must come before the minimum and maximum are read, since for an empty list both iterators
    // are the end iterator.
    if (n == 0) return out;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    const double minimum = *lo;
    const double maximum = *hi;
    const double top = 0.18 * height;
    const double bottom = 0.8 * height;
    const double usable = std::max(0.0, width - endInset);
    for (qsizetype i = 0; i < n; ++i) {
        // A single value goes to the trailing end, which also avoids a division by zero. With a
        // width of 106 and an inset of 6, three values land at 0, 50 and 100.
        const double x = n >= 2 ? usable * double(i) / double(n - 1) : usable;
        // y grows downward, so the share is flipped to put the largest value on top. At a height
        // of 100, the values 10, 20 and 30 give 80, 49 and 18. Equal values have no range to
        // divide by and run level at 49.
        const double y = minimum < maximum
            ? top + (bottom - top) * (1 - (values[i] - minimum) / (maximum - minimum))
            : (top + bottom) / 2;
        out.append({x, y});
    }
    return out;
}

// Three horizontal lines at 10, 50 and 90 % of the height. They are fixed and do not stand for
// particular values.
QPainterPath gridPath(QSizeF size)
{
    QPainterPath path;
    for (double f : {0.1, 0.5, 0.9}) {
        path.moveTo(0, f * size.height());
        path.lineTo(size.width(), f * size.height());
    }
    return path;
}

// Joins the points with a smooth curve that passes through each of them.
QPainterPath linePath(const QList<QPointF>& points)
{
    QPainterPath path;
    if (points.isEmpty()) return path;
    path.moveTo(points.first());
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QPointF prev = points[i - 1];
        const QPointF cur = points[i];
        // Both control points lie halfway across, one at the height of the start and one at that
        // of the end. The curve therefore leaves and arrives level and cannot rise above or fall
        // below its two values. From (0, 80) to (50, 18) the control points are (25, 80) and (25,
        // 18).
        const double mid = (prev.x() + cur.x()) / 2;
        path.cubicTo(QPointF(mid, prev.y()), QPointF(mid, cur.y()), cur);
    }
    return path;
}

QPainterPath areaPath(const QList<QPointF>& points, double height)
{
    QPainterPath path = linePath(points);
    if (points.isEmpty()) return path;
    // Goes down to the lower edge under the last point and back to the edge under the first;
    // closing the path adds the left side.
    path.lineTo(points.last().x(), height);
    path.lineTo(points.first().x(), height);
    path.closeSubpath();
    return path;
}

// Paints from back to front: grid, area, line, end dot. The paths are built around the origin and
// moved to the rectangle as they are drawn.
void draw(WidgetCanvas& canvas, const QRectF& rect, const QList<Snapshot::NetWorth::Point>& points,
          const QColor& accent, bool showsGrid, double endInset)
{
    if (rect.width() <= 0 || rect.height() <= 0) return;
    const QPointF origin = rect.topLeft();
    if (showsGrid) {
        QPen pen(canvas.color(WidgetPalette::fillTrack()), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        // Qt counts dashes in pen widths; with a pen of 1 this means 2 units drawn and 4 left out.
        pen.setDashPattern({2, 4});
        canvas.stroke(gridPath(rect.size()).translated(origin), pen);
    }
    const QList<QPointF> laid = layoutPoints(finiteValues(points), rect.width(), rect.height(), endInset);
    if (laid.size() >= 2) {
        // Spans the whole rectangle rather than the curve's own height, so the fade reaches zero
        // at the chart's lower edge whatever the values are. The coordinates are the canvas's,
        // matching the translated path.
        QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
        QColor topColor = accent;
        // Replaces any alpha the accent has rather than scaling it.
        topColor.setAlphaF(0.34f);
        QColor bottomColor = accent;
        bottomColor.setAlphaF(0);
        fill.setColorAt(0, topColor);
        fill.setColorAt(1, bottomColor);
        canvas.fill(areaPath(laid, rect.height()).translated(origin), fill);
        canvas.stroke(linePath(laid).translated(origin), QPen(accent, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    // Also runs for a single value, where the dot is all there is to see of the data.
    if (!laid.isEmpty()) {
        const QPointF end = laid.last() + origin;
        QPainterPath dot;
        dot.addEllipse(end, 3.75, 3.75);
        canvas.fill(dot, accent);
        // The ring is centred on the dot's edge, so it covers 1 unit of the dot and reaches 3.75 +
        // 1 = 4.75 from the centre. The insets of 6, 8 and 12 that the layouts pass keep that
        // within the chart's right edge.
        canvas.stroke(dot, QPen(canvas.color(WidgetPalette::background()), 2));
    }
}

}  // namespace AreaChart

QList<MonthLabelSlot> monthLabelSlots(const QRectF& row, qsizetype count)
{
    QList<MonthLabelSlot> slots;
    if (count < 1) return slots;
    // Six labels in a row of 300 get 50 each.
    const double slot = count > 1 ? row.width() / double(count) : row.width();
    const QRectF leading(row.left(), row.top(), slot, row.height());
    const QRectF trailing(row.right() - slot, row.top(), slot, row.height());
    // One month alone sits under its point, which the chart puts at the trailing end; a lone label
    // at the leading edge would name nothing above it.
    if (count == 1) return {{trailing, Qt::AlignRight}};
    for (qsizetype i = 0; i < count; ++i) {
        if (i == 0) {
            slots.append({leading, Qt::AlignLeft});
        } else if (i == count - 1) {
            slots.append({trailing, Qt::AlignRight});
        } else {
            // Centres are spread over count - 1 steps, as the chart spreads its points: with six
            // labels in 300 the second is centred at 60, in a box from 35 to 85. That overlaps the
            // first box, 0 to 50, but the first label is aligned left, away from the overlap.
            // count is at least 2 here, so the divisor is not zero.
            const double center = row.left() + row.width() * double(i) / double(count - 1);
            slots.append({QRectF(center - slot / 2, row.top(), slot, row.height()), Qt::AlignHCenter});
        }
    }
    return slots;
}

void drawNetWorthWidget(WidgetCanvas& canvas, const QDateTime& date, const std::optional<Snapshot>& snapshot,
                        const WidgetEnvironment& env)
{
    // The picture depends on the snapshot alone; the history carries its own months.
    Q_UNUSED(date);
    const QRectF widget(QPointF(0, 0), familySize(env.shownFamily()));
    // Chrome and link are the same in every state, so they are done once before the checks.
    drawChrome(canvas, widget, env, false, canvas.color(WidgetPalette::background()));
    canvas.link(widget, widgetPageLink(QStringLiteral("dashboard")));
    const QRectF content = widget.marginsRemoved(env.margins());
    if (!snapshot) {
        drawMessage(canvas, content,
                    {netWorthSymbol(), netWorthText("signIn", QStringView()), netWorthText("netWorth", QStringView()),
                     netWorthText("openPennrook", QStringView()), false, WAccent::builtIn()});
        return;
    }
    // The layouts get this copy and not the original, so they follow its isHidden flag and any
    // other change made for privacy.
    const Snapshot shown = displaySnapshot(*snapshot, env.privacyRedacted);
    const WAccent accent = accentOf(shown);
    // This check is what lets the layouts and their helpers dereference netWorth without testing
    // it again.
    if (!shown.netWorth) {
        drawMessage(canvas, content,
                    {netWorthSymbol(), netWorthText("noNetWorth", shown.lang), netWorthText("netWorth", shown.lang),
                     netWorthText("addAssets", shown.lang), false, accent});
        return;
    }
    switch (env.shownFamily()) {
    case WidgetFamily::small: drawSmallNetWorth(canvas, widget, content, shown, accent); return;
    case WidgetFamily::large: drawLargeNetWorth(canvas, content, shown, accent); return;
    case WidgetFamily::medium: drawMediumNetWorth(canvas, content, shown, accent); return;
    }
}

}  // namespace pennrook::widgets

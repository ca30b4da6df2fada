/*
 * Draws the monthly spending widget in its three sizes from one optional snapshot and a date taken
 * as now. drawSpendingWidget paints the chrome and link, settles the message cases, and only then
 * hands the snapshot, accent and local day of the month to the layout for the shown family. Those
 * layouts dereference the spending part unchecked, so they rely on that gate having run. Daily
 * amounts become square-root levels, as bars in the small size and as calendar squares in the
 * other two, and heatShadeIndex turns a level into one of four accent shades. When the snapshot is
 * hidden, each layout stops after the total and a privacy note.
 */
#include "widgets/SpendingWidgetView.h"

#include "ui/KitPainter.h"
#include "widgets/WidgetColors.h"
#include "widgets/WidgetTexts.h"
#include "widgets/WidgetViews.h"

#include <QtCore/QDate>
#include <QtGui/QPainterPath>
#include <QtGui/QPen>

#include <cmath>

namespace pennrook::widgets {

namespace {

using ui::FontWeight;
using Snapshot = shared::WidgetSnapshot;

const QString& spendingSymbol()
{
    static const QString s = QStringLiteral("cart.fill");
    return s;
}

QString spendingText(const char* key, QStringView lang)
{
    return widgetText(QString::fromLatin1(key), lang);
}

// The shade index runs from 0 to 3, so a list of any other length than four gets the muted fill
// instead of an index that might not exist.
QColor heatColor(const WidgetCanvas& canvas, const QList<ui::AdaptiveColor>& heat, double level)
{
    if (heat.size() != 4) return canvas.color(WidgetPalette::fillMuted());
    return canvas.color(heat[heatShadeIndex(level)]);
}

// Percent change against last month: 150 after 100 gives 50, 80 after 100 gives -20. It divides by
// last month's figure, so callers first check that this is above 0.
double spendingChange(const Snapshot::Spending& s) { return (s.spent - s.lastMonthSpent) / s.lastMonthSpent * 100; }

void drawSpendingChangeRow(WidgetCanvas& canvas, QPointF topLeft, double width, const Snapshot& shown)
{
    const Snapshot::Spending& s = *shown.spending;
    const QSizeF pill = drawChange(canvas, topLeft, spendingChange(s), 0, false, 11.5);
    if (const auto label = spendingComparisonText(s.month, shown.lang)) {
        // The label follows the pill after a gap of 5. A pill that took no width leaves no gap
        // either, and the label starts at the left edge.
        const double x = topLeft.x() + (pill.width() > 0 ? pill.width() + 5 : 0);
        canvas.text(QRectF(x, topLeft.y(), std::max(0.0, topLeft.x() + width - x), 11.5 + 8.5), *label,
                    widgetFont(11.5), canvas.color(WidgetPalette::secondaryInk()), Qt::AlignLeft | Qt::AlignVCenter,
                    0.8);
    }
}

// A category without a colour of its own takes the secondary ink, so its icon and wash still have
// something to be drawn with.
ui::AdaptiveColor categoryColor(const Snapshot::Spending& s)
{
    if (!s.topCategoryColor) return WidgetPalette::secondaryInk();
    return {rgbColor(parseHexColor(s.topCategoryColor->light)), rgbColor(parseHexColor(s.topCategoryColor->dark))};
}

void drawTopCategoryRow(WidgetCanvas& canvas, const QRectF& row, const Snapshot& shown, bool large)
{
    const Snapshot::Spending& s = *shown.spending;
    const double tile = large ? 28 : 26;
    const double spacing = large ? 10 : 8;
    const double amountSize = large ? 13.5 : 13;
    const QColor color = canvas.color(categoryColor(s));
    // The tile behind the icon is the category colour at 16 percent of its own alpha, so it
    // follows the light or dark variant already chosen for the icon.
    QColor wash = color;
    wash.setAlphaF(wash.alphaF() * 0.16f);
    drawIconTile(canvas, QPointF(row.left(), row.center().y() - tile / 2), s.topCategoryIcon.value_or(QStringLiteral("tag.fill")),
                 color, wash, tile);
    // The amount is measured first because the name gets what remains. Rounding up and adding 1
    // keeps the text from being cut by a fraction: a measured 41.3 reserves 43. The cap of half
    // the row leaves room for the name beside a very long amount.
    const double amount = std::min(row.width() / 2, std::ceil(amountWidth(s.topCategoryAmount, shown, amountSize,
                                                                          FontWeight::semibold, false)) + 1);
    drawAmount(canvas, QRectF(row.right() - amount, row.top(), amount, row.height()), s.topCategoryAmount, shown,
               amountSize, FontWeight::semibold, false, canvas.color(WidgetPalette::ink()),
               Qt::AlignRight | Qt::AlignVCenter);
    const double x = row.left() + tile + spacing;
    const double width = std::max(0.0, row.right() - amount - spacing - x);
    const QFont labelFont = widgetFont(large ? 11 : 10.5);
    const QFont nameFont = widgetFont(large ? 13.5 : 13, FontWeight::medium);
    const double labelHeight = widgetLineHeight(labelFont);
    const double nameHeight = widgetLineHeight(nameFont);
    // Name and label are centred in the row as one block, so both orders below start from the same
    // top.
    const double top = row.center().y() - (labelHeight + nameHeight) / 2;
    const QString label = spendingText("topCategory", shown.lang);
    const QString name = s.topCategory.value_or(QString());
    const QColor muted = canvas.color(WidgetPalette::secondaryInk());
    const QColor ink = canvas.color(WidgetPalette::ink());
    // The large row puts the category name above its label; the other puts the label first and
    // lets that line shrink to 0.8.
    if (large) {
        canvas.text(QRectF(x, top, width, nameHeight), name, nameFont, ink);
        canvas.text(QRectF(x, top + nameHeight, width, labelHeight), label, labelFont, muted);
    } else {
        canvas.text(QRectF(x, top, width, labelHeight), label, labelFont, muted, Qt::AlignLeft | Qt::AlignVCenter, 0.8);
        canvas.text(QRectF(x, top + labelHeight, width, nameHeight), name, nameFont, ink);
    }
}

QString monthTitle(const QString& month, const QString& lang)
{
    return QLocale(widgetLocale(lang)).toUpper(formatMonthAbbrev(month, lang));
}

// The title box is 14 high. Callers place the grid at 14 + 4 below the title's top, so a change
// here has to be made there too.
void drawMonthTitle(WidgetCanvas& canvas, QPointF topLeft, double width, const QString& month, const QString& lang,
                    const QColor& color)
{
    canvas.text(QRectF(topLeft, QSizeF(width, 14)), monthTitle(month, lang), widgetFont(9.5, FontWeight::bold, 0.5),
                color);
}

// Labels step by 15, which is the 12 cell plus the 3 gap that both callers pass to MonthHeatmap,
// so name i sits beside grid row i. The rows begin on Monday, and the names have to come in that
// order. Without exactly seven names nothing is drawn.
void drawWeekdayLabels(WidgetCanvas& canvas, QPointF topLeft, const QString& lang, bool shortNames, double size)
{
    const QStringList names = weekdaySymbols(lang, shortNames);
    if (names.size() != 7) return;
    const QFont font = widgetFont(size);
    // The widest name sets one width for the column, so that centred names line up with each
    // other.
    double width = 0;
    for (const QString& n : names) width = std::max(width, std::ceil(widgetTextWidth(font, n)) + 1);
    for (qsizetype i = 0; i < names.size(); ++i)
        canvas.text(QRectF(topLeft.x(), topLeft.y() + double(i) * 15, width, 12), names[i], font,
                    canvas.color(WidgetPalette::secondaryInk()), Qt::AlignHCenter | Qt::AlignVCenter);
}

// Uses local time like isCurrentSpendingMonth, so the day and the month it is checked against come
// from the same calendar date.
int dayOfMonth(const QDateTime& date) { return date.toLocalTime().date().day(); }

void drawSmallSpending(WidgetCanvas& canvas, const QRectF& content, const Snapshot& shown, const WAccent& accent,
                       int today)
{
    const Snapshot::Spending& s = *shown.spending;
    double y = content.top();
    y += drawHeader(canvas, content.topLeft(), content.width(), spendingSymbol(),
                    spendingText("spentThisMonth", shown.lang), true, accent);
    y += 9;
    const double amountHeight = widgetLineHeight(amountFont(21, FontWeight::bold));
    drawAmount(canvas, QRectF(content.left(), y, content.width(), amountHeight), s.spent, shown, 21, FontWeight::bold,
               false, canvas.color(WidgetPalette::ink()));
    y += amountHeight;
    // Hidden figures end the layout here, before the percentage and the bars, since the shape of
    // the bars alone would tell how the spending ran.
    if (shown.isHidden) {
        const double note = privacyNoteHeight(content.width(), shown.lang);
        drawPrivacyNote(canvas, QRectF(content.left(), content.bottom() - note, content.width(), note), shown.lang,
                        canvas.color(WidgetPalette::secondaryInk()));
        return;
    }
    if (s.lastMonthSpent > 0) drawSpendingChangeRow(canvas, QPointF(content.left(), y + 6), content.width(), shown);
    // The bars are anchored to the bottom edge while the rows above flow down from the top, so a
    // missing change row leaves space between them and does not move the bars.
    DailyBars::draw(canvas, QRectF(content.left(), content.bottom() - 30, content.width(), 30), s.daily, today,
                    accent.heat);
}

void drawMediumSpending(WidgetCanvas& canvas, const QRectF& content, const Snapshot& shown, const WAccent& accent,
                        int today)
{
    const Snapshot::Spending& s = *shown.spending;
    // Stays 0 for a hidden snapshot: no heatmap is drawn then, and the left column takes the full
    // width.
    double rightWidth = 0;
    const MonthHeatmap::MonthLayout month = MonthHeatmap::layout(s.month);
    const QSizeF grid = MonthHeatmap::size(month, 12, 3);
    const QStringList weekdays = weekdaySymbols(shown.lang, false);
    double labelWidth = 0;
    // Measured with the same font size and rounding as drawWeekdayLabels, so the reserved column
    // is as wide as the labels drawn into it. A five-week month takes 72 for the grid, and with
    // labels 9 wide the right side is 72 + 5 + 9 = 86.
    for (const QString& n : weekdays) labelWidth = std::max(labelWidth, std::ceil(widgetTextWidth(widgetFont(8.5), n)) + 1);
    if (!shown.isHidden) rightWidth = grid.width() + 5 + labelWidth;
    const QRectF left(content.left(), content.top(), content.width() - (rightWidth > 0 ? rightWidth + 16 : 0),
                      content.height());
    double y = left.top();
    y += drawHeader(canvas, left.topLeft(), left.width(), spendingSymbol(), spendingText("spentThisMonth", shown.lang),
                    false, accent);
    y += 8;
    const double amountHeight = widgetLineHeight(amountFont(24, FontWeight::bold));
    drawAmount(canvas, QRectF(left.left(), y, left.width(), amountHeight), s.spent, shown, 24, FontWeight::bold, false,
               canvas.color(WidgetPalette::ink()));
    y += amountHeight;
    if (shown.isHidden) {
        const double note = privacyNoteHeight(left.width(), shown.lang);
        drawPrivacyNote(canvas, QRectF(left.left(), left.bottom() - note, left.width(), note), shown.lang,
                        canvas.color(WidgetPalette::secondaryInk()));
        return;
    }
    // Last month at 0 would make the percentage a division by zero, so the row is left out.
    if (s.lastMonthSpent > 0) drawSpendingChangeRow(canvas, QPointF(left.left(), y + 6), left.width(), shown);
    if (s.topCategory) drawTopCategoryRow(canvas, QRectF(left.left(), left.bottom() - 32, left.width(), 32), shown, false);

    const double x = content.right() - rightWidth;
    drawMonthTitle(canvas, QPointF(x, content.top()), rightWidth, s.month, shown.lang, canvas.color(WidgetPalette::ink()));
    // The month's highest finite day is the full shade. With no positive day the scale stays 0,
    // which MonthHeatmap::level turns into level 0 for every square.
    double scale = 0;
    for (double d : s.daily)
        if (std::isfinite(d)) scale = std::max(scale, d);
    MonthHeatmap::draw(canvas, QPointF(x, content.top() + 14 + 4), s.month, s.daily, scale, today, accent.heat, 12, 3);
    drawWeekdayLabels(canvas, QPointF(x + grid.width() + 5, content.top() + 14 + 4), shown.lang, false, 8.5);
}

void drawLargeSpending(WidgetCanvas& canvas, const QRectF& content, const Snapshot& shown, const WAccent& accent,
                       int today)
{
    const Snapshot::Spending& s = *shown.spending;
    double y = content.top();
    y += drawHeader(canvas, content.topLeft(), content.width(), spendingSymbol(),
                    spendingText("spentThisMonth", shown.lang), false, accent);
    y += 8;
    const double amountHeight = widgetLineHeight(amountFont(32, FontWeight::bold));
    const double amount =
        std::min(content.width(), std::ceil(amountWidth(s.spent, shown, 32, FontWeight::bold, false)) + 1);
    drawAmount(canvas, QRectF(content.left(), y, amount, amountHeight), s.spent, shown, 32, FontWeight::bold, false,
               canvas.color(WidgetPalette::ink()));
    // The pill stands to the right of the total, centred on its line. Its height is taken as 20.5,
    // the font size of 12 plus the same 8.5 that the change row adds.
    if (!shown.isHidden && s.lastMonthSpent > 0)
        drawChange(canvas, QPointF(content.left() + amount + 8, y + (amountHeight - 20.5) / 2), spendingChange(s), 0,
                   false, 12);
    y += amountHeight;
    if (shown.isHidden) {
        const double note = privacyNoteHeight(content.width(), shown.lang);
        // Centres the note between the total and the bottom edge; the two margins of 10 cancel
        // out. With y at 60, the bottom at 300 and a note 40 high it starts at 160, and its middle
        // is at 180.
        drawPrivacyNote(canvas, QRectF(content.left(), (y + 10 + content.bottom() - 10 - note) / 2, content.width(), note),
                        shown.lang, canvas.color(WidgetPalette::secondaryInk()));
        return;
    }
    // Every month of the list on one shared scale, so equal days get equal shades in every grid.
    struct MonthColumn {
        QString month;
        QList<double> daily;
        bool current = false;
    };
    // Earlier months keep the order they come in and the current one is appended last, so it ends
    // up rightmost, next to the weekday labels.
    QList<MonthColumn> months;
    if (s.earlier)
        for (const auto& m : *s.earlier) months.append({m.month, m.daily, false});
    months.append({s.month, s.daily, true});
    double scale = 0;
    for (const MonthColumn& m : months)
        for (double d : m.daily)
            if (std::isfinite(d)) scale = std::max(scale, d);

    y += 14;
    double x = content.left();
    double gridHeight = 0;
    for (const MonthColumn& m : months) {
        const MonthHeatmap::MonthLayout laid = MonthHeatmap::layout(m.month);
        const QSizeF grid = MonthHeatmap::size(laid, 12, 3);
        drawMonthTitle(canvas, QPointF(x, y), std::max(grid.width(), 30.0), m.month, shown.lang,
                       canvas.color(m.current ? WidgetPalette::ink() : WidgetPalette::secondaryInk()));
        // Only the current month gets a value for today. Without one, a grid has no marker and no
        // outlined days, so an earlier month shows all its days as past.
        MonthHeatmap::draw(canvas, QPointF(x, y + 14 + 4), m.month, m.daily, scale,
                           m.current ? std::optional<int>(today) : std::nullopt, accent.heat, 12, 3);
        gridHeight = std::max(gridHeight, 14 + 4 + grid.height());
        // Columns differ in width with the number of weeks: 57 for four weeks, 87 for six. After
        // the loop x is already 7 past the last grid, where the labels go.
        x += grid.width() + 7;
    }
    drawWeekdayLabels(canvas, QPointF(x, y + 18), shown.lang, true, 9);
    y += gridHeight + 14;

    // The stats tile: today, the daily average and last month.
    const QRectF tile(content.left(), y, content.width(), 54);
    canvas.fillRounded(tile, 14, canvas.color(WidgetPalette::fillSoft()));
    // Days to average over: today's number, but no more than the list holds and at least 1, so an
    // empty list does not divide by zero. With 30 values on the 12th, a total of 300 gives an
    // average of 25.
    const int elapsed = std::max<int>(1, std::min<int>(int(s.daily.size()), today));
    // A list that does not reach today yet counts as nothing spent today.
    const double todayFigure = today >= 1 && s.daily.size() >= today ? s.daily[today - 1] : 0;
    const struct {
        const char* key;
        double value;
    } cells[] = {{"today", todayFigure}, {"average", s.spent / double(elapsed)}, {"lastMonth", s.lastMonthSpent}};
    // Two dividers of 1 are taken off before the split. A tile 302 wide gives cells of 100
    // starting at 0, 101 and 202, with dividers at 100 and 201.
    const double cellWidth = (tile.width() - 2) / 3;
    const QFont labelFont = widgetFont(11);
    const double labelHeight = widgetLineHeight(labelFont);
    const double figureHeight = widgetLineHeight(amountFont(13.5, FontWeight::semibold));
    const double blockTop = tile.center().y() - (labelHeight + 2 + figureHeight) / 2;
    for (int i = 0; i < 3; ++i) {
        const double cellLeft = tile.left() + double(i) * (cellWidth + 1);
        if (i > 0) {
            QPainterPath divider;
            divider.addRect(QRectF(cellLeft - 1, tile.top() + 10, 1, tile.height() - 20));
            canvas.fill(divider, canvas.color(WidgetPalette::fillTrack()));
        }
        const QRectF inner(cellLeft + 10, blockTop, cellWidth - 20, labelHeight + 2 + figureHeight);
        canvas.text(QRectF(inner.left(), inner.top(), inner.width(), labelHeight), spendingText(cells[i].key, shown.lang),
                    labelFont, canvas.color(WidgetPalette::secondaryInk()), Qt::AlignLeft | Qt::AlignVCenter, 0.85);
        drawAmount(canvas, QRectF(inner.left(), inner.top() + labelHeight + 2, inner.width(), figureHeight),
                   cells[i].value, shown, 13.5, FontWeight::semibold, false, canvas.color(WidgetPalette::ink()));
    }
    if (s.topCategory)
        drawTopCategoryRow(canvas, QRectF(content.left(), content.bottom() - 34, content.width(), 34), shown, true);
}

}  // namespace

// Splits levels into four equal bands whose upper bounds belong to the lower shade, which is what
// the small subtraction is for: 0.25 gives 0, 0.26 gives 1 and 1 gives 3. Level 0 floors to -1 and
// is clamped to 0.
int heatShadeIndex(double level) { return std::clamp(int(std::floor(4 * level - 0.0001)), 0, 3); }

namespace DailyBars {

// Places one bar per value, standing on the bottom edge and relative to a rect at the origin; draw
// moves them into place. Value i belongs to day i + 1.
QList<Bar> layout(const QList<double>& values, int today, QSizeF size)
{
    QList<Bar> out;
    if (values.isEmpty()) return out;
    double top = 0;
    for (double v : values)
        if (std::isfinite(v)) top = std::max(top, v);
    // Keeps the divisor at 1 or more, so a month without spending does not divide by zero and tiny
    // amounts do not fill the height.
    if (top <= 1) top = 1;
    const double n = double(values.size());
    // The gap is at most 1.5 and shrinks when the bars get crowded. For 30 values in a width of
    // 130 it is 1.5, which leaves bars about 2.9 wide.
    const double spacing = std::min(size.width() / (2 * n), 1.5);
    const double width = std::max(0.0, (size.width() - spacing * (n - 1)) / n);
    for (qsizetype i = 0; i < values.size(); ++i) {
        const double v = values[i];
        const int day = int(i) + 1;
        // The square root lifts small days so that one large purchase does not flatten the rest: a
        // quarter of the top day gets level 0.5. In a height of 30 that bar is 4 + 26 * 0.5 = 17
        // high.
        const double level = v > 0 && std::isfinite(v) ? std::sqrt(v / top) : 0;
        // Days to come are 3 high and days up to today at least 4, so a past day without spending
        // still differs from one that has not happened.
        const double height = day > today ? 3 : std::max(4 + (size.height() - 4) * level, 4.0);
        out.append({QRectF(double(i) * (width + spacing), size.height() - height, width, height), day, level});
    }
    return out;
}

void draw(WidgetCanvas& canvas, const QRectF& rect, const QList<double>& values, int today,
          const QList<ui::AdaptiveColor>& heat)
{
    for (const Bar& bar : layout(values, today, rect.size())) {
        QColor fill;
        // Today is tested first, so its bar is in ink even when nothing was spent.
        if (bar.day == today) fill = canvas.color(WidgetPalette::ink());
        else if (bar.day < today && bar.level > 0) fill = heatColor(canvas, heat, bar.level);
        else fill = canvas.color(WidgetPalette::fillMuted());
        canvas.fillRounded(bar.rect.translated(rect.topLeft()), 1.5, fill);
    }
}

}  // namespace DailyBars

namespace MonthHeatmap {

// Reads a year and a month, in that order, from text such as 2024-02. Anything but two numbers
// forming a real month returns a default MonthLayout.
MonthLayout layout(const QString& month)
{
    QList<int> numbers;
    for (const QString& piece : month.split(u'-', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = piece.toInt(&ok, 10);
        if (ok) numbers.append(n);
    }
    if (numbers.size() != 2) return {};
    const QDate first(numbers[0], numbers[1], 1);
    if (!first.isValid()) return {};
    MonthLayout out;
    out.days = first.daysInMonth();
    // Qt numbers Monday 1 to Sunday 7: the empty slots before day 1 in a Monday-first column.
    out.leading = first.dayOfWeek() - 1;
    // Adding 6 before dividing rounds up to whole weeks. February 2024 starts on a Thursday, so 3
    // leading slots and 29 days give 38 / 7 = 5 columns.
    out.weeks = (out.leading + out.days + 6) / 7;
    return out;
}

QSizeF size(const MonthLayout& layout, double cell, double gap)
{
    return {layout.weeks * cell + (layout.weeks - 1) * gap, 7 * cell + 6 * gap};
}

// The first test is written as a negation so that NaN also lands on level 0. Amounts above the
// scale stop at 1, and a quarter of the scale gives 0.5.
double level(double amount, double scale)
{
    if (!(amount > 0) || !std::isfinite(amount) || !(scale > 0)) return 0;
    return std::sqrt(std::min(amount / scale, 1.0));
}

void draw(WidgetCanvas& canvas, QPointF topLeft, const QString& month, const QList<double>& daily, double scale,
          std::optional<int> today, const QList<ui::AdaptiveColor>& heat, double cell, double gap)
{
    const MonthLayout laid = layout(month);
    for (int c = 0; c < laid.weeks; ++c) {
        for (int r = 0; r < 7; ++r) {
            // Columns are weeks and rows weekdays. With 3 leading slots, column 0 row 3 is day 1;
            // the slots before it come out at 0 or below and are skipped, as are those past the
            // month's end.
            const int d = 7 * c + r - laid.leading + 1;
            if (d < 1 || d > laid.days) continue;
            const QRectF square(topLeft.x() + c * (cell + gap), topLeft.y() + r * (cell + gap), cell, cell);
            // Days after today are outlined, not filled, to set them apart from days without
            // spending. The inset of 0.5 keeps the stroke of width 1 inside the cell.
            if (today && d > *today) {
                QPainterPath outline = ui::paint::continuousRect(square.adjusted(0.5, 0.5, -0.5, -0.5), cell * 0.25);
                canvas.stroke(outline, QPen(canvas.color(WidgetPalette::fillStrong()), 1));
                continue;
            }
            const double v = daily.size() >= d ? daily[d - 1] : 0;
            const double l = level(v, scale);
            canvas.fillRounded(square, cell * 0.25, l > 0 ? heatColor(canvas, heat, l)
                                                          : canvas.color(WidgetPalette::fillMuted()));
            // The dot comes after the fill, which would otherwise cover it.
            if (today && d == *today) {
                QPainterPath dot;
                dot.addEllipse(square.center(), cell * 0.17, cell * 0.17);
                canvas.fill(dot, canvas.color(WidgetPalette::ink()));
            }
        }
    }
}

}  // namespace MonthHeatmap

// The comparison is on text, so the month has to be zero-padded: March 2024 matches only as
// 2024-03.
bool isCurrentSpendingMonth(const Snapshot::Spending& spending, const QDateTime& date)
{
    const QDate day = date.toLocalTime().date();
    return QString::asprintf("%04d-%02d", day.year(), day.month()) == spending.month;
}

void drawSpendingWidget(WidgetCanvas& canvas, const QDateTime& date, const std::optional<Snapshot>& snapshot,
                        const WidgetEnvironment& env)
{
    const QRectF widget(QPointF(0, 0), familySize(env.shownFamily()));
    const QRectF content = drawChrome(canvas, widget, env, true, canvas.color(WidgetPalette::background()));
    // Set before the early returns, so the widget opens the spending page from its message states
    // too.
    canvas.link(widget, widgetPageLink(QStringLiteral("spending")));
    // Language and accent both come from the snapshot; without one the texts are asked for with an
    // empty language and the accent is the built-in one.
    if (!snapshot) {
        drawMessage(canvas, content,
                    {spendingSymbol(), spendingText("signIn", QStringView()), spendingText("spentThisMonth", QStringView()),
                     spendingText("openPennrook", QStringView()), false, WAccent::builtIn()});
        return;
    }
    // From here on everything reads this display copy and not the original, because the layouts
    // take the hidden flag and the figures from it.
    const Snapshot shown = displaySnapshot(*snapshot, env.privacyRedacted);
    const WAccent accent = accentOf(shown);
    // A snapshot written in an earlier month is not drawn as current: an entry dated just after
    // midnight on the 1st turns to the new-month message even though it carries the same snapshot
    // as the entry before.
    if (!shown.spending || !isCurrentSpendingMonth(*shown.spending, date)) {
        drawMessage(canvas, content,
                    {spendingSymbol(), spendingText("noSpending", shown.lang), spendingText("spentThisMonth", shown.lang),
                     spendingText("newMonth", shown.lang), true, accent});
        return;
    }
    const int today = dayOfMonth(date);
    switch (env.shownFamily()) {
    case WidgetFamily::medium: drawMediumSpending(canvas, content, shown, accent, today); return;
    case WidgetFamily::large: drawLargeSpending(canvas, content, shown, accent, today); return;
    case WidgetFamily::small: drawSmallSpending(canvas, content, shown, accent, today); return;
    }
}

}  // namespace pennrook::widgets

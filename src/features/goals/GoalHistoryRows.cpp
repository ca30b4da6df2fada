/*
 * Draws a goal's history rows: a tinted symbol tile, a title with an optional subtitle, and a
 * signed amount at the trailing edge. Positions are worked out for left-to-right text and then
 * mirrored inside the row for right-to-left. The card supplies its base class with the row height,
 * the paint function and a function that puts the same content into one line of text. A separate
 * small widget shows a single symbol in an adaptive color.
 */
#include "features/goals/GoalHistoryRows.h"

#include "currency/MoneyText.h"
#include "ui/Lane.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/tokens/Goals.h"

#include <QtGui/QPainter>

#include <cmath>

namespace pennrook::features::goals {

namespace {

using ui::FontWeight;
namespace typeSize = ui::DesignTokens::typeSize;

constexpr double kHistoryTileSize = ui::DesignTokens::goals::historyTileSize;
constexpr double kHistoryTileRadius = ui::DesignTokens::goals::historyTileRadius;
constexpr double kHistorySidePadding = ui::DesignTokens::goals::historySidePadding;
constexpr double kHistorySpacing = ui::DesignTokens::spacing::l;
constexpr double kHistoryDividerInset = ui::DesignTokens::goals::historyDividerInset;

// Joins the parts with commas and leaves out an empty subtitle, so no doubled comma appears. The
// amount comes from changeText, the same text that is painted.
QString goalHistoryRowText(const GoalHistoryRow& row)
{
    QStringList parts{row.title};
    if (!row.subtitle.isEmpty()) parts.append(row.subtitle);
    parts.append(GoalHistoryRow::changeText(row.change));
    return parts.join(QStringLiteral(", "));
}

}  // namespace

// ---- GoalSymbol

GoalSymbol::GoalSymbol(const QString& systemImage, const ui::AdaptiveColor& color, double designSize, QWidget* parent)
    : QWidget(parent), m_systemImage(systemImage), m_color(color), m_size(designSize)
{
    ui::followTheme(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void GoalSymbol::setSymbol(const QString& systemImage)
{
    // An unchanged symbol causes no repaint. A new one needs no new layout, since the size hint
    // depends on m_size alone.
    if (m_systemImage == systemImage) return;
    m_systemImage = systemImage;
    update();
}

QSize GoalSymbol::sizeHint() const
{
    // Rounded up so that a fractional box still fits: 17.2 becomes 18.
    const int box = int(std::ceil(ui::symbolBoxSize(ui::scaledSize(m_size))));
    return QSize(box, box);
}

void GoalSymbol::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    ui::paintSymbol(painter, QRectF(rect()), m_systemImage, ui::scaledSize(m_size), FontWeight::regular, ctx.color(m_color));
}

// ---- GoalHistoryRow

QString GoalHistoryRow::changeText(double change)
{
    // The sign is written here and the amount is formatted without one, so -5 gives "-" followed
    // by the text for 5, and zero has no sign.
    QString sign;
    if (change > 0) sign = QStringLiteral("+");
    else if (change < 0) sign = QStringLiteral("-");
    // The two characters are Unicode's left-to-right isolate and its end mark. They keep the sign
    // in front of the amount inside right-to-left text.
    return QChar(0x2066) + sign + currency::formatMoney(std::fabs(change)) + QChar(0x2069);
}

ui::AdaptiveColor GoalHistoryRow::changeColor(double change)
{
    if (change > 0) return ui::DesignTokens::info();
    if (change < 0) return ui::DesignTokens::negative();
    return ui::DesignTokens::inkPrimary();
}

void GoalHistoryRow::paint(QPainter& painter, const QRectF& rect, const GoalHistoryRow& row, bool first,
                           const ui::PaintContext& ctx)
{
    const bool rtl = ctx.rightToLeft();
    auto mirrored = [&](const QRectF& r) { return ui::mirroredIn(r, rect, rtl); };
    // The line leaves out the inset on the leading side. With a width of 300 and an inset of 60 it
    // covers 60 to 300, or 0 to 240 in right-to-left. The first row has no row above to be divided
    // from.
    if (!first) {
        const QRectF line(rect.left() + (rtl ? 0 : kHistoryDividerInset), rect.top(), rect.width() - kHistoryDividerInset, 1);
        painter.fillRect(line, ctx.color(ui::DesignTokens::divider()));
    }
    // Both edges are in left-to-right terms; each rectangle built from them passes through
    // mirrored before drawing.
    const double left = rect.left() + kHistorySidePadding;
    const double right = rect.right() - kHistorySidePadding;
    const QRectF tile = mirrored(QRectF(left, rect.center().y() - kHistoryTileSize / 2, kHistoryTileSize, kHistoryTileSize));
    const QColor tint = ctx.color(row.color);
    ui::paint::fillPath(painter, ui::paint::continuousRect(tile, kHistoryTileRadius), ui::withOpacity(tint, 0.15));
    // The symbol follows the scaled text size while the tile keeps its fixed size, so the symbol
    // is centered by its own box.
    const double symbolSize = ui::scaledSize(typeSize::subheadline);
    const double box = ui::symbolBoxSize(symbolSize);
    ui::paintSymbolForDirection(painter, QRectF(tile.center().x() - box / 2, tile.center().y() - box / 2, box, box),
                                row.systemImage, symbolSize, FontWeight::semibold, tint, ctx.direction);

    const QFont changeFont = ui::kitFont(typeSize::body, FontWeight::semibold);
    const QString change = changeText(row.change);
    // One extra unit keeps rounding in the measured width from making the amount too tight for its
    // rectangle.
    const double changeWidth = ui::paint::textWidth(changeFont, change) + 1;
    const QRectF changeRect = mirrored(QRectF(right - changeWidth, rect.top(), changeWidth, rect.height()));
    ui::paint::drawTextLine(painter, changeRect, change, changeFont, ctx.color(changeColor(row.change)),
                            Qt::AlignVCenter | Qt::AlignTrailing);

    const double textLeft = left + kHistoryTileSize + kHistorySpacing;
    // The amount takes its full width first and the title gets the rest, less a gap of 8. With
    // right at 284, an amount of 80 and textLeft at 60, 136 remain; a very narrow row gives 0
    // instead of a negative width.
    const double textWidth = std::max(0.0, right - changeWidth - 8 - textLeft);
    const QFont titleFont = ui::kitFont(typeSize::body);
    const QFont subtitleFont = ui::kitFont(typeSize::footnote);
    const double titleHeight = ui::paint::lineHeight(titleFont);
    // Includes the gap of 1 under the title, which is taken off again when the subtitle is drawn.
    // Heights of 20 and 16 make a block of 37 that starts 18.5 above the center; a lone title
    // starts 10 above it.
    const double subtitleHeight = row.subtitle.isEmpty() ? 0 : ui::paint::lineHeight(subtitleFont) + 1;
    const double top = rect.center().y() - (titleHeight + subtitleHeight) / 2;
    ui::paint::drawTextLine(painter, mirrored(QRectF(textLeft, top, textWidth, titleHeight)), row.title, titleFont,
                            ctx.color(ui::DesignTokens::inkPrimary()), Qt::AlignVCenter | Qt::AlignLeading);
    if (!row.subtitle.isEmpty())
        ui::paint::drawTextLine(painter, mirrored(QRectF(textLeft, top + titleHeight + 1, textWidth, subtitleHeight - 1)),
                                row.subtitle, subtitleFont, ctx.color(ui::DesignTokens::inkTertiary()),
                                Qt::AlignVCenter | Qt::AlignLeading);
}

// ---- GoalRowsCard

GoalRowsCard::GoalRowsCard(QWidget* parent)
    : CardRowsOf(GoalHistoryRow::kHeight, &GoalHistoryRow::paint, &goalHistoryRowText, parent)
{
}

}  // namespace pennrook::features::goals

#include "moc_GoalHistoryRows.cpp"

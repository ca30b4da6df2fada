/*
 * Paints one lot as a row of a card and gives the same row as a line of plain text. Both functions
 * are handed to the base class by the constructor, so the class itself adds only the fixed row
 * height and the pointing-hand cursor. The painter lays everything out as if the text ran left to
 * right and mirrors each finished rectangle inside the row. Neither function keeps state: a row is
 * drawn from its texts, its buy flag and the paint context alone.
 */
#include "features/assets/AssetLotRows.h"

#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/Lane.h"
#include "ui/Symbols.h"
#include "ui/Typography.h"
#include "ui/tokens/Assets.h"

#include <QtGui/QPainter>

namespace pennrook::features::assets {

namespace {

using ui::FontWeight;
namespace lotTypeSize = ui::DesignTokens::typeSize;

constexpr double kLotTileSize = ui::DesignTokens::assets::lotTileSize;
constexpr double kLotTileRadius = ui::DesignTokens::assets::lotTileRadius;
constexpr double kLotSidePadding = ui::DesignTokens::assets::lotSidePadding;
constexpr double kLotSpacing = ui::DesignTokens::spacing::l;
constexpr double kLotAmountGap = ui::DesignTokens::assets::lotAmountGap;
constexpr double kLotDividerInset = ui::DesignTokens::assets::lotDividerInset;

// The amount is measured before the title and detail, because they get only the width it leaves
// over. A row that is not first draws the divider along its own top edge, so the card has no line
// above its first row.
void paintLotRow(QPainter& painter, const QRectF& rect, const model::assets::LotRowTexts& row, bool first,
                 const ui::PaintContext& ctx)
{
    const bool rtl = ctx.rightToLeft();
    auto mirrored = [&](const QRectF& r) { return ui::mirroredIn(r, rect, rtl); };
    if (!first) {
        // This rectangle is placed by hand instead of being mirrored: right to left it starts at
        // the row's left edge and stops short of the right one, so the inset stays on the leading
        // side.
        const QRectF line(rect.left() + (rtl ? 0 : kLotDividerInset), rect.top(), rect.width() - kLotDividerInset, 1);
        painter.fillRect(line, ctx.color(ui::DesignTokens::divider()));
    }
    const double left = rect.left() + kLotSidePadding;
    const double right = rect.right() - kLotSidePadding;
    const QRectF tile = mirrored(QRectF(left, rect.center().y() - kLotTileSize / 2, kLotTileSize, kLotTileSize));
    const QColor tint = ctx.color(row.isBuy ? ui::DesignTokens::info() : ui::DesignTokens::negative());
    ui::paint::fillPath(painter, ui::paint::continuousRect(tile, kLotTileRadius), ui::withOpacity(tint, 0.15));
    const double symbolSize = ui::scaledSize(lotTypeSize::subheadline);
    const double box = ui::symbolBoxSize(symbolSize);
    ui::paintSymbolForDirection(painter, QRectF(tile.center().x() - box / 2, tile.center().y() - box / 2, box, box),
                                row.isBuy ? QStringLiteral("plus") : QStringLiteral("minus"), symbolSize,
                                FontWeight::semibold, tint, ctx.direction);

    const QFont amountFont = ui::kitFont(lotTypeSize::body, FontWeight::semibold);
    const double amountWidth = ui::paint::textWidth(amountFont, row.amount) + 1;
    ui::paint::drawTextLine(painter, mirrored(QRectF(right - amountWidth, rect.top(), amountWidth, rect.height())),
                            row.amount, amountFont,
                            ctx.color(row.isBuy ? ui::DesignTokens::inkPrimary() : ui::DesignTokens::inkSecondary()),
                            Qt::AlignVCenter | Qt::AlignTrailing);

    const double textLeft = left + kLotTileSize + kLotSpacing;
    // Clamped at zero because a long amount in a narrow row would otherwise give the title and
    // detail a negative width.
    const double textWidth = std::max(0.0, right - amountWidth - kLotAmountGap - textLeft);
    const QFont titleFont = ui::kitFont(lotTypeSize::body);
    const QFont detailFont = ui::kitFont(lotTypeSize::footnote);
    const double titleHeight = ui::paint::lineHeight(titleFont);
    // The extra 1 is the gap between title and detail, so it is taken off again when the detail is
    // drawn. With a title of 20 and a detail line of 15, the block is 36 high and starts 18 above
    // the centre; the detail begins 21 below that start and ends at 36. An empty detail counts as
    // 0, which centres the title alone.
    const double detailHeight = row.detail.isEmpty() ? 0 : ui::paint::lineHeight(detailFont) + 1;
    const double top = rect.center().y() - (titleHeight + detailHeight) / 2;
    ui::paint::drawTextLine(painter, mirrored(QRectF(textLeft, top, textWidth, titleHeight)), row.title, titleFont,
                            ctx.color(ui::DesignTokens::inkPrimary()), Qt::AlignVCenter | Qt::AlignLeading);
    if (!row.detail.isEmpty())
        ui::paint::drawTextLine(painter, mirrored(QRectF(textLeft, top + titleHeight + 1, textWidth, detailHeight - 1)),
                                row.detail, detailFont, ctx.color(ui::DesignTokens::inkTertiary()),
                                Qt::AlignVCenter | Qt::AlignLeading);
}

QString lotRowText(const model::assets::LotRowTexts& row)
{
    return QStringList{row.title, row.detail, row.amount}.join(QStringLiteral(", "));
}

}  // namespace

AssetLotRows::AssetLotRows(QWidget* parent) : CardRowsOf(kRowHeight, &paintLotRow, &lotRowText, parent)
{
    setCursor(Qt::PointingHandCursor);
}

}  // namespace pennrook::features::assets

#include "moc_AssetLotRows.cpp"

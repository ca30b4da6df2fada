/*
 * Paints a list row with an icon tile at the leading end, a title with an optional subtitle, and a
 * trailing value or text with an optional chevron. Painting works from both ends inward: the
 * trailing parts are measured and drawn first, adding up the width they take, and the title block
 * gets what remains. Horizontal places are counted from the leading edge, so one calculation
 * serves both reading directions; only the pending clock is placed by hand for each.
 */
#include "ui/page/WalletRows.h"

#include "currency/MoneyText.h"
#include "ui/Lane.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "locale/FigureTexts.h"
#include "locale/Localize.h"

#include <QtGui/QPainter>

#include <cmath>

namespace pennrook::features {

using namespace pennrook::ui;
using locale::localize;

// The background is the symbol's own colour at 15% opacity, and the symbol's size follows the
// tile's width, so a tile of another size keeps its proportions.
void paintIconTile(QPainter& painter, const QRectF& rect, const QString& symbol, const AdaptiveColor& color,
                   const PaintContext& ctx)
{
    const QColor c = ctx.color(color);
    paint::fillPath(painter, paint::continuousRect(rect, walletRowsMetrics::tileRadius), withOpacity(c, 0.15));
    paintSymbolForDirection(painter, rect, symbol, scaledSize(rect.width() * 0.48), FontWeight::semibold, c, ctx.direction);
}

// ---- WalletDetailRow

WalletDetailRow::WalletDetailRow(WalletDetailRowContent content, bool clickable, QWidget* parent)
    : PaintedRow(content.title, content.value ? content.value->text : content.trailingText, clickable, parent),
      m_content(std::move(content))
{
}

QSize WalletDetailRow::sizeHint() const
{
    // Counts the subtitle line even when the row has none, so rows with and without one suggest
    // the same height.
    const double lines = paint::lineHeight(kitFont(walletRowsMetrics::titleSize)) + 1 + paint::lineHeight(kitFont(walletRowsMetrics::subtitleSize));
    return QSize(320, int(std::ceil(std::max(walletRowsMetrics::minHeight, lines + 2 * walletRowsMetrics::vertical))));
}

void WalletDetailRow::paintButton(QPainter& painter, const PaintContext& ctx)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(walletRowsMetrics::side, 0, -walletRowsMetrics::side, 0);
    const ui::LeadingLanes lanes(r, ctx.rightToLeft());
    const double cy = r.center().y();
    paintIconTile(painter, lanes.box(0, walletRowsMetrics::tile, cy - walletRowsMetrics::tile / 2, walletRowsMetrics::tile), m_content.systemImage, m_content.color, ctx);

    // Trailing: value (with its pending line) or text, then the chevron.
    const QFont valueFont = kitFont(walletRowsMetrics::titleSize, FontWeight::semibold);
    const QFont pendingFont = kitFont(walletRowsMetrics::pendingSize);
    // Width already taken at the trailing end. Each part is placed before it and then adds its own
    // width, so the drawing order matters: a chevron of 10 with a gap of 6 makes the value end 16
    // from the edge.
    double trailing = 0;
    if (m_content.chevron) {
        const double w = symbolBoxSize(scaledSize(walletRowsMetrics::chevronSize));
        paintSymbolForDirection(painter, lanes.box(r.width() - w, w, cy - w / 2, w), QStringLiteral("chevron.right"),
                                scaledSize(walletRowsMetrics::chevronSize), FontWeight::bold, ctx.color(DesignTokens::inkTertiary()),
                                ctx.direction);
        trailing += w + walletRowsMetrics::valueGap;
    }
    // A value takes precedence: when both are set, the plain trailing text is not drawn.
    if (m_content.value) {
        const WalletRowValue& v = *m_content.value;
        // Clock width including a gap of 3, or zero when there is no pending line or it is muted.
        // The zero also decides below whether a clock is painted.
        const double clock = v.pending && !v.pendingIsMuted ? symbolBoxSize(scaledSize(walletRowsMetrics::clockSize)) + 3 : 0;
        // The wider of the two lines sets the lane they share, so both end at the same edge. A
        // value of 50 over a pending text of 40 with a clock of 15 takes 55.
        const double w = std::max(paint::textWidth(valueFont, v.text),
                                  v.pending ? paint::textWidth(pendingFont, *v.pending) + clock : 0.0);
        const double h1 = paint::lineHeight(valueFont);
        const double h2 = v.pending ? paint::lineHeight(pendingFont) + 1 : 0;
        const double top = cy - (h1 + h2) / 2;
        const QRectF lane = lanes.box(r.width() - trailing - w, w, top, h1);
        paint::drawTextLine(painter, lane, v.text, valueFont, ctx.color(DesignTokens::inkPrimary()), Qt::AlignTrailing | Qt::AlignVCenter);
        if (v.pending) {
            const QColor c = ctx.color(v.pendingIsMuted ? DesignTokens::inkTertiary() : DesignTokens::warning());
            const QRectF line(lane.left(), top + h1 + 1, w, paint::lineHeight(pendingFont));
            paint::drawTextLine(painter, line, *v.pending, pendingFont, c, Qt::AlignTrailing | Qt::AlignVCenter);
            if (clock > 0) {
                const double tw = paint::textWidth(pendingFont, *v.pending);
                const double box = clock - 3;
                // The clock goes before the trailing-aligned text. With the line ending at 300, a
                // text of 40 and a clock of 15, it starts at 245, is 12 wide and leaves 3 before
                // the text at 260.
                const double x = ctx.rightToLeft() ? line.left() + tw + 3 : line.right() - tw - clock;
                paintSymbol(painter, QRectF(x, line.center().y() - box / 2, box, box), QStringLiteral("clock"),
                            scaledSize(walletRowsMetrics::clockSize), FontWeight::semibold, c);
            }
        }
        trailing += w;
    } else if (!m_content.trailingText.isEmpty()) {
        const QFont f = kitFont(walletRowsMetrics::titleSize);
        // Capped at 45% of the row so that a long text leaves room for the title: at most 135 in a
        // row of 300.
        const double w = std::min(paint::textWidth(f, m_content.trailingText), r.width() * 0.45);
        paint::drawTextLine(painter, lanes.box(r.width() - trailing - w, w, r.top(), r.height()), m_content.trailingText, f,
                            ctx.color(m_content.trailingColor), Qt::AlignTrailing | Qt::AlignVCenter);
        trailing += w;
    }

    const double left = walletRowsMetrics::tile + walletRowsMetrics::spacing;
    // Stops at zero when the trailing part leaves no room, since a value's width has no cap.
    const double width = std::max(0.0, r.width() - left - trailing - walletRowsMetrics::gap);
    const QFont title = kitFont(walletRowsMetrics::titleSize);
    const QFont sub = kitFont(walletRowsMetrics::subtitleSize);
    const double h1 = paint::lineHeight(title);
    // Without a subtitle the second height is zero, so the title alone is centred on the row.
    const double h2 = m_content.subtitle.isEmpty() ? 0 : paint::lineHeight(sub) + 1;
    const double top = cy - (h1 + h2) / 2;
    paint::drawTextLine(painter, lanes.box(left, width, top, h1), m_content.title, title, ctx.color(DesignTokens::inkPrimary()),
                        Qt::AlignLeading | Qt::AlignVCenter);
    if (!m_content.subtitle.isEmpty())
        paint::drawTextLine(painter, lanes.box(left, width, top + h1 + 1, paint::lineHeight(sub)), m_content.subtitle, sub,
                            ctx.color(m_content.subtitleColor), Qt::AlignLeading | Qt::AlignVCenter, 0.85);
}

}  // namespace pennrook::features

#include "moc_WalletRows.cpp"

/*
 * Measures and paints one row of a currency list from a CurrencyRowContent that the row keeps from
 * construction on. The size hint and the painting take their insets, gaps and font sizes from the
 * same metrics, so a changed token moves both together. When painting, the amounts claim their
 * width first and the title lines get what is left.
 */
#include "features/currency/CurrencyRows.h"

#include "ui/Lane.h"
#include "ui/Theme.h"
#include "ui/tokens/Currency.h"

#include <QtGui/QPainter>

#include <cmath>

namespace pennrook::features {

using namespace pennrook::ui;

namespace {

namespace currencyRowsMetrics = ui::DesignTokens::currencyRows;

}  // namespace

// The base class is initialised before m_content, so title and amount are read while content still
// holds them; the move comes after.
CurrencyRow::CurrencyRow(CurrencyRowContent content, bool clickable, QWidget* parent)
    : PaintedRow(content.title, content.amount, clickable, parent), m_content(std::move(content))
{
}

QSize CurrencyRow::sizeHint() const
{
    const double lines = paint::lineHeight(kitFont(currencyRowsMetrics::titleSize)) + currencyRowsMetrics::lineSpacing + paint::lineHeight(kitFont(currencyRowsMetrics::subtitleSize));
    const double w = 2 * currencyRowsMetrics::side + m_content.pictureSize.width() + currencyRowsMetrics::spacing
                     + paint::textWidth(kitFont(currencyRowsMetrics::titleSize), m_content.title) + currencyRowsMetrics::gap
                     + paint::textWidth(kitFont(currencyRowsMetrics::titleSize, FontWeight::semibold), m_content.amount);
    // Rounding up keeps a fractional text width or line height from being cut off by the integer
    // QSize.
    return QSize(int(std::ceil(w)), int(std::ceil(std::max(currencyRowsMetrics::minHeight, lines + 12))));
}

void CurrencyRow::paintButton(QPainter& painter, const PaintContext& ctx)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const bool rtl = ctx.rightToLeft();
    const QRectF r = QRectF(rect()).adjusted(currencyRowsMetrics::side, 0, -currencyRowsMetrics::side, 0);
    const ui::LeadingLanes lanes(r, rtl);
    const QSizeF pic = m_content.pictureSize;
    // An empty std::function throws when called, hence the test; the picture's width stays
    // reserved either way.
    if (m_content.picture) {
        const QRectF l = lanes.lane(0, pic.width());
        m_content.picture(painter, QRectF(l.left(), r.center().y() - pic.height() / 2, pic.width(), pic.height()), ctx);
    }
    const QFont title = kitFont(currencyRowsMetrics::titleSize);
    const QFont sub = kitFont(currencyRowsMetrics::subtitleSize);
    const QFont amount = kitFont(currencyRowsMetrics::titleSize, FontWeight::semibold);
    const double amountWidth = std::max(paint::textWidth(amount, m_content.amount), paint::textWidth(sub, m_content.secondAmount));
    const double left = pic.width() + currencyRowsMetrics::spacing;
    // With a width of 300, a picture 40 wide, spacing 12, gap 8 and amounts 80 wide this gives 300
    // - 52 - 8 - 80 = 160. The floor of zero keeps a very narrow row from asking for a negative
    // lane.
    const double textWidth = std::max(0.0, r.width() - left - currencyRowsMetrics::gap - amountWidth);
    const auto twoLines = [&](const QRectF& lanes, const QString& first, const QFont& f1, const QColor& c1,
                              const QString& second, Qt::Alignment align) {
        const double h1 = paint::lineHeight(f1);
        const double h2 = second.isEmpty() ? 0 : paint::lineHeight(sub) + currencyRowsMetrics::lineSpacing;
        // Centres both lines as one block: with the centre at 30, h1 20 and h2 18 the first line
        // starts at 11. Without a second line h2 is 0 and it starts at 20.
        const double top = r.center().y() - (h1 + h2) / 2;
        paint::drawTextLine(painter, QRectF(lanes.left(), top, lanes.width(), h1), first, f1, c1, align | Qt::AlignVCenter, 0.85);
        if (!second.isEmpty())
            paint::drawTextLine(painter, QRectF(lanes.left(), top + h1 + currencyRowsMetrics::lineSpacing, lanes.width(), paint::lineHeight(sub)), second,
                                sub, ctx.color(DesignTokens::inkTertiary()), align | Qt::AlignVCenter, 0.85);
    };
    twoLines(lanes.lane(left, textWidth), m_content.title, title, ctx.color(DesignTokens::inkPrimary()), m_content.subtitle,
             Qt::AlignLeading);
    twoLines(lanes.lane(r.width() - amountWidth, amountWidth), m_content.amount, amount, ctx.color(DesignTokens::inkPrimary()),
             m_content.secondAmount, Qt::AlignTrailing);
}

}  // namespace pennrook::features

#include "moc_CurrencyRows.cpp"

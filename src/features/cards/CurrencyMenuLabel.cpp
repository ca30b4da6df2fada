/*
 * Draws a currency as a tinted badge with its symbol, its name and its code, and with a filled
 * background and a chevron when it is to look like a menu. The two size hints and the painting
 * each add up the same widths on their own, so a changed gap or part has to be changed in all
 * three. Otherwise the name is squeezed or space is left over.
 */
#include "features/cards/CurrencyMenuLabel.h"

#include "currency/Currency.h"
#include "currency/ForeignMoney.h"
#include "ui/Lane.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/tokens/Cards.h"

#include <QtGui/QPainter>

namespace pennrook::features {

using namespace pennrook::ui;

namespace {

namespace currencyMenuLabelMetrics {
using namespace DesignTokens::currencyMenuLabel;
// The filled capsule: the 118, 118, 128 grey at 12 % (light) and 26 % (dark).
const AdaptiveColor& fill()
{
    // The last values are alpha out of 255: 31 is about 12 % and 66 about 26 %. The colour is
    // built once, on first use.
    static const AdaptiveColor c = adaptiveColor(QColor(118, 118, 128, 31), QColor(118, 118, 128, 66));
    return c;
}
}  // namespace currencyMenuLabelMetrics

}  // namespace

// The text is painted rather than held by a child label, so the accessible name is what gives a
// screen reader the currency. The height is fixed to the hint, while the width may shrink or grow.
CurrencyMenuLabel::CurrencyMenuLabel(const QString& code, const AdaptiveColor& color, bool showsChevron, QWidget* parent)
    : QWidget(parent), m_code(code), m_color(color), m_showsChevron(showsChevron)
{
    followTheme(this);
    setAccessibleName(currency::Currency::displayName(code));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize CurrencyMenuLabel::sizeHint() const
{
    const QFont font = kitFont(currencyMenuLabelMetrics::textSize);
    double w = currencyMenuLabelMetrics::badge.width() + currencyMenuLabelMetrics::spacing + paint::textWidth(font, currency::Currency::displayName(m_code)) + currencyMenuLabelMetrics::spacing
               + paint::textWidth(font, m_code);
    if (m_showsChevron) w += currencyMenuLabelMetrics::spacing + symbolBoxSize(scaledSize(currencyMenuLabelMetrics::chevronSize)) + currencyMenuLabelMetrics::leading + currencyMenuLabelMetrics::trailing;
    // Rounded up, as a cut fraction would take its width from the name.
    return QSize(int(std::ceil(w)), int(std::max(currencyMenuLabelMetrics::minHeight, paint::lineHeight(font))));
}

QSize CurrencyMenuLabel::minimumSizeHint() const
{
    // The name is left out because it is the one part that may shrink to nothing; both gaps around
    // it remain. With a badge of 28, gaps of 8 and a code of 30, the minimum without a chevron is
    // 74.
    const QFont font = kitFont(currencyMenuLabelMetrics::textSize);
    double w = currencyMenuLabelMetrics::badge.width() + 2 * currencyMenuLabelMetrics::spacing + paint::textWidth(font, m_code);
    if (m_showsChevron) w += currencyMenuLabelMetrics::spacing + symbolBoxSize(scaledSize(currencyMenuLabelMetrics::chevronSize)) + currencyMenuLabelMetrics::leading + currencyMenuLabelMetrics::trailing;
    return QSize(int(std::ceil(w)), sizeHint().height());
}

void CurrencyMenuLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const PaintContext ctx = PaintContext::current(this);
    const bool rtl = ctx.rightToLeft();
    if (m_showsChevron) paint::fillPath(painter, paint::continuousRect(rect(), currencyMenuLabelMetrics::radius), ctx.color(currencyMenuLabelMetrics::fill()));

    // Laid out from the leading edge; mirrored at the end for a right-to-left window.
    const QRectF area = QRectF(rect()).adjusted(m_showsChevron ? currencyMenuLabelMetrics::leading : 0, 0, m_showsChevron ? -currencyMenuLabelMetrics::trailing : 0, 0);
    // Takes a running left-to-right position and returns its lane, mirrored when needed. The code
    // below can therefore advance x the same way in both directions.
    const auto place = [&](double x, double w) { return leadingLane(area, x - area.left(), w, rtl); };
    double x = area.left();
    const QColor tint = ctx.color(m_color);
    const QRectF badgeLane = place(x, currencyMenuLabelMetrics::badge.width());
    const QRectF badge(badgeLane.left(), area.center().y() - currencyMenuLabelMetrics::badge.height() / 2, currencyMenuLabelMetrics::badge.width(), currencyMenuLabelMetrics::badge.height());
    paint::fillPath(painter, paint::continuousRect(badge, currencyMenuLabelMetrics::badgeRadius), withOpacity(tint, currencyMenuLabelMetrics::badgeTint));
    const QString symbol = currency::currencySymbol(m_code);
    // One or two UTF-16 units keep the larger size, three or more take the smaller one, and the
    // text may still be scaled down to fit the badge.
    paint::drawTextLine(painter, badge, symbol, kitFont(symbol.size() < 3 ? currencyMenuLabelMetrics::badgeText : currencyMenuLabelMetrics::badgeTextSmall), tint,
                        Qt::AlignCenter, currencyMenuLabelMetrics::badgeMinimumScale);
    x += currencyMenuLabelMetrics::badge.width() + currencyMenuLabelMetrics::spacing;

    const QFont font = kitFont(currencyMenuLabelMetrics::textSize);
    const double codeWidth = paint::textWidth(font, m_code);
    // Includes the gap before the chevron, so the name's width subtracts both at once.
    const double chevronBox = m_showsChevron ? symbolBoxSize(scaledSize(currencyMenuLabelMetrics::chevronSize)) + currencyMenuLabelMetrics::spacing : 0;
    // The name takes all the remaining width, which pushes the code and chevron to the trailing
    // end. With the right edge at 200, x at 36, a gap of 8, a code of 30 and a chevron box of 20,
    // it gets 106. Below zero it is held at 0.
    const double nameWidth = std::max(0.0, area.right() - x - currencyMenuLabelMetrics::spacing - codeWidth - chevronBox);
    paint::drawTextLine(painter, place(x, nameWidth), currency::Currency::displayName(m_code), font, ctx.color(DesignTokens::inkPrimary()),
                        Qt::AlignLeading | Qt::AlignVCenter);
    x += nameWidth + currencyMenuLabelMetrics::spacing;
    paint::drawTextLine(painter, place(x, codeWidth), m_code, font, ctx.color(DesignTokens::inkTertiary()),
                        Qt::AlignLeading | Qt::AlignVCenter);
    x += codeWidth + currencyMenuLabelMetrics::spacing;
    if (m_showsChevron) {
        // The bare symbol box this time, since x has already moved past the gap.
        const double box = symbolBoxSize(scaledSize(currencyMenuLabelMetrics::chevronSize));
        const QRectF lane = place(x, box);
        paintSymbol(painter, QRectF(lane.left(), area.center().y() - box / 2, box, box), QStringLiteral("chevron.up.chevron.down"),
                    scaledSize(currencyMenuLabelMetrics::chevronSize), FontWeight::semibold, ctx.color(DesignTokens::inkTertiary()));
    }
}

}  // namespace pennrook::features

#include "moc_CurrencyMenuLabel.cpp"

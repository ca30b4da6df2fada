/*
 * Splits a money amount into runs of text with their own size and raise, then measures and draws
 * them side by side. A free function does the split; the widget asks it for fresh runs with the
 * current display settings whenever it measures, paints or joins its text, so no cached text can
 * go stale. Changes in the shared stores reach the widget through one lambda that asks for a new
 * layout and a repaint.
 */
#include "ui/controls/CurrencyText.h"

#include "currency/FxContext.h"
#include "currency/FxQuotes.h"
#include "ui/KitPainter.h"
#include "ui/Theme.h"
#include "locale/AmountDisplayStore.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>

#include <cmath>

namespace pennrook::ui {

namespace {

// The decimals of a raised run: a little over half the size, lifted by a third of it.
constexpr double kRaisedScale = 0.55;
constexpr double kRaise = 0.32;
constexpr double kSizeBump = 0.5;
constexpr double kCompactFrom = 1e6;

}  // namespace

QList<CurrencyTextRun> currencyTextRuns(double value, double size, bool compact, bool superscriptDecimals,
                                        const currency::MoneyDisplay& display)
{
    const double full = size + kSizeBump;
    // The limit is tested on the amount as passed in, sign ignored: -1000000 takes the short form,
    // 999999 does not.
    if (compact && std::fabs(value) >= kCompactFrom) return {{currency::formatCompactMoney(value, display), full, 0}};
    const currency::CurrencyParts parts = currency::currencyParts(value, display);
    QList<CurrencyTextRun> runs{{parts.sign, full, 0}};
    if (!parts.symbol.isEmpty()) runs.append({parts.symbol, full, 0});
    runs.append({parts.whole, full, 0});
    if (parts.decimals) {
        // At size 20 the whole part is set at 20.5, and raised decimals at 20 × 0.55 + 0.5 = 11.5,
        // lifted by 20 × 0.32 = 6.4.
        if (superscriptDecimals)
            runs.append({u'.' + *parts.decimals, size * kRaisedScale + kSizeBump, size * kRaise});
        else
            runs.append({u'.' + *parts.decimals, full, 0});
    }
    return runs;
}

CurrencyText::CurrencyText(double value, double size, FontWeight weight, bool compact, bool superscriptDecimals,
                           QWidget* parent)
    : QWidget(parent),
      m_value(value),
      m_size(size),
      m_weight(weight),
      m_compact(compact),
      m_superscript(superscriptDecimals),
      m_color(DesignTokens::inkPrimary())
{
    followTheme(this);
    // New settings or rates can change the length of the text, so the layout is told about a new
    // size hint along with the repaint.
    const auto redraw = [this] {
        updateGeometry();
        update();
    };
    auto& display = locale::AmountDisplayStore::shared();
    connect(&display, &locale::AmountDisplayStore::currencyCodeChanged, this, redraw);
    connect(&display, &locale::AmountDisplayStore::showDecimalsChanged, this, redraw);
    connect(&display, &locale::AmountDisplayStore::showCurrencySymbolChanged, this, redraw);
    connect(&currency::FxQuotes::shared(), &currency::FxQuotes::quotesChanged, this, redraw);
    // An own rate set or changed moves the display rate too.
    connect(&currency::FxContext::shared(), &currency::FxContext::ratesChanged, this, redraw);
}

void CurrencyText::setValue(double value)
{
    if (value == m_value) return;
    m_value = value;
    updateGeometry();
    update();
}

void CurrencyText::setColor(const AdaptiveColor& color)
{
    // A colour leaves the measures alone, so a repaint is enough.
    m_color = color;
    update();
}

QList<CurrencyTextRun> CurrencyText::runs() const
{
    return currencyTextRuns(m_value, m_size, m_compact, m_superscript, currency::MoneyDisplay::current());
}

QString CurrencyText::text() const
{
    QString out;
    for (const auto& r : runs()) out += r.text;
    return out;
}

QSize CurrencyText::sizeHint() const
{
    double width = 0;
    double height = 0;
    for (const auto& r : runs()) {
        const QFont font = kitFont(r.size, m_weight);
        width += paint::textWidth(font, r.text);
        // The tallest run decides the height, a raised one counted with its lift.
        height = std::max(height, paint::lineHeight(font) + scaledSize(r.raise));
    }
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void CurrencyText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const PaintContext ctx = PaintContext::current(this);
    const QList<CurrencyTextRun> list = runs();
    double total = 0;
    for (const auto& r : list) total += paint::textWidth(kitFont(r.size, m_weight), r.text);
    // Runs share the baseline of the largest one; the line is placed at the leading edge.
    const QFontMetricsF main(kitFont(m_size + kSizeBump, m_weight));
    // Centres ascent and descent in the widget: with height 20, ascent 12 and descent 4 the
    // baseline is at 14, leaving 2 above and 2 below.
    const double baseline = (height() + main.ascent() - main.descent()) / 2.0;
    // In a right-to-left window the line ends at the right edge, but the runs still follow each
    // other from left to right.
    double x = ctx.rightToLeft() ? width() - total : 0;
    painter.setPen(ctx.color(m_color));
    // The runs are placed here; each is laid out as written (a widget's painter would lay "-1,500"
    // out right to left in a right-to-left window, see paint::drawTextAsWritten).
    painter.setLayoutDirection(Qt::LayoutDirectionAuto);
    for (const auto& r : list) {
        const QFont font = kitFont(r.size, m_weight);
        painter.setFont(font);
        painter.drawText(QPointF(x, baseline - scaledSize(r.raise)), r.text);
        x += paint::textWidth(font, r.text);
    }
}

}  // namespace pennrook::ui

#include "moc_CurrencyText.cpp"

/*
 * Shows a date as a capsule button with a calendar symbol and lets the user change it in a popup
 * calendar. A click opens the calendar or closes the one showing, and a date picked there goes
 * through the same setter that callers use. That setter stores the date, rewrites the texts,
 * brings the popup's calendar into step and then emits the change. Size and painting both work
 * from the stored date and the current theme metrics, so they have to use the same insets and
 * spacing.
 */
#include "features/assets/AssetDateButton.h"

#include "locale/DateNames.h"
#include "ui/KitPainter.h"
#include "ui/KitText.h"
#include "ui/PlainText.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/entry/EntryCalendar.h"
#include "ui/entry/EntryChips.h"
#include "ui/tokens/Assets.h"

#include <QtGui/QPainter>

#include <cmath>

namespace pennrook::features {

using namespace pennrook::ui;

namespace {

namespace assetDateButtonMetrics = ui::DesignTokens::assetDateButton;

}  // namespace

AssetDateButton::AssetDateButton(const QDate& date, QWidget* parent) : KitButton(parent), m_date(date)
{
    // With a fixed policy the layout follows sizeHint(), so a longer or shorter date resizes the
    // button only through updateGeometry() in refresh().
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    refresh();
    connect(this, &QAbstractButton::clicked, this, &AssetDateButton::toggle);
    connect(&Theme::shared(), &Theme::metricsChanged, this, &AssetDateButton::refresh);
}

QString AssetDateButton::dateText() const
{
    return locale::formatDate(m_date.month(), m_date.day(), m_date.year());
}

void AssetDateButton::refresh()
{
    const QString text = dateText();
    setPlainText(text);
    setAccessibleName(kitText(QStringLiteral("spending.dateLabel")));
    setAccessibleDescription(text);
    setPlainToolTip(this, text);
    updateGeometry();
    update();
}

void AssetDateButton::setDate(const QDate& date)
{
    // An invalid or unchanged date emits nothing, so a pick that arrives through both calendar
    // signals is announced once.
    if (!date.isValid() || date == m_date) return;
    m_date = date;
    refresh();
    if (m_popup)
        if (auto* calendar = m_popup->findChild<EntryCalendar*>()) calendar->setSelectedDate(date);
    Q_EMIT dateChanged(date);
}

// Read when the calendar is next opened; one already open keeps its limit, and the held date is
// not checked against it.
void AssetDateButton::setUpTo(const QDate& last) { m_upTo = last; }

// Tests visibility as well as the pointer, since closing the popup in toggle() does not reset
// m_popup.
bool AssetDateButton::isOpen() const { return m_popup && m_popup->isVisible(); }

void AssetDateButton::toggle()
{
    if (isOpen()) {
        m_popup->close();
        return;
    }
    auto* calendar = openCalendarPopup(this, m_date, QStringLiteral("assetDateCalendar"), {}, m_upTo);
    connect(calendar, &EntryCalendar::clicked, this, &AssetDateButton::setDate);
    connect(calendar, &EntryCalendar::activated, this, &AssetDateButton::setDate);
    m_popup = calendar->window();
}

QSize AssetDateButton::sizeHint() const
{
    using namespace assetDateButtonMetrics;
    const QFont font = kitFont(DesignTokens::typeSize::body);
    const double symbol = symbolBoxSize(scaledSize(dateSymbolSize));
    // The same sum that paintButton() divides up, rounded up so the text keeps its full width:
    // 122.3 becomes 123.
    const double w = 2 * dateInset + symbol + dateSpacing + paint::textWidth(font, dateText());
    return QSize(int(std::ceil(w)), int(std::ceil(std::max(dateHeight, paint::lineHeight(font)))));
}

void AssetDateButton::paintButton(QPainter& painter, const PaintContext& ctx)
{
    using namespace assetDateButtonMetrics;
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    paint::fillPath(painter, paint::capsule(r), ctx.color(DesignTokens::controlFill()));
    if (isDown()) paint::fillPath(painter, paint::capsule(r), ctx.color(DesignTokens::overlay07()));
    const QColor ink = ctx.color(DesignTokens::inkPrimary());
    const double symbolSize = scaledSize(dateSymbolSize);
    const double symbol = symbolBoxSize(symbolSize);
    const bool rtl = ctx.rightToLeft();
    QRectF symbolBox(r.left() + dateInset, r.center().y() - symbol / 2, symbol, symbol);
    QRectF textBox(symbolBox.right() + dateSpacing, r.top(), r.right() - dateInset - symbolBox.right() - dateSpacing, r.height());
    // Mirrors the boxes with their widths kept; the symbol moves first because the text is placed
    // against its new left edge.
    if (rtl) {
        symbolBox.moveRight(r.right() - dateInset);
        textBox.moveRight(symbolBox.left() - dateSpacing);
    }
    paintSymbol(painter, symbolBox, QStringLiteral("calendar"), symbolSize, FontWeight::medium, withOpacity(ink, dateSymbolOpacity));
    paint::drawTextLine(painter, textBox, dateText(), kitFont(DesignTokens::typeSize::body), ink, Qt::AlignVCenter | Qt::AlignLeading);
}

}  // namespace pennrook::features

#include "moc_AssetDateButton.cpp"

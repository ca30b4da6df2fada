/*
 * Draws a text button in the accent colour, with an optional symbol after the text. setTitle()
 * sets text and symbol together and asks for a new layout; sizeHint() and paintButton() then
 * measure with the same font, padding and gap, so these must change in step. The accent is read on
 * each paint.
 */
#include "settings/SettingsLinkButton.h"

#include "ui/KitPainter.h"
#include "ui/Accent.h"
#include "ui/Symbols.h"
#include "ui/Typography.h"
#include "ui/tokens/Settings.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>

#include <cmath>

namespace pennrook::settings {

namespace {
constexpr double kLinkSidePadding = ui::DesignTokens::settings::linkSidePadding;
constexpr double kLinkSymbolGap = ui::DesignTokens::settings::linkSymbolGap;
constexpr double kLinkFontSize = ui::DesignTokens::settings::linkFontSize;
constexpr double kLinkSymbolSize = ui::DesignTokens::settings::linkSymbolSize;
}  // namespace

SettingsLinkButton::SettingsLinkButton(const QString& title, QWidget* parent) : ui::KitButton(parent)
{
    setObjectName(QStringLiteral("settingsLink"));
    setCursor(Qt::PointingHandCursor);
    // The layout gives the button exactly its size hint, so a title change takes effect only
    // through updateGeometry().
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setTitle(title);
    // A repaint is enough, since the accent does not affect the size.
    connect(&ui::AccentStore::shared(), &ui::AccentStore::choiceChanged, this, [this] { update(); });
}

void SettingsLinkButton::setTitle(const QString& title, const QString& trailingSymbol)
{
    setPlainText(title);
    setLabel(title);
    setToolTip({});
    // Replaced on each call, so a caller that changes only the text has to pass the symbol again
    // to keep it.
    m_symbol = trailingSymbol;
    updateGeometry();
    update();
}

QSize SettingsLinkButton::sizeHint() const
{
    const QFontMetricsF metrics(ui::kitFont(kLinkFontSize, ui::FontWeight::semibold));
    double width = metrics.horizontalAdvance(text()) + 2 * kLinkSidePadding;
    if (!m_symbol.isEmpty()) width += kLinkSymbolGap + ui::scaledSize(kLinkSymbolSize);
    // Rounded up so the last glyph is not cut: a text height of 16.4 gives 17 + 8 = 25.
    return {int(std::ceil(width)), int(std::ceil(metrics.height())) + 8};
}

double SettingsLinkButton::shapeRadius() const { return ui::DesignTokens::settings::linkRadius; }

void SettingsLinkButton::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    QColor ink = ctx.color(ui::AccentStore::shared().color());
    // Disabled is tested first, so it wins over pressed; text and symbol share the resulting ink.
    if (!isEnabled()) ink = ui::withOpacity(ink, 0.45);
    else if (isDown()) ink = ui::withOpacity(ink, 0.72);
    const QFont font = ui::kitFont(kLinkFontSize, ui::FontWeight::semibold);
    painter.setFont(font);
    painter.setPen(ink);
    const QFontMetricsF metrics(font);
    const double textWidth = metrics.horizontalAdvance(text());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The box is as wide as the text, so AlignLeft fits both directions. With width 120, padding
    // 10 and text 80, it starts at 10, or at 30 in right-to-left.
    const QRectF textBox(rtl ? width() - kLinkSidePadding - textWidth : kLinkSidePadding, 0, textWidth, height());
    ui::paint::drawTextAsWritten(painter, textBox, int(Qt::AlignVCenter | Qt::AlignLeft), text());
    if (m_symbol.isEmpty()) return;
    const double side = ui::scaledSize(kLinkSymbolSize);
    const double x = rtl ? textBox.left() - kLinkSymbolGap - side : textBox.right() + kLinkSymbolGap;
    ui::paintSymbolForDirection(painter, QRectF(x, (height() - side) / 2.0, side, side), m_symbol, side,
                                ui::FontWeight::bold, ink, layoutDirection());
}

}  // namespace pennrook::settings

#include "moc_SettingsLinkButton.cpp"

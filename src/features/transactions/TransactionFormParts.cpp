/*
 * Gives the transaction forms their small shared pieces: colours that adapt to light and dark, a
 * card's label with its last digits, and a picture of a card's face. The face goes first to the
 * painter held in formServices(). Without one, it is drawn here as a gradient with the bank's
 * initials, so a form can show a card either way.
 */
#include "features/transactions/TransactionFormParts.h"

#include "features/transactions/TransactionFormServices.h"
#include "model/cards/CreditLineOperations.h"
#include "ui/Accent.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/Typography.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>

namespace pennrook::features::transactions {

using ui::FontWeight;

namespace {

// The face of a card without artwork: its accent colour, else a colour of its theme.
QColor themeColor(const model::CreditLine& line)
{
    // An accent that does not parse as a colour is ignored and the theme decides, so a bad stored
    // value cannot give an invalid fill.
    if (line.accentColor) {
        const QColor c = ui::colorFromHex(*line.accentColor);
        if (c.isValid()) return c;
    }
    switch (line.theme) {
    case model::CardTheme::ink: return ui::colorFromHex(u"#171717");
    case model::CardTheme::slate: return ui::colorFromHex(u"#3B4756");
    case model::CardTheme::olive: return ui::colorFromHex(u"#4D5535");
    case model::CardTheme::clay: return ui::colorFromHex(u"#8A4B38");
    // Graphite shares the final return with any theme value not listed above.
    case model::CardTheme::graphite: break;
    }
    return ui::colorFromHex(u"#27272A");
}

}  // namespace

ui::AdaptiveColor adaptive(const model::AdaptiveHex& hex) { return ui::adaptiveHexColor(hex.light, hex.dark); }

ui::AdaptiveColor styleColor(const model::TransactionDetail::Style& style)
{
    return style.color ? adaptive(*style.color) : ui::AccentStore::shared().color();
}

// A line named "Everyday" with last4 "1234" gives "Everyday ••1234"; with last4 absent or empty,
// the name stands alone without dots.
QString maskedLabel(const model::CreditLine& line)
{
    const QString name = model::displayName(line);
    if (line.last4 && !line.last4->isEmpty()) return name + QStringLiteral(" \u2022\u2022") + *line.last4;
    return name;
}

void paintCardFace(QPainter& painter, const QRectF& rect, const model::CreditLine& line, const ui::PaintContext& ctx)
{
    if (formServices().paintCardFace) {
        formServices().paintCardFace(painter, rect, line, ctx);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath face = ui::paint::continuousRect(rect, rect.width() * ui::DesignTokens::card::cornerRatio);
    const QColor base = themeColor(line);
    QLinearGradient shade(rect.topLeft(), rect.bottomRight());
    shade.setColorAt(0, base.lighter(125));
    shade.setColorAt(1, base);
    painter.fillPath(face, shade);
    // The clip keeps the initials inside the rounded corners, and the closing restore() lifts it
    // for the caller.
    painter.setClipPath(face);
    // The bank's initials in the corner, where a real card carries its logo.
    const QString initials = line.bankName.left(3).toUpper();
    if (rect.width() >= 30 && !initials.isEmpty()) {
        namespace C = ui::DesignTokens::card;
        // The text is 28% of the height but at least 6: a height of 20 gives 5.6, raised to 6,
        // while 40 gives 11.2.
        const QFont font = ui::kitFontExact(std::max(6.0, rect.height() * 0.28), FontWeight::bold);
        const QRectF mark = rect.adjusted(rect.width() * C::sidePaddingRatio, rect.height() * C::topPaddingRatio,
                                          -rect.width() * C::sidePaddingRatio, 0);
        ui::paint::drawTextLine(painter, mark, initials, font, QColor(255, 255, 255, 220), Qt::AlignLeading | Qt::AlignTop);
    }
    painter.restore();
}

}  // namespace pennrook::features::transactions

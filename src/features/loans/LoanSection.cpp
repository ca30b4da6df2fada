/*
 * Builds the frame of a titled section and the link that lengthens or shortens a list inside it.
 * The link keeps the count and state it was constructed with and changes neither on a click: its
 * owner listens, keeps the choice and makes a new link for the other state. The link's size hint
 * and its painting both add up title, gap and symbol, so a change to one must be matched in the
 * other.
 */
#include "features/loans/LoanSection.h"

#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/Tiles.h"

#include "locale/Localize.h"
#include "ui/tokens/Loans.h"

#include <QtGui/QPainter>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::loans {

namespace {

constexpr double kShowAllFontSize = ui::DesignTokens::loans::showAllFontSize;
constexpr double kShowAllSymbolSize = ui::DesignTokens::loans::showAllSymbolSize;
constexpr double kShowAllSymbolGap = ui::DesignTokens::loans::showAllSymbolGap;

}  // namespace

LoanSection::LoanSection(const QString& title, QWidget* trailing, QWidget* content, QWidget* parent)
    : QWidget(parent), m_heading(new ui::SectionHeading(title, trailing, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::DesignTokens::spacing::m);
    column->addWidget(m_heading);
    // A null body is allowed and leaves the heading alone in the column.
    if (content) column->addWidget(content);
}

LoanShowAllLink::LoanShowAllLink(qsizetype count, bool showsAll, QWidget* parent)
    : KitButton(parent), m_count(count), m_showsAll(showsAll)
{
    setObjectName(QStringLiteral("loanShowAll"));
    setPlainText(title());
    setLabel(title());
    // sizeHint measures title(), which reads m_count and m_showsAll, so both must be set before
    // this call.
    setFixedSize(sizeHint());
    ui::followTheme(this);
}

QString LoanShowAllLink::title() const
{
    return m_showsAll ? locale::localize(u"mac.assetsShowLess")
                      : locale::localize(u"mac.showAll", {{u"count", qint64(m_count)}});
}

QSize LoanShowAllLink::sizeHint() const
{
    const QFont font = ui::kitFont(kShowAllFontSize, ui::FontWeight::medium);
    const double width = ui::paint::textWidth(font, title()) + kShowAllSymbolGap + ui::symbolBoxSize(ui::scaledSize(kShowAllSymbolSize));
    return {ui::ceilInt(width), ui::ceilInt(std::max(ui::paint::lineHeight(font), 22.0))};
}

void LoanShowAllLink::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    const QFont font = ui::kitFont(kShowAllFontSize, ui::FontWeight::medium);
    const QColor ink = ctx.color(isHovered() ? ui::DesignTokens::inkPrimary() : ui::DesignTokens::inkSecondary());
    const double symbol = ui::symbolBoxSize(ui::scaledSize(kShowAllSymbolSize));
    // The text gets what symbol and gap leave: at width 100 with a symbol of 12 and a gap of 4, it
    // spans 0 to 84 and the symbol 88 to 100. Right to left, the text spans 16 to 100 and the
    // symbol 0 to 12.
    QRectF textBox(0, 0, width() - symbol - kShowAllSymbolGap, height());
    QRectF symbolBox(width() - symbol, (height() - symbol) / 2, symbol, symbol);
    if (ctx.rightToLeft()) {
        textBox.moveRight(width());
        symbolBox.moveLeft(0);
    }
    ui::paint::drawTextLine(painter, textBox, title(), font, ink, Qt::AlignLeading | Qt::AlignVCenter);
    ui::paintSymbolForDirection(painter, symbolBox, m_showsAll ? QStringLiteral("chevron.up") : QStringLiteral("chevron.right"),
                                ui::scaledSize(kShowAllSymbolSize), ui::FontWeight::bold, ink, ctx.direction);
}

}  // namespace pennrook::features::loans

#include "moc_LoanSection.cpp"

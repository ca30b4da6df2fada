/*
 * Shows a short warning that stays on one line when there is room and wraps when there is not. The
 * size hint gives the one-line size, while the height for a width and the painting both wrap the
 * text through the same helper. They must use the same font and subtract the same symbol and gap,
 * or the height a layout reserves would not match the lines painted.
 */
#include "ui/page/TxWarningHint.h"

#include "currency/Currency.h"
#include "currency/ForeignMoney.h"
#include "currency/FxContext.h"
#include "ui/page/TransactionFormParts.h"
#include "model/document/CreditLineOperations.h"
#include "model/categories/CategoryLabels.h"
#include "model/transactions/TransactionDetail.h"
#include "model/transactions/TransactionTexts.h"
#include "ui/PlainText.h"
#include "ui/RowContent.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/GlassControls.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntrySheet.h"
#include "ui/layout/KitLayouts.h"
#include "ui/layout/RetiredItems.h"
#include "locale/Localize.h"
#include "locale/NumberText.h"
#include "ui/tokens/Kit.h"

#include <QtGui/QActionGroup>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <cmath>


namespace pennrook::features::transactions {

namespace T = ui::DesignTokens;
using ui::FontWeight;
using ui::RowPiece;
using locale::localize;

namespace {

constexpr double kHintSize = T::warningHint::size;
constexpr double kHintSymbolGap = T::warningHint::symbolGap;

}  // namespace

TxWarningHint::TxWarningHint(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
{
    // Preferred lets a layout make the widget narrower than its one-line hint, and heightForWidth
    // then gives the taller height.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    ui::followTheme(this);
}

// An unchanged text returns early and costs no layout pass. Otherwise both calls at the end are
// needed: updateGeometry because the hint and height depend on the text, and update to repaint
// even if the size stays the same.
void TxWarningHint::setText(const QString& text)
{
    if (text == m_text) return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

namespace {

// The lines of the hint's text for a width, with the symbol on the first line.
QList<QString> wrapped(const QString& text, const QFont& font, double width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QString> lines;
    while (true) {
        // createLine returns an invalid line once the text is used up, which ends the loop. A
        // valid line has no extent until its width is set, so its start and length are read only
        // after that.
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // The floor keeps the width positive when the widget is narrower than the symbol and gap.
        line.setLineWidth(std::max(20.0, width));
        // Trimming drops the space left at a break, which would otherwise push the centred line
        // off the middle.
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

}  // namespace

QSize TxWarningHint::sizeHint() const
{
    const QFont font = ui::kitFont(kHintSize);
    const double symbol = ui::symbolBoxSize(ui::scaledSize(kHintSize));
    // Rounded up, because a width cut down to a whole pixel could be too small for the text and
    // wrap its last word.
    return {int(std::ceil(ui::paint::textWidth(font, m_text) + symbol + kHintSymbolGap)),
            int(std::ceil(ui::paint::lineHeight(font)))};
}

int TxWarningHint::heightForWidth(int width) const
{
    const QFont font = ui::kitFont(kHintSize);
    const double symbol = ui::symbolBoxSize(ui::scaledSize(kHintSize));
    return int(std::ceil(wrapped(m_text, font, width - symbol - kHintSymbolGap).size() * ui::paint::lineHeight(font)));
}

void TxWarningHint::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    const QColor amber = ctx.color(T::warning());
    const QFont font = ui::kitFont(kHintSize);
    const double symbol = ui::symbolBoxSize(ui::scaledSize(kHintSize));
    const double lineHeight = ui::paint::lineHeight(font);
    const QList<QString> lines = wrapped(m_text, font, width() - symbol - kHintSymbolGap);
    // Centres the block of lines: two lines of 20 in a height of 60 start at 10. When the lines
    // are taller than the widget they start at the top, so the first stays visible.
    double y = std::max(0.0, (height() - lines.size() * lineHeight) / 2);
    for (int i = 0; i < lines.size(); ++i) {
        // The first line is centred together with its symbol. In a width of 200, a text of 100
        // with a symbol of 16 and a gap of 4 makes 120, so the symbol starts at 40 and
        // left-to-right text at 60.
        const double lineWidth = ui::paint::textWidth(font, lines[i]) + (i == 0 ? symbol + kHintSymbolGap : 0);
        double x = (width() - lineWidth) / 2;
        if (i == 0) {
            const QRectF box(ctx.rightToLeft() ? x + lineWidth - symbol : x, y + (lineHeight - symbol) / 2, symbol, symbol);
            ui::paintSymbol(painter, box, QStringLiteral("exclamationmark.circle"), ui::scaledSize(kHintSize),
                            FontWeight::regular, amber);
            if (!ctx.rightToLeft()) x += symbol + kHintSymbolGap;
        }
        ui::paint::drawTextLine(painter, QRectF(x, y, lineWidth, lineHeight), lines[i], font, amber,
                                Qt::AlignLeading | Qt::AlignVCenter);
        y += lineHeight;
    }
}

}  // namespace pennrook::features::transactions

#include "moc_TxWarningHint.cpp"

/*
 * Shows one card face in a widget of fixed size. The size follows from the width given at
 * construction, so a new line needs only a repaint, in which paintEvent hands the stored line and
 * services to paintCardFace.
 */
#include "ui/page/TxCardThumb.h"

#include "currency/Currency.h"
#include "currency/ForeignMoney.h"
#include "currency/FxContext.h"
#include "ui/page/TransactionFormParts.h"
#include "model/document/CreditLineOperations.h"
#include "model/categories/CategoryLabels.h"
#include "model/transactions/TransactionDetail.h"
#include "model/transactions/TransactionTexts.h"
#include "ui/DesignTokens.h"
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

TxCardThumb::TxCardThumb(const CardServices* cards, const model::CreditLine& line, double width, QWidget* parent)
    : QWidget(parent), m_cards(cards), m_line(line), m_width(width)
{
    // sizeHint reads m_width, which the initialiser list has already set.
    setFixedSize(sizeHint());
    // Mouse events go past the thumbnail to what holds it, so a button around it still gets its
    // clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    ui::followTheme(this);
}

void TxCardThumb::setLine(const model::CreditLine& line)
{
    m_line = line;
    update();
}

// Rounded up so that the fractional face painted below fits: at a ratio of 1.586 a width of 38
// gives a height of about 23.96, and the widget is 24 high.
QSize TxCardThumb::sizeHint() const { return {int(std::ceil(m_width)), int(std::ceil(m_width / ui::kCardAspect))}; }

void TxCardThumb::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintCardFace(painter, QRectF(0, 0, m_width, m_width / ui::kCardAspect), m_line, ui::PaintContext::current(this), m_cards);
}

}  // namespace pennrook::features::transactions

#include "moc_TxCardThumb.cpp"

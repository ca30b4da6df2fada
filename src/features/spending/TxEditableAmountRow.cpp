/*
 * Builds a form row whose trailing side holds a prefix label, a line edit and a pencil picture,
 * and keeps the edit just wide enough for its text, so the prefix stays next to the digits. Typed
 * text passes through the grouping helper installed on the field and leaves as the row's own
 * textEdited signal. Text set from code goes through the same helper, and the width follows in
 * both cases.
 */
#include "features/spending/TxEditableAmountRow.h"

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
#include "ui/entry/EntryRows.h"
#include "ui/entry/EntrySheet.h"
#include "ui/layout/KitLayouts.h"
#include "ui/layout/RetiredItems.h"
#include "locale/Localize.h"
#include "locale/NumberText.h"
#include "ui/tokens/Spending.h"

#include <QtGui/QActionGroup>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <cmath>


namespace pennrook::features::spending {

namespace T = ui::DesignTokens;
using ui::FontWeight;
using ui::RowPiece;
using locale::localize;

TxEditableAmountRow::TxEditableAmountRow(const QString& label, const QString& prefix, QWidget* parent)
    : ui::EntryRow(label, {}, false, parent)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_prefix = new QLabel;
    m_prefix->setTextFormat(Qt::PlainText);
    m_prefix->setFont(ui::kitFont(T::entryRow::captionSize));
    m_field = new ui::BareLineEdit(T::entryRow::captionSize, FontWeight::regular);
    m_field->setPlaceholderText(QStringLiteral("0"));
    m_field->setAccessibleName(label);
    m_field->setLayoutAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    auto* pencil = new QLabel;
    pencil->setFixedSize(QSize(T::spending::pencilSide, T::spending::pencilSide));
    // Mouse events pass through the picture to the widget behind it, so a press on the pencil
    // counts as a press on the row.
    pencil->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The palette colour and the pixmap are fixed results of the current theme, so both are made
    // again on each theme change. The first call is needed because no signal comes at
    // construction.
    const auto repaint = [this, pencil] {
        const ui::PaintContext ctx = ui::PaintContext::current(this);
        QPalette p = m_prefix->palette();
        p.setColor(QPalette::WindowText, ctx.color(T::inkTertiary()));
        m_prefix->setPalette(p);
        pencil->setPixmap(ui::symbolIcon(QStringLiteral("pencil"), ui::scaledSize(T::spending::pencilSymbolSize),
                                          ctx.color(T::inkTertiary()))
                              .pixmap(QSize(T::spending::pencilBox, T::spending::pencilBox)));
    };
    repaint();
    connect(&ui::Theme::shared(), &ui::Theme::changed, this, repaint);
    // The prefix sits right before the digits; the field keeps the width of what it holds.
    row->addStretch(1);
    row->addWidget(m_prefix);
    row->addWidget(m_field);
    row->addSpacing(T::spacing::s);
    row->addWidget(pencil);
    // An empty field is measured by its placeholder and so keeps room for the "0". The sum is
    // rounded up, since a width cut down to whole pixels could clip the last digit: 39.2 becomes
    // 40.
    const auto fit = [this] {
        const QFontMetricsF metrics(m_field->font());
        const QString shown = m_field->text().isEmpty() ? m_field->placeholderText() : m_field->text();
        m_field->setFixedWidth(int(std::ceil(metrics.horizontalAdvance(shown) + T::entryRow::valueSlack + T::spacing::xs)));
    };
    // textChanged also fires for text set from code, which textEdited does not, so the width stays
    // right after setText too.
    connect(m_field, &QLineEdit::textChanged, this, fit);
    fit();
    setTrailing(box);
    setPrefix(prefix);
    // A click anywhere on the row (its caption and currency too) puts the cursor in the field.
    ui::takeClicksFor(this, m_field);
    // Qt runs slots in the order they were connected. Installing the grouping first puts any slot
    // it connects to the field ahead of the forwarding below, whose listeners expect grouped text.
    ui::AmountTyping::install(m_field, ui::AmountTyping::Form::grouped);
    connect(m_field, &QLineEdit::textEdited, this, &TxEditableAmountRow::textEdited);
}

void TxEditableAmountRow::setPrefix(const QString& prefix)
{
    m_prefix->setText(prefix);
    // A hidden label takes no room in the layout. The constructor calls this once the label has a
    // parent; showing it without one would open it as a window.
    m_prefix->setVisible(!prefix.isEmpty());
}

QString TxEditableAmountRow::text() const { return m_field->text(); }

void TxEditableAmountRow::setText(const QString& text)
{
    // Text equal to what the field shows is left alone, so writing a typed value back does not
    // disturb the typing. The comparison is literal: "1200" differs from a shown "1,200" and is
    // passed on.
    if (m_field->text() != text) ui::AmountTyping::of(m_field)->setTextAsGiven(text);
}

}  // namespace pennrook::features::spending

#include "moc_TxEditableAmountRow.cpp"

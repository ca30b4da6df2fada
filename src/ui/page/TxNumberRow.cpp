/*
 * Keeps a typed number to digits and one decimal point, and shows it in a form row with a trailing
 * edit field. User edits and values set from code pass through the same filter, so the field holds
 * filtered text either way. The row re-emits an edit only after filtering, so listeners never see
 * the raw typing.
 */
#include "ui/page/TxNumberRow.h"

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

// Other characters, a minus sign among them, are dropped, and a later separator joins its digits:
// "12,5.0" gives "12.50". The cut to 12 comes last and counts the point.
QString filterNumberText(const QString& text)
{
    QString out;
    bool point = false;
    for (const QChar c : text) {
        if (c.isDigit()) {
            out += c;
        } else if ((c == u'.' || c == u',') && !point) {
            out += u'.';
            point = true;
        }
    }
    return out.left(12);
}

TxNumberRow::TxNumberRow(const QString& label, const QString& prompt, QWidget* parent)
    : ui::EntryRow(label, {}, false, parent)
{
    m_field = new ui::BareLineEdit(T::entryRow::captionSize, FontWeight::regular);
    m_field->setPlaceholderText(prompt);
    m_field->setAccessibleName(label);
    m_field->setLayoutAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    setTrailing(m_field);
    setFocusProxy(m_field);
    setFocusPolicy(Qt::ClickFocus);
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& typed) {
        const QString filtered = filterNumberText(typed);
        // QLineEdit::setText moves the cursor to the end but does not emit textEdited, so this
        // cannot recurse. Skipping it for unchanged text lets the user edit mid-number without
        // losing the cursor position.
        if (filtered != typed) m_field->setText(filtered);
        Q_EMIT textEdited(m_field->text());
    });
}

QString TxNumberRow::text() const { return m_field->text(); }
void TxNumberRow::setText(const QString& text) { m_field->setText(filterNumberText(text)); }

}  // namespace pennrook::features::transactions

#include "moc_TxNumberRow.cpp"

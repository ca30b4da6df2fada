/*
 * Gives the mortgage change sheets their shared error line and the shared end of a save. A derived
 * sheet places errorLine() in its layout, marks itself as saving, and hands the running change to
 * finishSave. That either accepts the sheet or ends the saving state and shows the reason, leaving
 * the sheet open for another try.
 */
#include "features/loans/MortgageChangeSheet.h"

#include "currency/Currency.h"
#include "currency/MoneyText.h"
#include "ui/controls/ThemedLabel.h"

#include <QtCore/QPointer>

namespace pennrook::features::loans {

namespace T = ui::DesignTokens;

MortgageChangeSheet::MortgageChangeSheet(app::LoanActions& loans, app::DocumentView& store, const model::Mortgage& mortgage,
                                         const QString& errorName, QWidget* parent)
    : EntrySheet(parent, 520, 700), m_loans(loans), m_store(store), m_mortgage(mortgage),
      m_error(new ui::ThemedLabel(QString(), 13, ui::FontWeight::regular, T::negative(), ui::TextLines::wrapped, this))
{
    m_error->setObjectName(errorName);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->hide();
}

void MortgageChangeSheet::showError(const std::optional<QString>& message)
{
    m_errorText = message.value_or(errorMessage());
    m_error->setText(m_errorText);
    m_error->show();
}

QCoro::Task<bool> MortgageChangeSheet::finishSave(QCoro::Task<app::RecordSaveResult> change)
{
    // The sheet can be destroyed while the change is awaited. After that no member may be touched,
    // but the result lives in the coroutine and can still be returned.
    QPointer<MortgageChangeSheet> self(this);
    const app::RecordSaveResult result = co_await std::move(change);
    if (!self) co_return result.saved;
    setSaving(false);
    if (result.saved)
        accept();
    else
        showError(result.message());
    co_return result.saved;
}

QString MortgageChangeSheet::currencyPrefix()
{
    const QString code = currency::displayCurrencyCode();
    const currency::Currency* found = currency::Currency::lookup(code);
    // A code that the currency table does not know is shown itself in place of a symbol.
    return found ? found->symbol : code;
}

}  // namespace pennrook::features::loans

#include "moc_MortgageChangeSheet.cpp"

/*
 * Edits a single card total in one large amount field and passes the value to the callback given
 * by the opener. Typing updates the form's text, and refresh then derives the issue line and the
 * save button from the form. Saving awaits the callback and closes the sheet when the value was
 * recorded.
 */
#include "features/cards/CardTotalSheet.h"

#include "currency/Currency.h"
#include "currency/ForeignMoney.h"
#include "currency/MoneyText.h"
#include "currency/TypedMoney.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "locale/AmountDisplayStore.h"

#include <QtCore/QPointer>

namespace pennrook::features {

using namespace pennrook::ui;

std::optional<QString> currencySymbolText(const QString& code)
{
    if (code.isEmpty()) return std::nullopt;
    QString symbol;
    const QString display = currency::displayCurrencyCode();
    // Compared in upper case, so "usd" matches a display currency of "USD".
    if (code.toUpper() == display.toUpper()) {
        if (locale::AmountDisplayStore::shared().showCurrencySymbol()) {
            const auto* row = currency::Currency::lookup(display);
            // A display currency without a table row is written as its code.
            symbol = row ? row->symbol : display;
        }
    } else {
        symbol = currency::currencySymbol(code);
    }
    if (symbol.isEmpty()) return std::nullopt;
    return symbol;
}

CardTotalSheet::CardTotalSheet(const QString& title, const QString& subtitle, const QString& fieldLabel, const QString& hint,
                               double initialTotal, model::cards::TotalKind kind, std::optional<double> rate,
                               std::optional<model::CreditLine> line, Save onSave, QWidget* parent)
    : EntrySheet(parent, 520, 700), m_onSave(std::move(onSave))
{
    setObjectName(QStringLiteral("cardTotalSheet"));
    // The currency comes from the line and the rate from its own argument, with separate
    // fallbacks, so an opener passing a line in another currency needs to pass that currency's
    // rate too.
    const QString code = line && line->currency ? line->currency->toUpper() : currency::displayCurrencyCode();
    m_form = model::cards::TotalForm::open(kind, initialTotal, rate.value_or(currency::displayRate()),
                                           currency::moneyRule(code).decimals);
    setCenter(new EntrySheetTitle(title, subtitle));
    // Points are a count, not money, so they get no symbol.
    if (kind != model::cards::TotalKind::points) m_prefix = currencySymbolText(code).value_or(QString());
    m_field = new EntryHeroAmount(QStringLiteral("0"), this);
    m_field->setObjectName(QStringLiteral("totalField"));
    m_field->setPrefix(m_prefix);
    m_field->setCaption(fieldLabel);
    m_field->setText(m_form.text);
    addContent(m_field);
    m_issue = new EntryIssueLine(this);
    addContent(m_issue);
    addContent(new EntryHint(hint, Qt::AlignHCenter, this));
    connect(m_field, &EntryHeroAmount::textChanged, this, [this](const QString& t) {
        m_form.text = t;
        refresh();
    });
    connect(this, &EntrySheet::saveRequested, this, [this] { save(); });
    refresh();
}

void CardTotalSheet::setText(const QString& text)
{
    m_field->setText(text);
    // Reads the text back from the field, so the form holds what the field really shows even if it
    // did not keep the given text as it was.
    m_form.text = m_field->text();
    refresh();
}

void CardTotalSheet::refresh()
{
    m_issue->setIssue(m_form.issue());
    setCanSave(m_form.value().has_value());
}

QCoro::Task<bool> CardTotalSheet::save()
{
    const auto value = m_form.valueToSave();
    if (!value || isSaving()) co_return false;
    QPointer<CardTotalSheet> self(this);
    setSaving(true);
    // A local copy keeps the callback and whatever it captured alive during the wait, even if the
    // sheet and m_onSave are destroyed. It must hold a callable, as an empty std::function throws
    // when called.
    Save onSave = m_onSave;
    auto recording = onSave(*value);
    const app::RecordSaveResult result = co_await std::move(recording);
    const bool ok = result.saved;
    // The outcome is still returned to the caller, but no member may be touched once the sheet is
    // gone.
    if (!self) co_return ok;
    setSaving(false);
    if (result.refusal) m_issue->setSaveRefusal(result.message());
    if (ok) accept();
    co_return ok;
}

void CardTotalSheet::showEvent(QShowEvent* event)
{
    EntrySheet::showEvent(event);
    // Done on showing, so the user can type at once without clicking the field.
    m_field->field()->setFocus();
}

}  // namespace pennrook::features

#include "moc_CardTotalSheet.cpp"

/*
 * Builds the form that adds a mortgage or edits one, and keeps one input struct as the truth
 * behind its fields. Field handlers write their text or choice into m_input, and refresh() then
 * derives the captions, the visible due row, the issue lines, the terms warning and whether Save
 * is allowed. save() takes one of two paths: an edit sends only a patch between the input as
 * opened and the input now, while an add sends a whole mortgage under a new id. Both paths suspend
 * while the document is written, and the sheet closes only when the write succeeds.
 */
#include "features/loans/MortgageFormSheet.h"

#include "model/document/AppData.h"
#include "model/document/RecordPatch.h"

#include "interface/DocumentView.h"
#include "interface/LoanActions.h"
#include "currency/Currency.h"
#include "currency/MoneyText.h"
#include "features/loans/LoanFormRows.h"
#include "locale/DateNames.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "model/document/CreditLineOperations.h"
#include "ui/controls/KitLabel.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "model/loans/MortgageTerms.h"
#include "ui/page/TransactionFormParts.h"
#include "ui/page/TxWarningHint.h"

#include <QtCore/QUuid>
#include <QtWidgets/QLayout>

namespace pennrook::features::loans {

using locale::localize;
using model::loans::MortgageInput;
namespace Forms = model::loans;

namespace {

// Gives the symbol of the display currency, or its bare code when the lookup finds no entry, so
// the money fields are not left without a prefix because a code is unknown.
QString mortgageFormCurrencyPrefix()
{
    const QString code = currency::displayCurrencyCode();
    const currency::Currency* found = currency::Currency::lookup(code);
    return found ? found->symbol : code;
}

// Mortgages are paid from a credit or debit card; pay-later and loan lines are not offered.
QList<model::CreditLine> mortgagePayingCards(const app::DocumentView& store)
{
    // Without a loaded document the list stays empty, and otherwise the cards keep the order they
    // have in the document.
    QList<model::CreditLine> cards;
    if (const auto& doc = store.state())
        for (const model::CreditLine& line : doc->creditLines)
            if (line.type == model::CreditLineType::creditCard || line.type == model::CreditLineType::debitCard)
                cards.append(line);
    return cards;
}

// Shows or hides a row of a group together with the divider above it.
void setMortgageGroupRowShown(QWidget* row, bool shown)
{
    row->setVisible(shown);
    QLayout* rows = row->parentWidget() ? row->parentWidget()->layout() : nullptr;
    // indexOf gives -1 for a row that is not in the layout, and index 0 has nothing above it, so
    // both skip the divider step. For a row at index 5, the item at 4 is toggled, provided it
    // really is a divider. Hiding the row alone would leave two dividers next to each other.
    const int at = rows ? rows->indexOf(row) : -1;
    if (at > 0)
        if (auto* divider = qobject_cast<ui::EntryDivider*>(rows->itemAt(at - 1)->widget())) divider->setVisible(shown);
}

}  // namespace

MortgageFormSheet::MortgageFormSheet(app::LoanActions& loans, app::DocumentView& store, const CardServices* cards,
                                     std::optional<model::Mortgage> mortgage, QWidget* parent)
    : EntrySheet(parent, 520, 700), m_loans(loans), m_store(store), m_cards(cards), m_mortgage(std::move(mortgage))
{
    setObjectName(QStringLiteral("mortgageFormSheet"));
    // The parameter was moved into m_mortgage in the initializer list, so from here on only the
    // member tells an edit from an add.
    setCenter(new ui::EntrySheetTitle(localize(m_mortgage ? u"loans.editMortgage" : u"loans.addMortgage")));
    m_input = Forms::mortgageInput(m_mortgage, currency::MoneyDisplay::current());
    // This copy must be taken before any field can write to m_input. save() compares the two for
    // an edit, and a later copy would already hold the user's changes and lose them from the
    // patch.
    m_opening = m_input;
    const QString prefix = mortgageFormCurrencyPrefix();
    const bool weekly = m_input.frequency == model::MortgagePaymentFrequency::weekly;

    m_amount = new ui::EntryHeroAmount(QStringLiteral("0"), this);
    m_amount->setObjectName(QStringLiteral("mortgageInstallment"));
    m_amount->setPrefix(prefix);
    // The text is set before the signal is connected, here and for the other fields. The handlers
    // call refresh(), which uses widgets that are still null at this point, such as m_card and
    // m_terms, so a signal raised while filling the fields must not reach it.
    m_amount->setText(weekly ? m_input.weeklyText : m_input.monthlyText);
    // The weekly and monthly instalments are kept as separate texts, and typing changes only the
    // one for the current frequency. With weekly chosen, typing 250 writes weeklyText and leaves
    // monthlyText as it was.
    connect(m_amount, &ui::EntryHeroAmount::textChanged, this, [this](const QString& t) {
        (m_input.frequency == model::MortgagePaymentFrequency::weekly ? m_input.weeklyText : m_input.monthlyText) = t;
        refresh();
    });
    addContent(m_amount);
    m_amountIssue = new ui::EntryIssueLine(this);
    m_amountIssue->setObjectName(QStringLiteral("mortgageInstallmentIssue"));
    addContent(m_amountIssue);

    m_name = new ui::EntryNameField(localize(u"loans.propertyNamePlaceholder"), this);
    m_name->setObjectName(QStringLiteral("propertyName"));
    m_name->setText(m_input.propertyName);
    connect(m_name, &ui::EntryNameField::textChanged, this, [this](const QString& t) {
        m_input.propertyName = t;
        refresh();
    });
    addContent(m_name);

    auto* tokens = transactions::relaxed(new ui::EntryTokens(true, this));
    auto* bank = new LoanTextToken(QStringLiteral("building.columns"), localize(u"loans.bank"), tokens);
    bank->setObjectName(QStringLiteral("bankName"));
    bank->setText(m_input.bankName);
    connect(bank, &LoanTextToken::textChanged, this, [this](const QString& t) {
        m_input.bankName = t;
        refresh();
    });
    tokens->addWidget(bank);
    m_card = new LoanCardToken(m_cards, tokens);
    m_card->setObjectName(QStringLiteral("mortgageCard"));
    // The choice arrives as an optional id, so no card is a valid value and is stored as such.
    connect(m_card, &LoanCardToken::selectionChosen, this,
            [this](const std::optional<QString>& id) { m_input.paymentCreditLineId = id; });
    tokens->addWidget(m_card);
    addContent(tokens);
    // Save stays grey until the mortgage has its names; as the transaction form does, the sheet
    // says which one it still lacks.
    m_missing = new ui::KitLabel(QString(), ui::DesignTokens::typeSize::subheadline, ui::FontWeight::medium,
                                 ui::DesignTokens::warning(), this);
    m_missing->setObjectName(QStringLiteral("mortgageMissingName"));
    m_missing->setAlignment(Qt::AlignCenter);
    // Its room is kept while it says nothing: a line that came as the first letter of a name is
    // typed would push every row under it down, and the next click would land in the wrong one.
    m_missing->setText(localize(u"loans.enterPropertyName"));
    // The height is read while the label still holds the prompt, because the text is cleared right
    // after and an empty label could not be relied on to ask for a full line.
    m_missing->setMinimumHeight(m_missing->sizeHint().height());
    m_missing->setText(QString());
    // A Qt layout gives no room to a hidden widget by default, so the minimum height alone would
    // not hold the place once the label is hidden.
    QSizePolicy keptRoom = m_missing->sizePolicy();
    keptRoom.setRetainSizeWhenHidden(true);
    m_missing->setSizePolicy(keptRoom);
    m_missing->hide();
    addContent(m_missing);

    // The options carry the enum values as ints, which the handler below casts back, so both sides
    // must keep using the same enum.
    auto* frequency = new ui::EntrySheetSwitch({{int(model::MortgagePaymentFrequency::monthly), localize(u"loans.frequencyMonthly"), {}},
                                                {int(model::MortgagePaymentFrequency::weekly), localize(u"loans.frequencyWeekly"), {}}},
                                               int(m_input.frequency), true, false, this);
    frequency->setObjectName(QStringLiteral("mortgageFrequency"));
    frequency->setAccessibleName(localize(u"loans.paymentFrequency"));
    connect(frequency, &ui::EntrySheetSwitch::optionSelected, this, [this, frequency](const QVariant& v) {
        frequency->setSelection(v);
        // The frequency has to change before the amount text does. The amount's textChanged
        // handler picks its target by frequency, so in the other order the weekly text could be
        // written over the monthly one. Switching there and back therefore brings back what was
        // typed for each.
        m_input.frequency = model::MortgagePaymentFrequency(v.toInt());
        const bool nowWeekly = m_input.frequency == model::MortgagePaymentFrequency::weekly;
        m_amount->setText(nowWeekly ? m_input.weeklyText : m_input.monthlyText);
        refresh();
    });
    addContent(frequency);

    auto* group = new ui::EntryGroup(std::nullopt, this);
    auto* original = new ui::EntryMoneyRow(localize(u"loans.originalLoan"), localize(u"common.optional"), prefix, {}, false, group);
    original->setObjectName(QStringLiteral("originalLoan"));
    original->setText(m_input.originalLoanText);
    connect(original, &ui::EntryMoneyRow::textChanged, this, [this](const QString& t) {
        m_input.originalLoanText = t;
        refresh();
    });
    group->addRow(original);
    auto* remaining = new ui::EntryMoneyRow(localize(u"mac.remainingBalanceToday"), QStringLiteral("0"), prefix, {}, false, group);
    remaining->setObjectName(QStringLiteral("remainingBalance"));
    remaining->setText(m_input.remainingBalanceText);
    connect(remaining, &ui::EntryMoneyRow::textChanged, this, [this](const QString& t) {
        m_input.remainingBalanceText = t;
        refresh();
    });
    group->addRow(remaining);
    auto* interest = new ui::EntryTextRow(localize(u"loans.interestRateOptional"), localize(u"common.optional"), {}, false, group);
    interest->setObjectName(QStringLiteral("interestRate"));
    interest->setText(m_input.interestText);
    connect(interest, &ui::EntryTextRow::textChanged, this, [this](const QString& t) {
        m_input.interestText = t;
        refresh();
    });
    group->addRow(interest);
    auto* tenor = new ui::EntryTextRow(localize(u"loans.termMonths"), QStringLiteral("120"), {}, false, group);
    tenor->setObjectName(QStringLiteral("tenorMonths"));
    tenor->setText(m_input.tenorText);
    connect(tenor, &ui::EntryTextRow::textChanged, this, [this](const QString& t) {
        m_input.tenorText = t;
        refresh();
    });
    group->addRow(tenor);
    QList<ui::EntryPickerRow::Option> weekdays;
    // The option values are qint64, matching the toLongLong() with which the handler stores the
    // choice. The numbers 1 to 7 are both the stored value and the argument for the weekday's
    // name.
    for (int d = 1; d <= 7; ++d) weekdays.append({qint64(d), locale::weekdaySymbol(d)});
    m_dueWeekday = new ui::EntryPickerRow(localize(u"loans.dueWeekday"), weekdays, m_input.dueWeekday, {}, group);
    m_dueWeekday->setObjectName(QStringLiteral("dueWeekday"));
    connect(m_dueWeekday, &ui::EntryPickerRow::selectionWritten, this, [this](const QVariant& v) {
        m_input.dueWeekday = v.toLongLong();
        m_dueWeekday->setSelection(v);
    });
    group->addRow(m_dueWeekday);
    QList<ui::EntryPickerRow::Option> days;
    for (int d = 1; d <= 31; ++d) days.append({qint64(d), QString::number(d)});
    m_dueDay = new ui::EntryPickerRow(localize(u"loans.dueDateOfMonth"), days, m_input.dueDay, {}, group);
    m_dueDay->setObjectName(QStringLiteral("dueDay"));
    connect(m_dueDay, &ui::EntryPickerRow::selectionWritten, this, [this](const QVariant& v) {
        m_input.dueDay = v.toLongLong();
        m_dueDay->setSelection(v);
        refresh();
    });
    group->addRow(m_dueDay);
    addContent(group);
    m_figuresIssue = new ui::EntryIssueLine(this);
    m_figuresIssue->setObjectName(QStringLiteral("mortgageFiguresIssue"));
    addContent(m_figuresIssue);
    // Last in the sheet, so that it comes and goes without moving a field.
    m_terms = new transactions::TxWarningHint(QString(), this);
    m_terms->setObjectName(QStringLiteral("mortgageTermsWarning"));
    m_terms->hide();
    addContent(m_terms);

    // The returned task is dropped on purpose: a QCoro coroutine keeps running without it, and the
    // outcome reaches the user through the sheet itself.
    connect(this, &EntrySheet::saveRequested, this, [this] { (void)save(); });
    // This first pass can run only now, when each widget it touches exists. It also settles which
    // due row shows and whether Save starts enabled.
    refresh();
}

// Replaces the working input as a whole. m_opening is left alone, so a later save of an edit still
// compares with the form as it opened.
void MortgageFormSheet::setInput(const MortgageInput& input)
{
    m_input = input;
    refresh();
}

// Recomputes what the sheet shows around its fields from m_input, the document and the current
// money display. It does not write to m_input, so it can run after each keystroke without changing
// what will be saved.
void MortgageFormSheet::refresh()
{
    const bool weekly = m_input.frequency == model::MortgagePaymentFrequency::weekly;
    m_amount->setCaption(localize(weekly ? u"loans.weeklyInstallment" : u"loans.monthlyInstallment"));
    // Just one of the two due rows shows at a time. The value of the hidden one stays in m_input,
    // so it is still there when the frequency is switched back.
    setMortgageGroupRowShown(m_dueWeekday, weekly);
    setMortgageGroupRowShown(m_dueDay, !weekly);

    // The cards offered follow the document; the choice follows the input, which a caller may set.
    m_card->setState(mortgagePayingCards(m_store), m_input.paymentCreditLineId);
    const currency::MoneyDisplay display = currency::MoneyDisplay::current();
    m_amountIssue->setIssue(Forms::mortgageInstalmentIssue(m_input, display));
    // The refusal of the last edit save is passed on at each refresh, next to the issue worked out
    // from the input.
    m_amountIssue->setSaveRefusal(m_saveRefusal);
    m_figuresIssue->setIssue(Forms::mortgageFiguresIssue(m_input, display));
    const QString missing = Forms::mortgageMissingNameKey(m_input, display);
    m_missing->setText(missing.isEmpty() ? QString() : localize(missing));
    m_missing->setVisible(!missing.isEmpty());
    // The key is compared, not the localized text, so the outline works in any language. With
    // another missing key the label speaks alone and the name field keeps its normal look.
    m_name->setWarningOutline(missing == u"loans.enterPropertyName");
    setCanSave(Forms::canSaveMortgage(m_input, display));

    // This draft is only for checking the terms and is never saved, which is why an empty id will
    // do. When the input does not yet make a mortgage there is no draft, and the warning is
    // cleared and hidden.
    const auto draft = Forms::mortgageToSave(m_input, m_mortgage, QString(), display);
    namespace Terms = model::loans;
    const QString terms = draft ? Terms::mortgageFormConcernsText(Terms::mortgageFormConcerns(*draft, m_store.dayClock()),
                                                          locale::LanguageStore::shared().language())
                                : QString();
    m_terms->setText(terms);
    m_terms->setVisible(!terms.isEmpty());
}

// isVisibleTo(this) asks whether the hint would show if the sheet did, so the answer is right even
// before the sheet is on screen. isVisible() would be false then.
QString MortgageFormSheet::termsWarning() const { return m_terms->isVisibleTo(this) ? m_terms->text() : QString(); }

QCoro::Task<bool> MortgageFormSheet::save()
{
    // Turns away a second request while the first is still suspended, which would otherwise start
    // another write.
    if (isSaving()) co_return false;
    const currency::MoneyDisplay display = currency::MoneyDisplay::current();
    // The sheet can be destroyed while the coroutine waits. After each co_await this pointer is
    // checked before any member is used; the result lives in the coroutine's own frame and can
    // still be returned.
    QPointer<MortgageFormSheet> self(this);
    if (m_mortgage) {
        std::optional<model::RecordPatch<model::Mortgage>> edits = Forms::mortgageFormEdits(m_opening, m_input, display);
        if (!edits) co_return false;
        setSaving(true);
        auto saving = m_loans.saveMortgageEdits(m_mortgage->id, std::move(*edits));
        const app::RecordSaveResult result = co_await std::move(saving);
        if (!self) co_return result.saved;
        setSaving(false);
        // The message is stored before refresh(), which hands it to the issue line. Each edit save
        // overwrites it, so the outcome of an earlier attempt does not stay behind.
        m_saveRefusal = result.message();
        refresh();
        if (result.saved) accept();
        co_return result.saved;
    }
    // A new id is made for each attempt: the 36-character UUID form, without braces and in upper
    // case. The mortgage is a local of the coroutine, so it outlives the wait below.
    const auto mortgage = Forms::mortgageToSave(m_input, std::nullopt, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), display);
    if (!mortgage) co_return false;
    setSaving(true);
    auto saving = m_loans.saveMortgage(*mortgage);
    const bool ok = co_await std::move(saving);
    if (!self) co_return ok;
    setSaving(false);
    if (ok) accept();
    co_return ok;
}

}  // namespace pennrook::features::loans

#include "moc_MortgageFormSheet.cpp"

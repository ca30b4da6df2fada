/*
 * Applies the edits of the card transaction form to m_form and brings the widgets in line, then
 * saves or deletes the transaction. Changes of choice, such as kind, card, currency, category or
 * an optional section, mostly end in rebuild, while text edits and simple switches end in the
 * lighter refresh. Picking a currency can also start a quote fetch that updates the charged amount
 * later. Save and delete mark the sheet as saving, await the transaction actions and close it on
 * success.
 */
#include "features/cards/CardTransactionFormSheet.h"

// The form's edits, each applied to the form model and redrawn, and its save and delete.

#include "interface/AreaContext.h"
#include "interface/TransactionActions.h"
#include "interface/DocumentView.h"
#include "ui/controls/DeleteConfirmation.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryRows.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QPushButton>

namespace pennrook::features {

using model::transactions::CardTransactionKind;
using model::cards::PaybackChoice;

// ---- Changes

void CardTransactionFormSheet::setKind(CardTransactionKind kind)
{
    if (kind == m_form.kind) return;
    m_form.kind = kind;
    rebuild();
}

void CardTransactionFormSheet::setAmountText(const QString& text)
{
    // For a foreign charge the typed text is the foreign amount, and the form gets the rates along
    // with it. Otherwise the text is the charged amount itself.
    if (m_form.isForeignCharge()) {
        m_form.setForeignAmountText(inputs(), text, m_context.rates());
    } else {
        if (text == m_form.amount.text) return;
        m_form.amount.text = text;
    }
    // The hero is written only when its text differs, which leaves the field alone while the user
    // types in it. Signals are blocked so that a change made from code does not come back as
    // another edit.
    if (m_hero && m_hero->text() != text) {
        const QSignalBlocker block(m_hero);
        m_hero->setText(text);
    }
    refresh();
}

void CardTransactionFormSheet::setDescription(const QString& text)
{
    m_form.description = text;
    if (m_name && m_name->text() != text) {
        const QSignalBlocker block(m_name);
        m_name->setText(text);
    }
    refresh();
}

void CardTransactionFormSheet::setChargedText(const QString& text)
{
    m_form.setChargedText(text);
    refresh();
}

void CardTransactionFormSheet::pickCurrency(const QString& code)
{
    // The result tells whether a fresh quote is wanted. The form is rebuilt first with the rates
    // at hand, and refreshQuote then runs on its own without being awaited.
    const bool refreshes = m_form.pickCurrency(inputs(), code, m_context.rates());
    rebuild();
    if (refreshes) refreshQuote(code.toUpper());
}

// code is taken by value because the coroutine can outlive the caller's string: "usd" is passed as
// a temporary "USD" and becomes the key "fx:USD".
QCoro::Task<> CardTransactionFormSheet::refreshQuote(QString code)
{
    QPointer<CardTransactionFormSheet> self(this);
    // A demo skips the fetch but still recomputes the charged amount from the rates it has.
    if (!m_context.isDemo()) {
        auto fetching = m_context.prices().refresh({QStringLiteral("fx:") + code});
        co_await std::move(fetching);
        // The sheet may have been closed during the fetch; everything below uses its members.
        if (!self) co_return;
    }
    // The fetched rate (or none) reaches the charged amount as the form stands now.
    m_form.recomputeCharged(inputs(), m_context.rates());
    if (m_charged && m_charged->text() != m_form.amount.text) {
        // Without the block, the computed amount would reach setChargedText as if the user had
        // typed it.
        const QSignalBlocker block(m_charged);
        m_charged->setText(m_form.amount.text);
    }
    refresh();
}

void CardTransactionFormSheet::selectLine(const QString& id)
{
    m_form.selectLine(inputs(), id, m_context.rates());
    rebuild();
}

void CardTransactionFormSheet::setCategory(const std::optional<QString>& category)
{
    // Picking the same category again keeps its subcategory, while another one clears it: with
    // "food" and "coffee" set, "food" changes nothing and "travel" leaves no subcategory.
    if (category == m_form.category) return;
    setCategory(category, std::nullopt);
}

void CardTransactionFormSheet::setCategory(const std::optional<QString>& category,
                                           const std::optional<QString>& subcategory)
{
    // A chosen category stays chosen: the form always saves a charge with one once picked.
    if (!category && m_form.category) return;
    // Both parts must match to skip the rebuild, so a new subcategory under the same category
    // still goes through.
    if (category == m_form.category && subcategory == m_form.subcategory) return;
    m_form.category = category;
    m_form.subcategory = subcategory;
    rebuild();
}

void CardTransactionFormSheet::setShowAdminFee(bool shown)
{
    // Only the visibility flag changes here; the fee text in the form is left as it was.
    m_form.showAdminFee = shown;
    rebuild();
}

void CardTransactionFormSheet::setAdminFeeText(const QString& text)
{
    m_form.adminFee.text = text;
    refresh();
}

void CardTransactionFormSheet::setShowReimbursed(bool shown)
{
    m_form.showReimbursed = shown;
    rebuild();
}

void CardTransactionFormSheet::setReimbursedText(const QString& text)
{
    m_form.reimbursed.text = text;
    refresh();
}

void CardTransactionFormSheet::setPaybackChoice(const PaybackChoice& choice)
{
    m_form.paybackChoice = choice;
    rebuild();
}

void CardTransactionFormSheet::setFundingLine(const std::optional<QString>& id)
{
    // An empty id clears the funding card.
    m_form.fundedByDebitLineId = id;
    rebuild();
}

void CardTransactionFormSheet::showPointsOptions()
{
    // Works one way: no edit in these methods hides the points options again.
    m_form.showPointsOptions = true;
    rebuild();
}

void CardTransactionFormSheet::setEarnsPoints(bool on)
{
    m_form.earnsPointsOverride = on;
    refresh();
}

void CardTransactionFormSheet::setDoubled(bool on)
{
    m_form.doubledOverride = on;
    refresh();
}

void CardTransactionFormSheet::setPointsOverrideText(const QString& text)
{
    m_form.pointsOverrideText = text;
    refresh();
}

void CardTransactionFormSheet::setUsePointsOrCashback(bool on)
{
    // Goes through a form method that takes the inputs, not a plain assignment, so let the form
    // make this change rather than setting its fields here.
    m_form.setUsePointsOrCashback(inputs(), on);
    rebuild();
}

void CardTransactionFormSheet::setRewardSource(model::RewardSource source)
{
    m_form.setRewardSource(source);
    rebuild();
}

void CardTransactionFormSheet::setRewardAmountText(const QString& text)
{
    m_form.rewardAmountText = text;
    refresh();
}

// ---- Save and delete

QCoro::Task<bool> CardTransactionFormSheet::save()
{
    if (isSaving()) co_return false;
    const auto in = inputs();
    // Taken once and used for both drafts below, so a rate arriving in between cannot make an
    // untouched amount look edited.
    const currency::FxRates rates = m_context.rates();
    auto draft = m_form.draft(in, rates);
    app::AreaContext* model = m_context.app;
    // No draft means the form cannot be saved as it stands; this is checked before the sheet is
    // marked as saving, so nothing has to be undone.
    if (!draft || !model) co_return false;
    // With the same inputs and rates as the draft it is compared with.
    if (m_form.existing)
        if (auto opening = m_opening.draft(in, rates))
            draft->opening = std::make_shared<const model::transactions::CardTransactionDraft>(std::move(*opening));
    // After the wait the sheet may be gone, so result is read into locals first and members are
    // used only once self has been checked.
    QPointer<CardTransactionFormSheet> self(this);
    setSaving(true);
    refresh();
    auto saving = model->transactions().saveCardTransaction(std::move(*draft));
    const app::RecordSaveResult result = co_await std::move(saving);
    const bool ok = result.saved;
    if (!self) co_return ok;
    // Stored before the refresh below, so the redraw already has the message.
    if (result.refusal) m_saveRefusal = result.message();
    setSaving(false);
    refresh();
    if (ok) accept();
    co_return ok;
}

void CardTransactionFormSheet::askDelete()
{
    // A new transaction has nothing to delete, and a running save or delete must end first.
    if (!m_form.existing || isSaving()) return;
    const auto [box, remove] = ui::makeTransactionDeleteConfirmation(this);
    connect(remove, &QPushButton::clicked, this, [this] { deleteTransaction(); });
    m_confirm = box;
    // open() does not block, so this method returns while the question is on screen; the deletion
    // starts from the remove button's click.
    box->open();
}

QCoro::Task<bool> CardTransactionFormSheet::deleteTransaction()
{
    // Checked again although askDelete did so, since the state can change while the question is
    // open and this method can also be called directly.
    if (!m_form.existing || isSaving()) co_return false;
    app::AreaContext* model = m_context.app;
    if (!model) co_return false;
    QPointer<CardTransactionFormSheet> self(this);
    setSaving(true);
    refresh();
    // From the card the form was opened on, whatever card is picked now.
    auto deleting = model->transactions().deleteCardTransaction(m_form.existing->id, m_form.line.id);
    // The answer is a plain bool with no refusal message, so a failed delete simply leaves the
    // sheet open and usable again.
    const bool ok = co_await std::move(deleting);
    if (!self) co_return ok;
    setSaving(false);
    refresh();
    if (ok) accept();
    co_return ok;
}

// ---- Openers

QDialog* makeCardTransactionFormSheet(app::AreaContext& app, app::DocumentView& store, const model::CreditLine& line,
                                      std::optional<model::Transaction> existing, bool isPayment,
                                      std::optional<model::spending::CardFormSeed> seed, QWidget* parent)
{
    // The context holds plain pointers to app and store, so both have to outlive the returned
    // sheet.
    CurrencyViewContext context;
    context.app = &app;
    context.store = &store;
    // Returned without being shown; the caller opens it, and a null parent leaves the caller to
    // delete it.
    return new CardTransactionFormSheet(context, line, std::move(existing), isPayment, std::move(seed), parent);
}

}  // namespace pennrook::features

#pragma once

#include "currency/FxRates.h"
#include "currency/MoneyText.h"
#include "model/document/AppData.h"
#include "model/spending/SpendingEntryChanges.h"
#include "model/spending/CardFormSeed.h"
#include "model/spending/TxMoney.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace pennrook::model::spending {

// What the entry form reads besides its own state: the document as the store holds it now, a copy
// of the shared rates, the display settings and whether the user works with several currencies.
// The view takes a fresh one for every reaction, so a sync while the form is open shows at once.
struct SpendingFormContext {
    std::optional<AppData> document;
    pennrook::currency::FxRates rates;
    pennrook::currency::MoneyDisplay display;
    bool usesMultipleCurrencies = false;

    QString displayCode() const { return display.code.toUpper(); }
    // IDR per unit of a currency now (1 for IDR); none without a positive rate.
    std::optional<double> rate(const QString& code) const;
};

// Whether more than one currency is in play: a display currency other than IDR, a card kept in a
// currency of its own, or an own rate of another currency than the display one.
bool entryUsesMultipleCurrencies(const std::optional<AppData>& document, const QString& displayCode);

// The state of the manual entry form and its rules: defaults of a new or an edited entry, the
// reactions that keep it consistent, the currencies its amounts are typed in and their base
// values, validation and the save request. A value; the sheet holds one and redraws from it.
struct SpendingEntryForm {
    // ---- Inputs, fixed while the form is shown
    std::optional<SpendingEntry> entry;
    bool offersMoreCardOptions = false;  // opened by the new-transaction sheet

    // ---- State
    SpendingType type = SpendingType::expense;
    QString category;
    std::optional<QString> subcategory;
    TxMoney amount;
    QDate date;
    QString description;
    std::optional<QString> depositCreditLineId;
    std::optional<QString> expenseCreditLineId;
    TxMoney adminFee;
    TxMoney reimbursed;
    bool showAdminFee = false;
    bool showReimbursed = false;
    bool isSaving = false;
    bool confirmingDelete = false;
    QString entryCurrency;
    std::optional<QString> rateCurrency;
    std::optional<QString> paidCurrency;
    QString chargedText;
    bool chargedEdited = false;

    // ---- Opening
    // `lastEntryCurrency` is the remembered currency of the last entry saved without a card.
    static SpendingEntryForm make(const std::optional<SpendingEntry>& entry, SpendingType type,
                                  const std::optional<QString>& lineID, bool offersMoreCardOptions,
                                  const SpendingFormContext& context, const std::optional<QString>& lastEntryCurrency,
                                  QDate today);
    static QString initialEntryCurrency(const std::optional<SpendingEntry>& entry, const QString& fallback,
                                        const std::optional<QString>& lastEntryCurrency,
                                        const pennrook::currency::FxRates& rates);
    // Units of an entry's foreign currency per base unit, when it was typed in one.
    static std::optional<double> foreignRate(const SpendingEntry& entry);
    // The field a stored amount opens with; at a rate the text (with that currency's `decimals`) is
    // read again on save.
    static TxMoney initialMoney(std::optional<double> value, std::optional<double> rate,
                                const pennrook::currency::MoneyDisplay& display, int decimals = 2);

    bool isEditing() const { return entry.has_value(); }

    // ---- Lists from the document
    QStringList categoryOptions(const SpendingFormContext& context) const;
    QStringList subcategoryOptions(const SpendingFormContext& context) const;
    static QList<CreditLine> debitLines(const SpendingFormContext& context);
    static QList<CreditLine> expenseLines(const SpendingFormContext& context);
    std::optional<CreditLine> selectedExpenseLine(const SpendingFormContext& context) const;
    std::optional<CreditLine> selectedDepositLine(const SpendingFormContext& context) const;

    // ---- Reactions
    void setType(SpendingType next, const SpendingFormContext& context);
    void setAmountText(const QString& text, const SpendingFormContext& context);
    void setExpenseCard(const std::optional<QString>& lineId, const SpendingFormContext& context);
    void setDepositCard(const std::optional<QString>& lineId) { depositCreditLineId = lineId; }
    // The currency picker's choice; answers the currency whose rate should be fetched (none for IDR).
    std::optional<QString> selectCurrency(const QString& code, const SpendingFormContext& context);
    // After the fetch for `code`: without a rate still, the rate sheet opens for it.
    void rateChecked(const QString& code, const SpendingFormContext& context);
    void setChargedText(const QString& text);
    void refreshCharged(const SpendingFormContext& context);

    // ---- Currencies
    QString cardCurrency(const CreditLine& line, const SpendingFormContext& context) const;
    QString accountCurrency(const SpendingFormContext& context) const;
    bool paidInOtherCurrency(const SpendingFormContext& context) const;
    QString amountCurrency(const SpendingFormContext& context) const;
    QString heroCurrency(const SpendingFormContext& context) const;
    bool showsCurrencyPicker(const SpendingFormContext& context) const;
    QString chargedAmountText(const SpendingFormContext& context) const;
    // The currency whose missing rate keeps the form from saving: the account currency when it is
    // not the display currency and no positive rate is known (its typed amount would otherwise be
    // read as display-currency money), or a paid currency without a rate while the charge follows it.
    std::optional<QString> missingRateCurrency(const SpendingFormContext& context) const;

    // ---- Base values
    std::optional<double> baseAmount(const TxMoney& money, const SpendingFormContext& context) const;
    std::optional<double> amountBase(const SpendingFormContext& context) const;
    double adminFeeBase(const SpendingFormContext& context) const;
    double reimbursedBase(const SpendingFormContext& context) const;

    // ---- Validation and saving
    // Why a typed amount does not read (never below zero, with the decimals of the currency it is
    // typed in), the first in the sheet's order; fields still as the form filled them are not read.
    std::optional<QString> amountIssue(const SpendingFormContext& context) const;
    bool needsDescription() const;
    bool canSave(const SpendingFormContext& context) const;
    // The hint under the form, already in the user's language; none when nothing is to be said.
    std::optional<QString> validationMessage(const SpendingFormContext& context) const;
    SpendingEntryDraft draft(const SpendingFormContext& context) const;
    // Neither a paying nor a receiving card: the saved currency is then remembered.
    bool usesNoCard(const SpendingFormContext& context) const;

    // ---- What the sections show
    bool showsMoreCardOptions() const;
    CardFormSeed cardFormSeed(const SpendingFormContext& context) const;
    // The line under the charged amount: "$1 = Rp16,000", with "today" when it follows today's rate.
    std::optional<QString> rateText(const SpendingFormContext& context) const;
    // The description's prompt key: a card expense needs one ("Weekly groceries").
    QString descriptionPromptKey() const;
    // The description's amber outline: a needed description still missing once an amount is typed.
    bool outlinesDescription(const SpendingFormContext& context) const;
};

}  // namespace pennrook::model::spending

#pragma once

#include "model/document/AppDataFwd.h"
#include "model/document/SpendingEntry.h"
#include "model/document/Transaction.h"
#include "model/document/SaveOverRecord.h"
#include "model/calendar/Clock.h"
#include "locale/AppLanguage.h"

#include <QtCore/QString>

#include <memory>
#include <optional>

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::model::spending {

// What the spending entry form hands over when the user saves a manual expense or income.
struct SpendingEntryDraft {
    std::optional<SpendingEntry> existing;
    SpendingType type = SpendingType::expense;
    QString category;
    std::optional<QString> subcategory;
    double amount = 0;  // base currency
    QString date;
    QString description;
    std::optional<QString> expenseCardId;
    std::optional<QString> depositCardId;
    std::optional<double> adminFee;
    std::optional<double> reimbursedAmount;
    std::optional<QString> typedCurrency;
    std::optional<double> typedAmount;
    std::optional<double> typedFee;
    std::optional<double> typedReimbursed;
    std::optional<QString> foreignCurrency;
    std::optional<double> foreignAmount;
    // Whether the card's charge follows the amount paid in `foreignCurrency` at the rate (it was not
    // typed apart): the base amount is then that amount's, so that what was paid reads back as typed.
    bool chargeFollowsPaid = false;
    // For an edit: the draft the form's opening state makes with the same context. The save changes
    // only what differs between the entries the two make; without it, what differs from `existing`.
    std::shared_ptr<const SpendingEntryDraft> opening;
};

// The amounts of a draft in the base currency. When the user typed them in another currency they
// are converted at the rate of the entry's day; nothing is rounded.
struct SpendingAmounts {
    std::optional<QString> code;  // the typed currency, upper case, when a conversion applied
    std::optional<double> rate;   // base units per unit of `code`
    double baseAmount = 0;
    std::optional<double> baseFee;
    std::optional<double> baseReimbursed;
    std::optional<double> typedFee;  // as typed, when converted and a fee was given
    std::optional<double> typedNet;  // fee + amount - reimbursed, as typed
    double net = 0;                  // what the entry counts, in the base currency
};
SpendingAmounts convertSpendingAmounts(const SpendingEntryDraft& draft, const pennrook::currency::FxRates& rates,
                                       const QString& displayCurrencyCode);

// A save with its amounts converted and every value that depends on the clock or on chance
// settled, so that a save waiting for its turn stores what the user saw.
struct SpendingEntrySave {
    SpendingEntryDraft draft;
    SpendingAmounts amounts;
    QString now;
    QString newEntryId;    // used when the draft adds an entry
    QString newRecordId;   // a card charge's id, or a new deposit's
    locale::AppLanguage language = locale::AppLanguage::en;
    // The entry the draft makes (before its deposit), and for an edit the one the opening draft makes.
    SpendingEntry entry;
    std::optional<SpendingEntry> opened;

    // An expense with a card becomes a charge on that card; everything else is an entry.
    bool isCardCharge() const { return draft.type == SpendingType::expense && draft.expenseCardId.has_value(); }
};
SpendingEntrySave prepareSpendingEntrySave(SpendingEntryDraft draft, const pennrook::currency::FxRates& rates,
                                           const QString& displayCurrencyCode, const calendar::Clock& clock,
                                           locale::AppLanguage language);

// The charge an expense with a card becomes, for a card with (or without) a currency of its own.
Transaction spendingCardCharge(const SpendingEntrySave& save, const std::optional<QString>& cardCurrency);

// The expense as a charge at the front of its card; an entry being edited leaves the document with
// its deposit and its payback (the charge carries no link to either). Refused when the card is no
// longer in the document (the entry would go while the charge had nowhere to land), and when the
// edited entry has left it: a deleted entry does not come back as a charge.
SaveOverRecord savingSpendingCharge(const AppData& data, const SpendingEntrySave& save,
                                    const pennrook::currency::FxRates& rates);

// The entry, new at the front or edited in place, with its deposit kept in step: rewritten in
// place on the same line, moved, or removed. An edit changes only what the user changed, over the
// entry as the document holds it now. Refused when the edited entry has left the document; a
// deposit line that no longer exists gets no deposit.
SaveOverRecord savingSpendingEntry(const AppData& data, const SpendingEntrySave& save,
                                   const pennrook::currency::FxRates& rates);

// Either of the two above, as the draft asks.
SaveOverRecord applyingSpendingSave(const AppData& data, const SpendingEntrySave& save,
                                    const pennrook::currency::FxRates& rates);

}  // namespace pennrook::model::spending

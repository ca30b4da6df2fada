#include "model/spending/SpendingEntryChanges.h"

#include "locale/BaseCurrency.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/ListEdits.h"
#include "model/document/RecordPatch.h"
#include "model/rewards/RewardRedemptions.h"
#include "model/document/TransactionLinks.h"
#include "model/document/AppData.h"
#include "locale/Localize.h"

#include <cmath>

#include "currency/FxRates.h"

namespace pennrook::model::spending {

namespace {

const CreditLine* firstLine(const AppData& data, const QString& id)
{
    for (const CreditLine& l : data.creditLines)
        if (l.id == id) return &l;
    return nullptr;
}

// The entry the form opened on as the document holds it now: none when it was deleted, or when one
// made again under its id stands there instead.
const SpendingEntry* storedEntry(const AppData& data, const SpendingEntry& openedOn)
{
    for (const SpendingEntry& e : data.spendingEntries)
        if (e.id == openedOn.id) return isSameRecord(openedOn, e) ? &e : nullptr;
    return nullptr;
}

bool holds(const CreditLine& line, const QString& transactionId)
{
    return std::any_of(line.transactions.cbegin(), line.transactions.cend(),
                       [&](const Transaction& t) { return t.id == transactionId; });
}

// An amount typed in the currency of the line it lands on is that line's own amount; typed in any
// other currency it is not, and the line works its amount out from the base amount instead.
bool typedInLineCurrency(const SpendingAmounts& amounts, const std::optional<QString>& lineCurrency)
{
    return amounts.code && lineCurrency && lineCurrency->toUpper() == *amounts.code;
}

// The entry a draft makes, before its deposit (which the save works out from the document). An
// edit starts from the entry as the form opened on it, so that what the form does not show (its
// owner, capture source, payback link) is alike in the entries made from the opening draft and from
// the draft now, and never part of what the save changes; every field the form shows is set.
SpendingEntry entryOf(const SpendingEntryDraft& d, const SpendingAmounts& a, const QString& now, const QString& newId)
{
    SpendingEntry e = d.existing ? *d.existing : SpendingEntry{};
    e.id = d.existing ? d.existing->id : newId;
    e.type = d.type;
    e.category = d.category;
    e.subcategory = d.subcategory;
    e.amount = a.net;
    e.date = d.date;
    e.createdAt = d.existing && d.existing->createdAt ? d.existing->createdAt : std::optional(now);
    e.description = d.description.isEmpty() ? std::nullopt : std::optional(d.description);
    e.adminFee = a.baseFee;
    e.reimbursedAmount = a.baseReimbursed;
    e.foreignCurrency = a.typedNet ? a.code : std::nullopt;
    e.foreignAmount = a.typedNet;
    return e;
}

}  // namespace

SpendingAmounts convertSpendingAmounts(const SpendingEntryDraft& d, const pennrook::currency::FxRates& rates,
                                       const QString& displayCurrencyCode)
{
    SpendingAmounts a;
    std::optional<double> rate;
    if (d.typedCurrency) {
        const QString code = d.typedCurrency->toUpper();
        if (!(code == locale::baseCurrencyCode() && displayCurrencyCode.toUpper() == locale::baseCurrencyCode())) {
            const auto r = rates.rate(code, d.date);
            if (r && *r > 0) {
                rate = r;
                a.code = code;
            }
        }
    }
    a.rate = rate;
    std::optional<double> typedReimbursed;
    if (rate) {
        if (d.adminFee) a.typedFee = d.typedFee;
        if (d.reimbursedAmount) typedReimbursed = d.typedReimbursed;
        if (d.typedAmount) a.typedNet = a.typedFee.value_or(0) + *d.typedAmount - typedReimbursed.value_or(0);
    }
    a.baseAmount = rate && d.typedAmount ? *d.typedAmount * *rate : d.amount;
    if (d.adminFee) a.baseFee = rate && a.typedFee ? *a.typedFee * *rate : *d.adminFee;
    if (d.reimbursedAmount) a.baseReimbursed = rate && typedReimbursed ? *typedReimbursed * *rate : *d.reimbursedAmount;
    a.net = a.typedNet ? *a.typedNet * *rate : d.amount + d.adminFee.value_or(0) - d.reimbursedAmount.value_or(0);
    // A charge that follows the amount paid in another currency is worth that amount: converted from
    // it, not from the charge cut to the card currency's decimals.
    if (d.chargeFollowsPaid && d.foreignCurrency && d.foreignAmount) {
        const QString code = d.foreignCurrency->toUpper();
        const auto paid = code == locale::baseCurrencyCode() ? std::optional(1.0) : rates.rate(code, d.date);
        const double base = paid && *paid > 0 ? *d.foreignAmount * *paid : std::nan("");
        if (std::isfinite(base)) {
            a.net += base - a.baseAmount;
            a.baseAmount = base;
        }
    }
    return a;
}

SpendingEntrySave prepareSpendingEntrySave(SpendingEntryDraft draft, const pennrook::currency::FxRates& rates,
                                           const QString& displayCurrencyCode, const calendar::Clock& clock,
                                           locale::AppLanguage language)
{
    SpendingEntrySave s;
    s.amounts = convertSpendingAmounts(draft, rates, displayCurrencyCode);
    s.draft = std::move(draft);
    s.now = clock.nowStamp();
    s.newEntryId = rewards::newRedemptionId();
    s.newRecordId = rewards::newRedemptionId();
    s.language = language;
    s.entry = entryOf(s.draft, s.amounts, s.now, s.newEntryId);
    // With the same rates and clock, so that neither moving meanwhile reads as an edit.
    if (const auto& opening = s.draft.opening)
        s.opened = entryOf(*opening, convertSpendingAmounts(*opening, rates, displayCurrencyCode), s.now, s.newEntryId);
    else if (s.draft.existing)
        s.opened = *s.draft.existing;
    s.draft.opening.reset();
    return s;
}

Transaction spendingCardCharge(const SpendingEntrySave& s, const std::optional<QString>& cardCurrency)
{
    const SpendingEntryDraft& d = s.draft;
    const SpendingAmounts& a = s.amounts;
    Transaction t;
    t.id = s.newRecordId;
    t.date = d.date;
    t.createdAt = s.now;
    t.description = d.description;
    t.category = d.category;
    t.subcategory = d.subcategory;
    t.foreignCurrency = d.foreignCurrency;
    if (d.foreignCurrency) t.foreignAmount = d.foreignAmount;
    if (cardCurrency) {
        t.amount = a.baseAmount + a.baseFee.value_or(0);
        t.adminFee = a.baseFee;
        t.reimbursedAmount = a.baseReimbursed;
        if (a.rate && d.typedAmount && typedInLineCurrency(a, cardCurrency))
            t.currencyAmount = *d.typedAmount + a.typedFee.value_or(0);
    } else {
        t.amount = d.amount + d.adminFee.value_or(0);
        t.adminFee = d.adminFee;
        t.reimbursedAmount = d.reimbursedAmount;
    }
    return t;
}

SaveOverRecord savingSpendingCharge(const AppData& data, const SpendingEntrySave& s,
                                    const pennrook::currency::FxRates& rates)
{
    const QString cardId = s.draft.expenseCardId.value_or(QString());
    const CreditLine* card = firstLine(data, cardId);
    if (!card) return std::unexpected(SaveOverRecordError::recordDeleted);
    const SpendingEntry* stored = s.draft.existing ? storedEntry(data, *s.draft.existing) : nullptr;
    if (s.draft.existing && !stored) return std::unexpected(SaveOverRecordError::recordDeleted);
    const Transaction charge = spendingCardCharge(s, card->currency);

    QList<CreditLine> lines = data.creditLines;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).id == cardId) lines[i] = addingTransaction(lines.at(i), charge, rates);

    AppData out = data;
    if (stored) {
        // What the entry links to, as the document holds it now.
        const SpendingEntry& entry = *stored;
        if (entry.depositCreditLineId && entry.depositTransactionId)
            lines = TransactionLinks::removeCardTransaction(entry.depositTransactionId, entry.depositCreditLineId, lines);
        if (entry.reimbursedToLineId && entry.reimbursedTransactionId)
            lines = TransactionLinks::removeCardTransaction(entry.reimbursedTransactionId, entry.reimbursedToLineId, lines);
        QList<SpendingEntry> entries = data.spendingEntries;
        entries.removeIf([&](const SpendingEntry& e) { return e.id == entry.id; });
        out = out.withSpendingEntries(std::move(entries));
    }
    return out.withCreditLines(std::move(lines));
}

SaveOverRecord savingSpendingEntry(const AppData& data, const SpendingEntrySave& s,
                                   const pennrook::currency::FxRates& rates)
{
    const SpendingEntryDraft& d = s.draft;
    const SpendingAmounts& a = s.amounts;
    const SpendingEntry* stored = d.existing ? storedEntry(data, *d.existing) : nullptr;
    if (d.existing && !stored) return std::unexpected(SaveOverRecordError::recordDeleted);

    const std::optional<QString> depositLine = d.type == SpendingType::income ? d.depositCardId : std::nullopt;
    const CreditLine* receiving = depositLine ? firstLine(data, *depositLine) : nullptr;
    // The deposit written before stays the same transaction while it stays on the same line.
    const bool keepDeposit = stored && stored->depositTransactionId && stored->depositCreditLineId == depositLine &&
                             receiving && holds(*receiving, *stored->depositTransactionId);

    QList<CreditLine> lines = data.creditLines;
    if (!keepDeposit && stored && stored->depositCreditLineId && stored->depositTransactionId)
        lines = TransactionLinks::removeCardTransaction(stored->depositTransactionId, stored->depositCreditLineId, lines);

    std::optional<QString> depositId;
    if (receiving) {
        Transaction deposit;
        deposit.id = keepDeposit ? *stored->depositTransactionId : s.newRecordId;
        deposit.date = d.date;
        deposit.createdAt = s.now;
        deposit.description = d.description.isEmpty()
                                  ? locale::localize(u"spending.incomeDepositDescription", {}, s.language)
                                  : d.description;
        deposit.amount = -a.net;
        if (a.typedNet && typedInLineCurrency(a, receiving->currency)) deposit.currencyAmount = -*a.typedNet;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines.at(i).id != *depositLine) continue;
            if (keepDeposit) {
                const Transaction filled = fillCurrencyAmount(lines.at(i), deposit, rates);
                lines[i].transactions.replaceEach([&](const Transaction& t) { return t.id == deposit.id; }, filled);
            } else {
                lines[i] = addingTransaction(lines.at(i), deposit, rates);
            }
        }
        depositId = deposit.id;
    }

    SpendingEntry e = stored ? RecordPatch<SpendingEntry>::between(s.opened.value_or(*stored), s.entry).appliedTo(*stored)
                             : s.entry;
    // The deposit is the save's to keep in step, whatever the form opened with.
    e.depositCreditLineId = depositId ? depositLine : std::nullopt;
    e.depositTransactionId = depositId;

    QList<SpendingEntry> entries;
    if (stored) {
        entries = data.spendingEntries;
        for (SpendingEntry& held : entries)
            if (held.id == e.id) held = e;
    } else {
        entries = prepending(data.spendingEntries, std::move(e));
    }
    return data.withCreditLines(std::move(lines)).withSpendingEntries(std::move(entries));
}

SaveOverRecord applyingSpendingSave(const AppData& data, const SpendingEntrySave& save,
                                    const pennrook::currency::FxRates& rates)
{
    if (save.isCardCharge()) return savingSpendingCharge(data, save, rates);
    return savingSpendingEntry(data, save, rates);
}

}  // namespace pennrook::model::spending

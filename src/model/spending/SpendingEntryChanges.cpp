#include "model/spending/SpendingEntryChanges.h"

#include "locale/BaseCurrency.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/ListEdits.h"
#include "model/rewards/RewardRedemptions.h"
#include "model/document/TransactionLinks.h"
#include "locale/Localize.h"

#include "currency/FxRates.h"

namespace pennrook::model::spending {

namespace {

const CreditLine* firstLine(const AppData& data, const QString& id)
{
    for (const CreditLine& l : data.creditLines)
        if (l.id == id) return &l;
    return nullptr;
}

const SpendingEntry* storedEntry(const AppData& data, const QString& id)
{
    for (const SpendingEntry& e : data.spendingEntries)
        if (e.id == id) return &e;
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

std::optional<AppData> savingSpendingCharge(const AppData& data, const SpendingEntrySave& s,
                                            const pennrook::currency::FxRates& rates)
{
    const QString cardId = s.draft.expenseCardId.value_or(QString());
    const CreditLine* card = firstLine(data, cardId);
    if (!card) return std::nullopt;
    const Transaction charge = spendingCardCharge(s, card->currency);

    QList<CreditLine> lines = data.creditLines;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).id == cardId) lines[i] = addingTransaction(lines.at(i), charge, rates);

    AppData out = data;
    if (s.draft.existing) {
        // What the entry links to, as the document holds it now.
        const SpendingEntry* stored = storedEntry(data, s.draft.existing->id);
        const SpendingEntry& entry = stored ? *stored : *s.draft.existing;
        if (entry.depositCreditLineId && entry.depositTransactionId)
            lines = TransactionLinks::removeCardTransaction(entry.depositTransactionId, entry.depositCreditLineId, lines);
        if (entry.reimbursedToLineId && entry.reimbursedTransactionId)
            lines = TransactionLinks::removeCardTransaction(entry.reimbursedTransactionId, entry.reimbursedToLineId, lines);
        if (stored) {
            QList<SpendingEntry> entries = data.spendingEntries;
            entries.removeIf([&](const SpendingEntry& e) { return e.id == entry.id; });
            out = out.withSpendingEntries(std::move(entries));
        }
    }
    return out.withCreditLines(std::move(lines));
}

AppData savingSpendingEntry(const AppData& data, const SpendingEntrySave& s, const pennrook::currency::FxRates& rates)
{
    const SpendingEntryDraft& d = s.draft;
    const SpendingAmounts& a = s.amounts;
    const SpendingEntry* stored = d.existing ? storedEntry(data, d.existing->id) : nullptr;
    if (d.existing && !stored) return data;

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

    SpendingEntry e;
    e.id = stored ? stored->id : s.newEntryId;
    e.type = d.type;
    e.category = d.category;
    e.subcategory = d.subcategory;
    e.amount = a.net;
    e.date = d.date;
    e.createdAt = stored && stored->createdAt ? stored->createdAt : std::optional(s.now);
    if (!d.description.isEmpty()) e.description = d.description;
    if (depositId) {
        e.depositCreditLineId = depositLine;
        e.depositTransactionId = depositId;
    }
    e.adminFee = a.baseFee;
    e.reimbursedAmount = a.baseReimbursed;
    if (a.typedNet) {
        e.foreignCurrency = a.code;
        e.foreignAmount = a.typedNet;
    }
    if (stored) {
        e.ownerAccountId = stored->ownerAccountId;
        e.captureSource = stored->captureSource;
        e.reimbursedPending = stored->reimbursedPending;
        e.reimbursedToLineId = stored->reimbursedToLineId;
        e.reimbursedTransactionId = stored->reimbursedTransactionId;
        e.reimbursedDate = stored->reimbursedDate;
    }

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

std::optional<AppData> applyingSpendingSave(const AppData& data, const SpendingEntrySave& save,
                                            const pennrook::currency::FxRates& rates)
{
    if (save.isCardCharge()) return savingSpendingCharge(data, save, rates);
    return savingSpendingEntry(data, save, rates);
}

}  // namespace pennrook::model::spending

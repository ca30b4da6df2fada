/*
 * Keeps at most one payment record per id by making every write start with a removal over the
 * whole document. The record then goes to the card named by the line id, or to the manual entries
 * when no line matches. The input document is left as it was; each function returns a changed
 * copy.
 */
#include "model/loans/LoanPaymentRecords.h"

#include "model/document/AppData.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/ListEdits.h"

namespace pennrook::model::loans {

AppData writingLoanPayment(const AppData& data, const std::optional<QString>& paymentLineId, const LoanPaymentRecord& record,
                const pennrook::currency::FxRates& rates)
{
    // Clearing covers the cards and the manual entries alike, so a record written earlier as an
    // expense does not stay behind when the same payment now goes to a card, or the reverse.
    const AppData cleared = removingLoanPayment(data, record.id);
    const bool onCard = paymentLineId && std::any_of(cleared.creditLines.cbegin(), cleared.creditLines.cend(),
                                                     [&](const CreditLine& l) { return l.id == *paymentLineId; });
    if (onCard) {
        Transaction t;
        t.id = record.id;
        t.date = record.date;
        t.createdAt = record.createdAt;
        t.description = record.description;
        t.amount = record.amount;
        t.category = record.category;
        QList<CreditLine> lines = cleared.creditLines;
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (cleared.creditLines[i].id == *paymentLineId) lines[i] = addingTransaction(cleared.creditLines[i], t, rates);
        return cleared.withCreditLines(std::move(lines));
    }
    SpendingEntry e;
    e.id = record.id;
    e.type = SpendingType::expense;
    e.category = record.category;
    e.amount = record.amount;
    e.date = record.date;
    e.createdAt = record.createdAt;
    e.description = record.description;
    return cleared.withSpendingEntries(prepending(cleared.spendingEntries, std::move(e)));
}

// Matches by id alone, whatever the category or amount. With no match the result equals `data`, so
// calling it for a payment that was never recorded does no harm.
AppData removingLoanPayment(const AppData& data, const QString& recordId)
{
    const auto same = [&](const auto& r) { return r.id == recordId; };
    AppData out = data;
    if (std::any_of(data.spendingEntries.cbegin(), data.spendingEntries.cend(), same)) {
        QList<SpendingEntry> entries = data.spendingEntries;
        entries.removeIf(same);
        out = out.withSpendingEntries(std::move(entries));
    }
    // Taking the lines from `data` loses nothing, because `out` can differ from it so far only in
    // its spending entries.
    QList<CreditLine> lines = data.creditLines;
    bool changed = false;
    for (qsizetype i = 0; i < data.creditLines.size(); ++i) {
        const TransactionList& txs = data.creditLines[i].transactions;
        if (std::none_of(txs.cbegin(), txs.cend(), same)) continue;
        lines[i].transactions.removeIf(same);
        changed = true;
    }
    return changed ? out.withCreditLines(std::move(lines)) : out;
}

}  // namespace pennrook::model::loans

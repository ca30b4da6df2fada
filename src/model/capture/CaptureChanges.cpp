/*
 * Saves a confirmed capture in two stages. prepareCapture turns it into either a card charge or a
 * spending entry with an optional deposit, using ids derived from the capture. savingCapture later
 * checks those ids and lines against the document it is handed, which may have changed since, and
 * then calls the appending functions. The document is taken as const and a new one is returned, so
 * a refusal leaves nothing half written.
 */
#include "model/capture/CaptureChanges.h"

#include "locale/BaseCurrency.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/AppData.h"
#include "locale/Localize.h"

namespace pennrook::model::capture {

namespace {

bool hasLine(const AppData& data, const QString& lineId)
{
    return std::any_of(data.creditLines.cbegin(), data.creditLines.cend(), [&](const CreditLine& l) { return l.id == lineId; });
}

}  // namespace

QString recordId(const QString& captureId)
{
    return QStringLiteral("capture-") + captureId;
}

QString depositId(const QString& recordId)
{
    return recordId + QStringLiteral("-deposit");
}

// Looks through both spending entries and card transactions, because a capture's record can end up
// in either place.
bool holdsRecord(const AppData& data, const QString& id)
{
    const auto same = [&](const auto& r) { return r.id == id; };
    if (std::any_of(data.spendingEntries.cbegin(), data.spendingEntries.cend(), same)) return true;
    for (const CreditLine& line : data.creditLines)
        if (std::any_of(line.transactions.cbegin(), line.transactions.cend(), same)) return true;
    return false;
}

AppData appendingTransaction(const AppData& data, const QString& lineId, const Transaction& transaction,
                             const pennrook::currency::FxRates& rates)
{
    // An unknown line gives the document back unchanged, which a caller cannot tell from success;
    // savingCapture therefore checks the line itself first.
    if (!hasLine(data, lineId)) return data;
    QList<CreditLine> lines = data.creditLines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Read from the old document while the copy in `lines` is written, so this reference does
        // not depend on the list being changed.
        const CreditLine& line = data.creditLines[i];
        if (line.id != lineId) continue;
        // The list is shared with the previous document: one copy of exactly the new size.
        TransactionList transactions;
        transactions.reserve(line.transactions.size() + 1);
        transactions.append(line.transactions);
        transactions.append(fillCurrencyAmount(line, transaction, rates));
        lines[i].transactions = std::move(transactions);
    }
    return data.withCreditLines(std::move(lines));
}

// The deposit goes in before the entry's id is checked, so an existing entry does not hold back a
// second deposit. savingCapture rules that case out by checking both ids before it calls this.
AppData addingSpendingEntry(const AppData& data, const std::optional<QString>& depositLineId,
                            const std::optional<Transaction>& deposit, const QString& entryId,
                            const SpendingEntry& entry, const pennrook::currency::FxRates& rates)
{
    AppData out = data;
    if (depositLineId && deposit) out = appendingTransaction(out, *depositLineId, *deposit, rates);
    if (std::any_of(out.spendingEntries.cbegin(), out.spendingEntries.cend(),
                    [&](const SpendingEntry& e) { return e.id == entryId; }))
        return out;
    QList<SpendingEntry> entries;
    entries.reserve(out.spendingEntries.size() + 1);
    entries.append(out.spendingEntries);
    entries.append(entry);
    return out.withSpendingEntries(std::move(entries));
}

// An expense on a known line becomes a charge and returns early. Everything else becomes a
// spending entry, including an expense whose line is not given or not found.
std::optional<PreparedCapture> prepareCapture(const AppData& data, const CapturedTransaction& capture, const QString& currencyCode,
                                              double baseAmount, const QString& createdAt)
{
    PreparedCapture p;
    p.recordId = recordId(capture.id);
    const QString description = capture.description.trimmed();
    const bool foreign = currencyCode != locale::baseCurrencyCode();
    const CreditLine* line = nullptr;
    if (capture.lineId)
        for (const CreditLine& l : data.creditLines)
            if (l.id == *capture.lineId) {
                // Points into `data`, which stays unchanged during this function; what goes into
                // the result is the line's id, not the pointer.
                line = &l;
                break;
            }

    if (capture.kind == SpendingType::expense && line) {
        p.chargeLineId = line->id;
        Transaction& t = p.charge;
        t.id = p.recordId;
        t.date = capture.date;
        t.createdAt = createdAt;
        // A charge without a description is named after the capture's source, while a spending
        // entry below leaves its description unset.
        t.description = description.isEmpty() ? captureSourceLabel(capture.source) : description;
        t.amount = baseAmount;
        t.category = capture.category;
        // `amount` holds the base currency value; the captured figure and its currency are kept
        // beside it only when they differ from the base currency.
        if (foreign) {
            t.foreignCurrency = currencyCode;
            t.foreignAmount = capture.amount;
        }
        return p;
    }

    // Checked after the charge branch, since a charge takes over a missing category as it is,
    // while an entry needs a real value.
    if (!capture.category) return std::nullopt;
    // Income on another type of line still gives an entry, but without a deposit.
    if (capture.kind == SpendingType::income && line && line->type == CreditLineType::debitCard) {
        Transaction d;
        d.id = depositId(p.recordId);
        d.date = capture.date;
        d.createdAt = createdAt;
        d.description = description.isEmpty() ? locale::localize(u"spending.incomeDepositDescription") : description;
        // Charges on a line are positive, so money coming in is negative: an income of 100 is a
        // deposit of -100 and an entry of 100.
        d.amount = -baseAmount;
        p.deposit = d;
        p.depositLineId = line->id;
    }
    SpendingEntry& e = p.entry;
    e.id = p.recordId;
    e.type = capture.kind;
    e.category = *capture.category;
    e.amount = baseAmount;
    e.date = capture.date;
    e.createdAt = createdAt;
    if (!description.isEmpty()) e.description = description;
    // Links the entry to its deposit by line and transaction id. `deposit` and `depositLineId` are
    // set together above, and savingCapture relies on that when it reads the line id.
    if (p.deposit) {
        e.depositCreditLineId = p.depositLineId;
        e.depositTransactionId = p.deposit->id;
    }
    if (foreign) {
        e.foreignCurrency = currencyCode;
        e.foreignAmount = capture.amount;
    }
    return p;
}

// Returning the document unchanged means the capture is already saved; returning nothing means the
// save is refused. The check for an existing record comes first, so a repeated save succeeds even
// if the line has since been removed.
std::optional<AppData> savingCapture(const AppData& data, const PreparedCapture& prepared, const pennrook::currency::FxRates& rates)
{
    // A save that reached the commit after another save of the same capture finds it done.
    if (holdsRecord(data, prepared.recordId)) return data;
    if (prepared.chargeLineId) {
        if (!hasLine(data, *prepared.chargeLineId)) return std::nullopt;
        return appendingTransaction(data, *prepared.chargeLineId, prepared.charge, rates);
    }
    if (prepared.deposit) {
        // The entry is known to be missing here, so a deposit found under this id stands alone,
        // and appending would add it a second time.
        if (!hasLine(data, *prepared.depositLineId) || holdsRecord(data, prepared.deposit->id)) return std::nullopt;
    }
    return addingSpendingEntry(data, prepared.depositLineId, prepared.deposit, prepared.recordId, prepared.entry, rates);
}

}  // namespace pennrook::model::capture

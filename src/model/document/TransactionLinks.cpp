/*
 * Deletes transactions, spending entries and whole lines together with what hangs on them, and
 * clears the links that would otherwise name a missing record. A link to a transaction pairs a
 * line id with a transaction id, and both halves are cleared together. The functions over a whole
 * document settle assets, redemptions and entries around the ones that work on lines alone, and
 * return a changed copy. The only state shared between calls is the registered asset side, kept
 * behind a mutex.
 */
#include "model/document/TransactionLinks.h"

#include "model/document/AppData.h"
#include "model/document/RedemptionRemoval.h"

#include <QtCore/QMutex>

namespace pennrook::model::TransactionLinks {

namespace {

QMutex& assetSideMutex()
{
    static QMutex m;
    return m;
}

AssetSide& registeredAssetSide()
{
    static AssetSide side;
    return side;
}

// Applies `change` to every transaction that `concerns` picks; only those are copied, and only the
// lines holding one.
template <class P, class F>
QList<CreditLine> rewriteTransactions(const QList<CreditLine>& lines, P concerns, F change)
{
    QList<CreditLine> out = lines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const TransactionList& txs = lines[i].transactions;
        for (qsizetype j = 0; j < txs.size(); ++j) {
            if (!concerns(txs[j])) continue;
            // Both loops read `lines`, which stays as it was, and `replace` keeps the length, so
            // `i` and `j` mean the same place in `out`. A `change` that answers false leaves the
            // list unwritten and its storage shared.
            Transaction t = txs[j];
            if (!change(t)) continue;
            out[i].transactions.replace(j, std::move(t));
        }
    }
    return out;
}

struct Found {
    qsizetype line = -1;
    qsizetype transaction = -1;
};

Found find(const QList<CreditLine>& lines, const QString& transactionId, const QString& lineId)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].id != lineId) continue;
        const TransactionList& txs = lines[i].transactions;
        for (qsizetype j = 0; j < txs.size(); ++j)
            if (txs[j].id == transactionId) return {i, j};
        // The first line with the id decides: a transaction of that id on another line is no
        // match.
        return {};
    }
    return {};
}

}  // namespace

void setAssetSide(AssetSide side)
{
    QMutexLocker lock(&assetSideMutex());
    registeredAssetSide() = std::move(side);
}

AssetSide assetSide()
{
    // The hooks are copied under the lock and run by the caller after its release, so a hook may
    // call `assetSide` itself without waiting on a mutex its own thread holds.
    QMutexLocker lock(&assetSideMutex());
    return registeredAssetSide();
}

QList<CreditLine> removeCardTransaction(const std::optional<QString>& transactionId,
                                        const std::optional<QString>& lineId, const QList<CreditLine>& lines)
{
    // A link with either half absent names nothing, so callers can pass a record's optional links
    // without testing them.
    if (!transactionId || !lineId) return lines;
    QList<CreditLine> out = lines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].id != *lineId) continue;
        const auto matches = [&](const Transaction& t) { return t.id == *transactionId; };
        // Searched on the constant list first, because `out[i]` alone would detach the list of
        // lines from the storage it shares, even with nothing to remove.
        if (std::none_of(lines[i].transactions.cbegin(), lines[i].transactions.cend(), matches)) continue;
        out[i].transactions.removeIf(matches);
    }
    return out;
}

// Removes the transaction, then its debit mirror and its payback, and last frees the transactions
// that named it. With a charge c1 on card A funded by d1 on line D, deleting c1 takes d1 along,
// while deleting d1 leaves c1 on A with both funding fields empty.
QList<CreditLine> deleteCardTransactionInLines(const QString& transactionId, const QString& lineId,
                                               const QList<CreditLine>& lines)
{
    const Found at = find(lines, transactionId, lineId);
    if (at.line < 0) return lines;
    const Transaction deleted = lines[at.line].transactions[at.transaction];
    QList<CreditLine> out = removeCardTransaction(transactionId, lineId, lines);
    out = removeCardTransaction(deleted.fundedByDebitTransactionId, deleted.fundedByDebitLineId, out);
    out = removeCardTransaction(deleted.reimbursedTransactionId, deleted.reimbursedToLineId, out);
    // The deleted transaction was the payback of these charges: they wait for their money again.
    // Charges it was the funding mirror of no longer name it: they stay, paid from nowhere in
    // particular, rather than point at a transaction that is gone.
    const auto concerns = [&](const Transaction& t) {
        // Wider than the changes below: a funding link is matched by transaction id alone here and
        // by its line too further down, so a picked transaction may stay unchanged.
        return t.reimbursedTransactionId == deleted.id || t.fundedByDebitTransactionId == deleted.id;
    };
    return rewriteTransactions(out, concerns, [&](Transaction& t) {
        bool changed = false;
        if (t.reimbursedTransactionId == deleted.id) {
            setReimbursementPending(t);
            changed = true;
        }
        if (t.fundedByDebitTransactionId == deleted.id && t.fundedByDebitLineId == lineId) {
            t.fundedByDebitLineId.reset();
            t.fundedByDebitTransactionId.reset();
            changed = true;
        }
        return changed;
    });
}

AppData deleteCardTransaction(const QString& transactionId, const QString& lineId, const AppData& data,
                              const calendar::Clock& clock)
{
    // Looked up before anything changes, since the asset side is handed the transaction as it
    // stood; a pair of ids that matches nothing returns the document as it came.
    const Found at = find(data.creditLines, transactionId, lineId);
    if (at.line < 0) return data;
    const Transaction deleted = data.creditLines[at.line].transactions[at.transaction];

    AppData out = data;
    // Only a transaction without a category is offered to the asset side, and an unset `undo` is
    // skipped.
    if (!deleted.category) {
        if (const AssetSide side = assetSide(); side.undo) out = side.undo(deleted, out, clock.nowStamp());
    }
    // A charge paid with rewards may since have been moved to another card; its payment stays with
    // the card whose rewards paid it. Transaction ids are unique across the document, so the paid
    // charge is found by its id alone.
    for (const RewardRedemption& r : data.rewardRedemptions) {
        if (r.transactionId == transactionId || (r.lineId == lineId && r.settlementTransactionId == transactionId))
            out = rewards::removingRedemption(r, out);
    }

    // `out` is read and `entries` written; as copies of one list they share their indexes. The
    // flag spares putting the list back when no entry named the transaction.
    QList<SpendingEntry> entries = out.spendingEntries;
    bool entriesChanged = false;
    for (qsizetype i = 0; i < out.spendingEntries.size(); ++i) {
        const SpendingEntry& e = out.spendingEntries[i];
        if (e.reimbursedToLineId == lineId && e.reimbursedTransactionId == transactionId) {
            setReimbursementPending(entries[i]);
            entriesChanged = true;
        }
        // The deposit of an income taken off its line by hand: the income stays, deposited nowhere.
        if (e.depositCreditLineId == lineId && e.depositTransactionId == transactionId) {
            entries[i].depositCreditLineId.reset();
            entries[i].depositTransactionId.reset();
            entriesChanged = true;
        }
    }
    if (entriesChanged) out = out.withSpendingEntries(entries);
    // Lines come last and start from `out`, so that what the asset side and the redemptions
    // changed in them is kept.
    return out.withCreditLines(deleteCardTransactionInLines(transactionId, lineId, out.creditLines));
}

AppData deleteSpendingEntry(const QString& entryId, const AppData& data)
{
    const auto entry = std::find_if(data.spendingEntries.cbegin(), data.spendingEntries.cend(),
                                    [&](const SpendingEntry& e) { return e.id == entryId; });
    if (entry == data.spendingEntries.cend()) return data;
    // `entry` points into `data`, so it stays valid while the copies in `lines` and `entries` are
    // changed.
    QList<CreditLine> lines = removeCardTransaction(entry->depositTransactionId, entry->depositCreditLineId,
                                                    data.creditLines);
    lines = removeCardTransaction(entry->reimbursedTransactionId, entry->reimbursedToLineId, lines);
    QList<SpendingEntry> entries = data.spendingEntries;
    entries.removeIf([&](const SpendingEntry& e) { return e.id == entryId; });
    return data.withCreditLines(lines).withSpendingEntries(entries);
}

QList<CreditLine> deleteLineInLines(const QString& lineId, const QList<CreditLine>& lines)
{
    QList<CreditLine> out = lines;
    const auto line = std::find_if(lines.cbegin(), lines.cend(), [&](const CreditLine& l) { return l.id == lineId; });
    if (line != lines.cend()) {
        // The walk is over `lines`, so removals from `out` cannot disturb it, even where a mirror
        // stands on the deleted line itself.
        for (const Transaction& t : line->transactions) {
            out = removeCardTransaction(t.fundedByDebitTransactionId, t.fundedByDebitLineId, out);
            if (t.reimbursedToLineId != lineId)
                out = removeCardTransaction(t.reimbursedTransactionId, t.reimbursedToLineId, out);
        }
    }
    out.removeIf([&](const CreditLine& l) { return l.id == lineId; });
    const auto concerns = [&](const Transaction& t) {
        return t.fundedByDebitLineId == lineId || t.reimbursedToLineId == lineId;
    };
    return rewriteTransactions(out, concerns, [&](Transaction& t) {
        bool changed = false;
        if (t.fundedByDebitLineId == lineId) {
            t.fundedByDebitLineId.reset();
            t.fundedByDebitTransactionId.reset();
            changed = true;
        }
        if (t.reimbursedToLineId == lineId) {
            // The money did come back: without its line it reads as received in cash.
            t.reimbursedToLineId.reset();
            t.reimbursedTransactionId.reset();
            changed = true;
        }
        return changed;
    });
}

namespace {

// The records that name the line in `field`, changed by `change`; the list keeps its storage when
// none does.
template <class Record, class Field, class F>
QList<Record> rewritten(const QList<Record>& list, Field field, const QString& lineId, F change)
{
    QList<Record> out = list;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].*field == lineId) change(out[i]);
    return out;
}

}  // namespace

AppData deleteLine(const QString& lineId, const AppData& data)
{
    const QList<CreditLine> lines = deleteLineInLines(lineId, data.creditLines);
    const auto unlink = [](auto& record) { record.paymentCreditLineId.reset(); };
    const QList<Installment> installments =
        rewritten(data.installments, &Installment::paymentCreditLineId, lineId, unlink);
    const QList<Mortgage> mortgages = rewritten(data.mortgages, &Mortgage::paymentCreditLineId, lineId, unlink);
    // A bill loses more than its line: the transaction it named is cleared and automatic debit is
    // switched off, whether or not it was on.
    const QList<Bill> bills = rewritten(data.bills, &Bill::paymentCreditLineId, lineId, [](Bill& b) {
        b.paymentCreditLineId.reset();
        b.autoDebitTransactionId.reset();
        b.autoDebit = false;
    });
    QList<SpendingEntry> entries =
        rewritten(data.spendingEntries, &SpendingEntry::reimbursedToLineId, lineId, [](SpendingEntry& e) {
            e.reimbursedToLineId.reset();
            e.reimbursedTransactionId.reset();
        });
    // An income deposited into the line stays, deposited nowhere, rather than name a deposit that
    // went with the line.
    entries = rewritten(entries, &SpendingEntry::depositCreditLineId, lineId, [](SpendingEntry& e) {
        e.depositCreditLineId.reset();
        e.depositTransactionId.reset();
    });

    AppData out = data;
    // Runs on a document that still holds the line, which is taken out only by the next step.
    if (const AssetSide side = assetSide(); side.detachLine) out = side.detachLine(lineId, out);
    out = out.withCreditLines(lines)
              .withSpendingEntries(entries)
              .withInstallments(installments)
              .withMortgages(mortgages)
              .withBills(bills);
    QList<RewardRedemption> redemptions = out.rewardRedemptions;
    // Only the line's redemptions of the payment kind are dropped here; those of another kind keep
    // its id.
    redemptions.removeIf([&](const RewardRedemption& r) {
        return r.lineId == lineId && r.kind == RewardRedemptionKind::payment;
    });
    return out.withRewardRedemptions(redemptions);
}

}  // namespace pennrook::model::TransactionLinks

/*
 * Marks a bill's due periods paid or unpaid and keeps the payment record in step, either a charge
 * on the bill's credit line or a manual expense entry. A period is named by the day key of its due
 * date, and the record's id is built from the bill id and that key, which is how later calls find
 * it. `billPaymentToggle` works out the change to ask for and `setBillPaid` carries it out.
 * `savingBillEdits` moves the paid mark and the record when an edit changes the current period.
 */
#include "model/bills/BillPayments.h"

#include "model/document/AppData.h"
#include "model/document/RecordPatch.h"

#include "model/document/TransactionLinks.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/ListEdits.h"
#include "model/calendar/DueDates.h"
#include "model/bills/BillDueDates.h"

#include "currency/FxRates.h"

namespace pennrook::model::bills {

namespace {

const Bill* heldBill(const AppData& data, const QString& billId)
{
    for (const Bill& b : data.bills)
        if (b.id == billId) return &b;
    return nullptr;
}

bool isPeriodPaid(const Bill& bill, const QString& period)
{
    return bill.paidPeriods && bill.paidPeriods->contains(period);
}

// Both places are searched because the payment may be a manual entry or a charge on any line,
// whatever payment line the bill names now.
bool recordExists(const AppData& data, const QString& recordId)
{
    for (const SpendingEntry& e : data.spendingEntries)
        if (e.id == recordId) return true;
    for (const CreditLine& l : data.creditLines)
        for (const Transaction& t : l.transactions)
            if (t.id == recordId) return true;
    return false;
}

// The record that is already there, wherever it is, takes the bill's payment as it is now; its id,
// creation time and links stay.
AppData updatingPaymentRecord(const AppData& data, const Bill& bill, const QString& period, const QString& recordId,
                              const pennrook::currency::FxRates& rates)
{
    AppData out = data;
    if (std::any_of(data.spendingEntries.cbegin(), data.spendingEntries.cend(),
                    [&](const SpendingEntry& e) { return e.id == recordId; })) {
        QList<SpendingEntry> entries = data.spendingEntries;
        for (SpendingEntry& e : entries) {
            if (e.id != recordId) continue;
            e.type = SpendingType::expense;
            e.category = bill.category;
            e.amount = bill.amount;
            e.date = period;
            e.description = bill.name;
        }
        out = out.withSpendingEntries(std::move(entries));
    }
    std::optional<QList<CreditLine>> lines;
    for (qsizetype i = 0; i < data.creditLines.size(); ++i) {
        const CreditLine& line = data.creditLines[i];
        if (std::none_of(line.transactions.cbegin(), line.transactions.cend(),
                         [&](const Transaction& t) { return t.id == recordId; }))
            continue;
        if (!lines) lines = data.creditLines;
        (*lines)[i].transactions.editEach([&](const Transaction& t) { return t.id == recordId; }, [&](Transaction& t) {
            t.date = period;
            t.description = bill.name;
            t.amount = bill.amount;
            t.category = bill.category;
            // The stored `currencyAmount` went with the earlier amount, so it is cleared before
            // `fillCurrencyAmount` works on the charge with its new amount and date.
            t.currencyAmount.reset();
            t = fillCurrencyAmount(line, t, rates);
        });
    }
    if (lines) out = out.withCreditLines(std::move(*lines));
    return out;
}

AppData withPeriod(const AppData& data, const QString& billId, const QString& period, bool paid)
{
    QList<Bill> bills = data.bills;
    // A bill without a list of paid periods starts from an empty one, and an id that matches no
    // bill changes nothing.
    for (Bill& b : bills)
        if (b.id == billId) b.paidPeriods = settingPeriod(b.paidPeriods.value_or(QList<QString>{}), period, paid);
    return data.withBills(bills);
}

AppData withPaymentRecord(const AppData& data, const Bill& bill, const QString& period, const QString& recordId,
                          const QString& createdAt, const pennrook::currency::FxRates& rates)
{
    if (bill.paymentCreditLineId) {
        for (qsizetype i = 0; i < data.creditLines.size(); ++i) {
            const CreditLine& line = data.creditLines[i];
            if (line.id != *bill.paymentCreditLineId) continue;
            Transaction charge;
            charge.id = recordId;
            // The charge is dated by the period, not by the day of marking: a bill due on the 5th
            // and marked on the 8th is charged on the 5th.
            charge.date = period;
            charge.createdAt = createdAt;
            charge.description = bill.name;
            charge.amount = bill.amount;
            charge.category = bill.category;
            QList<CreditLine> lines = data.creditLines;
            for (CreditLine& l : lines)
                if (l.id == line.id) l = addingTransaction(l, charge, rates);
            return data.withCreditLines(lines);
        }
    }
    // No payment line, or one that no longer exists: a manual expense entry.
    SpendingEntry entry;
    entry.id = recordId;
    entry.type = SpendingType::expense;
    entry.category = bill.category;
    entry.amount = bill.amount;
    entry.date = period;
    entry.createdAt = createdAt;
    entry.description = bill.name;
    return data.withSpendingEntries(prepending(data.spendingEntries, std::move(entry)));
}

AppData withoutPaymentRecord(const AppData& data, const QString& recordId, const calendar::Clock& clock)
{
    // The loops walk `data` while the result builds up in `out`, so a deletion never changes the
    // list being walked.
    AppData out = data;
    for (const SpendingEntry& e : data.spendingEntries)
        if (e.id == recordId) out = TransactionLinks::deleteSpendingEntry(recordId, out);
    for (const CreditLine& l : data.creditLines)
        for (const Transaction& t : l.transactions)
            if (t.id == recordId) out = TransactionLinks::deleteCardTransaction(t.id, l.id, out, clock);
    return out;
}

// Gives the payment record `from` (a manual entry or a card charge) the id `to`. Links point from
// a payment outward (to its funding mirror or its payback), so nothing else names the record.
AppData renamingPaymentRecord(const AppData& data, const QString& from, const QString& to)
{
    AppData out = data;
    if (std::any_of(data.spendingEntries.cbegin(), data.spendingEntries.cend(),
                    [&](const SpendingEntry& e) { return e.id == from; })) {
        QList<SpendingEntry> entries = data.spendingEntries;
        for (SpendingEntry& e : entries)
            if (e.id == from) e.id = to;
        out = out.withSpendingEntries(std::move(entries));
    }
    std::optional<QList<CreditLine>> lines;
    for (qsizetype i = 0; i < data.creditLines.size(); ++i) {
        const TransactionList& held = data.creditLines[i].transactions;
        if (std::none_of(held.cbegin(), held.cend(), [&](const Transaction& t) { return t.id == from; })) continue;
        if (!lines) lines = data.creditLines;
        (*lines)[i].transactions.editEach([&](const Transaction& t) { return t.id == from; }, [&](Transaction& t) { t.id = to; });
    }
    if (lines) out = out.withCreditLines(std::move(*lines));
    return out;
}

}  // namespace

BillPaymentToggle billPaymentToggle(const Bill& shown, const calendar::Clock& clock)
{
    const QString period = currentBillPeriod(shown, clock);
    // The wanted state is fixed here as the opposite of what the shown bill says, so carrying out
    // the same toggle twice sets one state twice instead of flipping it back.
    return {period, billPaymentRecordId(shown.id, period), !isPeriodPaid(shown, period)};
}

QString billPaymentRecordId(const QString& billId, const QString& period)
{
    // The same bill and period must give the same text each time: bill `b1` gives `bill-b1-`
    // followed by the period. A changed format would cut existing payments off from their bills.
    return QStringLiteral("bill-") + billId + QLatin1Char('-') + period;
}

AppData setBillPaid(const Bill& bill, const QString& period, const QString& recordId, bool paid, const AppData& data,
                    const QString& createdAt, const pennrook::currency::FxRates& rates, const calendar::Clock& clock)
{
    // The document's own copy decides whether the period is already paid, since the caller's
    // `bill` may be older. The record still takes its name, amount and category from `bill`.
    const Bill* held = heldBill(data, bill.id);
    if (held && isPeriodPaid(*held, period) == paid) return data;
    // Unpaying works without a held bill too: `withPeriod` then finds nothing to change, and the
    // payment record is still removed.
    if (!paid) return withoutPaymentRecord(withPeriod(data, bill.id, period, false), recordId, clock);
    // A bill deleted meanwhile (on another device, say) is paid for nothing.
    if (!held) return data;
    const AppData marked = withPeriod(data, bill.id, period, true);
    // A record can be there while the period is unpaid; it is then refreshed, because adding would
    // give two records one id.
    if (recordExists(marked, recordId)) return updatingPaymentRecord(marked, bill, period, recordId, rates);
    return withPaymentRecord(marked, bill, period, recordId, createdAt, rates);
}

QString currentBillPeriod(const Bill& bill, const calendar::Clock& clock)
{
    // The key follows today's date and the bill's frequency and due fields, so an edit of those
    // can change it within the same period.
    return calendar::dayKey(currentDueDate(bill, clock));
}

AppData markBillPaidNow(const QString& billId, const AppData& data, const pennrook::currency::FxRates& rates, const calendar::Clock& clock)
{
    const Bill* bill = heldBill(data, billId);
    if (!bill) return data;
    const QString period = currentBillPeriod(*bill, clock);
    if (isPeriodPaid(*bill, period)) return data;
    return setBillPaid(*bill, period, billPaymentRecordId(bill->id, period), true, data, clock.nowStamp(), rates, clock);
}

AppData addingBill(const AppData& data, const Bill& bill)
{
    QList<Bill> bills = data.bills;
    bills.append(bill);
    return data.withBills(std::move(bills));
}

SaveOverRecord savingBillEdits(const AppData& data, const QString& billId, const RecordPatch<Bill>& edits,
                                       const calendar::Clock& clock)
{
    QList<Bill> bills = data.bills;
    const auto same = std::find_if(bills.begin(), bills.end(), [&](const Bill& b) { return b.id == billId; });
    if (same == bills.end() || !edits.isFor(*same)) return std::unexpected(SaveOverRecordError::recordDeleted);
    // A copy, because `*same` is overwritten below while the old bill's id is still needed for the
    // record ids.
    const Bill held = *same;
    Bill saved = edits.appliedTo(held);
    saved.id = held.id;
    const QString oldPeriod = currentBillPeriod(held, clock);
    const QString newPeriod = currentBillPeriod(saved, clock);
    // The mark moves only if the old key was paid and the new one is not yet listed, which would
    // put it there twice. Take a monthly bill paid for the 5th and changed to the 20th: without
    // the move it would show as unpaid in the same month.
    const bool moves = oldPeriod != newPeriod && isPeriodPaid(held, oldPeriod) && !isPeriodPaid(held, newPeriod);
    // Replaced in place, so the other paid periods and their order stay as they are.
    if (moves) (*saved.paidPeriods)[saved.paidPeriods->indexOf(oldPeriod)] = newPeriod;
    *same = std::move(saved);
    AppData out = data.withBills(std::move(bills));
    if (!moves) return out;
    const QString from = billPaymentRecordId(held.id, oldPeriod);
    const QString to = billPaymentRecordId(held.id, newPeriod);
    // The record may have been deleted on its own, leaving nothing to rename, and an id already in
    // use is not given out again. Under the new id, unpaying the moved period finds the record.
    if (recordExists(out, from) && !recordExists(out, to)) out = renamingPaymentRecord(out, from, to);
    return out;
}

}  // namespace pennrook::model::bills

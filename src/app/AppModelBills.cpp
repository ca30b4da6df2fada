// The bills' operations: saving and deleting a bill, paying its current period, and a reminder's
// "mark paid" of a bill or a card.
#include "app/AppModel.h"

#include "model/document/RecordDeletions.h"
#include "model/bills/BillPayments.h"
#include "model/document/RecordPatch.h"
#include "model/cards/StatementPayments.h"

#include "currency/FxContext.h"

namespace pennrook::app {

using Change = store::AppDataStore::Change;

QCoro::Task<bool> AppModel::recordBillPayment(model::Bill bill)
{
    const model::calendar::Clock clock = frozenClock();
    const QString period = model::bills::currentBillPeriod(bill, clock);
    // The press asks for the state the page did not show; the change then sets that state, so a
    // page drawn before another device's mark cannot take the mark away.
    const bool paid = !(bill.paidPeriods && bill.paidPeriods->contains(period));
    const QString recordId = model::bills::billPaymentRecordId(bill.id, period);
    const QString createdAt = clock.nowStamp();
    const auto rates = currency::FxContext::shared().snapshot();
    Change change = [bill, period, recordId, paid, createdAt, rates, clock](const model::AppData& d) {
        return model::bills::setBillPaid(bill, period, recordId, paid, d, createdAt, *rates, clock);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::saveBill(model::Bill bill)
{
    const model::calendar::Clock clock = frozenClock();
    Change change = [bill](const model::AppData& d) { return model::bills::addingBill(d, bill); };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<RecordSaveResult> AppModel::saveBillEdits(QString billId, model::RecordPatch<model::Bill> edits)
{
    const model::calendar::Clock clock = frozenClock();
    RecordSaveChange change = [billId, edits, clock](const model::AppData& d) {
        return model::bills::savingBillEdits(d, billId, edits, clock);
    };
    auto saving = saveOverRecord(*this, std::move(change));
    co_return co_await std::move(saving);
}

QCoro::Task<bool> AppModel::markItemPaid(QString itemKey, QString due)
{
    const model::calendar::Clock clock = frozenClock();
    if (itemKey.startsWith(QStringLiteral("bill:"))) {
        const auto rates = currency::FxContext::shared().snapshot();
        Change change = [billId = itemKey.mid(5), rates, clock](const model::AppData& d) {
            return model::bills::markBillPaidNow(billId, d, *rates, clock);
        };
        co_return co_await applyChange(std::move(change));
    }
    if (itemKey.startsWith(QStringLiteral("card:"))) {
        // The line as the reminder found it names the group whose statements are marked.
        model::CreditLine found;
        found.id = itemKey.mid(5);
        if (m_store && m_store->state())
            for (const model::CreditLine& l : m_store->state()->creditLines)
                if (l.id == found.id) {
                    found = l;
                    break;
                }
        // The due the reminder was made for, fixed now: pressed after midnight, the card's
        // statement due next would already be next month's.
        const std::optional<QString> paidDue = due.isEmpty() ? std::nullopt : std::optional<QString>(due);
        Change change = [lineId = found.id, found, paidDue, clock](const model::AppData& d) {
            return model::cards::markCardPaidNow(d, lineId, found, paidDue, clock);
        };
        co_return co_await applyChange(std::move(change));
    }
    co_return false;
}

QCoro::Task<bool> AppModel::deleteBill(model::Bill bill)
{
    Change change = [id = bill.id](const model::AppData& d) { return model::deletingBill(d, id); };
    co_return co_await applyChange(std::move(change));
}

}  // namespace pennrook::app

// The saves of the transaction forms: a charge or payment on a card, a manual expense or income,
// and where a reimbursed share came back; and the deletions of card transactions and entries with
// their capture records.
#include "app/AppModel.h"

#include "currency/FxContext.h"
#include "currency/MoneyText.h"
#include "locale/LanguageStore.h"
#include "model/document/RecordDeletions.h"
#include "model/document/TransactionLinks.h"

#include <algorithm>

namespace pennrook::app {

using Change = store::AppDataStore::Change;

// The clock, the rates and the prepared save are all fixed before the change is built, and the
// change captures them by value. Running it therefore reads neither the draft nor any later rates
// or language setting; only the document it is given can vary.
QCoro::Task<RecordSaveResult> AppModel::saveCardTransaction(model::transactions::CardTransactionDraft draft)
{
    const model::calendar::Clock clock = frozenClock();
    const auto rates = currency::FxContext::shared().snapshot();
    const model::transactions::CardTransactionSave save =
        model::transactions::prepareCardTransactionSave(draft, clock, locale::LanguageStore::shared().language());
    // The rates handle is copied into the change and dereferenced only when the change runs.
    RecordSaveChange change = [save, rates, clock](const model::AppData& d) {
        return model::transactions::savingCardTransaction(d, save, *rates, clock);
    };
    co_return co_await saveOverRecord(*this, std::move(change));
}

QCoro::Task<RecordSaveResult> AppModel::saveSpendingEntry(model::spending::SpendingEntryDraft draft)
{
    const auto rates = currency::FxContext::shared().snapshot();
    // The draft is used up here. Preparation and change share one rates snapshot, so a rate update
    // between the two cannot make them convert differently.
    const model::spending::SpendingEntrySave save =
        model::spending::prepareSpendingEntrySave(std::move(draft), *rates, currency::displayCurrencyCode(), frozenClock(),
                                        locale::LanguageStore::shared().language());
    RecordSaveChange change = [save, rates](const model::AppData& d) {
        return model::spending::applyingSpendingSave(d, save, *rates);
    };
    co_return co_await saveOverRecord(*this, std::move(change));
}

QCoro::Task<bool> AppModel::setReimbursementDestination(model::transactions::ReimbursementDestination destination,
                                                        QString transactionId, QString lineId)
{
    const model::calendar::Clock clock = frozenClock();
    const QString day = model::calendar::dayKey(clock.today());
    // The payback's id and stamp are made outside the change, so the record keeps the same
    // identity whichever document state the change is applied to.
    const model::transactions::NewPayback payback{model::rewards::newRedemptionId(), clock.nowStamp(),
                                                      locale::LanguageStore::shared().language()};
    const auto rates = currency::FxContext::shared().snapshot();
    Change change = [destination, transactionId, lineId, day, payback, rates](const model::AppData& d) {
        // Only the card lines go in and come back, so the rest of the document passes through as
        // it was.
        return d.withCreditLines(model::transactions::recordReimbursement(destination, transactionId, lineId, day,
                                                                             d.creditLines, payback, *rates));
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::deleteCardTransaction(QString transactionId, QString lineId)
{
    const model::calendar::Clock clock = frozenClock();
    Change change = [transactionId, lineId, clock](const model::AppData& d) {
        return model::TransactionLinks::deleteCardTransaction(transactionId, lineId, d, clock);
    };
    // The id is handed over beside the change because it cannot be read back out of the callable.
    co_return co_await applyDeletion(std::move(change), transactionId);
}

QCoro::Task<bool> AppModel::deleteSpendingEntry(QString entryId)
{
    Change change = [entryId](const model::AppData& d) { return model::deletingSpendingEntry(d, entryId); };
    co_return co_await applyDeletion(std::move(change), entryId);
}

// Card targets are identified by transactionId and lineId, manual entries by id alone. False can
// mean that no document was loaded or the entry was not listed, as well as that the deletion
// itself returned false.
QCoro::Task<bool> AppModel::deleteDisplayedEntry(model::transactions::TransactionTarget target)
{
    if (target.kind == model::transactions::TransactionTarget::Kind::card)
        co_return co_await deleteCardTransaction(target.transactionId, target.lineId);
    // A manual entry that is no longer listed (deleted on another device and pulled) is not there
    // to delete.
    if (!m_store || !m_store->state()) co_return false;
    // This reference points into the store's current state, so it is used only before the co_await
    // below; the state may be replaced while the coroutine is suspended.
    const QList<model::SpendingEntry>& entries = m_store->state()->spendingEntries;
    // With entries a and b listed, a target c matches none and ends here with false, before any
    // change is built. An empty list ends the same way.
    if (std::none_of(entries.cbegin(), entries.cend(), [&](const model::SpendingEntry& e) { return e.id == target.id; }))
        co_return false;
    co_return co_await deleteSpendingEntry(target.id);
}

}  // namespace pennrook::app

#pragma once

#include "interface/RecordSave.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace pennrook::model {
namespace transactions { struct CardTransactionDraft; }
namespace transactions { struct ReimbursementDestination; }
namespace spending { struct SpendingEntryDraft; }
namespace transactions { struct TransactionTarget; }
}  // namespace pennrook::model

namespace pennrook::app {

// What the transaction pages and sheets do: card transactions and spending entries.
//
// Each operation settles whatever depends on the clock, on chance or on the exchange rates (ids,
// day keys, creation stamps, rates, texts) when it is called, before it waits for its turn, and
// hands one change of the whole document to the commit; the change decides everything that depends
// on the document when it runs. Their answer is whether it saved: a refused commit leaves its reason
// in the document's saveError, and a form's save whose record has gone meanwhile says so.
class TransactionActions {
public:
    virtual ~TransactionActions() = default;

    virtual QCoro::Task<RecordSaveResult> saveCardTransaction(model::transactions::CardTransactionDraft draft) = 0;
    virtual QCoro::Task<RecordSaveResult> saveSpendingEntry(model::spending::SpendingEntryDraft draft) = 0;
    virtual QCoro::Task<bool> setReimbursementDestination(model::transactions::ReimbursementDestination destination,
                                                          QString transactionId, QString lineId) = 0;
    virtual QCoro::Task<bool> deleteCardTransaction(QString transactionId, QString lineId) = 0;
    virtual QCoro::Task<bool> deleteSpendingEntry(QString entryId) = 0;
    virtual QCoro::Task<bool> deleteDisplayedEntry(model::transactions::TransactionTarget target) = 0;
};

}  // namespace pennrook::app

#pragma once

#include "interface/RecordSave.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace pennrook::model {
struct Bill;
template <class Record>
class RecordPatch;
}

namespace pennrook::app {

// What the bill pages, sheets and reminders do to the bills.
class BillActions {
public:
    virtual ~BillActions() = default;

    // Marks the bill's current period paid with its payment record, or, when the bill as shown is
    // paid for it, takes both back.
    virtual QCoro::Task<bool> recordBillPayment(model::Bill bill) = 0;
    // Adds a new bill after the others.
    virtual QCoro::Task<bool> saveBill(model::Bill bill) = 0;
    // Sets what the bill form changed on the stored bill `billId` as the document holds it when
    // the change runs; refused, storing nothing, when the bill is gone.
    virtual QCoro::Task<RecordSaveResult> saveBillEdits(QString billId, model::RecordPatch<model::Bill> edits) = 0;
    // A reminder's "mark paid": "bill:" and a bill's id, or "card:" and a line's id, with the day key
    // of the card's due the reminder was made for (empty: its statement due next).
    virtual QCoro::Task<bool> markItemPaid(QString itemKey, QString due = {}) = 0;
    virtual QCoro::Task<bool> deleteBill(model::Bill bill) = 0;
};

}  // namespace pennrook::app

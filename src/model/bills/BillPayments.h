#pragma once

#include "model/document/AppDataFwd.h"
#include "model/document/Bill.h"
#include "model/document/SaveOverRecord.h"
#include "model/calendar/Clock.h"

#include <QtCore/QString>

namespace pennrook::model {
template <class Record>
class RecordPatch;
}  // namespace pennrook::model

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::model::bills {

// Marking a bill period paid records two things at once: the period's day key in the bill's
// `paidPeriods`, and a payment record so that the money shows in spending (a charge on the line
// that pays the bill, else a manual expense entry) whose id is "bill-<bill id>-<period>". Taking the
// payment back removes both.
//
// Marking sets or clears the period as asked, judged on the bill as the document holds it when the
// change runs, and does nothing when the period is already in that state. A double press, a stale
// bills page or a reminder action racing it therefore cannot unmark a period it meant to mark. The
// record is written by id: one that is already there is brought up to date in place, never
// written a second time (a repeated id would make every later save fail validation).

// "bill-" + bill id + "-" + period.
QString billPaymentRecordId(const QString& billId, const QString& period);

// Marks (`paid` true) or unmarks period `period` of the bill with `bill.id`, writing or deleting the
// payment record `recordId`. The bill as held in the document decides what is already paid. A bill
// that the document no longer holds gets no payment record (the document comes back as it was);
// unmarking still deletes a record of that id. The record is stamped `createdAt` and its amount in
// a card's own currency comes from `rates`.
AppData setBillPaid(const Bill& bill, const QString& period, const QString& recordId, bool paid, const AppData& data,
                    const QString& createdAt, const pennrook::currency::FxRates& rates, const calendar::Clock& clock);
// The key of the bill's current period: the day key of its due date in the current period.
QString currentBillPeriod(const Bill& bill, const calendar::Clock& clock = calendar::Clock::system());
// Marks the bill's current period paid (from a reminder's action); unchanged when the bill is
// unknown or the period is already paid.
AppData markBillPaidNow(const QString& billId, const AppData& data, const pennrook::currency::FxRates& rates, const calendar::Clock& clock);

// What one press of a bill's paid toggle asks for, judged on the bill as the page showed it: its
// current period, that period's payment record, and the state the page did not show (paid when it
// showed the bill unpaid). Handed to `setBillPaid` as it stands, so a bill that a sync marked paid
// after the page was drawn stays paid with its record when the user presses "Mark Paid" on it.
struct BillPaymentToggle {
    QString period;
    QString recordId;
    bool paid = true;
    bool operator==(const BillPaymentToggle&) const = default;
};
BillPaymentToggle billPaymentToggle(const Bill& shown, const calendar::Clock& clock);

// The bill form's save of a new bill: appended after the others.
AppData addingBill(const AppData& data, const Bill& bill);

// The bill form's save of an edit: what the form changed (`edits`) set on the first bill with
// `billId` as the document holds it when the save runs; every field the form did not change keeps
// the document's value, so a period that a sync marked paid meanwhile stays paid, and a field the
// form does not show is never put back. The bill deleted meanwhile (here or on another device) is
// refused as such: a deleted bill is not brought back.
//
// When the edit moves the current period (a new due day, frequency or month) and the old current
// period was paid, the mark moves to the new period, and its payment record is renamed to the new
// period's id (its date and amount stay), so the bill does not turn unpaid and a second payment of
// the same period is never recorded.
SaveOverRecord savingBillEdits(const AppData& data, const QString& billId, const RecordPatch<Bill>& edits,
                                       const calendar::Clock& clock = calendar::Clock::system());

}  // namespace pennrook::model::bills

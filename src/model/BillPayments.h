#pragma once

#include "model/AppData.h"
#include "model/Clock.h"

#include <QtCore/QString>

namespace pennrook::model {

// Marking a bill period paid records two things at once: the period's day key in the bill's
// `paidPeriods`, and a payment record so that the money shows in spending (a charge on the line
// that pays the bill, else a manual expense entry) whose id is "bill-<bill id>-<period>". Taking the
// payment back removes both.
//
// Marking is idempotent: it sets or clears the period as asked and does nothing when the period is
// already in that state. A double press, or a reminder action racing the bills page, therefore
// cannot unmark a period it meant to mark, nor write a second record with the same id (which would
// make every later save fail validation).

// "bill-" + bill id + "-" + period.
QString billPaymentRecordId(const QString& billId, const QString& period);

// Marks (`paid` true) or unmarks period `period` of the bill with `bill.id`, writing or deleting the
// payment record `recordId`. The bill as held in the document decides what is already paid; a bill
// that the document does not hold changes no bill, while its payment record is still written
// (unless a record with that id exists) or deleted.
AppData setBillPaid(const Bill& bill, const QString& period, const QString& recordId, bool paid, const AppData& data,
                    const Clock& clock = Clock::system());
// Marks the bill's current period paid (from a reminder's action); unchanged when the bill is
// unknown or the period is already paid.
AppData markBillPaidNow(const QString& billId, const AppData& data, const Clock& clock = Clock::system());

}  // namespace pennrook::model

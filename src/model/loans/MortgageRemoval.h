#pragma once

#include "model/AppData.h"

#include <QtCore/QString>

namespace pennrook::model {

// The ids of the records that a mortgage's payments write: "mortgage-<mortgage id>-m<month>" for a
// month of its schedule and "mortgage-prepayment-<mortgage id>-<prepayment id>" for an extra
// principal payment. Ids are matched whole, never by prefix: mortgage "a" must not take along the
// records of mortgage "a-b", whose ids begin with the same text.
QString mortgagePaymentRecordId(const QString& mortgageId, const QString& rowId);
QString mortgagePrepaymentRecordId(const QString& mortgageId, const QString& prepaymentId);

// Whether `recordId` is a month payment of the mortgage: exactly "mortgage-" + id + "-m" and a
// month number (decimal digits, no sign).
bool isMortgageMonthPaymentId(const QString& recordId, const QString& mortgageId);

// The document without the mortgage `mortgageId` and without every spending entry and card
// transaction that its payments and prepayments recorded, wherever they were recorded. The month
// payments are recognised by their id alone, so they go even when the mortgage itself is already
// gone. The prepayment records are those of the mortgage's prepayments; when the mortgage is no
// longer in the document, every "mortgage-prepayment-<id>-" record that no remaining mortgage
// claims goes. Lines and lists that hold none of them keep their storage.
AppData removingMortgage(const AppData& data, const QString& mortgageId);

}  // namespace pennrook::model

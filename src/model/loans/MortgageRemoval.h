#pragma once

#include "model/document/AppDataFwd.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model::loans {

// Removing a mortgage together with the payment records its payments and prepayments wrote, on any
// card line and among the manual entries.
//
// A record belongs to the mortgage only when its id is exactly one the mortgage writes:
// "mortgage-<id>-m<n>" for a schedule month (n a plain decimal number) and
// "mortgage-prepayment-<id>-<prepayment id>" for one of its prepayments. A prefix test would not
// do: mortgage ids are free text, so the records of mortgage "a-b" ("mortgage-a-b-m1") begin with
// the payment prefix of mortgage "a".

// The id of a schedule month's payment record, and of a prepayment's record.
QString mortgagePaymentRecordId(const QString& mortgageId, const QString& rowId);
QString mortgagePrepaymentRecordId(const QString& mortgageId, const QString& prepaymentId);

// Whether `recordId` is a payment record of mortgage `mortgageId`, whose prepayments have the ids
// `prepaymentIds`.
bool isMortgageRecordId(const QString& recordId, const QString& mortgageId, const QSet<QString>& prepaymentIds);

// The document without every mortgage `mortgageId` and without its payment records. The
// prepayments are those of the mortgages with that id in the document, together with
// `knownPrepaymentIds` (the caller's copy of the mortgage), so the records still go when the
// mortgage itself has already left the document. Lines and lists without such a record keep their
// storage. Nothing when there is neither a mortgage nor a record to remove, so the caller can tell.
std::optional<AppData> removingMortgage(const AppData& data, const QString& mortgageId, const QList<QString>& knownPrepaymentIds = {});

}  // namespace pennrook::model::loans

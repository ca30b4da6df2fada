#pragma once

#include "model/document/AppDataFwd.h"

#include <QtCore/QString>

#include <optional>

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::model {

// The records that loan payments leave in spending: a charge on the card that pays the loan, or a
// manual expense entry when the loan names no card or its card is gone. Each record's id is derived
// from the loan and the month or prepayment it pays, so it is found again by id alone.
namespace loans {

struct LoanPaymentRecord {
    QString id;
    QString date;
    QString createdAt;
    QString description;
    double amount = 0;  // positive, base currency
    QString category;
};

// Writes `record` first in the transactions of every line `paymentLineId` names (its amount in the
// line's own currency filled from `rates`), or, when no line has that id, first in the spending
// entries as an expense. A record already held under the same id (left behind by an earlier
// payment that was undone by other means) is replaced, so that the id stays unique in the
// document: a repeated id would make every later save fail validation.
AppData writingLoanPayment(const AppData& data, const std::optional<QString>& paymentLineId, const LoanPaymentRecord& record,
                const pennrook::currency::FxRates& rates);

// Removes every spending entry and card transaction whose id is `recordId`, and nothing else.
AppData removingLoanPayment(const AppData& data, const QString& recordId);

}  // namespace loans

}  // namespace pennrook::model

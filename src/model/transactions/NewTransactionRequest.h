#pragma once

#include "model/document/SpendingEntry.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model::transactions {

// What the user asked to record, and so what the new-transaction sheet starts with: optionally a
// line to preselect, an expense or an income, and whether it is a payment to a card.
struct NewTransactionRequest {
    std::optional<QString> lineID;
    SpendingType type = SpendingType::expense;
    bool isCardPayment = false;

    bool operator==(const NewTransactionRequest&) const = default;
};
size_t qHash(const NewTransactionRequest& request, size_t seed = 0);

}  // namespace pennrook::model::transactions

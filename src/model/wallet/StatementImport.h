#pragma once

#include "model/document/AppDataFwd.h"
#include "model/document/Transaction.h"

#include "currency/FxRates.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace pennrook::model::wallet {

// The rows that the user chose from a card statement, turned into transactions of one card line in
// one change.

struct StatementRow {
    QString date;  // "yyyy-MM-dd", stored as it is
    QString description;
    double amount = 0;  // magnitude in the base currency; rows not above 0 are skipped
    bool isCharge = true;
    std::optional<QString> category;  // for charges only
    std::optional<double> native;     // magnitude in the line's own currency
    bool operator==(const StatementRow&) const = default;
};

// The transactions of the rows that are kept (amount above 0, description not blank once spaces and
// tabs at its ends are cut), in row order, each with an id from `newId` and `createdAt`. Line breaks
// inside or around a description stay.
QList<Transaction> statementTransactions(const QList<StatementRow>& rows, const QString& createdAt,
                                         const std::function<QString()>& newId);

// Puts the transactions first on the first line with `lineId`, the last row first (a statement read
// top to bottom ends newest first), each with its amount in the line's currency. One pass over the
// line's list, however long. Unchanged when no line has the id or there is nothing to add.
AppData importingStatement(const AppData& data, const QString& lineId, const QList<Transaction>& transactions,
                           const pennrook::currency::FxRates& rates);

}  // namespace pennrook::model::wallet

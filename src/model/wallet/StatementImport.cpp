#include "model/wallet/StatementImport.h"


#include "model/document/AppData.h"
#include "model/document/CreditLineOperations.h"
#include "platform/TypedText.h"

namespace pennrook::model::wallet {

QList<Transaction> statementTransactions(const QList<StatementRow>& rows, const QString& createdAt,
                                         const std::function<QString()>& newId)
{
    QList<Transaction> out;
    out.reserve(rows.size());
    for (const StatementRow& row : rows) {
        // Spaces and tabs only: a statement's line breaks are part of what the user chose to keep.
        const QString description = platform::trimmedSpacesAndTabs(row.description);
        if (!(row.amount > 0) || description.isEmpty()) continue;
        Transaction t;
        t.id = newId();
        t.date = row.date;
        t.createdAt = createdAt;
        t.description = description;
        t.amount = row.isCharge ? row.amount : -row.amount;
        if (row.isCharge) t.category = row.category;
        if (row.native) t.currencyAmount = row.isCharge ? *row.native : -*row.native;
        out.append(std::move(t));
    }
    return out;
}

AppData importingStatement(const AppData& data, const QString& lineId, const QList<Transaction>& transactions,
                           const pennrook::currency::FxRates& rates)
{
    if (transactions.isEmpty()) return data;
    const auto at = std::find_if(data.creditLines.cbegin(), data.creditLines.cend(),
                                 [&](const CreditLine& l) { return l.id == lineId; });
    if (at == data.creditLines.cend()) return data;
    const CreditLine& line = *at;

    // The new lines first, then the card's own records, shared.
    TransactionList list;
    list.reserve(transactions.size() + line.transactions.size());
    for (auto t = transactions.crbegin(); t != transactions.crend(); ++t) list.append(fillCurrencyAmount(line, *t, rates));
    list.append(line.transactions);

    QList<CreditLine> lines = data.creditLines;
    lines[at - data.creditLines.cbegin()].transactions = std::move(list);
    return data.withCreditLines(std::move(lines));
}

}  // namespace pennrook::model::wallet

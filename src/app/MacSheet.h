#pragma once

#include "model/spending/SpendingEntry.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <optional>

namespace pennrook::app {

// One existing transaction: a manual spending entry, or a transaction on a card line.
struct TransactionTarget {
    enum class Kind { manual, card };
    Kind kind = Kind::manual;
    QString id;             // manual
    QString lineId;         // card
    QString transactionId;  // card

    static TransactionTarget manual(QString id) { return {Kind::manual, std::move(id), {}, {}}; }
    static TransactionTarget card(QString lineId, QString transactionId)
    {
        return {Kind::card, {}, std::move(lineId), std::move(transactionId)};
    }

    // "manual-" and the entry id, or "card-", the line id, "-" and the transaction id, each id with
    // its "%" and "-" escaped, so that no two targets share an identity.
    QString identity() const;
    bool operator==(const TransactionTarget& other) const;
};
size_t qHash(const TransactionTarget& target, size_t seed = 0);

// What the new-transaction sheet starts with.
struct NewTransactionRequest {
    std::optional<QString> lineID;
    model::SpendingType type = model::SpendingType::expense;
    bool isCardPayment = false;

    bool operator==(const NewTransactionRequest&) const = default;
};
size_t qHash(const NewTransactionRequest& request, size_t seed = 0);

// The sheets of the main window; two values are the same sheet when their identities are equal.
struct MacSheet {
    enum class Kind { transaction, editTransaction, newTransaction, budgetCategory, asset, milesPrograms };
    Kind kind = Kind::transaction;
    TransactionTarget target;       // transaction, editTransaction
    NewTransactionRequest request;  // newTransaction
    QString key;                    // budgetCategory: category key; asset: asset id; milesPrograms: line id

    static MacSheet transaction(TransactionTarget t) { return {Kind::transaction, std::move(t), {}, {}}; }
    static MacSheet editTransaction(TransactionTarget t) { return {Kind::editTransaction, std::move(t), {}, {}}; }
    static MacSheet newTransaction(NewTransactionRequest r) { return {Kind::newTransaction, {}, std::move(r), {}}; }
    static MacSheet budgetCategory(QString categoryKey) { return {Kind::budgetCategory, {}, {}, std::move(categoryKey)}; }
    static MacSheet asset(QString assetId) { return {Kind::asset, {}, {}, std::move(assetId)}; }
    static MacSheet milesPrograms(QString lineId) { return {Kind::milesPrograms, {}, {}, std::move(lineId)}; }

    // "transaction-", "edit-", "new-", "budget-", "asset-" or "miles-" followed by the payload. Every
    // identifier inside is escaped ("%" as "%25", "-" as "%2D"), so the "-" between the parts can
    // never come from an identifier: line "A" with transaction "B-C" and line "A-B" with
    // transaction "C" are two different sheets. A request without a line writes "-" in its place.
    QString identity() const;
};

// An identifier with "%" and "-" percent-escaped.
QString escapeIdentityPart(const QString& part);

}  // namespace pennrook::app

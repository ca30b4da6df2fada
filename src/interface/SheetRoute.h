#pragma once

#include "model/transactions/NewTransactionRequest.h"
#include "model/transactions/TransactionTarget.h"

#include <QtCore/QString>

namespace pennrook::app {

// The sheets of the main window; two values are the same sheet when their identities are equal.
struct SheetRoute {
    enum class Kind {
        transaction,
        editTransaction,
        newTransaction,
        budgetCategory,
        asset,
        milesPrograms,
        redeemMiles,
        loyaltyBalances,
        redemptionHistory,
    };
    Kind kind = Kind::transaction;
    model::transactions::TransactionTarget target;       // transaction, editTransaction
    model::transactions::NewTransactionRequest request;  // newTransaction
    QString key;                           // budgetCategory: category key; asset: asset id; milesPrograms: line id;
                                           // redeemMiles: the card to start from (may be empty)

    static SheetRoute transaction(model::transactions::TransactionTarget t) { return {Kind::transaction, std::move(t), {}, {}}; }
    static SheetRoute editTransaction(model::transactions::TransactionTarget t) { return {Kind::editTransaction, std::move(t), {}, {}}; }
    static SheetRoute newTransaction(model::transactions::NewTransactionRequest r) { return {Kind::newTransaction, {}, std::move(r), {}}; }
    static SheetRoute budgetCategory(QString categoryKey) { return {Kind::budgetCategory, {}, {}, std::move(categoryKey)}; }
    static SheetRoute asset(QString assetId) { return {Kind::asset, {}, {}, std::move(assetId)}; }
    static SheetRoute milesPrograms(QString lineId) { return {Kind::milesPrograms, {}, {}, std::move(lineId)}; }
    static SheetRoute redeemMiles(QString lineId = {}) { return {Kind::redeemMiles, {}, {}, std::move(lineId)}; }
    static SheetRoute loyaltyBalances() { return {Kind::loyaltyBalances, {}, {}, {}}; }
    static SheetRoute redemptionHistory() { return {Kind::redemptionHistory, {}, {}, {}}; }

    // "transaction-", "edit-", "new-", "budget-", "asset-", "miles-" or "redeem-" followed by the
    // payload; "loyalty" and "redemptions" alone. Every
    // identifier inside is escaped ("%" as "%25", "-" as "%2D"), so the "-" between the parts can
    // never come from an identifier: line "A" with transaction "B-C" and line "A-B" with
    // transaction "C" are two different sheets. A request without a line writes "-" in its place.
    QString identity() const;
};

}  // namespace pennrook::app

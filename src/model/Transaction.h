/*
 * Declares the transaction record shared by the JSON decoder and encoder: a plain value with four
 * plain fields, the rest optional.
 */
#pragma once

#include "model/RecordJson.h"

namespace pennrook::model {

// One movement of money on a card or account line. `amount` above 0 is a charge, below 0 money in.
struct Transaction {
    QString id;
    QString date;  // day key "yyyy-MM-dd"
    std::optional<QString> createdAt;
    QString description;
    double amount = 0;
    std::optional<QString> category;
    std::optional<QString> subcategory;
    // Absent means the source said nothing, which differs from false; readers should test for
    // presence before using the value.
    std::optional<bool> earnsPoints;
    std::optional<double> pointsOverride;
    std::optional<bool> doubledOverride;
    std::optional<QString> foreignCurrency;
    std::optional<double> foreignAmount;
    std::optional<QString> channel;
    std::optional<bool> earnsCashback;
    std::optional<double> cashbackOverride;
    std::optional<QString> fundedByDebitLineId;
    std::optional<QString> fundedByDebitTransactionId;
    std::optional<double> adminFee;
    std::optional<double> reimbursedAmount;
    std::optional<bool> reimbursedPending;
    std::optional<QString> reimbursedToLineId;
    std::optional<QString> reimbursedTransactionId;
    std::optional<QString> reimbursedDate;
    std::optional<qint64> recordedByAccountId;
    std::optional<QString> captureSource;
    std::optional<bool> billed;
    std::optional<QString> assetId;
    std::optional<QString> assetLotId;
    std::optional<double> currencyAmount;

    static std::expected<Transaction, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    // Compares each member, so an absent optional differs from one holding 0 or false. Doubles are
    // compared exactly, without tolerance, and a record holding a NaN is unequal even to itself.
    bool operator==(const Transaction&) const = default;
};

}  // namespace pennrook::model

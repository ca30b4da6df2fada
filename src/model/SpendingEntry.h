/*
 * Declares the manual spending entry, its type and the texts that stand for that type in JSON. The
 * enum table comes before the struct because it has to be declared before any code makes use of it
 * for this enum.
 */
#pragma once

#include "model/RecordJson.h"

namespace pennrook::model {

enum class SpendingType { expense, income };

}  // namespace pennrook::model

// Written outside the model namespace because a specialization has to stand in a namespace that
// encloses the original template.
template <>
struct pennrook::platform::JsonEnumTable<pennrook::model::SpendingType> {
    using E = pennrook::model::SpendingType;
    // These texts are the stored form. A new enumerator needs an entry here, and changing a text
    // cuts the link to data saved with the old one.
    static constexpr std::pair<E, std::string_view> entries[] = {{E::expense, "expense"}, {E::income, "income"}};
};

namespace pennrook::model {

// A manual expense or income entry kept outside the card lines.
struct SpendingEntry {
    QString id;
    // Type and amount have initial values because a plain enum or double would otherwise start out
    // indeterminate.
    SpendingType type = SpendingType::expense;
    QString category;
    std::optional<QString> subcategory;
    double amount = 0;
    QString date;
    std::optional<QString> createdAt;
    std::optional<QString> description;
    std::optional<QString> depositCreditLineId;
    std::optional<QString> depositTransactionId;
    std::optional<double> adminFee;
    std::optional<double> reimbursedAmount;
    std::optional<qint64> ownerAccountId;
    std::optional<QString> foreignCurrency;
    std::optional<double> foreignAmount;
    std::optional<qint64> recordedByAccountId;
    std::optional<QString> captureSource;
    std::optional<bool> reimbursedPending;
    std::optional<QString> reimbursedToLineId;
    std::optional<QString> reimbursedTransactionId;
    std::optional<QString> reimbursedDate;

    static std::expected<SpendingEntry, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    // Compares every member, so a new one is included automatically. Amounts have to match
    // exactly, and an unset optional differs from one that holds false or 0.
    bool operator==(const SpendingEntry&) const = default;
};

}  // namespace pennrook::model

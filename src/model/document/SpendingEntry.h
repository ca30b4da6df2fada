#pragma once

#include "model/document/ListsCompiledOnce.h"
#include "model/document/RecordJson.h"

namespace pennrook::model {

enum class SpendingType { expense, income };

}  // namespace pennrook::model

template <>
struct pennrook::platform::JsonEnumTable<pennrook::model::SpendingType> {
    using E = pennrook::model::SpendingType;
    static constexpr std::pair<E, std::string_view> entries[] = {{E::expense, "expense"}, {E::income, "income"}};
};

namespace pennrook::model {

// A manual expense or income entry kept outside the card lines.
struct SpendingEntry {
    QString id;
    SpendingType type = SpendingType::expense;
    std::optional<bool> reimbursedPending;  // here, it fills the word `type` leaves
    QString category;
    OptionalText subcategory;
    double amount = 0;
    QString date;
    std::optional<QString> createdAt;
    OptionalText description;
    OptionalText depositCreditLineId;
    OptionalText depositTransactionId;
    OptionalDouble adminFee;
    OptionalDouble reimbursedAmount;
    std::optional<qint64> ownerAccountId;
    OptionalText foreignCurrency;
    OptionalDouble foreignAmount;
    std::optional<qint64> recordedByAccountId;
    OptionalText captureSource;
    OptionalText reimbursedToLineId;
    OptionalText reimbursedTransactionId;
    OptionalText reimbursedDate;
    UnknownMembers unknownMembers{};  // what a newer version wrote, kept as it was

    static std::expected<SpendingEntry, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const SpendingEntry&) const = default;
};

}  // namespace pennrook::model

PENNROOK_LIST_COMPILED_ONCE(pennrook::model::SpendingEntry);

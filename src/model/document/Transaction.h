#pragma once

#include "model/document/ListsCompiledOnce.h"
#include "model/document/RecordJson.h"
#include "platform/JsonWriteAhead.h"

namespace pennrook::model {

// One movement of money on a card or account line. `amount` above 0 is a charge, below 0 money in.
struct Transaction {
    // What the walks over every record read sits first, beside the record's reference count: the
    // category a rename picks by, and what the spending list, the statistics and the balances read
    // of each record. Those walks then read the first few lines of a record rather than all of it.
    OptionalText category;
    OptionalText subcategory;
    // Read with the category by the spending list, which tells a charge without a category from the
    // debit card's side of a payment by it.
    OptionalText fundedByDebitTransactionId;
    QString date;  // day key "yyyy-MM-dd"
    std::optional<QString> createdAt;
    double amount = 0;
    OptionalDouble currencyAmount;
    OptionalDouble adminFee;
    OptionalDouble reimbursedAmount;
    std::optional<qint64> recordedByAccountId;
    // The optional flags sit together: between the word-sized members each would take a word.
    std::optional<bool> earnsPoints;
    std::optional<bool> doubledOverride;
    std::optional<bool> earnsCashback;
    std::optional<bool> reimbursedPending;
    std::optional<bool> billed;
    // What the reward figures read of every purchase besides the above.
    OptionalDouble pointsOverride;
    OptionalDouble cashbackOverride;
    OptionalText foreignCurrency;
    OptionalText channel;
    QString id;
    QString description;
    OptionalDouble foreignAmount;
    OptionalText fundedByDebitLineId;
    OptionalText reimbursedToLineId;
    OptionalText reimbursedTransactionId;
    OptionalText reimbursedDate;
    OptionalText captureSource;
    OptionalText assetId;
    OptionalText assetLotId;
    UnknownMembers unknownMembers{};  // what a newer version wrote, kept as it was

    static std::expected<Transaction, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const Transaction&) const = default;
};

// A document holds tens of thousands of these (each a record of a card's list), and the cache holds
// the document twice: at a cold start, the pages these records fill are most of the memory first touched. Keep rare
// fields compact (OptionalText, OptionalDouble) so that an absent field costs a word at most (the
// members of a newer version take one too).
static_assert(sizeof(Transaction) <= 296, "a new field should be compact unless nearly every transaction has it");

}  // namespace pennrook::model

// The texts nearly every transaction has; an optional text's value is fetched with its holder.
template <>
struct pennrook::platform::JsonWriteAhead<pennrook::model::Transaction> {
    [[gnu::always_inline]] static void fetch(const pennrook::model::Transaction& t)
    {
        fetchAhead(t.id);
        fetchAhead(t.date);
        fetchAhead(t.description);
        if (t.createdAt) fetchAhead(*t.createdAt);
        if (t.category) __builtin_prefetch(t.category.operator->());
    }
};

PENNROOK_LIST_COMPILED_ONCE(pennrook::model::Transaction);

#pragma once

#include "model/document/ListsCompiledOnce.h"
#include "model/document/RecordJson.h"

namespace pennrook::model {

enum class RewardSource { points, cashback };
enum class RewardRedemptionKind { miles, payment, balance };

}  // namespace pennrook::model

template <>
struct pennrook::platform::JsonEnumTable<pennrook::model::RewardSource> {
    using E = pennrook::model::RewardSource;
    static constexpr std::pair<E, std::string_view> entries[] = {{E::points, "points"}, {E::cashback, "cashback"}};
};
template <>
struct pennrook::platform::JsonEnumTable<pennrook::model::RewardRedemptionKind> {
    using E = pennrook::model::RewardRedemptionKind;
    static constexpr std::pair<E, std::string_view> entries[] = {
        {E::miles, "miles"}, {E::payment, "payment"}, {E::balance, "balance"}};
};

namespace pennrook::model {

// One use of a card's reward balance, or one hand-kept loyalty balance.
struct RewardRedemption {
    QString id;
    QString lineId;  // the card, or "__loyalty_balance__" for a balance record
    RewardSource source = RewardSource::points;
    double sourceAmount = 0;
    QString date;
    std::optional<QString> createdAt;
    RewardRedemptionKind kind = RewardRedemptionKind::miles;
    std::optional<QString> catalogId;
    std::optional<double> miles;
    std::optional<QString> transactionId;
    std::optional<double> coveredAmount;
    std::optional<qint64> ownerAccountId;
    std::optional<QString> settlementTransactionId;
    UnknownMembers unknownMembers{};  // what a newer version wrote, kept as it was

    static std::expected<RewardRedemption, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const RewardRedemption&) const = default;
};

}  // namespace pennrook::model

PENNROOK_LIST_COMPILED_ONCE(pennrook::model::RewardRedemption);

#pragma once

#include "model/document/ListsCompiledOnce.h"
#include "model/document/RecordJson.h"

namespace pennrook::model {

// Points rules of a card.
struct PointsProgram {
    bool enabled = false;
    double pointsPerAmount = 0;
    std::optional<double> pointsAwarded;
    std::optional<QList<QString>> doubleCategories;
    std::optional<double> adjustment;
    std::optional<QString> manualExpiryDate;
    std::optional<double> manualExpiryAmount;
    std::optional<double> rupiahPerPoint;
    UnknownMembers unknownMembers{};  // what a newer version wrote, kept as it was

    static std::expected<PointsProgram, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const PointsProgram&) const = default;
};

// Cashback rules of a card.
struct CashbackProgram {
    bool enabled = false;
    double ratePercent = 0;
    std::optional<double> minTransactionAmount;
    std::optional<double> minMonthlySpend;
    std::optional<double> monthlyCap;
    std::optional<QList<QString>> categories;
    std::optional<bool> onlineOnly;
    std::optional<double> adjustment;
    UnknownMembers unknownMembers{};  // what a newer version wrote, kept as it was

    static std::expected<CashbackProgram, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const CashbackProgram&) const = default;
};

// One conversion of a card's rewards into an airline programme's miles.
struct CardMilesProgram {
    QString id;
    QString catalogId;
    double unitsPerMile = 0;
    UnknownMembers unknownMembers{};  // what a newer version wrote, kept as it was

    static std::expected<CardMilesProgram, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const CardMilesProgram&) const = default;
};

// A limit that several lines draw on together; member lines name it in `sharedLimitGroupId`.
struct SharedLimitGroup {
    QString id;
    QString name;
    double totalLimit = 0;
    std::optional<qint64> ownerAccountId;
    UnknownMembers unknownMembers{};  // what a newer version wrote, kept as it was

    static std::expected<SharedLimitGroup, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const SharedLimitGroup&) const = default;
};

}  // namespace pennrook::model

PENNROOK_LIST_COMPILED_ONCE(pennrook::model::SharedLimitGroup);
PENNROOK_LIST_COMPILED_ONCE(pennrook::model::CardMilesProgram);

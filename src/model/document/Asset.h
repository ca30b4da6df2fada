#pragma once

#include "model/document/ListsCompiledOnce.h"
#include "model/document/RecordJson.h"

namespace pennrook::model {

enum class InstrumentKind { stockId, stockUs, crypto, gold, fund, fx, bond, deposit };
enum class AssetPricingMode { automatic, manual };
enum class AssetLotKind { buy, sell };

}  // namespace pennrook::model

template <>
struct pennrook::platform::JsonEnumTable<pennrook::model::InstrumentKind> {
    using E = pennrook::model::InstrumentKind;
    static constexpr std::pair<E, std::string_view> entries[] = {
        {E::stockId, "stock_id"}, {E::stockUs, "stock_us"}, {E::crypto, "crypto"}, {E::gold, "gold"},
        {E::fund, "fund"},        {E::fx, "fx"},            {E::bond, "bond"},     {E::deposit, "deposit"}};
};
template <>
struct pennrook::platform::JsonEnumTable<pennrook::model::AssetPricingMode> {
    using E = pennrook::model::AssetPricingMode;
    static constexpr std::pair<E, std::string_view> entries[] = {{E::automatic, "auto"}, {E::manual, "manual"}};
};
template <>
struct pennrook::platform::JsonEnumTable<pennrook::model::AssetLotKind> {
    using E = pennrook::model::AssetLotKind;
    static constexpr std::pair<E, std::string_view> entries[] = {{E::buy, "buy"}, {E::sell, "sell"}};
};

namespace pennrook::model {

// The market or formula instrument behind a holding.
struct AssetInstrument {
    InstrumentKind kind = InstrumentKind::stockId;
    // A market symbol, "fund:manual:<uuid>" for a hand-priced fund, or "fx:<CODE>" for a currency.
    QString symbol;
    QString name;
    std::optional<QString> unit{};
    std::optional<double> ratePct{};
    std::optional<QString> startDate{};
    std::optional<QString> maturityDate{};
    std::optional<qint64> couponMonths{};
    UnknownMembers unknownMembers{};  // what a newer version wrote, kept as it was

    static std::expected<AssetInstrument, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const AssetInstrument&) const = default;

    // Whether the price comes from market quotes: not for bonds, deposits and hand-priced funds.
    bool hasMarketPrice() const;
    bool isHandPricedFund() const;
};

// One buy or sell of a holding.
struct AssetLot {
    QString id;
    QString date;
    AssetLotKind type = AssetLotKind::buy;
    double units = 0;
    double price = 0;  // per unit, in the asset's price currency
    std::optional<double> fee;
    std::optional<QString> fromLineId;
    std::optional<QString> fromTransactionId;
    std::optional<QString> note;
    std::optional<double> fxRate;
    UnknownMembers unknownMembers{};  // what a newer version wrote, kept as it was

    static std::expected<AssetLot, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const AssetLot&) const = default;
};

// One holding of the user.
struct Asset {
    QString id;
    QString name;
    QString category;
    double value = 0;
    std::optional<QString> notes;
    QString updatedAt;
    std::optional<qint64> ownerAccountId;
    std::optional<AssetInstrument> instrument;
    std::optional<double> units;
    std::optional<AssetPricingMode> pricing;
    std::optional<double> lastPrice;
    std::optional<QString> lastPriceCurrency;
    std::optional<QString> lastPriceAt;
    std::optional<double> fxRate;
    std::optional<double> manualPrice;
    std::optional<QString> manualPriceAt;
    std::optional<QList<AssetLot>> lots;
    UnknownMembers unknownMembers{};  // what a newer version wrote, kept as it was

    static std::expected<Asset, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const Asset&) const = default;

    // Valued from prices automatically: automatic pricing and an instrument.
    bool isAutoPriced() const;
    // Has an instrument of any kind (bonds and deposits included): money moved into it buys a lot.
    bool hasInstrument() const { return instrument.has_value(); }
    // The currency of the holding's unit price, upper case ("IDR" when it has none of its own).
    QString priceCurrency() const;
    // The holding's amount in its own currency, for the list of currencies held.
    std::optional<double> nativeAmount() const;
    // Base-currency value of one unit of the holding's currency.
    std::optional<double> priceCurrencyRate() const;
};

// Net worth recorded on one day.
struct NetWorthSnapshot {
    QString date;
    double value = 0;
    std::optional<qint64> ownerAccountId;
    UnknownMembers unknownMembers{};  // what a newer version wrote, kept as it was

    static std::expected<NetWorthSnapshot, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const NetWorthSnapshot&) const = default;
};

// The value of one asset category recorded on one day.
struct AssetCategorySnapshot {
    QString date;
    QString category;
    double value = 0;
    std::optional<qint64> ownerAccountId;
    UnknownMembers unknownMembers{};  // what a newer version wrote, kept as it was

    static std::expected<AssetCategorySnapshot, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const AssetCategorySnapshot&) const = default;
};

}  // namespace pennrook::model

PENNROOK_LIST_COMPILED_ONCE(pennrook::model::Asset);
PENNROOK_LIST_COMPILED_ONCE(pennrook::model::AssetLot);
PENNROOK_LIST_COMPILED_ONCE(pennrook::model::NetWorthSnapshot);
PENNROOK_LIST_COMPILED_ONCE(pennrook::model::AssetCategorySnapshot);

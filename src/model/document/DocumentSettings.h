#pragma once

#include "model/document/SpendingEntry.h"
#include "platform/JsonCodec.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <expected>
#include <optional>
#include <string_view>
#include <utility>

namespace pennrook::model {

// The areas whose sharing with the household partner the user switches on or off; their raw
// strings key `AppData::sharingPreferences`.
enum class SharingCategory { wallet, spendingIncome, netWorth, bills, mortgage, installment, goals, rewards };

}  // namespace pennrook::model

template <>
struct pennrook::platform::JsonEnumTable<pennrook::model::SharingCategory> {
    using E = pennrook::model::SharingCategory;
    static constexpr std::pair<E, std::string_view> entries[] = {
        {E::wallet, "wallet"},     {E::spendingIncome, "spendingIncome"}, {E::netWorth, "netWorth"},
        {E::bills, "bills"},       {E::mortgage, "mortgage"},             {E::installment, "installment"},
        {E::goals, "goals"},       {E::rewards, "rewards"}};
};

namespace pennrook::model {

// Every sharing category, in their fixed order.
QList<SharingCategory> allSharingCategories();

// The expense and income categories whose amounts are left out of totals.
struct ExcludedCategories {
    QList<QString> expense;
    QList<QString> income;
    UnknownMembers unknownMembers{};  // what a newer version wrote, kept as it was

    static std::expected<ExcludedCategories, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const ExcludedCategories&) const = default;

    // A copy whose list of `type` no longer holds `category`; when `counted` is false the category
    // is then appended to that list. The other list is unchanged.
    ExcludedCategories settingCounted(SpendingType type, const QString& category, bool counted) const;
};

}  // namespace pennrook::model

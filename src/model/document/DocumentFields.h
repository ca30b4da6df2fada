#pragma once

// The JSON form of the whole document, of a sync reply that carries one and of a backup, beside the
// records' forms (model/document/RecordFields.h): only the sources that read or write a whole
// document include it, so that a record's form does not bring the document with it.

#include "model/document/AppData.h"
#include "model/document/BackupArchive.h"
#include "model/document/RecordFields.h"
#include "model/document/SyncResponse.h"

namespace pennrook::model::json {

// "baseCurrency": text, and only ever "IDR"; the document has no other base.
struct BaseCurrencyOnly {
    static std::expected<QString, DecodeError> decode(const JsonReader& reader);
    static void encode(JsonWriter& writer, const QString& code);
};

// Files by name, each one's bytes as Base64 text.
struct Base64Files {
    static std::expected<QMap<QString, QByteArray>, DecodeError> decode(const JsonReader& reader);
    static void encode(JsonWriter& writer, const QMap<QString, QByteArray>& files);
};

// A document without category lists reads markers of 0, so that decoding collects the categories
// its records use; a new document (`CustomCategories::initial()`) starts at 1.
inline CustomCategories categoriesToMigrate() { return {}; }

}  // namespace pennrook::model::json

// ---- The document --------------------------------------------------------------------------------

// Every list may be missing (an older or a new document). The settings that other versions wrote in
// other shapes are lenient: a value that does not read is dropped rather than refusing the whole
// document. `AppData::decode` checks the base currency before anything else and cleans the currency
// settings afterwards.
template <>
struct pennrook::platform::JsonFields<pennrook::model::AppData> {
    using R = pennrook::model::AppData;
    static constexpr auto fields = JsonFieldTable{
        field::orDefault<pennrook::platform::JsonListInParallel<pennrook::model::CreditLine>>("creditLines",
                                                                                           &R::creditLines),
        field::orDefault("sharedLimitGroups", &R::sharedLimitGroups),
        field::orDefault("bills", &R::bills),
        field::orDefault("mortgages", &R::mortgages),
        field::orDefault("installments", &R::installments),
        field::orDefault("assets", &R::assets),
        field::orDefault("netWorthHistory", &R::netWorthHistory),
        field::orDefault<pennrook::platform::JsonListInParallel<pennrook::model::AssetCategorySnapshot>>(
            "assetCategoryHistory", &R::assetCategoryHistory),
        field::orDefault<pennrook::platform::JsonListInParallel<pennrook::model::SpendingEntry>>("spendingEntries",
                                                                                              &R::spendingEntries),
        field::orDefault("customCategories", &R::customCategories, pennrook::model::json::categoriesToMigrate),
        field::orDefault("builtInCategoryOverrides", &R::builtInCategoryOverrides),
        field::lenient("customSubcategories", &R::customSubcategories),
        field::orDefault("goals", &R::goals),
        field::optional("featuredGoalId", &R::featuredGoalId),
        field::orDefault("rewardRedemptions", &R::rewardRedemptions),
        field::orDefault("budgets", &R::budgets),
        field::lenient("sharingPreferences", &R::sharingPreferences),
        field::lenient("excludedCategories", &R::excludedCategories),
        field::orDefault<pennrook::model::json::BaseCurrencyOnly>("baseCurrency", &R::baseCurrency),
        field::lenient("mainCurrency", &R::mainCurrency),
        field::lenient("currencyRates", &R::currencyRates),
    };
};

// ---- Sync ----------------------------------------------------------------------------------------

template <>
struct pennrook::platform::JsonFields<pennrook::model::SyncResponse> {
    using R = pennrook::model::SyncResponse;
    static constexpr auto fields = JsonFieldTable{
        field::optional("state", &R::state),
        field::optional("updatedAt", &R::updatedAt),
        field::optional("revisions", &R::revisions),
        field::optional("paired", &R::paired),
        field::optional("partner", &R::partner),
    };
};

// ---- Backups -------------------------------------------------------------------------------------

template <>
struct pennrook::platform::JsonFields<pennrook::model::BackupArchive::Header> {
    using R = pennrook::model::BackupArchive::Header;
    static constexpr auto fields = JsonFieldTable{
        field::required("app", &R::app),
        field::required("version", &R::version),
    };
};

template <>
struct pennrook::platform::JsonFields<pennrook::model::BackupArchive> {
    using R = pennrook::model::BackupArchive;
    using Files = pennrook::model::json::Base64Files;
    static constexpr auto fields = JsonFieldTable{
        field::required("app", &R::app),
        field::required("version", &R::version),
        field::required("exportedAt", &R::exportedAt),
        field::required("baseCurrency", &R::baseCurrency),
        field::required("data", &R::data),
        field::optional<Files>("localFiles", &R::localFiles),
        field::optional<Files>("preferences", &R::preferences),
        field::optional("sourceAccount", &R::sourceAccount),
    };
};

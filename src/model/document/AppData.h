#pragma once

#include "model/document/Asset.h"
#include "model/document/Bill.h"
#include "model/document/Budget.h"
#include "model/document/Categories.h"
#include "model/document/CreditLine.h"
#include "model/document/DocumentSettings.h"
#include "model/document/Goal.h"
#include "model/document/Installment.h"
#include "model/document/Mortgage.h"
#include "model/document/RewardRedemption.h"
#include "model/document/SpendingEntry.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <expected>
#include <optional>
#include <span>

namespace pennrook::model {

// The whole document of one account. It is a value: every change builds a new document with one of
// the copy-with operations, and every list and map shares its storage with the document it was
// copied from until it is replaced. Copying a document is cheap, and comparing a document with one
// built from it costs only the fields that changed.
struct AppData {
    QString baseCurrency = baseCurrencyCode();  // always "IDR"
    QList<CreditLine> creditLines;
    QList<SharedLimitGroup> sharedLimitGroups;
    QList<Bill> bills;
    QList<Mortgage> mortgages;
    QList<Installment> installments;
    QList<Asset> assets;
    QList<NetWorthSnapshot> netWorthHistory;
    QList<AssetCategorySnapshot> assetCategoryHistory;
    QList<SpendingEntry> spendingEntries;
    CustomCategories customCategories = CustomCategories::initial();
    BuiltInCategoryOverrides builtInCategoryOverrides;
    QMap<QString, QList<QString>> customSubcategories;  // expense category -> its subcategories
    QList<Goal> goals;
    std::optional<QString> featuredGoalId;
    QList<RewardRedemption> rewardRedemptions;
    QList<Budget> budgets;
    std::optional<QMap<QString, bool>> sharingPreferences;  // keyed by SharingCategory raw strings
    std::optional<ExcludedCategories> excludedCategories;
    std::optional<QString> mainCurrency;                 // upper case
    std::optional<QMap<QString, double>> currencyRates;  // code -> base units per unit, all > 0

    static const QString& baseCurrencyCode();

    // The document of an account that has none yet. `AppData{}` is equal to it.
    static const AppData& empty();

    // Decoding repairs repeated transaction ids and brings old category lists up to date.
    static std::expected<AppData, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    // The document's large lists (its cards, its entries), to decode while its text is still being
    // parsed: pass to `JsonDocument::parse` for a text that `decode` reads next.
    static std::span<const platform::JsonEarlyList> earlyLists();

    // Member-wise in declaration order; lists and maps that share storage compare at once.
    UnknownMembers unknownMembers{};  // what a newer version wrote, kept as it was
    bool operator==(const AppData&) const = default;

    // Copy-with operations: the named field replaced, as given, and `baseCurrency` "IDR".
    AppData withCreditLines(QList<CreditLine> value) const;
    AppData withCreditLinesAndGroups(QList<CreditLine> lines, QList<SharedLimitGroup> groups) const;
    AppData withBills(QList<Bill> value) const;
    AppData withMortgages(QList<Mortgage> value) const;
    AppData withInstallments(QList<Installment> value) const;
    AppData withAssets(QList<Asset> value) const;
    AppData withNetWorthHistory(QList<NetWorthSnapshot> value) const;
    AppData withAssetCategoryHistory(QList<AssetCategorySnapshot> value) const;
    AppData withSpendingEntries(QList<SpendingEntry> value) const;
    AppData withCustomCategories(CustomCategories value) const;
    AppData withBuiltInCategoryOverrides(BuiltInCategoryOverrides value) const;
    AppData withCustomSubcategories(QMap<QString, QList<QString>> value) const;
    AppData withGoals(QList<Goal> value) const;
    AppData withRewardRedemptions(QList<RewardRedemption> value) const;
    AppData withBudgets(QList<Budget> value) const;
    AppData withExcludedCategories(QList<QString> expense, QList<QString> income) const;

    // A copy whose sharing switch of `category` is `shared` (the map becomes present).
    AppData settingSharing(SharingCategory category, bool shared) const;
    // Whether `category` is shared: true unless the map holds false for it.
    bool isShared(SharingCategory category) const;

    // Brings documents written before the category lists held every category in use up to the
    // current format (run by `decode`; a document whose markers are 1 is left as it is).
    void migrateCategories();

private:
    AppData copyWithBase() const;
    template <class T>
    AppData replacing(T AppData::*field, T value) const
    {
        AppData copy = copyWithBase();
        copy.*field = std::move(value);
        return copy;
    }
};

}  // namespace pennrook::model

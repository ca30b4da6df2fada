/*
 * Reads, writes and copies the whole document. Decoding keeps a fixed order: the base currency is
 * checked, the record is read, and then currency codes, rates, transaction ids and categories are
 * put in order, so a caller gets either a settled document or an error. Changes start from a full
 * copy with the base currency written afresh, into which the new field values are moved, and the
 * source document stays as it was.
 */
#include "model/document/AppData.h"

#include "locale/BaseCurrency.h"
#include "model/document/DocumentFields.h"
#include "platform/JsonListInParallel.h"

#include <cmath>

namespace pennrook::model {

const QString& AppData::baseCurrencyCode()
{
    return locale::baseCurrencyCode();
}

const AppData& AppData::empty()
{
    // Built on the first call and shared by later ones, so callers may hold the reference without
    // copying.
    static const AppData document;
    return document;
}

std::expected<QString, DecodeError> json::BaseCurrencyOnly::decode(const JsonReader& reader)
{
    auto code = reader.toString();
    // A failed read keeps its own error and falls through to the return. The comparison is
    // case-sensitive: "idr" is refused just as "USD" is.
    if (code && *code != AppData::baseCurrencyCode())
        return std::unexpected(
            reader.error(DecodeError::Kind::dataCorrupted, QStringLiteral("Unsupported state currency")));
    return code;
}

void json::BaseCurrencyOnly::encode(JsonWriter& w, const QString& code) { w.string(code); }

std::expected<AppData, DecodeError> AppData::decode(const JsonReader& reader)
{
    // A document in another base currency is refused as that, whatever else it holds.
    if (const JsonReader base = reader.member("baseCurrency"); !base.isNull()) {
        if (auto checked = json::BaseCurrencyOnly::decode(base); !checked)
            return std::unexpected(std::move(checked.error()));
    }
    auto d = platform::decodeRecord<AppData>(reader);
    if (!d) return d;
    // Codes in upper case, and only the rates that can convert an amount.
    if (d->mainCurrency) d->mainCurrency = d->mainCurrency->toUpper();
    // Infinity would pass the test for above zero, so finiteness is tested as well. A map that
    // loses its last entry stays present but empty, which does not compare equal to an absent one.
    if (d->currencyRates)
        d->currencyRates->removeIf([](const auto& entry) { return !std::isfinite(entry.value()) || !(entry.value() > 0); });

    // The repair can fail, and its error then fails the whole decode.
    auto repaired = CreditLine::repairDuplicateTransactionIds(d->creditLines);
    if (!repaired) return std::unexpected(std::move(repaired.error()));
    d->creditLines = std::move(*repaired);
    d->migrateCategories();
    return d;
}

void AppData::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

std::span<const platform::JsonEarlyList> AppData::earlyLists()
{
    // A span owns nothing, so the list it views is held in a static that outlives the call.
    static const auto lists = platform::earlyListsOf<AppData>();
    return lists;
}

AppData AppData::copyWithBase() const
{
    AppData copy = *this;
    copy.baseCurrency = baseCurrencyCode();
    return copy;
}

// The value replaces the field whole and is not merged with the old one. The shared limit groups
// stay as they were here; use the operation below when they change along with the lines.
AppData AppData::withCreditLines(QList<CreditLine> value) const { return replacing(&AppData::creditLines, std::move(value)); }
AppData AppData::withBills(QList<Bill> value) const { return replacing(&AppData::bills, std::move(value)); }
AppData AppData::withMortgages(QList<Mortgage> value) const { return replacing(&AppData::mortgages, std::move(value)); }
AppData AppData::withInstallments(QList<Installment> value) const { return replacing(&AppData::installments, std::move(value)); }
AppData AppData::withAssets(QList<Asset> value) const { return replacing(&AppData::assets, std::move(value)); }
AppData AppData::withNetWorthHistory(QList<NetWorthSnapshot> value) const { return replacing(&AppData::netWorthHistory, std::move(value)); }
AppData AppData::withAssetCategoryHistory(QList<AssetCategorySnapshot> value) const { return replacing(&AppData::assetCategoryHistory, std::move(value)); }
AppData AppData::withSpendingEntries(QList<SpendingEntry> value) const { return replacing(&AppData::spendingEntries, std::move(value)); }
AppData AppData::withCustomCategories(CustomCategories value) const { return replacing(&AppData::customCategories, std::move(value)); }
AppData AppData::withBuiltInCategoryOverrides(BuiltInCategoryOverrides value) const { return replacing(&AppData::builtInCategoryOverrides, std::move(value)); }
AppData AppData::withCustomSubcategories(QMap<QString, QList<QString>> value) const { return replacing(&AppData::customSubcategories, std::move(value)); }
AppData AppData::withGoals(QList<Goal> value) const { return replacing(&AppData::goals, std::move(value)); }
AppData AppData::withRewardRedemptions(QList<RewardRedemption> value) const { return replacing(&AppData::rewardRedemptions, std::move(value)); }
AppData AppData::withBudgets(QList<Budget> value) const { return replacing(&AppData::budgets, std::move(value)); }

AppData AppData::withCreditLinesAndGroups(QList<CreditLine> lines, QList<SharedLimitGroup> groups) const
{
    // Both lists go into one copy, so no document ever pairs the new lines with the old groups.
    AppData copy = copyWithBase();
    copy.creditLines = std::move(lines);
    copy.sharedLimitGroups = std::move(groups);
    return copy;
}

AppData AppData::withExcludedCategories(QList<QString> expense, QList<QString> income) const
{
    AppData copy = copyWithBase();
    // Both lists are replaced together: to change one, pass the other's present value along.
    copy.excludedCategories = ExcludedCategories{std::move(expense), std::move(income)};
    return copy;
}

AppData AppData::settingSharing(SharingCategory category, bool shared) const
{
    AppData copy = copyWithBase();
    // An absent map starts out empty and only the given category is written, so the rest go on
    // reading as shared. The key has to be the same raw string that `isShared` looks up.
    QMap<QString, bool> map = sharingPreferences.value_or(QMap<QString, bool>());
    map.insert(platform::rawQString(category), shared);
    copy.sharingPreferences = std::move(map);
    return copy;
}

bool AppData::isShared(SharingCategory category) const
{
    if (!sharingPreferences) return true;
    return sharingPreferences->value(platform::rawQString(category), true);
}

}  // namespace pennrook::model

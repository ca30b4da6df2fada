/*
 * Reads the user's whole financial document from JSON, writes it back and produces changed copies
 * of it. Decoding checks the currency, loads the fields, then repairs transaction ids and migrates
 * categories before the document is handed out. The editing methods are const: they leave the
 * original alone and return a new document. Sharing choices are kept as a map in which a missing
 * entry means shared.
 */
#include "model/AppData.h"

#include "platform/JsonWriter.h"

#include <cmath>

namespace pennrook::model {

using platform::JsonObjectReader;

// The one currency the stored document may be in. decode() compares against it and copyWithBase()
// stamps it on copies.
const QString& AppData::baseCurrencyCode()
{
    static const QString code = QStringLiteral("IDR");
    return code;
}

// Returns one shared default document, built on first use and never changed, so the reference
// stays valid for the run. It doesn't pass through decode(), so no repair or migration is applied
// to it.
const AppData& AppData::empty()
{
    static const AppData document;
    return document;
}

// Builds the document in stages, and the order matters: fields first, then the error check, then
// repair and migration, which work on loaded data.
std::expected<AppData, DecodeError> AppData::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AppData d;
    // A missing currency is accepted, but another one is refused, because every amount would
    // otherwise be read as IDR. The match is exact, so "idr" fails as well as "USD". The failure
    // is recorded in the reader and takes effect at the ok() check below.
    if (const auto base = o.optional<QString>("baseCurrency"); base && *base != baseCurrencyCode()) {
        o.fail(o.member("baseCurrency").error(DecodeError::Kind::dataCorrupted,
                                              QStringLiteral("Unsupported state currency")));
    }
    d.creditLines = o.optionalOr<QList<CreditLine>>("creditLines", {});
    d.sharedLimitGroups = o.optionalOr<QList<SharedLimitGroup>>("sharedLimitGroups", {});
    d.bills = o.optionalOr<QList<Bill>>("bills", {});
    d.mortgages = o.optionalOr<QList<Mortgage>>("mortgages", {});
    d.installments = o.optionalOr<QList<Installment>>("installments", {});
    d.assets = o.optionalOr<QList<Asset>>("assets", {});
    d.netWorthHistory = o.optionalOr<QList<NetWorthSnapshot>>("netWorthHistory", {});
    d.assetCategoryHistory = o.optionalOr<QList<AssetCategorySnapshot>>("assetCategoryHistory", {});
    d.spendingEntries = o.optionalOr<QList<SpendingEntry>>("spendingEntries", {});
    // Without the key the markers read 0, so the migration below collects the categories in use.
    d.customCategories = o.optionalOr<CustomCategories>("customCategories", CustomCategories{});
    d.builtInCategoryOverrides = o.optionalOr<BuiltInCategoryOverrides>("builtInCategoryOverrides", {});
    d.customSubcategories = o.lenientOr<QMap<QString, QList<QString>>>("customSubcategories", {});
    d.goals = o.optionalOr<QList<Goal>>("goals", {});
    d.featuredGoalId = o.optional<QString>("featuredGoalId");
    d.rewardRedemptions = o.optionalOr<QList<RewardRedemption>>("rewardRedemptions", {});
    d.budgets = o.optionalOr<QList<Budget>>("budgets", {});
    d.sharingPreferences = o.lenient<QMap<QString, bool>>("sharingPreferences");
    d.excludedCategories = o.lenient<ExcludedCategories>("excludedCategories");
    // Upper case gives one spelling per currency: "usd" is held as "USD".
    if (auto main = o.lenient<QString>("mainCurrency")) d.mainCurrency = main->toUpper();
    if (auto rates = o.lenient<QMap<QString, double>>("currencyRates")) {
        // Drops NaN, infinite, zero and negative rates one by one, so a bad rate doesn't cost the
        // good ones. From USD 16000, EUR 0 and SGD -1 only USD is left. If none is left, the field
        // is set to an empty map, not left unset.
        rates->removeIf([](const auto& entry) { return !std::isfinite(entry.value()) || !(entry.value() > 0); });
        d.currencyRates = std::move(*rates);
    }
    // Stops here on a recorded error, so the steps below don't run on a partly read document.
    if (!o.ok()) return o.finish(std::move(d));

    // The repair can itself fail, and its error is then passed on unchanged. On success its list
    // replaces the loaded one.
    auto repaired = CreditLine::repairDuplicateTransactionIds(d.creditLines);
    if (!repaired) return std::unexpected(std::move(repaired.error()));
    d.creditLines = std::move(*repaired);
    // Runs last, when the entries whose categories it collects are in place.
    d.migrateCategories();
    return d;
}

// The keys must match those in decode(), or a saved field would be lost on the next load.
// baseCurrency is written as held, so a document holding another currency would be refused when
// read back.
void AppData::encode(JsonWriter& w) const
{
    w.beginObject();
    w.field("creditLines", creditLines);
    w.field("sharedLimitGroups", sharedLimitGroups);
    w.field("bills", bills);
    w.field("mortgages", mortgages);
    w.field("installments", installments);
    w.field("assets", assets);
    w.field("netWorthHistory", netWorthHistory);
    w.field("assetCategoryHistory", assetCategoryHistory);
    w.field("spendingEntries", spendingEntries);
    w.field("customCategories", customCategories);
    w.field("builtInCategoryOverrides", builtInCategoryOverrides);
    w.field("customSubcategories", customSubcategories);
    w.field("goals", goals);
    w.optionalField("featuredGoalId", featuredGoalId);
    w.field("rewardRedemptions", rewardRedemptions);
    w.field("budgets", budgets);
    w.optionalField("sharingPreferences", sharingPreferences);
    w.optionalField("excludedCategories", excludedCategories);
    w.field("baseCurrency", baseCurrency);
    w.optionalField("mainCurrency", mainCurrency);
    w.optionalField("currencyRates", currencyRates);
    w.endObject();
}

// Starting point for edits. Qt lists share their storage until one side changes, so copying the
// document doesn't duplicate each list.
AppData AppData::copyWithBase() const
{
    AppData copy = *this;
    copy.baseCurrency = baseCurrencyCode();
    return copy;
}

// This and the methods below swap a single member, named by a member pointer, and move the new
// value in.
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

// Sets both lists in one step, so no document exists with the new lines and the old groups.
AppData AppData::withCreditLinesAndGroups(QList<CreditLine> lines, QList<SharedLimitGroup> groups) const
{
    AppData copy = copyWithBase();
    copy.creditLines = std::move(lines);
    copy.sharedLimitGroups = std::move(groups);
    return copy;
}

// Two empty lists still count as a stored choice: the field is then set, unlike in a document that
// never had it.
AppData AppData::withExcludedCategories(QList<QString> expense, QList<QString> income) const
{
    AppData copy = copyWithBase();
    copy.excludedCategories = ExcludedCategories{std::move(expense), std::move(income)};
    return copy;
}

// Starts from an empty map if nothing was chosen before, and overwrites an earlier choice for the
// same category. A true is stored too, not treated as a removal.
AppData AppData::settingSharing(SharingCategory category, bool shared) const
{
    AppData copy = copyWithBase();
    QMap<QString, bool> map = sharingPreferences.value_or(QMap<QString, bool>());
    map.insert(platform::rawQString(category), shared);
    copy.sharingPreferences = std::move(map);
    return copy;
}

// Sharing is on unless switched off, both without a map and without an entry. After
// settingSharing(c, false) on a fresh document, c reads false and the other categories still read
// true.
bool AppData::isShared(SharingCategory category) const
{
    if (!sharingPreferences) return true;
    return sharingPreferences->value(platform::rawQString(category), true);
}

}  // namespace pennrook::model

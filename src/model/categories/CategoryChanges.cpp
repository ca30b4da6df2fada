/*
 * Computes the document that results from adding, deleting, moving, renaming or excluding a
 * category. Each function takes the current document by const reference and returns a new one, or
 * the same one when it finds nothing to do, so the caller decides what to store. Small helpers
 * pick the list or map of a kind and write it back whole. Renaming is the widest change: it
 * follows the name from the list through the records that use it, passing the growing result from
 * step to step.
 */
#include "model/categories/CategoryChanges.h"

#include "model/document/AppData.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/EachLineChanged.h"
#include "platform/TypedText.h"

namespace pennrook::model::categories {

namespace {

// Returns a reference into the argument, so callers pass their own copy of the lists, never the
// document's. The line after the switch serves only values outside the enum.
QList<QString>& listOf(CustomCategories& c, CategoryKind kind)
{
    switch (kind) {
    case CategoryKind::expense: return c.expense;
    case CategoryKind::income: return c.income;
    case CategoryKind::asset: return c.asset;
    }
    return c.expense;
}

QMap<QString, QString>& mapOf(BuiltInCategoryOverrides& o, CategoryKind kind)
{
    switch (kind) {
    case CategoryKind::expense: return o.expense;
    case CategoryKind::income: return o.income;
    case CategoryKind::asset: return o.asset;
    }
    return o.expense;
}

// Lists are written whole, with both markers saying the lists are up to date.
AppData withList(const AppData& data, CategoryKind kind, QList<QString> list)
{
    CustomCategories c = data.customCategories;
    c.spendingVersion = 1;
    c.assetVersion = 1;
    listOf(c, kind) = std::move(list);
    return data.withCustomCategories(std::move(c));
}

// A name sets or replaces the override for the key; nullopt removes it.
AppData withOverride(const AppData& data, CategoryKind kind, const QString& key, const std::optional<QString>& name)
{
    BuiltInCategoryOverrides o = data.builtInCategoryOverrides;
    if (name)
        mapOf(o, kind).insert(key, *name);
    else
        mapOf(o, kind).remove(key);
    return data.withBuiltInCategoryOverrides(std::move(o));
}

// The excluded list of `type` after a rename: `from` leaves it, and `to` takes its place at the end.
AppData renamingExcluded(const AppData& data, SpendingType type, const QString& from, const QString& to)
{
    // A document without excluded lists stays without them. When `from` was excluded and is merged
    // into a `to` that was counted, `to` becomes excluded as well.
    if (!data.excludedCategories) return data;
    const ExcludedCategories& now = *data.excludedCategories;
    if (!(type == SpendingType::expense ? now.expense : now.income).contains(from)) return data;
    const ExcludedCategories next = now.settingCounted(type, from, true).settingCounted(type, to, false);
    return data.withExcludedCategories(next.expense, next.income);
}

// Entries of `type` named `from` renamed; the list keeps its storage when none is.
AppData renamingEntries(const AppData& data, SpendingType type, const QString& from, const QString& to)
{
    // The type is part of the test because an expense and an income category may have the same
    // name; only the one being renamed may change.
    const auto named = [&](const SpendingEntry& e) { return e.type == type && e.category == from; };
    if (std::none_of(data.spendingEntries.cbegin(), data.spendingEntries.cend(), named)) return data;
    QList<SpendingEntry> entries = data.spendingEntries;
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (named(data.spendingEntries[i])) entries[i].category = to;
    return data.withSpendingEntries(std::move(entries));
}

// Tells whether a line mentions the category in its points program's double categories, its
// cashback categories or one of its transactions, so that a rename can leave other lines alone.
bool lineNames(const CreditLine& line, const QString& category)
{
    if (line.pointsProgram && line.pointsProgram->doubleCategories &&
        line.pointsProgram->doubleCategories->contains(category))
        return true;
    if (line.cashbackProgram && line.cashbackProgram->categories && line.cashbackProgram->categories->contains(category))
        return true;
    return line.transactions.anyOf([&](const Transaction& t) { return t.category == category; });
}

}  // namespace

QString trimmedCategoryName(const QString& name) { return platform::trimmedSpacesAndTabs(name); }

// Stores the name as given, so trimming belongs before this call. A name already in the kind's
// list returns the document unchanged; the comparison is exact, so names differing only in case
// are two categories.
AppData addingCategory(const AppData& data, const QString& name, CategoryKind kind)
{
    CustomCategories c = data.customCategories;
    if (listOf(c, kind).contains(name)) return data;
    QList<QString> list = listOf(c, kind);
    list.append(name);
    const AppData out = withList(data, kind, std::move(list));
    // Own expense and income categories also get an entry that maps the name to itself; asset
    // categories are shown by name and need none.
    if (kind == CategoryKind::asset) return out;
    return withOverride(out, kind, name, name);
}

// Removes the name from its list and, for expense, the subcategories filed under it. Entries,
// assets and budgets that carry the name are not touched.
AppData deletingCategory(const AppData& data, const QString& name, CategoryKind kind)
{
    CustomCategories c = data.customCategories;
    QList<QString> list = listOf(c, kind);
    list.removeAll(name);
    AppData out = withList(data, kind, std::move(list));
    if (kind == CategoryKind::expense && data.customSubcategories.contains(name)) {
        QMap<QString, QList<QString>> subs = data.customSubcategories;
        subs.remove(name);
        out = out.withCustomSubcategories(std::move(subs));
    }
    return out;
}

// Swaps the category with the one `offset` places away; the ones between stay put. Moving A by 2
// in A, B, C gives C, B, A.
AppData movingCategory(const AppData& data, const QString& name, CategoryKind kind, qint64 offset)
{
    CustomCategories c = data.customCategories;
    QList<QString> list = listOf(c, kind);
    const qsizetype from = list.indexOf(name);
    if (from < 0) return data;
    const qint64 to = qint64(from) + offset;
    // A move past either end is ignored, as is a name that is not in the list.
    if (to < 0 || to >= list.size()) return data;
    list.swapItemsAt(from, qsizetype(to));
    return withList(data, kind, std::move(list));
}

AppData renamingBuiltInCategory(const AppData& data, const QString& key, const QString& name, CategoryKind kind)
{
    return withOverride(data, kind, key, name);
}

AppData resettingBuiltInCategory(const AppData& data, const QString& key, CategoryKind kind)
{
    BuiltInCategoryOverrides o = data.builtInCategoryOverrides;
    // Without an override there is nothing to reset, and the document comes back without a
    // rewritten map.
    if (!mapOf(o, kind).contains(key)) return data;
    return withOverride(data, kind, key, std::nullopt);
}

AppData settingCategoryCounted(const AppData& data, const QString& category, SpendingType type, bool counted)
{
    // A document without excluded lists starts from empty ones here, and the result is stored even
    // when nothing was excluded before.
    const ExcludedCategories now = data.excludedCategories.value_or(ExcludedCategories{});
    const ExcludedCategories next = now.settingCounted(type, category, counted);
    return data.withExcludedCategories(next.expense, next.income);
}

bool holdsOwnCategory(const AppData& data, CategoryKind kind, const QString& name)
{
    CustomCategories c = data.customCategories;
    return listOf(c, kind).contains(name);
}

// Tells the caller when the category has gone from the list in the meantime. renamingCategory
// alone would return the document unchanged, which looks like success.
SaveOverRecord savingCategoryRename(const AppData& data, CategoryKind kind, const QString& from, const QString& to)
{
    if (!holdsOwnCategory(data, kind, from)) return std::unexpected(SaveOverRecordError::recordDeleted);
    return renamingCategory(data, kind, from, to);
}

// Renames an own category everywhere the document uses its name. When `to` is already in the list,
// the two are merged: renaming A to C in A, B, C leaves B, C, and the records of both carry C.
AppData renamingCategory(const AppData& data, CategoryKind kind, const QString& from, const QString& to)
{
    CustomCategories c = data.customCategories;
    QList<QString> list = listOf(c, kind);
    // Built-in keys are not in this list, so they pass through unchanged here; their names change
    // through an override instead.
    if (!list.contains(from)) return data;
    if (list.contains(to))
        list.removeAll(from);
    else
        std::replace(list.begin(), list.end(), from, to);
    // Own asset categories are shown by their names; only expense and income names enter the map.
    AppData out = withList(data, kind, std::move(list));
    if (kind != CategoryKind::asset) out = withOverride(out, kind, to, to);

    // Asset and income finish inside the switch; expense leaves it, since only expense names also
    // occur in subcategories, credit lines and budgets.
    switch (kind) {
    case CategoryKind::asset: {
        const auto named = [&](const Asset& a) { return a.category == from; };
        if (std::none_of(out.assets.cbegin(), out.assets.cend(), named)) return out;
        QList<Asset> assets = out.assets;
        for (Asset& a : assets)
            if (a.category == from) a.category = to;
        return out.withAssets(std::move(assets));
    }
    case CategoryKind::income:
        // The inner call runs first, so the excluded list is changed on the document that already
        // has the renamed entries.
        return renamingExcluded(renamingEntries(out, SpendingType::income, from, to), SpendingType::income, from, to);
    case CategoryKind::expense: break;
    }

    if (out.customSubcategories.contains(from)) {
        // Takes the old group out before writing the new one, keeping the target's order and
        // appending what it lacks: moving x, y into y, z gives y, z, x.
        QMap<QString, QList<QString>> subs = out.customSubcategories;
        const QList<QString> moved = subs.take(from);
        QList<QString> merged = subs.value(to);
        for (const QString& s : moved)
            if (!merged.contains(s)) merged.append(s);
        subs.insert(to, merged);
        out = out.withCustomSubcategories(std::move(subs));
    }
    out = renamingEntries(out, SpendingType::expense, from, to);
    // Returning nullopt marks a line as unchanged. The qualified call below is the function in the
    // outer namespace that renames within a single credit line.
    auto lines = changingEachLine(out.creditLines, [&](const CreditLine& line) -> std::optional<CreditLine> {
        if (!lineNames(line, from)) return std::nullopt;
        return model::renamingCategory(line, from, to);
    });
    if (lines) out = out.withCreditLines(std::move(*lines));
    // Tested first so that the budget list is copied and written back only when a budget uses the
    // old name.
    if (std::any_of(out.budgets.cbegin(), out.budgets.cend(), [&](const Budget& b) { return b.categoryKey == from; })) {
        QList<Budget> budgets = out.budgets;
        for (Budget& b : budgets)
            if (b.categoryKey == from) b.categoryKey = to;
        out = out.withBudgets(std::move(budgets));
    }
    // Last step for expense, built on everything gathered in `out`; starting from `data` here
    // would drop the earlier changes.
    return renamingExcluded(out, SpendingType::expense, from, to);
}

}  // namespace pennrook::model::categories

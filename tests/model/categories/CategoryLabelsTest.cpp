/*
 * Checks how a key becomes a display name: a rename for that kind wins, then the built-in name in
 * the asked language, and an unknown key is shown as it is. The renames are passed in either
 * directly or inside the looks, so most checks need no shared state. Only the store test touches
 * the shared renames, and it empties them before and after.
 */
#include "model/categories/CategoryLabels.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace categoryLabelsTest {

using namespace pennrook::model;
using pennrook::locale::AppLanguage;

TEST(CategoryLabels, BuiltInNamesRenamesAndFallbacks)
{
    const BuiltInCategoryOverrides none;
    struct Case {
        categories::CategoryKind kind;
        const char* key;
        AppLanguage language;
        const char* label;
    };
    const Case cases[] = {
        {categories::CategoryKind::expense, "foods_groceries", AppLanguage::en, "Foods"},
        {categories::CategoryKind::expense, "reward_redemption", AppLanguage::en, "Reward Redemption"},
        {categories::CategoryKind::income, "business_profit", AppLanguage::en, "Business Profit"},
        {categories::CategoryKind::expense, "mortgage_payment", AppLanguage::id, "KPR"},
        {categories::CategoryKind::income, "investment", AppLanguage::id, "Investasi"},
        {categories::CategoryKind::asset, "investment", AppLanguage::en, "Investment"},
        {categories::CategoryKind::expense, "My Hobby", AppLanguage::de, "My Hobby"},
        // The empty key: the row of the charges saved without a category.
        {categories::CategoryKind::expense, "", AppLanguage::en, "Uncategorized"},
        {categories::CategoryKind::expense, "", AppLanguage::id, "Tanpa Kategori"},
        {categories::CategoryKind::asset, "", AppLanguage::en, ""},
        // The other languages read the names from their tables.
        {categories::CategoryKind::expense, "subscriptions", AppLanguage::ko, "구독"},
    };
    // Keys are plain ASCII, but labels are read as UTF-8 because one of them is Korean.
    for (const Case& c : cases)
        EXPECT_EQ(categories::categoryLabel(c.kind, QLatin1String(c.key), c.language, none), QString::fromUtf8(c.label)) << c.key;

    BuiltInCategoryOverrides renames;
    renames.income.insert(QStringLiteral("investment"), QStringLiteral("Dividends"));
    renames.expense.insert(QStringLiteral("foods_groceries"), QStringLiteral("Eats"));
    // A rename is one text for all languages, so it replaces the translated names too.
    for (AppLanguage l : {AppLanguage::en, AppLanguage::id, AppLanguage::ja})
        EXPECT_EQ(categories::categoryLabel(categories::CategoryKind::expense, QStringLiteral("foods_groceries"), l, renames), "Eats");
    EXPECT_EQ(categories::categoryLabel(categories::CategoryKind::income, QStringLiteral("investment"), AppLanguage::en, renames), "Dividends");
    // Income and assets both have the key "investment". The rename was made for income, so the
    // asset keeps its built-in name.
    EXPECT_EQ(categories::categoryLabel(categories::CategoryKind::asset, QStringLiteral("investment"), AppLanguage::en, renames), "Investment");

    // The looks' renames, whatever symbols and colours they hold beside them.
    categories::CategoryLooks looks;
    looks.renames = renames;
    // A colour under the same key as a rename must not affect the label.
    looks.colors.insert(QStringLiteral("foods_groceries"), 2);
    EXPECT_EQ(categories::categoryLabel(categories::CategoryKind::expense, QStringLiteral("foods_groceries"), AppLanguage::id, looks), "Eats");
    EXPECT_EQ(categories::incomeCategoryLabel(QStringLiteral("investment"), AppLanguage::en, looks), "Dividends");
    EXPECT_EQ(categories::assetCategoryLabel(QStringLiteral("investment"), AppLanguage::id, looks), "Investasi");
    EXPECT_EQ(categories::expenseCategoryLabel(QStringLiteral("transportation"), AppLanguage::en, looks), "Transport");
}

TEST(CategoryLabels, TheSharedRenamesAnnounceEveryRealChange)
{
    auto& shared = categories::CategoryOverridesStore::shared();
    // Emptied before the spy is attached, so this reset is not counted, and the renames set below
    // are a real change whatever was stored earlier.
    shared.setOverrides(BuiltInCategoryOverrides::empty());
    QSignalSpy changed(&shared, &categories::CategoryOverridesStore::overridesChanged);
    BuiltInCategoryOverrides renames;
    renames.expense.insert(QStringLiteral("transportation"), QStringLiteral("Getting around"));
    shared.setOverrides(renames);
    EXPECT_EQ(changed.count(), 1);
    shared.setOverrides(renames);  // the same renames again: nothing to redraw
    EXPECT_EQ(changed.count(), 1);
    // Going back to no renames is a change as well, and it leaves the shared store empty for the
    // tests that follow.
    shared.setOverrides(BuiltInCategoryOverrides::empty());
    EXPECT_EQ(changed.count(), 2);
}

TEST(CategoryLabels, CardTypesAndFrequencies)
{
    EXPECT_EQ(categories::creditLineTypeLabel(QStringLiteral("kta"), AppLanguage::id), "Pinjaman Pribadi");
    // The short label is a separate, shorter text for the same key, here without the second word.
    EXPECT_EQ(categories::creditLineTypeShortLabel(QStringLiteral("kta"), AppLanguage::id), "Pinjaman");
    EXPECT_EQ(categories::creditLineTypeLabel(QStringLiteral("credit_card"), AppLanguage::en), "Credit Card");
    EXPECT_EQ(categories::billFrequencyLabel(QStringLiteral("monthly"), AppLanguage::id), "Bulanan");
    // A type without a name falls back to its raw key, so the label is not left blank.
    EXPECT_EQ(categories::creditLineTypeLabel(QStringLiteral("crypto_wallet"), AppLanguage::en), "crypto_wallet");
}

}  // namespace categoryLabelsTest

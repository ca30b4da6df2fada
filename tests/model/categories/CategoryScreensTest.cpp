// What the category screens show, worked out without a screen: the symbol list and its search,
// the manager's tiles, the subcategories' look and the category filter's figures.

#include "model/TestDocuments.h"
#include "model/categories/CategoryFilter.h"
#include "model/categories/CategoryIconChoices.h"
#include "model/categories/CategoryLabels.h"
#include "model/categories/CategoryManagerTiles.h"
#include "model/categories/CategoryLooks.h"
#include "model/categories/SubcategoryStyle.h"
#include "support/TempHome.h"
#include "locale/LanguageStore.h"

#include <QtCore/QSet>

#include <gtest/gtest.h>

namespace categoryScreensTest {

using namespace pennrook::model;

namespace {

// The tiles' spoken labels are in English; the category names and choices come in with the calls.
class CategoryScreens : public testsupport::TempHomeTest {
protected:
    // The language store is one shared object, so the language is set before each test of this
    // fixture. Without it, texts compared below such as "2 subcategories" would depend on whatever
    // language was set earlier.
    void SetUp() override { pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en); }
};

constexpr pennrook::locale::AppLanguage kEnglish = pennrook::locale::AppLanguage::en;

// Keeps the order of the items, so comparing against the result checks the order of a list as well
// as its contents.
QStringList strings(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* s : items) out.append(QString::fromUtf8(s));
    return out;
}

}  // namespace

// Pins the size of the list, so adding or removing a symbol means changing both numbers here.
TEST(CategoryIconChoices, OneHundredThirtyOneDistinctSymbolsWithTheFallbackFirst)
{
    const QStringList& all = categories::categoryIconChoices();
    EXPECT_EQ(all.size(), 131);
    // A set drops duplicates, so it reaches 131 as well just when no name stands twice in the
    // list.
    EXPECT_EQ(QSet<QString>(all.cbegin(), all.cend()).size(), 131);
    // The first symbol of the grid and the fallback are read from two functions and must stay the
    // same name; moving one alone fails here.
    EXPECT_EQ(all.first(), QStringLiteral("tag.fill"));
    EXPECT_EQ(categories::fallbackCategoryIcon(), QStringLiteral("tag.fill"));
}

TEST(CategoryIconChoices, SearchMatchesWholeNamesInGridOrder)
{
    // The text may stand anywhere in a name, which is why "creditcard.fill" is found. Results keep
    // the order of the full list and are not ranked: "cart.fill" comes before "car.fill" although
    // the latter has "car" as a whole word.
    EXPECT_EQ(categories::filteredCategoryIcons(QStringLiteral("car")),
              strings({"cart.fill", "car.fill", "car.side", "creditcard.fill"}));
    // Blanks around the text are cut and letter case is ignored, so " \tFIG " searches for "fig".
    EXPECT_EQ(categories::filteredCategoryIcons(QStringLiteral(" \tFIG ")),
              strings({"figure.walk", "figure.run", "figure.pool.swim", "figure.hiking", "figure.yoga",
                       "figure.2.and.child.holdinghands"}));
    // The expected number is counted from the list itself, so it holds when symbols are added. The
    // dot is plain text here, not a pattern sign.
    EXPECT_EQ(categories::filteredCategoryIcons(QStringLiteral(".fill")).size(), categories::categoryIconChoices().filter(QStringLiteral(".fill")).size());
    EXPECT_TRUE(categories::filteredCategoryIcons(QStringLiteral("zebra")).isEmpty());
    // A search of blanks counts as no search and gives the whole list, unlike "zebra", which
    // matches nothing and gives an empty one.
    EXPECT_EQ(categories::filteredCategoryIcons(QStringLiteral("   ")), categories::categoryIconChoices());
}

TEST(CategoryIconChoices, PaletteIndicesClampAndSavingNeedsANameAndASymbol)
{
    // The palette's positions run from 0 to 7. An index above the range goes to the last one (12
    // becomes 7), one below it to the first (-1 becomes 0), and one inside it is left as it is.
    EXPECT_EQ(categories::clampedPaletteIndex(12), 7);
    EXPECT_EQ(categories::clampedPaletteIndex(-1), 0);
    EXPECT_EQ(categories::clampedPaletteIndex(3), 3);
    // Saving needs a name with something besides spaces and tabs and a symbol that is not empty.
    // The last argument overrules both: when it is true the answer is no, even for "Coffee" with
    // "tag.fill".
    EXPECT_FALSE(categories::canSaveCategoryEdit(QStringLiteral("  \t "), QStringLiteral("tag.fill"), false));
    EXPECT_TRUE(categories::canSaveCategoryEdit(QStringLiteral(" Coffee "), QStringLiteral("tag.fill"), false));
    EXPECT_TRUE(categories::canSaveCategoryEdit(QStringLiteral("\n"), QStringLiteral("tag.fill"), false));  // a line break is text
    EXPECT_FALSE(categories::canSaveCategoryEdit(QStringLiteral("Coffee"), QString(), false));
    EXPECT_FALSE(categories::canSaveCategoryEdit(QStringLiteral("Coffee"), QStringLiteral("tag.fill"), true));
}

TEST_F(CategoryScreens, TilesOfTheManager)
{
    AppData d;
    // Three sorts of entry in one own list: a free name, a key whose tile is set by the app, and a
    // built-in key that the user's list also holds. Their order matters, because the tiles are
    // read by position below.
    d.customCategories.expense = {QStringLiteral("Coffee"), QStringLiteral("credit_card_payment"),
                                  QStringLiteral("foods_groceries")};
    d.customCategories.asset = {QStringLiteral("Art")};
    d.customSubcategories.insert(QStringLiteral("Coffee"), {QStringLiteral("Latte"), QStringLiteral("Tea")});
    d.excludedCategories = ExcludedCategories{{QStringLiteral("Coffee")}, {}};
    d.builtInCategoryOverrides.asset.insert(QStringLiteral("cash"), QStringLiteral("Pocket money"));
    categories::CategoryLooks looks;
    // The looks carry the same renames as the document, so the two cannot disagree about the name
    // of "cash".
    looks.renames = d.builtInCategoryOverrides;
    // A symbol choice is stored under a key that includes the kind, while the colour choice below
    // is stored under the bare name. The asset's symbol therefore says nothing about an expense
    // category called "Art".
    looks.icons.insert(categories::categoryIconOverrideKey(categories::CategoryKind::asset, QStringLiteral("Art")),
                       QStringLiteral("paintbrush.fill"));
    looks.colors.insert(QStringLiteral("Coffee"), 6);
    // The calls take an optional document, and this is a copy of d: a change made to d after this
    // line would not reach the tiles.
    const std::optional<AppData> doc = d;

    const QList<categories::CategoryTile> expense = categories::ownCategoryTiles(doc, categories::CategoryKind::expense, kEnglish, looks);
    // Stops the test when the size is wrong, since the three tiles are then read by index.
    ASSERT_EQ(expense.size(), 3);
    const categories::CategoryTile& coffee = expense[0];
    // Being left out of the totals shows in counted and does not take over the badge: Coffee is
    // excluded, yet its badge is the number of its subcategories, 2.
    EXPECT_FALSE(coffee.counted);
    EXPECT_EQ(coffee.subcategoryCount, 2);
    EXPECT_EQ(coffee.badge(), categories::CategoryBadge::subcategoryCount);
    EXPECT_TRUE(coffee.canDelete());
    // No symbol was chosen for the expense category Coffee, so it gets the fallback, while its
    // colour comes from the choice of 6. The two are looked up independently of each other.
    EXPECT_EQ(coffee.symbol, QStringLiteral("tag.fill"));
    EXPECT_EQ(coffee.colorIndex, 6);
    EXPECT_EQ(coffee.color, categories::categoryPalette().at(6));
    EXPECT_EQ(categories::categoryTileAccessibleLabel(coffee), QStringLiteral("Coffee, 2 subcategories"));

    const categories::CategoryTile& payment = expense[1];
    // Standing in the own list is not enough to make an entry deletable. A tile set by the app
    // refuses deletion, and pressing it leads to its subcategories.
    EXPECT_TRUE(payment.setByApp);
    EXPECT_EQ(payment.badge(), categories::CategoryBadge::setByApp);
    EXPECT_FALSE(payment.canDelete());
    EXPECT_TRUE(payment.pressOpensSubcategories());
    EXPECT_TRUE(payment.offersSubcategories());
    EXPECT_EQ(categories::categoryTileAccessibleLabel(payment), payment.label + QStringLiteral(", Set by the app"));

    // A built-in key in the own list is an own entry: no reset, deletable, the built-in look.
    const categories::CategoryTile& food = expense[2];
    EXPECT_EQ(food.label, QStringLiteral("Foods"));
    EXPECT_EQ(food.symbol, QStringLiteral("fork.knife"));
    EXPECT_FALSE(food.canReset());
    EXPECT_TRUE(food.canDelete());

    // Assets: eleven built-in tiles first; a renamed one shows the badge and offers the reset.
    const QList<categories::CategoryTile> builtIn = categories::builtInAssetTiles(doc, kEnglish, looks);
    ASSERT_EQ(builtIn.size(), 11);
    // Looked up by key, so the test does not depend on where cash stands among the eleven. The
    // check against the end comes before the first use, because reading through an end iterator is
    // undefined.
    const auto cash = std::find_if(builtIn.cbegin(), builtIn.cend(),
                                   [](const categories::CategoryTile& t) { return t.target.key == QStringLiteral("cash"); });
    ASSERT_NE(cash, builtIn.cend());
    EXPECT_EQ(cash->label, QStringLiteral("Pocket money"));
    EXPECT_EQ(cash->badge(), categories::CategoryBadge::renamed);
    EXPECT_TRUE(cash->canReset());
    EXPECT_FALSE(cash->canDelete());
    // Asset tiles offer neither the count switch nor subcategories; those belong to the expense
    // tiles tested above.
    EXPECT_FALSE(cash->offersCountToggle());
    EXPECT_FALSE(cash->offersSubcategories());
    // An own asset category is its name, with the symbol chosen for it.
    const categories::CategoryTile art = categories::ownCategoryTiles(doc, categories::CategoryKind::asset, kEnglish, looks).first();
    EXPECT_EQ(art.label, QStringLiteral("Art"));
    EXPECT_EQ(art.symbol, QStringLiteral("paintbrush.fill"));
    // With empty looks the same tile falls back to "tag.fill": the chosen symbol lives in the
    // looks, not in the document.
    EXPECT_EQ(categories::ownCategoryTiles(doc, categories::CategoryKind::asset, kEnglish, {}).first().symbol, QStringLiteral("tag.fill"));
    EXPECT_TRUE(art.counted);
    // The identity covers more than the key: two targets that both say "Art" but differ in their
    // flag are different. The outer parentheses keep the comma inside the braces from splitting
    // the macro's arguments.
    EXPECT_NE(art.target.identity(), (categories::CategoryTarget{QStringLiteral("Art"), true}.identity()));

    // Without a document: nothing listed, defaults everywhere.
    EXPECT_TRUE(categories::ownCategoryTiles(std::nullopt, categories::CategoryKind::expense, kEnglish, looks).isEmpty());
    const categories::CategoryTile none =
        categories::categoryTile(std::nullopt, categories::CategoryKind::expense, {QStringLiteral("Coffee"), false}, kEnglish, looks);
    // The looks still hold a colour for Coffee, but the exclusion and the two subcategories were
    // in the document. Without one the tile is counted and has none.
    EXPECT_TRUE(none.counted);
    EXPECT_EQ(none.subcategoryCount, 0);
    EXPECT_FALSE(none.hasDisplayName);
}

TEST(CategoryScreensLooks, ASubcategoryLooksLikeItsChoicesElseItsWellKnownNameElseTheFallback)
{
    const QString food = QStringLiteral("foods_groceries");
    // Takes a well-known name from the table itself, so the test does not depend on its wording.
    const QString known = categories::defaultSubcategoryNamesEN().value(food).first();
    categories::CategoryLooks looks;
    // Looks are still empty here, so the well-known name decides the symbol. A name that is not in
    // the table gets the fallback.
    EXPECT_EQ(categories::subcategoryIcon(food, known, looks), *categories::defaultSubcategoryIcon(food, known));
    EXPECT_EQ(categories::subcategoryIcon(food, QStringLiteral("Nothing like it"), looks), QStringLiteral("tag.fill"));
    // Without a choice, the colour is worked out as if "foods_groceries::Latte" were a category
    // key. The category is part of that text, so the same name under another category may get
    // another colour.
    EXPECT_EQ(categories::subcategoryColorIndex(food, QStringLiteral("Latte"), looks),
              categories::categoryColorIndex(food + QStringLiteral("::Latte"), looks));

    looks.icons.insert(categories::subcategoryOverrideKey(food, known), QStringLiteral("leaf.fill"));
    looks.colors.insert(categories::subcategoryOverrideKey(food, known), 12);
    EXPECT_EQ(categories::subcategoryIcon(food, known, looks), QStringLiteral("leaf.fill"));
    EXPECT_EQ(categories::subcategoryColorIndex(food, known, looks), 12);                      // as stored: the sheet clamps it
    // The index and the colour treat the stored 12 differently: the index function hands it back
    // unchanged, while the colour function brings it to 7 first. A caller that indexes the palette
    // with the raw value has to clamp it itself.
    EXPECT_EQ(categories::subcategoryColor(food, known, looks), categories::categoryPalette().at(7));  // clamped for the row
    // Replaces the 12 under the same key, to try the lower end: -3 gives the first colour.
    looks.colors.insert(categories::subcategoryOverrideKey(food, known), -3);
    EXPECT_EQ(categories::subcategoryColor(food, known, looks), categories::categoryPalette().at(0));
    // A choice under the category's own key is not the subcategory's.
    looks.icons.insert(categories::categoryIconOverrideKey(categories::CategoryKind::expense, food), QStringLiteral("cart.fill"));
    // A subcategory without a choice does not inherit the symbol of its category; it still gets
    // "tag.fill", not "cart.fill".
    EXPECT_EQ(categories::subcategoryIcon(food, QStringLiteral("Nothing like it"), looks), QStringLiteral("tag.fill"));
}

namespace {

categories::CategoryFilterEntry expense(const char* category, double amount)
{
    return {SpendingType::expense, QString::fromUtf8(category), amount};
}

// Passes each key as its own label and compares labels by plain character order, so the expected
// orders below follow from the keys alone and not from a language. The kind is expense unless a
// test names another.
categories::CategoryFilterFigures figuresOf(const QList<categories::CategoryFilterEntry>& period, const QList<categories::CategoryFilterEntry>& all,
                                const std::optional<ExcludedCategories>& excluded, SpendingType kind = SpendingType::expense)
{
    return categories::categoryFilterFigures(period, all, excluded, kind, [](const QString& key) { return key; },
                                 [](const QString& a, const QString& b) { return QString::compare(a, b); });
}

// Reduces the figures to their keys in listed order, so one comparison checks which items are
// present and how they are sorted.
QStringList keysOf(const categories::CategoryFilterFigures& f)
{
    QStringList keys;
    for (const auto& item : f.items) keys.append(item.key);
    return keys;
}

}  // namespace

TEST(CategoryFilter, TotalsOrderAndTheCountedFigure)
{
    // Food is split into 300 and 200 to show that entries of one key are added up to 500, level
    // with rent. The salary is there to show that income stays out of the expense figures.
    const QList<categories::CategoryFilterEntry> period = {expense("food", 300), expense("rent", 500), expense("food", 200),
                                               expense("fun", 100), {SpendingType::income, QStringLiteral("salary"), 9000}};
    // Travel and books have spending outside the period alone, so they are listed with a total of
    // 0.
    const QList<categories::CategoryFilterEntry> all = period + QList<categories::CategoryFilterEntry>{expense("travel", 50), expense("books", 10)};
    const categories::CategoryFilterFigures f = figuresOf(period, all, ExcludedCategories{{QStringLiteral("fun"), QStringLiteral("gone")}, {}});
    // Equal period totals (food and rent: 500) by label; no spending in the period last, by label.
    EXPECT_EQ(keysOf(f), strings({"food", "rent", "fun", "books", "gone", "travel"}));
    EXPECT_DOUBLE_EQ(f.items[0].total, 500);
    // 500 for food, 500 for rent and 100 for fun make 1100. The counted figure leaves out fun's
    // 100 and comes to 1000.
    EXPECT_DOUBLE_EQ(f.all, 1100);
    EXPECT_DOUBLE_EQ(f.counted, 1000);
    EXPECT_FALSE(f.items[2].counted);
    EXPECT_FALSE(f.items[4].counted);  // not counted, used by nothing: still listed, with 0
    EXPECT_DOUBLE_EQ(f.items[4].total, 0);
    EXPECT_TRUE(f.anyExcluded);

    // Income shown while only expense keys are left out: the reset still applies.
    const categories::CategoryFilterFigures income = figuresOf(period, all, ExcludedCategories{{QStringLiteral("fun")}, {}}, SpendingType::income);
    EXPECT_EQ(keysOf(income), strings({"salary"}));
    // "fun" is left out as an expense key, so it takes nothing away from the 9000 of income.
    EXPECT_DOUBLE_EQ(income.counted, income.all);
    EXPECT_TRUE(income.anyExcluded);
}

TEST(CategoryFilter, NothingToListAndNothingLeftOut)
{
    const categories::CategoryFilterFigures empty = figuresOf({}, {}, std::nullopt);
    EXPECT_TRUE(empty.items.isEmpty());
    EXPECT_DOUBLE_EQ(empty.counted, 0);
    EXPECT_DOUBLE_EQ(empty.all, 0);
    EXPECT_FALSE(empty.anyExcluded);
    // An exclusion record with both lists empty counts as nothing left out, just like having no
    // record at all.
    EXPECT_FALSE(figuresOf({}, {}, ExcludedCategories{}).anyExcluded);
    // A switched-off key without spending in the period leaves the counted figure equal to all.
    const categories::CategoryFilterFigures f = figuresOf({expense("food", 40)}, {expense("food", 40), expense("fun", 5)},
                                              ExcludedCategories{{QStringLiteral("fun")}, {}});
    // Both are 40: fun's 5 lies outside the period, so leaving it out subtracts nothing.
    EXPECT_DOUBLE_EQ(f.counted, f.all);
}

}  // namespace categoryScreensTest

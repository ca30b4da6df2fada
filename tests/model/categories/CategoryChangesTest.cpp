/*
 * Covers adding, deleting, moving, excluding and renaming categories and subcategories. These
 * changes take a document and return a changed one, leaving the input as it was, so a test can
 * compare both or run several changes from one start. A rename reaches past the category list into
 * entries, card transactions, points programs, budgets and exclusions, and the kind decides which
 * records it may touch. The renames for saving add a check that the name is still listed, and
 * otherwise return an error. The two long documents compare the results record by record against a
 * plain rule written in the test.
 */
#include "model/categories/CategoryChanges.h"
#include "model/categories/SubcategoryChanges.h"
#include "model/document/CreditLineOperations.h"

#include "../TestDocuments.h"

#include <gtest/gtest.h>

namespace categoryChangesTest {

using namespace pennrook::model;
namespace CC = pennrook::model::categories;

namespace {

// Only the expense list is filled. Names listed under another kind, subcategories and records have
// to be added by the test that needs them.
AppData withExpense(QList<QString> list)
{
    AppData d;
    d.customCategories.expense = std::move(list);
    return d;
}

}  // namespace

TEST(CategoryList, AddDeleteAndMove)
{
    AppData d = withExpense({QStringLiteral("A")});
    // Spaces and tabs are stripped from both ends, but a line break is not, as the next check
    // shows.
    EXPECT_EQ(CC::trimmedCategoryName(QStringLiteral(" \tPets \t")), QStringLiteral("Pets"));
    EXPECT_EQ(CC::trimmedCategoryName(QStringLiteral("\nPets")), QStringLiteral("\nPets"));

    const AppData added = CC::addingCategory(d, QStringLiteral("Pets"), categories::CategoryKind::expense);
    EXPECT_EQ(added.customCategories.expense, (QList<QString>{QStringLiteral("A"), QStringLiteral("Pets")}));
    // An added expense category is also entered in the names map, under its own name. The asset
    // kind below leaves its map empty.
    EXPECT_EQ(added.builtInCategoryOverrides.expense.value(QStringLiteral("Pets")), QStringLiteral("Pets"));
    // Adding a name that is already listed gives back an equal document, so the list gets no
    // duplicate.
    EXPECT_EQ(CC::addingCategory(added, QStringLiteral("Pets"), categories::CategoryKind::expense), added);
    const AppData asset = CC::addingCategory(d, QStringLiteral("Art"), categories::CategoryKind::asset);
    EXPECT_TRUE(asset.builtInCategoryOverrides.asset.isEmpty());

    // "A" is listed twice to show that deleting removes each occurrence, not just the first.
    AppData twice = withExpense({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A")});
    twice.customSubcategories.insert(QStringLiteral("A"), {QStringLiteral("a1")});
    SpendingEntry e;
    e.category = QStringLiteral("A");
    twice.spendingEntries = {e};
    const AppData deleted = CC::deletingCategory(twice, QStringLiteral("A"), categories::CategoryKind::expense);
    EXPECT_EQ(deleted.customCategories.expense, QList<QString>{QStringLiteral("B")});
    EXPECT_FALSE(deleted.customSubcategories.contains(QStringLiteral("A")));
    // Deleting drops the name and its subcategories but not the records: the entry still says "A",
    // so past spending keeps its category.
    EXPECT_EQ(deleted.spendingEntries, twice.spendingEntries);

    const AppData list = withExpense({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // A move that would leave the list at either end changes nothing; it is not shortened to the
    // nearest valid place.
    EXPECT_EQ(CC::movingCategory(list, QStringLiteral("A"), categories::CategoryKind::expense, -1), list);
    EXPECT_EQ(CC::movingCategory(list, QStringLiteral("C"), categories::CategoryKind::expense, 1), list);
    // A move swaps the two places and does not shift the names between them: moving A by 2 in A,
    // B, C gives C, B, A, not B, C, A.
    EXPECT_EQ(CC::movingCategory(list, QStringLiteral("A"), categories::CategoryKind::expense, 2).customCategories.expense,
              (QList<QString>{QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")}));
}

TEST(CategoryList, BuiltInNamesAndCounting)
{
    AppData d;
    // The new name is stored under the built-in key and the key itself stays, so records that use
    // "food" need no rewrite.
    const AppData renamed = CC::renamingBuiltInCategory(d, QStringLiteral("food"), QStringLiteral("Makan"), categories::CategoryKind::expense);
    EXPECT_EQ(renamed.builtInCategoryOverrides.expense.value(QStringLiteral("food")), QStringLiteral("Makan"));
    EXPECT_TRUE(CC::resettingBuiltInCategory(renamed, QStringLiteral("food"), categories::CategoryKind::expense).builtInCategoryOverrides.expense.isEmpty());
    // Resetting a category that was never renamed must leave the document equal to what it was.
    EXPECT_EQ(CC::resettingBuiltInCategory(d, QStringLiteral("food"), categories::CategoryKind::expense), d);

    AppData counted = CC::settingCategoryCounted(d, QStringLiteral("fun"), SpendingType::expense, false);
    // The same exclusion is repeated on purpose: the name must be listed once, otherwise counting
    // it again could leave a copy behind.
    counted = CC::settingCategoryCounted(counted, QStringLiteral("fun"), SpendingType::expense, false);
    EXPECT_EQ(counted.excludedCategories->expense, QList<QString>{QStringLiteral("fun")});
    EXPECT_TRUE(counted.excludedCategories->income.isEmpty());
    EXPECT_TRUE(CC::settingCategoryCounted(counted, QStringLiteral("fun"), SpendingType::expense, true).excludedCategories->expense.isEmpty());
}

TEST(CategoryRename, RewritesTheRecordsOfItsKind)
{
    AppData d = withExpense({QStringLiteral("A"), QStringLiteral("C")});
    // "A" is listed under both kinds, so the name alone cannot tell which entries to rename; their
    // type has to.
    d.customCategories.income = {QStringLiteral("A")};
    d.customSubcategories.insert(QStringLiteral("A"), {QStringLiteral("x"), QStringLiteral("y")});
    SpendingEntry expense, income;
    expense.type = SpendingType::expense;
    expense.category = QStringLiteral("A");
    income.type = SpendingType::income;
    income.category = QStringLiteral("A");
    d.spendingEntries = {expense, income};
    CreditLine card = testdocs::line(QStringLiteral("card"), CreditLineType::creditCard, 0,
                                     {testdocs::tx(QStringLiteral("t"), QStringLiteral("2025-01-01"), 1, QStringLiteral("A"))});
    PointsProgram points;
    // Already holds the target name. Renaming A to B must leave a single B, not two.
    points.doubleCategories = QList<QString>{QStringLiteral("A"), QStringLiteral("B")};
    card.pointsProgram = points;
    // Names the category nowhere, so the rename has no reason to copy its records.
    CreditLine untouched = testdocs::line(QStringLiteral("other"), CreditLineType::creditCard, 0,
                                          {testdocs::tx(QStringLiteral("u"), QStringLiteral("2025-01-01"), 1, QStringLiteral("food"))});
    d.creditLines = {card, untouched};
    Budget budget;
    budget.categoryKey = QStringLiteral("A");
    budget.currency = QStringLiteral("USD");
    budget.currencyAmount = 10;
    budget.amount = 160'000;
    d.budgets = {budget};
    d.excludedCategories = ExcludedCategories{{QStringLiteral("A"), QStringLiteral("Z")}, {}};

    const AppData out = CC::renamingCategory(d, categories::CategoryKind::expense, QStringLiteral("A"), QStringLiteral("B"));
    // In the category list the new name takes the old one's place. In the exclusions below, A is
    // taken out and B added at the end, giving Z, B.
    EXPECT_EQ(out.customCategories.expense, (QList<QString>{QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(out.customSubcategories.value(QStringLiteral("B")), (QList<QString>{QStringLiteral("x"), QStringLiteral("y")}));
    EXPECT_EQ(out.spendingEntries[0].category, QStringLiteral("B"));
    EXPECT_EQ(out.spendingEntries[1].category, QStringLiteral("A"));  // income is another kind
    EXPECT_EQ(out.creditLines[0].transactions[0].category, QStringLiteral("B"));
    EXPECT_EQ(out.creditLines[0].pointsProgram->doubleCategories, QList<QString>{QStringLiteral("B")});
    // Compares the storage itself, not the contents: an equal copy of the records would fail here.
    EXPECT_EQ(out.creditLines[1].transactions.storage(), d.creditLines[1].transactions.storage());
    EXPECT_EQ(out.budgets[0].categoryKey, QStringLiteral("B"));
    // Only the budget's key changes; the amount set in its own currency must survive the rename.
    EXPECT_EQ(out.budgets[0].currencyAmount, 10);
    EXPECT_EQ(out.excludedCategories->expense, (QList<QString>{QStringLiteral("Z"), QStringLiteral("B")}));

    // Merging into an existing category: the name leaves the list, B's subcategories come first.
    AppData merge = d;
    // Both names are listed this time, so the rename has to merge. The subcategories become y, z
    // and then x: the y from A is dropped because B already has it.
    merge.customCategories.expense = {QStringLiteral("A"), QStringLiteral("B")};
    merge.customSubcategories.insert(QStringLiteral("B"), {QStringLiteral("y"), QStringLiteral("z")});
    const AppData merged = CC::renamingCategory(merge, categories::CategoryKind::expense, QStringLiteral("A"), QStringLiteral("B"));
    EXPECT_EQ(merged.customCategories.expense, QList<QString>{QStringLiteral("B")});
    EXPECT_EQ(merged.customSubcategories.value(QStringLiteral("B")),
              (QList<QString>{QStringLiteral("y"), QStringLiteral("z"), QStringLiteral("x")}));

    // Not an own category of that kind: nothing changes.
    EXPECT_EQ(CC::renamingCategory(d, categories::CategoryKind::asset, QStringLiteral("A"), QStringLiteral("B")), d);
    // An own asset category is renamed in its list and its assets; the names map stays as it was.
    AppData assets = d;
    assets.customCategories.asset = {QStringLiteral("Art")};
    assets.assets = {testdocs::asset(QStringLiteral("painting"), QStringLiteral("Art"), 5'000'000)};
    const AppData assetRenamed = CC::renamingCategory(assets, categories::CategoryKind::asset, QStringLiteral("Art"), QStringLiteral("Paintings"));
    EXPECT_EQ(assetRenamed.customCategories.asset, QList<QString>{QStringLiteral("Paintings")});
    EXPECT_EQ(assetRenamed.assets[0].category, QStringLiteral("Paintings"));
    EXPECT_EQ(assetRenamed.builtInCategoryOverrides, assets.builtInCategoryOverrides);
    // The mirror of the expense rename: with the income kind the expense entry keeps "A" and the
    // income entry gets the new name.
    const AppData incomeRenamed = CC::renamingCategory(d, categories::CategoryKind::income, QStringLiteral("A"), QStringLiteral("Pay"));
    EXPECT_EQ(incomeRenamed.spendingEntries[0].category, QStringLiteral("A"));
    EXPECT_EQ(incomeRenamed.spendingEntries[1].category, QStringLiteral("Pay"));
}

// The sheets' renames, over the document as the save finds it: a name no longer listed (deleted
// here or by a sync) is refused as deleted, a listed one renamed as the plain change renames it.
TEST(CategoryRename, TheSheetsRenameRefusesANameNoLongerListed)
{
    const QString coffee = QStringLiteral("Coffee");
    AppData d = withExpense({QStringLiteral("A")});
    d.customCategories.income = {QStringLiteral("Pay")};
    d.customSubcategories.insert(QStringLiteral("A"), {coffee});
    d.customSubcategories.insert(QStringLiteral("gone"), {coffee});
    SpendingEntry e;
    e.id = QStringLiteral("e1");
    e.type = SpendingType::expense;
    e.category = QStringLiteral("A");
    e.subcategory = coffee;
    d.spendingEntries = {e};

    // The cases all start from the same document. This works because a rename returns a new one,
    // so no case sees the result of another.
    const struct {
        const char* what;
        SaveOverRecord saved;
        // Empty where the rename must be refused; otherwise the result of the plain rename, which
        // the saved document has to equal.
        std::optional<AppData> expected;
    } cases[] = {
        {"listed category", CC::savingCategoryRename(d, categories::CategoryKind::expense, QStringLiteral("A"), QStringLiteral("B")),
         CC::renamingCategory(d, categories::CategoryKind::expense, QStringLiteral("A"), QStringLiteral("B"))},
        {"category of another kind", CC::savingCategoryRename(d, categories::CategoryKind::expense, QStringLiteral("Pay"), QStringLiteral("B")), std::nullopt},
        {"category gone", CC::savingCategoryRename(d, categories::CategoryKind::expense, QStringLiteral("Z"), QStringLiteral("B")), std::nullopt},
        {"listed subcategory", CC::savingSubcategoryRename(d, QStringLiteral("A"), coffee, QStringLiteral("Kopi")),
         CC::renamingSubcategory(d, QStringLiteral("A"), coffee, QStringLiteral("Kopi"))},
        {"subcategory gone", CC::savingSubcategoryRename(d, QStringLiteral("A"), QStringLiteral("Tea"), QStringLiteral("Kopi")), std::nullopt},
        {"category of the subcategory gone", CC::savingSubcategoryRename(d, QStringLiteral("B"), coffee, QStringLiteral("Kopi")), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.expected) {
            // An ASSERT, because the lines after it dereference the result; the refusal branch
            // does the same before it reads the error.
            ASSERT_TRUE(c.saved.has_value());
            EXPECT_EQ(*c.saved, *c.expected);
            // Without this, the case would also pass if both renames did nothing.
            EXPECT_NE(*c.saved, d);
        } else {
            ASSERT_FALSE(c.saved.has_value());
            EXPECT_EQ(c.saved.error(), SaveOverRecordError::recordDeleted);
        }
    }
}

// A document of several large cards is renamed as each card alone would be: every record of the
// name changes, the rest stay as they were, and a card naming it nowhere keeps sharing its records
// with the document before.
TEST(CategoryRename, ALargeDocumentIsRenamedAsEachCardAlone)
{
    const QString a = QStringLiteral("A"), food = QStringLiteral("food"), coffee = QStringLiteral("Coffee");
    AppData d = withExpense({a});
    d.customSubcategories.insert(a, {coffee});
    // Seven cards of 1,500 to 3,300 records, 16,800 in all. Their lengths differ, so a result put
    // on the wrong card or cut short would show.
    for (int c = 0; c < 7; ++c) {
        QList<Transaction> records;
        // Every third record is in A, except on card 3, which has none. Odd records have the
        // subcategory, so both meet at i = 3, 9, 15 and so on, which is 250 records on the first
        // card.
        for (int i = 0; i < 1'500 + 300 * c; ++i) {
            Transaction t = testdocs::tx(QStringLiteral("t%1-%2").arg(c).arg(i), QStringLiteral("2025-01-01"), i,
                                         (c == 3 || i % 3) ? food : a);
            if (i % 2) t.subcategory = coffee;
            records.append(t);
        }
        d.creditLines.append(testdocs::line(QStringLiteral("card%1").arg(c), CreditLineType::creditCard, 0, records));
    }
    const AppData before = d;

    const AppData renamed = CC::renamingCategory(d, categories::CategoryKind::expense, a, QStringLiteral("B"));
    const AppData subRenamed = categories::renamingSubcategory(d, a, coffee, QStringLiteral("Kopi"));
    // The sizes are asserted first because the loop below indexes both results.
    ASSERT_EQ(renamed.creditLines.size(), 7);
    ASSERT_EQ(subRenamed.creditLines.size(), 7);
    for (qsizetype c = 0; c < 7; ++c) {
        SCOPED_TRACE(c);
        const CreditLine& card = d.creditLines[c];
        // The overload for a single card serves as the reference, so the rename of the whole
        // document may not differ from it in any record.
        EXPECT_EQ(renamed.creditLines[c], renamingCategory(card, a, QStringLiteral("B")));
        qsizetype kopi = 0;
        for (qsizetype i = 0; i < card.transactions.size(); ++i) {
            const Transaction& was = card.transactions[i];
            Transaction expected = was;
            if (was.category == a && was.subcategory == coffee) {
                expected.subcategory = QStringLiteral("Kopi");
                ++kopi;
            }
            EXPECT_EQ(subRenamed.creditLines[c].transactions[i], expected);
        }
        // Proves that the comparison above met renamed records on every card but card 3. Otherwise
        // a fixture without matches would pass unnoticed.
        EXPECT_EQ(kopi > 0, c != 3);
    }
    // Equality would not reveal a needless copy, so sharing is checked directly, for both kinds of
    // rename.
    EXPECT_TRUE(renamed.creditLines[3].transactions.isSharedWith(d.creditLines[3].transactions));
    EXPECT_TRUE(subRenamed.creditLines[3].transactions.isSharedWith(d.creditLines[3].transactions));
    EXPECT_EQ(d, before);
}

// A list long enough that each rename reads ahead of the entry it copies, with the first entry
// renamed well into the list and the last one renamed too.
TEST(CategoryRename, ALongListOfEntriesIsRenamedExactlyWhereItNamesTheCategory)
{
    const QString a = QStringLiteral("A"), food = QStringLiteral("food"), coffee = QStringLiteral("Coffee");
    AppData d = withExpense({a, food});
    d.customSubcategories.insert(a, {coffee});
    for (int i = 0; i < 40; ++i) {
        SpendingEntry e;
        e.id = QStringLiteral("e%1").arg(i);
        // Every fifth entry is income, which neither rename may touch. Entry 9 is the first in A
        // but is income, so the first one to be renamed is entry 11.
        e.type = i % 5 == 4 ? SpendingType::income : SpendingType::expense;
        e.category = i >= 9 && i % 3 != 1 ? a : food;
        if (i % 2 == 0) e.subcategory = coffee;
        // Notes, subcategories and creation times come at different intervals, so neighbouring
        // entries differ in what they hold. An entry copied from the wrong place or only in part
        // would not match.
        if (i % 4 == 0) e.description = QStringLiteral("note %1").arg(i);
        // The day runs from 01 to 28 with a leading zero, so each date is a valid day of February.
        e.date = QStringLiteral("2025-02-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        if (i % 6 == 0) e.createdAt = QStringLiteral("2025-02-01T10:00:00Z");
        d.spendingEntries.append(e);
    }
    // By the loop's rules entry 39 would be income without a subcategory. It is set here so that
    // both renames must also reach the very last entry.
    d.spendingEntries.last().category = a;
    d.spendingEntries.last().type = SpendingType::expense;
    d.spendingEntries.last().subcategory = coffee;
    const AppData before = d;

    const AppData renamed = CC::renamingCategory(d, categories::CategoryKind::expense, a, QStringLiteral("B"));
    const AppData subRenamed = categories::renamingSubcategory(d, a, coffee, QStringLiteral("Kopi"));
    ASSERT_EQ(renamed.spendingEntries.size(), 40);
    ASSERT_EQ(subRenamed.spendingEntries.size(), 40);
    qsizetype renamedCount = 0, subRenamedCount = 0;
    for (qsizetype i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        const SpendingEntry& was = d.spendingEntries[i];
        SpendingEntry expected = was;
        // The rule in its plainest form, applied entry by entry; the type has to match as well as
        // the name.
        if (was.type == SpendingType::expense && was.category == a) {
            expected.category = QStringLiteral("B");
            ++renamedCount;
        }
        EXPECT_EQ(renamed.spendingEntries[i], expected);
        expected = was;
        if (was.type == SpendingType::expense && was.category == a && was.subcategory == coffee) {
            expected.subcategory = QStringLiteral("Kopi");
            ++subRenamedCount;
        }
        EXPECT_EQ(subRenamed.spendingEntries[i], expected);
    }
    // Guards against a fixture that matches too little: by the rules above, 17 entries take the
    // new category and 9 the new subcategory.
    EXPECT_GT(renamedCount, 10);
    EXPECT_GT(subRenamedCount, 5);
    EXPECT_EQ(d, before);
}

}  // namespace categoryChangesTest

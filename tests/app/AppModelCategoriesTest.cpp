// The category manager's and the subcategory sheet's operations against a document the
// development server keeps: names trimmed, duplicates refused, records rewritten on a rename,
// left alone on a delete, and the symbol and colour choices following the saved change.
#include "AppModelTestSupport.h"

#include "locale/Localize.h"
#include "model/categories/CategoryOverrideStores.h"

namespace appModelCategoriesTest {

using namespace apptest;
using namespace pennrook;
using model::AppData;
using model::categories::CategoryKind;

namespace {

// Parent key for the subcategory cases. It is not put in customCategories by these tests, so
// subcategories must work under a key that list lacks. It also forms part of the style keys, as in
// "sub::foods_groceries::Coffee".
const QString kFood = QStringLiteral("foods_groceries");

// Adds to the shared fixture a way to seed the document and short readers for the document and for
// the icon and colour stores. Those two stores are reached through shared(), so their contents
// outlive a single case unless they are loaded again.
class AppModelCategories : public AppModelTest {
protected:
    void SetUp() override
    {
        // The base goes first: the stores below must load from the home it prepares.
        AppModelTest::SetUp();
        // The choices are this computer's, read for the home of this case.
        model::categories::CategoryIconStore::shared().load();
        model::categories::CategoryColorStore::shared().load();
    }
    void TearDown() override
    {
        // Loading again after the base is torn down drops this case's choices from memory, so they
        // do not reach the next test in the same process.
        AppModelTest::TearDown();
        model::categories::CategoryIconStore::shared().load();
        model::categories::CategoryColorStore::shared().load();
    }

    // Commits an edit of the whole document through applyChange, the model's own path, and waits
    // for it. The edit gets a copy and returns the result, so fields it leaves alone keep their
    // values and a second seed builds on the first. ASSERT_TRUE returns from this helper only:
    // after a failed seed the calling test goes on, already marked as failed.
    void seed(std::function<AppData(AppData)> edit)
    {
        store::AppDataStore::Change change = [edit](const AppData& d) { return edit(d); };
        ASSERT_TRUE(run(model->applyChange(std::move(change))));
    }
    // Refers to the state at the moment of the call. Call it again after a change, and copy the
    // result, as the tests do with before, when the earlier document is needed for comparison.
    const AppData& doc() { return *store().state(); }

    // A category's icon key carries its kind, as in "expense::Coffee"; a subcategory's carries its
    // parent, as in "sub::Coffee::Latte". An empty result means no choice is stored.
    static std::optional<QString> icon(const QString& key) { return model::categories::CategoryIconStore::shared().value(key); }
    // Unlike the icon key, a category's colour key is the bare name, "Coffee", with no kind before
    // it. Subcategories use the same "sub::" form in both stores.
    static std::optional<qint64> colour(const QString& key) { return model::categories::CategoryColorStore::shared().value(key); }
};

// Builds an entry whose amount and date are fixed, leaving as parameters what a rename looks at:
// type, category and subcategory. Ids must differ within one document, so the caller gives them.
model::SpendingEntry entry(const char* id, model::SpendingType type, const QString& category,
                           std::optional<QString> subcategory = std::nullopt)
{
    model::SpendingEntry e;
    e.id = QString::fromUtf8(id);
    e.type = type;
    e.category = category;
    e.subcategory = std::move(subcategory);
    e.amount = 25'000;
    e.date = QStringLiteral("2025-03-01");
    return e;
}

// The card counterpart of entry. It has no type to pass: the rename tests expect charges to follow
// an expense category.
model::Transaction charge(const char* id, const QString& category, std::optional<QString> subcategory = std::nullopt)
{
    model::Transaction t;
    t.id = QString::fromUtf8(id);
    t.date = QStringLiteral("2025-03-02");
    t.description = QStringLiteral("Shop");
    t.amount = 40'000;
    t.category = category;
    t.subcategory = std::move(subcategory);
    return t;
}

// Builds a complete credit card around the given charges. The id is fixed, so a document should
// hold one such card at a time.
model::CreditLine cardWith(QList<model::Transaction> transactions)
{
    model::CreditLine l;
    l.id = QStringLiteral("card");
    l.type = model::CreditLineType::creditCard;
    l.bankName = QStringLiteral("Bank");
    l.productName = QStringLiteral("Gold");
    l.dueDay = 15;
    l.totalLimit = 10'000'000;
    l.createdAt = QStringLiteral("2025-01-01T00:00:00Z");
    l.transactions = model::TransactionList(std::move(transactions));
    return l;
}

}  // namespace

TEST_F(AppModelCategories, AddingTrimsTheNameAndADuplicateOnlyTakesTheNewStyle)
{
    // The blanks around the name go before anything is stored, so the list, the names map and both
    // style keys below use "Coffee".
    ASSERT_TRUE(run(model->addCategory(QStringLiteral("  Coffee "), CategoryKind::expense, QStringLiteral("cup.and.saucer.fill"), 3)));
    EXPECT_EQ(doc().customCategories.expense.count(QStringLiteral("Coffee")), 1);
    // A new expense category also gets an entry in the names map, here from the name to itself.
    EXPECT_EQ(doc().builtInCategoryOverrides.expense.value(QStringLiteral("Coffee")), QStringLiteral("Coffee"));
    EXPECT_EQ(icon(QStringLiteral("expense::Coffee")), QStringLiteral("cup.and.saucer.fill"));
    EXPECT_EQ(colour(QStringLiteral("Coffee")), 3);

    const AppData before = doc();
    // A duplicate still counts as success: the list stays as it was, while the icon is replaced
    // and the colour goes from 3 to 5.
    ASSERT_TRUE(run(model->addCategory(QStringLiteral("Coffee"), CategoryKind::expense, QStringLiteral("leaf.fill"), 5)));
    EXPECT_EQ(doc().customCategories, before.customCategories);
    EXPECT_EQ(icon(QStringLiteral("expense::Coffee")), QStringLiteral("leaf.fill"));
    EXPECT_EQ(colour(QStringLiteral("Coffee")), 5);

    // Spaces and a tab trim to nothing, so this is refused, not stored under an empty name.
    EXPECT_FALSE(run(model->addCategory(QStringLiteral(" \t "), CategoryKind::expense, QStringLiteral("tag.fill"), 0)));
    // An asset category is its own name: the names map stays out of it.
    ASSERT_TRUE(run(model->addCategory(QStringLiteral("Art"), CategoryKind::asset, QStringLiteral("paintpalette.fill"), 1)));
    EXPECT_TRUE(doc().customCategories.asset.contains(QStringLiteral("Art")));
    EXPECT_FALSE(doc().builtInCategoryOverrides.asset.contains(QStringLiteral("Art")));
}

TEST_F(AppModelCategories, RenamingRewritesEntriesCardsBudgetsAndRewardListsThenMergesOntoAnExistingName)
{
    // Names Cafe in each place the rename is checked on: the category list, entries, a charge,
    // both reward lists, a budget, the exclusions and the subcategory list. Dining stands beside
    // it to show that other names stay and to serve as the target of the merge.
    seed([](AppData d) {
        d.customCategories.expense = {QStringLiteral("Cafe"), QStringLiteral("Dining")};
        d.spendingEntries = {entry("e1", model::SpendingType::expense, QStringLiteral("Cafe")),
                             entry("e2", model::SpendingType::income, QStringLiteral("Cafe"))};
        model::CreditLine card = cardWith({charge("t1", QStringLiteral("Cafe")), charge("t2", QStringLiteral("Dining"))});
        model::PointsProgram points;
        points.enabled = true;
        points.pointsPerAmount = 10'000;
        // Holds both names on purpose. After the second rename a plain replacement would leave
        // Dining twice; the test expects it once.
        points.doubleCategories = QList<QString>{QStringLiteral("Cafe"), QStringLiteral("Dining")};
        card.pointsProgram = points;
        model::CashbackProgram cashback;
        cashback.enabled = true;
        cashback.ratePercent = 1;
        cashback.categories = QList<QString>{QStringLiteral("Cafe")};
        card.cashbackProgram = cashback;
        d.creditLines = {card};
        model::Budget budget;
        budget.id = QStringLiteral("b1");
        budget.categoryKey = QStringLiteral("Cafe");
        budget.amount = 500'000;
        budget.month = QStringLiteral("2025-03");
        d.budgets = {budget};
        // The first list is the expense side, read back below as excludedCategories->expense; the
        // second stays empty.
        d.excludedCategories = model::ExcludedCategories{{QStringLiteral("Cafe")}, {}};
        d.customSubcategories.insert(QStringLiteral("Cafe"), {QStringLiteral("Latte")});
        return d;
    });
    // The style comes first in these setters, then the parent and the subcategory. The two names
    // are both strings, so swapping them would compile and store the choice under another key.
    model::categories::CategoryIconStore::shared().setSubcategoryIcon(QStringLiteral("cup.and.saucer.fill"), QStringLiteral("Cafe"),
                                                        QStringLiteral("Latte"));
    model::categories::CategoryColorStore::shared().setSubcategoryColor(4, QStringLiteral("Cafe"), QStringLiteral("Latte"));
    // Gives the old name an icon of its own. Without it, the later check that "expense::Cafe" has
    // none would hold even if the rename removed nothing.
    model::categories::CategoryIconStore::shared().setIcon(QStringLiteral("fork.knife"), CategoryKind::expense, QStringLiteral("Cafe"));

    // The new name has blanks around it, so the trimming is covered for renames too.
    ASSERT_TRUE(run(model->renameCategory(CategoryKind::expense, QStringLiteral("Cafe"), QStringLiteral(" Coffee "),
                                          QStringLiteral("cup.and.saucer.fill"), 2)).saved);
    const QString coffee = QStringLiteral("Coffee");
    // The new name takes the old one's place at the front of the list and is not added at the end.
    EXPECT_EQ(doc().customCategories.expense, (QList<QString>{coffee, QStringLiteral("Dining")}));
    EXPECT_EQ(doc().spendingEntries[0].category, coffee);
    EXPECT_EQ(doc().spendingEntries[1].category, QStringLiteral("Cafe"));  // income is another kind
    const model::CreditLine& card = doc().creditLines.first();
    EXPECT_EQ(card.transactions[0].category, coffee);
    EXPECT_EQ(card.transactions[1].category, QStringLiteral("Dining"));
    EXPECT_EQ(card.pointsProgram->doubleCategories, (QList<QString>{coffee, QStringLiteral("Dining")}));
    EXPECT_EQ(card.cashbackProgram->categories, QList<QString>{coffee});
    EXPECT_EQ(doc().budgets.first().categoryKey, coffee);
    EXPECT_EQ(doc().excludedCategories->expense, QList<QString>{coffee});
    // The subcategory list is keyed by the category name, so it has to move to the new key or
    // Latte would lose its parent.
    EXPECT_EQ(doc().customSubcategories.value(coffee), QList<QString>{QStringLiteral("Latte")});
    // The category's own choices and its subcategories' choices moved with it.
    EXPECT_FALSE(icon(QStringLiteral("expense::Cafe")));
    EXPECT_EQ(icon(QStringLiteral("expense::Coffee")), QStringLiteral("cup.and.saucer.fill"));
    EXPECT_EQ(colour(coffee), 2);
    EXPECT_EQ(icon(QStringLiteral("sub::Coffee::Latte")), QStringLiteral("cup.and.saucer.fill"));
    // The subcategory keeps its own colour 4 and does not take the 2 given to the category. The
    // icons are the same here, so the colour is what tells the two apart.
    EXPECT_EQ(colour(QStringLiteral("sub::Coffee::Latte")), 4);
    EXPECT_FALSE(icon(QStringLiteral("sub::Cafe::Latte")));

    // Onto a name the list holds: one entry left, the records and reward lists on the survivor.
    ASSERT_TRUE(run(model->renameCategory(CategoryKind::expense, coffee, QStringLiteral("Dining"), QStringLiteral("fork.knife"), 1)).saved);
    // The list was Coffee, Dining; renaming the first onto the second leaves one Dining, not two.
    EXPECT_EQ(doc().customCategories.expense, QList<QString>{QStringLiteral("Dining")});
    EXPECT_EQ(doc().creditLines.first().transactions[0].category, QStringLiteral("Dining"));
    EXPECT_EQ(doc().creditLines.first().pointsProgram->doubleCategories, QList<QString>{QStringLiteral("Dining")});
    EXPECT_EQ(doc().spendingEntries[0].category, QStringLiteral("Dining"));

    // A blank name changes nothing.
    const AppData before = doc();
    EXPECT_FALSE(run(model->renameCategory(CategoryKind::expense, QStringLiteral("Dining"), QStringLiteral("  "),
                                           QStringLiteral("tag.fill"), 0)).saved);
    // Compares the whole document, so a partial rewrite of records under a blank name would show
    // up as well.
    EXPECT_EQ(doc(), before);
}

TEST_F(AppModelCategories, DeletingKeepsTheKeyOnRecordsAndReorderingMovesOnePlace)
{
    seed([](AppData d) {
        // Three names, so that a move by one place can be told from a move to the end.
        d.customCategories.expense = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        d.spendingEntries = {entry("e1", model::SpendingType::expense, QStringLiteral("B"), QStringLiteral("x"))};
        d.creditLines = {cardWith({charge("t1", QStringLiteral("B"))})};
        d.customSubcategories.insert(QStringLiteral("B"), {QStringLiteral("x")});
        return d;
    });
    // An offset of -1 swaps with the neighbour before: A, B, C becomes A, C, B.
    ASSERT_TRUE(run(model->moveCategory(QStringLiteral("C"), CategoryKind::expense, -1)));
    EXPECT_EQ(doc().customCategories.expense, (QList<QString>{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("B")}));
    // The call still succeeds when there is nowhere to go; the order must not wrap round or lose
    // the entry.
    ASSERT_TRUE(run(model->moveCategory(QStringLiteral("A"), CategoryKind::expense, -1)));  // past the top: nothing
    EXPECT_EQ(doc().customCategories.expense.first(), QStringLiteral("A"));

    // Stores a colour first so that its absence after the delete means it was removed.
    model::categories::CategoryColorStore::shared().setColor(6, QStringLiteral("B"));
    ASSERT_TRUE(run(model->deleteCategory(QStringLiteral("B"), CategoryKind::expense)));
    EXPECT_EQ(doc().customCategories.expense, (QList<QString>{QStringLiteral("A"), QStringLiteral("C")}));
    // Deleting takes the category's subcategory list with it, yet the entry below keeps both its
    // category B and its subcategory x. Past records are not rewritten.
    EXPECT_FALSE(doc().customSubcategories.contains(QStringLiteral("B")));
    EXPECT_EQ(doc().spendingEntries.first().category, QStringLiteral("B"));
    EXPECT_EQ(doc().spendingEntries.first().subcategory, QStringLiteral("x"));
    EXPECT_EQ(doc().creditLines.first().transactions.first().category, QStringLiteral("B"));
    EXPECT_FALSE(colour(QStringLiteral("B")));
}

TEST_F(AppModelCategories, SubcategoriesAreTrimmedRenamedOnExpenseRecordsWithTheirStyleAndDeleted)
{
    ASSERT_TRUE(run(model->addSubcategory(kFood, QStringLiteral("  Coffee "), QStringLiteral("cup.and.saucer.fill"), 4)));
    EXPECT_EQ(doc().customSubcategories.value(kFood), QList<QString>{QStringLiteral("Coffee")});
    EXPECT_EQ(icon(QStringLiteral("sub::foods_groceries::Coffee")), QStringLiteral("cup.and.saucer.fill"));
    EXPECT_EQ(colour(QStringLiteral("sub::foods_groceries::Coffee")), 4);
    // As with categories, a name that is blank after trimming is refused.
    EXPECT_FALSE(run(model->addSubcategory(kFood, QStringLiteral("   "), QStringLiteral("tag.fill"), 0)));

    // Added after the subcategory exists, so the document has a listed name and records that use
    // it. The two entries differ only in id and type, which makes the type the one thing that can
    // keep the income entry from being renamed.
    seed([](AppData d) {
        d.spendingEntries = {entry("e1", model::SpendingType::expense, kFood, QStringLiteral("Coffee")),
                             entry("e2", model::SpendingType::income, kFood, QStringLiteral("Coffee"))};
        d.creditLines = {cardWith({charge("t1", kFood, QStringLiteral("Coffee"))})};
        return d;
    });
    ASSERT_TRUE(run(model->renameSubcategory(kFood, QStringLiteral("Coffee"), QStringLiteral("Kopi"), QStringLiteral("leaf.fill"), 6)).saved);
    EXPECT_EQ(doc().customSubcategories.value(kFood), QList<QString>{QStringLiteral("Kopi")});
    EXPECT_EQ(doc().spendingEntries[0].subcategory, QStringLiteral("Kopi"));
    // The income entry keeps the old name although its category and subcategory match.
    EXPECT_EQ(doc().spendingEntries[1].subcategory, QStringLiteral("Coffee"));
    EXPECT_EQ(doc().creditLines.first().transactions.first().subcategory, QStringLiteral("Kopi"));
    // The old keys must be empty as well as the new ones filled, or a later subcategory called
    // Coffee would pick up the old style.
    EXPECT_FALSE(icon(QStringLiteral("sub::foods_groceries::Coffee")));
    EXPECT_FALSE(colour(QStringLiteral("sub::foods_groceries::Coffee")));
    EXPECT_EQ(icon(QStringLiteral("sub::foods_groceries::Kopi")), QStringLiteral("leaf.fill"));
    EXPECT_EQ(colour(QStringLiteral("sub::foods_groceries::Kopi")), 6);

    // The same name (blanks aside) changes only the style, also while the app is locked; a real
    // change is refused then.
    model->setLocked(true);
    // "Kopi " trims to the current name, so the document needs no change and the lock does not
    // stop the call.
    ASSERT_TRUE(run(model->renameSubcategory(kFood, QStringLiteral("Kopi"), QStringLiteral("Kopi "), QStringLiteral("star.fill"), 1)).saved);
    EXPECT_EQ(icon(QStringLiteral("sub::foods_groceries::Kopi")), QStringLiteral("star.fill"));
    EXPECT_FALSE(run(model->renameSubcategory(kFood, QStringLiteral("Kopi"), QStringLiteral("Tea"), QStringLiteral("tag.fill"), 0)).saved);
    // Deleting changes the document, so it is refused under the lock like the rename above, and
    // the list checked next is unchanged.
    EXPECT_FALSE(run(model->deleteSubcategory(kFood, QStringLiteral("Kopi"))));
    EXPECT_EQ(doc().customSubcategories.value(kFood), QList<QString>{QStringLiteral("Kopi")});
    model->setLocked(false);

    ASSERT_TRUE(run(model->addSubcategory(kFood, QStringLiteral("Tea"), QStringLiteral("leaf.fill"), 2)));
    // Tea was added after Kopi, so putting it first is a real change of order. The names given
    // here become the list in that order.
    ASSERT_TRUE(run(model->saveSubcategoryOrder(kFood, {QStringLiteral("Tea"), QStringLiteral("Kopi")})));
    EXPECT_EQ(doc().customSubcategories.value(kFood), (QList<QString>{QStringLiteral("Tea"), QStringLiteral("Kopi")}));

    ASSERT_TRUE(run(model->deleteSubcategory(kFood, QStringLiteral("Kopi"))));
    ASSERT_TRUE(run(model->deleteSubcategory(kFood, QStringLiteral("Tea"))));
    // value() gives an empty list for a missing key too, so contains is what shows that the key
    // stays after its last subcategory is deleted.
    ASSERT_TRUE(doc().customSubcategories.contains(kFood));
    EXPECT_TRUE(doc().customSubcategories.value(kFood).isEmpty());
    // As with a deleted category, the record goes on naming the deleted subcategory.
    EXPECT_EQ(doc().spendingEntries[0].subcategory, QStringLiteral("Kopi"));
    EXPECT_FALSE(icon(QStringLiteral("sub::foods_groceries::Kopi")));
}

// A category or subcategory deleted while its sheet was open (here, or on another computer and
// brought by a sync) is not renamed, nor given a style: the rename answers why, and the document,
// the records that still name it and the choices stay as they are.
TEST_F(AppModelCategories, ARenameOfANameDeletedMeanwhileIsRefusedAsDeleted)
{
    // Lists the names as they stood when the sheets were opened, with two entries that use them.
    seed([](AppData d) {
        d.customCategories.expense = {QStringLiteral("Cafe"), QStringLiteral("Dining")};
        d.customCategories.income = {QStringLiteral("Bonus")};
        d.customSubcategories.insert(kFood, {QStringLiteral("Coffee")});
        d.customSubcategories.insert(QStringLiteral("Cafe"), {QStringLiteral("Latte")});
        d.spendingEntries = {entry("e1", model::SpendingType::expense, QStringLiteral("Cafe"), QStringLiteral("Latte")),
                             entry("e2", model::SpendingType::expense, kFood, QStringLiteral("Coffee"))};
        return d;
    });
    // The deletions arrive as the sheets stand open.
    seed([](AppData d) {
        // Takes the names off the lists but leaves both entries as they are. The food key stays
        // with an empty list, the state that deleting its last subcategory leaves, while Cafe
        // loses its key altogether.
        d.customCategories.expense = {QStringLiteral("Dining")};
        d.customCategories.income = {};
        d.customSubcategories.remove(QStringLiteral("Cafe"));
        d.customSubcategories.insert(kFood, {});
        return d;
    });
    // Copied after the deletions, so each refused rename is compared with the document it found.
    const AppData before = doc();

    using Rename = std::function<QCoro::Task<app::RecordSaveResult>()>;
    // styleKey is the icon key the rename would have written, built from the trimmed new name: "
    // Cafe " gives "expense::Cafe". The rows with the same name matter because such a rename
    // changes just the style, and must still notice that the name has gone.
    const struct {
        const char* what;
        Rename rename;
        QString styleKey;
    } cases[] = {
        {"an expense category", [this] { return model->renameCategory(CategoryKind::expense, QStringLiteral("Cafe"), QStringLiteral("Coffee"), QStringLiteral("leaf.fill"), 3); },
         QStringLiteral("expense::Coffee")},
        {"an expense category, same name", [this] { return model->renameCategory(CategoryKind::expense, QStringLiteral("Cafe"), QStringLiteral(" Cafe "), QStringLiteral("leaf.fill"), 3); },
         QStringLiteral("expense::Cafe")},
        {"an income category", [this] { return model->renameCategory(CategoryKind::income, QStringLiteral("Bonus"), QStringLiteral("Pay"), QStringLiteral("leaf.fill"), 3); },
         QStringLiteral("income::Pay")},
        {"a subcategory", [this] { return model->renameSubcategory(kFood, QStringLiteral("Coffee"), QStringLiteral("Kopi"), QStringLiteral("leaf.fill"), 3); },
         QStringLiteral("sub::foods_groceries::Kopi")},
        {"a subcategory, same name", [this] { return model->renameSubcategory(kFood, QStringLiteral("Coffee"), QStringLiteral("Coffee "), QStringLiteral("leaf.fill"), 3); },
         QStringLiteral("sub::foods_groceries::Coffee")},
        {"a subcategory of a deleted category", [this] { return model->renameSubcategory(QStringLiteral("Cafe"), QStringLiteral("Latte"), QStringLiteral("Flat white"), QStringLiteral("leaf.fill"), 3); },
         QStringLiteral("sub::Cafe::Flat white")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const app::RecordSaveResult result = run(c.rename());
        EXPECT_FALSE(result.saved);
        // saved alone would not tell a deletion from a blank name or a lock, which also give
        // false; refusal carries the reason and message() its localized text.
        EXPECT_EQ(result.refusal, model::SaveOverRecordError::recordDeleted);
        EXPECT_EQ(result.message(), locale::localize(u"forms.recordDeleted"));
        EXPECT_EQ(doc(), before);
        // No seed gives these names an icon, so one found here could only have been left by the
        // refused rename.
        EXPECT_FALSE(icon(c.styleKey));
    }

    // A blank name and a locked app refuse with no reason to show; a name still listed renames.
    EXPECT_FALSE(run(model->renameCategory(CategoryKind::expense, QStringLiteral("Dining"), QStringLiteral(" "), QStringLiteral("tag.fill"), 0)).refusal);
    model->setLocked(true);
    // The arguments are the same as in the rename after unlocking, so the lock is the one
    // difference between the refusal and the success.
    const app::RecordSaveResult locked = run(model->renameCategory(CategoryKind::expense, QStringLiteral("Dining"), QStringLiteral("Food out"), QStringLiteral("tag.fill"), 0));
    EXPECT_FALSE(locked.saved);
    EXPECT_FALSE(locked.refusal);
    model->setLocked(false);
    const app::RecordSaveResult renamed = run(model->renameCategory(CategoryKind::expense, QStringLiteral("Dining"), QStringLiteral("Food out"), QStringLiteral("tag.fill"), 0));
    EXPECT_TRUE(renamed.saved);
    EXPECT_FALSE(renamed.refusal);
    // Dining was the one expense name left after the deletions. It is replaced in place, and none
    // of the refused renames has added a name.
    EXPECT_EQ(doc().customCategories.expense, QList<QString>{QStringLiteral("Food out")});
}

}  // namespace appModelCategoriesTest

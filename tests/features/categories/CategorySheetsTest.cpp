// The edit sheet and the subcategory sheet: what they start with, what they pass on, and when
// they close.

#include "CategoryFeatureSupport.h"

#include "features/categories/CategoryEditSheet.h"
#include "features/categories/CategoryReorderSheet.h"
#include "features/categories/SubcategorySheet.h"
#include "locale/Localize.h"
#include "model/categories/CategoryIconChoices.h"
#include "model/categories/CategoryStyle.h"
#include "ui/Symbols.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"

#include <QtWidgets/QMenu>

namespace categorySheetsTest {

using namespace categorytest;
using namespace pennrook::features::categories;

namespace {

// Holds what the save callback last received. The colour index starts at -1, which matches no
// swatch, so a record that was never written can't pass for a choice of the first colour.
struct Saved {
    QString name;
    QString symbol;
    qint64 colorIndex = -1;
    int calls = 0;
};

// There is no co_await inside, so the task is already finished when it is returned. That is why
// the edit sheet tests can check the outcome right after a click, without settling first.
QCoro::Task<app::RecordSaveResult> answer(bool value) { co_return app::RecordSaveResult{value, std::nullopt}; }
QCoro::Task<bool> answerBool(bool value) { co_return value; }

// The callback keeps the bare pointer, so the record must outlive every sheet made from these
// inputs. Leaving out the icon passes a null string, for which the sheet falls back to its own
// symbol.
CategoryEditSheet::Inputs inputs(Saved* saved, bool answerTrue, QString icon = {}, qint64 colorIndex = 0)
{
    CategoryEditSheet::Inputs in;
    in.title = QStringLiteral("Edit");
    in.initialLabel = QStringLiteral("Coffee");
    in.initialIcon = std::move(icon);
    in.initialColorIndex = colorIndex;
    // The right-hand side is built in full before it is assigned, so the old call count is still
    // there to be raised by one while the other three fields are replaced.
    in.onSave = [saved, answerTrue](QString name, QString symbol, qint64 index) {
        *saved = {name, symbol, index, saved->calls + 1};
        return answer(answerTrue);
    };
    return in;
}

class CategorySheets : public DemoDocumentTest {};

}  // namespace

TEST_F(CategorySheets, TheEditSheetStartsFromItsInputsClampedAndPassesTheNameAsTyped)
{
    Saved saved;
    // No icon and a colour index beyond the end: 12 comes out as 7, and the -1 given to the second
    // sheet below comes out as 0.
    CategoryEditSheet sheet(inputs(&saved, false, {}, 12));
    sheet.show();
    EXPECT_EQ(sheet.icon(), QStringLiteral("tag.fill"));
    EXPECT_EQ(sheet.colorIndex(), 7);
    EXPECT_TRUE(sheet.swatches()[7]->isChecked());
    // The accessible name counts from one while the list counts from zero, so index 2 reads as 3.
    EXPECT_EQ(sheet.swatches()[2]->accessibleName(), QStringLiteral("Colour 3"));
    // These inputs carry neither the permission nor the action for a reset, so no button is made
    // at all.
    EXPECT_EQ(sheet.resetButton(), nullptr);

    // Three blanks don't count as a name, but blanks around a real name are kept: " Kopi " reaches
    // the callback with both its spaces. Trimming for the check must not trim what is saved.
    sheet.nameField()->setText(QStringLiteral("   "));
    EXPECT_FALSE(sheet.canSave());
    sheet.nameField()->setText(QStringLiteral(" Kopi "));
    EXPECT_TRUE(sheet.canSave());
    sheet.chooseIcon(QStringLiteral("leaf.fill"));
    sheet.swatches()[1]->click();
    sheet.saveButton()->click();
    EXPECT_EQ(saved.calls, 1);
    EXPECT_EQ(saved.name, QStringLiteral(" Kopi "));
    EXPECT_EQ(saved.symbol, QStringLiteral("leaf.fill"));
    EXPECT_EQ(saved.colorIndex, 1);
    // A false answer keeps everything as it was, ready to save again.
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_FALSE(sheet.isSaving());
    EXPECT_TRUE(sheet.canSave());
    EXPECT_EQ(sheet.label(), QStringLiteral(" Kopi "));

    CategoryEditSheet low(inputs(&saved, true, QStringLiteral("cart.fill"), -1));
    low.show();
    EXPECT_EQ(low.colorIndex(), 0);
    EXPECT_EQ(low.icon(), QStringLiteral("cart.fill"));
    low.saveButton()->click();
    EXPECT_FALSE(low.isVisible());  // a true answer closes it
}

TEST_F(CategorySheets, SearchingNarrowsTheGridWithoutChangingTheChoice)
{
    Saved saved;
    CategoryEditSheet sheet(inputs(&saved, true, QStringLiteral("fork.knife")));
    sheet.show();
    // The full count is tied to the list of icon choices; adding or removing a symbol there means
    // changing it here and after the search is cleared.
    EXPECT_EQ(sheet.symbolGrid()->symbols().size(), 131);
    sheet.searchField()->setText(QStringLiteral("car"));
    EXPECT_EQ(sheet.symbolGrid()->symbols().size(), 4);
    EXPECT_EQ(sheet.icon(), QStringLiteral("fork.knife"));
    sheet.searchField()->setText(QStringLiteral("zebra"));
    // A search without a match swaps the grid for the hint, rather than leaving an empty grid on
    // screen.
    EXPECT_TRUE(sheet.symbolGrid()->isHidden());
    EXPECT_FALSE(sheet.noIconsHint()->isHidden());
    sheet.searchField()->clear();
    EXPECT_EQ(sheet.symbolGrid()->symbols().size(), 131);

    // A click on a cell picks its symbol.
    sheet.searchField()->setText(QStringLiteral("leaf"));
    // Cell 0 is the first cell of the narrowed grid, so this relies on the search for "leaf"
    // putting leaf.fill first. In the full grid the same position could hold another symbol.
    QTest::mouseClick(sheet.symbolGrid(), Qt::LeftButton, {}, sheet.symbolGrid()->cellRect(0).center().toPoint());
    EXPECT_EQ(sheet.icon(), QStringLiteral("leaf.fill"));
}

TEST_F(CategorySheets, TheResetIsOfferedOnlyWithBothItsPermissionAndItsAction)
{
    Saved saved;
    auto in = inputs(&saved, true);
    in.canReset = true;
    // Three combinations are tried in turn: permission without action, both together, and action
    // without permission. Only the middle one gives a button.
    EXPECT_EQ(CategoryEditSheet(in).resetButton(), nullptr);  // no action
    in.onReset = [] { return answerBool(true); };
    CategoryEditSheet withReset(in);
    ASSERT_NE(withReset.resetButton(), nullptr);
    withReset.show();
    // As with Save, a true answer from the action closes the sheet.
    withReset.resetButton()->click();
    EXPECT_FALSE(withReset.isVisible());
    in.canReset = false;
    EXPECT_EQ(CategoryEditSheet(in).resetButton(), nullptr);
}

// The steps build on one list, so their order matters: Coffee, Lunch, Snacks becomes Lunch,
// Coffee, Snacks after the move, then Lunch, Kopi, Snacks after the rename, and Kopi, Snacks after
// the deletion.
TEST_F(CategorySheets, TheSubcategorySheetListsMovesRenamesAndDeletes)
{
    const QString food = QStringLiteral("foods_groceries");
    model::AppData d;
    install(d);
    SubcategorySheet sheet(parts(), food, QStringLiteral("Food"));
    sheet.show();
    EXPECT_FALSE(sheet.emptyHint()->isHidden());
    EXPECT_EQ(sheet.row(0), nullptr);

    d.customSubcategories.insert(food, {QStringLiteral("Coffee"), QStringLiteral("Lunch"), QStringLiteral("Snacks")});
    // The sheet is already open on an empty document; installing the new one must bring the rows
    // in without opening it again.
    install(d);
    EXPECT_TRUE(sheet.emptyHint()->isHidden());
    ASSERT_NE(sheet.arrows(0), nullptr);
    // The first row has nowhere to go up and the last nowhere to go down.
    EXPECT_FALSE(sheet.arrows(0)->upButton()->isEnabled());
    EXPECT_FALSE(sheet.arrows(2)->downButton()->isEnabled());

    sheet.arrows(1)->upButton()->click();
    // Every click here that edits the document is followed by settle() before the document is read
    // back.
    settle();
    EXPECT_EQ(doc().customSubcategories.value(food),
              (QList<QString>{QStringLiteral("Lunch"), QStringLiteral("Coffee"), QStringLiteral("Snacks")}));

    // The rename sheet starts from the name's current look.
    model::categories::CategoryColorStore::shared().setSubcategoryColor(5, food, QStringLiteral("Coffee"));
    sheet.openRename(QStringLiteral("Coffee"));
    CategoryEditSheet* rename = sheet.openSheet();
    ASSERT_NE(rename, nullptr);
    rename->loadInitialValues();
    EXPECT_EQ(rename->label(), QStringLiteral("Coffee"));
    EXPECT_EQ(rename->colorIndex(), 5);
    EXPECT_EQ(sheet.editing(), QStringLiteral("Coffee"));
    rename->nameField()->setText(QStringLiteral("Kopi"));
    rename->saveButton()->click();
    settle();
    EXPECT_EQ(doc().customSubcategories.value(food)[1], QStringLiteral("Kopi"));
    // The colour follows the name: the 5 stored for Coffee is found under Kopi after the rename.
    EXPECT_EQ(model::categories::CategoryColorStore::shared().subcategoryColor(food, QStringLiteral("Kopi")), 5);
    EXPECT_FALSE(sheet.editing().has_value());

    // The menu deletes without asking.
    std::unique_ptr<QMenu> menu(sheet.rowMenu(0));
    // Row 0 is Lunch since the move. The caller owns the menu, and the action is found by its
    // object name and triggered without the menu being shown.
    menu->findChild<QAction*>(QStringLiteral("delete"))->trigger();
    settle();
    EXPECT_EQ(doc().customSubcategories.value(food), (QList<QString>{QStringLiteral("Kopi"), QStringLiteral("Snacks")}));

    // The add sheet starts empty, with the fallback symbol and the first colour.
    sheet.addChip()->click();
    ASSERT_TRUE(sheet.isAdding());
    sheet.openSheet()->loadInitialValues();
    EXPECT_TRUE(sheet.openSheet()->label().isEmpty());
    EXPECT_EQ(sheet.openSheet()->icon(), QStringLiteral("tag.fill"));
    EXPECT_EQ(sheet.openSheet()->colorIndex(), 0);
}

// A subcategory deleted while its rename sheet is open (a sync brings the deletion): Save says so
// and the sheet stays open with what was typed; nothing is renamed.
TEST_F(CategorySheets, RenamingASubcategoryDeletedMeanwhileSaysSoAndStaysOpen)
{
    const QString food = QStringLiteral("foods_groceries");
    model::AppData d;
    d.customSubcategories.insert(food, {QStringLiteral("Coffee"), QStringLiteral("Tea")});
    install(d);
    SubcategorySheet sheet(parts(), food, QStringLiteral("Food"));
    sheet.show();
    sheet.openRename(QStringLiteral("Coffee"));
    CategoryEditSheet* rename = sheet.openSheet();
    ASSERT_NE(rename, nullptr);
    rename->loadInitialValues();
    EXPECT_TRUE(rename->issueLine()->isHidden());
    rename->nameField()->setText(QStringLiteral("Kopi"));

    // Inserting under the same key replaces the whole list, so this install takes Coffee away
    // while its rename sheet is still open.
    d.customSubcategories.insert(food, {QStringLiteral("Tea")});
    install(d);
    rename->saveButton()->click();
    settle();
    // The pointer is compared so that a closed sheet replaced by a fresh one would not pass.
    ASSERT_EQ(sheet.openSheet(), rename);
    EXPECT_TRUE(rename->isVisible());
    EXPECT_FALSE(rename->issueLine()->isHidden());
    EXPECT_EQ(rename->issueLine()->text(), locale::localize(u"forms.recordDeleted"));
    EXPECT_EQ(rename->label(), QStringLiteral("Kopi"));
    EXPECT_TRUE(rename->canSave());
    EXPECT_EQ(doc().customSubcategories.value(food), QList<QString>{QStringLiteral("Tea")});
    // The colour store must not gain an entry for a name the document never took. Its key joins
    // the prefix, the category and the subcategory with double colons.
    EXPECT_FALSE(model::categories::CategoryColorStore::shared().value(QStringLiteral("sub::foods_groceries::Kopi")));
}

// Every symbol the category screens may show can be drawn by the kit.
TEST(CategorySymbols, EveryChoiceAndEveryBuiltInSymbolHasAKitIcon)
{
    for (const QString& name : model::categories::categoryIconChoices()) EXPECT_TRUE(ui::hasSymbol(name)) << name.toStdString();
    for (const model::categories::CategoryKind kind : model::categories::allCategoryKinds()) {
        for (const model::categories::BuiltInCategory& c : model::categories::builtInCategories(kind)) {
            const auto symbol = model::categories::defaultCategoryIcon(kind, c.key);
            // An assertion, because the symbol is dereferenced next; a key without one ends the
            // test here, whereas an undrawable symbol is reported and the loop goes on.
            ASSERT_TRUE(symbol.has_value()) << c.key.toStdString();
            EXPECT_TRUE(ui::hasSymbol(*symbol)) << symbol->toStdString();
        }
    }
    for (const QStringList& symbols : model::categories::defaultSubcategorySymbols())
        for (const QString& symbol : symbols) EXPECT_TRUE(ui::hasSymbol(symbol)) << symbol.toStdString();
}

}  // namespace categorySheetsTest

// The category manager page as a person uses it: the tiles it shows, what a press and the menu
// offer, and what its sheets and its confirmation do to the document.

#include "CategoryFeatureSupport.h"

#include "features/categories/CategoryEditSheet.h"
#include "features/categories/CategoryManagerSettings.h"
#include "features/categories/CategoryReorderSheet.h"
#include "features/categories/SubcategorySheet.h"
#include "locale/Localize.h"
#include "ui/KitPainter.h"
#include "ui/KitText.h"
#include "ui/Typography.h"
#include "ui/controls/GlassControls.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"

#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace categoryManagerTest {

using namespace categorytest;
using namespace pennrook::features::categories;
using pennrook::model::categories::CategoryKind;
using pennrook::model::categories::CategoryTarget;

namespace {

// Opens the manager page on a small document with three expense categories and one income
// category, enough to tell apart own categories, one set by the app, and a list too short to
// reorder.
class CategoryManager : public DemoDocumentTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because install needs the model and its store.
        DemoDocumentTest::SetUp();
        model::AppData d;
        // The middle key is one the app sets itself, although it sits in the same list as the own
        // categories. Its menu and its press differ from theirs.
        d.customCategories.expense = {QStringLiteral("Coffee"), QStringLiteral("credit_card_payment"),
                                      QStringLiteral("Pets")};
        d.customCategories.income = {QStringLiteral("Bonus")};
        d.customSubcategories.insert(QStringLiteral("Coffee"), {QStringLiteral("Latte"), QStringLiteral("Tea")});
        // One record is filed under Pets, so the tests can see what deleting and renaming do to
        // existing records.
        d.spendingEntries = {entry("e1", model::SpendingType::expense, QStringLiteral("Pets"), 100'000)};
        install(d);
        page = std::make_unique<CategoryManagerSettings>(parts());
        page->resize(640, 600);
        page->show();
        settle();
    }
    void TearDown() override
    {
        // The page goes first, while the model and context behind its parts still exist.
        page.reset();
        DemoDocumentTest::TearDown();
    }

    // Lists the menu's entries by object name rather than by visible text, so the result does not
    // depend on the language. The menu is owned here and deleted on return.
    QStringList menuItems(const CategoryTarget& target)
    {
        std::unique_ptr<QMenu> menu(page->tileMenu(target));
        QStringList names;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) names.append(a->objectName());
        return names;
    }

    std::unique_ptr<CategoryManagerSettings> page;
};

}  // namespace

TEST_F(CategoryManager, TilesFollowTheKindsListAndTheReorderButtonNeedsTwo)
{
    // The add tile is reached separately and is not part of this count.
    ASSERT_EQ(page->tiles().size(), 3);
    EXPECT_EQ(page->tiles()[0]->tile().target.key, QStringLiteral("Coffee"));
    EXPECT_EQ(page->tile(QStringLiteral("Coffee"))->accessibleName(), QStringLiteral("Coffee, 2 subcategories"));
    EXPECT_NE(page->addTile(), nullptr);
    EXPECT_FALSE(page->reorderButton()->isHidden());

    page->setKind(CategoryKind::income);
    // With a single income category there is nothing to put in order, so the reorder button is
    // hidden. Its menu also lacks the subcategories entry that an expense category has.
    ASSERT_EQ(page->tiles().size(), 1);
    EXPECT_TRUE(page->reorderButton()->isHidden());
    EXPECT_EQ(menuItems({QStringLiteral("Bonus"), false}), (QStringList{"edit", "count", "delete"}));

    page->setKind(CategoryKind::asset);
    EXPECT_EQ(page->tiles().size(), 11);  // the built-in section; no own asset categories yet
    // A built-in asset category can be edited, but it offers neither counting nor deleting.
    EXPECT_EQ(menuItems({QStringLiteral("cash"), true}), QStringList{"edit"});
}

TEST_F(CategoryManager, AChangeOfLanguageRetitlesThePageItOutlives)
{
    // Kept from before the switch, to prove below that the tile's label really changed on the same
    // page object.
    const QString englishPayment = page->tile(QStringLiteral("credit_card_payment"))->tile().label;
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::id);
    settle();
    QStringList titles;
    for (const ui::EntrySwitchOption& option : page->kindSwitch()->options()) titles.append(option.title);
    // The expected titles are looked up after the switch, so they would also match if both sides
    // had stayed in English. The literal Indonesian word below rules that out.
    EXPECT_EQ(titles, (QStringList{ui::kitText(QStringLiteral("spending.expenseType")),
                                   ui::kitText(QStringLiteral("spending.incomeType")), ui::kitText(QStringLiteral("nav.assets"))}));
    EXPECT_EQ(titles.first(), QStringLiteral("Pengeluaran"));
    EXPECT_EQ(page->reorderButton()->accessibleName(), ui::kitText(QStringLiteral("categories.reorder")));
    EXPECT_NE(page->tile(QStringLiteral("credit_card_payment"))->tile().label, englishPayment);
    // Retitling must not move the selection: the page was on expenses and stays there.
    EXPECT_EQ(page->kindSwitch()->selectedIndex(), 0);
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
}

TEST_F(CategoryManager, ASetByAppCategoryOpensItsSubcategoriesAndCannotBeDeleted)
{
    const CategoryTarget payment{QStringLiteral("credit_card_payment"), false};
    EXPECT_EQ(menuItems(payment), (QStringList{"setByApp", "edit", "subcategories", "count"}));
    // Pressing a category set by the app goes to its subcategories, while pressing an own
    // category, as further down, opens the edit sheet.
    page->press(payment);
    ASSERT_TRUE(page->subcategoriesFor().has_value());
    EXPECT_EQ(page->subcategoriesFor()->key, payment.key);
    EXPECT_FALSE(page->editing().has_value());

    EXPECT_EQ(menuItems({QStringLiteral("Coffee"), false}), (QStringList{"edit", "subcategories", "count", "delete"}));
    page->press({QStringLiteral("Coffee"), false});
    ASSERT_TRUE(page->editing().has_value());
    EXPECT_EQ(page->editSheet()->label(), QStringLiteral("Coffee"));
}

TEST_F(CategoryManager, DeletingAfterTheConfirmationKeepsTheRecordsKey)
{
    // The confirmation does not block: the call returns with the box open, so the test can inspect
    // it and press its button.
    page->confirmDelete(QStringLiteral("Pets"));
    QMessageBox* box = page->deleteConfirmation();
    ASSERT_NE(box, nullptr);
    // The name is typed by a person, so plain text keeps characters that look like markup from
    // being interpreted.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_TRUE(box->text().contains(QStringLiteral("Pets")));
    EXPECT_EQ(page->deleting(), QStringLiteral("Pets"));
    box->findChild<QPushButton*>(QStringLiteral("confirmDelete"))->click();
    settle();
    EXPECT_FALSE(doc().customCategories.expense.contains(QStringLiteral("Pets")));
    // Deleting takes the category off the list but leaves the record filed under its old key.
    // Renaming, tested further down, does move the records.
    EXPECT_EQ(doc().spendingEntries.first().category, QStringLiteral("Pets"));
    EXPECT_EQ(page->tile(QStringLiteral("Pets")), nullptr);
}

TEST_F(CategoryManager, TheCountToggleDimsTheTileAndTheAddSheetAddsOnce)
{
    std::unique_ptr<QMenu> menu(page->tileMenu({QStringLiteral("Pets"), false}));
    QAction* count = menu->findChild<QAction*>(QStringLiteral("count"));
    ASSERT_NE(count, nullptr);
    // A checked entry means the category is counted. Triggering it unchecks it, which adds the key
    // to the document's list of categories left out.
    EXPECT_TRUE(count->isChecked());
    count->trigger();  // off
    settle();
    EXPECT_EQ(doc().excludedCategories->expense, QList<QString>{QStringLiteral("Pets")});
    EXPECT_FALSE(page->tile(QStringLiteral("Pets"))->tile().counted);

    page->openAdd();
    CategoryEditSheet* sheet = page->editSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(page->isAdding());
    // Fills the sheet before its values are read. A new category starts with the tag icon and
    // colour 0.
    sheet->loadInitialValues();
    EXPECT_EQ(sheet->icon(), QStringLiteral("tag.fill"));
    EXPECT_EQ(sheet->colorIndex(), 0);
    // The spaces are trimmed before the name is compared, so this matches the existing Coffee. The
    // list keeps one Coffee, the chosen colour 5 is still stored for it, and the sheet closes as
    // after a normal add.
    sheet->nameField()->setText(QStringLiteral("  Coffee  "));  // already in the list
    sheet->chooseColor(5);
    sheet->saveButton()->click();
    settle();
    EXPECT_EQ(doc().customCategories.expense.count(QStringLiteral("Coffee")), 1);
    EXPECT_EQ(model::categories::CategoryColorStore::shared().color(QStringLiteral("Coffee")), 5);
    EXPECT_FALSE(page->isAdding());
}

TEST_F(CategoryManager, RenamingAnOwnCategoryToABlankNameKeepsTheSheetOpen)
{
    page->openEdit({QStringLiteral("Pets"), false});
    CategoryEditSheet* sheet = page->editSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->loadInitialValues();
    // Spaces alone count as no name, so saving is not possible. The padded name that follows is
    // trimmed to Animals and accepted.
    sheet->nameField()->setText(QStringLiteral("   "));
    EXPECT_FALSE(sheet->canSave());
    sheet->nameField()->setText(QStringLiteral(" Animals "));
    sheet->saveButton()->click();
    settle();
    EXPECT_TRUE(doc().customCategories.expense.contains(QStringLiteral("Animals")));
    // The record follows the rename; otherwise it would still point to a key that is no longer in
    // the list.
    EXPECT_EQ(doc().spendingEntries.first().category, QStringLiteral("Animals"));
    EXPECT_FALSE(page->editing().has_value());
}

// An own category deleted while its edit sheet is open (on another computer, brought by a sync):
// Save says so and the sheet stays open with what was typed; nothing is renamed.
TEST_F(CategoryManager, RenamingAnOwnCategoryDeletedMeanwhileSaysSoAndStaysOpen)
{
    page->openEdit({QStringLiteral("Pets"), false});
    CategoryEditSheet* sheet = page->editSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->loadInitialValues();
    EXPECT_TRUE(sheet->issueLine()->isHidden());
    sheet->nameField()->setText(QStringLiteral("Animals"));

    // Changes a copy and installs it whole, which replaces the document underneath the open sheet.
    // The copy also serves below as the expected state after Save.
    model::AppData gone = doc();
    gone.customCategories.expense.removeAll(QStringLiteral("Pets"));
    install(gone);
    sheet->saveButton()->click();
    settle();
    // The same pointer shows that the sheet was kept, not closed and opened again, so the typed
    // name survives.
    ASSERT_EQ(page->editSheet(), sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(sheet->issueLine()->isHidden());
    EXPECT_EQ(sheet->issueLine()->text(), locale::localize(u"forms.recordDeleted"));
    EXPECT_EQ(sheet->label(), QStringLiteral("Animals"));
    // Comparing whole documents shows that the refused save wrote nothing at all. The colour store
    // lies outside the document, so it is checked separately below.
    EXPECT_EQ(doc(), gone);
    EXPECT_EQ(doc().spendingEntries.first().category, QStringLiteral("Pets"));
    EXPECT_FALSE(model::categories::CategoryColorStore::shared().value(QStringLiteral("Animals")));
}

TEST_F(CategoryManager, TheReorderSheetMovesOnePlacePerPress)
{
    page->openReorder();
    CategoryReorderSheet* sheet = page->reorderSheet();
    ASSERT_NE(sheet, nullptr);
    // The first row cannot move up and the last of the three cannot move down.
    EXPECT_FALSE(sheet->arrows(0)->upButton()->isEnabled());
    EXPECT_FALSE(sheet->arrows(2)->downButton()->isEnabled());
    const QString up = sheet->arrows(1)->upButton()->accessibleName();
    const QString down = sheet->arrows(1)->downButton()->accessibleName();
    // The two names differ in their last character, the arrow; the text before it is shared.
    EXPECT_EQ(up.chopped(1), down.chopped(1));
    EXPECT_TRUE(up.endsWith(QStringLiteral("↑")));
    EXPECT_TRUE(down.endsWith(QStringLiteral("↓")));

    // The arrows belong to positions, not to categories. Coffee moves from place 0 to 1, so the
    // next press uses the arrows at 1 to move it on to 2, giving payment, Pets, Coffee.
    sheet->arrows(0)->downButton()->click();
    settle();
    EXPECT_EQ(doc().customCategories.expense,
              (QList<QString>{QStringLiteral("credit_card_payment"), QStringLiteral("Coffee"), QStringLiteral("Pets")}));
    sheet->arrows(1)->downButton()->click();
    settle();
    EXPECT_EQ(doc().customCategories.expense.last(), QStringLiteral("Coffee"));
    // The sheet's own order has to stay in step with the document, or the next press would move a
    // different category.
    EXPECT_EQ(sheet->keys(), doc().customCategories.expense);
}

// Needs no document, so it runs without the fixture and builds the tile straight from its values.
TEST(CategoryTileBadge, SitsInTheTrailingCornerAndWidensOnlyForTwoDigits)
{
    const auto tileWith = [](int subcategories, bool setByApp) {
        model::categories::CategoryTile t;
        t.target = {QStringLiteral("Coffee"), false};
        t.label = QStringLiteral("Coffee");
        t.symbol = QStringLiteral("tag.fill");
        t.subcategoryCount = subcategories;
        t.setByApp = setByApp;
        return t;
    };
    // Has to match the font the badge is measured with, or the expected widths below would be off.
    const QFont digits = ui::kitFont(11.5, ui::FontWeight::bold);
    // A badge is at least 20 wide. Two digits get 4 points on each side: a text 11 wide gives 19
    // and stays at 20, while one 14 wide gives 22. The lock ignores the count, so 12 subcategories
    // still give 20.
    const struct {
        const char* what;
        int subcategories;
        bool setByApp;
        double width;  // 0: no badge
    } cases[] = {
        {"no subcategories: no badge", 0, false, 0},
        {"nine: the round badge, no side room", 9, false, std::max(20.0, ui::paint::textWidth(digits, QStringLiteral("9")))},
        {"ten: four points each side", 10, false, std::max(20.0, ui::paint::textWidth(digits, QStringLiteral("10")) + 8)},
        {"set by the app: the lock, whatever the count", 12, true, 20},
    };
    for (const auto& c : cases) {
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            CategoryTileButton tile(tileWith(c.subcategories, c.setByApp));
            tile.setLayoutDirection(direction);
            // A fixed width of 150 makes the expected edges known; the height stays the tile's
            // own.
            tile.resize(150, tile.height());
            const QRectF badge = tile.badgeRect();
            if (c.width == 0) {
                EXPECT_TRUE(badge.isEmpty()) << c.what;
                continue;
            }
            EXPECT_DOUBLE_EQ(badge.width(), c.width) << c.what;
            EXPECT_DOUBLE_EQ(badge.height(), 20) << c.what;
            EXPECT_DOUBLE_EQ(badge.top(), 9) << c.what;
            // The badge keeps 9 points from the trailing edge: its right side is at 141 when
            // reading left to right, and its left side is at 9 when the layout is mirrored.
            if (direction == Qt::LeftToRight)
                EXPECT_DOUBLE_EQ(badge.right(), 150 - 9) << c.what;
            else
                EXPECT_DOUBLE_EQ(badge.left(), 9) << c.what;
        }
    }
}

}  // namespace categoryManagerTest

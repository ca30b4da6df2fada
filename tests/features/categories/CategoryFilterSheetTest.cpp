// The transactions' category filter: its figures follow the document, its switches and its reset
// change only the not-counted lists.

#include "CategoryFeatureSupport.h"

#include "currency/MoneyText.h"
#include "features/categories/TransactionsCategoryFilterSheet.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"

namespace categoryFilterSheetTest {

using namespace categorytest;
using namespace pennrook::features::categories;
using pennrook::model::categories::CategoryFilterEntry;
using pennrook::model::SpendingType;

namespace {

// Holds the two lists a sheet is opened with. Tests may change them, but must do so before open,
// which hands the period over at once.
class CategoryFilterSheet : public DemoDocumentTest {
protected:
    using Entries = TransactionsCategoryFilterSheet::Entries;
    // Amounts chosen for easy sums: the expenses come to 400,000 and the income to 9,000,000.
    Entries period{{SpendingType::expense, QStringLiteral("foods_groceries"), 300'000},
                   {SpendingType::expense, QStringLiteral("transportation"), 100'000},
                   {SpendingType::income, QStringLiteral("salary"), 9'000'000}};
    // Adds an expense category that has no amount in the period, to show that it is still listed.
    Entries everything = period + Entries{{SpendingType::expense, QStringLiteral("subscriptions"), 50'000}};

    std::unique_ptr<TransactionsCategoryFilterSheet> open(SpendingType kind)
    {
        // The callback reads the member when it is called, not when the sheet is made, so the
        // fixture has to outlive the sheet. The tests keep the sheet in a local variable, which
        // ends before tear-down.
        auto sheet = std::make_unique<TransactionsCategoryFilterSheet>(parts(), period, [this] { return everything; },
                                                                       QStringLiteral("March 2025"), kind);
        sheet->show();
        return sheet;
    }
};

}  // namespace

TEST_F(CategoryFilterSheet, SwitchesLeaveCategoriesOutAndTheResetCountsEverythingAgain)
{
    install(model::AppData{});
    auto sheet = open(SpendingType::expense);
    // Two rows come from the period and the third, subscriptions, from the wider list. That third
    // row adds nothing to the counted 400,000.
    EXPECT_EQ(sheet->figures().items.size(), 3);
    EXPECT_EQ(sheet->countedText(), currency::formatMoney(400'000));
    EXPECT_FALSE(sheet->resetButton()->isEnabled());

    // Switching off transportation takes its 100,000 out of 400,000, leaving 300,000 counted,
    // while the full total stays on show beside it. The document stores the categories left out,
    // not those counted.
    sheet->countSwitch(QStringLiteral("transportation"))->click();
    settle();
    ASSERT_TRUE(doc().excludedCategories.has_value());
    EXPECT_EQ(doc().excludedCategories->expense, QList<QString>{QStringLiteral("transportation")});
    EXPECT_EQ(sheet->countedText(), currency::formatMoney(300'000));
    EXPECT_TRUE(sheet->allText().contains(currency::formatMoney(400'000)));
    EXPECT_FALSE(sheet->countSwitch(QStringLiteral("transportation"))->isChecked());
    EXPECT_TRUE(sheet->resetButton()->isEnabled());

    // The other kind: its own list and figures; the reset still clears the expense list.
    sheet->setKind(SpendingType::income);
    // Salary is the single income row. No income category is left out, yet the reset stays enabled
    // because it looks at the expense list as well.
    EXPECT_EQ(sheet->figures().items.size(), 1);
    EXPECT_EQ(sheet->countedText(), currency::formatMoney(9'000'000));
    EXPECT_TRUE(sheet->resetButton()->isEnabled());
    sheet->resetButton()->click();
    settle();
    EXPECT_TRUE(doc().excludedCategories->expense.isEmpty());
    EXPECT_FALSE(sheet->resetButton()->isEnabled());

    // Done only closes.
    const model::AppData before = doc();
    sheet->saveButton()->click();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(doc().excludedCategories, before.excludedCategories);
}

TEST_F(CategoryFilterSheet, NothingListedShowsTheHintAndZeroes)
{
    install(model::AppData{});
    // Both lists are emptied, since a category found in either one would give the sheet a row.
    period.clear();
    everything.clear();
    auto sheet = open(SpendingType::income);
    EXPECT_FALSE(sheet->emptyHint()->isHidden());
    EXPECT_EQ(sheet->countedText(), currency::formatMoney(0));
    EXPECT_FALSE(sheet->resetButton()->isEnabled());
}

}  // namespace categoryFilterSheetTest

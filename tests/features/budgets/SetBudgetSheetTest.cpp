// The set-budget sheet: what it opens with, what it tells about a total, and what one save stores,
// removes and leaves alone.

#include "features/budgets/BudgetsTestSupport.h"
#include "interface/CurrentChoices.h"
#include "locale/LanguageStore.h"

#include "currency/MoneyText.h"
#include "features/budgets/SetBudgetSheet.h"
#include "locale/NumberText.h"
#include "model/categories/CategoryLabels.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryFields.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

namespace setBudgetSheetTest {

using namespace budgetstest;
using features::budgets::SetBudgetSheet;
using model::budgets::BudgetCycle;
using model::budgets::BudgetPeriod;

class SetBudgetSheetTest : public BudgetViewTest {
protected:
    SetBudgetSheet* open(const model::AppData& d, const BudgetPeriod& period)
    {
        install(d);
        sheet = new SetBudgetSheet(*model, *model, store(), period);
        sheet->show();
        QCoreApplication::processEvents();
        return sheet;
    }
    QLineEdit* field(const char* key) const { return sheet->categoryField(QString::fromUtf8(key)); }
    // The budgets of the document, as "category month amount".
    QStringList stored()
    {
        QStringList lines;
        for (const model::Budget& b : store().state()->budgets)
            lines << b.categoryKey + u' ' + b.month + u' ' + QString::number(b.amount, 'f', 0);
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    bool saveAndWait()
    {
        bool done = false;
        bool ok = false;
        QObject::connect(sheet, &SetBudgetSheet::saved, sheet, [&](bool result) {
            done = true;
            ok = result;
        });
        sheet->save();
        EXPECT_TRUE(testsupport::eventually([&] { return done; }));
        return ok;
    }
    QPointer<SetBudgetSheet> sheet;
};

const BudgetPeriod kMarch = *BudgetPeriod::forMonth(QStringLiteral("2025-03"));

TEST_F(SetBudgetSheetTest, OpensWithOwnAmountsAndDerivedOnesInGrey)
{
    // A weekly food budget applies to every week: it opens as typed text.
    const BudgetPeriod week = BudgetPeriod::containing(kBudgetToday, BudgetCycle::weekly);
    open(household({budget("foods_groceries", "weekly", 1'250'000)}), week);
    EXPECT_EQ(sheet->categories(), (QList<QString>{"foods_groceries", "transportation"}));
    EXPECT_EQ(field("foods_groceries")->text(), QStringLiteral("1,250,000"));
    EXPECT_EQ(field("transportation")->text(), QString());
    EXPECT_EQ(sheet->hints(), (QStringList{"Leave empty to use the sum of your categories.", "This budget applies to every week."}));
    sheet->close();

    // The month derives food from the week and says so; the total's prompt sums what is allocated.
    open(household({budget("foods_groceries", "weekly", 700'000)}), kMarch);
    EXPECT_EQ(field("foods_groceries")->text(), QString());
    EXPECT_EQ(field("foods_groceries")->placeholderText(), QStringLiteral("3,100,000"));
    EXPECT_EQ(field("transportation")->placeholderText(), QStringLiteral("0"));
    EXPECT_EQ(sheet->totalPrompt(), QStringLiteral("3,100,000"));
    EXPECT_EQ(sheet->hints(), (QStringList{"Leave empty to use the sum of your categories.",
                                           "Grey amounts come from your other budgets. Type to set your own."}));
    sheet->close();

    // A month with nothing derived: the total's hint alone, and "Optional".
    open(household(), kMarch);
    EXPECT_EQ(sheet->hints(), (QStringList{"Leave empty to use the sum of your categories."}));
    EXPECT_EQ(sheet->totalPrompt(), QStringLiteral("Optional"));
}

TEST_F(SetBudgetSheetTest, OverAllocatedTotalWarnsButSavesAllThree)
{
    open(household(), kMarch);
    sheet->totalField()->field()->setText(QStringLiteral("1000000"));
    field("foods_groceries")->setText(QStringLiteral("600000"));
    field("transportation")->setText(QStringLiteral("500000"));
    EXPECT_EQ(field("transportation")->text(), QStringLiteral("500,000"));
    EXPECT_TRUE(sheet->isOverAllocated());
    EXPECT_EQ(sheet->allocationText(), QStringLiteral("Allocated to categories: ") + currency::formatMoney(1'100'000));
    EXPECT_TRUE(sheet->hints().isEmpty());
    EXPECT_TRUE(saveAndWait());
    EXPECT_EQ(stored(), (QStringList{"__total__ total:2025-03 1000000", "foods_groceries 2025-03 600000",
                                     "transportation 2025-03 500000"}));
}

// Typing a total swaps its hint for the allocation in the same place: the rows stay where they are,
// so the next click lands on the row aimed at, and a click anywhere on a row (its name, its symbol,
// the room before the field) puts the cursor in that row's amount.
TEST_F(SetBudgetSheetTest, RowsStayPutAndTakeTheCursorFromAnywhereOnThem)
{
    open(household(), kMarch);
    QWidget* row = sheet->findChild<QWidget*>(QStringLiteral("budgetRow:transportation"));
    ASSERT_NE(row, nullptr);
    const auto rowTop = [&] { return row->mapTo(sheet, QPoint(0, 0)); };
    // The sheet as it stands once it has taken its size.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    const QPoint before = rowTop();
    sheet->totalField()->field()->setText(QStringLiteral("1000000"));
    QCoreApplication::processEvents();
    ASSERT_FALSE(sheet->allocationText().isEmpty());
    EXPECT_EQ(rowTop(), before);
    sheet->totalField()->field()->clear();
    QCoreApplication::processEvents();
    EXPECT_EQ(rowTop(), before);

    sheet->activateWindow();
    auto* name = row->findChild<QWidget*>(QStringLiteral("budgetRowName"));
    ASSERT_NE(name, nullptr);
    const QPoint points[] = {name->geometry().center(), QPoint(4, row->height() / 2),
                             QPoint(field("transportation")->parentWidget()->geometry().left() - 4, row->height() / 2)};
    for (const QPoint& at : points) {
        SCOPED_TRACE(at.x());
        sheet->totalField()->field()->setFocus();
        QWidget* target = row->childAt(at);
        if (!target) target = row;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(row, at));
        EXPECT_TRUE(field("transportation")->hasFocus());
    }
}

TEST_F(SetBudgetSheetTest, OneSaveRemovesWhatWasClearedAndKeepsWhatArrivedMeanwhile)
{
    open(household({budget("foods_groceries", "2025-03", 500'000), budget("foods_groceries", "2025-04", 450'000),
                    budget("__total__", "total:2025-03", 900'000)}),
         kMarch);
    EXPECT_EQ(field("foods_groceries")->text(), QStringLiteral("500,000"));
    // While the sheet is open, the partner's transport budget arrives by sync.
    model::AppData synced = *store().state();
    synced.budgets.append(budget("transportation", "2025-03", 300'000));
    store().replaceState(synced);
    // The user clears food and the total, and saves.
    field("foods_groceries")->clear();
    sheet->totalField()->field()->clear();
    const qint64 revision = store().stateRevision();
    EXPECT_TRUE(saveAndWait());
    EXPECT_EQ(store().stateRevision(), revision + 1);  // one change of the document
    EXPECT_EQ(stored(), (QStringList{"foods_groceries 2025-04 450000", "transportation 2025-03 300000"}));
    EXPECT_TRUE(testsupport::eventually([&] { return sheet.isNull() || !sheet->isVisible(); }));
}

// Zero removes a budget as an empty field does; a text the one reading of typed amounts refuses
// is said beside the categories and keeps Save back, so a slip of the keys never removes one.
TEST_F(SetBudgetSheetTest, ZeroRemovesItsBudgetWhileWhatDoesNotReadIsRefused)
{
    const auto rule = locale::AmountRule::nonNegative(0);
    const struct {
        const char* typed;
        std::optional<locale::AmountIssue> refused;
    } cases[] = {{"0", std::nullopt}, {"-5", locale::AmountIssue::negative}, {"abc", locale::AmountIssue::notANumber},
                 {"1,5", locale::AmountIssue::grouping}, {"1e309", locale::AmountIssue::notANumber}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        open(household({budget("foods_groceries", "2025-03", 500'000)}), kMarch);
        field("foods_groceries")->setText(QString::fromUtf8(c.typed));
        auto* issue = sheet->findChild<ui::EntryIssueLine*>(QStringLiteral("budgetCategoriesIssue"));
        ASSERT_TRUE(issue);
        if (c.refused) {
            EXPECT_FALSE(sheet->canSave());
            EXPECT_EQ(issue->text(), *locale::labelledIssue(model::categories::expenseCategoryLabel(QStringLiteral("foods_groceries"), pennrook::locale::LanguageStore::shared().language(), pennrook::app::currentCategoryLooks()),
                                                            locale::amountIssueText(*c.refused, rule)));
            sheet->save();
            EXPECT_EQ(stored(), QStringList{QStringLiteral("foods_groceries 2025-03 500000")});
        } else {
            EXPECT_TRUE(issue->isHidden());
            EXPECT_TRUE(saveAndWait());
            EXPECT_TRUE(stored().isEmpty()) << stored().join(u'|').toStdString();
        }
        if (sheet) sheet->close();
    }
    // The total says why in its own line.
    open(household({}), kMarch);
    sheet->totalField()->field()->setText(QStringLiteral("1.2.3"));
    auto* totalIssue = sheet->findChild<ui::EntryIssueLine*>(QStringLiteral("budgetTotalIssue"));
    ASSERT_TRUE(totalIssue);
    EXPECT_EQ(totalIssue->text(), locale::amountIssueText(locale::AmountIssue::grouping, rule));
    EXPECT_FALSE(sheet->canSave());
}

}  // namespace setBudgetSheetTest

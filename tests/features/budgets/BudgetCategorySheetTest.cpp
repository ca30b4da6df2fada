// One category's detail sheet: the period it opens on and the hand-over it spends, what it shows
// for spending and income, moving through months and years, opening subcategories and entries.

#include "features/budgets/BudgetsTestSupport.h"
#include "interface/CurrentChoices.h"
#include "locale/LanguageStore.h"

#include "currency/MoneyText.h"
#include "features/budgets/BudgetCategoryDetail.h"
#include "features/budgets/BudgetTrendBars.h"
#include "model/categories/CategoryStyle.h"
#include "ui/Motion.h"
#include "ui/charts/ChartView.h"
#include "ui/entry/EntryReveal.h"

#include <QtCore/QAbstractAnimation>
#include "ui/entry/EntrySheet.h"

#include <QtWidgets/QMenu>

namespace budgetCategorySheetTest {

using namespace budgetstest;
using features::budgets::BudgetCategoryDetailSheet;
using features::budgets::BudgetTransactionLine;
using model::budgets::BudgetCycle;
using model::budgets::BudgetPeriod;

// The month that holds the test day, so this is also what the sheet falls back to when no
// hand-over matches. The optional is dereferenced during static initialisation, so the text has to
// stay a valid year and month.
const BudgetPeriod kMarch = *BudgetPeriod::forMonth(QStringLiteral("2025-03"));

// Moves every running animation under `root` to its end, as its timer would.
void finishAnimations(QObject* root)
{
    // The search covers the whole tree below root. An endless animation reports a total duration
    // of -1 and is skipped, since it has no end to jump to. Setting the time to the total stops
    // the animation and emits its finished signal at once, so the tests need no real waiting.
    for (QAbstractAnimation* a : root->findChildren<QAbstractAnimation*>())
        if (a->state() == QAbstractAnimation::Running && a->totalDuration() >= 0) a->setCurrentTime(a->totalDuration());
}

// A test that needs a particular opening period calls handOver() first and open() after it. Both
// work on the model of the base fixture, which keeps the pending period while open() installs the
// data.
class BudgetCategorySheetTest : public BudgetViewTest {
protected:
    // The default data budgets 400,000 for groceries in March and nothing for other categories, so
    // a sheet opened on another key has no budget of its own.
    BudgetCategoryDetailSheet* open(const char* key, const model::AppData& d = household({budget("foods_groceries", "2025-03", 400'000)}))
    {
        install(d);
        sheet = new BudgetCategoryDetailSheet(*model, *model, store(), QString::fromUtf8(key));
        // Closing hands the deletion to Qt, so a test never deletes the sheet itself.
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->show();
        // Runs what show() queued, so the caller's first checks see a sheet that has been through
        // its show and layout events.
        QCoreApplication::processEvents();
        return sheet;
    }
    void handOver(const char* key, const BudgetPeriod& p)
    {
        model->setPendingBudgetPeriod(app::PendingBudgetPeriod{QString::fromUtf8(key), p});
    }
    // Becomes null by itself once the sheet is destroyed. A further open() points it at the new
    // sheet, so tests that open two close the first one before that.
    QPointer<BudgetCategoryDetailSheet> sheet;
};

TEST_F(BudgetCategorySheetTest, OpensOnTheHandedOverPeriodAndSpendsIt)
{
    // A February week differs from March in both cycle and date, so equality below can come only
    // from the hand-over and not from the fallback.
    const BudgetPeriod week = BudgetPeriod::containing(QDate(2025, 2, 5), BudgetCycle::weekly);
    handOver("foods_groceries", week);
    open("foods_groceries");
    EXPECT_EQ(sheet->openedOn(), week);
    EXPECT_EQ(sheet->shownYear(), 2025);
    // The title leads with the category's icon tile.
    const QString icon = model::categories::categoryStyle(model::SpendingType::expense, QStringLiteral("foods_groceries"), pennrook::locale::LanguageStore::shared().language(), pennrook::app::currentCategoryLooks()).systemImage;
    EXPECT_FALSE(icon.isEmpty());
    EXPECT_EQ(sheet->titleView()->iconSymbol(), icon);
    sheet->close();
    // Looked at after close(), so the test requires the hand-over to be gone by then without
    // fixing the moment it is spent.
    EXPECT_FALSE(model->pendingBudgetPeriod());

    // Another category's hand-over is neither used nor spent.
    handOver("transportation", week);
    open("foods_groceries");
    EXPECT_EQ(sheet->openedOn(), kMarch);
    sheet->close();
    // Stops the test here if the hand-over is gone, before the next line dereferences it.
    ASSERT_TRUE(model->pendingBudgetPeriod());
    EXPECT_EQ(model->pendingBudgetPeriod()->categoryKey, QStringLiteral("transportation"));
}

TEST_F(BudgetCategorySheetTest, OverBudgetMonthShowsSummaryNoticeAndSplit)
{
    open("foods_groceries");
    // 400,000 of 400,000 on day 10: used up.
    EXPECT_EQ(sheet->summary().spent, 400'000);
    // Reaching the budget exactly already counts as over: 400,000 spent of 400,000 leaves 0.
    EXPECT_TRUE(sheet->summary().over());
    EXPECT_TRUE(sheet->findChild<QWidget*>(QStringLiteral("budgetDetailSummary")));
    // Today is not counted among the days left: 31 - 10 = 21.
    EXPECT_EQ(sheet->notice(), QStringLiteral("You're over budget with 21 days left this month. Try to spend less here."));
    EXPECT_TRUE(sheet->findChild<QWidget*>(QStringLiteral("statDaily")));
    // Groceries holds the hand entry; the card's dinner has no subcategory and goes to Other.
    QStringList rows;
    // Each row becomes its label and its total without decimals. The totals add up to the summary,
    // 200,000 + 0 + 200,000 = 400,000, and a subcategory with nothing spent keeps its row.
    for (const auto& r : sheet->breakdown().rows) rows << r.label + u' ' + QString::number(r.total, 'f', 0);
    EXPECT_EQ(rows, (QStringList{"Groceries 200000", "Coffee 0", "Other 200000"}));
    EXPECT_FALSE(sheet->currencyNote());
    sheet->close();

    // On the month's last day the notice says so, with no count of days left and no daily tile.
    store().setDayClockForTesting(model::calendar::Clock::atDay(QDate(2025, 3, 31)));
    // A new sheet is opened after the clock moves, so everything it shows is worked out for day
    // 31.
    open("foods_groceries");
    const auto* notice = sheet->findChild<QWidget*>(QStringLiteral("overBudgetNotice"));
    ASSERT_NE(notice, nullptr);
    // Asks whether the notice is hidden inside the sheet, whatever the state of the sheet's own
    // window.
    EXPECT_TRUE(notice->isVisibleTo(sheet));
    EXPECT_EQ(sheet->notice(), QStringLiteral("You're over budget on the last day of this month. Try to spend less here next month."));
    EXPECT_FALSE(sheet->findChild<QWidget*>(QStringLiteral("statDaily")));
}

TEST_F(BudgetCategorySheetTest, IncomeShowsTrendAndSplitOnly)
{
    open("salary");
    EXPECT_TRUE(sheet->isIncome());
    EXPECT_EQ(sheet->summary().budget, 0);
    EXPECT_FALSE(sheet->findChild<QWidget*>(QStringLiteral("budgetDetailSummary")));
    EXPECT_FALSE(sheet->notice());
    EXPECT_FALSE(sheet->currencyNote());
    ASSERT_TRUE(sheet->trend());
    EXPECT_EQ(sheet->trend()->shownAmountText(), currency::formatMoney(9'000'000));
}

TEST_F(BudgetCategorySheetTest, BarsPickMonthsAndYearsKeepTheOpenedMonth)
{
    model::AppData d = household({budget("foods_groceries", "2025-03", 400'000)});
    // The one entry of 2023. With none in 2024, the year list goes from 2025 straight to 2023,
    // newest first.
    d.spendingEntries.append(spent("old", 80'000, "2023-03-09", "foods_groceries"));
    handOver("foods_groceries", kMarch);
    open("foods_groceries", d);
    EXPECT_EQ(sheet->years(), (QList<int>{2025, 2023}));
    // The focused month's axis label is the emphasised one (months count from 0).
    const auto emphasised = [&] { return sheet->trend()->chart()->spec().x.emphasised; };
    EXPECT_EQ(emphasised(), 2.0);
    sheet->trend()->clickMonth(QStringLiteral("2025-02"));
    EXPECT_EQ(sheet->currentPeriod().start, QStringLiteral("2025-02-01"));
    EXPECT_EQ(sheet->summary().spent, 300'000);
    EXPECT_EQ(emphasised(), 1.0);
    sheet->trend()->clickMonth(QStringLiteral("2025-02"));  // the sheet's own month again
    // Clicking the month already shown drops the pick and returns to the period the sheet opened
    // on.
    EXPECT_EQ(sheet->currentPeriod(), kMarch);
    EXPECT_EQ(emphasised(), 2.0);

    sheet->trend()->clickMonth(QStringLiteral("2025-06"));
    sheet->selectYear(2023);
    // The year change starts from the opened month and not from the picked one: June was clicked,
    // yet 2023 opens on March, where the 80,000 entry lies.
    EXPECT_EQ(sheet->currentPeriod().start, QStringLiteral("2023-03-01"));
    EXPECT_EQ(sheet->summary().spent, 80'000);
    // Hovering previews a month in the trend alone.
    sheet->trend()->setHovered(QStringLiteral("2023-01"));
    // January 2023 has no entries, so the previewed 0 cannot be mistaken for March's 80,000.
    EXPECT_EQ(sheet->trend()->shownAmountText(), currency::formatMoney(0));
    EXPECT_EQ(sheet->currentPeriod().start, QStringLiteral("2023-03-01"));
    EXPECT_EQ(emphasised(), 2.0);  // the focus stays on the sheet's month
}

TEST_F(BudgetCategorySheetTest, WeeklySheetIgnoresBarClicks)
{
    const BudgetPeriod week = BudgetPeriod::containing(kBudgetToday, BudgetCycle::weekly);
    handOver("foods_groceries", week);
    open("foods_groceries");
    EXPECT_FALSE(sheet->trend()->trend().budgetLine());
    // January lies outside the shown week, so a click that took effect would change the period
    // compared below.
    sheet->trend()->clickMonth(QStringLiteral("2025-01"));
    EXPECT_EQ(sheet->currentPeriod(), week);
}

TEST_F(BudgetCategorySheetTest, SubcategoriesOpenAndEntriesOpenTheirSheet)
{
    open("foods_groceries");
    sheet->toggleSubcategory(QStringLiteral("Coffee"));  // no entries: nothing happens
    EXPECT_TRUE(sheet->expanded().isEmpty());
    sheet->toggleSubcategory(QStringLiteral("Other"));
    EXPECT_EQ(sheet->expanded(), (QSet<QString>{QStringLiteral("Other")}));
    // The chevron turns and the lines open in, on screen.
    auto* other = sheet->findChild<features::budgets::SubcategoryRowHeader*>(QStringLiteral("subcategoryRow:Other"));
    ASSERT_TRUE(other);
    // Checked before any events run: the turn starts within the toggle itself, while the lines are
    // checked after the queue has been worked off.
    EXPECT_TRUE(other->turn()->isRunning());
    auto* lines = sheet->findChild<QWidget*>(QStringLiteral("subcategoryLines:Other"));
    ASSERT_TRUE(lines);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui::isEntryBlockAnimating(lines));
    finishAnimations(sheet);
    EXPECT_FALSE(ui::isEntryBlockAnimating(lines));
    EXPECT_TRUE(lines->isVisibleTo(sheet));
    BudgetTransactionLine* dinner = nullptr;
    for (auto* line : sheet->findChildren<BudgetTransactionLine*>())
        if (line->isVisibleTo(sheet) && line->entry().isCard()) dinner = line;
    ASSERT_TRUE(dinner);
    EXPECT_EQ(dinner->title(), QStringLiteral("Dinner"));
    EXPECT_TRUE(dinner->subtitle().endsWith(QStringLiteral(" \u00B7 ") + dinner->entry().cardName()));
    dinner->click();
    ASSERT_TRUE(model->sheet());
    EXPECT_EQ(model->sheet()->kind, app::SheetRoute::Kind::transaction);
    // The route names the entry by its card and its own id together.
    EXPECT_EQ(model->sheet()->target, model::transactions::TransactionTarget::card(QStringLiteral("C"), QStringLiteral("dinner")));

    // Closed again: the lines shrink out and are gone at the end.
    sheet->toggleSubcategory(QStringLiteral("Other"));
    EXPECT_TRUE(sheet->expanded().isEmpty());
    // Lets the closing get under way first, as finishAnimations() moves only animations that are
    // already running.
    QCoreApplication::processEvents();
    finishAnimations(sheet);
    // Uses the pointer found while the row was open, so closing has to hide this widget and not
    // destroy it.
    EXPECT_FALSE(lines->isVisibleTo(sheet));
}

TEST_F(BudgetCategorySheetTest, TwoCurrenciesGetANote)
{
    model::AppData d = household({budget("foods_groceries", "2025-03", 400'000)});
    model::SpendingEntry lunch = spent("sg", 100'000, "2025-03-06", "foods_groceries");
    lunch.foreignCurrency = QStringLiteral("SGD");
    // The entry carries both amounts: 100,000 counts towards the budget and 8 is the sum in the
    // foreign currency.
    lunch.foreignAmount = 8;
    d.spendingEntries.append(lunch);
    open("foods_groceries", d);
    ASSERT_TRUE(sheet->currencyNote());
    EXPECT_TRUE(sheet->currencyNote()->startsWith(QStringLiteral("From "))) << sheet->currencyNote()->toStdString();
    EXPECT_TRUE(sheet->currencyNote()->contains(QStringLiteral("S$")));
}

}  // namespace budgetCategorySheetTest

// The budget page as a user sees and drives it: the empty state, the summary of a running month,
// the category tiles and their order, the cycle and period controls, the narrow header, and what a
// tile's click and menu open.

#include "features/budgets/BudgetsTestSupport.h"

#include "currency/MoneyText.h"
#include "features/budgets/BudgetPage.h"
#include "features/budgets/BudgetComponents.h"
#include "features/budgets/SetBudgetSheet.h"
#include "ui/Motion.h"
#include "ui/controls/Figures.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/KitLabel.h"
#include "locale/LanguageStore.h"

#include <QtGui/QTextDocument>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

namespace budgetPageTest {

using namespace budgetstest;
using features::budgets::BudgetCategoryTile;
using features::budgets::BudgetPage;
using model::budgets::BudgetCycle;
using model::budgets::BudgetPeriod;

class BudgetPageTest : public BudgetViewTest {
protected:
    // In a page area, as the window shows it: the page takes the area's size, whatever its header
    // would ask for on a window of its own.
    BudgetPage* open(const model::AppData& d, int width = 1200)
    {
        install(d);
        page.reset();
        area = std::make_unique<QWidget>();
        area->resize(width, 900);
        page = std::make_unique<BudgetPage>(*model, *model, *model, store(), area.get());
        page->setGeometry(0, 0, width, 900);
        area->show();
        QCoreApplication::processEvents();
        return page.get();
    }
    QStringList tileKeys() const
    {
        QStringList keys;
        for (const BudgetCategoryTile* t : page->categoryTiles()) keys << t->row().key;
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    void TearDown() override
    {
        page.reset();
        area.reset();
        BudgetViewTest::TearDown();
    }
    std::unique_ptr<QWidget> area;
    std::unique_ptr<BudgetPage> page;
};

TEST_F(BudgetPageTest, WithoutBudgetsItOffersToSetThem)
{
    open(household());
    EXPECT_EQ(page->period(), BudgetPeriod::containing(kBudgetToday, BudgetCycle::monthly));
    auto* title = page->findChild<QLabel*>(QStringLiteral("budgetEmptyTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QStringLiteral("No monthly budget yet"));
    page->selectCycle(BudgetCycle::weekly);
    title = page->findChild<QLabel*>(QStringLiteral("budgetEmptyTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QStringLiteral("No weekly budget yet"));
    auto* button = page->findChild<ui::PNCapsuleButton*>(QStringLiteral("budgetEmptySetButton"));
    ASSERT_TRUE(button);
    button->click();
    ASSERT_TRUE(page->setBudgetSheet());
    EXPECT_EQ(page->setBudgetSheet()->period(), page->period());
}

TEST_F(BudgetPageTest, RunningMonthShowsGaugeLeftAndPerDay)
{
    // 1,000,000 overall; 400,000 of food and transport spent by day 10 of 31.
    open(household({budget("__total__", "total:2025-03", 1'000'000), budget("foods_groceries", "2025-03", 500'000),
                    budget("__total__", "total:2025-02", 1'000'000), budget("__total__", "total:2025-04", 1'000'000)}));
    const QStringList texts = page->summaryTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("50%"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(currency::formatMoney(500'000)));
    const auto daily = page->dailyFigures();
    EXPECT_EQ(daily.daysLeft, 21);
    EXPECT_DOUBLE_EQ(daily.perDay, 500'000.0 / 21);
    auto* days = page->findChild<ui::Figure*>(QStringLiteral("daysLeftFigure"));
    ASSERT_TRUE(days);
    EXPECT_EQ(days->text(), QStringLiteral("21"));
    auto* safe = page->findChild<ui::Figure*>(QStringLiteral("safeToSpendFigure"));
    ASSERT_TRUE(safe);
    EXPECT_EQ(safe->text(), currency::formatMoney(500'000.0 / 21));

    // A past month shows its average, a future one neither tile.
    page->shiftPeriod(-1);
    EXPECT_EQ(page->period().start, QStringLiteral("2025-02-01"));
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("averageTile")));
    page->shiftPeriod(2);
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("averageTile")));
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("safeToSpendTile")));
}

// Another period's rings and gauge spring from the shares the page showed before, once on screen;
// with motion reduced they stand at the new shares at once.
TEST_F(BudgetPageTest, RingsAndGaugeSpringFromTheSharesShownBefore)
{
    for (const bool reduced : {false, true}) {
        featuretest::ScopedReduceMotion motion(reduced);
        open(household({budget("__total__", "total:2025-03", 1'000'000), budget("__total__", "total:2025-02", 1'000'000),
                        budget("foods_groceries", "2025-03", 500'000), budget("foods_groceries", "2025-02", 500'000)}));
        page->shiftPeriod(-1);
        QCoreApplication::processEvents();
        const BudgetCategoryTile* food = nullptr;
        for (const BudgetCategoryTile* t : page->categoryTiles())
            if (t->row().key == QStringLiteral("foods_groceries")) food = t;
        ASSERT_TRUE(food) << reduced;
        EXPECT_DOUBLE_EQ(food->share(), 300'000.0 / 500'000) << reduced;
        EXPECT_EQ(food->ringMotion()->isRunning(), !reduced) << reduced;
        const features::budgets::BudgetGaugeView* gauge = nullptr;
        for (const auto* g : page->findChildren<features::budgets::BudgetGaugeView*>())
            if (g->isVisible()) gauge = g;
        ASSERT_TRUE(gauge) << reduced;
        EXPECT_EQ(gauge->motion()->isRunning(), !reduced) << reduced;
        page.reset();
    }
}

TEST_F(BudgetPageTest, TilesForBudgetedCategoriesMostUsedFirst)
{
    model::AppData d = household({budget("foods_groceries", "2025-03", 300'000), budget("transportation", "weekly", 250'000)});
    // Spending without a budget gets no tile.
    d.customCategories.expense.append(QStringLiteral("subscriptions"));
    d.spendingEntries.append(spent("film", 50'000, "2025-03-05", "subscriptions"));
    open(d);
    const QList<BudgetCategoryTile*> tiles = page->categoryTiles();
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_EQ(tileKeys(), (QStringList{"foods_groceries", "transportation"}));
    const BudgetCategoryTile* food = nullptr;
    for (const BudgetCategoryTile* t : tiles)
        if (t->row().key == QLatin1String("foods_groceries")) food = t;
    ASSERT_TRUE(food);
    // 400,000 of 300,000: over, red, and by how much.
    EXPECT_EQ(page->figures().rows.first().key, QStringLiteral("foods_groceries"));
    EXPECT_TRUE(food->isOver());
    EXPECT_EQ(food->percentText(), QStringLiteral("133%"));
    EXPECT_EQ(food->paceText(), QStringLiteral("Over by ") + currency::formatMoney(100'000));
    // A week derives the food budget from the month and shows it like the set transport one.
    page->selectCycle(BudgetCycle::weekly);
    EXPECT_EQ(tileKeys(), (QStringList{"foods_groceries", "transportation"}));
}

// A share past the largest shown reads as capped wherever a budget's share is shown: the gauge and
// the category's tile.
TEST_F(BudgetPageTest, AShareBeyondTheLargestShownSaysItIsMore)
{
    open(household({budget("__total__", "total:2025-03", 1), budget("foods_groceries", "2025-03", 1)}));
    const QStringList texts = page->summaryTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral(">99999%"))) << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("99999%")));
    const QList<BudgetCategoryTile*> tiles = page->categoryTiles();
    ASSERT_EQ(tiles.size(), 1);
    EXPECT_EQ(tiles.first()->percentText(), QStringLiteral(">99999%"));
}

TEST_F(BudgetPageTest, OnlyAnOverallBudgetShowsTheEmptyCategoryTile)
{
    open(household({budget("__total__", "total:2025-03", 1'000'000)}));
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("budgetSummaryCard")));
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("budgetNoCategoryTile")));
    EXPECT_TRUE(page->categoryTiles().isEmpty());
}

TEST_F(BudgetPageTest, CyclesLandOnTodayAndTheMenuListsPeriods)
{
    open(household({budget("foods_groceries", "weekly", 250'000)}));
    page->shiftPeriod(-3);
    page->selectCycle(BudgetCycle::weekly);
    EXPECT_EQ(page->period(), BudgetPeriod::containing(kBudgetToday, BudgetCycle::weekly));
    // Picking a week from the menu shows it.
    const QList<QAction*> actions = page->periodMenu()->actions();
    ASSERT_GT(actions.size(), 3);
    QAction* other = nullptr;
    for (QAction* a : actions)
        if (!a->isChecked()) other = a;
    ASSERT_TRUE(other);
    const QString label = other->text();
    other->trigger();
    EXPECT_EQ(page->period().label(locale::LanguageStore::shared().language()), label);
}

// The header keeps its geometry while the cycle and the period change under the pointer: a click
// on "Yearly" after "Weekly" lands on "Yearly", and "‹" stays where it was clicked.
TEST_F(BudgetPageTest, TheHeaderStaysPutWhateverTheCycleAndPeriod)
{
    for (const int width : {1200, 700}) {
        SCOPED_TRACE(width);
        open(household(), width);
        const auto place = [&](const char* name) {
            const auto* w = page->findChild<QWidget*>(QLatin1String(name));
            return w ? QRect(w->mapTo(page.get(), QPoint(0, 0)), w->size()) : QRect();
        };
        const char* controls[] = {"budgetCycles", "budgetCycleMenuButton", "periodPrevious", "budgetPeriodButton",
                                  "periodNext", "budgetSetButton"};
        QList<QRect> first;
        for (const char* name : controls) first.append(place(name));
        for (const BudgetCycle cycle : model::budgets::allBudgetCycles) {
            page->selectCycle(cycle);
            for (int step : {-1, -1, -1, 5}) {
                page->shiftPeriod(step);
                QCoreApplication::processEvents();
                SCOPED_TRACE(page->period().label(locale::LanguageStore::shared().language()).toStdString());
                for (std::size_t i = 0; i < std::size(controls); ++i) EXPECT_EQ(place(controls[i]), first[i]) << controls[i];
            }
        }
    }
}

TEST_F(BudgetPageTest, NarrowPagesPickTheCycleFromAMenu)
{
    open(household(), 700);
    EXPECT_TRUE(page->isCompactHeader());
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("budgetCycleMenuButton"))->isVisible());
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("budgetCycles"))->isVisible());
    page->resize(1100, 900);
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->isCompactHeader());
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("budgetCycles"))->isVisible());
}

TEST_F(BudgetPageTest, ATileHandsItsPeriodToTheDetailSheet)
{
    open(household({budget("foods_groceries", "weekly", 250'000)}));
    page->selectCycle(BudgetCycle::weekly);
    page->shiftPeriod(-1);
    const BudgetPeriod shown = page->period();
    ASSERT_FALSE(page->categoryTiles().isEmpty());
    page->categoryTiles().first()->click();
    ASSERT_TRUE(model->pendingBudgetPeriod());
    EXPECT_EQ(*model->pendingBudgetPeriod(),
              (app::PendingBudgetPeriod{QStringLiteral("foods_groceries"), shown}));
    ASSERT_TRUE(model->sheet());
    EXPECT_EQ(model->sheet()->kind, app::SheetRoute::Kind::budgetCategory);
    EXPECT_EQ(model->sheet()->key, QStringLiteral("foods_groceries"));
    // Its menu item sets the whole period's budgets.
    Q_EMIT page->categoryTiles().first()->setBudgetRequested();
    ASSERT_TRUE(page->setBudgetSheet());
    EXPECT_EQ(page->setBudgetSheet()->period(), shown);
}

TEST_F(BudgetPageTest, NamesFromTheDocumentStayPlainText)
{
    model::AppData d = household({budget("<b>Snacks</b>", "2025-03", 100'000)});
    d.customCategories.expense.append(QStringLiteral("<b>Snacks</b>"));
    open(d);
    ASSERT_EQ(page->categoryTiles().size(), 1);
    EXPECT_EQ(page->categoryTiles().first()->name(), QStringLiteral("<b>Snacks</b>"));
    // The tooltip reads as the name typed, tags and all.
    QTextDocument shown;
    shown.setHtml(page->categoryTiles().first()->toolTip());
    EXPECT_TRUE(shown.toPlainText().startsWith(QStringLiteral("<b>Snacks</b>"))) << shown.toPlainText().toStdString();
    page->presentSetBudget();
    ASSERT_TRUE(page->setBudgetSheet());
    QStringList names;
    for (const ui::KitLabel* label : page->setBudgetSheet()->findChildren<ui::KitLabel*>(QStringLiteral("budgetRowName")))
        names << label->text();
    EXPECT_TRUE(names.contains(QStringLiteral("<b>Snacks</b>"))) << names.join(u'|').toStdString();
    for (const QLabel* label : page->setBudgetSheet()->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
}

}  // namespace budgetPageTest

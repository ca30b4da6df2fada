// The statistics page as a user drives it: the remembered kind, stepping and choosing periods, the
// empty period, the savings-rate tile in each state, the admin-fees tile, a frequency row opening
// its budget on the shown period, and the trend chart's hover and pin at and beyond its edges.

#include "features/FeatureDocuments.h"
#include "features/FeaturesTestSupport.h"

#include "features/statistics/StatisticsPage.h"
#include "features/statistics/StatisticsPageData.h"
#include "features/statistics/StatisticsSections.h"
#include "features/statistics/StatsTrendChart.h"
#include "currency/MoneyText.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "model/document/KeptResultsOwner.h"
#include "model/statistics/StatsViewValues.h"
#include "platform/UserDefaults.h"
#include "ui/charts/ChartView.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/PeriodNavigator.h"
#include "ui/page/ShellKit.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QMenu>

namespace statisticsPageTest {

using namespace featuretest;
using features::statistics::StatisticsPage;
using features::statistics::StatsTrendChart;
using model::SpendingType;
using model::statistics::StatsPeriodKind;

namespace {

const QDate kStatsTestToday(2025, 3, 20);

model::SpendingEntry on(const char* id, double amount, const char* date, const char* category,
                        SpendingType type = SpendingType::expense)
{
    model::SpendingEntry e = testlite::entry(id, amount, type);
    e.date = QLatin1String(date);
    e.createdAt = QLatin1String(date) + QStringLiteral("T10:00:00Z");
    e.category = QLatin1String(category);
    return e;
}

// March 2025 with a salary and two kinds of expenses, February with a little, nothing before.
model::AppData document(double income = 1'000'000, double expenses = 250'000, std::optional<double> fee = std::nullopt)
{
    model::AppData d = testlite::withCategories();
    model::SpendingEntry rice = on("rice", expenses * 0.6, "2025-03-10", "foods_groceries");
    rice.adminFee = fee;
    d.spendingEntries = {rice, on("bus", expenses * 0.4, "2025-03-11", "transportation"),
                         on("feb", 80'000, "2025-02-15", "foods_groceries")};
    if (income > 0) d.spendingEntries.append(on("pay", income, "2025-03-01", "salary", SpendingType::income));
    return d;
}

class StatisticsPageTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        platform::UserDefaults::standard().remove(features::statistics::kStatsPeriodTypeKey);
        store().setDayClockForTesting(model::calendar::Clock::atDay(kStatsTestToday));
    }
    void TearDown() override
    {
        page.reset();
        SheetTest::TearDown();
    }
    StatisticsPage* open(const model::AppData& d = document())
    {
        install(d);
        page = std::make_unique<StatisticsPage>(*model, *model, store());
        page->resize(1200, 1000);
        page->show();
        QCoreApplication::processEvents();
        return page.get();
    }
    QStringList menuTitles()
    {
        page->fillPeriodMenu();
        QStringList out;
        for (QAction* a : page->periodMenu()->actions()) out << a->text();
        return out;
    }
    QList<bool> menuChecks()
    {
        page->fillPeriodMenu();
        QList<bool> out;
        for (QAction* a : page->periodMenu()->actions()) out << a->isChecked();
        return out;
    }
    std::unique_ptr<StatisticsPage> page;
};

}  // namespace

TEST_F(StatisticsPageTest, RemembersTheKindAndReturnsToTheCurrentPeriod)
{
    open();
    EXPECT_EQ(page->kind(), StatsPeriodKind::month);
    EXPECT_EQ(page->figures().label, QStringLiteral("Mar 2025"));
    page->goPrevious();
    page->goPrevious();
    page->goPrevious();
    page->setKind(StatsPeriodKind::quarter);
    EXPECT_EQ(page->offset(), 0);
    EXPECT_EQ(platform::UserDefaults::standard().stringValue(features::statistics::kStatsPeriodTypeKey),
              QStringLiteral("quarter"));
    EXPECT_EQ(page->kindSwitch()->selection(), 1);

    // A new page (a restart) opens on the current quarter.
    page = std::make_unique<StatisticsPage>(*model, *model, store());
    EXPECT_EQ(page->kind(), StatsPeriodKind::quarter);
    EXPECT_EQ(page->offset(), 0);
    EXPECT_EQ(page->figures().monthKeys.first(), QStringLiteral("2025-01"));

    platform::UserDefaults::standard().setString(features::statistics::kStatsPeriodTypeKey, QStringLiteral("Year"));
    EXPECT_EQ(page->kind(), StatsPeriodKind::month);
}

TEST_F(StatisticsPageTest, KindSwitcherFollowsTheLanguageOnTheSamePage)
{
    const QStringList english{QStringLiteral("Month"), QStringLiteral("Quarter"), QStringLiteral("Year")};
    const QStringList indonesian{QStringLiteral("Bulan"), QStringLiteral("Kuartal"), QStringLiteral("Tahun")};
    open();
    page->setKind(StatsPeriodKind::quarter);
    EXPECT_EQ(page->kindSwitch()->labels(), english);
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::id);
    EXPECT_EQ(page->kindSwitch()->labels(), indonesian);
    EXPECT_EQ(page->kindSwitch()->selection(), 1);
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
    EXPECT_EQ(page->kindSwitch()->labels(), english);
}

TEST_F(StatisticsPageTest, NavigatorAndMenuMoveThroughPeriods)
{
    open();
    ui::PeriodNavigator* nav = page->navigator();
    EXPECT_FALSE(nav->canGoForward());
    page->goNext();
    EXPECT_EQ(page->offset(), 0);
    nav->previousButton()->click();
    EXPECT_EQ(page->offset(), -1);
    EXPECT_TRUE(nav->canGoForward());
    EXPECT_EQ(nav->title(), QStringLiteral("Feb 2025"));
    page->goNext();
    page->goNext();
    EXPECT_EQ(page->offset(), 0);

    const QStringList months = menuTitles();
    ASSERT_EQ(months.size(), 12);
    EXPECT_EQ(months.first(), QStringLiteral("Mar 2025"));
    EXPECT_EQ(months.last(), QStringLiteral("Apr 2024"));
    page->periodMenu()->actions().at(4)->trigger();
    EXPECT_EQ(page->offset(), -4);
    EXPECT_EQ(menuChecks().indexOf(true), 4);

    // Stepping back has no floor; past the listed months no entry is on.
    for (int i = 0; i < 16; ++i) page->goPrevious();
    EXPECT_EQ(page->offset(), -20);
    EXPECT_FALSE(menuChecks().contains(true));

    page->setKind(StatsPeriodKind::quarter);
    EXPECT_EQ(menuTitles().size(), 8);
    page->setKind(StatsPeriodKind::year);
    EXPECT_EQ(menuTitles(), (QStringList{QStringLiteral("2025"), QStringLiteral("2024"), QStringLiteral("2023"),
                                         QStringLiteral("2022"), QStringLiteral("2021")}));
}

TEST_F(StatisticsPageTest, AnEmptyPeriodShowsOnlyItsEmptyText)
{
    open();
    EXPECT_TRUE(page->emptyState()->isHidden());
    page->setOffset(-3);  // December 2024
    EXPECT_FALSE(page->emptyState()->isHidden());
    EXPECT_EQ(page->emptyState()->title(), QStringLiteral("Nothing recorded in Dec 2024"));
    EXPECT_FALSE(page->chart()->isVisible());
    // The controls keep working.
    page->goNext();
    EXPECT_EQ(page->offset(), -2);
}

TEST_F(StatisticsPageTest, SavingsRateInEachState)
{
    const struct {
        double income;
        double expense;
        const char* value;
        const char* note;
    } cases[] = {
        {1'000'000, 250'000, "\u206675%\u2069", "You kept 75% of what you earned this month."},
        {1'000'000, 1'250'000, "\u2066-25%\u2069", "You spent 25% more than you earned this month."},
        {1'000'000, 1'000'000, "\u20660%\u2069", "You kept 0% of what you earned this month."},
        {1'000'000, 875'000, "\u206613%\u2069", "You kept 13% of what you earned this month."},
        {1'000'000, 1'125'000, "\u2066-13%\u2069", "You spent 13% more than you earned this month."},
        {0, 100'000, "\u2014", nullptr},
    };
    for (const auto& c : cases) {
        open(document(c.income, c.expense));
        EXPECT_EQ(page->savingsValueText(), QString::fromUtf8(c.value)) << c.income << " " << c.expense;
        const QString note = c.note ? QString::fromUtf8(c.note) : locale::localize(u"mac.noIncomeRecorded");
        EXPECT_EQ(page->savingsNoteText(), note);
        if (c.income == c.expense) {
            EXPECT_FALSE(page->netText().contains(u'+') || page->netText().contains(u'-'));
        }
    }
    // A tiny income against large expenses is held before it becomes an integer.
    open(document(0.01, 1e15));
    EXPECT_EQ(page->savingsValueText(), QStringLiteral("\u2066-%1%\u2069").arg(model::statistics::kStatsWholeLimit));
}

TEST_F(StatisticsPageTest, AdminFeesTileOnlyWhenFeesWerePaid)
{
    open();
    EXPECT_FALSE(page->adminFeesShown());
    open(document(1'000'000, 250'000, 6'500));
    EXPECT_TRUE(page->adminFeesShown());
    EXPECT_EQ(page->figures().adminFees, 6'500);
}

TEST_F(StatisticsPageTest, FrequencyRowOpensItsBudgetOnTheShownPeriod)
{
    open();
    page->setKind(StatsPeriodKind::quarter);
    features::statistics::StatsFrequencyRow* row = nullptr;
    for (auto* r : page->findChildren<features::statistics::StatsFrequencyRow*>())
        if (r->frequency().categoryKey == QStringLiteral("transportation")) row = r;
    ASSERT_NE(row, nullptr);
    row->click();
    ASSERT_TRUE(model->sheet());
    EXPECT_EQ(model->sheet()->kind, app::SheetRoute::Kind::budgetCategory);
    EXPECT_EQ(model->sheet()->key, QStringLiteral("transportation"));
    ASSERT_TRUE(model->pendingBudgetPeriod());
    EXPECT_EQ(model->pendingBudgetPeriod()->categoryKey, QStringLiteral("transportation"));
    EXPECT_EQ(model->pendingBudgetPeriod()->period,
              model::budgets::BudgetPeriod::containing(QDate(2025, 1, 1), model::budgets::BudgetCycle::quarterly));

    // A second tap on another category replaces the hand-over.
    page->setKind(StatsPeriodKind::month);
    page->openBudgetDetail({QStringLiteral("foods_groceries"), QStringLiteral("foods_groceries"), 1, 150'000});
    EXPECT_EQ(model->pendingBudgetPeriod()->categoryKey, QStringLiteral("foods_groceries"));
    EXPECT_EQ(model->pendingBudgetPeriod()->period,
              model::budgets::BudgetPeriod::containing(QDate(2025, 3, 1), model::budgets::BudgetCycle::monthly));
}

TEST_F(StatisticsPageTest, FiguresAreBuiltOncePerChangeNotPerPaint)
{
    open();
    const int built = page->figureBuilds();
    page->repaint();
    page->chart()->plot()->repaint();
    EXPECT_EQ(page->figureBuilds(), built);
    page->goPrevious();
    EXPECT_EQ(page->figureBuilds(), built + 1);
    // Moving over the chart builds nothing either.
    page->goNext();
    page->chart()->hoverAt(page->chart()->xOfPoint(3));
    EXPECT_EQ(page->figureBuilds(), built + 2);
}

// Stepping back to a period shown a moment ago finds its figures; a new document, a new day or
// another language builds them afresh, and what shows is what a fresh build gives.
TEST_F(StatisticsPageTest, KeptPeriodsServeOnlyWhileTheirSourcesStand)
{
    open();
    model::statistics::StatsFiguresMemo memo;
    const auto march = [&] { return features::statistics::statisticsFigures(memo, store(), StatsPeriodKind::month, 0); };
    EXPECT_EQ(march().expense, 250'000);
    EXPECT_EQ(features::statistics::statisticsFigures(memo, store(), StatsPeriodKind::month, -1).expense, 80'000);
    EXPECT_EQ(march().expense, 250'000);
    EXPECT_EQ(memo.builds(), 2);

    install(document(1'000'000, 400'000));
    EXPECT_EQ(march().expense, 400'000);
    EXPECT_EQ(memo.builds(), 3);

    store().setDayClockForTesting(model::calendar::Clock::atDay(QDate(2025, 3, 21)));
    EXPECT_EQ(march().expense, 400'000);
    EXPECT_EQ(memo.builds(), 4);

    // The page itself: back and forth, then a change of the document while another period shows.
    page->goPrevious();
    page->goNext();
    EXPECT_EQ(page->figures().expense, 400'000);
    page->goPrevious();
    install(document(1'000'000, 100'000));
    page->goNext();
    const model::statistics::StatsFigures fresh = features::statistics::statisticsFigures(store(), StatsPeriodKind::month, 0);
    EXPECT_EQ(page->figures().expense, 100'000);
    EXPECT_EQ(page->figures().insights, fresh.insights);
    EXPECT_EQ(page->figures().trendPoints, fresh.trendPoints);
    EXPECT_EQ(page->figures().netTitle, fresh.netTitle);
}

// A page made again finds the figures the page before it built while only something else of the
// document changed; a change of the records or of a card builds them afresh.
TEST_F(StatisticsPageTest, APageMadeAfreshFindsTheFiguresThatStillStand)
{
    model::AppData d = document();
    d.creditLines = {testlite::card("visa")};
    open(d);
    const auto builds = [&] { return store().kept().of<model::statistics::StatsFiguresMemo>().builds(); };
    const int built = builds();
    const auto reopen = [&](const model::AppData& next) {
        page.reset();
        open(next);
        return page->figures().expense;
    };
    d.featuredGoalId = QStringLiteral("goal");
    EXPECT_EQ(reopen(d), 250'000);
    EXPECT_EQ(builds(), built);

    d.spendingEntries.append(on("tea", 5'000, "2025-03-12", "foods_groceries"));
    EXPECT_EQ(reopen(d), 255'000);
    EXPECT_EQ(builds(), built + 1);

    d.creditLines[0].productName = QStringLiteral("Visa Gold");
    EXPECT_EQ(reopen(d), 255'000);
    EXPECT_EQ(builds(), built + 2);
    EXPECT_EQ(page->figures().insights,
              features::statistics::statisticsFigures(store(), StatsPeriodKind::month, 0).insights);
}

// A month on the 20th: past today's point the pointer reads today, before day 1 it reads day 1.
TEST_F(StatisticsPageTest, MonthChartHoverAtItsEdgesAndThePin)
{
    open();
    StatsTrendChart* chart = page->chart();
    const QRectF plot = chart->plot()->plotArea();
    ASSERT_FALSE(plot.isEmpty());
    chart->hoverAt(plot.right());
    EXPECT_EQ(chart->hovered(), QStringLiteral("2025-03-20"));
    chart->hoverAt(plot.left() - 4);
    EXPECT_EQ(chart->hovered(), QStringLiteral("2025-03-01"));
    chart->hoverAt((chart->xOfPoint(4) + chart->xOfPoint(5)) / 2);
    EXPECT_EQ(chart->hovered(), QStringLiteral("2025-03-05"));
    EXPECT_EQ(chart->periodText(), QStringLiteral("Mar 5"));

    // Pin day 10, hover day 11 over it, leave: the pin shows again.
    chart->clickAt(chart->xOfPoint(10));
    EXPECT_EQ(chart->pinned(), QStringLiteral("2025-03-10"));
    QMouseEvent move(QEvent::MouseMove, QPointF(chart->xOfPoint(11), plot.center().y()),
                     chart->plot()->mapToGlobal(QPointF(chart->xOfPoint(11), plot.center().y())), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(chart->plot(), &move);
    EXPECT_EQ(chart->activePoint(), 11);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(chart->plot(), &leave);
    EXPECT_FALSE(chart->hovered());
    EXPECT_EQ(chart->activePoint(), 10);
    EXPECT_EQ(chart->periodText(), QStringLiteral("Mar 10"));
    chart->clickAt(chart->xOfPoint(10));
    EXPECT_FALSE(chart->pinned());
    EXPECT_EQ(chart->periodText(), locale::localize(u"mac.statsWholePeriod"));

    // Another period clears both.
    chart->clickAt(chart->xOfPoint(2));
    chart->hoverAt(chart->xOfPoint(3));
    page->goPrevious();
    EXPECT_FALSE(chart->hovered());
    EXPECT_FALSE(chart->pinned());
}

// The chips' amounts roll to a point's figures on screen; they hold the new text at once, and a
// reduced-motion preference changes them without a roll.
TEST_F(StatisticsPageTest, ChipAmountsRollToTheHoveredPoint)
{
    open();
    StatsTrendChart* chart = page->chart();
    const QString whole = chart->expenseChip()->amount();
    for (const bool reduced : {false, true}) {
        ScopedReduceMotion motion(reduced);
        chart->hoverAt(chart->xOfPoint(10));  // the groceries' day
        EXPECT_EQ(chart->expenseChip()->amount(), currency::formatMoney(150'000)) << reduced;
        EXPECT_EQ(chart->expenseChip()->roll()->isRunning(), !reduced) << reduced;
        chart->endHover();
        EXPECT_EQ(chart->expenseChip()->amount(), whole) << reduced;
    }
}

// The quarter's axis counts weeks and says so; a month's counts the days of the month its title
// names, and a year's names its months.
TEST_F(StatisticsPageTest, TheQuarterChartsAxisNamesItsWeeks)
{
    open();
    const struct {
        StatsPeriodKind kind;
        QString unit;
    } cases[] = {{StatsPeriodKind::quarter, locale::localize(u"spending.weeksAxis")},
                 {StatsPeriodKind::month, QString()},
                 {StatsPeriodKind::year, QString()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        page->setKind(c.kind);
        const ui::charts::ChartLayout& layout = page->chart()->plot()->chartLayout();
        EXPECT_EQ(layout.xUnit, c.unit);
        if (!c.unit.isEmpty()) { EXPECT_TRUE(QRectF(page->chart()->plot()->rect()).contains(layout.xUnitRect)); }
    }
}

// A year in March: the slots after March read nothing, and a click there keeps the pin.
TEST_F(StatisticsPageTest, YearChartReadsOnlyDrawnMonths)
{
    open();
    page->setKind(StatsPeriodKind::year);
    StatsTrendChart* chart = page->chart();
    const QRectF plot = chart->plot()->plotArea();
    ASSERT_FALSE(plot.isEmpty());
    chart->clickAt(chart->xOfPoint(3));
    EXPECT_EQ(chart->pinned(), QStringLiteral("2025-03"));
    chart->hoverAt(chart->xOfPoint(2));
    EXPECT_EQ(chart->activePoint(), 2);
    chart->hoverAt(chart->xOfPoint(7));
    EXPECT_FALSE(chart->hovered());
    EXPECT_EQ(chart->activePoint(), 3);
    chart->clickAt(chart->xOfPoint(7));
    EXPECT_EQ(chart->pinned(), QStringLiteral("2025-03"));
    chart->hoverAt(plot.left() + 1);
    EXPECT_EQ(chart->hovered(), QStringLiteral("2025-01"));
    chart->hoverAt(plot.right() - 1);
    EXPECT_FALSE(chart->hovered());
    // The chips read the whole year at rest, the active month otherwise.
    chart->clickAt(chart->xOfPoint(3));
    EXPECT_EQ(chart->periodText(), locale::localize(u"mac.statsWholePeriod"));
}

// The headline drops the period label first, and only then moves the chips under the title.
TEST_F(StatisticsPageTest, NarrowHeadlineDropsThePeriodThenStacksTheChips)
{
    open();
    StatsTrendChart* chart = page->chart();
    const int row = chart->incomeChip()->geometry().right();  // the chips end where the row needs no more
    const int rowEnd = chart->expenseChip()->geometry().right();
    ASSERT_GT(rowEnd, row);
    chart->resize(rowEnd + 400, chart->heightForWidth(rowEnd + 400));
    EXPECT_TRUE(chart->periodTextShown());
    const int chipTop = chart->incomeChip()->y();
    chart->resize(rowEnd + 4, chart->heightForWidth(rowEnd + 4));
    EXPECT_FALSE(chart->periodTextShown());
    EXPECT_EQ(chart->incomeChip()->y(), chipTop);
    chart->resize(rowEnd / 2, chart->heightForWidth(rowEnd / 2));
    EXPECT_FALSE(chart->periodTextShown());
    EXPECT_GT(chart->incomeChip()->y(), chipTop + chart->incomeChip()->height() / 2);
    EXPECT_GT(chart->heightForWidth(rowEnd / 2), chart->heightForWidth(rowEnd + 400));
}

TEST_F(StatisticsPageTest, CardUsageSharesAreWholePercents)
{
    EXPECT_EQ(features::statistics::statsShareText(1, 3), QStringLiteral("33%"));
    EXPECT_EQ(features::statistics::statsShareText(1, 8), QStringLiteral("13%"));
    EXPECT_EQ(features::statistics::statsShareText(0, 0), QStringLiteral("0%"));
    EXPECT_EQ(features::statistics::statsShareText(5, 5), QStringLiteral("100%"));
    EXPECT_EQ(features::statistics::statsShareText(44'805, 44'899), QStringLiteral("99%"));
}

}  // namespace statisticsPageTest

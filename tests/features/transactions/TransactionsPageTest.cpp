// The transactions page as a user drives it: stepping through periods, the period-type and type
// menus, counting a category out and back in, searching, grouping and show-all, deleting a row.

#include "features/FeatureDocuments.h"
#include "interface/CurrentChoices.h"
#include "locale/LanguageStore.h"
#include "features/FeaturesTestSupport.h"

#include "features/transactions/CategoryDonutChart.h"
#include "features/transactions/SpendingHeatmapView.h"
#include "features/transactions/TransactionsHistoryList.h"
#include "features/transactions/TransactionsPage.h"
#include "features/transactions/TransactionsPageParts.h"
#include "model/categories/CategoryStyle.h"
#include "model/document/KeptResultsOwner.h"
#include "model/transactions/TransactionsPageFigures.h"
#include "platform/UserDefaults.h"
#include "ui/controls/CurrencyTiles.h"
#include "ui/controls/FilterChip.h"
#include "ui/controls/GlassCapsuleButton.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/KitButton.h"
#include "ui/controls/PeriodNavigator.h"
#include "ui/controls/SearchCapsule.h"
#include "locale/AppAppearance.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

namespace transactionsPageTest {

using namespace featuretest;
using features::transactions::TransactionsHistoryModel;
using features::transactions::TransactionsPage;
using model::SpendingType;
namespace TP = model::transactions;
using Kind = TP::HistoryItem::Kind;

namespace {

// Builds a manual entry whose createdAt falls at 10:00 UTC on its own date, so entries made for
// one day share the same time. A null description leaves that field as testlite::entry made it.
model::SpendingEntry on(const char* id, double amount, const char* date, const char* category,
                        SpendingType type = SpendingType::expense, const char* description = nullptr)
{
    model::SpendingEntry e = testlite::entry(id, amount, type);
    e.date = QLatin1String(date);
    e.createdAt = QLatin1String(date) + QStringLiteral("T10:00:00Z");
    e.category = QLatin1String(category);
    if (description) e.description = QString::fromUtf8(description);
    return e;
}

// January and March 2025 (no February), a salary in March, and a card coffee in March.
model::AppData document()
{
    // The charge belongs to the card rather than to spendingEntries, so it reaches the page by the
    // other route and shows up in the history under the id card-C-latte.
    model::Transaction coffee = testlite::charge("latte", 30'000, "2025-03-05");
    coffee.description = QStringLiteral("Morning latte");
    model::AppData d = testlite::withCategories({testlite::card("C", model::CreditLineType::creditCard, std::nullopt, {coffee})});
    // March expenses come to 100,000 + 50,000 + 30,000 from the card = 180,000, and January's to
    // 80,000. The salary is income and stays out of both. The tests below spell out these totals
    // and what follows from them, so a changed amount here changes their expectations too.
    d.spendingEntries = {on("rice", 100'000, "2025-03-10", "foods_groceries", SpendingType::expense, "Rice and eggs"),
                         on("bus", 50'000, "2025-03-11", "transportation", SpendingType::expense, "Bus to Bandung"),
                         on("jan", 80'000, "2025-01-15", "foods_groceries"),
                         on("pay", 9'000'000, "2025-03-01", "salary", SpendingType::income)};
    return d;
}

// Holds one page at a time over the store and app model that SheetTest provides. Tests act on the
// page through its own widgets, menus and methods, then read the result from the page, the store
// or the app model.
class TransactionsPageTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        // The page keeps its period type and chart mode in the standard defaults, which outlive a
        // page. Without these removals a test that chose quarters or the heatmap would decide how
        // the next one starts.
        platform::UserDefaults::standard().remove(TP::kPeriodTypeKey);
        platform::UserDefaults::standard().remove(TP::kChartModeKey);
        // With today fixed at 20 March 2025, March is the current period and Q1 the current
        // quarter whenever the tests run. No entry of document() is dated that day, so today's
        // total starts at 0.
        store().setDayClockForTesting(model::calendar::Clock::atDay(QDate(2025, 3, 20)));
    }
    // Installs the document before building the page, so the page starts from those records. On a
    // second call the new page is built before the assignment destroys the old one; a test that
    // needs the old page gone first calls page.reset() itself. The events processed at the end let
    // the shown page settle its layout.
    TransactionsPage* open(const model::AppData& d = document())
    {
        install(d);
        page = std::make_unique<TransactionsPage>(areaContext(), store());
        page->resize(1200, 900);
        page->show();
        QCoreApplication::processEvents();
        return page.get();
    }
    // Reads the item kinds from the page's computed history, while rowIds() reads the list model.
    // Between them the tests cover both what was worked out and what the list is given.
    QList<Kind> kinds() const
    {
        QList<Kind> out;
        for (const auto& item : page->history().items) out.append(item.kind);
        return out;
    }
    // Rows that are not transactions, such as headings, have no entry and are skipped. What is
    // left is the transactions in the order shown.
    QStringList rowIds() const
    {
        QStringList out;
        auto* m = page->historyModel();
        for (int r = 0; r < m->rowCount(); ++r)
            if (const auto* e = m->entry(r)) out.append(e->id());
        return out;
    }
    // Matches the whole text of the action and gives null when there is none, so the texts passed
    // in must follow the menu's wording exactly.
    static QAction* action(QMenu* menu, const QString& text)
    {
        for (QAction* a : menu->actions())
            if (a->text() == text) return a;
        return nullptr;
    }
    // The reference points at an entry the history model holds, so copy it if it is needed after
    // the rows may have changed. An id that is not listed throws, which ends the test as a failure
    // instead of handing back a false row.
    const model::spending::SpendingDisplayEntry& entryWithId(const QString& id) const
    {
        auto* m = page->historyModel();
        for (int r = 0; r < m->rowCount(); ++r)
            if (const auto* e = m->entry(r); e && e->id() == id) return *e;
        throw std::runtime_error("no such row");
    }
    // The page was built over the area context and the store, so it is destroyed before the base
    // class takes down its part.
    void TearDown() override
    {
        page.reset();
        SheetTest::TearDown();
    }
    std::unique_ptr<TransactionsPage> page;
};

}  // namespace

// A page made again finds the figures the page before it added up while nothing they come from
// changed; a change of the records, the excluded categories or the day adds them up afresh.
TEST_F(TransactionsPageTest, APageMadeAfreshFindsTheFiguresThatStillStand)
{
    // One edit to the document with what must follow: addsUp tells whether the second page has to
    // compute again, while total and notCounted are what it must show either way.
    struct Case {
        const char* change;
        std::function<void(model::AppData&)> edit;
        bool addsUp;
        double total;
        QStringList notCounted;
    };
    // Starting from 180,000: the goal touches no figure, the tea adds 5,000, the latte rises from
    // 30,000 to 45,000 and adds 15,000, and leaving out transportation takes away the bus's
    // 50,000.
    const Case cases[] = {
        {"the featured goal", [](model::AppData& d) { d.featuredGoalId = QStringLiteral("goal"); }, false, 180'000, {}},
        {"an entry", [](model::AppData& d) { d.spendingEntries.append(on("tea", 5'000, "2025-03-12", "transportation")); },
         true, 185'000, {}},
        {"a card's charge",
         [](model::AppData& d) {
             // The charge keeps its id, its date and its place as the only one, and just the
             // amount differs. Figures kept by ids or by the number of records would wrongly still
             // stand.
             d.creditLines[0].transactions = model::TransactionList({testlite::charge("latte", 45'000, "2025-03-05")});
         },
         true, 195'000, {}},
        {"the excluded categories",
         [](model::AppData& d) { d.excludedCategories = model::ExcludedCategories{{QStringLiteral("transportation")}, {}}; },
         true, 130'000, {QStringLiteral("transportation")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Each case edits a fresh copy, so the changes do not pile up from one case to the next.
        model::AppData d = document();
        open(d);
        EXPECT_EQ(page->data().figures.total, 180'000);
        // The counter lives with the store's kept results and goes on counting through the whole
        // test, so the difference is compared and not the number itself.
        const int built = store().kept().of<model::transactions::KeptPageFigures>().builds();
        c.edit(d);
        // With the first page gone before the second is made, figures found without a new build
        // can only come from what the store kept.
        page.reset();
        open(d);
        EXPECT_EQ(store().kept().of<model::transactions::KeptPageFigures>().builds(), built + (c.addsUp ? 1 : 0));
        EXPECT_EQ(page->data().figures.total, c.total);
        EXPECT_EQ(page->data().figures.notCounted.categories, c.notCounted);
    }

    // Another day reads today's figure anew.
    model::AppData d = document();
    // Dated a day ahead of the clock: it counts as nothing for today on the 20th and as 7,000 once
    // the clock stands at the 21st.
    d.spendingEntries.append(on("today", 7'000, "2025-03-21", "transportation"));
    store().setDayClockForTesting(model::calendar::Clock::atDay(QDate(2025, 3, 20)));
    open(d);
    EXPECT_EQ(page->data().figures.todayTotal, 0);
    const int built = store().kept().of<model::transactions::KeptPageFigures>().builds();
    // The document stays the same and only the day moves, so the one extra build below is due to
    // the day alone.
    store().setDayClockForTesting(model::calendar::Clock::atDay(QDate(2025, 3, 21)));
    page.reset();
    open(d);
    EXPECT_EQ(store().kept().of<model::transactions::KeptPageFigures>().builds(), built + 1);
    EXPECT_EQ(page->data().figures.todayTotal, 7'000);
}

TEST_F(TransactionsPageTest, StepsThroughListedPeriodsAndBackToCurrent)
{
    open();
    EXPECT_EQ(page->data().periodKey, QStringLiteral("2025-03"));
    // March is both the current period and the newest one listed, so there is nothing to step
    // forward to and no button back.
    EXPECT_FALSE(page->navigator()->canGoForward());
    EXPECT_TRUE(page->backToCurrentButton()->isHidden());

    page->navigator()->previousButton()->click();  // February has no entries: straight to January
    // Here model is the app model object and not the namespace; in front of :: the same name still
    // finds the namespace. The chosen period is kept there, and the page's data follows it.
    EXPECT_EQ(model->spendingPeriod(), QStringLiteral("2025-01"));
    EXPECT_EQ(page->data().periodKey, QStringLiteral("2025-01"));
    EXPECT_TRUE(page->navigator()->canGoForward());
    EXPECT_FALSE(page->backToCurrentButton()->isHidden());
    page->goPrevious();  // the oldest: nothing happens
    EXPECT_EQ(page->data().periodKey, QStringLiteral("2025-01"));
    // The income-and-expense bars of a past month end at that month.
    EXPECT_EQ(page->bars()->bars().last().month, QStringLiteral("2025-01"));

    page->backToCurrentButton()->click();
    // Going back clears the choice instead of storing 2025-03. No choice means the current period.
    EXPECT_FALSE(model->spendingPeriod());
    EXPECT_EQ(page->data().periodKey, QStringLiteral("2025-03"));
}

// Everything a period shows is in place when the switch returns, so the frame after it paints the
// page once: the currency list too, made again for the period's figures.
TEST_F(TransactionsPageTest, APeriodSwitchShowsItsCurrencyListAtOnce)
{
    model::AppData d = document();
    // One dollar entry in each month, so both periods have a currency list and the switch has to
    // replace one with the other.
    for (const auto& [id, date] : {std::pair{"usdMarch", "2025-03-12"}, std::pair{"usdJanuary", "2025-01-16"}}) {
        model::SpendingEntry abroad = on(id, 160'000, date, "foods_groceries");
        abroad.foreignCurrency = QStringLiteral("USD");
        abroad.foreignAmount = 10;
        d.spendingEntries.append(abroad);
    }
    open(d);
    // The list is looked up again on every call, because a period switch makes a new one and a
    // pointer from before it may no longer be the list on show. Hidden lists are passed over, and
    // null means none is visible.
    const auto shownList = [&] {
        ui::CurrencyPartsList* shown = nullptr;
        for (auto* list : page->findChildren<ui::CurrencyPartsList*>())
            if (list->isVisible()) shown = list;
        return shown;
    };
    ASSERT_NE(shownList(), nullptr);
    page->selectPeriod(QStringLiteral("2025-01"));
    // Delivers only the layout requests already posted. A list that waited for a timer or another
    // turn of the event loop would still be missing here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);  // as before a frame
    ui::CurrencyPartsList* january = shownList();
    ASSERT_NE(january, nullptr);
    // A widget can count as visible and still have no size, in which case nothing of it would be
    // painted.
    EXPECT_FALSE(january->geometry().isEmpty());
}

// Two categories whose own colours are alike are drawn in two colours on the donut, the larger in
// its own.
TEST_F(TransactionsPageTest, TheDonutDrawsCategoriesOfOneColourInTwo)
{
    model::AppData d = document();
    // Replaces the manual entries only. The card's charge stays in the document, so the donut may
    // hold more than these two slices.
    d.spendingEntries = {on("rent", 300'000, "2025-03-10", "housing_utilities"),
                         on("phone", 200'000, "2025-03-11", "tech_electronics")};
    open(d);
    auto* donut = page->findChild<features::categories::CategoryDonutChart*>();
    ASSERT_NE(donut, nullptr);
    const auto& slices = donut->slices();
    ASSERT_GE(slices.size(), 2);
    ASSERT_LE(slices.size(), 8);
    // Compares every pair once, so no two slices may share a colour, wherever they lie on the
    // ring.
    for (qsizetype i = 0; i < slices.size(); ++i)
        for (qsizetype j = i + 1; j < slices.size(); ++j)
            EXPECT_NE(slices[i].color, slices[j].color) << slices[i].id.toStdString() << " " << slices[j].id.toStdString();
    for (const auto& slice : slices)
        if (slice.id == QLatin1String("housing_utilities")) {
            // Rent is the larger of the two at 300,000 against 200,000, so it must keep the colour
            // its category has under the looks now in use.
            const auto own = model::categories::categoryColor(slice.id, app::currentCategoryLooks());
            EXPECT_EQ(slice.color.light, QColor(own.light));
        }
}

TEST_F(TransactionsPageTest, PeriodTypeMenuIsExclusiveAndStored)
{
    // The raw value is quarter in lower case, as the check further down shows. A stored text that
    // matches no period type falls back to months.
    platform::UserDefaults::standard().setString(TP::kPeriodTypeKey, QStringLiteral("Quarter"));  // not a raw value
    open();
    EXPECT_EQ(page->periodType(), TP::TxPeriodType::month);
    // Moves away from the starting state in two ways, an older period and a lifted day limit, so
    // that a reset caused by picking Month again would show.
    page->selectPeriod(QStringLiteral("2025-01"));
    page->showAllDays();

    // The month, already chosen, picked again: nothing changes, and it stays ticked.
    QAction* month = action(page->periodMenu(), QStringLiteral("Month"));
    ASSERT_TRUE(month);
    month->trigger();
    // Triggering a checkable action on its own would untick it; it stays ticked only when the menu
    // treats its choices as exclusive.
    EXPECT_TRUE(month->isChecked());
    EXPECT_EQ(page->dayLimit(), TP::kNoDayLimit);
    EXPECT_EQ(page->data().periodKey, QStringLiteral("2025-01"));

    // A real change of type stores the raw value, lets go of the chosen month and puts the day
    // limit back.
    action(page->periodMenu(), QStringLiteral("Quarter"))->trigger();
    EXPECT_EQ(platform::UserDefaults::standard().stringValue(TP::kPeriodTypeKey), QStringLiteral("quarter"));
    EXPECT_EQ(page->data().periodKey, QStringLiteral("2025-Q1"));  // the current quarter
    EXPECT_EQ(page->dayLimit(), TP::kDayLimit);
    EXPECT_EQ(page->navigator()->title(), QStringLiteral("Q1 2025"));
}

// Unlike a change of period type, a change between expense and income leaves the period and the
// lifted day limit alone. Only the picked category is dropped.
TEST_F(TransactionsPageTest, TypeSwitchKeepsPeriodAndLimitClearsSelections)
{
    open();
    page->selectPeriod(QStringLiteral("2025-01"));
    page->showAllDays();
    page->selectCategory(QStringLiteral("foods_groceries"));
    action(page->typeMenu(), QStringLiteral("Expense"))->trigger();  // already chosen: nothing
    EXPECT_EQ(page->selectedCategory(), QStringLiteral("foods_groceries"));

    action(page->typeMenu(), QStringLiteral("Income"))->trigger();
    EXPECT_EQ(page->type(), SpendingType::income);
    EXPECT_EQ(page->data().periodKey, QStringLiteral("2025-01"));
    EXPECT_EQ(page->dayLimit(), TP::kNoDayLimit);
    EXPECT_FALSE(page->selectedCategory());
}

// Follows one category out and back in: the row's menu writes the exclusion to the store, the
// figures, donut, notice and filter dot follow, and the notice's button undoes it all.
TEST_F(TransactionsPageTest, ExcludingACategoryFromARowAndCountingItAgain)
{
    open();
    EXPECT_EQ(page->data().figures.total, 180'000);
    EXPECT_FALSE(page->filterDotShown());
    EXPECT_TRUE(page->notice()->isHidden());

    // Made without a parent, so the test owns the menu and has to delete it.
    std::unique_ptr<QMenu> menu(page->rowMenu(entryWithId(QStringLiteral("bus")), nullptr));
    // Actions are found by object name, which does not depend on the wording. The text is checked
    // separately for the category's shown name.
    QAction* dontCount = menu->findChild<QAction*>(QStringLiteral("count"));
    ASSERT_TRUE(dontCount);
    EXPECT_TRUE(dontCount->text().contains(QStringLiteral("Transport")));
    dontCount->trigger();
    // The new exclusion does not have to reach the figures within the click, so the test waits for
    // the total: 180,000 less the bus's 50,000.
    ASSERT_TRUE(eventually([&] { return page->data().figures.total == 130'000; }));

    const auto& excluded = store().state()->excludedCategories;
    ASSERT_TRUE(excluded);
    // Exclusions are kept by type, so this one lands in the expense list under the category's id,
    // not its shown name.
    EXPECT_EQ(excluded->expense, QStringList{QStringLiteral("transportation")});
    QStringList slices;
    for (const auto& s : page->donut()->slices()) slices.append(s.id);
    EXPECT_FALSE(slices.contains(QStringLiteral("transportation")));
    EXPECT_FALSE(page->notice()->isHidden());
    EXPECT_EQ(page->notice()->title(), QStringLiteral("Transport not counted"));
    EXPECT_TRUE(page->filterDotShown());
    EXPECT_TRUE(rowIds().contains(QStringLiteral("bus")));  // still listed

    // In category groups it stays listed, marked as not counted and out of the scale.
    page->setGrouping(model::HistoryGrouping::category);
    const auto& groups = page->history().categories.groups;
    // Rice and the card's latte make up the food group and the bus the other. Only food is
    // counted, so its share is 130,000 of 130,000, which is the 1.0 expected as the largest share.
    ASSERT_EQ(groups.size(), 2);
    EXPECT_FALSE(page->historyModel()->isCounted(SpendingType::expense, QStringLiteral("transportation")));
    EXPECT_DOUBLE_EQ(page->history().categories.maxShare, 1.0);  // food is all of the counted total

    page->notice()->countAgainButton()->click();
    ASSERT_TRUE(eventually([&] { return page->data().figures.total == 180'000; }));
    EXPECT_TRUE(page->notice()->isHidden());
    EXPECT_FALSE(page->filterDotShown());
}

TEST_F(TransactionsPageTest, SearchNarrowsTheHistoryAndShowsItsEmptyText)
{
    open();
    // Newest day first: 11, 10 and 5 March. The salary is income and the January entry belongs to
    // another period, so neither is listed.
    EXPECT_EQ(rowIds(), (QStringList{QStringLiteral("bus"), QStringLiteral("rice"), QStringLiteral("card-C-latte")}));
    // Found in the description "Bus to Bandung", so case makes no difference. The rows are read
    // straight after the text is set, with no wait.
    page->searchField()->setText(QStringLiteral("BANDUNG"));
    EXPECT_EQ(rowIds(), QStringList{QStringLiteral("bus")});
    page->searchField()->setText(QStringLiteral("bank"));  // the card's name
    EXPECT_EQ(rowIds(), QStringList{QStringLiteral("card-C-latte")});
    page->searchField()->setText(QStringLiteral("nothing like it"));
    // A search without a match leaves one item of kind empty, not an empty list; that item is what
    // carries the text on the page.
    EXPECT_EQ(kinds(), QList<Kind>{Kind::empty});
    EXPECT_EQ(page->historyModel()->context().emptyText, QStringLiteral("No transactions"));
    page->searchField()->setText(QStringLiteral("   "));
    EXPECT_EQ(rowIds().size(), 3);
    // Blanks alone filter nothing, yet they can be cleared.
    ASSERT_FALSE(page->searchCapsule()->clearButton()->isHidden());
    page->searchCapsule()->clearButton()->click();
    EXPECT_TRUE(page->searchField()->text().isEmpty());
    EXPECT_TRUE(page->searchCapsule()->clearButton()->isHidden());
}

TEST_F(TransactionsPageTest, SearchFieldTakesTheInksOfAnAppearanceChangedWhileOpen)
{
    open();
    // The appearance store is shared by the whole process. The guard puts light back however the
    // test ends, so later tests do not run in dark.
    const auto restore = qScopeGuard([] { locale::AppAppearanceStore::shared().setAppearance(locale::AppAppearance::light); });
    // Dark comes first so that light, too, is reached by a change while the same page and field
    // stay open.
    for (const auto appearance : {locale::AppAppearance::dark, locale::AppAppearance::light}) {
        locale::AppAppearanceStore::shared().setAppearance(appearance);
        const ui::Scheme scheme = appearance == locale::AppAppearance::dark ? ui::Scheme::dark : ui::Scheme::light;
        const QPalette inks = page->searchField()->palette();
        EXPECT_EQ(inks.color(QPalette::Text), ui::DesignTokens::inkPrimary().resolve(scheme));
        EXPECT_EQ(inks.color(QPalette::PlaceholderText), ui::DesignTokens::inkTertiary().resolve(scheme));
    }
}

TEST_F(TransactionsPageTest, FilterChipsShowTheirSelectionAndClearOnlyTheirOwn)
{
    open();
    page->setChartMode(TP::kChartHeatmap);
    // The second argument is the month the heatmap's window ends at, not the month of the picked
    // day.
    page->selectHeatmapDay(QStringLiteral("2025-03-10"), QStringLiteral("2025-03"));
    page->selectCategory(QStringLiteral("foods_groceries"));
    ASSERT_FALSE(page->chipRow()->isHidden());
    auto* day = page->dayChip();
    auto* category = page->categoryChip();
    ASSERT_FALSE(day->isHidden());
    ASSERT_FALSE(category->isHidden());
    EXPECT_LT(day->x(), category->x());  // the day first
    EXPECT_EQ(category->title(), QStringLiteral("Only Foods"));
    // The day in the accent, the category in its own colour.
    EXPECT_FALSE(day->tint());
    // The expected tint is worked out with the same language and category looks the app uses, and
    // both its light and its dark half must match.
    const model::categories::AdaptiveHex groceries = model::categories::categoryStyle(SpendingType::expense, QStringLiteral("foods_groceries"), pennrook::locale::LanguageStore::shared().language(), pennrook::app::currentCategoryLooks()).color;
    ASSERT_TRUE(category->tint());
    EXPECT_TRUE(*category->tint() == ui::adaptiveHexColor(groceries.light, groceries.dark));

    category->click();
    EXPECT_FALSE(page->selectedCategory());
    EXPECT_EQ(page->selectedDay(), QStringLiteral("2025-03-10"));
    // Each chip hides with its own selection. The row around them goes only when neither is left.
    EXPECT_TRUE(category->isHidden());
    day->click();
    EXPECT_FALSE(page->selectedDay());
    EXPECT_TRUE(page->chipRow()->isHidden());
}

// Signed amounts keep their sign before the figure in right-to-left surroundings: each row's text
// sits between a left-to-right isolate and its end, for card and manual rows of both kinds.
// The names outside the ring are drawn whole, whatever the window's width and wherever a name
// lands: the ring's reach fits in the chart tile, its padding included.
TEST_F(TransactionsPageTest, TheDonutsNamesAreDrawnWhole)
{
    const char* categories[] = {"foods_groceries", "housing_utilities", "subscriptions", "transportation",
                                "fashion_clothes", "social_family", "healthcare_insurance", "internet_data"};
    // Starts the list at its first, fourth and seventh category, so names of different lengths
    // take the large slice and the places around it.
    for (int first = 0; first < 8; first += 3) {
        model::AppData d = testlite::withCategories({});
        for (int i = 0; i < 8; ++i) {
            const char* category = categories[(first + i) % 8];
            // The amounts are 3,600,000 and then 800,000 down to 200,000 in steps of 100,000,
            // 7,100,000 in all. The first slice takes about half the ring and the other seven
            // crowd into the rest, where their names have the least room.
            d.spendingEntries.append(on(category, 100'000.0 * (9 - i) * (i == 0 ? 4 : 1), "2025-03-10", category));
        }
        open(d);
        for (const int width : {760, 900, 1040, 1200, 1500}) {
            page->resize(width, 900);
            for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();  // the diameter follows the tile's width
            const auto* donut = page->donut();
            ASSERT_TRUE(donut->isVisible());
            const QList<QRectF> pills = donut->pillRects();
            // Makes sure there are names to check; with an empty list the loop below would pass
            // without testing anything.
            EXPECT_GE(pills.size(), 5) << width;
            // The pills are in the donut's own coordinates, so they are compared with its rect()
            // and not with its geometry in the page.
            for (const QRectF& pill : pills)
                EXPECT_TRUE(QRectF(donut->rect()).contains(pill))
                    << "width " << width << ": pill " << pill.x() << "," << pill.y() << " " << pill.width() << "x"
                    << pill.height() << " in " << donut->width() << "x" << donut->height();
        }
    }
}

TEST_F(TransactionsPageTest, SignedAmountsAreIsolatedForRightToLeftText)
{
    open();
    page->setLayoutDirection(Qt::RightToLeft);
    // U+2066 opens a left-to-right isolate and U+2069 closes it. They are invisible, but keep the
    // text between them in left-to-right order whatever surrounds it.
    const QChar isolate(0x2066), popIsolate(0x2069);
    // Expenses bring both manual rows and the card's charge, income the salary, so each sign is
    // met.
    for (const SpendingType type : {SpendingType::expense, SpendingType::income}) {
        page->setType(type);
        auto* m = page->historyModel();
        int rows = 0;
        for (int r = 0; r < m->rowCount(); ++r) {
            const model::spending::SpendingDisplayEntry* e = m->entry(r);
            if (!e) continue;
            ++rows;
            const QString amount = features::transactions::historyRowTexts(*e, false, m->context()).amount;
            // The minus is the plain hyphen character, not the longer typographic minus sign.
            const QChar sign = type == SpendingType::income ? u'+' : u'-';
            EXPECT_TRUE(amount.startsWith(QString(isolate) + sign)) << qPrintable(amount);
            EXPECT_TRUE(amount.endsWith(popIsolate)) << qPrintable(amount);
            // A second isolate would mean the amount had been wrapped twice on its way to the row.
            EXPECT_EQ(amount.count(isolate), 1);
        }
        EXPECT_GT(rows, 0);
    }
}

TEST_F(TransactionsPageTest, HistoryMenuGroupsAndOpensCategories)
{
    open();
    EXPECT_EQ(page->historyMenuButton()->title(), QStringLiteral("Date \u00B7 Newest"));
    QAction* date = action(page->historyMenu(), QStringLiteral("Date"));
    ASSERT_TRUE(date);
    date->trigger();  // the current choice: nothing changes
    EXPECT_TRUE(date->isChecked());
    EXPECT_EQ(page->grouping(), model::HistoryGrouping::byDate);

    action(page->historyMenu(), QStringLiteral("Category"))->trigger();
    EXPECT_EQ(page->grouping(), model::HistoryGrouping::category);
    EXPECT_EQ(kinds(), (QList<Kind>{Kind::categoryHeader, Kind::categoryHeader}));  // closed groups, no rows
    // Opening food adds its two rows, rice and the latte, right under its header, while the other
    // group stays closed.
    page->toggleCategoryGroup(QStringLiteral("foods_groceries"));
    EXPECT_EQ(kinds(), (QList<Kind>{Kind::categoryHeader, Kind::categoryRow, Kind::categoryRow, Kind::categoryHeader}));

    // A donut pick opens its group; the first header tap closes it and clears the pick.
    page->toggleCategoryGroup(QStringLiteral("foods_groceries"));
    page->selectCategory(QStringLiteral("transportation"));
    EXPECT_EQ(kinds(), (QList<Kind>{Kind::categoryHeader, Kind::categoryRow}));
    EXPECT_FALSE(page->chipRow()->isHidden());
    page->toggleCategoryGroup(QStringLiteral("transportation"));
    EXPECT_FALSE(page->selectedCategory());
    EXPECT_TRUE(page->chipRow()->isHidden());

    // Tapping an expense group's tile asks for the category's budget sheet.
    int header = -1;
    for (int r = 0; r < page->historyModel()->rowCount(); ++r)
        if (page->historyModel()->kind(r) == Kind::categoryHeader) header = r;
    // The flag tells a tap on the tile from one on the rest of the row. Sending the signal
    // directly avoids depending on where the tile is drawn.
    Q_EMIT page->historyView()->itemClicked(header, true);
    ASSERT_TRUE(model->sheet());
    EXPECT_EQ(model->sheet()->kind, app::SheetRoute::Kind::budgetCategory);
}

TEST_F(TransactionsPageTest, ShowAllLiftsTheDayLimitUntilAnotherPeriod)
{
    model::AppData d = document();
    // Every day from the 1st to the 28th of both months gets an entry. The day is padded to two
    // digits in the date, which needs the form 2025-02-01, but not in the id, which only has to be
    // unique. The temporary strings last until on() has copied them.
    for (int day = 1; day <= 28; ++day)
        for (const char* month : {"2025-02-", "2025-03-"})
            d.spendingEntries.append(on(qPrintable(QStringLiteral("x%1%2").arg(QLatin1String(month)).arg(day)), 1'000,
                                        qPrintable(QLatin1String(month) + QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0'))),
                                        "foods_groceries"));
    open(d);
    page->choosePeriodType(TP::TxPeriodType::quarter);
    // 28 days in February, 28 in March and 15 January. The other March expenses fall on days that
    // already have an entry and add no group.
    EXPECT_EQ(page->history().dayGroupCount(), 28 + 28 + 1);
    EXPECT_EQ(kinds().count(Kind::dayHeading), 31);
    EXPECT_EQ(kinds().last(), Kind::showAllDays);
    // The item that lifts the limit comes last, after the 31 day headings shown under it.
    Q_EMIT page->historyView()->itemClicked(int(kinds().size()) - 1, false);
    EXPECT_EQ(kinds().count(Kind::dayHeading), 57);
    // This is the quarter already on show, yet choosing it still brings the day limit back.
    page->selectPeriod(QStringLiteral("2025-Q1"));
    EXPECT_EQ(kinds().count(Kind::dayHeading), 31);
}

TEST_F(TransactionsPageTest, DeletingAPartnersRowGoesThroughTheSameOperation)
{
    // A partner's record offers every action; whether the household lets this account change it is
    // for the sync to decide, and a refusal shows as the page's save error.
    model::AppData d = document();
    // Entry 0 is the rice, which now belongs to another account.
    d.spendingEntries[0].ownerAccountId = 77;
    open(d);
    // A copy, not the reference entryWithId() returns, because the row is about to be deleted from
    // the model.
    const model::spending::SpendingDisplayEntry rice = entryWithId(QStringLiteral("rice"));
    std::unique_ptr<QMenu> menu(page->rowMenu(rice, nullptr));
    QStringList names;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) names.append(a->objectName());
    EXPECT_EQ(names, (QStringList{QStringLiteral("open"), QStringLiteral("edit"), QStringLiteral("count"),
                                  QStringLiteral("delete")}));

    // Choosing delete only sets up the question. The record stays in the store until
    // confirmDeletion() is called, and the pending question is cleared with it.
    menu->findChild<QAction*>(QStringLiteral("delete"))->trigger();
    ASSERT_TRUE(page->confirmDelete());
    EXPECT_TRUE(std::any_of(store().state()->spendingEntries.cbegin(), store().state()->spendingEntries.cend(),
                            [](const auto& e) { return e.id == QStringLiteral("rice"); }));  // nothing yet
    page->confirmDeletion();
    ASSERT_TRUE(eventually([&] { return !rowIds().contains(QStringLiteral("rice")); }));
    EXPECT_FALSE(page->confirmDelete());

    // Sets the error on the store directly, as a refused save would, and the label has to show it
    // without the page being made again.
    store().setSaveError(QStringLiteral("Your partner's records can't be changed from here."));
    EXPECT_FALSE(page->saveErrorLabel()->isHidden());
    EXPECT_EQ(page->saveErrorLabel()->text(), QStringLiteral("Your partner's records can't be changed from here."));
}

TEST_F(TransactionsPageTest, SummaryComparesWithTheOlderListedPeriod)
{
    // February has no entries, so March is compared with January: (180,000 - 80,000) / 80,000 =
    // 1.25.
    open();
    // March expenses 180,000 against January 80,000: up 125 %, bad for expenses.
    EXPECT_EQ(page->summary()->change().text, QStringLiteral("125.0%"));
    EXPECT_TRUE(page->summary()->change().bad);
    page->selectPeriod(QStringLiteral("2025-01"));
    // January is the oldest period listed, so there is nothing before it to compare with.
    EXPECT_TRUE(page->summary()->change().noComparison);
    // Today's figure is always today's: nothing on 20 March.
    EXPECT_EQ(page->data().figures.todayTotal, 0);
}

TEST_F(TransactionsPageTest, HeatmapPicksADayAndPinsTheWindow)
{
    open();
    page->setChartMode(TP::kChartHeatmap);
    EXPECT_EQ(platform::UserDefaults::standard().stringValue(TP::kChartModeKey), TP::kChartHeatmap);
    EXPECT_FALSE(page->heatmap()->isHidden());
    // The day lies in January while the window ends in March. The pick moves the period to
    // January, but the window keeps its end, so the heatmap does not shift under the user.
    page->selectHeatmapDay(QStringLiteral("2025-01-15"), QStringLiteral("2025-03"));
    EXPECT_EQ(model->spendingPeriod(), QStringLiteral("2025-01"));
    EXPECT_EQ(page->selectedDay(), QStringLiteral("2025-01-15"));
    EXPECT_EQ(page->data().heatmapEnd, QStringLiteral("2025-03"));
    EXPECT_EQ(rowIds(), QStringList{QStringLiteral("jan")});
    page->selectHeatmapDay(QStringLiteral("2025-01-15"), QStringLiteral("2025-03"));  // again: cleared
    EXPECT_FALSE(page->selectedDay());
    // Picking a month chooses the period in the same way and pins the window's end as well.
    page->selectHeatmapMonth(QStringLiteral("2025-03"), QStringLiteral("2025-03"));
    EXPECT_EQ(page->data().periodKey, QStringLiteral("2025-03"));
    EXPECT_EQ(page->heatmapEnd(), QStringLiteral("2025-03"));
}

}  // namespace transactionsPageTest

// The net worth page as a user sees and drives it: an account without records, the header of the
// chosen month or year with its change, the sections and their show-all button, the note when the
// card debt in the total differs from its lines, the trend's click and the period controls.

#include "features/FeatureDocuments.h"
#include "features/FeaturesTestSupport.h"

#include "currency/FxContext.h"
#include "currency/MoneyText.h"
#include "features/networth/NetWorthPage.h"
#include "features/networth/NetWorthSectionCard.h"
#include "features/networth/NetWorthTrendChart.h"
#include "model/assets/KeptNetWorthParts.h"
#include "model/document/KeptResultsOwner.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/KitButton.h"
#include "ui/controls/PeriodNavigator.h"
#include "ui/page/HistoryPeriodControls.h"

#include <QtTest/QTest>
#include <QtWidgets/QMenu>

namespace netWorthPageTest {

using namespace pennrook;
using features::networth::NetWorthPage;
using features::networth::NetWorthSectionCard;
using model::assets::HistoryPeriod;
using Classification = NetWorthPage::Classification;

// The day the store's clock is set to. Expected keys hang on it: March 2025 is the live period
// "2025-03", so moving this date changes the keys, the point counts and the comparisons below.
const QDate kNetWorthToday(2025, 3, 10);

// The id doubles as the name, so the labels a section shows can be compared with the ids given
// here. The category decides the section: cash, savings and stock land in liquid, property,
// vehicle and gold in non-liquid.
model::Asset holding(const char* id, const char* category, double value)
{
    model::Asset a;
    a.id = QLatin1String(id);
    a.name = QLatin1String(id);
    a.category = QLatin1String(category);
    a.value = value;
    return a;
}

// One savings holding of 1,500,000 gives the live figure for the current month; past periods take
// theirs from `history`.
model::AppData withHistory(QList<model::NetWorthSnapshot> history)
{
    model::AppData d;
    d.assets = {holding("savings", "savings", 1'500'000)};
    d.netWorthHistory = std::move(history);
    return d;
}

// Owns one page at a time over the base fixture's store. A test calls open(), or builds the page
// itself, before it uses section() or `page`, which is null until then.
class NetWorthPageTest : public featuretest::SheetTest {
protected:
    void SetUp() override
    {
        featuretest::SheetTest::SetUp();
        // Set before a page exists, so that the page's first reading of the current month is
        // already March 2025.
        store().setDayClockForTesting(model::calendar::Clock::atDay(kNetWorthToday));
    }
    void TearDown() override
    {
        // The page was built on `*model` and store(), so it goes first, while the base fixture has
        // not yet torn anything down.
        page.reset();
        featuretest::SheetTest::TearDown();
    }
    NetWorthPage* open(const model::AppData& d)
    {
        // The document goes in before the page is made, so the page's first build already reads
        // it.
        install(d);
        // The new page is constructed before the assignment destroys an old one. A test that opens
        // twice therefore calls page.reset() first, or two pages would exist together for a
        // moment. `*model` is an object, while `model::` still finds the namespace, since lookup
        // before `::` passes over variables.
        page = std::make_unique<NetWorthPage>(*model, *model, store());
        page->resize(1200, 1000);
        page->show();
        // Delivers the events that showing and resizing have queued, so that tests read the page
        // after its layout.
        QCoreApplication::processEvents();
        return page.get();
    }
    NetWorthSectionCard* section(Classification c) const { return page->section(c); }
    std::unique_ptr<NetWorthPage> page;
};

TEST_F(NetWorthPageTest, AnAccountWithoutRecordsShowsItsEmptySectionsAndNoTrend)
{
    open(model::AppData{});
    EXPECT_EQ(page->figureText(), currency::formatMoney(0));
    EXPECT_EQ(page->changeText(), QString());
    EXPECT_EQ(page->sinceText(), QString());
    EXPECT_TRUE(page->chart()->isHidden());
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("netWorthNotEnoughHistory"))->isHidden());
    // An empty liabilities section must not count as negative: a total of zero gets no minus.
    for (const Classification c : {Classification::liquid, Classification::nonLiquid, Classification::liabilities}) {
        EXPECT_TRUE(section(c)->shownLabels().isEmpty());
        EXPECT_TRUE(section(c)->showAllButton()->isHidden());
        EXPECT_FALSE(section(c)->totalIsNegative());
    }
    // The current month is offered even with no snapshot at all, so the controls have a key to
    // stand on.
    EXPECT_EQ(page->controls()->keys(), QStringList{QStringLiteral("2025-03")});
}

TEST_F(NetWorthPageTest, WithoutADocumentOnlyTheControlsShow)
{
    store().replaceState(std::nullopt);
    // Built by hand, because open() would install a document first.
    page = std::make_unique<NetWorthPage>(*model, *model, store());
    // The page is never shown here, yet isHidden() is still telling: it does not turn true for a
    // child merely because its parent is not visible, so the body must have been hidden itself.
    EXPECT_TRUE(page->body()->isHidden());
    EXPECT_EQ(page->controls()->activeKey(), QStringLiteral("2025-03"));
}

TEST_F(NetWorthPageTest, SectionsShowThreeLinesUntilOpened)
{
    model::AppData d;
    // Four liquid holdings and three non-liquid ones stand on either side of the limit of three
    // lines.
    d.assets = {holding("a", "cash", 4), holding("b", "cash", 3), holding("c", "savings", 2), holding("d", "stock", 1),
                holding("house", "property", 900), holding("car", "vehicle", 300), holding("gold", "gold", 100)};
    d.mortgages = {model::Mortgage{}};
    d.mortgages[0].id = QStringLiteral("home");
    d.mortgages[0].propertyName = QStringLiteral("Home");
    d.mortgages[0].remainingBalance = 500;
    open(d);

    // Four lines: three and the button with the whole count; three lines: no button.
    EXPECT_EQ(section(Classification::liquid)->shownLabels(), (QStringList{"a", "b", "c"}));
    EXPECT_FALSE(section(Classification::liquid)->showAllButton()->isHidden());
    EXPECT_EQ(section(Classification::liquid)->showAllButton()->label(), QStringLiteral("Show all (4)"));
    EXPECT_EQ(section(Classification::nonLiquid)->shownLabels(), (QStringList{"house", "car", "gold"}));
    EXPECT_TRUE(section(Classification::nonLiquid)->showAllButton()->isHidden());

    // Opening and closing is followed through both the page's own isExpanded() and the labels, and
    // the button is asked for again each time instead of being kept across a rebuild.
    section(Classification::liquid)->showAllButton()->click();
    EXPECT_TRUE(page->isExpanded(Classification::liquid));
    EXPECT_EQ(section(Classification::liquid)->shownLabels(), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(section(Classification::liquid)->showAllButton()->label(), QStringLiteral("Show less"));
    section(Classification::liquid)->showAllButton()->click();
    EXPECT_EQ(section(Classification::liquid)->shownLabels().size(), 3);

    // Liabilities are shown as a negative total, in red.
    EXPECT_TRUE(section(Classification::liabilities)->totalIsNegative());
    EXPECT_TRUE(section(Classification::liabilities)->totalText().contains(QStringLiteral("-") + currency::formatMoney(500)));
    // The one mortgage of 500 is both the only line and the whole total, so there is no difference
    // to note.
    EXPECT_EQ(section(Classification::liabilities)->noteText(), QString());
}

TEST_F(NetWorthPageTest, TheLiabilitiesSectionSaysWhatItsLinesLeaveOut)
{
    // Two cards that arrived with one id: the total counts each card's own debt, while both lines
    // show the figure kept under that id.
    model::AppData d;
    // The total is 100,000 + 300,000 = 400,000. Whichever figure is kept under "twin", two equal
    // lines miss it by the same amount: 2 × 100,000 = 200,000 or 2 × 300,000 = 600,000. The amount
    // in the note therefore cannot tell the direction, which is why the word "less" is checked as
    // well.
    d.creditLines = {testlite::card("twin", model::CreditLineType::creditCard, std::nullopt, {testlite::charge("a", 100'000)}),
                     testlite::card("twin", model::CreditLineType::creditCard, std::nullopt, {testlite::charge("b", 300'000)})};
    open(d);
    EXPECT_TRUE(section(Classification::liabilities)->totalText().contains(currency::formatMoney(400'000)));
    const QString note = section(Classification::liabilities)->noteText();
    EXPECT_TRUE(note.contains(currency::formatMoney(200'000))) << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("less"))) << note.toStdString();

    // When the lines add up, there is nothing to say.
    d.creditLines[1].id = QStringLiteral("other");
    // With separate ids the lines show 100,000 and 300,000, which make the total of 400,000. The
    // state is replaced under the open page, so this also needs the page to follow the store
    // without being made again.
    store().replaceState(d);
    EXPECT_EQ(section(Classification::liabilities)->noteText(), QString());
}

TEST_F(NetWorthPageTest, TheHeaderFollowsTheChosenPeriod)
{
    // The last two snapshots fall in the same month but carry different owners, so they add up
    // instead of one replacing the other: February is 1,000,000 + 300,000 = 1,300,000.
    open(withHistory({{"2024-12-31", 1'000'000, std::nullopt}, {"2025-01-31", 1'200'000, std::nullopt},
                      {"2025-02-28", 1'000'000, std::nullopt}, {"2025-02-20", 300'000, 5}}));
    // This month: the live figure against February (both owners).
    EXPECT_EQ(page->figureText(), currency::formatMoney(1'500'000));
    // From 1,300,000 to 1,500,000 is +200,000, and 200,000 / 1,300,000 = 0.1538, shown as 15.4%.
    EXPECT_EQ(page->changeText(), QStringLiteral("15.4%"));
    EXPECT_TRUE(page->sinceText().contains(QStringLiteral("+") + currency::formatMoney(200'000)));
    EXPECT_TRUE(page->sinceText().contains(QStringLiteral("Feb 2025")));

    page->select(QStringLiteral("2025-01"));
    EXPECT_EQ(page->figureText(), currency::formatMoney(1'200'000));
    EXPECT_TRUE(page->sinceText().contains(QStringLiteral("Dec 2024")));
    page->select(QStringLiteral("2024-12"));  // the first point: nothing to compare with
    EXPECT_EQ(page->changeText(), QString());
    EXPECT_EQ(page->sinceText(), QString());

    // A year remembers its own choice; back by month, the month chosen before.
    page->setPeriod(HistoryPeriod::yearly);
    // The year opens at the current one although the month just chosen was in 2024: the first
    // yearly choice is not taken from the month.
    EXPECT_EQ(page->activeKey(), QStringLiteral("2025"));
    EXPECT_TRUE(page->sinceText().contains(QStringLiteral("2024")));
    page->select(QStringLiteral("2024"));
    page->setPeriod(HistoryPeriod::monthly);
    // Choosing the year 2024 has not touched the monthly choice, nor does the return to months
    // touch the yearly one checked next.
    EXPECT_EQ(page->activeKey(), QStringLiteral("2024-12"));
    page->setPeriod(HistoryPeriod::yearly);
    EXPECT_EQ(page->activeKey(), QStringLiteral("2024"));
}

TEST_F(NetWorthPageTest, AClickOnTheTrendChoosesTheNearestPeriod)
{
    QList<model::NetWorthSnapshot> history;
    // Month m is worth m × 100,000, so a figure tells which month it came from. The padding to two
    // digits keeps the dates in the form "2024-01-15".
    for (int m = 1; m <= 12; ++m)
        history.append({QStringLiteral("2024-%1-15").arg(m, 2, 10, QChar(u'0')), double(m) * 100'000, std::nullopt});
    open(withHistory(history));
    auto* chart = page->chart();
    ASSERT_FALSE(chart->isHidden());
    // Twelve recorded months and the live March 2025 make 13 points; January and February 2025
    // have no snapshot and get no point.
    ASSERT_EQ(chart->points().size(), 13);
    EXPECT_EQ(chart->geometry().labelIndices, (QList<int>{0, 2, 4, 6, 8, 10, 12}));
    EXPECT_EQ(chart->geometry().highlighted, 12);  // this month

    // Exactly halfway between two points, the later one wins: index 3 is April and index 4 is May,
    // so "2024-05" is chosen with its 500,000.
    chart->clickAt((chart->xOfIndex(3) + chart->xOfIndex(4)) / 2);
    EXPECT_EQ(page->activeKey(), QStringLiteral("2024-05"));
    EXPECT_EQ(chart->geometry().highlighted, 4);
    EXPECT_EQ(page->figureText(), currency::formatMoney(500'000));
    EXPECT_TRUE(chart->readoutText().startsWith(QStringLiteral("May \u00B7 ")));
    // Outside the points nothing changes.
    chart->clickAt(chart->xOfIndex(0) - (chart->xOfIndex(1) - chart->xOfIndex(0)));
    // The click lay one whole step left of the first point, and it neither snapped to January nor
    // cleared the choice.
    EXPECT_EQ(page->activeKey(), QStringLiteral("2024-05"));
}

TEST_F(NetWorthPageTest, PeriodControlsStepWithinTheirKeys)
{
    open(withHistory({{"2025-01-31", 1, std::nullopt}, {"2025-02-28", 2, std::nullopt}}));
    ui::HistoryPeriodControls* controls = page->controls();
    // Keys run from newest to oldest, so going back moves towards the end of the list and going
    // forward towards its start.
    EXPECT_EQ(controls->keys(), (QStringList{"2025-03", "2025-02", "2025-01"}));
    // Newest: only back.
    EXPECT_FALSE(controls->navigator()->nextButton()->isEnabled());
    EXPECT_TRUE(controls->navigator()->previousButton()->isEnabled());
    // Two steps lead from 2025-03 over 2025-02 to 2025-01. Each click acts on the key the page has
    // passed back to the controls after the one before.
    controls->navigator()->previousButton()->click();
    controls->navigator()->previousButton()->click();
    EXPECT_EQ(page->activeKey(), QStringLiteral("2025-01"));
    // Oldest: only forward.
    EXPECT_FALSE(controls->navigator()->previousButton()->isEnabled());
    EXPECT_TRUE(controls->navigator()->nextButton()->isEnabled());
    controls->navigator()->nextButton()->click();
    EXPECT_EQ(page->activeKey(), QStringLiteral("2025-02"));

    // The key menu lists every key as month and year with the active one ticked; the period menu
    // switches to years.
    const QList<QAction*> keys = controls->keyMenu()->actions();
    // The menu keeps the order of keys(), so index 1 is February, the active key, and index 2 is
    // January.
    ASSERT_EQ(keys.size(), 3);
    EXPECT_EQ(keys[1]->text(), QStringLiteral("Feb 2025"));
    EXPECT_TRUE(keys[1]->isChecked());
    keys[2]->trigger();
    EXPECT_EQ(page->activeKey(), QStringLiteral("2025-01"));
    controls->periodMenu()->actions().at(1)->trigger();
    EXPECT_EQ(page->period(), HistoryPeriod::yearly);
    // Both recorded months and the live one fall in 2025, so the three monthly keys become a
    // single yearly key.
    EXPECT_EQ(controls->keys(), (QStringList{"2025"}));
}

TEST(HistoryPeriodControls, EnablesStepsByThePositionOfTheActiveKey)
{
    // `back` holds when a key follows the active one in the list, `forward` when one precedes it.
    // A single key, an empty list and an active key missing from the list allow neither.
    struct Case {
        QStringList keys;
        const char* active;
        bool back, forward;
    } cases[] = {
        {{"2025", "2024", "2023"}, "2025", true, false},
        {{"2025", "2024", "2023"}, "2024", true, true},
        {{"2025", "2024", "2023"}, "2023", false, true},
        {{"2025"}, "2025", false, false},
        {{}, "2025", false, false},
        {{"2025", "2024"}, "1999", false, false},
    };
    for (const Case& c : cases) {
        ui::HistoryPeriodControls controls;
        controls.setState(c.keys, QLatin1String(c.active), HistoryPeriod::yearly);
        EXPECT_EQ(controls.canGoBack(), c.back) << c.active << " of " << c.keys.size();
        EXPECT_EQ(controls.canGoForward(), c.forward) << c.active << " of " << c.keys.size();
        EXPECT_EQ(controls.navigator()->previousButton()->isEnabled(), c.back);
        EXPECT_EQ(controls.navigator()->nextButton()->isEnabled(), c.forward);
        // Stepping past either end reports nothing.
        QStringList reported;
        QObject::connect(&controls, &ui::HistoryPeriodControls::keySelected, [&](const QString& k) { reported << k; });
        controls.goBack();
        controls.goForward();
        // The count also shows that the controls do not move their own key. With "2025" active,
        // goBack() reports "2024"; had the key moved there, goForward() would report "2025" and
        // make two instead of one. The key changes when the owner answers with setState().
        EXPECT_EQ(reported.size(), int(c.back) + int(c.forward));
    }
}

TEST(HistoryPeriodControls, PickingWhatIsChosenReportsNothing)
{
    ui::HistoryPeriodControls controls;
    controls.setState({"2025-03", "2025-02"}, QStringLiteral("2025-03"), HistoryPeriod::monthly);
    int reports = 0;
    // Both signals feed one counter, so a stray report from either menu is caught.
    QObject::connect(&controls, &ui::HistoryPeriodControls::keySelected, [&] { ++reports; });
    QObject::connect(&controls, &ui::HistoryPeriodControls::periodSelected, [&] { ++reports; });
    controls.keyMenu()->actions().at(0)->trigger();
    controls.periodMenu()->actions().at(0)->trigger();
    EXPECT_EQ(reports, 0);
    // Triggering a checkable action can untick it, so the tick of the chosen key has to survive
    // being picked again.
    EXPECT_TRUE(controls.keyMenu()->actions().at(0)->isChecked());
    controls.keyMenu()->actions().at(1)->trigger();
    EXPECT_EQ(reports, 1);
}

// A long history's menu is made as the user goes to open it, with the chosen key ticked, and made
// again once the keys change.
TEST(HistoryPeriodControls, TheKeysMenuIsMadeWhenItIsAboutToOpen)
{
    ui::HistoryPeriodControls controls;
    controls.setState({"2025-03", "2025-02", "2025-01"}, QStringLiteral("2025-02"), HistoryPeriod::monthly);
    // Fetched by object name because keyMenu() would not do here: the tests above find its entries
    // straight after setState(), while this one must see the menu still empty.
    auto* menu = controls.findChild<QMenu*>(QStringLiteral("historyKeyMenu"));
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->actions().isEmpty());

    // The press alone has to fill the menu, before the button is released.
    QTest::mousePress(controls.keyButton(), Qt::LeftButton);
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_TRUE(menu->actions().at(1)->isChecked());
    QTest::mouseRelease(controls.keyButton(), Qt::LeftButton);
    menu->close();

    controls.setState({"2025-04", "2025-03", "2025-02", "2025-01"}, QStringLiteral("2025-04"), HistoryPeriod::monthly);
    // Emitted by hand to stand for the opening, without a popup on screen. The entries made for
    // the three old keys must give way to four, not be added to.
    Q_EMIT menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 4);
    EXPECT_TRUE(menu->actions().at(0)->isChecked());
}

// The kept sums follow every list they are made of and the rates, and are read again, not worked
// out, after a change of anything else; either way they are the sums worked out afresh.
TEST(KeptNetWorthParts, FollowItsListsAndTheRatesAndNothingElse)
{
    // Holds at least one item for each part of the sums: holdings, a card, a wallet, an instalment
    // plan and a mortgage. A list left empty would let its part agree at zero.
    model::AppData base;
    base.assets = {holding("savings", "savings", 1'500'000), holding("house", "property", 90'000'000)};
    base.creditLines = {testlite::card("visa", model::CreditLineType::creditCard, std::nullopt,
                                       {testlite::charge("t1", 250'000), testlite::charge("t2", 40'000)}),
                        testlite::card("wallet", model::CreditLineType::debitCard, std::nullopt,
                                       {testlite::charge("w1", -800'000)})};
    model::Installment plan;
    plan.id = QStringLiteral("plan");
    plan.remainingBalance = 1'200'000;
    base.installments = {plan};
    model::Mortgage home;
    home.id = QStringLiteral("home");
    home.remainingBalance = 30'000'000;
    base.mortgages = {home};
    // Held through a shared pointer to const, so the same rates object can be passed again, which
    // is how unchanged rates are told from new ones.
    const auto rates = std::make_shared<const currency::FxRates>(testlite::rates({{"USD", 16'000}}));

    // `edit` changes the document, `newRates` swaps the rates object, and `worksOut` says whether
    // the second reading has to build the sums again.
    struct Case {
        const char* change;
        std::function<void(model::AppData&)> edit;
        bool newRates;
        bool worksOut;
    };
    // The first two rows touch data the sums do not read. Each later row changes one input on its
    // own, so a dependency that is not followed fails under its own name.
    const Case cases[] = {
        {"the featured goal", [](model::AppData& d) { d.featuredGoalId = QStringLiteral("goal"); }, false, false},
        {"a spending entry", [](model::AppData& d) { d.spendingEntries.append(testlite::entry("e1", 5'000)); }, false, false},
        {"a holding's value", [](model::AppData& d) { d.assets[0].value += 1; }, false, true},
        {"a card's transactions",
         [](model::AppData& d) { d.creditLines[0].transactions = model::TransactionList({testlite::charge("t3", 7'000)}); },
         false, true},
        {"a wallet's transactions",
         [](model::AppData& d) { d.creditLines[1].transactions = model::TransactionList({testlite::charge("w2", -9'000)}); },
         false, true},
        {"a plan's balance", [](model::AppData& d) { d.installments[0].remainingBalance = 600'000; }, false, true},
        {"a mortgage's balance", [](model::AppData& d) { d.mortgages[0].remainingBalance = 29'000'000; }, false, true},
        {"the rates, equal but taken anew", [](model::AppData&) {}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Made anew for each row, so the first of() is build 1, and the second either leaves the
        // count at 1 or raises it to 2.
        model::assets::KeptNetWorthParts kept;
        const double before = kept.of(base, rates).netWorth();
        EXPECT_DOUBLE_EQ(before, model::assets::netWorthParts(base, *rates).netWorth());
        // The edit works on a copy, so the rows do not build on each other and each is compared
        // with the same base.
        model::AppData changed = base;
        c.edit(changed);
        // A copy with equal rates at a new address. It has to cause a rebuild, so the kept sums go
        // by which object they were given and not by comparing its values.
        const auto nowRates = c.newRates ? std::make_shared<const currency::FxRates>(*rates) : rates;
        const model::assets::NetWorthParts& now = kept.of(changed, nowRates);
        EXPECT_EQ(kept.builds(), c.worksOut ? 2 : 1);
        const model::assets::NetWorthParts fresh = model::assets::netWorthParts(changed, *nowRates);
        // Checked part by part as well as in total, since an error in one part could be cancelled
        // by an opposite one in the net worth.
        EXPECT_DOUBLE_EQ(now.netWorth(), fresh.netWorth());
        EXPECT_DOUBLE_EQ(now.cards, fresh.cards);
        EXPECT_DOUBLE_EQ(now.wallets, fresh.wallets);
        EXPECT_EQ(now.walletBalances, fresh.walletBalances);
        EXPECT_DOUBLE_EQ(now.installments, fresh.installments);
        EXPECT_DOUBLE_EQ(now.mortgages, fresh.mortgages);
        EXPECT_DOUBLE_EQ(now.holdings, fresh.holdings);
    }
}

// A page made again after a change the sums do not read shows them without working them out.
TEST_F(NetWorthPageTest, APageMadeAfterAnUnrelatedChangeReadsTheKeptSums)
{
    model::AppData d = withHistory({});
    d.creditLines = {testlite::card("visa", model::CreditLineType::creditCard, std::nullopt, {testlite::charge("t1", 250'000)})};
    open(d);
    const QString shown = page->figureText();
    // Taken as a starting count, not assumed to be 1, so the test does not depend on how often
    // opening the first page built the sums. The kept results belong to the store and outlive the
    // page.
    const int builds = store().kept().of<model::assets::KeptNetWorthParts>().builds();
    d.featuredGoalId = QStringLiteral("goal");
    // The old page goes before the new document is installed, so what happens next is the new
    // page's doing.
    page.reset();
    open(d);
    EXPECT_EQ(store().kept().of<model::assets::KeptNetWorthParts>().builds(), builds);
    EXPECT_EQ(page->figureText(), shown);
    d.creditLines[0].transactions = model::TransactionList({testlite::charge("t1", 250'000), testlite::charge("t2", 50'000)});
    page.reset();
    open(d);
    // One more build exactly, however many times the new page reads the sums while it is made.
    EXPECT_EQ(store().kept().of<model::assets::KeptNetWorthParts>().builds(), builds + 1);
    // The two charges come to 250,000 + 50,000 = 300,000 of debt, which leaves 1,200,000 and
    // proves that the figure is not the kept one.
    EXPECT_EQ(page->figureText(), currency::formatMoney(1'500'000 - 300'000));
}

}  // namespace netWorthPageTest

// A holding's detail sheet as a user reaches it: what shows for each kind of holding, the missing
// holding, the price history and its requests, the lot rows and their deletion, the switch to a
// typed value, the refresh, and the lot form the sheet opens.

#include "features/FeaturesTestSupport.h"

#include "interface/OutsideEffects.h"
#include "interface/PriceQuotes.h"
#include "currency/MoneyText.h"
#include "features/assets/AssetDetailSheet.h"
#include "features/assets/AssetLotRows.h"
#include "features/assets/AssetPriceHistoryCard.h"
#include "features/assets/LotFormSheet.h"
#include "locale/AmountDisplayStore.h"
#include "locale/Localize.h"
#include "ui/Motion.h"
#include "ui/controls/GlassControls.h"
#include "ui/entry/EntryHints.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace assetDetailSheetTest {

using namespace featuretest;
using features::assets::AssetDetailSheet;
using features::assets::LotFormSheet;
using model::AppData;
using model::Asset;
using model::AssetLot;
using locale::localize;

namespace {

// The price service as the sheet sees it: set quotes and history, and a count of what was asked.
class FakePrices : public app::PriceQuotes {
public:
    // No test fills the map, so the sheet finds no live quote here and works from the prices
    // stored in the holding.
    const QuoteMap& quotes() const override { return m_quotes; }
    QCoro::Task<> refresh(QStringList symbols) override
    {
        // Appending a list adds its symbols one by one, so the log is flat: one call with two
        // symbols leaves two entries, in call order.
        refreshed.append(symbols);
        co_return;
    }
    bool isRefreshing() const override { return refreshing; }
    QCoro::Task<QList<model::assets::PriceHistoryPoint>> history(QString symbol, int days) override
    {
        // Symbol and span go into one string, so "stock:BBCA" over 30 days is logged as
        // "stock:BBCA/30" and one comparison checks both, along with the number of requests.
        historyAsked.append(symbol + u'/' + QString::number(days));
        // A copy: QCoro moves from an lvalue given to co_return, which would empty the member.
        QList<model::assets::PriceHistoryPoint> copy = points;
        co_return copy;
    }
    std::optional<model::assets::Valuation> valuation(const model::Asset&) const override { return std::nullopt; }
    QCoro::Task<std::optional<QList<model::assets::InstrumentHit>>> searchInstruments(QString, QString) override
    {
        co_return std::nullopt;
    }

    void setRefreshing(bool on)
    {
        // The flag changes before the signal goes out, so a slot that reads isRefreshing() while
        // handling it sees the new value.
        refreshing = on;
        Q_EMIT isRefreshingChanged();
    }

    QuoteMap m_quotes;
    // Read when history() is called: a test sets it before the request it is meant for, and a
    // later change shows only after another request.
    QList<model::assets::PriceHistoryPoint> points;
    QStringList refreshed;
    QStringList historyAsked;
    bool refreshing = false;
};

// A task that is already finished. Returning it lets the refresh lambda below stay an ordinary
// function, so its counters are updated at the call and no coroutine frame holds on to its
// captures.
QCoro::Task<> assetDetailReadyTask() { co_return; }

AssetLot lot(const char* id, const char* date, model::AssetLotKind type, double units, double price)
{
    AssetLot l;
    l.id = QString::fromLatin1(id);
    l.date = QString::fromLatin1(date);
    l.type = type;
    l.units = units;
    l.price = price;
    return l;
}

// The plain case: no instrument, units or lots, only a typed value. The tags in the name are there
// to prove that it is not rendered as markup.
Asset manualAsset()
{
    Asset a;
    a.id = QStringLiteral("house");
    a.name = QStringLiteral("<b>House</b>");
    a.category = QStringLiteral("property");
    a.value = 900'000'000;
    a.updatedAt = QStringLiteral("2025-03-01");
    return a;
}

// The figures agree with each other: the lots add up to 400 + 100 = 500 units, worth 500 × 11,500
// = 5,750,000 against a cost of 500 × 10,000 = 5,000,000. That is a gain of 750,000, which the
// upward pill relies on; change one figure and the others must follow.
Asset marketAsset()
{
    Asset a;
    a.id = QStringLiteral("bbca");
    a.name = QStringLiteral("BBCA");
    a.category = QStringLiteral("stock");
    a.value = 5'750'000;
    a.updatedAt = QStringLiteral("2025-03-01");
    a.instrument = model::AssetInstrument{};
    a.instrument->kind = model::InstrumentKind::stockId;
    a.instrument->symbol = QStringLiteral("stock:BBCA");
    a.instrument->name = QStringLiteral("Bank Central Asia");
    a.pricing = model::AssetPricingMode::automatic;
    a.units = 500;
    a.lastPrice = 11'500;
    a.lastPriceCurrency = QStringLiteral("IDR");
    a.lots = QList<AssetLot>{lot("l1", "2025-01-02", model::AssetLotKind::buy, 400, 10'000),
                             lot("l2", "2025-02-10", model::AssetLotKind::buy, 100, 10'000)};
    return a;
}

// Starts from the market holding and overrides what differs, so a field added to marketAsset()
// also reaches this one and the bond.
Asset fundAsset()
{
    Asset a = marketAsset();
    a.id = QStringLiteral("fund");
    a.name = QStringLiteral("Money market fund");
    a.category = QStringLiteral("investment");
    a.instrument->kind = model::InstrumentKind::fund;
    a.instrument->symbol = QStringLiteral("fund:manual:7");
    a.pricing = model::AssetPricingMode::manual;
    a.manualPrice = 1'876.95;
    // Leaves the optional without a value, not with an empty list; the sheet is expected to show
    // the no-lots hint for it.
    a.lots.reset();
    return a;
}

// Pricing stays automatic, as inherited. That makes it the case showing that automatic pricing
// alone brings neither a chart nor a refresh action.
Asset bondAsset()
{
    Asset a = marketAsset();
    a.id = QStringLiteral("bond");
    a.name = QStringLiteral("ORI025");
    a.category = QStringLiteral("bonds");
    a.instrument->kind = model::InstrumentKind::bond;
    a.instrument->symbol = QStringLiteral("bond:ORI025");
    a.instrument->ratePct = 6.25;
    a.units = 100'000'000;
    a.lots.reset();
    return a;
}

class AssetDetailViews : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        // The display store is shared by the whole process, so the currency is set for each test
        // instead of relying on what an earlier one left.
        locale::AmountDisplayStore::shared().setCurrencyCode(QStringLiteral("IDR"));
        // A fixed day keeps the tests independent of the real date; it is also the day of the
        // newest price point used below.
        store().setDayClockForTesting(model::calendar::Clock::atDay(QDate(2025, 3, 10)));
        install(AppData::empty().withAssets({manualAsset(), marketAsset(), fundAsset(), bondAsset()}));
    }
    std::unique_ptr<AssetDetailSheet> open(const char* id)
    {
        // The sheet receives a plain pointer to the fake. The fake is a fixture member, so it
        // outlives the sheets, which are locals of the test bodies.
        auto sheet = std::make_unique<AssetDetailSheet>(areaContext(), store(), QString::fromLatin1(id), nullptr, &prices);
        sheet->show();
        return sheet;
    }
    FakePrices prices;
};

}  // namespace

TEST_F(AssetDetailViews, EachKindShowsItsCards)
{
    // The action names are compared as a list, so their order counts too. The fund and the bond
    // differ from the stock in pricing or kind, which is what changes their actions and removes
    // the chart.
    const struct {
        const char* id;
        QStringList actions;
        bool chart;
        int lots;
    } cases[] = {
        {"house", {"addLot"}, false, 0},
        {"bbca", {"addLot", "refreshPrices", "switchToManual"}, true, 2},
        {"fund", {"addLot", "enterNav"}, false, 0},
        {"bond", {"addLot", "switchToManual"}, false, 0},
    };
    for (const auto& c : cases) {
        auto sheet = open(c.id);
        ASSERT_TRUE(sheet->showsContent()) << c.id;
        EXPECT_TRUE(sheet->editButton()->isEnabled()) << c.id;
        EXPECT_EQ(sheet->actionNames(), c.actions) << c.id;
        EXPECT_EQ(sheet->historyCard() != nullptr, c.chart) << c.id;
        EXPECT_EQ(sheet->shownLots().size(), c.lots) << c.id;
        // Lot rows and the no-lots hint exclude each other: this line and the next would catch a
        // sheet that shows both or neither.
        EXPECT_EQ(sheet->lotRows() != nullptr, c.lots > 0) << c.id;
        EXPECT_EQ(sheet->findChild<ui::EntryHint*>(QStringLiteral("noLots")) != nullptr, c.lots == 0) << c.id;
        EXPECT_EQ(sheet->facts().last().title, localize(u"price.category")) << c.id;
        // Demonstration mode asks the server for nothing.
        EXPECT_EQ(sheet->historyRequests(), 0) << c.id;
    }
    EXPECT_TRUE(prices.historyAsked.isEmpty());

    // The market holding: the gain over its lots, newest lot first, its facts.
    auto market = open("bbca");
    ASSERT_TRUE(market->pill());
    EXPECT_TRUE(market->pill()->up);
    EXPECT_TRUE(market->nameLine().startsWith(QStringLiteral("BBCA \u00B7 500 ")));
    // l2 is dated 10 February and l1 2 January, while the document stores l1 first, so the order
    // seen here comes from the sheet.
    EXPECT_EQ(market->shownLots().front().id, QStringLiteral("l2"));
    EXPECT_EQ(market->lotRows()->rows().size(), 2);
    // The hand-priced fund names its price per unit.
    auto fund = open("fund");
    EXPECT_EQ(fund->facts().front().title, localize(u"price.manualNav"));
    // The name is shown as it was typed, never as markup.
    auto house = open("house");
    ASSERT_TRUE(house->findChild<QWidget*>(QStringLiteral("assetNameLine")));
    EXPECT_EQ(house->nameLines(), QStringList{QStringLiteral("<b>House</b>")});
}

// The value summary keeps a long name to two lines, the actions stand in a column where a row does
// not fit, and a new value springs in unless motion is reduced.
TEST_F(AssetDetailViews, TheSummaryCapsItsNameFoldsItsActionsAndSpringsToANewValue)
{
    Asset stock = marketAsset();
    stock.name = QStringLiteral("Bank Central Asia Tbk, the holding my grandmother left me in her will, kept for the long run "
                                "and never to be sold whatever the market does");
    // The id is still "bbca", so open() finds this version; install() replaces the document that
    // SetUp put in place.
    install(AppData::empty().withAssets({stock}));
    auto sheet = open("bbca");
    QCoreApplication::processEvents();
    const QStringList lines = sheet->nameLines();
    ASSERT_EQ(lines.size(), 2);
    // The character is the ellipsis: the rest of the name is cut off visibly.
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));

    QWidget* row = sheet->actionRow();
    ASSERT_TRUE(row);
    // Lays the row out at a given width and returns the top edge of each action in order.
    // Activating the layout applies the geometry at once; otherwise the positions could still be
    // those of the previous width.
    const auto tops = [&](int width) {
        row->resize(width, row->heightForWidth(width));
        row->layout()->activate();
        QList<int> out;
        for (const QString& name : sheet->actionNames()) out.append(sheet->action(name)->geometry().top());
        return out;
    };
    // Equal tops mean the three actions stand side by side; at 160 below, strictly growing tops
    // mean one under the other.
    const QList<int> wide = tops(520);
    ASSERT_EQ(wide.size(), 3);
    EXPECT_EQ(wide[0], wide[1]);
    EXPECT_EQ(wide[1], wide[2]);
    const QList<int> narrow = tops(160);
    EXPECT_LT(narrow[0], narrow[1]);
    EXPECT_LT(narrow[1], narrow[2]);
    // In order and centred in the column.
    for (const QString& name : sheet->actionNames()) {
        const QRect g = sheet->action(name)->geometry();
        // 80 is half of the 160 left by the last tops() call. QRect works in whole pixels: a
        // button 100 wide at x = 30 has its centre at 79, hence the tolerance of one.
        EXPECT_NEAR(g.center().x(), 80, 1) << name.toStdString();
    }

    // Only a change of the stored value moves the summary.
    ASSERT_TRUE(sheet->summaryMotion());
    // Opening the sheet is not a change of value, so the first figure appears without a spring.
    EXPECT_FALSE(sheet->summaryMotion()->isRunning());
    stock.value = 6'000'000;
    install(AppData::empty().withAssets({stock}));
    EXPECT_TRUE(eventually([&] { return sheet->summaryMotion() && sheet->summaryMotion()->isRunning(); }));
    // The text already holds the final amount while the spring is running, so the motion does not
    // count through values in between.
    EXPECT_EQ(sheet->valueText(), currency::formatMoney(6'000'000));

    locale::AmountDisplayStore::shared().setReduceMotion(true);
    stock.value = 6'500'000;
    install(AppData::empty().withAssets({stock}));
    // Nothing is expected to start, so there is no condition to wait for; two rounds of events
    // give a wrongly started spring the chance to show itself.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_TRUE(sheet->summaryMotion());
    EXPECT_FALSE(sheet->summaryMotion()->isRunning());
    EXPECT_EQ(sheet->valueText(), currency::formatMoney(6'500'000));
    // The setting lives in the shared store and would otherwise carry over into later tests, where
    // the spring is expected to run.
    locale::AmountDisplayStore::shared().setReduceMotion(false);
}

TEST_F(AssetDetailViews, AMissingHoldingShowsItsNote)
{
    auto sheet = open("nothing-here");
    EXPECT_FALSE(sheet->editButton()->isEnabled());
    EXPECT_TRUE(sheet->actionNames().isEmpty());
    EXPECT_TRUE(sheet->facts().isEmpty());
    EXPECT_TRUE(sheet->findChild<QLabel*>(QStringLiteral("assetMissing")));

    // Deleted while open: the sheet stays and says so.
    auto house = open("house");
    // The new document lacks the house, and the sheet has to notice this from the store, without
    // being reopened.
    install(AppData::empty().withAssets({marketAsset()}));
    EXPECT_TRUE(house->isVisible());
    EXPECT_FALSE(house->editButton()->isEnabled());
    EXPECT_TRUE(house->facts().isEmpty());
}

TEST_F(AssetDetailViews, TheMarketHoldingLoadsItsLastThirtyDays)
{
    // Demonstration mode and the points are settled before the sheet opens, because opening is
    // what sends the requests.
    model->setDemo(false);
    prices.points = {{QStringLiteral("2025-03-08"), 11'000}, {QStringLiteral("2025-03-09"), 11'200},
                     {QStringLiteral("2025-03-10"), 11'500}};
    auto sheet = open("bbca");
    ASSERT_TRUE(eventually([&] { return sheet->history().size() == 3; }));
    // Comparing whole lists proves three things: the right symbol, no other holding's symbol, and
    // one request only.
    EXPECT_EQ(prices.refreshed, QStringList{QStringLiteral("stock:BBCA")});
    EXPECT_EQ(prices.historyAsked, QStringList{QStringLiteral("stock:BBCA/30")});
    auto* card = sheet->historyCard();
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->showsChart());
    // The points climb from 11,000 to 11,500, so the chart counts as rising. Without a hover the
    // header shows the newest price; index 0 below is the oldest day.
    EXPECT_FALSE(card->scale().falls);
    EXPECT_TRUE(card->headerText().endsWith(currency::formatMoney(11'500)));
    card->setHoverIndex(0);
    EXPECT_TRUE(card->headerText().endsWith(QStringLiteral(" \u00B7 ") + currency::formatMoney(11'000)));
    card->hoverAt(std::nullopt);
    EXPECT_EQ(card->hoverIndex(), std::nullopt);

    // A change of the document does not ask again; a holding without market prices never asks.
    install(*store().state());
    // Each of these sheets is destroyed at the end of its statement. The single request counted
    // afterwards is the one the first sheet made on opening.
    open("fund");
    open("house");
    EXPECT_EQ(prices.historyAsked.size(), 1);

    // Fewer than two days: the note instead of a chart.
    prices.points = {{QStringLiteral("2025-03-10"), 9'000}};
    // An explicit reload does ask again, unlike a document change. Waiting for one point tells the
    // new reply from the three still held.
    sheet->reloadHistory();
    ASSERT_TRUE(eventually([&] { return sheet->history().size() == 1; }));
    EXPECT_FALSE(sheet->historyCard()->showsChart());
}

TEST_F(AssetDetailViews, RefreshFollowsTheServiceAndDemonstrationMode)
{
    auto sheet = open("bbca");
    auto* refresh = sheet->action(QStringLiteral("refreshPrices"));
    ASSERT_TRUE(refresh);
    EXPECT_FALSE(refresh->isEnabled());
    EXPECT_EQ(refresh->toolTip(), localize(u"mac.assetsDemoNoPrices"));

    // The refresh goes through the app, which hands the new values back through its own operation.
    int refreshes = 0;
    bool forced = false;
    bool throughTheApp = false;
    // Starts from the effects already in place and replaces one entry, so the others keep working.
    app::OutsideEffects effects = model->outsideEffects();
    effects.refreshAllPrices = [&](store::AppDataStore*, bool force, std::function<QCoro::Task<>()> applyDirect) {
        ++refreshes;
        forced = force;
        // Only the presence of the callback is noted. It is never run, so the click changes no
        // stored value.
        throughTheApp = bool(applyDirect);
        return assetDetailReadyTask();
    };
    model->setOutsideEffects(effects);
    model->setDemo(false);
    // The button is looked up again after a change of state, since the sheet may have built a new
    // one and the old pointer would dangle.
    refresh = sheet->action(QStringLiteral("refreshPrices"));
    ASSERT_TRUE(refresh->isEnabled());
    refresh->click();
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(forced);
    EXPECT_TRUE(throughTheApp);

    // Whoever started it, a running refresh shows on the button.
    prices.setRefreshing(true);
    refresh = sheet->action(QStringLiteral("refreshPrices"));
    EXPECT_FALSE(refresh->isEnabled());
    prices.setRefreshing(false);
}

TEST_F(AssetDetailViews, DeletingALotAsksFirst)
{
    auto sheet = open("bbca");
    // A copy, because the list it comes from changes once the lot is deleted. It is l2, the
    // newest.
    const AssetLot first = sheet->shownLots().front();

    // Cancelled: nothing goes.
    sheet->askDeleteLot(first);
    // The cast gives null when no dialog is open or it is of another type, and the assertion then
    // stops the test before the pointer is used.
    auto* box = qobject_cast<QMessageBox*>(sheet->openDialog().data());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->informativeText(), localize(u"mac.assetsDeleteLotMessage"));
    EXPECT_TRUE(box->informativeText().contains(QStringLiteral("other devices")));
    EXPECT_EQ(sheet->deletingLot(), first);
    box->reject();
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet->deletingLot(), std::nullopt);
    EXPECT_EQ(model->asset(QStringLiteral("bbca"))->lots->size(), 2);

    // Confirmed: exactly that lot of this holding.
    ASSERT_TRUE(eventually([&] { return !sheet->openDialog(); }));
    sheet->askDeleteLot(first);
    box = qobject_cast<QMessageBox*>(sheet->openDialog().data());
    ASSERT_TRUE(box);
    // Found by object name, not by its label, so the test does not depend on the language.
    box->findChild<QPushButton*>(QStringLiteral("confirmDelete"))->click();
    ASSERT_TRUE(eventually([&] { return model->asset(QStringLiteral("bbca"))->lots->size() == 1; }));
    EXPECT_EQ(model->asset(QStringLiteral("bbca"))->lots->front().id, QStringLiteral("l1"));
    EXPECT_EQ(sheet->shownLots().size(), 1);
}

TEST_F(AssetDetailViews, SwitchingToATypedValueChangesOnlyThePricing)
{
    auto sheet = open("bbca");
    const Asset before = *model->asset(QStringLiteral("bbca"));
    sheet->action(QStringLiteral("switchToManual"))->click();
    auto* box = qobject_cast<QMessageBox*>(sheet->openDialog().data());
    ASSERT_TRUE(box);
    EXPECT_TRUE(sheet->confirmingManual());
    box->findChild<QPushButton*>(QStringLiteral("confirmSwitchToManual"))->click();
    ASSERT_TRUE(eventually([&] { return model->asset(QStringLiteral("bbca"))->pricing == model::AssetPricingMode::manual; }));
    Asset after = *model->asset(QStringLiteral("bbca"));
    // The two fields allowed to differ are set back to their old values. Full equality then shows
    // that instrument, units, lots, value and the rest were left alone.
    after.pricing = before.pricing;
    after.updatedAt = before.updatedAt;
    EXPECT_EQ(after, before);
    EXPECT_FALSE(sheet->actionNames().contains(QStringLiteral("switchToManual")));
    // The holding still follows its instrument, so its price can be refreshed even though its
    // value is now typed.
    EXPECT_TRUE(sheet->actionNames().contains(QStringLiteral("refreshPrices")));
}

TEST_F(AssetDetailViews, TheLotFormOffersDeletionOnlyForAStoredLot)
{
    auto sheet = open("bbca");
    sheet->addLot();
    auto* form = qobject_cast<LotFormSheet*>(sheet->openDialog().data());
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->deleteButton());
    // The stored price stands in for a quote.
    ASSERT_TRUE(form->useCurrentPriceButton());
    form->reject();
    ASSERT_TRUE(eventually([&] { return !sheet->openDialog(); }));

    // The front row is l2, which is why l1 is the lot that remains after the deletion.
    sheet->editLot(sheet->shownLots().front());
    form = qobject_cast<LotFormSheet*>(sheet->openDialog().data());
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->deleteButton());
    form->confirmDelete();
    ASSERT_TRUE(eventually([&] { return model->asset(QStringLiteral("bbca"))->lots->size() == 1; }));
    EXPECT_EQ(model->asset(QStringLiteral("bbca"))->lots->front().id, QStringLiteral("l1"));
    // The form closes by itself once its lot is deleted; the test does not dismiss it.
    EXPECT_TRUE(eventually([&] { return !sheet->openDialog(); }));
}

}  // namespace assetDetailSheetTest

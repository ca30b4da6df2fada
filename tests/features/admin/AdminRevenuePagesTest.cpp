// The Revenue and Transactions pages over a real store that reads fake admin servers: their states,
// the filters the cards and menus share, the chart's bars, the paging, the waiting web payments
// and the transaction sheet.

#include "features/admin/AdminConsoleTestSupport.h"
#include "support/FontChecks.h"

#include "app/admin/AdminCurrencyStore.h"
#include "features/admin/AdminContainer.h"
#include "features/admin/AdminPages.h"
#include "features/admin/AdminPurchaseViews.h"
#include "features/admin/AdminRevenueChart.h"
#include "features/admin/AdminRevenuePage.h"
#include "features/admin/AdminTransactionsPage.h"
#include "features/admin/kit/AdminKitChartControls.h"
#include "features/admin/kit/AdminKitCsv.h"
#include "features/admin/kit/AdminKitMetrics.h"
#include "features/admin/kit/AdminKitSheet.h"
#include "features/admin/kit/AdminKitTimeline.h"
#include "model/admin/AdminPurchases.h"
#include "platform/OutsideText.h"
#include "ui/controls/GlassControls.h"
#include "ui/entry/EntryFields.h"
#include "ui/controls/ThemedLabel.h"

#include "ui/charts/ChartView.h"

#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QLabel>

namespace adminRevenuePagesTest {

using namespace admintest;
using namespace pennrook::features::admin;
using featuretest::eventually;
using featuretest::run;

// The report's dates are laid out around this day: with 30 daily bars ending today, bar 29 is 20
// March, bars 28 and 27 are the two days with revenue, and bar 0 is 19 February.
const QDateTime kNow(QDate(2025, 3, 20), QTime(12, 0), QTimeZone::utc());

// A report of March 2025 with a series, three purchases (ids repeat across apps), a next page,
// three waiting web payments and ten purchases counted in all.
QByteArray report(double mrr, const char* lynk = "0", const char* cursor = "c1")
{
    // The outer object is deliberately left open so that the cursor field can be appended below.
    // Purchase e1 alone carries an account id, e2 has the web payment's extra amounts, and e3 has
    // no known rupiah price but one in dollars. The second placeholder stands in two places, so
    // the web revenue stays the same in both breakdowns.
    QString text = QStringLiteral(R"({"mrrEstimate": %1,
        "activeSubscribers": {"total": 3, "monthly": 1, "yearly": 1, "lifetime": 1}, "newSubscribers": {"thisMonth": 2},
        "trial": {"active": 4, "conversionPercent": 40}, "churn": {"ratePercent": 12, "churned": 3, "decisions": 25},
        "revenueSummary": {"grossSalesEstimate": 150000, "refundsEstimate": 5000, "netSalesEstimate": 145000},
        "bySource": {"lynk": {"subscribers": 0, "revenueEstimate": %2}, "apple": {"subscribers": 3, "revenueEstimate": 150000}},
        "periodRevenue": {"total": 150000, "apple": 150000, "lynk": %2},
        "eventCounts": {"total": 10, "monthly": 1, "yearly": 1, "lifetime": 1},
        "recentActivity": [
          {"id": "e1", "account": "ann", "accountId": 42, "plan": "yearly", "source": "apple", "date": "2025-03-19T10:00:00Z", "amount": 100000, "storefront": "USA"},
          {"id": "e2", "account": "bob", "plan": "monthly", "source": "lynk", "date": "2025-03-18T09:00:00Z", "amount": 49000, "refId": "LYNK-1", "customerPaid": 44100, "grandTotal": 49000, "discount": 4900},
          {"id": "e3", "account": "cid", "plan": "lifetime", "source": "apple", "date": "2025-03-18T08:00:00Z", "amount": 0, "priceKnown": false, "originalAmount": 59.99, "originalCurrency": "USD"}],
        "pendingLynkPurchases": [{"id": "w1", "receivedAt": "2025-03-19T01:00:00Z", "amount": 49000},
                                 {"id": "w2", "buyerEmail": "x@example.com", "receivedAt": "2025-03-18T01:00:00Z", "productTitle": "Premium Yearly"},
                                 {"id": "w3", "receivedAt": "soon"}],
        "revenueSeries": [{"date": "2025-03-19", "plan": "yearly", "source": "apple", "amount": 100000},
                          {"date": "2025-03-18", "plan": "monthly", "source": "lynk", "amount": 49000}],
        "cohortRetention": {"cohorts": [{"monthKey": "2025-02", "size": 5, "retention": [100, 60]}], "maxOffset": 1})")
                       .arg(mrr)
                       .arg(QString::fromLatin1(lynk));
    // A null cursor leaves the field out altogether, which the pages take as there being no
    // further purchases to load.
    if (cursor) text += QStringLiteral(R"(, "activityNextCursor": "%1")").arg(QString::fromLatin1(cursor));
    // The brace closes the object the raw string opened. Without it the body would not parse as
    // JSON.
    return (text + u'}').toUtf8();
}

// The body is captured by value, so the answerer can be kept by the fake server long after the
// caller's array is gone. Each known path gets a fixed answer, whatever its query, and the rest
// fall through to the shared summary answers.
FakeApp::Answerer withRevenue(QByteArray body)
{
    return [body](const app::admin::AdminConsoleRequest& r) -> FakeApp::Answer {
        if (r.path == QLatin1String("/api/console/revenue")) return {200, body};
        // The second page holds one older purchase and no cursor of its own, so loading more ends
        // after one step. Its date, 2 March, opens a day group that the first page doesn't have.
        if (r.path == QLatin1String("/api/console/activity"))
            return {200, R"({"events": [{"id": "e9", "account": "dee", "date": "2025-03-02T10:00:00Z", "amount": 49000}]})"};
        // Two days of history are enough for a tile to have a line and a sheet. The later day's
        // values, 100000, 120 and 2, are the ones the history sheets show large.
        if (r.path == QLatin1String("/api/console/stats/daily"))
            return {200, R"({"points": [{"date": "2025-03-18", "revenue": 49000, "mrrEstimate": 100, "yearlyGrants": 1},
                                        {"date": "2025-03-19", "revenue": 100000, "mrrEstimate": 120, "yearlyGrants": 2}]})"};
        // Looking up a buyer always ends in "not found" here, which is what the transaction
        // sheet's test relies on.
        if (r.path.startsWith(QLatin1String("/api/console/users/"))) return {404, R"({"error": "Not Found"})"};
        return summaryOnly(r);
    };
}

// The fixture adds an optional currency store to the console. Tests that don't call
// useCurrencies() run without one and show rupiah.
class AdminMoneyPages : public ConsoleViewTest {
protected:
    // The bridge is handed a plain pointer to the currency store, so it must let go of it before
    // the store is destroyed, and both must happen before the base class takes the console apart.
    void TearDown() override
    {
        bridge.setCurrencies(nullptr);
        currencies.reset();
        ConsoleViewTest::TearDown();
    }
    // Call this before the pages are made. The server behind the store answers each request with a
    // 500, so no exchange rate is ever obtained and the tests can see what a missing rate looks
    // like.
    void useCurrencies()
    {
        prices = std::make_shared<FakeApp>(QStringLiteral("Pennrook"), [](const app::admin::AdminConsoleRequest&) {
            return FakeApp::Answer{500, {}};
        });
        // The store keeps its settings in the fixture's own temporary file and reads the fixed
        // clock, so nothing carries over from one run to the next.
        currencies = std::make_unique<app::admin::AdminCurrencyStore>(prices, *defaults, [] { return kNow; });
        bridge.setCurrencies(currencies.get());
    }
    template <class W = QWidget>
    static QList<W*> all(QWidget* root, const QString& name)
    {
        return root->findChildren<W*>(name);
    }
    // Gathers the texts of the labels below a widget, hidden ones included, since the search
    // doesn't look at visibility. The order is that of the widget tree with tile values last, so
    // callers test for presence and not for position.
    static QStringList labelTexts(QWidget* root)
    {
        QStringList out;
        for (auto* l : root->findChildren<QLabel*>()) out << l->text();
        // A tile's value is a figure beside its unit, not a label.
        for (auto* t : root->findChildren<AdminMetricTile*>()) out << t->valueText();
        return out;
    }

    // The order of these members matters: the settings path is built from the directory, so the
    // directory comes first, and the currency store comes last so that it is destroyed before the
    // settings and the server it uses.
    QTemporaryDir dir;
    std::unique_ptr<platform::UserDefaults> defaults =
        std::make_unique<platform::UserDefaults>(dir.path() + QStringLiteral("/currency.json"));
    std::shared_ptr<FakeApp> prices;
    std::unique_ptr<app::admin::AdminCurrencyStore> currencies;
};

// Two consoles are opened one after the other: the first server fails the revenue request, the
// second answers it. Each page is made before its refresh, because the waiting state exists just
// until the answer is in.
TEST_F(AdminMoneyPages, RevenuePageWaitsFailsOrShowsItsSections)
{
    app::admin::AdminStore& store = open([](const app::admin::AdminConsoleRequest& r) -> FakeApp::Answer {
        if (r.path == QLatin1String("/api/console/revenue")) return {500, R"({"error": "Database is busy."})"};
        return summaryOnly(r);
    });
    AdminRevenuePage page(bridge, navigation(), nullptr, [] { return kNow; });
    EXPECT_EQ(page.state(), QStringLiteral("loading"));
    EXPECT_NE(page.findChild<QWidget*>(QStringLiteral("admin.loading")), nullptr);
    run(store.refresh(AdminPage::revenue, false, false));
    EXPECT_EQ(page.state(), QStringLiteral("failed"));
    // The state changes with the answer, but the waiting view may leave the widget tree in a later
    // pass of the event loop, so its absence is waited for and not checked at once.
    EXPECT_TRUE(eventually([&] { return page.findChild<QWidget*>(QStringLiteral("admin.loading")) == nullptr; }));

    // A second console takes over from here, so the refresh below goes through the console again
    // and not through the reference taken from the first one.
    open(withRevenue(report(120000)));
    AdminRevenuePage shown(bridge, navigation(), nullptr, [] { return kNow; });
    run(console->store->refresh(AdminPage::revenue, false, false));
    ASSERT_EQ(shown.state(), QStringLiteral("shown"));
    for (const char* section : {"admin.revenueTiles", "admin.revenueSources", "admin.revenueFigures", "admin.revenueMix",
                                "admin.latestPurchases", "admin.cohorts", "admin.revenueNotes"})
        EXPECT_NE(shown.findChild<QWidget*>(QString::fromLatin1(section)), nullptr) << section;
    EXPECT_EQ(shown.findChild<QWidget*>(QStringLiteral("admin.revenueByApp")), nullptr);  // one app: the mix instead
    EXPECT_TRUE(shown.notesText().contains(QStringLiteral("Refunds: 5,000 \u00b7 Net sales: 145,000.")));
    // Three of the period's purchases, the newest first.
    const auto rows = shown.findChildren<AdminPurchaseRow*>(QStringLiteral("admin.purchaseRow"));
    ASSERT_EQ(rows.size(), 3);
    // The oldest of the three has an amount of 0 marked as not known, so the row falls back to the
    // original dollar price and doesn't claim 0 IDR.
    EXPECT_EQ(rows.back()->amountText(), QStringLiteral("$59.99 USD"));
    EXPECT_EQ(rows.front()->detailLine(), QStringLiteral("Premium Yearly \u00b7 Apple IAP"));
    // These texts come from different sections: the two figures from the tiles, the percents from
    // the trial and churn numbers, "of 25 renewals" from the churn decisions, and the month and
    // "M1" from the cohort table.
    const QStringList texts = labelTexts(&shown);
    for (const char* shownText : {"120,000 IDR", "150,000 IDR", "~40%", "~12%", "of 25 renewals", "Feb 2025", "M1"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(shownText))) << shownText << " in " << texts.join(u'|').toStdString();
}

// The page owns one source and one plan filter. Cards, mix rows and chart menus both write and
// show it, so each change is made through one control and read back through another.
TEST_F(AdminMoneyPages, CardsAndChartMenusShareThePagesFilters)
{
    open(withRevenue(report(120000)));
    AdminRevenuePage page(bridge, navigation(), nullptr, [] { return kNow; });
    run(console->store->refresh(AdminPage::revenue, false, false));
    // Without web revenue or web subscribers there is no web row.
    EXPECT_EQ(page.findChild<QWidget*>(QStringLiteral("admin.source.lynk")), nullptr);
    auto* apple = page.findChild<QAbstractButton*>(QStringLiteral("admin.source.apple"));
    ASSERT_NE(apple, nullptr);
    apple->click();
    EXPECT_EQ(page.sourceFilter(), QStringLiteral("apple"));
    EXPECT_EQ(page.chart()->sourceMenu()->title(), QStringLiteral("Apple IAP"));
    // The card is looked up again by name, as choosing a filter may rebuild the cards and leave
    // the earlier pointer dangling. Clicking the card that is already chosen goes back to "all".
    page.findChild<QAbstractButton*>(QStringLiteral("admin.source.apple"))->click();
    EXPECT_EQ(page.sourceFilter(), QStringLiteral("all"));

    // The chart's tier menu and the mix rows write the same filter.
    page.chart()->tierMenu()->choose(QStringLiteral("yearly"));
    EXPECT_EQ(page.planFilter(), QStringLiteral("yearly"));
    EXPECT_EQ(page.chart()->tierMenu()->title(), QStringLiteral("Yearly"));
    // The filter was set from the menu, yet this click clears it: the row compares itself with the
    // page's filter and not with a state of its own.
    page.findChild<QAbstractButton*>(QStringLiteral("admin.plan.yearly"))->click();
    EXPECT_EQ(page.planFilter(), QStringLiteral("all"));
    page.findChild<QAbstractButton*>(QStringLiteral("admin.plan.lifetime"))->click();
    EXPECT_EQ(page.planFilter(), QStringLiteral("lifetime"));
    // The series has one yearly and one monthly entry, so a lifetime filter leaves nothing to draw
    // and the chart says so in words.
    EXPECT_TRUE(page.chart()->showsEmptyText());  // no lifetime revenue in the series
}

TEST_F(AdminMoneyPages, ChartBarsAreMadeOnlyWhenTheirInputChanges)
{
    open(withRevenue(report(120000)));
    AdminRevenuePage page(bridge, navigation(), nullptr, [] { return kNow; });
    run(console->store->refresh(AdminPage::revenue, false, false));
    AdminRevenueChart* chart = page.chart();
    // The default range gives a bar for each of 30 days, ending today, whether or not the day had
    // sales.
    ASSERT_EQ(chart->buckets().size(), 30);
    // The total is the sum of the two days in the series, 100,000 and 49,000. It is independent of
    // the 150,000 the report gives for the period.
    EXPECT_EQ(chart->readoutText(), QStringLiteral("149,000"));
    EXPECT_EQ(chart->readoutCaption(), QStringLiteral("Total for the visible range"));
    EXPECT_EQ(chart->headerCaption(), QStringLiteral("Recent revenue \u00b7 IDR estimate \u00b7 UTC"));
    // The last bar is today, 20 March, which has no sales. Its 0 differs from the total, so the
    // readout shows whether the pin took hold.
    chart->togglePin(29);
    EXPECT_EQ(chart->readoutText(), QStringLiteral("0"));
    // The counter is the way to tell bars that were kept from bars that were made again with equal
    // values; comparing the buckets alone would not show the difference.
    const int prepared = chart->prepareCount();

    // The same report again: the bars and the pin stay.
    console->clock = console->clock.addSecs(60);
    // The clock moved on by a minute but the body is the same, so the chart must compare the
    // content of its input and not the time it arrived. Remaking the bars here would drop the
    // user's pin on each background refresh.
    run(console->store->refresh(AdminPage::revenue, false, false));
    EXPECT_EQ(chart->prepareCount(), prepared);
    EXPECT_EQ(chart->pinned(), 29);

    // Another range makes them again and lets the pin go.
    chart->setRange(model::admin::AdminRevenueRange::quarter);
    EXPECT_EQ(chart->buckets().size(), 13);
    // A pin is a bar's index, and index 29 has no meaning among 13 bars, so it must not survive
    // the change of range.
    EXPECT_EQ(chart->pinned(), std::nullopt);
    EXPECT_GT(chart->prepareCount(), prepared);
    EXPECT_TRUE(chart->csvText().startsWith(QStringLiteral("\"start_utc\",\"end_exclusive_utc\"")));
    // Each line ends in CR LF, the last one too, so 13 bars and the header give 14 line ends.
    EXPECT_EQ(chart->csvText().count(QStringLiteral("\r\n")), 14);
    chart->toggleData();
    EXPECT_EQ(page.findChildren<QWidget*>(QStringLiteral("admin.revenueTable.row")).size(), 13);
}

// The pointer leads the readout and the bars' strength until a click pins a bar; the stepping row
// and its keys move the pin. Bars 27 and 28 are 18 and 19 March (49,000 and 100,000).
TEST_F(AdminMoneyPages, ChartReadoutFollowsThePointerUntilABarIsPinned)
{
    open(withRevenue(report(120000)));
    AdminRevenuePage page(bridge, navigation(), nullptr, [] { return kNow; });
    run(console->store->refresh(AdminPage::revenue, false, false));
    // The page is made tall enough for the chart to be fully in view and then shown, because the
    // bars' positions exist only after layout. Pending events are handled first so that the sizes
    // read below are final.
    page.resize(1200, 1800);
    page.show();
    QCoreApplication::processEvents();
    AdminRevenueChart* chart = page.chart();
    auto* view = chart->findChild<pennrook::ui::charts::ChartView*>(QStringLiteral("admin-revenue-chart"));
    ASSERT_NE(view, nullptr);
    // With an empty plot the computed positions would all fall together and the steps would fail
    // for a misleading reason.
    ASSERT_GT(view->plotArea().width(), 0);
    const QRectF plot = view->plotArea();
    const QString total = QStringLiteral("149,000");
    const QString totalCaption = QStringLiteral("Total for the visible range");
    const QString hoverHint = QStringLiteral("Hover to inspect \u00b7 click to pin");
    const QString pinnedHint = QStringLiteral("Pinned \u00b7 click again to release");
    auto hint = [&] { return chart->controls()->hint(); };
    // The height is taken from the middle of the plot and not from the bar, as a day without sales
    // has no bar body to point at and the column as a whole responds.
    auto barCentre = [&](int bar) { return QPointF(view->markRect(bar).center().x(), plot.center().y()); };
    // The button fields follow Qt's rules: a move has no button, a press names the left button and
    // holds it, a release names it but no longer holds it. Positions are in the chart view's own
    // coordinates.
    auto send = [&](QEvent::Type type, QPointF at) {
        QMouseEvent e(type, at, view->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &e);
    };
    auto leave = [&] {
        QEvent e(QEvent::Leave);
        QCoreApplication::sendEvent(view, &e);
    };
    // A click is a press and a release without a move before it, so it can pin a bar that wasn't
    // hovered.
    auto click = [&](QPointF at) {
        send(QEvent::MouseButtonPress, at);
        send(QEvent::MouseButtonRelease, at);
    };
    EXPECT_EQ(hint(), hoverHint);
    EXPECT_FALSE(chart->findChild<QWidget*>(QStringLiteral("chart-clear"))->isEnabled());

    // An action and the state expected right after it: the figure, the pinned bar's index if there
    // is one, and the hint beside the controls.
    struct Step {
        const char* what;
        std::function<void()> act;
        QString readout;
        std::optional<int> pinned;
        QString hint;
    };
    // The steps form one chain, each starting where the last ended, so they can't be reordered.
    // After a click releases the pin the total returns although the pointer hasn't left, and it
    // takes a new move to lead again. Stepping starts from the near end: "next" with no pin goes
    // to bar 0 and the left arrow to bar 29, and two more steps back reach 27. At bar 0 "previous"
    // stays put.
    const std::vector<Step> steps{
        {"pointing at a bar", [&] { send(QEvent::MouseMove, barCentre(28)); }, QStringLiteral("100,000"), std::nullopt, hoverHint},
        {"pointing at another", [&] { send(QEvent::MouseMove, barCentre(27)); }, QStringLiteral("49,000"), std::nullopt, hoverHint},
        {"the axis below the plot", [&] { send(QEvent::MouseMove, QPointF(barCentre(27).x(), plot.bottom() + 4)); }, total,
         std::nullopt, hoverHint},
        {"left of the first bar, inside the plot", [&] { send(QEvent::MouseMove, QPointF(plot.left() + 1, plot.center().y())); },
         QStringLiteral("0"), std::nullopt, hoverHint},
        {"leaving the chart", [&] { send(QEvent::MouseMove, barCentre(28)), leave(); }, total, std::nullopt, hoverHint},
        {"a click pins", [&] { click(barCentre(27)); }, QStringLiteral("49,000"), 27, pinnedHint},
        {"pointing elsewhere keeps the pin", [&] { send(QEvent::MouseMove, barCentre(28)), leave(); }, QStringLiteral("49,000"), 27,
         pinnedHint},
        {"clicking another bar moves the pin", [&] { click(barCentre(28)); }, QStringLiteral("100,000"), 28, pinnedHint},
        {"clicking the pinned bar lets go", [&] { click(barCentre(28)); }, total, std::nullopt, hoverHint},
        {"then the pointer leads again", [&] { send(QEvent::MouseMove, barCentre(27)); }, QStringLiteral("49,000"), std::nullopt,
         hoverHint},
        {"a click below the plot changes nothing", [&] { click(QPointF(barCentre(27).x(), plot.bottom() + 4)); },
         QStringLiteral("49,000"), std::nullopt, hoverHint},
        {"next with nothing pinned pins the first bar", [&] { chart->clearSelection(), chart->findChild<QAbstractButton*>(QStringLiteral("chart-next"))->click(); },
         QStringLiteral("0"), 0, pinnedHint},
        {"previous on the first bar stays there", [&] { chart->findChild<QAbstractButton*>(QStringLiteral("chart-previous"))->click(); },
         QStringLiteral("0"), 0, pinnedHint},
        {"Escape clears", [&] { QTest::keyClick(chart->controls(), Qt::Key_Escape); }, total, std::nullopt, hoverHint},
        {"left arrow with nothing pinned pins the last bar", [&] { QTest::keyClick(chart->controls(), Qt::Key_Left); },
         QStringLiteral("0"), 29, pinnedHint},
        {"two steps back", [&] { QTest::keyClick(chart->controls(), Qt::Key_Left), QTest::keyClick(chart->controls(), Qt::Key_Left); },
         QStringLiteral("49,000"), 27, pinnedHint},
        {"right arrow steps forward", [&] { QTest::keyClick(chart->controls(), Qt::Key_Right); }, QStringLiteral("100,000"), 28,
         pinnedHint},
        {"the clear button", [&] { chart->findChild<QAbstractButton*>(QStringLiteral("chart-clear"))->click(); }, total,
         std::nullopt, hoverHint},
    };
    // Besides the three expected values, two rules are checked after each step: the highlighted
    // bar agrees with the readout, and the clear button is enabled exactly while a bar is selected
    // by pin or by hover.
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(chart->readoutText(), step.readout) << step.what;
        EXPECT_EQ(chart->pinned(), step.pinned) << step.what;
        EXPECT_EQ(hint(), step.hint) << step.what;
        // The bright bar is the one read out; none when the total is shown.
        const auto shown = view->selection().id;
        // The readout text can stand for the state because no single bar equals the total of
        // 149,000. The view identifies bars by their index written as text.
        if (chart->readoutText() == total) EXPECT_EQ(shown, std::nullopt) << step.what;
        else EXPECT_EQ(shown, QString::number(*chart->selected())) << step.what;
        EXPECT_EQ(chart->findChild<QWidget*>(QStringLiteral("chart-clear"))->isEnabled(), chart->selected().has_value())
            << step.what;
    }
    // Scrolling the page takes the hover away; a pin stays.
    auto* scroll = page.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // The page is made shorter than its content so that it has something to scroll.
    page.resize(1200, 500);
    QCoreApplication::processEvents();
    // Without a scroll range, setting the bar's value would do nothing and the check on the hover
    // would test nothing.
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0);
    send(QEvent::MouseMove, barCentre(27));
    EXPECT_EQ(chart->readoutText(), QStringLiteral("49,000"));
    // The content moves under a pointer that sends no move of its own, so the bar last pointed at
    // may no longer be beneath it. The hover therefore ends with the scroll.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->value() + 40);
    EXPECT_EQ(chart->readoutText(), total);
    click(barCentre(28));
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->value() - 40);
    EXPECT_EQ(chart->pinned(), 28);
    // Clicking the pinned bar releases it, so the checks below start with no selection.
    click(barCentre(28));
    page.resize(1200, 1800);
    QCoreApplication::processEvents();

    // A pointed bar names its period under the figure; a range change lets a pin go.
    send(QEvent::MouseMove, barCentre(28));
    // The expected label comes from the same model function with the chart's current range, as the
    // wording of a period depends on whether a bar covers a day or more.
    EXPECT_EQ(chart->readoutCaption(), model::admin::adminRevenueBucketLabel(chart->buckets()[28], chart->range()));
    leave();
    EXPECT_EQ(chart->readoutCaption(), totalCaption);
    click(barCentre(28));
    chart->setRange(model::admin::AdminRevenueRange::week);
    EXPECT_EQ(chart->pinned(), std::nullopt);
    EXPECT_EQ(chart->readoutCaption(), totalCaption);
    EXPECT_EQ(hint(), hoverHint);
}

// The currency store is set up before the console opens and its rate request fails, which leaves
// dollars chosen with no rate to convert by.
TEST_F(AdminMoneyPages, DollarsWithoutARateShowDashesAndTheCsvSaysSo)
{
    useCurrencies();
    open(withRevenue(report(120000)));
    AdminRevenuePage page(bridge, navigation(), nullptr, [] { return kNow; });
    run(console->store->refresh(AdminPage::revenue, false, false));
    currencies->setCurrency(model::admin::AdminCurrency::usd);
    // Choosing dollars starts a request for the rate. The checks wait until it has ended, so they
    // see the settled failure and not the moment before the answer.
    EXPECT_TRUE(eventually([&] { return !currencies->isRefreshing(); }));
    EXPECT_EQ(page.chart()->readoutText(), QStringLiteral("\u2014"));
    EXPECT_EQ(page.chart()->headerCaption(), QStringLiteral("Recent revenue \u00b7 USD estimate \u00b7 UTC"));
    // The currency is still named, followed by two empty fields for the rate and its date. A
    // reader of the file can thus tell a missing rate from an amount of zero.
    EXPECT_TRUE(page.chart()->csvText().contains(QStringLiteral("\"USD\",\"\",\"\"")));
    const QStringList texts = labelTexts(&page);
    // The tile may write the dash with or without the unit, and both are accepted. The next check
    // is the important one: a rupiah figure must not remain on show under a dollar setting.
    EXPECT_TRUE(texts.contains(QStringLiteral("\u2014 USD")) || texts.contains(QStringLiteral("\u2014")));
    EXPECT_FALSE(texts.contains(QStringLiteral("120,000")));
}

// Every metric tile of both pages opens the one history sheet: its figure in the display currency
// for money (a count otherwise), and the export writes the history with the columns of its kind.
TEST_F(AdminMoneyPages, MetricTilesOpenTheHistorySheetWithItsExport)
{
    open(withRevenue(report(120000)));
    AdminRevenuePage revenue(bridge, navigation(), nullptr, [] { return kNow; });
    run(console->store->refresh(AdminPage::revenue, false, false));
    // This page is given a zone seven hours ahead of UTC. The history sheet must still label its
    // days as UTC, as the daily points are counted in UTC days.
    AdminTransactionsPage transactions(bridge, navigation(), nullptr, [] { return kNow; }, QTimeZone(7 * 3600));
    run(console->store->refresh(AdminPage::transactions, false, false));
    ASSERT_EQ(revenue.state(), QStringLiteral("shown"));
    ASSERT_EQ(transactions.state(), QStringLiteral("shown"));

    // Money metrics export the rupiah value, the displayed value and the exchange fields, which
    // stay empty in rupiah; counts export just date, value and metric. The header is compared by
    // its beginning, so a case may give a part of it, but the last row must match whole.
    const struct {
        QWidget* page;
        const char* tile;
        const char* hero;
        const char* header;
        const char* lastRow;
    } cases[] = {
        {&revenue, "Gross Sales", "100,000 IDR",
         "\"date_utc\",\"value_idr_estimate\",\"value_display_estimate\",\"display_currency\",\"fx_idr_per_usd\",\"fx_as_of\",\"metric\"",
         "\"2025-03-19\",\"100000.0\",\"100000.0\",\"IDR\",\"\",\"\",\"Gross Sales\""},
        {&revenue, "Monthly Recurring Revenue", "120 IDR", "\"date_utc\",\"value_idr_estimate\"",
         "\"2025-03-19\",\"120.0\",\"120.0\",\"IDR\",\"\",\"\",\"Monthly Recurring Revenue\""},
        {&transactions, "Yearly Purchases", "2", "\"date_utc\",\"value\",\"metric\"",
         "\"2025-03-19\",\"2.0\",\"Yearly Purchases\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tile);
        AdminMetricTile* tile = nullptr;
        // Tiles are found by title, since they have no name of their own to search for. If two
        // shared a title, the last one found would be used.
        for (auto* t : c.page->findChildren<AdminMetricTile*>())
            if (t->spec().title == QString::fromLatin1(c.tile)) tile = t;
        ASSERT_NE(tile, nullptr);
        ASSERT_NE(tile->historyButton(), nullptr);
        // click() does nothing on a disabled button, so this makes a tile without history fail
        // here and not at the missing sheet below.
        ASSERT_TRUE(tile->historyButton()->isEnabled());
        tile->historyButton()->click();
        auto* sheet = c.page->findChild<AdminMetricHistorySheet*>(QStringLiteral("admin.metricHistory"));
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(c.page->findChild<QWidget*>(QStringLiteral("admin.detailSheet")), nullptr);  // not the plain list
        EXPECT_EQ(sheet->heroText(), QString::fromUtf8(c.hero));
        EXPECT_EQ(sheet->heroCaption(), QStringLiteral("Mar 19, 2025 \u00B7 UTC"));
        EXPECT_EQ(sheet->bars()->dates().size(), 2);

        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("metric-history.csv"));
        ASSERT_TRUE(run(sheet->exportButton()->exportTo(path)).has_value());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Trimming the file removes the last line end, which would otherwise add an empty line to
        // the count. The lines are split at LF and trimmed again where they are compared, so CR LF
        // endings pass too.
        const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
        ASSERT_EQ(lines.size(), 3);  // the header and both days
        EXPECT_TRUE(lines[0].trimmed().startsWith(c.header)) << lines[0].toStdString();
        EXPECT_EQ(lines[2].trimmed(), QByteArray(c.lastRow));
        // The sheet is a child of the page and is looked up by name. The next case may use the
        // same page, so this one has to be gone at once or the lookup could return it again.
        delete sheet;
    }
}

TEST_F(AdminMoneyPages, AllAppsShowRevenueByAppWithShares)
{
    // The first argument answers for the built-in product, the last one for both added apps. The
    // recurring revenue differs between them, but the period's total is 150,000 in each, and that
    // is what the shares use.
    open(withRevenue(report(100000)), {QStringLiteral("A"), QStringLiteral("B")}, withRevenue(report(50000, "0", nullptr)));
    AdminRevenuePage page(bridge, navigation(), nullptr, [] { return kNow; });
    run(console->store->refresh(AdminPage::revenue, false, false));
    ASSERT_NE(page.findChild<QWidget*>(QStringLiteral("admin.revenueByApp")), nullptr);
    EXPECT_EQ(page.findChild<QWidget*>(QStringLiteral("admin.revenueMix")), nullptr);
    // Share rows may also stand in other sections, so the loop keeps those whose parent is one of
    // the per-app entries.
    const auto rows = page.findChildren<AdminShareRow*>();
    QStringList shares;
    for (auto* row : rows)
        if (row->parentWidget() && row->parentWidget()->objectName().startsWith(QLatin1String("admin.appRevenue.")))
            shares << row->name() + u'=' + row->shareText();
    // Three equal parts each round down to 33%, so the shares add up to 99%. They are rounded one
    // by one and the rest isn't handed to any app.
    EXPECT_EQ(shares, (QStringList{"Pennrook=33%", "App A=33%", "App B=33%"}));
    auto* total = page.findChild<QLabel*>(QStringLiteral("admin.appRevenue.total"));
    ASSERT_NE(total, nullptr);
    // The total adds up the period revenue of the three apps, 3 × 150,000.
    EXPECT_EQ(total->text(), QStringLiteral("450,000"));
    // Each app's row tells its numbers.
    auto* link = page.findChild<AdminChartDetailLink*>(QStringLiteral("admin.appRevenue.A"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->toolTip(), QStringLiteral("Revenue estimate: 150,000 IDR\nShare of app revenue: 33%\nClick to inspect App A"));
}

// The test moves from the first page of purchases through both filters to the second page. The
// filters have to be back at "all" before the last part, or the day groups would be counted on a
// filtered list.
TEST_F(AdminMoneyPages, TransactionsFilterGroupAndPage)
{
    open(withRevenue(report(120000)));
    // The zone decides which day a purchase belongs to. Seven hours ahead, the times in the
    // report, such as 10:00 UTC on the 19th, stay on the same date.
    AdminTransactionsPage page(bridge, navigation(), nullptr, [] { return kNow; }, QTimeZone(7 * 3600));
    EXPECT_EQ(page.state(), QStringLiteral("loading"));
    run(console->store->refresh(AdminPage::transactions, false, false));
    ASSERT_EQ(page.state(), QStringLiteral("shown"));
    EXPECT_EQ(page.dayKeys(), (QStringList{"2025-03-19", "2025-03-18"}));
    // The 3 is what has been loaded and the 10 is the server's own count, so the caption keeps a
    // partial list from being read as the whole.
    EXPECT_EQ(page.captionText(),
              QStringLiteral("Showing the latest 3 of 10 purchases. Summary counts and revenue totals include all purchases."));
    QStringList totals;
    for (auto* l : page.findChildren<QLabel*>(QStringLiteral("admin.dayTotal"))) totals << l->text();
    EXPECT_EQ(totals, (QStringList{"100,000", "49,000"}));  // the unpriced purchase adds nothing

    // One of the three purchases came from the web, so a single day is left. The day of the 18th
    // stays even though its other purchase is filtered out.
    page.sourceMenu()->choose(QStringLiteral("lynk"));
    EXPECT_EQ(page.dayKeys(), (QStringList{"2025-03-18"}));
    EXPECT_EQ(page.sourceMenu()->title(), model::admin::adminWebCheckoutName());
    // The filters combine: the web purchase is monthly, so asking for yearly as well leaves
    // nothing, and the page shows its empty notice in place of day groups.
    page.planMenu()->choose(QStringLiteral("yearly"));
    EXPECT_TRUE(page.dayKeys().isEmpty());
    EXPECT_NE(page.findChild<QWidget*>(QStringLiteral("admin.noPurchases")), nullptr);
    page.sourceMenu()->choose(QStringLiteral("all"));
    page.planMenu()->choose(QStringLiteral("all"));

    auto* more = page.findChild<QAbstractButton*>(QStringLiteral("admin.loadMore"));
    ASSERT_NE(more, nullptr);
    more->click();
    // The click starts a request, so the third day turns up after the event loop has run and has
    // to be waited for.
    EXPECT_TRUE(eventually([&] { return page.dayKeys().size() == 3; }));
    EXPECT_EQ(page.dayKeys().back(), QStringLiteral("2025-03-02"));
    EXPECT_EQ(page.findChild<QWidget*>(QStringLiteral("admin.loadMore")), nullptr);  // no further page
    // The cursor must be sent back just as the report gave it; the server uses it to know where
    // the next page begins.
    EXPECT_EQ(console->builtIn->requests.last().query.value(QStringLiteral("cursor")), QStringLiteral("c1"));
}

TEST_F(AdminMoneyPages, ClosedWebPaymentsStayClosedWhileTheConsoleLives)
{
    open(withRevenue(report(120000)));
    // The page is held by a pointer so that it can be destroyed in the middle of the test, as
    // happens when the user opens another page.
    auto made = std::make_unique<AdminTransactionsPage>(bridge, navigation(), nullptr, [] { return kNow; });
    run(console->store->refresh(AdminPage::transactions, false, false));
    auto* banner = made->findChild<AdminPendingBanner*>(QStringLiteral("admin-pending-lynk-banner"));
    ASSERT_NE(banner, nullptr);
    // The report has three waiting payments with different gaps: two come without an email and one
    // has a product title. The banner has to describe them with whatever each one brings.
    const QStringList texts = labelTexts(banner);
    EXPECT_TRUE(texts.contains(model::admin::adminWebCheckoutName() + QStringLiteral(" purchase")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Premium Yearly")));
    EXPECT_TRUE(std::any_of(texts.cbegin(), texts.cend(), [](const QString& t) {
        return t.startsWith(QStringLiteral("No email given \u00b7 "));
    }));
    banner->closeButton()->click();
    EXPECT_TRUE(eventually([&] { return made->findChild<AdminPendingBanner*>() == nullptr; }));

    // Another page of the console, another period and back: still closed.
    made.reset();
    // Loading another period replaces the report, and its answer lists the same waiting payments
    // again. What was closed must therefore be remembered outside both the page and the report.
    run(console->store->selectPeriod(model::admin::AdminPeriod::monthOf(2025, 3)));
    AdminTransactionsPage again(bridge, navigation(), nullptr, [] { return kNow; });
    run(console->store->refresh(AdminPage::transactions, false, false));
    // A new page over the same console finds the payments marked as closed, so it makes no banner
    // at all.
    EXPECT_EQ(again.findChild<AdminPendingBanner*>(), nullptr);
}

// A web payment's buyer and product are what a customer and the checkout wrote: a right-to-left
// override in them must not turn the words of the waiting payments' banner around.
TEST_F(AdminMoneyPages, AWaitingPaymentsOutsideTextsLoseTheirDirectionControls)
{
    // The doubled backslashes put JSON escapes into the body, so the control characters come into
    // being when the answer is parsed, as they would from a real server.
    QByteArray body = report(120000);
    body.replace("\"x@example.com\"", "\"elpmaxe\\u202E@x.com\"");
    body.replace("\"Premium Yearly\"", "\"Premium\\u2067 Yearly\\u202E\"");
    open(withRevenue(body));
    AdminTransactionsPage page(bridge, navigation(), nullptr, [] { return kNow; });
    run(console->store->refresh(AdminPage::transactions, false, false));
    auto* banner = page.findChild<AdminPendingBanner*>(QStringLiteral("admin-pending-lynk-banner"));
    ASSERT_NE(banner, nullptr);
    const QStringList texts = labelTexts(banner);
    // The controls are removed and nothing is put in their place: "Premium", a control, " Yearly"
    // and another control become exactly "Premium Yearly".
    EXPECT_TRUE(texts.contains(QStringLiteral("Premium Yearly"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(std::any_of(texts.cbegin(), texts.cend(), [](const QString& t) { return t.startsWith(QStringLiteral("elpmaxe@x.com")); }))
        << texts.join(u'|').toStdString();
    // The whole page is searched character by character, so another label that shows the same
    // texts without cleaning them would be noticed as well.
    for (const QString& text : labelTexts(&page))
        for (const QChar c : text) EXPECT_FALSE(pennrook::platform::isStrayControl(c.unicode())) << text.toStdString();
}

TEST_F(AdminMoneyPages, TransactionSheetListsTheFactsAndLooksForTheBuyer)
{
    open(withRevenue(report(120000)));
    AdminTransactionsPage page(bridge, navigation(), nullptr, [] { return kNow; });
    run(console->store->refresh(AdminPage::transactions, false, false));
    // The purchases keep the report's order, so index 0 is the one with an account id and index 1
    // the web payment. The size is asserted because both are read by index below.
    const auto activity = bridge.activity();
    ASSERT_EQ(activity.size(), 3);

    // The web purchase: what the buyer paid and the discount, its reference, its country.
    page.select(activity[1]);
    ASSERT_NE(page.sheet(), nullptr);
    QStringList titles;
    for (const auto& [title, value] : page.sheet()->rows()) titles << title;
    // Rows depend on what the purchase carries. The amounts fit together: 44,100 paid and 4,900
    // off make the 49,000 in the "Amount" row, which is the fifth, at index 4.
    EXPECT_EQ(titles, (QStringList{"Customer", "Plan", "Source", "Date", "Amount", "Customer paid", "Discount", "Country",
                                   "Reference"}));
    EXPECT_EQ(page.sheet()->rows()[4].second, QStringLiteral("49,000 IDR"));
    // Only the reference is set in the monospaced family; the sheet closes with Done.
    const auto sheetRows = page.sheet()->findChildren<AdminSheetRow*>();
    // Nine row widgets match the nine titles above, so the font check in the loop covers the
    // complete sheet.
    ASSERT_EQ(sheetRows.size(), 9);
    for (AdminSheetRow* row : sheetRows)
        EXPECT_EQ(testsupport::drawsMonospaced(row->valueLabel()->font()), row->title() == QLatin1String("Reference"))
            << row->title().toStdString();
    EXPECT_NE(page.sheet()->findChild<AdminSheetDoneButton*>(), nullptr);

    // The first purchase's buyer is not on the product's server any more.
    page.select(activity[0]);
    // Selecting another purchase gives a new current sheet, so it is fetched from the page again;
    // the pointer and rows of the earlier one are not reused.
    AdminTransactionSheet* sheet = page.sheet();
    sheet->viewAccountButton()->click();
    // The lookup goes to the server and comes back with a 404, so the hint appears after a while.
    // It is the sign that the button's disabling below is final and not a pause during the
    // request.
    EXPECT_TRUE(eventually([&] { return sheet->notFoundHint()->isVisible(); }));
    EXPECT_EQ(sheet->notFoundHint()->text(), QStringLiteral("No Pennrook account matches this purchase anymore."));
    EXPECT_FALSE(sheet->viewAccountButton()->isEnabled());
    EXPECT_EQ(console->builtIn->requests.last().path, QStringLiteral("/api/console/users/42"));
    EXPECT_EQ(bridge.actionError(), std::nullopt);  // an account gone is no failure

    // "View Account" of a buyer found opens them on the users page.
    model::admin::AdminUser user;
    // The user is made by hand because the fake server finds nobody; the page's step after a
    // successful lookup is called directly.
    user.id = 42;
    page.openUser(user);
    // The key joins the product's id and the user's id, since the same number can exist in more
    // than one app.
    EXPECT_EQ(navigation().adminSelectedUser(), QStringLiteral("pennrook:42"));
    EXPECT_EQ(navigation().adminPage(), AdminPage::users);
}

// Purchases with no price in rupiah, each in a currency of its own, with and without a symbol in
// US English: every view that writes the price names the currency once.
TEST_F(AdminMoneyPages, APriceInItsOwnCurrencyNamesItsCodeOnceOnEveryView)
{
    // The currency code as the server sends it, the amount, and the one text that each view must
    // write for it.
    struct Case {
        const char* code;
        double amount;
        const char* text;
    };
    // A currency with its own symbol gets the symbol and the code after the number; one without a
    // symbol already starts with its code, so the code isn't repeated. The lower-case "idr" must
    // come out in capitals, and yen has no decimals.
    const Case cases[] = {{"SGD", 3.98, "SGD\u00a03.98"}, {"USD", 4.99, "$4.99 USD"},    {"CHF", 4.5, "CHF\u00a04.50"},
                          {"CAD", 6.49, "CA$6.49 CAD"},   {"JPY", 480, "\u00a5480 JPY"}, {"idr", 49000, "IDR\u00a049,000.00"},
                          {"EUR", 3.99, "\u20ac3.99 EUR"}};
    QStringList events;
    // Each purchase is an hour older than the one before, from 23:00 down to 17:00, so the list,
    // newest first, keeps the order of the cases and can be compared by index. The hour is written
    // without padding, so it must stay at 10 or above, which allows 14 cases.
    int hour = 23;
    for (const Case& c : cases)
        events << QStringLiteral(R"({"id": "p%1", "account": "buyer%1", "plan": "monthly", "source": "apple",
                                    "date": "2025-03-19T%1:00:00Z", "amount": 0, "priceKnown": false,
                                    "originalAmount": %2, "originalCurrency": "%3"})")
                      .arg(hour--)
                      .arg(c.amount)
                      .arg(QString::fromLatin1(c.code));
    // The report above with these purchases in place of its own.
    QByteArray body = report(120000);
    const qsizetype from = body.indexOf("\"recentActivity\"");
    const qsizetype to = body.indexOf("\"pendingLynkPurchases\"");
    // The cut runs from one key up to the next, so the new text has to bring its own key, its
    // brackets and the comma before the following field.
    body.replace(from, to - from, QByteArray("\"recentActivity\": [" + events.join(u',').toUtf8() + "],\n"));
    open(withRevenue(body));
    AdminRevenuePage revenue(bridge, navigation(), nullptr, [] { return kNow; });
    AdminTransactionsPage transactions(bridge, navigation(), nullptr, [] { return kNow; });
    // Refreshing for the transactions page fills the revenue page too, as both read their
    // purchases from the same report.
    run(console->store->refresh(AdminPage::transactions, false, false));
    ASSERT_EQ(bridge.activity().size(), qsizetype(std::size(cases)));

    // The revenue page's latest purchases (the first four) and the transactions list, newest first.
    const auto latest = revenue.findChildren<AdminPurchaseRow*>(QStringLiteral("admin.purchaseRow"));
    ASSERT_EQ(latest.size(), 4);
    const auto listed = transactions.findChildren<QLabel*>(QStringLiteral("admin.transaction.amount"));
    ASSERT_EQ(listed.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        const Case& c = cases[i];
        const QString text = QString::fromUtf8(c.text);
        // The revenue page stops at four purchases, so the later cases are checked on the
        // transactions page and its sheet alone.
        if (i < latest.size()) {
            EXPECT_EQ(latest[i]->amountText(), text) << c.code;
        }
        EXPECT_EQ(listed[i]->text(), text) << c.code;

        // The sheet: its figure, the amount and the recorded price.
        transactions.select(bridge.activity()[i]);
        AdminTransactionSheet* sheet = transactions.sheet();
        ASSERT_TRUE(sheet);
        const auto* figure = sheet->findChild<ui::EntryHeroFigure*>();
        ASSERT_TRUE(figure);
        EXPECT_EQ(figure->text(), text) << c.code;
        // The sheet's rows are put in a map by title because their number and position depend on
        // what a purchase carries.
        QMap<QString, QString> rows;
        for (const auto& [title, value] : sheet->rows()) rows.insert(title, value);
        EXPECT_EQ(rows.value(QStringLiteral("Amount")), text) << c.code;
        EXPECT_EQ(rows.value(QStringLiteral("Recorded purchase price")), text) << c.code;
        // The sheet is closed before the next purchase is selected, so each round starts from the
        // bare page.
        sheet->close();
    }
}

// The page is chosen before the container exists and changed once afterwards, so both ways are
// covered: building the first page and replacing it. The cast proves that the real page was made
// and not some other view.
TEST_F(AdminMoneyPages, ContainerOpensBothPagesFromTheSidebarRows)
{
    open(withRevenue(report(120000)));
    navigation().setAdminPage(AdminPage::revenue);
    AdminContainer container(bridge, navigation(), events(), session(), &makeAdminPageView, nullptr, [] { return false; });
    EXPECT_NE(qobject_cast<AdminRevenuePage*>(container.pageView()), nullptr);
    navigation().setAdminPage(AdminPage::transactions);
    EXPECT_NE(qobject_cast<AdminTransactionsPage*>(container.pageView()), nullptr);
    // Opening the pages sets off requests. They are waited for so that none is still running when
    // the container and the fixture are destroyed.
    EXPECT_TRUE(eventually([&] { return !bridge.isRefreshing(); }));
}

TEST(AdminMetricKit, SparklineSpansTheFrameAndTilesOpenOnlyAHistory)
{
    // Three values over a width of 72 put points at both edges. In a height of 30 the largest lies
    // at 1 and the smallest at 0.9 × 30 + 1 = 28, which leaves room for the stroke at both ends.
    const auto pts = AdminSparkline::points({1, 3, 2}, QSizeF(72, 30));
    ASSERT_EQ(pts.size(), 3);
    EXPECT_DOUBLE_EQ(pts[0].x(), 0);
    EXPECT_DOUBLE_EQ(pts[2].x(), 72);
    EXPECT_DOUBLE_EQ(pts[1].y(), 1);   // the largest value 1 point below the top
    EXPECT_DOUBLE_EQ(pts[0].y(), 28);  // the smallest at 0.9 of the height plus 1
    const auto flat = AdminSparkline::points({5, 5}, QSizeF(72, 30));
    // Equal values have no range to divide by. They lie on the line of the smallest value, so a
    // flat history is drawn along the bottom.
    EXPECT_DOUBLE_EQ(flat[0].y(), 28);

    AdminMetricTile one({QStringLiteral("Gross Sales"), QStringLiteral("1"), QStringLiteral("chart"), ui::DesignTokens::positive(),
                         {4}, std::nullopt, {}, {}});
    EXPECT_EQ(one.historyButton(), nullptr);  // one value draws no line
    // Two values are enough for a line, so the button exists, but with no history to open it stays
    // disabled. It still has its tooltip, and the unit is joined to the value with a space.
    AdminMetricTile noHistory({QStringLiteral("Gross Sales"), QStringLiteral("1"), QStringLiteral("chart"),
                               ui::DesignTokens::positive(), {4, 5}, QStringLiteral("IDR"), {}, {}});
    ASSERT_NE(noHistory.historyButton(), nullptr);
    EXPECT_FALSE(noHistory.historyButton()->isEnabled());
    EXPECT_EQ(noHistory.historyButton()->toolTip(), QStringLiteral("Inspect Gross Sales history"));
    EXPECT_EQ(noHistory.valueText(), QStringLiteral("1 IDR"));

    // With no rows to list, the line break before the closing sentence is still written, so the
    // text begins with an empty line.
    EXPECT_EQ(AdminChartDetailLink::tooltipText(QStringLiteral("X"), {}), QStringLiteral("\nClick to inspect X"));
}

}  // namespace adminRevenuePagesTest

// The overview's subscription mix (the ring, its legend and detail line, the payment sources) and
// the key-figure and growth tiles whose sparklines open a figure's daily history.

#include "features/admin/AdminConsoleTestSupport.h"

#include "features/admin/AdminDownloadsFiguresCard.h"
#include "features/admin/AdminDownloadsPage.h"
#include "features/admin/AdminOverviewPage.h"
#include "features/admin/AdminRevenuePage.h"
#include "features/admin/AdminSubscriptionMix.h"
#include "features/admin/kit/AdminKitGrowth.h"
#include "features/admin/kit/AdminKitInfo.h"
#include "features/admin/kit/AdminKitMarks.h"
#include "features/admin/kit/AdminKitMoney.h"
#include "features/admin/kit/AdminKitTimeline.h"
#include "interface/AdminCurrencyAccess.h"
#include "model/admin/AdminOverviewInputs.h"
#include "ui/charts/ChartView.h"
#include "ui/charts/SectorGeometry.h"
#include "ui/controls/Figures.h"
#include "ui/controls/KitLabel.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/layout/KitLayouts.h"

#include <QtCore/QTimeZone>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <cmath>

namespace adminOverviewSectionsTest {

using namespace admintest;
using namespace pennrook::features::admin;
using pennrook::app::admin::AdminConsoleRequest;
using pennrook::model::admin::AdminPlanPart;
namespace C = pennrook::ui::charts;

// ---- the subscription mix

struct MixFixture {
    // The chart is a child of this window, so the raw pointer stays valid for as long as the
    // fixture lives and nothing deletes it by hand.
    QWidget window;
    AdminSubscriptionMixChart* chart;
    // The defaults give 42 subscribers. Going clockwise, Monthly covers 30/42, up to about 0.71 of
    // a turn, and Yearly the rest. The tests aim at 0.25 and 0.85 turns on that basis, so changing
    // these counts moves what those points hit.
    explicit MixFixture(qint64 monthly = 30, qint64 yearly = 12, qint64 lifetime = 0)
    {
        chart = new AdminSubscriptionMixChart(&window);
        // The order here fixes the legend indexes the tests use: row 0 is Monthly, 1 is Yearly, 2
        // is Lifetime. The names double as the ids that the ring's points and the pin are compared
        // with.
        chart->setPlans({{{QStringLiteral("Monthly"), monthly}, ui::DesignTokens::positive()},
                         {{QStringLiteral("Yearly"), yearly}, ui::DesignTokens::negative()},
                         {{QStringLiteral("Lifetime"), lifetime}, ui::DesignTokens::inkSecondary()}});
        window.resize(320, 420);
        chart->resize(320, 420);
        window.show();
        // Lets the pending show and resize events run first, because onRing() reads the ring's
        // geometry as it stands.
        QCoreApplication::processEvents();
    }
    // A point on the ring's band, `turns` of the way round from twelve o'clock, in the ring's coordinates.
    QPoint onRing(double turns) const
    {
        const QRectF plot = chart->ring()->plotArea();
        // The ring's hole reaches 0.7 of the radius, so 0.85 is the middle of the band and
        // rounding to whole pixels cannot leave it. Widget y grows downwards, hence the minus
        // before the cosine: 0.25 turns gives (1, 0), which is three o'clock, and larger values go
        // on clockwise.
        const double radius = std::min(plot.width(), plot.height()) / 2 * 0.85, angle = turns * 2 * M_PI;
        return (plot.center() + QPointF(std::sin(angle), -std::cos(angle)) * radius).toPoint();
    }
    // Sends the event straight to the row, so the result does not hang on where the real cursor
    // is. sendEvent() returns after the row has handled it, and the caller can check the texts at
    // once.
    void enterRow(int index)
    {
        QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
        QCoreApplication::sendEvent(chart->legendRow(index), &enter);
    }
    void leaveRow(int index)
    {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(chart->legendRow(index), &leave);
    }
    // The tests index this list: 0 is the number in the centre, 1 the caption under it, 2 the
    // detail line.
    QStringList texts() const { return {chart->centreValue(), chart->centreCaption(), chart->detailText()}; }
};

TEST(AdminSubscriptionMix, OnlyPlansWithSubscribersTakeASegmentAndTheCentreShowsTheTotal)
{
    MixFixture f;
    const auto& ring = f.chart->ring()->spec().series.front();
    // The ring leaves out a plan with a count of zero while the legend keeps its row, so an index
    // into the points is not always an index into the legend.
    ASSERT_EQ(ring.points.size(), 2);  // Lifetime has nobody
    EXPECT_EQ(ring.points[1].id, QStringLiteral("Yearly"));
    EXPECT_DOUBLE_EQ(ring.innerRadiusRatio, 0.7);
    EXPECT_EQ(f.chart->ring()->objectName(), QStringLiteral("admin-subscription-chart"));
    EXPECT_EQ(f.chart->ring()->size(), QSize(140, 140));
    EXPECT_EQ(f.texts(), (QStringList{QStringLiteral("42"), QStringLiteral("subscribers"),
                                      QStringLiteral("Hover to inspect · click a segment or tier to pin")}));
    EXPECT_EQ(f.chart->legendRow(1)->accessibleName(), QStringLiteral("Yearly: 12 subscribers"));
}

// One chart goes through the whole sequence, and each step starts from the hover and pin that the
// step before it left. Moving or dropping a step changes what the later ones see.
TEST(AdminSubscriptionMix, HoverInspectsAPlanAndAClickPinsItUntilItIsClickedAgain)
{
    MixFixture f;
    // Over the ring: Monthly's segment (30 of 42) runs past three o'clock.
    QTest::mouseMove(f.chart->ring(), f.onRing(0.25));
    // 30 of 42 is 71.4%, shown as 71%. Yearly's 12 of 42 is 28.6% and shows as 29% below, so
    // shares are rounded to the nearest whole number, not cut off.
    EXPECT_EQ(f.texts(), (QStringList{QStringLiteral("30"), QStringLiteral("Monthly"), QStringLiteral("Monthly · 30 subscribers · 71%")}));
    EXPECT_EQ(f.chart->ring()->paintState().selection.id, QStringLiteral("Monthly"));  // the others dim
    // Over a legend row.
    f.enterRow(1);
    EXPECT_EQ(f.texts()[2], QStringLiteral("Yearly · 12 subscribers · 29%"));
    f.leaveRow(1);
    // The total comes back, not Monthly, although the ring was hovered before the row. The row's
    // hover replaced the ring's, and leaving the row clears it without restoring the earlier one.
    EXPECT_EQ(f.texts()[0], QStringLiteral("42"));

    // A row with nobody can be pinned from the legend; the hover goes.
    QTest::mouseClick(f.chart->legendRow(2), Qt::LeftButton);
    // The pin is optional, and an empty optional never equals a string, so this check also proves
    // that something is pinned.
    EXPECT_EQ(f.chart->pinned(), QStringLiteral("Lifetime"));
    EXPECT_FALSE(f.chart->hovered());
    EXPECT_EQ(f.texts(), (QStringList{QStringLiteral("0"), QStringLiteral("Lifetime"), QStringLiteral("Lifetime · 0 subscribers · 0%")}));
    EXPECT_EQ(f.chart->legendRow(2)->accessibleDescription(), QStringLiteral("Selected"));
    // While pinned, another row's hover changes nothing that shows.
    f.enterRow(0);
    // The pin outranks the hover: the row has been entered, but the centre and the detail line go
    // on describing the pinned plan.
    EXPECT_EQ(f.texts()[1], QStringLiteral("Lifetime"));
    f.leaveRow(0);

    // A click on a segment pins that plan instead; a second click lets it go.
    QTest::mouseClick(f.chart->ring(), Qt::LeftButton, {}, f.onRing(0.85));  // Yearly
    // 0.85 turns lies past the end of Monthly at about 0.71, so the click lands on Yearly. There
    // is a single pin, and Lifetime's row loses its \"Selected\" description on the next line.
    EXPECT_EQ(f.chart->pinned(), QStringLiteral("Yearly"));
    EXPECT_TRUE(f.chart->legendRow(2)->accessibleDescription().isEmpty());
    QTest::mouseClick(f.chart->ring(), Qt::LeftButton, {}, f.onRing(0.85));
    EXPECT_FALSE(f.chart->pinned());
    // New counts with the same plans keep nothing stale: the pin survives a refresh.
    QTest::mouseClick(f.chart->legendRow(0), Qt::LeftButton);
    // Monthly goes from 30 to 31, so the total is 43 and the share 31/43 = 72.1%, shown as 72%.
    // The detail line has to be worked out anew from these counts while the pin stays on the same
    // plan.
    f.chart->setPlans({{{QStringLiteral("Monthly"), 31}, ui::DesignTokens::positive()},
                       {{QStringLiteral("Yearly"), 12}, ui::DesignTokens::negative()},
                       {{QStringLiteral("Lifetime"), 0}, ui::DesignTokens::inkSecondary()}});
    EXPECT_EQ(f.chart->pinned(), QStringLiteral("Monthly"));
    EXPECT_EQ(f.texts()[2], QStringLiteral("Monthly · 31 subscribers · 72%"));
}

TEST(AdminSubscriptionMix, WithNobodySubscribedTheRingIsEmptyAndSaysSo)
{
    // With a total of zero a share would be 0/0. The chart has to show 0% for a plan instead,
    // which the last check of this test reads through a pinned row.
    MixFixture f(0, 0, 0);
    EXPECT_TRUE(f.chart->ring()->spec().series.front().points.isEmpty());
    EXPECT_EQ(f.texts(), (QStringList{QStringLiteral("0"), QStringLiteral("subscribers"), QStringLiteral("No active subscribers")}));
    // An empty ring has no segment under the pointer, so a click there must pin nothing. The
    // legend rows still react, as the next click shows.
    QTest::mouseClick(f.chart->ring(), Qt::LeftButton, {}, f.onRing(0.25));
    EXPECT_FALSE(f.chart->pinned());
    QTest::mouseClick(f.chart->legendRow(0), Qt::LeftButton);
    EXPECT_EQ(f.texts()[2], QStringLiteral("Monthly · 0 subscribers · 0%"));
}

// ---- the tiles' histories

TEST(AdminGrowthTiles, TheSparklineOpensTheFiguresHistoryWhenEveryValueHasItsDay)
{
    const QDateTime day(QDate(2025, 3, 1), QTime(0, 0), QTimeZone::utc());
    // The dates pair with the trend by position, the oldest first, so the last entry is the day
    // the history sheet opens on.
    const QList<QDateTime> three{day, day.addDays(1), day.addDays(2)};
    struct Case {
        const char* name;
        QList<double> trend;
        QList<QDateTime> dates;
        bool money;
        // `button` says whether the tile has a sparkline button at all, `enabled` whether a click
        // on it opens the history. They differ when there are enough values to draw but not a day
        // for each of them.
        bool button, enabled;
    };
    const Case cases[] = {
        {"one value: no sparkline", {4}, {day}, false, false, false},
        {"a day per value", {1, 2, 3}, three, false, true, true},
        {"money", {1000, 2000, 1500}, three, true, true, true},
        {"a day short: shown but shut", {1, 2, 3}, {day, day.addDays(1)}, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(400, 200);
        // The window owns the tile, and each case builds both anew, so a sheet found under the
        // window can only come from this case's click.
        auto* tile = new GrowthTile(&window);
        GrowthTileData data{QStringLiteral("revenue"), QStringLiteral("Revenue"), QStringLiteral("1,500"), QStringLiteral("IDR"), c.trend,
                            ui::DesignTokens::positive()};
        data.dates = c.dates;
        data.money = c.money;
        data.historyCaption = QStringLiteral("Available daily history · UTC");
        tile->setData(data);
        tile->resize(300, 118);
        window.show();
        QAbstractButton* button = tile->historyButton();
        // Checks both directions: a button must be there when the case expects one and must be
        // missing when it does not.
        ASSERT_EQ(button != nullptr, c.button);
        if (!button) {
            // Without a sparkline there is no way into the history, and asking for it in code
            // gives null as well, not an empty sheet.
            EXPECT_EQ(tile->presentHistory(), nullptr);
            continue;
        }
        EXPECT_EQ(button->size(), QSize(72, 30));
        EXPECT_EQ(button->toolTip(), QStringLiteral("Inspect Revenue history"));
        EXPECT_EQ(button->isEnabled(), c.enabled);
        // The click is sent in the disabled case too. A disabled button ignores it, so the search
        // below must then find no sheet.
        QTest::mouseClick(button, Qt::LeftButton);
        auto* sheet = window.findChild<AdminMetricHistorySheet*>();
        ASSERT_EQ(sheet != nullptr, c.enabled);
        if (!sheet) continue;
        EXPECT_EQ(sheet->bars()->dates(), c.dates);
        EXPECT_EQ(sheet->heroCaption(), QStringLiteral("Mar 3, 2025 · UTC"));  // the latest day
        // Money reads in the display currency; counts as plain numbers.
        EXPECT_EQ(sheet->heroText().contains(QStringLiteral("IDR")) || sheet->heroText().contains(QStringLiteral("Rp")), c.money)
            << sheet->heroText().toStdString();
        EXPECT_NE(sheet->exportButton(), nullptr);
        sheet->close();
    }
}

TEST(AdminGrowthTiles, EachTileIsTheConsolesFigureCardWithItsIconValueCaptionAndSparkline)
{
    const QDateTime day(QDate(2025, 3, 1), QTime(0, 0), QTimeZone::utc());
    struct Case {
        const char* name;
        QString icon;
        std::optional<AdminAppIcon> appIcon;
        QString caption;
        QList<double> trend;
        QList<QDateTime> dates;
        // `spark` expects the sparkline to be drawn, `sparkEnabled` expects it to open. The third
        // case has two values and one day, so it is drawn but disabled.
        bool spark, sparkEnabled;
    };
    const Case cases[] = {
        {"a symbol, no trend", QStringLiteral("globe"), std::nullopt, QStringLiteral("Indonesia 62% · Malaysia 21%"), {}, {}, false, false},
        {"the product's own icon", QStringLiteral("app"), AdminAppIcon::pennrook, QStringLiteral("62.0% of downloads"), {1, 2},
         {day, day.addDays(1)}, true, true},
        {"the other app's icon", QStringLiteral("app"), AdminAppIcon::tamsel, QStringLiteral("Last 7 days"), {3, 1}, {day}, true, false},
        {"an empty caption keeps its line", QStringLiteral("circle.fill"), std::nullopt, QString(), {}, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* tile = new GrowthTile(&window);
        GrowthTileData data{QStringLiteral("id"), QStringLiteral("Downloads"), QStringLiteral("1,997"), c.caption, c.trend,
                            ui::DesignTokens::positive()};
        data.dates = c.dates;
        data.icon = c.icon;
        data.appIcon = c.appIcon;
        tile->setData(data);
        // The height comes from the size hint after setData(), since the hint is meant to be read
        // for a tile that already holds its contents.
        tile->resize(300, tile->sizeHint().height());
        window.show();

        AdminFigureCard* card = tile->card();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->titleView()->text(), QStringLiteral("Downloads"));
        EXPECT_EQ(card->valueView()->text(), QStringLiteral("1,997"));
        EXPECT_EQ(card->valueView()->designSize(), AdminFigureCard::kValueSize);
        EXPECT_EQ(card->unitView(), nullptr);
        ASSERT_NE(card->captionView(), nullptr);
        EXPECT_EQ(card->captionView()->text(), c.caption);
        // An empty caption must still be a visible label, so a tile without caption text keeps the
        // line. isVisibleTo() asks about the label within the tile and does not depend on the
        // window being exposed.
        EXPECT_TRUE(card->captionView()->isVisibleTo(tile));

        // The app's own icon in place of the symbol, both 28 points square.
        QWidget* icon = card->icon();
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->size(), QSize(28, 28));
        // The cast yields null for a plain symbol, so one pointer tells which of the two icon
        // kinds the card holds.
        auto* brand = qobject_cast<AdminAppIconView*>(icon);
        EXPECT_EQ(brand != nullptr, c.appIcon.has_value());
        if (brand) EXPECT_EQ(brand->icon(), c.appIcon);
        else EXPECT_EQ(icon->objectName(), QStringLiteral("admin.figureIcon"));

        QAbstractButton* spark = tile->historyButton();
        ASSERT_EQ(spark != nullptr, c.spark);
        // Without a sparkline both pointers may be null and would compare equal. The `&& spark`
        // turns that into false, which is what such a case expects.
        EXPECT_EQ(card->trend() == spark && spark, c.spark);
        if (spark) { EXPECT_EQ(spark->isEnabled(), c.sparkEnabled); }
    }
}

TEST(AdminGrowthTiles, ANewFigureChangesTheTileInPlaceAndSwapsItsIconOnlyWhenItChanges)
{
    QWidget window;
    auto* tile = new GrowthTile(&window);
    GrowthTileData first{QStringLiteral("a"), QStringLiteral("Pennrook"), QStringLiteral("10"), QStringLiteral("50.0% of downloads"),
                         {1, 2, 3}, ui::DesignTokens::positive()};
    first.icon = QStringLiteral("app");
    first.appIcon = AdminAppIcon::pennrook;
    tile->setData(first);
    window.show();
    // A QPointer turns null when its widget is destroyed. That makes it possible to ask later
    // whether the replaced icon was really deleted, where a raw pointer would dangle.
    QPointer<QWidget> brand = tile->card()->icon();
    QAbstractButton* spark = tile->historyButton();

    GrowthTileData second = first;
    second.value = QStringLiteral("12");
    tile->setData(second);
    // Only the value differs between the two sets of data, so the icon has to be the same object,
    // not an equal one built again.
    EXPECT_EQ(tile->card()->icon(), brand.data());  // same icon: kept
    EXPECT_EQ(tile->card()->valueView()->text(), QStringLiteral("12"));

    GrowthTileData third = second;
    third.appIcon.reset();
    third.icon = QStringLiteral("globe");
    // One value is too few for a sparkline, so this update takes away the history button in the
    // same step as it swaps the icon.
    third.trend = {4};
    tile->setData(third);
    QWidget* symbol = tile->card()->icon();
    EXPECT_NE(symbol, brand.data());
    EXPECT_EQ(symbol->objectName(), QStringLiteral("admin.figureIcon"));
    // The old icon may be deleted only once the event loop runs, so the check waits for it instead
    // of expecting it straight after setData().
    EXPECT_TRUE(featuretest::eventually([&] { return brand.isNull(); }));  // the old one goes
    EXPECT_EQ(tile->historyButton(), nullptr);
    // `spark` was fetched before the update and is read after it. The tile therefore has to hide
    // the sparkline and keep it alive, even though historyButton() no longer hands it out.
    EXPECT_TRUE(spark->isHidden());  // one value: no sparkline
}

TEST(AdminGrowthTiles, TheGridBalancesItsRowsByTheWidthAtMostFourAcross)
{
    // The case widths are built from the scaled minimum, so they hold at any interface scale.
    const double w = ui::scaledSize(GrowthTileGrid::kMinimumTileWidth);
    struct Case {
        const char* name;
        int tiles;
        double width;
        int rows;
    };
    // A gap of 12 lies between neighbours: four tiles need 4w + 3 × 12 = 4w + 36, and three need
    // 3w + 24. With room for three, four tiles would split 3 + 1, so the grid takes two columns
    // instead. Twelve tiles at the limit of four across make 12 / 4 = 3 rows.
    const Case cases[] = {
        {"four fit", 4, 4 * w + 36, 1},
        {"three fit: two rows of two", 4, 3 * w + 24, 2},
        {"one fits", 4, w, 4},
        {"twelve at full width: rows of four", 12, 6 * w, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrowthTileGrid grid(4, QStringLiteral("grid"));
        QList<GrowthTileData> tiles;
        for (int i = 0; i < c.tiles; ++i) {
            GrowthTileData t{QString::number(i), QStringLiteral("Figure"), QString::number(i), QStringLiteral("Caption"), {},
                             ui::DesignTokens::positive()};
            t.icon = QStringLiteral("globe");
            tiles.append(t);
        }
        grid.setTiles(tiles);
        // Rounds up, because a width cut down to whole pixels could fall just short of the last
        // column and the grid would then use fewer.
        const int width = int(std::ceil(c.width));
        grid.resize(width, grid.heightForWidth(width));
        grid.show();
        // Tiles in one row share their top edge, so the number of different tops is the number of
        // rows.
        QSet<int> tops;
        for (int i = 0; i < grid.count(); ++i) tops.insert(grid.tile(i)->geometry().top());
        EXPECT_EQ(tops.size(), c.rows);
        EXPECT_EQ(grid.tile(0)->objectName(), QStringLiteral("grid.0"));
    }
}

TEST(AdminGrowthTiles, TheAreaSparklineSpansTheFrameAndPlacesAFlatTrendByItsRule)
{
    const QRectF frame(0, 0, 72, 30);
    using F = GrowthFlatTrend;
    struct Case {
        const char* name;
        QList<double> values;
        F flat;
        QList<QPointF> points;
    };
    // x is spread evenly from edge to edge: three values give 0, 36 and 72. The lowest value sits
    // at y = 27 and the highest at 1.5, so a value halfway between lands at 27 - 0.5 × 25.5 =
    // 14.25. A flat trend has no range to scale by and takes a fixed height: 15 in the middle, or
    // 12 by the overview's rule, where zeros lie on the bottom edge at 30.
    const Case cases[] = {
        {"rising", {0, 5, 10}, F::middle, {{0, 27}, {36, 14.25}, {72, 1.5}}},
        {"a peak in the middle", {1, 9, 5}, F::overview, {{0, 27}, {36, 1.5}, {72, 14.25}}},
        {"flat, growth tile", {4, 4}, F::middle, {{0, 15}, {72, 15}}},
        {"flat, key figure", {4, 4}, F::overview, {{0, 12}, {72, 12}}},
        {"zeros, key figure", {0, 0, 0}, F::overview, {{0, 30}, {36, 30}, {72, 30}}},
        {"one value", {3}, F::overview, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto points = GrowthTile::sparkline(c.values, frame, c.flat);
        // Stops the case on a length mismatch, since the loop below indexes both lists with the
        // same counter.
        ASSERT_EQ(points.size(), c.points.size());
        for (qsizetype i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x(), c.points[i].x(), 1e-9);
            EXPECT_NEAR(points[i].y(), c.points[i].y(), 1e-9);
        }
    }
}

// ---- on the page

// Thirty days ending today (UTC), each with every figure the tiles draw.
QByteArray recentDaily()
{
    QStringList points;
    const QDate today = QDateTime::currentDateTimeUtc().date();
    // Counts down so that the points run from the oldest day to today.
    for (int i = 29; i >= 0; --i)
        points << QStringLiteral(R"({"date": "%1", "newSignups": 2, "totalUsers": %2, "free": 5, "trial": 1, "lifetime": 1,
            "activeSubscribers": 3, "mrrEstimate": 9000, "revenue": 1000, "appleRevenue": 700, "lynkRevenue": 300,
            "refundsEstimate": 10})")
                      .arg(today.addDays(-i).toString(Qt::ISODate))
                      .arg(100 + 29 - i);
    return (QStringLiteral(R"({"points": [)") + points.join(u',') + QStringLiteral("]}")).toUtf8();
}

// Answers by path. The plan counts add up to the total of 6 (3 + 2 + 1), downloads are refused
// with a 404, and any other path falls through to the summary-only answers.
FakeApp::Answerer recentServer()
{
    return [](const AdminConsoleRequest& r) -> FakeApp::Answer {
        if (r.path == QLatin1String("/api/console/stats/daily")) return {200, recentDaily()};
        if (r.path == QLatin1String("/api/console/revenue"))
            return {200, R"({"mrrEstimate": 9000, "activeSubscribers": {"total": 6, "monthly": 3, "yearly": 2, "lifetime": 1},
                "newSubscribers": {"thisMonth": 1}, "trial": {}, "churn": {},
                "bySource": {"lynk": {"subscribers": 1, "revenueEstimate": 300}, "apple": {"subscribers": 5, "revenueEstimate": 700}},
                "eventCounts": {"total": 3, "monthly": 1, "yearly": 1, "lifetime": 1}, "recentActivity": []})"};
        if (r.path == QLatin1String("/api/console/downloads")) return {404, R"({"error": "Not Found"})"};
        return summaryOnly(r);
    };
}

// The display currency as the console holds it, switched by the test.
class FakeCurrencies : public app::AdminCurrencyAccess {
public:
    model::admin::AdminCurrency chosen = model::admin::AdminCurrency::idr;
    model::admin::AdminCurrency currency() const override { return chosen; }
    // No quote means that no amount can be converted, which is the state the test wants when it
    // switches to dollars.
    std::optional<model::admin::AdminExchangeQuote> quote() const override { return std::nullopt; }
    std::optional<QDateTime> fetchedAt() const override { return std::nullopt; }
    bool isRefreshing() const override { return false; }
    bool hasError() const override { return false; }
    bool usesLastAvailableRate() const override { return false; }
    void setCurrency(model::admin::AdminCurrency c) override
    {
        // The new currency is stored before the signal goes out, because a listener that calls
        // currency() from its slot must already get the new one.
        chosen = c;
        Q_EMIT changed();
    }
    // Finishes at once without touching any state, so a refresh never changes the currency or its
    // quote.
    QCoro::Task<> refresh(bool) override { co_return; }
};

class AdminOverviewSections : public ConsoleViewTest {};

TEST_F(AdminOverviewSections, KeyFiguresOpenTheirHistoryAndTheMixSplitsRevenueBySource)
{
    app::admin::AdminStore& store = open(recentServer());
    FakeCurrencies currencies;
    bridge.setCurrencies(&currencies);
    // Runs the refresh to its end before the page is built, so the page finds the figures in the
    // store when it first draws.
    featuretest::run(store.refresh(AdminPage::overview, false, false));
    AdminOverviewPage page(bridge, navigation());
    page.resize(1200, 1600);
    page.show();

    // Every figure with a trend over the 30 days opens it; money is flagged for the sheet.
    auto* users = named<GrowthTile>(&page, QStringLiteral("overview.metric.users"));
    auto* revenue = named<GrowthTile>(&page, QStringLiteral("overview.metric.revenue"));
    auto* online = named<GrowthTile>(&page, QStringLiteral("overview.metric.online"));
    ASSERT_TRUE(users && revenue && online);
    EXPECT_EQ(users->data().dates.size(), 30);
    EXPECT_FALSE(users->data().money);
    EXPECT_TRUE(revenue->data().money);
    EXPECT_EQ(online->historyButton(), nullptr);  // no trend
    ASSERT_NE(users->historyButton(), nullptr);
    QTest::mouseClick(users->historyButton(), Qt::LeftButton);
    // The page has no parent, so its window is the page itself and the sheet is looked up beneath
    // it.
    auto* sheet = page.window()->findChild<AdminMetricHistorySheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->heroText(), QStringLiteral("129"));  // the latest day's total users
    EXPECT_EQ(sheet->bars()->dates().size(), 30);
    sheet->close();

    // The mix: three plans, and the sources' complete daily sums with their shares.
    auto* mix = named<AdminSubscriptionMixChart>(&page, QStringLiteral("overview.mixChart"));
    ASSERT_NE(mix, nullptr);
    EXPECT_EQ(mix->centreValue(), QStringLiteral("6"));
    EXPECT_EQ(mix->ring()->spec().series.front().points.size(), 3);
    auto* apple = named<AdminSourceRow>(&page, QStringLiteral("overview.source.apple"));
    auto* web = named<AdminSourceRow>(&page, QStringLiteral("overview.source.web"));
    ASSERT_TRUE(apple && web);
    // The daily sums are 30 × 700 = 21,000 for Apple and 30 × 300 = 9,000 for the web, out of
    // 30,000, which gives 70% and 30%. The revenue reply's subscriber counts, 5 to 1, would give
    // other shares.
    EXPECT_EQ(apple->share(), QStringLiteral("70%"));
    EXPECT_EQ(web->share(), QStringLiteral("30%"));
    EXPECT_TRUE(apple->amount().contains(QStringLiteral("21")));  // 30 × 700

    // Dollars without a quote: the captions and the money follow at once, nothing reloads.
    const auto asked = console->builtIn->requests.size();
    currencies.setCurrency(model::admin::AdminCurrency::usd);
    EXPECT_TRUE(named<GrowthTile>(&page, QStringLiteral("overview.metric.mrr"))->data().caption.startsWith(QStringLiteral("USD")));
    EXPECT_EQ(console->builtIn->requests.size(), asked);
    // The bridge belongs to the fixture and outlives the local `currencies`, so its pointer is
    // cleared before that object goes out of scope.
    bridge.setCurrencies(nullptr);
}

// `count` accounts, none online, in one users page that counts them itself.
QByteArray usersReply(int count)
{
    QStringList users;
    for (int i = 1; i <= count; ++i)
        users << QStringLiteral(R"({"id": %1, "email": "u%1@example.com", "username": "u%1", "createdAt": "2025-01-02T10:00:00Z"})").arg(i);
    // The last arg() applies only to the closing piece, not to the joined users, whose
    // placeholders are already filled in.
    return (QStringLiteral(R"({"users": [)") + users.join(u',') + QStringLiteral(R"(], "stats": {"total": %1}})").arg(count)).toUtf8();
}

// With all apps shown, an app that does not answer counts in no figure, not even with the report it
// sent before, and the page names it; once it answers again, it counts again.
TEST_F(AdminOverviewSections, AnAppThatDoesNotAnswerCountsInNoFigureAndIsNamed)
{
    const FakeApp::Answerer ours = [](const AdminConsoleRequest& r) -> FakeApp::Answer {
        if (r.path == QLatin1String("/api/console/users")) return {200, usersReply(3)};
        return recentServer()(r);
    };
    // The answerer is copied into the fake app, so the switch is shared by pointer: flipping it
    // here changes what the app answers from the next request on.
    auto answers = std::make_shared<bool>(true);
    const FakeApp::Answerer other = [answers](const AdminConsoleRequest& r) -> FakeApp::Answer {
        if (!*answers) return {401, {}};
        if (r.path == QLatin1String("/api/console/users")) return {200, usersReply(10)};
        if (r.path == QLatin1String("/api/console/revenue")) return {200, adminFakeApps::revenueReply(5000)};
        return recentServer()(r);
    };
    app::admin::AdminStore& store = open(ours, {QStringLiteral("B")}, other);
    // B's report was read (the revenue page), then B stopped answering before its accounts were.
    featuretest::run(store.refresh(AdminPage::revenue, false, false));
    ASSERT_EQ(store.revenueByApp().size(), 2);
    *answers = false;
    featuretest::run(store.refresh(AdminPage::overview, false, false));
    AdminOverviewPage page(bridge, navigation());
    page.resize(1200, 1600);
    page.show();
    // Looks the tile up again on every call, so it reads the value shown now even if the page has
    // replaced its tiles since.
    const auto value = [&](const char* id) {
        return named<GrowthTile>(&page, QStringLiteral("overview.metric.") + QString::fromLatin1(id))->data().value;
    };
    // Formats the expected amount with the bridge's own display settings, so the checks do not
    // depend on how the currency is written.
    const auto money = [&](double amount) { return adminDisplayOf(bridge).format(amount); };
    // Only the built-in app's 3 accounts count. A stale share from B would show in the revenue
    // too, as 9000 + 5000 instead of 9000.
    EXPECT_EQ(value("users"), QStringLiteral("3"));
    EXPECT_EQ(value("mrr"), money(9000));
    EXPECT_EQ(value("subscribers"), QStringLiteral("6"));
    auto* byApp = page.findChild<GrowthBars*>();
    ASSERT_NE(byApp, nullptr);
    ASSERT_EQ(byApp->rows().size(), 1);
    EXPECT_EQ(byApp->rows().front().label, QStringLiteral("Pennrook"));
    EXPECT_EQ(page.missingAppsNote(), QStringLiteral("Figures leave out App B, which didn't answer."));

    *answers = true;
    // The page stays open through this refresh and has to follow the store by itself. Now both
    // apps count: 3 + 10 = 13 users and 9000 + 5000 = 14,000.
    featuretest::run(store.refresh(AdminPage::overview, false, false));
    EXPECT_EQ(value("users"), QStringLiteral("13"));
    EXPECT_EQ(value("mrr"), money(14000));
    EXPECT_EQ(byApp->rows().size(), 2);
    EXPECT_EQ(page.missingAppsNote(), QString());
}

// A revenue reply whose purchases include `unpriced` without an exchange rate.
QByteArray unpricedRevenue(double mrr, int unpriced)
{
    QByteArray reply = adminFakeApps::revenueReply(mrr);
    reply.chop(1);
    return reply + QStringLiteral(R"(, "priceCoverage": {"converted": 1, "estimated": 0, "unpriced": %1}})").arg(unpriced).toUtf8();
}

// The exchange-rate note counts the purchases of the figures beside it: on the overview, an app that
// does not answer leaves the note as it leaves the figures; the revenue page, which still shows
// that app's report, counts its purchases too.
TEST_F(AdminOverviewSections, TheRateNoteCountsThePurchasesTheFiguresHold)
{
    const FakeApp::Answerer ours = [](const AdminConsoleRequest& r) -> FakeApp::Answer {
        if (r.path == QLatin1String("/api/console/users")) return {200, usersReply(3)};
        // The two apps report 236 and 246 purchases without a rate. The counts differ, so 236, 246
        // and their sum 482 each show which apps the note has counted.
        if (r.path == QLatin1String("/api/console/revenue")) return {200, unpricedRevenue(9000, 236)};
        return recentServer()(r);
    };
    auto answers = std::make_shared<bool>(true);
    const FakeApp::Answerer other = [answers](const AdminConsoleRequest& r) -> FakeApp::Answer {
        if (!*answers) return {401, {}};
        if (r.path == QLatin1String("/api/console/users")) return {200, usersReply(10)};
        if (r.path == QLatin1String("/api/console/revenue")) return {200, unpricedRevenue(5000, 246)};
        return recentServer()(r);
    };
    app::admin::AdminStore& store = open(ours, {QStringLiteral("B")}, other);
    featuretest::run(store.refresh(AdminPage::revenue, false, false));
    *answers = false;
    featuretest::run(store.refresh(AdminPage::overview, false, false));
    AdminOverviewPage page(bridge, navigation());
    page.resize(1200, 1600);
    page.show();
    // The same open page goes through both rows, so the second one also checks that the note grows
    // back from 236 to 482 when B returns.
    const struct {
        const char* when;
        bool answers;
        const char* overview;  // the note's count on the overview
    } rows[] = {{"B does not answer", false, "236"}, {"B answers again", true, "482"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.when);
        *answers = row.answers;
        featuretest::run(store.refresh(AdminPage::overview, false, false));
        EXPECT_FALSE(page.rateNote()->isHidden());
        EXPECT_EQ(page.rateNote()->text(), AdminScaffold::unpricedNote(QString::fromLatin1(row.overview).toLongLong()));
        EXPECT_EQ(page.missingAppsNote().isEmpty(), row.answers);
        // The console's report, which the revenue and purchases pages show, holds every app's.
        EXPECT_EQ(model::admin::adminUnpricedPurchases(bridge.revenue()), 482);
    }
}

// ---- the downloads page's figures card

QByteArray ownDownloads(const AdminConsoleRequest&)
{
    return R"({"range": {"start": "2025-03-01", "end": "2025-03-03", "days": 3},
        "apps": [{"appleId": "6479462721", "title": "Pennrook", "downloads": 40, "redownloads": 2, "allTimeDownloads": 400,
                  "devices": [{"device": "iPhone", "downloads": 30}, {"device": "iPad", "downloads": 10}]}],
        "daily": [{"date": "2025-03-01", "downloads": {"6479462721": 10}}, {"date": "2025-03-02", "downloads": {"6479462721": 20}},
                  {"date": "2025-03-03", "downloads": {"6479462721": 10}}],
        "countries": [], "configured": true, "syncing": false, "lastReportDate": "2025-03-03"})";
}

TEST_F(AdminOverviewSections, TheBuiltInAppsFiguresCardIsTheFunnelAndItsLinkAsksForRetention)
{
    app::admin::AdminStore& store = open([](const AdminConsoleRequest& r) -> FakeApp::Answer {
        if (r.path == QLatin1String("/api/console/downloads")) return {200, ownDownloads(r)};
        if (r.path == QLatin1String("/api/console/stats/daily"))
            return {200, R"({"points": [{"date": "2025-03-01", "newSignups": 3}, {"date": "2025-03-02", "newSignups": 4},
                                        {"date": "2025-03-03", "newSignups": 3}]})"};
        return summaryOnly(r);
    });
    featuretest::run(store.refresh(AdminPage::downloads, false, false));
    AdminDownloadsPage page(bridge);
    auto* card = named<AdminDownloadsFiguresCard>(&page, QStringLiteral("downloads.figuresCard"));
    ASSERT_NE(card, nullptr);
    // Waits for the card to reach the funnel, as the page may still be taking in its data after it
    // is built. The checks below would otherwise read an earlier set of figures.
    ASSERT_TRUE(featuretest::eventually([&] { return card->figures().variant == model::admin::AdminFiguresVariant::funnel; }));
    const auto& f = card->figures();
    ASSERT_EQ(f.funnel.size(), 2);
    EXPECT_EQ(f.funnel[0].value, QStringLiteral("40"));
    // 3 + 4 + 3 = 10 sign-ups against 40 downloads is 25%.
    EXPECT_EQ(f.funnel[1].value, QStringLiteral("10 · 25%"));  // the range's three days of sign-ups
    EXPECT_NE(named<QWidget>(card, QStringLiteral("downloads.funnel.Signed up")), nullptr);
    EXPECT_NE(named<QWidget>(card, QStringLiteral("downloads.funnelRemainder")), nullptr);
    // The spy is attached before the click, as it records only signals sent after it was made.
    QSignalSpy asked(card, &AdminDownloadsFiguresCard::retentionAsked);
    QTest::mouseClick(static_cast<QAbstractButton*>(card->retentionLink()), Qt::LeftButton);
    EXPECT_EQ(asked.size(), 1);
}

TEST_F(AdminOverviewSections, ADownloadsTileNamesItsHistoryAsItsPageDoes)
{
    app::admin::AdminStore& store = open([](const AdminConsoleRequest& r) -> FakeApp::Answer {
        if (r.path == QLatin1String("/api/console/downloads")) return {200, ownDownloads(r)};
        return summaryOnly(r);
    });
    featuretest::run(store.refresh(AdminPage::overview, false, false));
    AdminOverviewPage overview(bridge, navigation());
    // Both pages read the same store, so the tiles show the same report and differ only in how
    // each page words the history's caption.
    AdminDownloadsPage downloads(bridge);
    const struct {
        QWidget* page;
        const char* tile;
        const char* caption;
    } cases[] = {
        {&overview, "overview.download.downloads", "Available daily history · UTC"},
        {&downloads, "downloads.metric.downloads", "Pennrook · Last 30 days · UTC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tile);
        GrowthTile* tile = nullptr;
        // The lambda stores the tile it finds and returns it as the condition, so the wait ends as
        // soon as the tile exists and `tile` is set for the checks below.
        ASSERT_TRUE(featuretest::eventually([&] { return (tile = named<GrowthTile>(c.page, QString::fromLatin1(c.tile))); }));
        EXPECT_EQ(tile->data().historyCaption, QString::fromUtf8(c.caption));
        // The dates follow the days the report holds, not the period in the caption: three days
        // here, even where the caption speaks of 30.
        EXPECT_EQ(tile->data().dates.size(), 3);  // the report's days
        ASSERT_NE(tile->historyButton(), nullptr);
        EXPECT_TRUE(tile->historyButton()->isEnabled());
    }
}

}  // namespace adminOverviewSectionsTest

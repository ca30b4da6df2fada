// The retention page's cards: the activity bar's segments, hover, pin and readout; the sign-up
// weeks' table with its share bars, "New" marks and "All" row; the checkpoints, plans, insights
// and countries with their detail links.

#include "features/FeaturesTestSupport.h"

#include "features/admin/AdminRetentionCards.h"
#include "features/admin/kit/AdminKitButtons.h"
#include "features/admin/kit/AdminKitGrowth.h"
#include "features/admin/kit/AdminKitMarks.h"
#include "features/admin/kit/AdminKitMetrics.h"
#include "ui/controls/ColorDot.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"

#include <QtGui/QEnterEvent>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QVBoxLayout>

namespace adminRetentionCardsTest {

using namespace pennrook;
using namespace pennrook::features::admin;
using model::admin::AdminRetention;
namespace T = ui::DesignTokens;

// The clock is pinned because the sign-up weeks are judged against it: the week of 24 February
// ended on 2 March, three days earlier, while the week of 17 February ended ten days earlier and
// counts as settled. Moving this date changes which rows read "New".
const QDateTime kNow(QDate(2025, 3, 5), QTime(12, 0), QTimeZone::utc());

// One report serves the week, checkpoint and plan tests, so changing a number here changes
// expected texts in several of them. The activity counts add up to the 40 users (14 + 10 + 12 +
// 4), but the weeks hold just 14 users together, which is how the "All" row can be seen to take
// its users from the report and not from the weeks.
AdminRetention report()
{
    AdminRetention r;
    r.users = 40;
    r.activity = {14, 10, 12, 4};
    r.funnel.signedUp = 40;
    r.funnel.cameBack = 26;
    // Each entry is the day count, the eligible users and those who came back: 20 of 38 gives 53%,
    // 12 of 30 gives 40%. The 30-day entry has nobody eligible, so its rate must come out as a
    // dash and not as a division by zero.
    r.cameBack = {{1, 38, 20}, {7, 30, 12}, {30, 0, 0}};
    // Oldest first, as the server sends them; on 5 March the week of 24 February is too new.
    r.cohorts = {{QStringLiteral("2025-02-10"), 0, 0, 0, 0}, {QStringLiteral("2025-02-17"), 8, 5, 3, 1},
                 {QStringLiteral("2025-02-24"), 6, 2, 2, 1}};
    // Each entry is the plan key, its users and those active this week. The "family" key matches
    // none of the tiers the plan test names and is there to check the fallback to the free tier's
    // colour and title.
    r.plans = {{QStringLiteral("free"), 30, 8}, {QStringLiteral("trial"), 4, 3}, {QStringLiteral("premium"), 6, 3},
               {QStringLiteral("lifetime"), 2, 1}, {QStringLiteral("admin"), 1, 1}, {QStringLiteral("family"), 3, 0}};
    return r;
}

// The texts of a grid row, in column order.
QStringList rowTexts(QGridLayout* grid, int row)
{
    QStringList texts;
    // Walking by column index, and not over the layout's items, keeps each text at its column's
    // position in the list. A cell without a widget still adds an empty string, so the later
    // columns don't move up.
    for (int c = 0; c < grid->columnCount(); ++c) {
        auto* item = grid->itemAtPosition(row, c);
        if (!item || !item->widget()) {
            texts << QString();
            continue;
        }
        // A cell is either a label itself or a container holding labels. findChildren() leaves out
        // the widget it is called on, so the cell is tested first and its descendants are added
        // after it, joined with a bar when there are several.
        QStringList parts;
        if (auto* label = qobject_cast<QLabel*>(item->widget())) parts << label->text();
        for (auto* label : item->widget()->findChildren<QLabel*>()) parts << label->text();
        texts << parts.join(u'|');
    }
    return texts;
}

// ---- where the users are now

TEST(AdminRetentionActivity, SegmentsTakeTheirShareOfTheWidthLeftAfterTheGaps)
{
    // The expected widths follow from taking 2 off for each gap between non-empty buckets and
    // sharing out the rest by count over users. With width 406 and four buckets, 406 - 6 = 400, so
    // a count of 1 in 4 gets 100 and the next segment starts at 102. Below zero the remaining
    // width counts as 0, and a user count of 0 divides as 1. The first of each pair is the
    // bucket's index, which skips empty buckets without renumbering.
    const struct {
        const char* what;
        QList<qint64> counts;
        qint64 users;
        double width;
        QList<std::pair<int, QRectF>> rects;
    } cases[] = {
        {"nobody", {0, 0, 0, 0}, 0, 400, {}},
        {"one bucket holding everybody: no gap", {0, 10, 0, 0}, 10, 400, {{1, QRectF(0, 0, 400, 24)}}},
        {"four buckets adding up to the users", {1, 1, 1, 1}, 4, 406, {{0, QRectF(0, 0, 100, 24)}, {1, QRectF(102, 0, 100, 24)},
                                                                        {2, QRectF(204, 0, 100, 24)}, {3, QRectF(306, 0, 100, 24)}}},
        {"empty buckets leave no gap", {5, 0, 5, 0}, 10, 202, {{0, QRectF(0, 0, 100, 24)}, {2, QRectF(102, 0, 100, 24)}}},
        {"more than the users run past the end", {10, 10, 0, 0}, 10, 102, {{0, QRectF(0, 0, 100, 24)}, {1, QRectF(102, 0, 100, 24)}}},
        {"no users: counts over one", {2, 0, 0, 0}, 0, 100, {{0, QRectF(0, 0, 200, 24)}}},
        {"narrower than its gaps", {1, 1, 1, 1}, 4, 4, {{0, QRectF(0, 0, 0, 24)}, {1, QRectF(2, 0, 0, 24)}, {2, QRectF(4, 0, 0, 24)},
                                                      {3, QRectF(6, 0, 0, 24)}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AdminRetentionActivityChart::segmentRects(c.counts, c.users, c.width, 24), c.rects) << c.what;
}

// The stages run on one chart and each starts from the state the one before left behind: hover,
// pin from the legend, release, pin from a segment, clear. A stage moved or removed changes what
// the following ones see.
TEST(AdminRetentionActivity, HoverInspectsAPinHoldsAndClearLetsGo)
{
    AdminRetentionActivityChart chart;
    // The counts add up to the 1,250 users, so 500 reads as 40% and 450 as 36%. The third bucket
    // is empty on purpose: it is the one that can be reached from the legend but has no segment.
    chart.setFigures(1250, {500, 300, 0, 450});
    chart.resize(900, 240);
    chart.show();
    const QString hint = QStringLiteral("Hover to inspect \u00B7 click a segment or label to pin");
    auto* readout = chart.findChild<QLabel*>(QStringLiteral("retention-activity-detail"));
    ASSERT_NE(readout, nullptr);
    EXPECT_EQ(readout->text(), hint);
    // isVisibleTo() asks whether the button would show if the chart did, so the check reads the
    // button's own hidden state and doesn't depend on the window being on screen.
    EXPECT_FALSE(chart.clearButton()->isVisibleTo(&chart));

    // The pointer entering a segment or a legend entry inspects its bucket; leaving lets it go.
    const struct {
        const char* what;
        QWidget* target;
        QString readout;
    } hovers[] = {
        {"segment", chart.bar()->findChild<QWidget*>(QStringLiteral("retention.activitySegment.Active this week")),
         QStringLiteral("Active this week \u00B7 500 of 1,250 users \u00B7 40%")},
        {"legend", chart.legendEntry(3), QStringLiteral("No visit recorded \u00B7 450 of 1,250 users \u00B7 36%")},
    };
    for (const auto& h : hovers) {
        // Both targets come from lookups that can yield null, and sending an event to a null
        // receiver would crash the run. The assertion ends the test with the row's name instead.
        ASSERT_NE(h.target, nullptr) << h.what;
        // The enter and leave events are built by hand and delivered at once, so the outcome
        // doesn't depend on where the real pointer happens to be.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(h.target, &enter);
        EXPECT_EQ(readout->text(), h.readout) << h.what;
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(h.target, &leave);
        EXPECT_EQ(readout->text(), hint) << h.what;
    }

    // A bucket without users has no segment but is pinned from the legend.
    auto* quiet = qobject_cast<QAbstractButton*>(chart.legendEntry(2));
    // The legend entry is handed out as a plain widget, so the cast also proves that it is a
    // button and can therefore be clicked.
    ASSERT_NE(quiet, nullptr);
    QTest::mouseClick(quiet, Qt::LeftButton);
    EXPECT_EQ(chart.pinned(), QStringLiteral("Quiet for 30+ days"));
    EXPECT_EQ(readout->text(), QStringLiteral("Quiet for 30+ days \u00B7 0 of 1,250 users \u00B7 0%"));
    EXPECT_EQ(quiet->accessibleDescription(), QStringLiteral("Selected"));
    EXPECT_TRUE(chart.clearButton()->isVisibleTo(&chart));
    // Hovering another bucket leaves the focus on the pin.
    chart.setHover(QStringLiteral("No visit recorded"), true);
    // The focus is the pinned bucket when there is one and falls back to the hovered one. The
    // hover set here is never ended by a leave, which matters for the next click.
    EXPECT_EQ(chart.focused(), QStringLiteral("Quiet for 30+ days"));
    // Clicking it again lets go of the pin and the hover: the hint until the pointer enters anew.
    QTest::mouseClick(quiet, Qt::LeftButton);
    EXPECT_EQ(chart.pinned(), QString());
    // The hover on "No visit recorded" is still set when the pin is released. Were the release to
    // drop the pin alone, the readout would now show that bucket and not the hint.
    EXPECT_EQ(readout->text(), hint);
    EXPECT_FALSE(chart.clearButton()->isVisibleTo(&chart));

    // A segment pins its bucket; "Clear" lets go.
    auto* week = chart.bar()->findChild<QAbstractButton*>(QStringLiteral("retention.activitySegment.Active this week"));
    ASSERT_NE(week, nullptr);
    // Segments can exist and be hidden, so finding the button isn't enough: it has to be visible
    // within the chart before a click on it means anything.
    EXPECT_TRUE(week->isVisibleTo(&chart));
    EXPECT_EQ(week->toolTip(), QStringLiteral("Active this week: 500 \u00B7 40%"));
    QTest::mouseClick(week, Qt::LeftButton);
    EXPECT_EQ(week->accessibleDescription(), QStringLiteral("Selected"));
    QTest::mouseClick(chart.clearButton(), Qt::LeftButton);
    EXPECT_EQ(chart.focused(), QString());
    // The selected mark is spoken by screen readers through the accessible description, so it has
    // to be emptied again when the pin goes, not just when another bucket takes it over.
    EXPECT_EQ(week->accessibleDescription(), QString());
}

// What decides is whether the four counts differ from the last ones. A larger user total with the
// same counts changes the percentages but leaves the pin, while one count going from 4 to 5 drops
// it.
TEST(AdminRetentionActivity, NewActivityLetsGoOfThePinAndNewUsersAloneKeepIt)
{
    AdminRetentionActivityChart chart;
    chart.setFigures(10, {4, 3, 2, 1});
    // The pin is set through the chart's own method, so no layout or visible window is needed
    // here.
    chart.togglePin(QStringLiteral("Active this week"));
    chart.setFigures(12, {4, 3, 2, 1});
    EXPECT_EQ(chart.pinned(), QStringLiteral("Active this week"));
    chart.setFigures(12, {5, 3, 2, 1});
    EXPECT_EQ(chart.pinned(), QString());
}

TEST(AdminRetentionActivity, WithoutUsersTheLegendStillListsEveryBucket)
{
    AdminRetentionActivityChart chart;
    chart.setFigures(0, {0, 0, 0, 0});
    chart.resize(800, 200);
    chart.show();
    // Either way of having no segments is accepted: no buttons made, or buttons made and kept
    // hidden. The test thus fixes what the user sees and not how the bar manages its children.
    EXPECT_TRUE(chart.bar()->findChildren<QAbstractButton*>().isEmpty() ||
                std::ranges::none_of(chart.bar()->findChildren<QAbstractButton*>(), [&](auto* b) { return b->isVisibleTo(&chart); }));
    // This has to stop the test on failure, because the last check reads the bucket at index 3.
    ASSERT_EQ(chart.buckets().size(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_NE(chart.legendEntry(i), nullptr) << i;
    EXPECT_EQ(chart.buckets()[3].label, QStringLiteral("No visit recorded"));
}

// ---- sign-up weeks

TEST(AdminRetentionCohorts, NewestFirstWithTooNewWeeksMarkedAndTheWholeReportInTheAllRow)
{
    // The host is the table's parent and deletes it at the end of the test, so the returned
    // pointer must not be deleted or used after the host is gone.
    QWidget host;
    QWidget* table = retentionCohortTable(report(), kNow, &host);
    auto* grid = qobject_cast<QGridLayout*>(table->layout());
    // The rows are read by position from here on: 0 is the header, 2, 4 and 6 are the weeks, 8 is
    // "All", and the odd rows hold the dividers.
    ASSERT_NE(grid, nullptr);
    // Header, then a divider and a row per week, a divider and the "All" row.
    EXPECT_EQ(grid->rowCount(), 1 + 2 * 3 + 2);
    EXPECT_EQ(rowTexts(grid, 0), (QStringList{QStringLiteral("Joined"), QStringLiteral("Users"), QStringLiteral("Came back another day"),
                                              QStringLiteral("Active this week"), QStringLiteral("Paying")}));
    // Shares are rounded to whole percents with halves going up: 5 of 8 is 62.5 and reads 63%, 1
    // of 8 is 12.5 and reads 13%. A week without users shows a dash for the share. The newest week
    // has 2 active users, yet its cell reads "New".
    const struct {
        int row;
        QStringList texts;
    } rows[] = {
        {2, {QStringLiteral("Feb 24 \u2013 Mar 2"), QStringLiteral("6"), QStringLiteral("2 \u00B7 33%"), QStringLiteral("New"),
             QStringLiteral("1 \u00B7 17%")}},
        {4, {QStringLiteral("Feb 17 \u2013 23"), QStringLiteral("8"), QStringLiteral("5 \u00B7 63%"), QStringLiteral("3 \u00B7 38%"),
             QStringLiteral("1 \u00B7 13%")}},
        {6, {QStringLiteral("Feb 10 \u2013 16"), QStringLiteral("0"), QStringLiteral("0 \u00B7 \u2014"), QStringLiteral("0 \u00B7 \u2014"),
             QStringLiteral("0 \u00B7 \u2014")}},
        // The report's came-back and active counts, the weeks' paying summed.
        {8, {QStringLiteral("All"), QStringLiteral("40"), QStringLiteral("26 \u00B7 65%"), QStringLiteral("14 \u00B7 35%"), QStringLiteral("2")}},
    };
    for (const auto& r : rows) {
        QStringList texts = rowTexts(grid, r.row);
        // Thin and narrow no-break spaces become plain ones, so the comparison of the date ranges
        // holds whichever kind of space the formatting puts around the dash.
        for (auto& t : texts) t.replace(u'\u2009', u' ').replace(u'\u202F', u' ');
        QStringList expected = r.texts;
        for (auto& t : expected) t.replace(u'\u2009', u' ');
        EXPECT_EQ(texts, expected) << r.row;
    }
    // The too-new week's active bar is faded; a settled week's is green; came back is never marked.
    auto barOf = [&](const QString& name) { return table->findChild<QLabel*>(name)->parentWidget()->findChild<ui::LineBar*>(); };
    // The exact strength of the fading is left open; the test asks just that the light colour is
    // less than half opaque, so the tint can be adjusted without touching it.
    EXPECT_EQ(barOf(QStringLiteral("retention.cohortActive.2025-02-24"))->color().light.alphaF() < 0.5, true);
    EXPECT_EQ(barOf(QStringLiteral("retention.cohortActive.2025-02-17"))->color(), consoleGreen());
    EXPECT_EQ(barOf(QStringLiteral("retention.cohortBack.2025-02-24"))->color(), consoleAmber());
    EXPECT_DOUBLE_EQ(barOf(QStringLiteral("retention.cohortBack.2025-02-17"))->fraction(), 5.0 / 8);
    // This week has no users, so its share has no denominator. The bar must get a plain 0, since a
    // NaN would reach the drawing code.
    EXPECT_DOUBLE_EQ(barOf(QStringLiteral("retention.cohortBack.2025-02-10"))->fraction(), 0);
}

// The tooltip gives the real figures even where the table holds them back: the newest week's
// active cell says "New", but its tip still says 2 and 33%.
TEST(AdminRetentionCohorts, EachWeeksCellsOpenItsNumbers)
{
    QWidget host;
    QWidget* table = retentionCohortTable(report(), kNow, &host);
    const auto links = table->findChildren<AdminChartDetailLink*>();
    ASSERT_EQ(links.size(), 3 * 3);  // joined, came back and active of each week; paying has none
    // findChildren() returns siblings in the order they were added, so the first link belongs to
    // the newest week, the first one put into the table. Building the rows in another order would
    // break this lookup.
    const QString tip = links[0]->toolTip();
    EXPECT_TRUE(tip.startsWith(QStringLiteral("Signed up: 6\nCame back another day: 2 \u00B7 33%\nActive this week: 2 \u00B7 33%\n"
                                              "Paying today: 1 \u00B7 17%")))
        << tip.toStdString();
    EXPECT_TRUE(tip.endsWith(QStringLiteral("Click to inspect Sign-up week")));
}

TEST(AdminRetentionCohorts, WithoutWeeksTheHeaderADividerAndTheAllRow)
{
    AdminRetention r = report();
    r.cohorts.clear();
    QWidget host;
    auto* grid = qobject_cast<QGridLayout*>(retentionCohortTable(r, kNow, &host)->layout());
    // The three rows are the header at 0, one divider at 1 and "All" at 2. An empty list must not
    // leave two dividers next to each other.
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(rowTexts(grid, 2).front(), QStringLiteral("All"));
    // Paying is the one figure in this row summed over the weeks, so without weeks it is 0,
    // although the report still counts 40 users.
    EXPECT_EQ(rowTexts(grid, 2).back(), QStringLiteral("0"));
}

// ---- checkpoints, plans, insights, countries

TEST(AdminRetentionRows, CheckpointsShowTheirRateLargeAndOpenTheirCounts)
{
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    // The rows go into the given layout with the host as their parent, so the lookups below search
    // the host and its destruction cleans up.
    addRetentionReturnRows(report(), column, &host);
    // The rates are the counts of the report rounded: 20 of 38 is 52.6 and reads 53%. The titles
    // also check the singular "1 day" against the plural of the other two.
    const struct {
        int days;
        const char* rate;
        const char* title;
    } rows[] = {{1, "53%", "Coming back after 1 day"}, {7, "40%", "Coming back after 7 days"}, {30, "\u2014", "Coming back after 30 days"}};
    for (const auto& r : rows) {
        auto* rate = host.findChild<QLabel*>(QStringLiteral("retention.returnRate.%1").arg(r.days));
        ASSERT_NE(rate, nullptr) << r.days;
        EXPECT_EQ(rate->text(), QString::fromUtf8(r.rate));
        auto* link = host.findChild<AdminChartDetailLink*>(QStringLiteral("retention.return.%1").arg(r.days));
        ASSERT_NE(link, nullptr);
        EXPECT_TRUE(link->toolTip().endsWith(QStringLiteral("Click to inspect ") + QString::fromUtf8(r.title))) << r.days;
    }
    EXPECT_TRUE(host.findChild<AdminChartDetailLink*>(QStringLiteral("retention.return.1"))
                    ->toolTip()
                    .startsWith(QStringLiteral("Came back: 20\nEligible users: 38\nReturn rate: 53%")));
    // Three rows have two dividers between them and none at either end.
    EXPECT_EQ(host.findChildren<ui::PNDivider*>().size(), 2);
}

TEST(AdminRetentionRows, EachPlanHasItsTiersColourAndOpensItsNumbers)
{
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    addRetentionPlanRows(report(), column, &host);
    using model::admin::AdminTier;
    // Each row ties a server key to the tier whose colour its bar must have and to the title its
    // link announces. The last row expects the free tier for a key of another name, title
    // included, so an unfamiliar plan is still listed.
    const struct {
        const char* key;
        AdminTier tier;
        const char* title;
    } plans[] = {{"free", AdminTier::free, "Free activity"},         {"trial", AdminTier::trial, "Trial activity"},
                 {"premium", AdminTier::premium, "Premium activity"}, {"lifetime", AdminTier::lifetime, "Lifetime activity"},
                 {"admin", AdminTier::admin, "Admin activity"},       {"family", AdminTier::free, "Free activity"}};
    for (const auto& p : plans) {
        const QString key = QString::fromLatin1(p.key);
        auto* bar = host.findChild<ui::LineBar*>(QStringLiteral("retention.planBar.") + key);
        ASSERT_NE(bar, nullptr) << p.key;
        EXPECT_EQ(bar->color(), adminTierColor(p.tier)) << p.key;
        auto* link = host.findChild<AdminChartDetailLink*>(QStringLiteral("retention.plan.") + key);
        ASSERT_NE(link, nullptr) << p.key;
        EXPECT_TRUE(link->toolTip().endsWith(QStringLiteral("Click to inspect ") + QString::fromLatin1(p.title))) << p.key;
    }
    EXPECT_TRUE(host.findChild<AdminChartDetailLink*>(QStringLiteral("retention.plan.trial"))
                    ->toolTip()
                    .startsWith(QStringLiteral("Users on this plan: 4\nActive this week: 3\nActive share: 75%")));
    EXPECT_NE(host.findChild<QLabel*>(QStringLiteral("retention.trialNote")), nullptr);
    // Without this the loop above could pass with the two tiers sharing one colour, and the bars
    // of lifetime and premium could not be told apart.
    EXPECT_NE(adminTierColor(AdminTier::lifetime), adminTierColor(AdminTier::premium));
}

TEST(AdminRetentionRows, InsightsHaveADotEachAndADividerBetweenTwo)
{
    // The counts cover the ends of the divider rule: none for no insight, none for a single one,
    // two for three. The expected value needs its floor of 0 because count - 1 is negative for an
    // empty list.
    for (int count : {0, 1, 3}) {
        QList<model::admin::AdminInsight> insights;
        for (int i = 0; i < count; ++i) insights.append({QStringLiteral("Head %1").arg(i), QStringLiteral("Body"), model::admin::AdminInsightColor::amber});
        // A fresh host for each count keeps the dividers and dots of the round before out of the
        // searches by type and name.
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        addRetentionInsightRows(insights, column, &host);
        EXPECT_EQ(host.findChildren<ui::PNDivider*>().size(), std::max(0, count - 1)) << count;
        for (int i = 0; i < count; ++i) {
            // The kit's dot, which draws itself again when the appearance changes, in the insight's tint
            // 8 across at the foot of its 14.
            const auto* dot = dynamic_cast<ui::ColorDot*>(host.findChild<QWidget*>(QStringLiteral("retention.insightDot.%1").arg(i)));
            ASSERT_NE(dot, nullptr) << count;
            EXPECT_EQ(dot->color(), consoleAmber());
            EXPECT_EQ(dot->size(), QSize(8, 14));
            // The widget is 8 wide and 14 high, so a circle 8 across that rests on its foot starts
            // at 14 - 8 = 6.
            EXPECT_EQ(dot->circle(), QRectF(0, 6, 8, 8));
            EXPECT_EQ(host.findChild<QLabel*>(QStringLiteral("retention.insight.%1").arg(i))->text(), QStringLiteral("Head %1").arg(i));
        }
    }
}

// Nine countries have active users, one more than get a row of their own, so the remainder row
// holds a single country and its text can be checked exactly.
TEST(AdminRetentionRows, EightCountriesThenTheRestInOneRow)
{
    AdminRetention r;
    r.activity.week = 60;
    for (const char* code : {"ID", "DE", "US", "GB", "FR", "JP", "BR", "IN", "XX"}) r.countries.append({QString::fromLatin1(code), 10, 5});
    r.countries.append({QStringLiteral("NL"), 4, 0});  // nobody active: left out
    // The list is prepared by the model's function and the cards just lay it out, so the test runs
    // both together and would notice either one letting NL through.
    const auto byCountry = model::admin::adminCountryActivity(r);
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    addRetentionCountryRows(byCountry, column, &host);
    EXPECT_NE(host.findChild<AdminChartDetailLink*>(QStringLiteral("retention.country.IN")), nullptr);
    EXPECT_EQ(host.findChild<AdminChartDetailLink*>(QStringLiteral("retention.country.XX")), nullptr);
    EXPECT_EQ(host.findChild<AdminChartDetailLink*>(QStringLiteral("retention.country.NL")), nullptr);
    auto* more = host.findChild<AdminChartDetailLink*>(QStringLiteral("retention.moreCountries"));
    ASSERT_NE(more, nullptr);
    // The remainder's tip writes active over signed-up users, here 5 / 10, with a line for XX
    // alone. NL has nobody active and must not turn up here either.
    EXPECT_EQ(more->toolTip(), QStringLiteral("XX: 5 / 10\nClick to inspect More active countries"));
    EXPECT_TRUE(host.findChild<AdminChartDetailLink*>(QStringLiteral("retention.country.ID"))
                    ->toolTip()
                    .startsWith(QStringLiteral("Signed-up users: 10\nActive this week: 5\nActive share: 50%")));
}

// Both cases use the same countries and differ in which apps are selected, which is what sets the
// bar colour and the app lines in the tip.
TEST(AdminRetentionRows, AnAppWithoutAccountsListsTenCountriesEachOpeningItsDownloadsByApp)
{
    using model::admin::AdminDownloads;
    using model::admin::AdminDownloadsScope;
    const AdminDownloads::App own{QStringLiteral("111"), QStringLiteral("Pennrook"), 0, 0, 50, {}};
    const AdminDownloads::App other{QStringLiteral("222"), QStringLiteral("Other"), 0, 0, 20, {}};
    AdminDownloadsScope scope;
    scope.data.apps = {own, other};
    // A name given here replaces the app's own one in the tips. App 222 has no entry, so it keeps
    // "Other".
    scope.names = {{QStringLiteral("111"), QStringLiteral("Pennrook for iPhone")}};
    const char* codes[] = {"ID", "US", "DE", "GB", "FR", "JP", "BR", "IN", "MY", "SG", "NL"};
    // Downloads fall from 20 to 10 and belong to app 111 alone, so the list is already in
    // descending order, the first country has the longest bar, and app 222 shows 0 wherever it is
    // listed.
    for (int i = 0; i < 11; ++i)
        scope.countries.append({QString::fromLatin1(codes[i]), QString::fromLatin1(codes[i]), {}, 20 - i, 0.05,
                                {{QStringLiteral("111"), 20 - i}}});
    // The single app's colour is looked up by its place among the scope's apps, not among the
    // selected ones, so it keeps its colour when it is shown alone. Two selected apps share one
    // bar, which therefore takes neither app's colour.
    const struct {
        const char* what;
        QList<AdminDownloads::App> apps;
        ui::AdaptiveColor color;
        QString tip;
    } cases[] = {
        {"one app: its own colour", {other}, growthPaletteColor(model::admin::adminDownloadsAppPaletteIndex(other.appleId, scope.data.apps)),
         QStringLiteral("Downloads: 20\nShare of downloads: 5.0%\nOther: 0\nClick to inspect ID")},
        {"two apps: blue, both listed", {own, other}, ui::adaptiveHexColor(u"#2A78D6", u"#3987E5"),
         QStringLiteral("Downloads: 20\nShare of downloads: 5.0%\nPennrook for iPhone: 20\nOther: 0\nClick to inspect ID")},
    };
    for (const auto& c : cases) {
        // The selection has to be set before the rows are built, as they are made once from the
        // scope they are given.
        scope.apps = c.apps;
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        addDownloadsCountryRows(scope, QStringLiteral("Last 30 days"), column, &host);
        const auto rows = host.findChildren<AdminChartDetailLink*>();
        EXPECT_EQ(rows.size(), 10) << c.what;  // the eleventh left out
        auto* first = host.findChild<AdminChartDetailLink*>(QStringLiteral("retention.downloadCountry.ID"));
        ASSERT_NE(first, nullptr) << c.what;
        EXPECT_EQ(first->toolTip(), c.tip) << c.what;
        // The bar's length is relative to the largest country, 20 of 20, and not to the 5% share
        // the tip names.
        EXPECT_DOUBLE_EQ(first->findChild<ui::LineBar*>()->fraction(), 1) << c.what;
        EXPECT_EQ(first->findChild<ui::LineBar*>()->color(), c.color) << c.what;
        EXPECT_EQ(host.findChild<AdminChartDetailLink*>(QStringLiteral("retention.downloadCountry.NL")), nullptr) << c.what;
    }
}

}  // namespace adminRetentionCardsTest

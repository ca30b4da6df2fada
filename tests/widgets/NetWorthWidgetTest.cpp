/*
 * Checks the net worth widget in two layers. The chart tests call the geometry functions with
 * plain numbers and compare exact points, label slots and path elements. The widget tests draw a
 * snapshot with three months of history and look for its figures, its change and its month labels
 * in each size. They also cover the states without figures: no snapshot, no net worth, and hidden
 * amounts.
 */
#include "widgets/NetWorthWidgetView.h"

#include "WidgetFixtures.h"

#include <gtest/gtest.h>

#include <limits>

namespace netWorthWidgetTest {

using namespace pennrook::widgets;
using namespace widgetFixtures;
using namespace Qt::StringLiterals;
using pennrook::ui::Scheme;

Snapshot::NetWorth::Point point(const QString& month, double value)
{
    Snapshot::NetWorth::Point p;
    p.month = month;
    p.value = value;
    return p;
}

// The figures agree with each other: 121840 - 24580 = 97260, which is also the last month's value.
// Tests copy this snapshot and alter single fields.
Snapshot withNetWorth()
{
    Snapshot s = fixtureSnapshot();
    Snapshot::NetWorth nw;
    nw.value = 97260;
    nw.changePercent = 2.5;
    nw.assets = 121840;
    nw.liabilities = 24580;
    nw.history = {point(u"2025-01"_s, 90000), point(u"2025-02"_s, 95000), point(u"2025-03"_s, 97260)};
    s.netWorth = nw;
    return s;
}

WidgetCanvas drawnNetWorth(const std::optional<Snapshot>& snapshot, WidgetFamily family, bool redacted = false)
{
    WidgetCanvas canvas(nullptr, Scheme::light);
    drawNetWorthWidget(canvas, fixtureNow(), snapshot, fixtureEnv(family, redacted));
    return canvas;
}

TEST(NetWorthChart, PlacesValuesInTheBandAndSkipsOnesThatAreNotFinite)
{
    // The inset of 12 leaves 300 - 12 = 288 for x, so three points stand 144 apart. The lowest
    // value lies at y 80 and the highest at 18; 150 is halfway between, at 49.
    const QList<QPointF> three = AreaChart::layoutPoints({100, 200, 150}, 300, 100, 12);
    EXPECT_EQ(three, (QList<QPointF>{{0, 80}, {144, 18}, {288, 49}}));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QList<double> finite = AreaChart::finiteValues(
        {point(u"a"_s, 100), point(u"b"_s, nan), point(u"c"_s, std::numeric_limits<double>::infinity()),
         point(u"d"_s, 200), point(u"e"_s, 150)});
    EXPECT_EQ(finite, (QList<double>{100, 200, 150}));
    // A single value has no range to scale by, so it goes to the middle of the band, and to the
    // right end, where the latest month belongs. Equal values lie in the middle as well.
    EXPECT_EQ(AreaChart::layoutPoints({42}, 300, 100, 12), (QList<QPointF>{{288, 49}}));
    EXPECT_EQ(AreaChart::layoutPoints({5, 5}, 300, 100, 12), (QList<QPointF>{{0, 49}, {288, 49}}));
    // An inset wider than the chart leaves a width of zero, not a negative one, so both points get
    // x 0.
    EXPECT_EQ(AreaChart::layoutPoints({1, 2}, 10, 100, 20), (QList<QPointF>{{0, 80}, {0, 18}}));
    EXPECT_TRUE(AreaChart::layoutPoints({}, 300, 100, 12).isEmpty());
    // Each segment leaves and reaches its points level, and the fill closes along the bottom.
    const QPainterPath area = AreaChart::areaPath(three, 100);
    EXPECT_EQ(area.boundingRect().bottom(), 100);
    // One move to the start, then two curves of three elements each, since a cubic segment is
    // stored as two control points and an end point.
    EXPECT_EQ(AreaChart::linePath(three).elementCount(), 1 + 2 * 3);
}

// With four months each slot is 300 / 4 = 75 wide, and the points stand 100 apart, at 100, 200,
// 300 and 400. An inner slot is centred on its point, 200 - 37.5 = 162.5, while the outer two stay
// flush with the row's ends.
TEST(NetWorthChart, MonthLabelsSpanTheRowAndALoneMonthSitsUnderItsPoint)
{
    const QRectF row(100, 50, 300, 12);
    const struct {
        qsizetype count;
        QList<MonthLabelSlot> expected;
    } cases[] = {
        {0, {}},
        {1, {{QRectF(100, 50, 300, 12), Qt::AlignRight}}},
        {2, {{QRectF(100, 50, 150, 12), Qt::AlignLeft}, {QRectF(250, 50, 150, 12), Qt::AlignRight}}},
        {4, {{QRectF(100, 50, 75, 12), Qt::AlignLeft}, {QRectF(162.5, 50, 75, 12), Qt::AlignHCenter},
             {QRectF(262.5, 50, 75, 12), Qt::AlignHCenter}, {QRectF(325, 50, 75, 12), Qt::AlignRight}}},
    };
    for (const auto& c : cases) EXPECT_EQ(monthLabelSlots(row, c.count), c.expected) << c.count << " months";
}

TEST(NetWorthWidget, MessagesForNoSnapshotAndNoNetWorth)
{
    for (WidgetFamily family : {WidgetFamily::small, WidgetFamily::medium, WidgetFamily::large}) {
        const WidgetCanvas out = drawnNetWorth(std::nullopt, family);
        EXPECT_EQ(out.texts(), (QStringList{u"Net worth"_s, u"Open Pennrook to get started"_s, u"Open Pennrook"_s}));
        EXPECT_EQ(out.linkAt({40, 40}), fixtureLink(u"dashboard"_s));
    }
    Snapshot none = fixtureSnapshot(u"id"_s);
    // Hiding is switched on to show that the prompt to add an asset still appears: there is no
    // amount to mask.
    none.isHidden = true;
    const WidgetCanvas empty = drawnNetWorth(none, WidgetFamily::small);
    EXPECT_TRUE(empty.hasText(u"Tambah aset di Pennrook"_s));
    EXPECT_TRUE(empty.hasText(u"Tambah aset"_s));
}

TEST(NetWorthWidget, FamiliesShowTheirFiguresAndChange)
{
    const WidgetCanvas small = drawnNetWorth(withNetWorth(), WidgetFamily::small);
    EXPECT_TRUE(small.hasText(u"$97,260"_s));
    EXPECT_TRUE(small.hasText(u"2.5%"_s));
    EXPECT_TRUE(small.hasText(u"vs Feb"_s));

    const WidgetCanvas medium = drawnNetWorth(withNetWorth(), WidgetFamily::medium);
    EXPECT_TRUE(medium.hasText(u"Assets"_s));
    EXPECT_TRUE(medium.hasText(u"$121,840"_s));
    EXPECT_TRUE(medium.hasText(u"-$24,580"_s));
    EXPECT_TRUE(medium.hasText(u"M"_s));  // the narrow month labels

    Snapshot split = withNetWorth();
    split.netWorth->liquid = 51240;
    EXPECT_TRUE(drawnNetWorth(split, WidgetFamily::large).hasText(u"Assets"_s));  // one part alone is no split
    // With both parts set, 51240 + 70600 = 121840, two rows replace the single Assets row.
    split.netWorth->nonLiquid = 70600;
    // Zero liabilities must be written without the minus sign that other amounts get.
    split.netWorth->liabilities = 0;
    const WidgetCanvas large = drawnNetWorth(split, WidgetFamily::large);
    for (const char* text : {"Liquid assets", "$51,240", "Non-liquid assets", "$70,600", "Liabilities", "$0", "Jan"})
        EXPECT_TRUE(large.hasText(QString::fromLatin1(text))) << text;
    EXPECT_FALSE(large.hasText(u"Assets"_s));
    EXPECT_FALSE(large.hasText(u"-$0"_s));
}

// A new account's first month: one point, whose month is named in full enough to read as a month
// (the narrow "D" of December alone is a stray letter), in both sizes that label the chart.
TEST(NetWorthWidget, ALoneMonthIsNamedNotLettered)
{
    Snapshot first = withNetWorth();
    first.netWorth->history = {point(u"2024-12"_s, 97260)};
    // One month has no earlier month to be compared with, so the change is taken out too.
    first.netWorth->changePercent.reset();
    for (WidgetFamily family : {WidgetFamily::medium, WidgetFamily::large}) {
        const WidgetCanvas out = drawnNetWorth(first, family);
        EXPECT_TRUE(out.hasText(u"Dec"_s)) << out.texts().join(u'|').toStdString();
        // This holds beside "Dec" only because hasText compares a whole text and not a part of
        // one.
        EXPECT_FALSE(out.hasText(u"D"_s));
    }
    EXPECT_FALSE(drawnNetWorth(withNetWorth(), WidgetFamily::medium).hasText(u"Mar"_s)) << "a row of months keeps its letters";
}

TEST(NetWorthWidget, HiddenDropsChartAndChangeForThePrivacyNote)
{
    for (WidgetFamily family : {WidgetFamily::small, WidgetFamily::medium, WidgetFamily::large}) {
        const WidgetCanvas c = drawnNetWorth(withNetWorth(), family, true);
        EXPECT_TRUE(c.hasText(u"Amounts hidden"_s));
        EXPECT_TRUE(c.hasText(u"••••"_s));
        EXPECT_FALSE(c.hasText(u"$97,260"_s));
        EXPECT_FALSE(c.hasText(u"2.5%"_s));
        // The month name stands for the chart: its labels have to go together with the curve.
        EXPECT_FALSE(c.hasText(u"Jan"_s));
    }
}

}  // namespace netWorthWidgetTest

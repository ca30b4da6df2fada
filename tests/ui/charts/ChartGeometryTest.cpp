// The chart layer's arithmetic: scales and their ticks, tick texts, sector angles and outlines, the
// ring's hit test, names outside the ring, and where the parts of a chart go.

#include "support/TempHome.h"
#include "ui/charts/ChartFormat.h"
#include "ui/charts/ChartLayout.h"
#include "ui/charts/ChartPainter.h"
#include "ui/charts/ChartScales.h"
#include "ui/charts/SectorGeometry.h"
#include "ui/KitPainter.h"
#include "locale/LanguageStore.h"

#include <QtGui/QImage>
#include <tuple>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace chartGeometryTest {

using namespace pennrook::ui::charts;

namespace {

constexpr double kPi = M_PI;

QDate day(const char* text) { return QDate::fromString(QString::fromLatin1(text), Qt::ISODate); }

QList<QDate> days(std::initializer_list<const char*> texts)
{
    QList<QDate> out;
    for (const char* t : texts) out.append(day(t));
    return out;
}

}  // namespace

// ---- Scales

TEST(ChartScales, LinearScaleMapsBothWaysAndAnEmptyDomainToTheMiddle)
{
    const LinearScale up{0, 200, 300, 100};  // a y axis: larger values higher up
    EXPECT_DOUBLE_EQ(up.map(0), 300);
    EXPECT_DOUBLE_EQ(up.map(50), 250);
    EXPECT_DOUBLE_EQ(up.map(200), 100);
    EXPECT_DOUBLE_EQ(up.invert(250), 50);
    const LinearScale empty{5, 5, 0, 100};
    EXPECT_DOUBLE_EQ(empty.map(5), 50);
    EXPECT_DOUBLE_EQ(empty.map(123), 50);
}

TEST(ChartScales, NiceSteps)
{
    struct Case {
        double span;
        int desired;
        double step;
    };
    const Case cases[] = {
        {10, 5, 2},      {100, 4, 25},    {7, 4, 2},       {1, 4, 0.25},       {0.3, 3, 0.1},
        {1.45e6, 4, 5e5}, {9, 3, 5},       {1e9, 5, 2e8},   {0, 4, 1},          {-10, 5, 2},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(niceStep(c.span, c.desired), c.step) << c.span << " in " << c.desired;
}

TEST(ChartScales, NiceDomainsWidenToWholeStepsAndIncludeZeroWhenAsked)
{
    struct Case {
        double min, max;
        bool zero;
        double lo, hi, step;
        int ticks;
    };
    const Case cases[] = {
        {3, 97, true, 0, 100, 25, 5},
        {120'000, 1'450'000, true, 0, 1'500'000, 500'000, 4},
        {-12, 40, true, -20, 40, 20, 4},
        {52, 58, false, 52, 58, 2, 4},
        {0, 0, true, 0, 1, 0.25, 5},      // nothing but zeros
        {5, 5, false, 2, 8, 2, 4},        // one value: widened around it
        {-7, -3, true, -8, 0, 2, 5},      // all negative: up to zero
    };
    for (const Case& c : cases) {
        const NiceDomain d = niceDomain(c.min, c.max, 4, c.zero);
        EXPECT_DOUBLE_EQ(d.min, c.lo) << c.min << ".." << c.max;
        EXPECT_DOUBLE_EQ(d.max, c.hi) << c.min << ".." << c.max;
        EXPECT_DOUBLE_EQ(d.step, c.step) << c.min << ".." << c.max;
        EXPECT_EQ(d.ticks.size(), c.ticks) << c.min << ".." << c.max;
        EXPECT_DOUBLE_EQ(d.ticks.front(), c.lo);
        EXPECT_DOUBLE_EQ(d.ticks.back(), c.hi);
    }
    const NiceDomain broken = niceDomain(std::nan(""), INFINITY, 4, true);
    EXPECT_DOUBLE_EQ(broken.min, 0);
    EXPECT_DOUBLE_EQ(broken.max, 1);
}

TEST(ChartScales, DateTicksFallOnTheirUnitsBoundaries)
{
    struct Case {
        const char* first;
        const char* last;
        DateStep step;
        QList<QDate> ticks;
    };
    const Case cases[] = {
        {"2025-01-03", "2025-01-09", {DateUnit::day, 2}, days({"2025-01-03", "2025-01-05", "2025-01-07", "2025-01-09"})},
        {"2025-01-03", "2025-01-20", {DateUnit::week, 1}, days({"2025-01-06", "2025-01-13", "2025-01-20"})},
        {"2025-01-01", "2025-02-03", {DateUnit::week, 2}, days({"2025-01-06", "2025-01-20", "2025-02-03"})},
        {"2025-01-15", "2025-04-01", {DateUnit::month, 1}, days({"2025-02-01", "2025-03-01", "2025-04-01"})},
        {"2024-11-15", "2025-12-31", {DateUnit::month, 3}, days({"2025-01-01", "2025-04-01", "2025-07-01", "2025-10-01"})},
        {"2021-03-05", "2025-03-05", {DateUnit::year, 1}, days({"2022-01-01", "2023-01-01", "2024-01-01", "2025-01-01"})},
        {"2019-06-01", "2031-01-01", {DateUnit::year, 5}, days({"2020-01-01", "2025-01-01", "2030-01-01"})},
        {"2025-01-09", "2025-01-03", {DateUnit::day, 1}, {}},  // backwards: nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(dateTicks(day(c.first), day(c.last), c.step), c.ticks) << c.first << ".." << c.last;
}

TEST(ChartScales, DateStepIsTheFinestThatKeepsTheTicksFew)
{
    struct Case {
        const char* first;
        const char* last;
        int maxTicks;
        DateStep step;
    };
    const Case cases[] = {
        {"2025-03-01", "2025-03-05", 8, {DateUnit::day, 1}},
        {"2025-03-01", "2025-03-14", 8, {DateUnit::day, 2}},
        {"2025-03-01", "2025-03-31", 8, {DateUnit::week, 1}},
        {"2025-01-01", "2025-12-31", 6, {DateUnit::month, 2}},
        {"2025-01-01", "2025-12-31", 4, {DateUnit::month, 3}},
        {"2021-01-01", "2025-12-30", 6, {DateUnit::year, 1}},  // five years of days
        {"2025-03-01", "2025-03-01", 1, {DateUnit::day, 1}},
    };
    for (const Case& c : cases) {
        const DateStep step = chooseDateStep(day(c.first), day(c.last), c.maxTicks);
        EXPECT_EQ(step, c.step) << c.first << ".." << c.last;
        EXPECT_LE(dateTicks(day(c.first), day(c.last), step).size(), c.maxTicks);
    }
}

TEST(ChartScales, DateTickTextsByStep)
{
    testsupport::TempHome home;
    pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en);
    EXPECT_EQ(dateTickText(day("2025-03-05"), {DateUnit::day, 1}, false), QStringLiteral("Mar 5"));
    EXPECT_EQ(dateTickText(day("2025-03-01"), {DateUnit::month, 1}, true), QStringLiteral("Mar"));
    EXPECT_EQ(dateTickText(day("2025-01-01"), {DateUnit::month, 1}, true), QStringLiteral("2025"));
    EXPECT_EQ(dateTickText(day("2025-01-01"), {DateUnit::month, 1}, false), QStringLiteral("Jan"));
    EXPECT_EQ(dateTickText(day("2025-01-01"), {DateUnit::year, 1}, true), QStringLiteral("2025"));
}

// ---- Tick texts

TEST(ChartFormat, CompactNumbersUseAsFewDecimalsAsTheValueNeeds)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},         {500'000, "500K"}, {1e6, "1M"},        {1.5e6, "1.5M"},  {1.25e6, "1.25M"},
        {2.25e9, "2.25B"}, {-250'000, "-250K"}, {999, "999"},    {12.5, "12.5"},   {3e12, "3T"},
        {1e-12, "0"},     {1'234'567, "1.23M"},
    };
    for (const Case& c : cases) EXPECT_EQ(compactNumberText(c.value, 1), QString::fromLatin1(c.text)) << c.value;
    EXPECT_EQ(compactNumberText(NAN, 1), QStringLiteral("-"));
}

TEST(ChartFormat, MoneyTicksConvertToTheDisplayCurrency)
{
    pennrook::currency::MoneyDisplay usd;
    usd.code = QStringLiteral("USD");
    usd.rate = 1.0 / 16'000;
    EXPECT_EQ(moneyTickText(16'000'000, 8'000'000, usd), QStringLiteral("1K"));
    usd.showSymbol = true;
    EXPECT_EQ(moneyTickText(-8'000'000, 8'000'000, usd), QStringLiteral("-$500"));
    EXPECT_EQ(percentTickText(12.5), QStringLiteral("12.5%"));
}

TEST(ChartFormat, BrightnessMovesEachChannelAndClamps)
{
    const QColor c = adjustedBrightness(QColor::fromRgbF(0.5, 0.1, 0.9, 0.5), 0.2);
    EXPECT_NEAR(c.redF(), 0.7, 1e-3);
    EXPECT_NEAR(c.greenF(), 0.3, 1e-3);
    EXPECT_NEAR(c.blueF(), 1.0, 1e-3);
    EXPECT_NEAR(c.alphaF(), 0.5, 1e-3);
    EXPECT_NEAR(adjustedBrightness(QColor::fromRgbF(0.1, 0.5, 0.2), -0.24).redF(), 0.0, 1e-3);
}

// ---- Sectors

TEST(SectorGeometry, AnglesAreSharesClockwiseFromTwelve)
{
    const QList<SectorAngle> a = sectorAngles({1, 1, 2});
    ASSERT_EQ(a.size(), 3);
    EXPECT_DOUBLE_EQ(a[0].fraction, 0.25);
    EXPECT_DOUBLE_EQ(a[0].start, 0);
    EXPECT_DOUBLE_EQ(a[0].mid, kPi / 4);
    EXPECT_DOUBLE_EQ(a[1].mid, 3 * kPi / 4);
    EXPECT_DOUBLE_EQ(a[2].mid, 3 * kPi / 2);
    EXPECT_DOUBLE_EQ(a[2].end, 2 * kPi);
    EXPECT_DOUBLE_EQ(a[1].valueStart, 1);
    EXPECT_DOUBLE_EQ(a[1].valueEnd, 2);

    // Nothing to share: the total stays above zero and every sector is empty.
    EXPECT_DOUBLE_EQ(sectorTotal({0, 0}), 0.0001);
    EXPECT_DOUBLE_EQ(sectorTotal({}), 0.0001);
    for (const SectorAngle& s : sectorAngles({0, 0})) EXPECT_DOUBLE_EQ(s.end - s.start, 0);
    // One value: the whole turn, its middle at six o'clock.
    EXPECT_DOUBLE_EQ(sectorAngles({42}).first().mid, kPi);
}

TEST(SectorGeometry, RingHitTest)
{
    struct Case {
        const char* what;
        QList<double> values;
        QPointF point;
        QSizeF size;
        std::optional<int> hit;
    };
    const QSizeF square(200, 200);  // R = 100 around (100, 100)
    const Case cases[] = {
        {"exactly 0.66 R at twelve", {1, 1}, {100, 34}, square, 0},
        {"exactly R at twelve", {1, 1}, {100, 0}, square, 0},
        {"exactly 0.66 R at three", {1, 3}, {166, 100}, square, 1},  // the boundary at 90 degrees
        {"exactly R at nine", {1, 1}, {0, 100}, square, 1},
        {"in the hole", {1, 1}, {100, 34.5}, square, std::nullopt},
        {"just past R", {1, 1}, {100, -0.01}, square, std::nullopt},
        {"the boundary at six takes the later slice", {1, 1}, {100, 180}, square, 1},
        {"an empty slice is never hit", {1, 0, 1}, {100, 180}, square, 2},
        {"no values: nothing", {0, 0}, {100, 20}, square, std::nullopt},
        {"the smaller side sets R", {1, 1}, {150, 1}, QSizeF(300, 200), 0},
        {"outside R of a wide area", {1, 1}, {260, 100}, QSizeF(300, 200), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(sectorAt(c.values, c.point, c.size, 0.66), c.hit) << c.what;
}

TEST(SectorGeometry, ClickingTheSelectedSliceClearsIt)
{
    EXPECT_EQ(toggledSelection(std::nullopt, QStringLiteral("food")), QStringLiteral("food"));
    EXPECT_EQ(toggledSelection(QStringLiteral("food"), QStringLiteral("food")), std::nullopt);
    EXPECT_EQ(toggledSelection(QStringLiteral("food"), QStringLiteral("rent")), QStringLiteral("rent"));
}

TEST(SectorGeometry, SectorOutlinesKeepTheirGapsAndRoundTheirCorners)
{
    const QPointF centre(100, 100);
    const double R = 100, r = 66;
    // Two halves with a 3.5-point gap: the middle of each is filled, the boundary line is not.
    const QPainterPath right = sectorPath(centre, R, r, 0, kPi, 3.5, 14);
    const QPainterPath left = sectorPath(centre, R, r, kPi, 2 * kPi, 3.5, 14);
    EXPECT_TRUE(right.contains(pointAt(centre, kPi / 2, 83)));
    EXPECT_TRUE(left.contains(pointAt(centre, 3 * kPi / 2, 83)));
    const QPainterPath square = sectorPath(centre, R, r, 0, kPi, 3.5, 0);
    for (double radius : {67.0, 83.0, 99.0}) {
        EXPECT_FALSE(right.contains(pointAt(centre, kPi, radius))) << radius;
        EXPECT_FALSE(left.contains(pointAt(centre, kPi, radius))) << radius;
        // The gap is as wide at the rim as at the hole: 1.5 points beside the boundary is still in it.
        EXPECT_FALSE(square.contains(pointAt(centre, kPi, radius) + QPointF(1.5, 0))) << radius;
        EXPECT_TRUE(square.contains(pointAt(centre, kPi, radius) + QPointF(2.5, 0))) << radius;
    }
    // The rounded outer corner leaves the sharp corner's tip out; without rounding it is in.
    const QPointF tip = pointAt(centre, kPi / 2 - std::asin(1.75 / R) - 0.01, R - 0.5);
    EXPECT_FALSE(sectorPath(centre, R, r, 0, kPi / 2, 3.5, 14).contains(tip));
    EXPECT_TRUE(sectorPath(centre, R, r, 0, kPi / 2, 3.5, 0).contains(tip));
    // Nothing outside the ring, nothing in the hole.
    EXPECT_FALSE(right.contains(pointAt(centre, kPi / 2, 101)));
    EXPECT_FALSE(right.contains(pointAt(centre, kPi / 2, 60)));

    // A whole turn is a plain ring.
    const QPainterPath ring = sectorPath(centre, R, r, 0, 2 * kPi, 3.5, 14);
    EXPECT_TRUE(ring.contains(pointAt(centre, 0, 83)));
    EXPECT_FALSE(ring.contains(centre));
    // A sliver the gaps swallow draws nothing; a thin one still draws within its angles.
    EXPECT_TRUE(sectorPath(centre, R, r, 1, 1.01, 3.5, 14).isEmpty());
    const QPainterPath thin = sectorPath(centre, R, r, 1, 1.1, 3.5, 14);
    ASSERT_FALSE(thin.isEmpty());
    EXPECT_TRUE(thin.contains(pointAt(centre, 1.05, 90)));
    EXPECT_FALSE(thin.contains(pointAt(centre, 1.12, 90)));
    // A pie's wedge meets at the centre when there is no gap.
    EXPECT_TRUE(sectorPath(centre, R, 0, 0, kPi / 2, 0, 0).contains(pointAt(centre, kPi / 4, 2)));
}

TEST(SectorGeometry, OutsideLabelsGoNextToLargeEnoughSectorsWithoutOverlapping)
{
    // One slice: its pill sits below the ring.
    const QList<OutsideLabel> one = placeOutsideLabels(sectorAngles({10}), {80}, 100);
    ASSERT_EQ(one.size(), 1);
    EXPECT_DOUBLE_EQ(one[0].angle, kPi);
    EXPECT_NEAR(one[0].rect.center().x(), 0, 1e-9);
    EXPECT_NEAR(one[0].rect.center().y(), 110 + 13, 1e-9);

    // 3.4 % gets no pill; 3.5 % does.
    const QList<OutsideLabel> small = placeOutsideLabels(sectorAngles({96.6, 3.4}), {60, 60}, 100);
    ASSERT_EQ(small.size(), 1);
    EXPECT_EQ(small[0].index, 0);
    EXPECT_EQ(placeOutsideLabels(sectorAngles({96.5, 3.5}), {60, 60}, 100).size(), 2);

    // A label too long to stay within the reach at any angle gets no pill.
    const double tooWide = outsideLabelWidth(QString(30, QLatin1Char('x')));
    EXPECT_DOUBLE_EQ(tooWide, 30 * 7.2 + 16);
    EXPECT_TRUE(placeOutsideLabels(sectorAngles({50, 50}), {tooWide, 60}, 100).first().index == 1);

    // Two large neighbours with long labels: the larger one first, at its own middle; the other
    // moves away from it or gets none, and the two never overlap.
    const QList<SectorAngle> pair = sectorAngles({30, 40, 30});
    const QList<OutsideLabel> placed = placeOutsideLabels(pair, {150, 150, 150}, 100);
    ASSERT_FALSE(placed.isEmpty());
    EXPECT_EQ(placed[0].index, 1);
    EXPECT_DOUBLE_EQ(placed[0].angle, pair[1].mid);
    for (int i = 0; i < placed.size(); ++i)
        for (int j = i + 1; j < placed.size(); ++j) EXPECT_FALSE(placed[i].rect.intersects(placed[j].rect));
    for (const OutsideLabel& l : placed) EXPECT_LE(std::abs(l.angle - pair[l.index].mid), 0.56 + 1e-9);

    // Equal shares are placed in slice order.
    const QList<OutsideLabel> equal = placeOutsideLabels(sectorAngles({25, 25, 25, 25}), {40, 40, 40, 40}, 100);
    ASSERT_EQ(equal.size(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(equal[i].index, i);
}

// The estimate of a pill's width holds the name as the kit draws it, in every script, so a placed
// pill never reaches past the room it was placed in.
TEST(SectorGeometry, APillsEstimatedWidthHoldsItsNameInEveryScript)
{
    const QFont font = pennrook::ui::kitFontExact(pennrook::ui::DesignTokens::sectorLabel::fontSize);
    for (const QString& name : {QStringLiteral("Fashion"), QStringLiteral("Bekleidung"), QStringLiteral("Одежда"),
                                QStringLiteral("الأزياء"), QStringLiteral("ファッション"), QStringLiteral("住まい・光熱費"),
                                QStringLiteral("服飾"), QStringLiteral("의류")}) {
        const double drawn = pennrook::ui::paint::textWidth(font, name) + 2 * pennrook::ui::DesignTokens::sectorLabel::sidePadding;
        EXPECT_GE(outsideLabelWidth(name), drawn) << name.toStdString();
    }
}

// ---- Layout and hit tests

namespace {

ChartSpec barChart()
{
    ChartSpec spec;
    spec.x = categoryAxis();
    spec.selection = SelectionKind::mark;
    ChartSeries s;
    s.kind = MarkKind::bar;
    for (int i = 0; i < 4; ++i)
        s.points.append({double(i), 100.0 * (i + 1), QStringLiteral("k%1").arg(i), QStringLiteral("Week %1").arg(i + 1), {}, {}});
    spec.series.append(s);
    return spec;
}

ChartSpec dailyLine(int count)
{
    ChartSpec spec;
    ChartSeries s;
    const qint64 first = QDate(2021, 1, 1).toJulianDay();
    for (int i = 0; i < count; ++i) s.points.append({double(first + i), 1000.0 + (i % 37) * 10, {}, {}, {}, {}});
    spec.series.append(s);
    return spec;
}

}  // namespace

TEST(ChartLayout, RightToLeftMirrorsThePlaceAxisAndMovesTheValueLabels)
{
    testsupport::TempHome home;
    const QRectF bounds(0, 0, 400, 200);
    const ChartLayout ltr = layoutChart(dailyLine(30), bounds, Qt::LeftToRight);
    const ChartLayout rtl = layoutChart(dailyLine(30), bounds, Qt::RightToLeft);
    EXPECT_LT(ltr.x.map(ltr.x.domainMin), ltr.x.map(ltr.x.domainMax));
    EXPECT_GT(rtl.x.map(rtl.x.domainMin), rtl.x.map(rtl.x.domainMax));
    EXPECT_DOUBLE_EQ(ltr.plot.left(), 0);     // value labels on the trailing side: the right
    EXPECT_GT(rtl.plot.left(), 0);            // … and the left in a right-to-left chart
    EXPECT_DOUBLE_EQ(rtl.plot.right(), 400);
    EXPECT_FALSE(ltr.xTicks.isEmpty());
    EXPECT_FALSE(ltr.yTicks.isEmpty());
    for (const AxisTick& t : ltr.yTicks) EXPECT_TRUE(t.position >= ltr.plot.top() - 1e-9 && t.position <= ltr.plot.bottom() + 1e-9);
}

TEST(ChartLayout, AChartWithoutDataKeepsOnlyItsBaseline)
{
    testsupport::TempHome home;
    const ChartLayout layout = layoutChart(dailyLine(0), QRectF(0, 0, 400, 200), Qt::LeftToRight);
    EXPECT_TRUE(layout.xTicks.isEmpty());
    ASSERT_EQ(layout.yTicks.size(), 1);
    EXPECT_EQ(layout.yTicks.first().text, QStringLiteral("0"));
}

// Ticks the page places are all shown where their values fall, the one being read is marked, and
// the room kept at the axis' ends moves the first and last values inwards in either direction.
TEST(ChartLayout, PlacedTicksEmphasisAndEndInsets)
{
    testsupport::TempHome home;
    ChartSpec spec = dailyLine(0);
    spec.x.kind = AxisKind::linear;
    spec.x.lower = 1;
    spec.x.upper = 31;
    for (int day = 1; day <= 31; ++day) spec.series[0].points.append({double(day), 10.0 * day, {}, {}, {}, {}});
    spec.x.ticks = QList<std::pair<double, QString>>{{1, QStringLiteral("1")}, {6, QStringLiteral("6")},
                                                     {31, QStringLiteral("31")}};
    spec.x.emphasised = 6;
    spec.x.insetStart = 6;
    spec.x.insetEnd = 12;
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        const ChartLayout layout = layoutChart(spec, QRectF(0, 0, 400, 200), direction);
        ASSERT_EQ(layout.xTicks.size(), 3);
        EXPECT_EQ(layout.xTicks[1].text, QStringLiteral("6"));
        EXPECT_TRUE(layout.xTicks[1].emphasised);
        EXPECT_FALSE(layout.xTicks[0].emphasised || layout.xTicks[2].emphasised);
        const bool rtl = direction == Qt::RightToLeft;
        EXPECT_DOUBLE_EQ(layout.x.map(1), rtl ? layout.plot.right() - 6 : layout.plot.left() + 6);
        EXPECT_DOUBLE_EQ(layout.x.map(31), rtl ? layout.plot.left() + 12 : layout.plot.right() - 12);
        EXPECT_DOUBLE_EQ(layout.xTicks[2].position, layout.x.map(31));
    }
}

// A place axis of bare numbers names its unit in its labels' row, beside the plot under the value
// labels, in either direction: clear of every tick label and of the plot, inside the chart, and the
// value labels' column widens for a unit wider than they are.
TEST(ChartLayout, AnAxisUnitStandsBesideTheTicksUnderTheValueLabels)
{
    testsupport::TempHome home;
    ChartSpec spec = dailyLine(0);
    spec.x.kind = AxisKind::linear;
    spec.x.lower = 1;
    spec.x.upper = 14;
    for (int week = 1; week <= 14; ++week) spec.series[0].points.append({double(week), 10.0 * week, {}, {}, {}, {}});
    spec.x.ticks = QList<std::pair<double, QString>>{{1, QStringLiteral("1")}, {14, QStringLiteral("14")}};
    const QRectF bounds(0, 0, 400, 200);
    const ChartLayout bare = layoutChart(spec, bounds, Qt::LeftToRight);
    EXPECT_TRUE(bare.xUnit.isEmpty());
    for (const char* unit : {"weeks", "semaines de ce trimestre"}) {
        spec.x.unit = QString::fromUtf8(unit);
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            SCOPED_TRACE(std::string(unit) + (direction == Qt::RightToLeft ? " rtl" : " ltr"));
            const ChartLayout layout = layoutChart(spec, bounds, direction);
            EXPECT_EQ(layout.xUnit, spec.x.unit);
            EXPECT_TRUE(bounds.contains(layout.xUnitRect));
            EXPECT_FALSE(layout.xUnitRect.intersects(layout.plot));
            EXPECT_GE(layout.xUnitRect.top(), layout.plot.bottom());
            for (const AxisTick& tick : layout.xTicks)
                EXPECT_FALSE(QRectF(tick.position - tick.width / 2, layout.xUnitRect.top(), tick.width, 1)
                                 .intersects(layout.xUnitRect))
                    << tick.text.toStdString();
            EXPECT_LE(layout.plot.width(), bare.plot.width());
        }
    }
}

// A chart may set its own label size and area shade; a chart that does not keeps the kit's.
TEST(ChartLayout, AChartsOwnLabelSizeAndAreaShade)
{
    testsupport::TempHome home;
    const auto flatArea = [](std::optional<std::pair<double, double>> shade, std::optional<double> labelSize) {
        ChartSpec spec;
        spec.backdrop.reset();
        spec.x.kind = AxisKind::linear;
        spec.x.ticks = QList<std::pair<double, QString>>{{0, QStringLiteral("Jan")}, {1, QStringLiteral("Feb")}};
        spec.y.kind = AxisKind::hidden;
        spec.y.lower = 0;
        spec.y.upper = 100;
        ChartSeries area;
        area.kind = MarkKind::area;
        area.color = pennrook::ui::AdaptiveColor{QColor(Qt::black), QColor(Qt::black)};
        area.points = {{0, 100, {}, {}, {}, {}}, {1, 100, {}, {}, {}, {}}};
        if (shade) std::tie(area.areaTopOpacity, area.areaBottomOpacity) = *shade;
        spec.series = {area};
        if (labelSize) spec.axisFontSize = *labelSize;
        return spec;
    };
    struct Shading {
        int top;
        int bottom;
    };
    // The area's alpha just inside the top and the bottom of the plot.
    const auto shading = [](const ChartSpec& spec, const ChartLayout& layout) {
        QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintChart(painter, spec, layout, {}, {});
        painter.end();
        const int x = int(layout.plot.center().x());
        return Shading{qAlpha(image.pixel(x, int(layout.plot.top()) + 1)),
                       qAlpha(image.pixel(x, int(layout.plot.bottom()) - 2))};
    };
    const QRectF bounds(0, 0, 400, 200);
    const ChartSpec kit = flatArea(std::nullopt, std::nullopt);
    const ChartSpec own = flatArea(std::pair{0.4, 0.0}, 11.5);
    const ChartLayout kitLayout = layoutChart(kit, bounds, Qt::LeftToRight);
    const ChartLayout ownLayout = layoutChart(own, bounds, Qt::LeftToRight);

    EXPECT_GT(ownLayout.xTicks[1].width, kitLayout.xTicks[1].width);
    EXPECT_LT(ownLayout.plot.height(), kitLayout.plot.height());  // larger labels take more room below

    const Shading kitShade = shading(kit, kitLayout);
    const Shading ownShade = shading(own, ownLayout);
    EXPECT_NEAR(kitShade.top, 0.24 * 255, 4);
    EXPECT_NEAR(kitShade.bottom, 0.02 * 255, 3);
    EXPECT_NEAR(ownShade.top, 0.4 * 255, 4);
    EXPECT_LE(ownShade.bottom, 2);
}

TEST(ChartLayout, FiveYearsOfDaysGetTicksMonthsApart)
{
    testsupport::TempHome home;
    for (double width : {300.0, 600.0}) {
        const ChartLayout layout = layoutChart(dailyLine(1825), QRectF(0, 0, width, 240), Qt::LeftToRight);
        ASSERT_GE(layout.xTicks.size(), 3) << width;
        for (int i = 0; i < layout.xTicks.size(); ++i) {
            EXPECT_EQ(QDate::fromJulianDay(qint64(layout.xTicks[i].value)).day(), 1);
            if (i > 0) {
                EXPECT_GE(layout.xTicks[i].value - layout.xTicks[i - 1].value, 181) << width;
            }
        }
    }
}

TEST(ChartLayout, BarsAreHitAcrossTheirBandAndLinesByTheNearestPlace)
{
    testsupport::TempHome home;
    const ChartSpec bars = barChart();
    const ChartLayout layout = layoutChart(bars, QRectF(0, 0, 400, 200), Qt::LeftToRight);
    for (int i = 0; i < 4; ++i) {
        const QRectF bar = barRect(bars, layout, 0, i, bars.series[0].points[i].y);
        // Above the bar's top, still in its band: the bar.
        const auto hit = markAt(bars, layout, QPointF(bar.center().x(), layout.plot.top() + 2));
        ASSERT_TRUE(hit.has_value()) << i;
        EXPECT_EQ(hit->point, i);
        EXPECT_NEAR(bar.width(), layout.bandPixels * 0.64, 1e-9);
    }
    EXPECT_FALSE(markAt(bars, layout, QPointF(200, layout.plot.bottom() + 5)).has_value());  // on the axis labels

    const ChartSpec line = dailyLine(10);
    const ChartLayout lineLayout = layoutChart(line, QRectF(0, 0, 400, 200), Qt::LeftToRight);
    const double third = line.series[0].points[3].x;
    const double px = lineLayout.x.map(third) + lineLayout.bandPixels * 0.4;
    EXPECT_EQ(nearestX(line, lineLayout, QPointF(px, lineLayout.plot.center().y())), third);
    EXPECT_FALSE(nearestX(line, lineLayout, QPointF(px, lineLayout.plot.bottom() + 10)).has_value());
}

// Three series stacked over four days: a day's segments stand on one another from the baseline up
// to the height of the day's total (down from it for the negative ones), a day of zeros draws no
// segment but is still a day to point at, and the pointer over a day finds the segment at its
// height, above the stack the top one.
TEST(ChartLayout, StackedSegmentsSumToTheirDaysTotalAndADayIsHitAcrossItsBand)
{
    testsupport::TempHome home;
    const QList<QList<double>> values = {{3, 0, 4, 2}, {2, 0, 0, -3}, {5, 0, 1, 4}};  // series by day
    ChartSpec spec;
    spec.stacked = true;
    spec.x = categoryAxis();
    spec.hoverRule = false;
    for (const auto& row : values) {
        ChartSeries s;
        s.kind = MarkKind::bar;
        for (int d = 0; d < row.size(); ++d) s.points.append({double(d), row[d], QString::number(d), {}, {}, {}});
        spec.series.append(s);
    }
    const ChartLayout layout = layoutChart(spec, QRectF(0, 0, 400, 200), Qt::LeftToRight);
    // The value axis reaches the tallest stack (10), not the tallest segment (5).
    EXPECT_GE(std::max(layout.y.domainMin, layout.y.domainMax), 10.0);
    EXPECT_LE(std::min(layout.y.domainMin, layout.y.domainMax), -3.0);

    const double zero = layout.y.map(0);
    for (int d = 0; d < 4; ++d) {
        SCOPED_TRACE(d);
        double up = 0, down = 0, upper = zero, lower = zero;
        for (int si = 0; si < 3; ++si) {
            const double v = values[si][d];
            const QRectF segment = barRect(spec, layout, si, d, v);
            EXPECT_NEAR(segment.center().x(), layout.x.map(d), 1e-9);
            EXPECT_NEAR(segment.width(), layout.bandPixels * 0.64, 1e-9);
            if (v > 0) {
                EXPECT_NEAR(segment.bottom(), upper, 1e-9) << "stands on the segment below";
                upper = segment.top();
                up += v;
            } else if (v < 0) {
                EXPECT_NEAR(segment.top(), lower, 1e-9) << "hangs from the segment above";
                lower = segment.bottom();
                down += v;
            } else {
                EXPECT_EQ(segment.height(), 0);
            }
        }
        EXPECT_NEAR(upper, layout.y.map(up), 1e-9) << "the stack ends at the day's total";
        EXPECT_NEAR(lower, layout.y.map(down), 1e-9);
    }

    // Pointing: each segment's own middle finds it; above day 0's stack the top segment; a day of
    // zeros is still found, across its whole band.
    for (int si = 0; si < 3; ++si) {
        const QRectF segment = barRect(spec, layout, si, 0, values[si][0]);
        const auto hit = markAt(spec, layout, segment.center());
        ASSERT_TRUE(hit.has_value()) << si;
        EXPECT_EQ(*hit, (MarkRef{si, 0}));
    }
    EXPECT_EQ(markAt(spec, layout, QPointF(layout.x.map(0), layout.plot.top() + 1)), (MarkRef{2, 0}));
    for (const double offset : {-0.45, 0.0, 0.45}) {
        const auto hit = markAt(spec, layout, QPointF(layout.x.map(1) + offset * layout.bandPixels, layout.plot.center().y()));
        ASSERT_TRUE(hit.has_value()) << offset;
        EXPECT_EQ(hit->point, 1);
    }
    EXPECT_FALSE(markAt(spec, layout, QPointF(layout.x.map(1), layout.plot.bottom() + 5)).has_value());

    // Values on their way from an earlier chart stack the same way.
    EXPECT_EQ(stackBase(spec, 2, 3, 4, [&](int s, int p) { return values[s][p]; }), 2);
    EXPECT_EQ(stackBase(spec, 2, 3, -1, [&](int s, int p) { return values[s][p]; }), -3);
}

TEST(ChartLayout, SectorChartsRingTheLargestSquare)
{
    testsupport::TempHome home;
    ChartSpec donut;
    ChartSeries s;
    s.kind = MarkKind::sector;
    s.innerRadiusRatio = 0.66;
    s.points = {{0, 3, QStringLiteral("a"), {}, {}, {}}, {0, 1, QStringLiteral("b"), {}, {}, {}}};
    donut.series.append(s);
    const ChartLayout layout = layoutChart(donut, QRectF(0, 0, 300, 200), Qt::LeftToRight);
    EXPECT_DOUBLE_EQ(layout.outerRadius, 100);
    EXPECT_EQ(layout.centre, QPointF(150, 100));
    EXPECT_EQ(markAt(donut, layout, QPointF(150 + 80, 100))->point, 0);   // three o'clock: the first quarter of three
    EXPECT_EQ(markAt(donut, layout, QPointF(150 - 80, 100))->point, 1);   // nine o'clock: the last quarter
    EXPECT_FALSE(markAt(donut, layout, QPointF(150, 100)).has_value());   // the hole
}

TEST(ChartGeometry, DecimationKeepsEachPixelColumnsExtremes)
{
    QList<QPointF> points;
    for (int i = 0; i < 1000; ++i) points.append({i * 0.05, std::sin(i * 0.7) * 10});  // 20 points per unit column
    const QList<QPointF> kept = decimated(points, 1.0);
    EXPECT_LE(kept.size(), 4 * 50);
    EXPECT_EQ(kept.first(), points.first());
    EXPECT_EQ(kept.last(), points.last());
    // Every column keeps its lowest and highest value.
    for (int column = 0; column < 50; ++column) {
        double lo = INFINITY, hi = -INFINITY, keptLo = INFINITY, keptHi = -INFINITY;
        for (const QPointF& p : points)
            if (std::floor(p.x()) == column) lo = std::min(lo, p.y()), hi = std::max(hi, p.y());
        for (const QPointF& p : kept)
            if (std::floor(p.x()) == column) keptLo = std::min(keptLo, p.y()), keptHi = std::max(keptHi, p.y());
        EXPECT_DOUBLE_EQ(lo, keptLo) << column;
        EXPECT_DOUBLE_EQ(hi, keptHi) << column;
    }
    const QList<QPointF> few{{0, 0}, {0.1, 1}, {0.2, 2}};
    EXPECT_EQ(decimated(few, 1.0), few);
}

TEST(ChartGeometry, AStrokeOutlineCoversTheLineAtItsWidth)
{
    const QList<QPointF> points{{0, 0}, {10, 0}, {20, 10}, {20, 10}, {30, 10}};  // a repeated point too
    const QPolygonF outline = strokeOutline(points, 2);
    const auto inside = [&](QPointF p) { return outline.containsPoint(p, Qt::WindingFill); };
    EXPECT_TRUE(inside({5, 0.9}));
    EXPECT_TRUE(inside({5, -0.9}));
    EXPECT_FALSE(inside({5, 1.1}));
    EXPECT_FALSE(inside({5, -1.1}));
    EXPECT_TRUE(inside({15, 5}));
    EXPECT_TRUE(inside({25, 10.9}));
    EXPECT_FALSE(inside({25, 11.1}));
    EXPECT_TRUE(inside({30.9, 10}));   // the round cap reaches past the end …
    EXPECT_FALSE(inside({31.1, 10}));  // … by half the width
    EXPECT_TRUE(inside({-0.9, 0}));
    EXPECT_EQ(strokeOutline({{4, 4}}, 2).boundingRect().center(), QPointF(4, 4));
    EXPECT_TRUE(strokeOutline({}, 2).isEmpty());
}

TEST(ChartGeometry, MonotoneCurvesDoNotOvershoot)
{
    const QList<QPointF> points{{0, 0}, {10, 10}, {20, 10}, {30, 0}, {40, 5}};
    const QPainterPath path = linePath(points, Interpolation::monotone);
    for (double t = 0; t <= 1; t += 0.01) {
        const QPointF p = path.pointAtPercent(t);
        EXPECT_GE(p.y(), -1e-6);
        EXPECT_LE(p.y(), 10 + 1e-6);
    }
    EXPECT_EQ(linePath(points, Interpolation::linear).elementCount(), 5);
}

}  // namespace chartGeometryTest

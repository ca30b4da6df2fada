/*
 * Checks the date logic under the admin charts, plus hit-testing of a donut and thinning of axis
 * labels. Day texts are read as UTC days, windows and revenue buckets are laid out relative to a
 * given "now", and amounts or points are then sorted into them. Since "now" is passed in, the
 * expected dates are fixed. A selection keeps a hovered and a pinned date, and stepping, pinning
 * and dropping are checked against the dates that are on the chart.
 */
#include "model/admin/AdminChartModel.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

namespace adminChartModelTest {

using namespace pennrook::model::admin;

QDateTime utc(int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone::utc()); }

TEST(AdminChartModel, UtcDayTextsReadOnlyRealDays)
{
    struct Case {
        const char* text;
        std::optional<QDate> day;
    };
    // "2025-3--01" passes because it has ten characters and still leaves three numbers, 2025, 3
    // and 01. "2025-2-3" has three numbers too, but fails on its length.
    const Case cases[] = {
        {"2025-03-01", QDate(2025, 3, 1)},
        {"2024-02-29", QDate(2024, 2, 29)},
        {"2025-02-29", std::nullopt},  // not rolled into March
        {"2025-02-30", std::nullopt},
        {"2025-2-3", std::nullopt},    // eight characters
        {"2025-13-01", std::nullopt},
        {"2025-03-00", std::nullopt},
        {"01/03/2025", std::nullopt},
        {"2025-03-1x", std::nullopt},  // a piece that is no number leaves two
        {"2025-3--01", QDate(2025, 3, 1)},  // empty pieces are dropped
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(adminUTCDay(QString::fromLatin1(c.text)), c.day);
    }
}

TEST(AdminChartModel, WindowsOfPeriods)
{
    const QDateTime now = utc(2025, 5, 10, 23, 30);
    struct Case {
        const char* name;
        bool rolling;
        AdminChartPeriod period;
        std::optional<QDate> start;
        QDate end;
    };
    // A rolling window ignores the period and covers 30 days with today included: 20 in April and
    // 10 in May. The current month ends today, not on the 31st. A future month keeps its start, so
    // it starts after it ends. Month 13 has no start, which gives the same bounds as all time.
    const Case cases[] = {
        {"rolling", true, AdminChartMonth{2025, 3}, QDate(2025, 4, 11), QDate(2025, 5, 10)},
        {"all time", false, std::nullopt, std::nullopt, QDate(2025, 5, 10)},
        {"past month", false, AdminChartMonth{2025, 2}, QDate(2025, 2, 1), QDate(2025, 2, 28)},
        {"this month", false, AdminChartMonth{2025, 5}, QDate(2025, 5, 1), QDate(2025, 5, 10)},
        {"future month", false, AdminChartMonth{2025, 7}, QDate(2025, 7, 1), QDate(2025, 5, 10)},
        {"no such month", false, AdminChartMonth{2025, 13}, std::nullopt, QDate(2025, 5, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto w = AdminOverviewWindow::make(c.rolling, c.period, now);
        EXPECT_EQ(w.start, c.start);
        EXPECT_EQ(w.end, c.end);
        EXPECT_EQ(w.rolling, c.rolling);
    }

    // filter() accepts a type of the caller's own; the tag tells apart the two points that share a
    // date.
    struct Point {
        QString date;
        int tag;
    };
    const QList<Point> points{{"2025-02-28", 1}, {"2025-02-01", 2}, {"bad", 3}, {"2025-01-31", 4}, {"2025-02-01", 5},
                              {"2025-03-01", 6}};
    const auto kept = AdminOverviewWindow::make(false, AdminChartMonth{2025, 2}, now).filter(points);
    QList<int> tags;
    for (const Point& p : kept) tags.append(p.tag);
    // The result is sorted by date, and points of the same day keep their given order, so 2 comes
    // before 5. Both ends of the window are included: 1 and 28 February stay, while 31 January, 1
    // March and the unreadable date go.
    EXPECT_EQ(tags, (QList<int>{2, 5, 1}));
    // With the start after the end no date can match, so a future month shows nothing.
    EXPECT_TRUE(AdminOverviewWindow::make(false, AdminChartMonth{2025, 7}, now).filter(points).isEmpty());
}

TEST(AdminChartModel, PeriodMenuAndLabels)
{
    // "All time" comes first, then twelve months counting back from the current one. January is
    // used as the start so that the second month has to cross into the previous year.
    const auto periods = recentAdminPeriods(QDateTime(QDate(2025, 1, 15), QTime(12, 0)));
    ASSERT_EQ(periods.size(), 13);
    EXPECT_EQ(periods[0], std::nullopt);
    EXPECT_EQ(periods[1], (AdminChartMonth{2025, 1}));
    EXPECT_EQ(periods[2], (AdminChartMonth{2024, 12}));
    EXPECT_EQ(periods[12], (AdminChartMonth{2024, 2}));
    EXPECT_EQ(adminPeriodText(std::nullopt), QStringLiteral("All time"));
    // A month without a name falls back to numbers instead of an empty label.
    EXPECT_EQ(adminPeriodText(AdminChartMonth{2025, 13}), QStringLiteral("13/2025"));
    EXPECT_TRUE(adminPeriodText(AdminChartMonth{2025, 3}).contains(QStringLiteral("2025")));
}

TEST(AdminChartModel, SnapPinAndStep)
{
    // Out of order on purpose: snapping and stepping have to work by date, not by position in the
    // list.
    const QList<QDateTime> dates{utc(2025, 3, 5), utc(2025, 3, 1), utc(2025, 3, 3)};
    using Mode = AdminChartSelection::Mode;
    struct SnapCase {
        QDateTime pointer;
        Mode mode;
        QDateTime expected;
    };
    // Nearest measures both ways: noon on 2 March is 12 hours from the 3rd and 36 from the 1st.
    // Interval takes the last date not after the pointer, so 4 March at 18:00 stays with the 3rd
    // although the 5th is closer. A pointer before the first date gets the first one.
    const SnapCase snaps[] = {
        {utc(2025, 3, 2, 12), Mode::nearest, utc(2025, 3, 3)},
        {utc(2025, 3, 2), Mode::nearest, utc(2025, 3, 1)},  // a tie goes to the earlier date
        {utc(2025, 3, 4, 18), Mode::interval, utc(2025, 3, 3)},
        {utc(2025, 2, 28), Mode::interval, utc(2025, 3, 1)},
        {utc(2025, 4, 1), Mode::interval, utc(2025, 3, 5)},
    };
    for (const SnapCase& c : snaps) {
        SCOPED_TRACE(c.pointer.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(AdminChartSelection::snap(c.pointer, dates, c.mode), c.expected);
    }
    EXPECT_EQ(AdminChartSelection::snap(utc(2025, 3, 2), {}, Mode::nearest), std::nullopt);
    EXPECT_EQ(AdminChartSelection::snap(utc(2025, 3, 2), {}, Mode::interval), std::nullopt);

    AdminChartSelection s;
    // With nothing selected, a step forward lands on the earliest date and a step back on the
    // latest.
    s.step(+1, dates);
    EXPECT_EQ(s.pinned, utc(2025, 3, 1));
    s = {};
    s.step(-1, dates);
    EXPECT_EQ(s.pinned, utc(2025, 3, 5));
    s.step(+1, dates);  // held at the end
    EXPECT_EQ(s.pinned, utc(2025, 3, 5));
    s = {utc(2025, 3, 3), std::nullopt};
    // If the doubled dates were not merged, a step back from 3 March could land on 3 March again.
    // The step moves the pin and clears the hover, so the pinned date is the one displayed
    // afterwards.
    s.step(-1, dates + dates);  // duplicates count once; the hover is the start
    EXPECT_EQ(s, (AdminChartSelection{std::nullopt, utc(2025, 3, 1)}));
    s.pinned = utc(2025, 2, 1);  // no longer on the chart
    s.step(+1, dates);
    EXPECT_EQ(s.pinned, utc(2025, 3, 1));
    // With no dates left there is nothing to pin, and the selection is emptied.
    s.step(+1, {});
    EXPECT_EQ(s, AdminChartSelection{});

    s = {utc(2025, 3, 5), utc(2025, 3, 1)};
    // Pinning the pinned date again releases it, and the hover goes as well; pinning another date
    // moves the pin there.
    s.togglePin(utc(2025, 3, 1));
    EXPECT_EQ(s, AdminChartSelection{});
    s = {utc(2025, 3, 5), utc(2025, 3, 1)};
    s.togglePin(utc(2025, 3, 3));
    EXPECT_EQ(s, (AdminChartSelection{std::nullopt, utc(2025, 3, 3)}));

    s = {utc(2025, 4, 1), utc(2025, 3, 3)};
    // Each half is judged on its own: the hover on 1 April is not on the chart and goes, the pin
    // on the 3rd stays.
    s.dropMissing(dates);
    EXPECT_EQ(s, (AdminChartSelection{std::nullopt, utc(2025, 3, 3)}));
}

TEST(AdminChartModel, RevenueBuckets)
{
    const QDateTime now = utc(2025, 3, 10, 15);
    struct Case {
        const char* name;
        AdminRevenueRange range;
        AdminChartPeriod period;
        QDateTime now;
        int bars;
        QDateTime first;
        QDateTime lastEnd;
    };
    // End dates are exclusive, so a range up to today, 10 March, ends on the 11th. The year starts
    // at the first of a month, eleven months before the current one. For a past month the range is
    // anchored at that month's end and cut to the month: 30 daily bars leave out 1 March, and the
    // yearly range has a single bar.
    const Case cases[] = {
        {"week", AdminRevenueRange::week, std::nullopt, now, 7, utc(2025, 3, 4), utc(2025, 3, 11)},
        {"month", AdminRevenueRange::month, std::nullopt, now, 30, utc(2025, 2, 9), utc(2025, 3, 11)},
        {"quarter", AdminRevenueRange::quarter, std::nullopt, now, 13, utc(2024, 12, 11), utc(2025, 3, 11)},
        {"year", AdminRevenueRange::year, std::nullopt, now, 12, utc(2024, 4, 1), utc(2025, 3, 11)},
        {"past month, daily", AdminRevenueRange::month, AdminChartMonth{2025, 3}, utc(2025, 5, 2), 30, utc(2025, 3, 2),
         utc(2025, 4, 1)},
        {"past month, yearly", AdminRevenueRange::year, AdminChartMonth{2025, 3}, utc(2025, 5, 2), 1, utc(2025, 3, 1),
         utc(2025, 4, 1)},
        {"future month", AdminRevenueRange::week, AdminChartMonth{2025, 6}, now, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bars = adminRevenueBuckets({}, c.range, c.period, c.now);
        ASSERT_EQ(bars.size(), c.bars);
        if (bars.isEmpty()) continue;
        EXPECT_EQ(bars.first().date, c.first);
        EXPECT_EQ(bars.last().endDate, c.lastEnd);
        // Each bar ends where the next one begins, so no amount falls into a gap or counts twice.
        for (qsizetype i = 1; i < bars.size(); ++i) EXPECT_EQ(bars[i - 1].endDate, bars[i].date);
    }
    const auto quarter = adminRevenueBuckets({}, AdminRevenueRange::quarter, std::nullopt, now);
    // The quarter spans 90 days in bars of seven: twelve full ones make 84, and the last has the
    // remaining 6.
    EXPECT_EQ(quarter.last().date.daysTo(quarter.last().endDate), 6);

    const QList<AdminChartAmount> series{{"2025-03-10T23:59:00Z", 5},
                                         {"2025-03-03", 100},  // before the week
                                         {"2025-03-04", 2},
                                         {"2025-03-04 08:00:00", 3},
                                         {"2025-03-11", 50},  // after today
                                         {"garbage", 7},
                                         {"2025-03-05", std::numeric_limits<double>::quiet_NaN()}};
    // The time part of a date does not matter: 23:59 on the 10th counts for today, and 4 March
    // gathers 2 + 3 = 5.
    const auto week = adminRevenueBuckets(series, AdminRevenueRange::week, std::nullopt, now);
    ASSERT_EQ(week.size(), 7);
    EXPECT_EQ(week.first().amount, 5);
    EXPECT_EQ(week.last().amount, 5);
    double total = 0;
    for (const auto& b : week) total += b.amount;
    // The 100, 50 and 7 are outside the week or undated. The NaN has to be skipped as well, since
    // adding it would turn the whole total into NaN.
    EXPECT_EQ(total, 10);
}

TEST(AdminChartModel, DonutHitsAndAxisSampling)
{
    const QList<qint64> quarters{1, 1, 1, 1};
    const QSizeF box(100, 100);
    struct Case {
        QPointF point;
        std::optional<int> slice;
    };
    // Slices run clockwise from the top, with y growing downwards, so the upper right quarter is
    // slice 0 and a point straight above the centre belongs to it too. The quarter points lie
    // about 35 from the centre and hit the ring; the centre falls in the hole, and the corner,
    // about 71 away, is outside the circle.
    const Case cases[] = {{{75, 25}, 0}, {{75, 75}, 1}, {{25, 75}, 2}, {{25, 25}, 3},
                          {{50, 5}, 0},  {{50, 50}, std::nullopt}, {{100, 100}, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(donutSliceIndex(quarters, c.point, box, 0.5), c.slice);
    // Without a positive value there is no ring, so even a point at a good distance hits nothing.
    EXPECT_EQ(donutSliceIndex({0, -3}, {75, 25}, box, 0.5), std::nullopt);
    EXPECT_EQ(donutSliceIndex({}, {75, 25}, box, 0.5), std::nullopt);

    // The second number is a target, not a cap: 10 / 8 rounds down to a stride of 1, so all ten
    // indices come back.
    EXPECT_EQ(sampleIndices(10, 8).size(), 10);
    EXPECT_TRUE(sampleIndices(0, 5).isEmpty());
    EXPECT_TRUE(sampleIndices(5, 0).isEmpty());
    // The stride is 30 / 6 = 5 and the first index is half of it, 2, which centres the labels
    // within their groups. With 5 labels the stride is 6 and the start 3.
    EXPECT_EQ(sampleIndices(30, 6), (QList<int>{2, 7, 12, 17, 22, 27}));
    EXPECT_EQ(sampleIndices(30, 5), (QList<int>{3, 9, 15, 21, 27}));
}

}  // namespace adminChartModelTest

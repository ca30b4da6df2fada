// The twelve-month heat map: its window, the calendar layout of each month, the tallies of days and
// their levels, and the window a period is shown in.

#include "model/spending/SpendingHeatmap.h"

#include <gtest/gtest.h>

namespace spendingHeatmapTest {

using pennrook::model::spending::SpendingHeatmap;

namespace {

using Entries = QList<std::pair<QString, double>>;

// Blank cells are skipped, and a day outside the window gives null. The pointer leads into the
// given map, so that map must outlive it; the callers here hold theirs in a local.
const SpendingHeatmap::Day* dayOf(const SpendingHeatmap& map, const QString& id)
{
    for (const auto& m : map.months)
        for (const auto& w : m.weeks)
            for (const auto& cell : w)
                if (cell && cell->id == id) return &*cell;
    return nullptr;
}

// Unlike a search that returns null, a missing month records a failure and hands back an empty
// month, so a comparison that uses the result still has something to read.
const SpendingHeatmap::Month& monthOf(const SpendingHeatmap& map, const QString& id)
{
    for (const auto& m : map.months)
        if (m.id == id) return m;
    // Static because the function returns a reference: a plain local would be gone by the time the
    // caller read it.
    static const SpendingHeatmap::Month none;
    ADD_FAILURE() << "no month " << id.toStdString();
    return none;
}

// Counts the blanks before the 1st in the first week, which with Monday first is the weekday of
// the 1st: a Thursday start gives 3. The bound of 7 stops the walk at the end of a week with no
// day; the month must have at least one week.
int leadingEmpty(const SpendingHeatmap::Month& m)
{
    int n = 0;
    while (n < 7 && !m.weeks[0][n]) ++n;
    return n;
}

}  // namespace

TEST(SpendingHeatmap, WindowOfTwelveMonthsEndingWithTheLastMonth)
{
    // The window hangs on the last month asked for and not on today: eleven months back from
    // 2025-02 is 2024-03, though today lies in June.
    const auto map = SpendingHeatmap::build({}, QStringLiteral("2025-02"), QStringLiteral("2025-06-15"));
    ASSERT_EQ(map.months.size(), 12);
    EXPECT_EQ(map.months.first().id, QStringLiteral("2024-03"));
    EXPECT_EQ(map.months.last().id, QStringLiteral("2025-02"));
    EXPECT_EQ(map.activeDays, 0);
    for (const auto& m : map.months)
        for (const auto& d : m.days()) {
            EXPECT_EQ(d.level, 0);
            EXPECT_EQ(d.count, 0);
            EXPECT_TRUE(d.id.startsWith(m.id + u'-'));
        }
    // A last month that is no key: the month of today.
    EXPECT_EQ(SpendingHeatmap::build({}, QString(), QStringLiteral("2025-06-15")).months.last().id,
              QStringLiteral("2025-06"));
    // The window crosses a year going back from January.
    EXPECT_EQ(SpendingHeatmap::build({}, QStringLiteral("2025-01"), QStringLiteral("2025-01-01")).months.first().id,
              QStringLiteral("2024-02"));
}

TEST(SpendingHeatmap, MonthLayoutsMondayFirst)
{
    struct Case {
        const char* month;
        int lead;
        int weeks;
        int days;
    };
    // The weeks follow from the blanks and the days, rounded up to whole rows: December 2024 has 6
    // + 31 = 37 cells, so 6 weeks, while February 2021 has 0 + 28 and fills exactly 4.
    const Case cases[] = {
        {"2024-02", 3, 5, 29},  // starts on a Thursday, leap year
        {"2024-12", 6, 6, 31},  // starts on a Sunday
        {"2021-02", 0, 4, 28},  // starts on a Monday
        {"1900-02", 3, 5, 28},  // divisible by 100, not by 400
        {"2000-02", 1, 5, 29},  // divisible by 400
    };
    for (const Case& c : cases) {
        const auto map = SpendingHeatmap::build({}, QLatin1String(c.month), QStringLiteral("2025-01-01"));
        // The month under test is the end of its window, so it is the last of the twelve.
        const auto& m = map.months.last();
        EXPECT_EQ(leadingEmpty(m), c.lead) << c.month;
        EXPECT_EQ(m.weeks.size(), c.weeks) << c.month;
        const auto days = m.days();
        ASSERT_EQ(days.size(), c.days) << c.month;
        // Numbers running from 1 without a gap show that the blanks are left out and the weeks are
        // read in order.
        for (int i = 0; i < days.size(); ++i) EXPECT_EQ(days[i].day, i + 1) << c.month;
    }
}

TEST(SpendingHeatmap, TalliesAndLevelsByPositionAmongPositiveDays)
{
    // The window is July 2024 to June 2025. The values of 999 would outrank every other day if one
    // of them were let in.
    const Entries entries = {
        {QStringLiteral("2025-05-01"), 10},
        {QStringLiteral("2025-05-02"), 20},
        {QStringLiteral("2025-05-03"), 30},
        {QStringLiteral("2025-05-04"), 40},
        {QStringLiteral("2025-05-05T09:30"), 30},  // counts for its day
        {QStringLiteral("2025-05-05"), 20},
        {QStringLiteral("2025-05-06"), 25},  // sums to 0: kept, level 0, not active
        {QStringLiteral("2025-05-06"), -25},
        {QStringLiteral("2025-5-7"), 999},        // nine characters: ignored
        {QStringLiteral("2024-05-31"), 999},      // before the window
        {QStringLiteral("2025-07-01"), 999},      // after it
        {QStringLiteral("2025-02-30"), 1},        // no such day, but tallied and ranked
    };
    const auto map = SpendingHeatmap::build(entries, QStringLiteral("2025-06"), QStringLiteral("2025-05-04"));
    // Five days of May with a positive sum and the 30th of February; the 6th of May sums to 0 and
    // stays out.
    EXPECT_EQ(map.activeDays, 6);
    struct Expect {
        const char* day;
        double total;
        int count;
        int level;
    };
    // Positive totals ranked: 1, 10, 20, 30, 40, 50 (n = 6); level = ceil(4p / n).
    const Expect expected[] = {
        {"2025-05-01", 10, 1, 2}, {"2025-05-02", 20, 1, 2}, {"2025-05-03", 30, 1, 3},
        {"2025-05-04", 40, 1, 4}, {"2025-05-05", 50, 2, 4}, {"2025-05-06", 0, 2, 0},
        {"2025-05-07", 0, 0, 0},
    };
    // With n = 6, the total 10 is second, so ceil(8 / 6) = 2, and 30 is fourth, so ceil(16 / 6) =
    // 3. The 30th of February holds the first place: without it 10 would be first of five and get
    // level 1.
    for (const Expect& e : expected) {
        const auto* d = dayOf(map, QLatin1String(e.day));
        // Fatal, because the lines below read through the pointer.
        ASSERT_TRUE(d) << e.day;
        EXPECT_EQ(d->total, e.total) << e.day;
        EXPECT_EQ(d->count, e.count) << e.day;
        EXPECT_EQ(d->level, e.level) << e.day;
    }
    EXPECT_TRUE(dayOf(map, QStringLiteral("2025-05-04"))->isToday);
    EXPECT_FALSE(dayOf(map, QStringLiteral("2025-05-04"))->isFuture);
    // A day after today still has its tally: this one has total 50 and level 4 above.
    EXPECT_TRUE(dayOf(map, QStringLiteral("2025-05-05"))->isFuture);
    EXPECT_FALSE(dayOf(map, QStringLiteral("2025-05-03"))->isFuture);
    EXPECT_TRUE(dayOf(map, QStringLiteral("2025-06-30"))->isFuture);

    // The levels of five days 10 to 50, one day alone, and equal totals.
    const auto levels = [](const Entries& e) {
        QList<int> out;
        const auto map = SpendingHeatmap::build(e, QStringLiteral("2025-01"), QStringLiteral("2025-01-31"));
        for (const auto& d : map.months.last().days())
            if (d.total > 0) out << d.level;
        return out;
    };
    // Days are padded to two digits, since a key of nine characters such as 2025-01-1 would be
    // ignored.
    const auto days = [](std::initializer_list<double> totals) {
        Entries e;
        int day = 1;
        for (double t : totals) e.append({QStringLiteral("2025-01-%1").arg(day++, 2, 10, QLatin1Char('0')), t});
        return e;
    };
    EXPECT_EQ(levels(days({10, 20, 30, 40, 50})), (QList<int>{1, 2, 3, 4, 4}));
    EXPECT_EQ(levels(days({5})), (QList<int>{4}));
    // Equal totals share the highest position among them, here 4 of 4, so all get level 4; the
    // single day above is 1 of 1 and gets the same.
    EXPECT_EQ(levels(days({7, 7, 7, 7})), (QList<int>{4, 4, 4, 4}));
}

TEST(SpendingHeatmap, WindowEndForAPeriod)
{
    struct Case {
        const char* first;
        const char* last;
        const char* end;
    };
    // The window ending in 2025-06 begins in 2024-07. A period starting inside it keeps that end,
    // but one starting a month earlier and ending in 2024-08 moves the end there. A period around
    // the current month keeps 2025-06, a later one ends the window itself, and a month 13 falls
    // back to the current month.
    const Case cases[] = {
        {"2025-03", "2025-03", "2025-06"}, {"2024-07", "2024-08", "2025-06"}, {"2024-06", "2024-08", "2024-08"},
        {"2024-01", "2025-12", "2025-06"}, {"2025-09", "2025-10", "2025-10"}, {"2025-13", "2025-13", "2025-06"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpendingHeatmap::endMonth(QLatin1String(c.first), QLatin1String(c.last), QStringLiteral("2025-06")),
                  QLatin1String(c.end))
            << c.first << " " << c.last;
    // Months count from 0 and the day is ignored, so neighbours differ by one across a year too:
    // 2024-12 is 24299 and 2025-01 is 24300.
    EXPECT_EQ(SpendingHeatmap::monthIndex(u"2025-06-15"), 2025 * 12 + 5);
    EXPECT_FALSE(SpendingHeatmap::monthIndex(u"2025"));
    EXPECT_FALSE(SpendingHeatmap::monthIndex(u"x-05"));
}

TEST(SpendingHeatmap, MonthsCompareByValue)
{
    const Entries e = {{QStringLiteral("2025-05-03"), 10}};
    const auto a = SpendingHeatmap::build(e, QStringLiteral("2025-06"), QStringLiteral("2025-06-01"));
    const auto b = SpendingHeatmap::build(e, QStringLiteral("2025-06"), QStringLiteral("2025-06-02"));
    // Both todays lie after May, so its days carry the same flags in both maps. In June the day
    // marked as today differs, and equality has to see that.
    EXPECT_EQ(monthOf(a, QStringLiteral("2025-05")), monthOf(b, QStringLiteral("2025-05")));
    EXPECT_NE(monthOf(a, QStringLiteral("2025-06")), monthOf(b, QStringLiteral("2025-06")));  // today moved
}

}  // namespace spendingHeatmapTest

// What the statistics views derive: the chart's axis positions and domain, which point lies under
// the pointer at and beyond the chart's edges, which point the headline reads, its name, and the
// budget period a frequency row opens.

#include "model/statistics/StatsViewValues.h"

#include <gtest/gtest.h>

#include <limits>

namespace statsViewValuesTest {

using namespace pennrook::model;
using pennrook::locale::AppLanguage;

// The today flag marks the last point that is drawn; points after it stay in the list but do not
// count as plotted. The label matters to the naming test alone, so it defaults to empty.
statistics::IncomeExpenseTrendPoint point(const char* key, double income, double expense, bool today = false,
                              const char* label = "")
{
    return {QLatin1String(key), QLatin1String(label), income, expense, today};
}

TEST(StatsViewValues, AxisPositionsStepToTheEnd)
{
    // Positions count from 1, and the last point has one in every case but the empty one. The
    // longer lists step by 5, those of 12 to 14 by 2. A step too near the end gives way to it:
    // with 28 points 26 is dropped for 28, and with 14 points 13 is dropped, while with 30 points
    // 26 stays.
    const struct {
        qsizetype count;
        QList<qsizetype> positions;
    } cases[] = {
        {0, {}},
        {1, {1}},
        {2, {1, 2}},
        {28, {1, 6, 11, 16, 21, 28}},
        {30, {1, 6, 11, 16, 21, 26, 30}},
        {31, {1, 6, 11, 16, 21, 26, 31}},
        {13, {1, 3, 5, 7, 9, 11, 13}},
        {14, {1, 3, 5, 7, 9, 11, 14}},
        {12, {1, 3, 5, 7, 9, 12}},
    };
    for (const auto& c : cases) EXPECT_EQ(statistics::statsXAxisPositions(c.count), c.positions) << c.count;
}

TEST(StatsViewValues, DomainTotalsAndDrawnPoints)
{
    // An axis from 0 to 0 has no height to scale by, so no points, or zeros throughout, give 1.
    EXPECT_EQ(statistics::statsYUpperBound({}), 1.0);
    EXPECT_EQ(statistics::statsYUpperBound({point("2025-01", 0, 0), point("2025-02", 0, 0)}), 1.0);
    // The largest value counts whether or not it is drawn.
    const QList<statistics::IncomeExpenseTrendPoint> year = {point("2025-04", 100, 80), point("2025-05", 0, 20, true),
                                                 point("2025-06", 500'000, 0)};
    // A tenth of headroom goes on top of the largest value, 500'000 here. The product may round in
    // binary, so the comparison allows a few units in the last place.
    EXPECT_DOUBLE_EQ(statistics::statsYUpperBound(year), 550'000);
    // Drawing stops at the point flagged as today, the second of three.
    EXPECT_EQ(statistics::statsPlottedCount(year), 2);
    EXPECT_EQ(statistics::statsPlottedCount({point("2024-01", 1, 1), point("2024-02", 1, 1)}), 2);  // a past period
    // The undrawn June counts in the totals: income 100 + 0 + 500'000 = 500'100, expense 80 + 20 +
    // 0 = 100.
    EXPECT_EQ(statistics::statsSeriesTotals(year), (statistics::StatsSeriesTotals{500'100, 100}));
    // A NaN is passed over instead of spreading into the bound: the 4 beside it gives 4.4.
    EXPECT_EQ(statistics::statsYUpperBound({point("2025-01", std::numeric_limits<double>::quiet_NaN(), 4)}), 4.4);
    EXPECT_EQ(statistics::statsPosition(year, QStringLiteral("2025-05")), 2);
    // A key that is not in the list falls back to position 1, not to an empty result.
    EXPECT_EQ(statistics::statsPosition(year, QStringLiteral("2030-01")), 1);
}

// A month on the 10th: right of day 10 reads day 10, left of day 1 reads day 1, halfway reads the
// later day.
TEST(StatsViewValues, PositionUnderThePointerSnapsToADrawnPoint)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The value goes to the nearest position, halves upwards, and is held between 1 and the number
    // of drawn points: 4.49 gives 4, 4.5 gives 5, 27.8 gives 10. 1e300 has to be bounded before it
    // becomes an integer, since converting a double beyond the integer's range is undefined. NaN
    // has no nearest point and an empty chart has none to offer, so both give no index.
    const struct {
        double value;
        qsizetype plotted;
        std::optional<qsizetype> index;
    } cases[] = {
        {-40, 10, 1}, {0.2, 10, 1}, {1, 10, 1},   {1.49, 10, 1}, {1.5, 10, 2}, {4.5, 10, 5},
        {4.49, 10, 4}, {10, 10, 10}, {27.8, 10, 10}, {1e300, 10, 10}, {nan, 10, std::nullopt}, {3, 0, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(statistics::statsPositionIndex(c.value, c.plotted), c.index) << c.value;
}

// A year in May (five drawn months of twelve): the bands of June onwards and the room beside the
// bands read nothing.
TEST(StatsViewValues, CategoryUnderThePointerOnlyOverADrawnMonth)
{
    // Bands are centred on 0, 1, 2 and so on, but the result counts from 1: 0.49 is still in the
    // first band and gives 1, 0.5 opens the second and gives 2. A band owns its lower edge and not
    // its upper one, so 4.5 already belongs to June.
    const struct {
        double value;
        std::optional<qsizetype> index;
    } cases[] = {
        {-0.51, std::nullopt}, {-0.5, 1}, {0, 1}, {0.49, 1}, {0.5, 2}, {4.49, 5}, {4.5, std::nullopt},
        {6, std::nullopt},     {11.49, std::nullopt}, {11.5, std::nullopt}, {std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(statistics::statsCategoryIndex(c.value, 5, 12), c.index) << c.value;
    // Once all twelve months are drawn, the value that read nothing above gives December.
    EXPECT_EQ(statistics::statsCategoryIndex(11.49, 12, 12), 12);
    EXPECT_EQ(statistics::statsCategoryIndex(0, 0, 0), std::nullopt);
}

TEST(StatsViewValues, HoverReadsBeforeThePinAndStaleKeysAreIgnored)
{
    const QList<statistics::IncomeExpenseTrendPoint> points = {point("2025-03", 1, 1), point("2025-04", 2, 2), point("2025-05", 3, 3)};
    const auto key = [](const char* k) { return std::optional<QString>(QLatin1String(k)); };
    EXPECT_EQ(statistics::statsActivePoint(points, std::nullopt, std::nullopt), std::nullopt);
    EXPECT_EQ(statistics::statsActivePoint(points, std::nullopt, key("2025-03")), 1);
    EXPECT_EQ(statistics::statsActivePoint(points, key("2025-05"), key("2025-03")), 3);
    // A hovered key from another period does not hide the pin: 2024-05 is not among the points, so
    // the pinned 2025-04 is read.
    EXPECT_EQ(statistics::statsActivePoint(points, key("2024-05"), key("2025-04")), 2);
    EXPECT_EQ(statistics::statsActivePoint(points, key("2024-05"), key("2024-06")), std::nullopt);
}

TEST(StatsViewValues, PointNamesOfWeeksDaysAndMonths)
{
    // The form of the key decides the wording: a week by its number, a day with its month, a month
    // with its year.
    const struct {
        const char* key;
        const char* label;
        AppLanguage language;
        const char* text;
    } cases[] = {
        {"2025-W07", "7", AppLanguage::en, "Week 7"},
        {"2025-W07", "7", AppLanguage::id, "Minggu 7"},
        {"2025-03-05", "5", AppLanguage::en, "Mar 5"},
        {"2025-05-31", "31", AppLanguage::id, "31 Mei"},
        {"2025-03", "Mar", AppLanguage::en, "Mar 2025"},
        {"2025-03-05", "5", AppLanguage::ja, "3月5日"},
        {"2025-03-05", "5", AppLanguage::de, "5. März"},
    };
    // The expected texts hold characters beyond ASCII, which would come out as several wrong ones
    // if their bytes were read as Latin-1.
    for (const auto& c : cases)
        EXPECT_EQ(statistics::statsPointLabel(point(c.key, 0, 0, false, c.label), c.language), QString::fromUtf8(c.text)) << c.key;
}

TEST(StatsViewValues, BudgetPeriodOfTheShownPeriod)
{
    const QDate today(2025, 8, 14);
    const auto months = [](std::initializer_list<const char*> keys) {
        QList<QString> out;
        for (const char* k : keys) out.append(QLatin1String(k));
        return out;
    };
    // The month keys place the period, not today: 2025-03 gives March although today is in August.
    EXPECT_EQ(statistics::statsBudgetPeriod(statistics::StatsPeriodKind::month, months({"2025-03"}), today),
              budgets::BudgetPeriod::containing(QDate(2025, 3, 1), budgets::BudgetCycle::monthly));
    EXPECT_EQ(statistics::statsBudgetPeriod(statistics::StatsPeriodKind::quarter, months({"2025-04", "2025-05", "2025-06"}), today),
              budgets::BudgetPeriod::containing(QDate(2025, 4, 1), budgets::BudgetCycle::quarterly));
    // Two months are listed, yet the period runs to the end of December, because it spans its
    // whole cycle.
    const budgets::BudgetPeriod year = statistics::statsBudgetPeriod(statistics::StatsPeriodKind::year, months({"2024-01", "2024-02"}), today);
    EXPECT_EQ(year.cycle, budgets::BudgetCycle::yearly);
    EXPECT_EQ(year.start, QStringLiteral("2024-01-01"));
    EXPECT_EQ(year.end, QStringLiteral("2024-12-31"));
    // Without a readable month the kind is given up too: a quarter with no keys, like the year
    // with a garbage key below, becomes the month of today, August 2025.
    EXPECT_EQ(statistics::statsBudgetPeriod(statistics::StatsPeriodKind::quarter, {}, today),
              budgets::BudgetPeriod::containing(today, budgets::BudgetCycle::monthly));
    EXPECT_EQ(statistics::statsBudgetPeriod(statistics::StatsPeriodKind::year, months({"garbage"}), today),
              budgets::BudgetPeriod::containing(today, budgets::BudgetCycle::monthly));
}

}  // namespace statsViewValuesTest

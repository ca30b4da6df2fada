/*
 * Checks the sample figures that stand in for a user's own by building them for chosen days and
 * comparing the dates and sums derived from those days. The day given to makeSampleSnapshot
 * decides how much of the month is filled, which months come before it and when the dues fall.
 * sampleSnapshot, in contrast, hands out one shared instance.
 */
#include "widgets/CardLimitView.h"
#include "widgets/WidgetSample.h"

#include <QtCore/QDate>
#include <QtCore/QTime>

#include <gtest/gtest.h>

namespace widgetSampleTest {

using namespace pennrook::widgets;
using namespace Qt::StringLiterals;

QDateTime sampleMoment(int year, int month, int day) { return QDateTime(QDate(year, month, day), QTime(9, 30)); }

TEST(WidgetSample, EarlyInTheMonthOnlyTheFirstDaysCarrySpending)
{
    const auto s = makeSampleSnapshot(sampleMoment(2025, 3, 4), u"en"_s);
    ASSERT_TRUE(s.spending);
    ASSERT_EQ(s.spending->daily.size(), 31);
    // On the 4th, four days carry amounts and the fifth is still 0: 120 + 86 + 210 + 134 = 550.
    EXPECT_EQ(s.spending->daily.mid(0, 5), (QList<double>{120, 86, 210, 134, 0}));
    EXPECT_EQ(s.spending->spent, 550);
    // The top category cannot exceed the month's spending: it is 612 later in a month, but 550
    // here.
    EXPECT_EQ(s.spending->topCategoryAmount, 550);
    ASSERT_TRUE(s.budget);
    EXPECT_EQ(s.budget->spent, 550);
    EXPECT_EQ(s.budget->periodStart, u"2025-03-01"_s);
    EXPECT_EQ(s.budget->periodEnd, u"2025-03-31"_s);
    ASSERT_TRUE(s.spending->earlier);
    ASSERT_EQ(s.spending->earlier->size(), 2);
    const auto& jan = (*s.spending->earlier)[0];
    const auto& feb = (*s.spending->earlier)[1];
    EXPECT_EQ(jan.month, u"2025-01"_s);
    EXPECT_EQ(jan.daily.size(), 31);
    EXPECT_EQ(jan.daily.mid(0, 5), (QList<double>{210, 204, 134, 320, 90}));
    EXPECT_EQ(feb.month, u"2025-02"_s);
    EXPECT_EQ(feb.daily.size(), 28);
    EXPECT_EQ(feb.daily.mid(0, 5), (QList<double>{86, 248, 210, 204, 134}));
    // Dues move with the given day: 4 March plus 3 days is the 7th, plus 9 days the 13th.
    EXPECT_EQ(s.dues[0].dueDate, u"2025-03-07"_s);
    EXPECT_EQ(s.dues[2].dueDate, u"2025-03-13"_s);
}

TEST(WidgetSample, LaterInTheMonthAndAcrossTheYear)
{
    const auto late = makeSampleSnapshot(sampleMoment(2025, 6, 20), u"en"_s);
    EXPECT_EQ(late.spending->daily.size(), 30);
    EXPECT_EQ(late.spending->spent, 1592);
    EXPECT_EQ(late.spending->topCategoryAmount, 612);

    const auto january = makeSampleSnapshot(sampleMoment(2025, 1, 15), u"en"_s);
    ASSERT_EQ(january.netWorth->history.size(), 6);
    // Six months that end with January 2025 begin in August 2024, so the year has to step back as
    // well.
    EXPECT_EQ(january.netWorth->history.first().month, u"2024-08"_s);
    EXPECT_EQ(january.netWorth->history.last().month, u"2025-01"_s);
    EXPECT_EQ(january.netWorth->history.last().value, 97260);
    EXPECT_EQ((*january.spending->earlier)[0].month, u"2024-11"_s);
    EXPECT_EQ((*january.spending->earlier)[1].month, u"2024-12"_s);
}

TEST(WidgetSample, OrdinaryNamesFollowTheLanguage)
{
    const auto id = makeSampleSnapshot(sampleMoment(2025, 3, 4), u"id"_s);
    EXPECT_EQ(id.dues[2].name, u"Internet rumah"_s);
    EXPECT_EQ(id.spending->topCategory, u"Makanan"_s);
    // A brand name is not translated.
    EXPECT_EQ(id.dues[1].name, u"Netflix"_s);
    // Italian has no sample names of its own and gets the English ones.
    const auto other = makeSampleSnapshot(sampleMoment(2025, 3, 4), u"it"_s);
    EXPECT_EQ(other.dues[2].name, u"Home internet"_s);
    EXPECT_EQ(sampleCategoryNames(u"ja"_s).food, u"食費"_s);
}

TEST(WidgetSample, CardsAddUpToTheTotals)
{
    const auto& s = sampleSnapshot();
    ASSERT_EQ(s.cards.size(), 3);
    double remaining = 0;
    for (const auto& card : s.cards) {
        remaining += card.remaining;
        EXPECT_FALSE(card.hasImage);
    }
    // Compared without a tolerance, so the amounts must add up exactly as doubles, which whole
    // numbers of this size do.
    EXPECT_EQ(remaining, s.totalRemaining);
    EXPECT_EQ(s.totalRemaining, 25730);
    EXPECT_EQ(s.totalLimit, 30000);
    // Comparing addresses, not contents, is what shows that the second call builds nothing new.
    EXPECT_EQ(&sampleSnapshot(), &s);  // built once
    EXPECT_FALSE(s.accent);
}

}  // namespace widgetSampleTest

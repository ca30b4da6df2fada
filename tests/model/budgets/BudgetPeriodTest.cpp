// Budget periods: the week, quarter and year around a day, stepping, day counts, names, and the
// periods the budget page's menu offers.

#include "model/budgets/BudgetLabels.h"
#include "model/budgets/BudgetPeriod.h"

#include <gtest/gtest.h>

namespace budgetPeriodTest {

using namespace pennrook::model;
using pennrook::locale::AppLanguage;

namespace {

budgets::BudgetPeriod period(budgets::BudgetCycle cycle, const char* start, const char* end)
{
    return budgets::BudgetPeriod{cycle, QString::fromUtf8(start), QString::fromUtf8(end)};
}

Budget budgetFor(const char* category, const char* month)
{
    Budget b;
    b.id = QString::fromUtf8(category) + u'@' + QString::fromUtf8(month);
    b.categoryKey = QString::fromUtf8(category);
    b.month = QString::fromUtf8(month);
    b.amount = 1'000'000;
    return b;
}

QStringList starts(const QList<budgets::BudgetPeriod>& periods)
{
    QStringList out;
    for (const budgets::BudgetPeriod& p : periods) out << p.start;
    return out;
}

}  // namespace

TEST(BudgetPeriods, AroundTheYearEndAndTheLeapDay)
{
    struct Case {
        QDate day;
        budgets::BudgetCycle cycle;
        const char* start;
        const char* end;
        int days;
    } cases[] = {
        // Monday-first weeks run across the year end whichever side the day is on.
        {QDate(2025, 12, 31), budgets::BudgetCycle::weekly, "2025-12-29", "2026-01-04", 7},
        {QDate(2026, 1, 4), budgets::BudgetCycle::weekly, "2025-12-29", "2026-01-04", 7},
        {QDate(2024, 2, 29), budgets::BudgetCycle::quarterly, "2024-01-01", "2024-03-31", 91},
        {QDate(2025, 2, 28), budgets::BudgetCycle::quarterly, "2025-01-01", "2025-03-31", 90},
        {QDate(2024, 2, 29), budgets::BudgetCycle::yearly, "2024-01-01", "2024-12-31", 366},
        {QDate(2024, 2, 29), budgets::BudgetCycle::daily, "2024-02-29", "2024-02-29", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(calendar::dayKey(c.day).toStdString());
        const budgets::BudgetPeriod p = budgets::BudgetPeriod::containing(c.day, c.cycle);
        EXPECT_EQ(p, period(c.cycle, c.start, c.end));
        EXPECT_EQ(p.dayCount(), c.days);
        // Elapsed days: 1 on the first day, the day count on the last, 0 before, all after.
        EXPECT_EQ(p.elapsedDays(budgets::parseDayKey(p.start)), 1);
        EXPECT_EQ(p.elapsedDays(budgets::parseDayKey(p.end)), c.days);
        EXPECT_EQ(p.elapsedDays(budgets::parseDayKey(p.start).addDays(-1)), 0);
        EXPECT_EQ(p.elapsedDays(budgets::parseDayKey(p.end).addDays(1)), c.days);
    }

    const budgets::BudgetPeriod leapQuarter = budgets::BudgetPeriod::containing(QDate(2024, 2, 29), budgets::BudgetCycle::quarterly);
    EXPECT_EQ(leapQuarter.elapsedDays(QDate(2024, 2, 29)), 60);
    EXPECT_EQ(leapQuarter.shifted(-1), period(budgets::BudgetCycle::quarterly, "2023-10-01", "2023-12-31"));
    EXPECT_EQ(leapQuarter.shifted(4), period(budgets::BudgetCycle::quarterly, "2025-01-01", "2025-03-31"));
    const budgets::BudgetPeriod yearEndWeek = budgets::BudgetPeriod::containing(QDate(2025, 12, 31), budgets::BudgetCycle::weekly);
    EXPECT_EQ(yearEndWeek.shifted(1).start, QStringLiteral("2026-01-05"));
    EXPECT_EQ(budgets::BudgetPeriod::containing(QDate(2025, 1, 31), budgets::BudgetCycle::monthly).shifted(1).end, "2025-02-28");
    EXPECT_EQ(budgets::BudgetPeriod::containing(QDate(2025, 6, 1), budgets::BudgetCycle::yearly).shifted(1).start, "2026-01-01");

    // Text that is no day: the period stays, counts one day, and elapsed days follow the text.
    const budgets::BudgetPeriod broken = period(budgets::BudgetCycle::monthly, "weekly", "weekly");
    EXPECT_EQ(broken.shifted(3), broken);
    EXPECT_EQ(broken.dayCount(), 1);
}

TEST(BudgetPeriods, DayKeysMonthKeysAndCycleNames)
{
    EXPECT_EQ(budgets::parseDayKey(u"2025-1-5"), QDate(2025, 1, 5));
    EXPECT_EQ(budgets::parseDayKey(u"2025-+3-05"), QDate(2025, 3, 5));
    EXPECT_FALSE(budgets::parseDayKey(u"+2025-01-05").isValid());  // only ten characters count
    EXPECT_EQ(budgets::parseDayKey(u"2025-03-31T23:59:00Z"), QDate(2025, 3, 31));
    EXPECT_FALSE(budgets::parseDayKey(u"2025-03").isValid());
    EXPECT_FALSE(budgets::parseDayKey(u"2025-0x-01").isValid());

    EXPECT_EQ(budgets::BudgetPeriod::forMonth(QStringLiteral("2025-03")), period(budgets::BudgetCycle::monthly, "2025-03-01", "2025-03-31"));
    EXPECT_EQ(budgets::BudgetPeriod::forMonth(QStringLiteral("2024-02"))->dayCount(), 29);
    EXPECT_EQ(budgets::BudgetPeriod::forMonth(QStringLiteral("weekly")), std::nullopt);
    EXPECT_EQ(budgets::BudgetPeriod::forMonth(QString()), std::nullopt);

    for (const budgets::BudgetCycle cycle : budgets::allBudgetCycles) EXPECT_EQ(budgets::budgetCycleFromRaw(budgets::rawCycleName(cycle)), cycle);
    EXPECT_EQ(budgets::budgetCycleFromRaw(u"Monthly"), std::nullopt);
    EXPECT_EQ(budgets::budgetCycleFromRaw(u"total:monthly"), std::nullopt);

    EXPECT_EQ(budgets::budgetCycleTitle(budgets::BudgetCycle::quarterly, AppLanguage::en), "Quarterly");
    EXPECT_EQ(budgets::budgetCycleTitle(budgets::BudgetCycle::quarterly, AppLanguage::id), "Kuartal");
    EXPECT_EQ(budgets::budgetCycleUnitLabel(budgets::BudgetCycle::weekly, AppLanguage::en), "week");
    EXPECT_EQ(budgets::budgetCycleUnitLabel(budgets::BudgetCycle::weekly, AppLanguage::id), "minggu");
}

TEST(BudgetPeriods, Labels)
{
    struct Case {
        budgets::BudgetPeriod period;
        const char* english;
        const char* indonesian;
    } cases[] = {
        {period(budgets::BudgetCycle::daily, "2025-03-05", "2025-03-05"), "Mar 5, 2025", "5 Mar 2025"},
        {period(budgets::BudgetCycle::weekly, "2025-03-03", "2025-03-09"), "Mar 3 - 9, 2025", "3 - 9 Mar 2025"},
        {period(budgets::BudgetCycle::weekly, "2025-03-31", "2025-04-06"), "Mar 31 - Apr 6, 2025", "31 Mar - 6 Apr 2025"},
        {period(budgets::BudgetCycle::weekly, "2025-12-29", "2026-01-04"), "Dec 29, 2025 - Jan 4, 2026",
         "29 Des 2025 - 4 Jan 2026"},
        {period(budgets::BudgetCycle::monthly, "2025-08-01", "2025-08-31"), "Aug 2025", "Agu 2025"},
        {period(budgets::BudgetCycle::quarterly, "2025-10-01", "2025-12-31"), "Q4 2025", "Kuartal 4 2025"},
        {period(budgets::BudgetCycle::yearly, "2025-01-01", "2025-12-31"), "2025", "2025"},
        {period(budgets::BudgetCycle::monthly, "someday", "2025-03-31"), "someday", "someday"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.period.label(AppLanguage::en), QString::fromUtf8(c.english));
        EXPECT_EQ(c.period.label(AppLanguage::id), QString::fromUtf8(c.indonesian));
    }
}

// The budget header in every language: a week within a month, a week across a month and one across
// a year, a day, a month and a year, each as the language writes a date and a span of dates.
TEST(BudgetPeriods, LabelsInEveryLanguage)
{
    const budgets::BudgetPeriod shown[] = {
        period(budgets::BudgetCycle::weekly, "2025-03-03", "2025-03-09"),
        period(budgets::BudgetCycle::weekly, "2025-03-31", "2025-04-06"),
        period(budgets::BudgetCycle::weekly, "2025-12-29", "2026-01-04"),
        period(budgets::BudgetCycle::daily, "2025-03-20", "2025-03-20"),
        period(budgets::BudgetCycle::monthly, "2025-03-01", "2025-03-31"),
        period(budgets::BudgetCycle::yearly, "2025-01-01", "2025-12-31"),
    };
    const struct {
        AppLanguage language;
        const char* labels[std::size(shown)];
    } cases[] = {
        {AppLanguage::en, {"Mar 3 - 9, 2025", "Mar 31 - Apr 6, 2025", "Dec 29, 2025 - Jan 4, 2026", "Mar 20, 2025", "Mar 2025", "2025"}},
        {AppLanguage::id, {"3 - 9 Mar 2025", "31 Mar - 6 Apr 2025", "29 Des 2025 - 4 Jan 2026", "20 Mar 2025", "Mar 2025", "2025"}},
        {AppLanguage::es, {"3–9 mar 2025", "31 mar\u2009–\u20096 abr 2025", "29 dic 2025\u2009–\u20094 ene 2026", "20 mar 2025", "mar 2025", "2025"}},
        {AppLanguage::ptBR, {"3\u2009–\u20099 de mar. de 2025", "31 de mar.\u2009–\u20096 de abr. de 2025",
                             "29 de dez. de 2025\u2009–\u20094 de jan. de 2026", "20 de mar. de 2025", "mar. de 2025", "2025"}},
        {AppLanguage::fr, {"3–9 mars 2025", "31 mars\u2009–\u20096 avr. 2025", "29 déc. 2025\u2009–\u20094 janv. 2026", "20 mars 2025", "mars 2025", "2025"}},
        {AppLanguage::de, {"3.–9. März 2025", "31. März\u2009–\u20096. Apr. 2025", "29. Dez. 2025\u2009–\u20094. Jan. 2026", "20. März 2025", "März 2025", "2025"}},
        {AppLanguage::ru, {"3–9 мар. 2025\u202fг.", "31 мар. – 6 апр. 2025\u202fг.", "29 дек. 2025\u202fг. – 4 янв. 2026\u202fг.", "20 мар. 2025\u202fг.",
                           "март 2025\u202fг.", "2025"}},
        {AppLanguage::ja, {"2025年3月3日～9日", "2025年3月31日～4月6日", "2025年12月29日～2026年1月4日", "2025年3月20日", "2025年3月", "2025年"}},
        {AppLanguage::ko, {"2025년 3월 3일~9일", "2025년 3월 31일 ~ 4월 6일", "2025년 12월 29일 ~ 2026년 1월 4일", "2025년 3월 20일", "2025년 3월", "2025년"}},
        {AppLanguage::zhHans, {"2025年3月3日至9日", "2025年3月31日至4月6日", "2025年12月29日至2026年1月4日", "2025年3月20日", "2025年3月", "2025年"}},
        {AppLanguage::zhHant, {"2025年3月3日至9日", "2025年3月31日至4月6日", "2025年12月29日至2026年1月4日", "2025年3月20日", "2025年3月", "2025年"}},
        {AppLanguage::hi, {"3–9 मार्च 2025", "31 मार्च – 6 अप्रैल 2025", "29 दिस॰ 2025 – 4 जन॰ 2026", "20 मार्च 2025", "मार्च 2025", "2025"}},
        {AppLanguage::ar, {"3–9 مارس، 2025", "31 مارس – 6 أبريل، 2025", "29 ديسمبر، 2025 – 4 يناير، 2026", "20 مارس 2025", "مارس 2025", "2025"}},
    };
    static_assert(std::size(cases) == AppLanguage::count);
    for (const auto& c : cases)
        for (size_t i = 0; i < std::size(shown); ++i)
            EXPECT_EQ(shown[i].label(c.language), QString::fromUtf8(c.labels[i])) << c.language.code().toStdString() << ' ' << i;
}

TEST(BudgetPeriods, MenuChoices)
{
    const QDate today(2025, 3, 18);
    const budgets::BudgetPeriod march = budgets::BudgetPeriod::containing(today, budgets::BudgetCycle::monthly);

    // Months: those with budgets of their own (the overall one too), this one and the next, each
    // once, newest first; budgets of the other cycles name no month.
    const QList<Budget> budgets = {budgetFor("food", "2024-11"), budgetFor("__total__", "total:2025-01"),
                                   budgetFor("food", "weekly"), budgetFor("fun", "2025-03")};
    EXPECT_EQ(starts(budgets::periodChoices(march, budgets, today)),
              (QStringList{"2025-04-01", "2025-03-01", "2025-01-01", "2024-11-01"}));
    // A month far away stays offered while it is selected.
    const budgets::BudgetPeriod old = budgets::BudgetPeriod::containing(QDate(2023, 6, 9), budgets::BudgetCycle::monthly);
    EXPECT_EQ(starts(budgets::periodChoices(old, {}, today)), (QStringList{"2025-04-01", "2025-03-01", "2023-06-01"}));

    struct Case {
        budgets::BudgetCycle cycle;
        qsizetype count;
        const char* newest;
        const char* oldest;
    } cases[] = {
        {budgets::BudgetCycle::daily, 16, "2025-03-19", "2025-03-04"},
        {budgets::BudgetCycle::weekly, 10, "2025-03-24", "2025-01-20"},
        {budgets::BudgetCycle::quarterly, 9, "2025-04-01", "2023-04-01"},
        {budgets::BudgetCycle::yearly, 6, "2026-01-01", "2021-01-01"},
    };
    for (const Case& c : cases) {
        const budgets::BudgetPeriod current = budgets::BudgetPeriod::containing(today, c.cycle);
        const QList<budgets::BudgetPeriod> choices = budgets::periodChoices(current, budgets, today);
        ASSERT_EQ(choices.size(), c.count);
        EXPECT_EQ(choices.first().start, QString::fromUtf8(c.newest));
        EXPECT_EQ(choices.last().start, QString::fromUtf8(c.oldest));
        for (const budgets::BudgetPeriod& p : choices) EXPECT_EQ(p.cycle, c.cycle);
        // A selected period outside the run is added in its place.
        const budgets::BudgetPeriod far = current.shifted(-40);
        const QList<budgets::BudgetPeriod> withFar = budgets::periodChoices(far, budgets, today);
        EXPECT_EQ(withFar.size(), c.count + 1);
        EXPECT_EQ(withFar.last(), far);
    }
}

}  // namespace budgetPeriodTest

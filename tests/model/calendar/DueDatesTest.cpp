/*
 * Checks the due-date calculations against tables of fixed days, so no result depends on the date
 * or zone of the machine. A small helper pins a clock to one day, another builds a bill, and the
 * tests pass both to the calendar functions and to the bill functions. The first tests cover month
 * lengths and single occurrences; later ones cover billing periods, statements, day counts and
 * daylight saving. The last test compares displayed texts, for which it switches the process-wide
 * language and puts it back at the end.
 */
#include "model/calendar/DueDates.h"
#include "model/bills/BillDueDates.h"
#include "model/document/Bill.h"
#include "locale/LanguageStore.h"

#include <gtest/gtest.h>

namespace dueDatesTest {

using namespace pennrook::model;
using namespace pennrook::model::calendar;

namespace {

// The clock's today is the given day in the given zone. The zone matters only to tests that cross
// a daylight-saving change, which pass New York.
calendar::Clock on(int y, int m, int d, const char* zone = "Asia/Jakarta")
{
    return calendar::Clock::atDay(QDate(y, m, d), QTimeZone(zone));
}

// Leaving out the month of a yearly bill is a case of its own: it then falls due monthly, as the
// period table shows.
Bill bill(BillFrequency f, qint64 dueDay, std::optional<qint64> dueMonth = std::nullopt)
{
    Bill b;
    b.id = QStringLiteral("B");
    b.frequency = f;
    b.dueDay = dueDay;
    b.dueMonth = dueMonth;
    return b;
}

}  // namespace

TEST(DueDates, DaysInMonthAndLenientDates)
{
    // Months count from 0 here, so 1 is February, while date() below counts them from 1. The last
    // check asks for a January and expects 30, not 31: that is the fallback for a year too large
    // for a QDate.
    EXPECT_EQ(daysInMonth(2024, 1), 29);
    EXPECT_EQ(daysInMonth(2025, 1), 28);
    EXPECT_EQ(daysInMonth(2100, 1), 28);
    EXPECT_EQ(daysInMonth(2000, 1), 29);
    EXPECT_EQ(daysInMonth(2025, 11), 31);
    EXPECT_EQ(daysInMonth(2025, 12), 31);  // January of the next year
    EXPECT_EQ(daysInMonth(2025, -1), 31);  // December of the year before
    EXPECT_EQ(daysInMonth(4'000'000'000'000LL, 0), 30);

    // Months and days outside their range roll over: month 13 is January of the next year, day 0
    // the last day of the month before, day -1 the day before that. Values at the limits of qint64
    // must give an invalid date instead of wrapping round to a plausible one.
    EXPECT_EQ(date(2025, 13, 1), QDate(2026, 1, 1));
    EXPECT_EQ(date(2025, 0, 15), QDate(2024, 12, 15));
    EXPECT_EQ(date(2025, 3, 0), QDate(2025, 2, 28));
    EXPECT_EQ(date(2025, 3, -1), QDate(2025, 2, 27));
    EXPECT_FALSE(date(std::numeric_limits<qint64>::max(), 1, 1).isValid());
    EXPECT_FALSE(date(2025, 1, std::numeric_limits<qint64>::min()).isValid());
}

TEST(DueDates, LatestOccurrence)
{
    struct Case {
        calendar::Clock clock;
        BillFrequency f;
        qint64 day;
        std::optional<qint64> month;
        QDate expected;
    };
    // The result is the last due day on or before today, with the day cut to the month's length.
    // On 15 March, day 31 is still ahead, so the answer goes back to February and becomes the
    // 28th. The cut starts from the bill's own day each time: 29 February gives the 28th in 2025
    // but the 29th in 2024. A weekday far out of range gives today.
    const Case cases[] = {
        {on(2025, 3, 15), BillFrequency::monthly, 31, {}, QDate(2025, 2, 28)},
        {on(2025, 1, 5), BillFrequency::monthly, 10, {}, QDate(2024, 12, 10)},
        {on(2025, 3, 10), BillFrequency::monthly, 10, {}, QDate(2025, 3, 10)},  // today stays
        {on(2025, 3, 1), BillFrequency::yearly, 29, 2, QDate(2025, 2, 28)},
        {on(2025, 2, 1), BillFrequency::yearly, 29, 2, QDate(2024, 2, 29)},
        {on(2025, 3, 15), BillFrequency::yearly, 31, {}, QDate(2025, 2, 28)},  // no month: monthly
        {on(2025, 7, 2), BillFrequency::weekly, 5, {}, QDate(2025, 6, 27)},
        {on(2025, 3, 3), BillFrequency::weekly, 1, {}, QDate(2025, 3, 3)},
        {on(2025, 3, 3), BillFrequency::weekly, 4'000'000'000'000'000LL, {}, QDate(2025, 3, 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(latestOccurrence(c.f, c.day, c.month, c.clock), c.expected) << c.expected.toString().toStdString();
}

TEST(DueDates, NextOccurrence)
{
    const calendar::Clock clock = on(2025, 4, 30);
    // Today itself counts as the next occurrence: day 31 is cut to 30 April, which is the clock's
    // day.
    EXPECT_EQ(nextOccurrence(BillFrequency::monthly, 31, {}, {}, clock), QDate(2025, 4, 30));
    EXPECT_EQ(nextOccurrence(BillFrequency::monthly, 15, {}, {}, clock), QDate(2025, 5, 15));
    EXPECT_EQ(nextOccurrence(BillFrequency::monthly, 31, {}, QDate(2025, 12, 31), clock), QDate(2025, 12, 31));
    EXPECT_EQ(nextOccurrence(BillFrequency::monthly, 5, {}, QDate(2025, 12, 31), clock), QDate(2026, 1, 5));
    // The start date replaces today even when it is earlier: the result, 28 February, lies before
    // the clock's 30 April. 30 January is already past on the 31st, so the search moves on a
    // month.
    EXPECT_EQ(nextOccurrence(BillFrequency::monthly, 30, {}, QDate(2025, 1, 31), clock), QDate(2025, 2, 28));
    EXPECT_EQ(nextOccurrence(BillFrequency::weekly, 3, {}, {}, clock), QDate(2025, 4, 30));  // a Wednesday
    EXPECT_EQ(nextOccurrence(BillFrequency::weekly, 1, {}, {}, clock), QDate(2025, 5, 5));
    EXPECT_EQ(nextOccurrence(BillFrequency::yearly, 29, 2, QDate(2025, 3, 1), clock), QDate(2026, 2, 28));
    EXPECT_EQ(nextOccurrence(BillFrequency::yearly, 29, 2, QDate(2027, 3, 1), clock), QDate(2028, 2, 29));
}

TEST(DueDates, BillPeriods)
{
    struct Case {
        calendar::Clock clock;
        Bill bill;
        QDate current;
        // Negative once the current due day has passed: from 20 July back to 5 July is -15.
        qint64 untilDue;
        // Equal to untilDue until the due day passes, then counted to the following one: 20 July
        // to 5 August is 16.
        qint64 untilNext;
    };
    // A monthly bill stays on this month's day after it has passed. A yearly bill does so only
    // within its due month: on 20 July, 5 July is kept, but 15 March has moved to 2026. The weekly
    // rows take the closer day: on Friday 4 July, Monday the 7th, not 30 June.
    const Case cases[] = {
        {on(2024, 2, 10), bill(BillFrequency::monthly, 31), QDate(2024, 2, 29), 19, 19},
        {on(2025, 7, 20), bill(BillFrequency::monthly, 5), QDate(2025, 7, 5), -15, 16},
        {on(2025, 7, 20), bill(BillFrequency::yearly, 15, 3), QDate(2026, 3, 15), 238, 238},
        {on(2025, 7, 20), bill(BillFrequency::yearly, 5, 7), QDate(2025, 7, 5), -15, 350},
        {on(2025, 7, 20), bill(BillFrequency::yearly, 5), QDate(2025, 7, 5), -15, 16},
        {on(2025, 7, 2), bill(BillFrequency::weekly, 5), QDate(2025, 7, 4), 2, 2},
        {on(2025, 7, 4), bill(BillFrequency::weekly, 1), QDate(2025, 7, 7), 3, 3},
        {on(2025, 3, 3), bill(BillFrequency::weekly, 1), QDate(2025, 3, 3), 0, 0},
        {on(2025, 7, 20), bill(BillFrequency::weekly, 5), QDate(2025, 7, 18), -2, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bills::currentDueDate(c.bill, c.clock), c.current) << c.current.toString().toStdString();
        EXPECT_EQ(bills::daysUntilDue(c.bill, c.clock), c.untilDue) << c.current.toString().toStdString();
        EXPECT_EQ(bills::daysUntilNextDue(c.bill, c.clock), c.untilNext) << c.current.toString().toStdString();
    }
}

TEST(DueDates, StatementDates)
{
    struct Case {
        calendar::Clock clock;
        qint64 statementDay, dueDay;
        QDate expected;
    };
    // The statement belongs to the next due day and falls on or before it. With statement day 25
    // and due day 10, 5 March looks to 10 March and so to 25 February; 15 March looks to 10 April
    // and so to 25 March.
    const Case cases[] = {
        {on(2025, 3, 5), 25, 10, QDate(2025, 2, 25)},  {on(2025, 3, 15), 25, 10, QDate(2025, 3, 25)},
        {on(2025, 12, 25), 1, 20, QDate(2026, 1, 1)},  {on(2025, 3, 10), 31, 15, QDate(2025, 2, 28)},
        {on(2025, 3, 20), 31, 15, QDate(2025, 3, 31)}, {on(2025, 3, 10), 10, 10, QDate(2025, 3, 10)},
        {on(2025, 3, 11), 10, 10, QDate(2025, 4, 10)}, {on(2025, 1, 5), 25, 10, QDate(2024, 12, 25)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(statementDate(c.statementDay, c.dueDay, c.clock), c.expected) << c.expected.toString().toStdString();
}

TEST(DueDates, DayCounts)
{
    EXPECT_EQ(daysUntilYearly(2, 29, on(2025, 3, 1)), 364);
    EXPECT_EQ(daysUntilYearly(2, 29, on(2025, 2, 28)), 0);
    EXPECT_EQ(daysUntilYearly(2, 29, on(2027, 3, 1)), 365);  // 29 February 2028 exists
    EXPECT_EQ(daysUntilMonthDay(15, on(2025, 12, 20)), 26);
    EXPECT_EQ(daysUntilMonthDay(31, on(2025, 4, 30)), 0);
    EXPECT_EQ(daysUntilMonthDay(30, on(2025, 1, 31)), 28);
    EXPECT_EQ(daysUntilWeekday(1, on(2025, 3, 2)), 1);  // Sunday
    EXPECT_EQ(daysUntilWeekday(1, on(2025, 3, 3)), 0);  // Monday
    EXPECT_EQ(daysUntilWeekday(7, on(2025, 3, 3)), 6);
    // 9 less Monday's 1 gives 8, more than a week.
    EXPECT_EQ(daysUntilWeekday(9, on(2025, 3, 3)), 8);  // out of range: no correction

    const calendar::Clock clock = on(2025, 7, 20);
    // Only the day part of the key counts, so a time after it is ignored, and single-digit months
    // and days are accepted.
    EXPECT_EQ(daysUntilDayKey(QStringLiteral("2025-07-25"), clock), 5);
    EXPECT_EQ(daysUntilDayKey(QStringLiteral("2025-07-25T10:00:00Z"), clock), 5);
    EXPECT_EQ(daysUntilDayKey(QStringLiteral("2025-7-5"), clock), -15);
    EXPECT_EQ(daysUntilDayKey(QStringLiteral("2025-07-10"), clock), -10);
    // An unreadable or impossible day gives 0, the same answer as a day that is today, so callers
    // can't tell the two apart by the count.
    for (const char* bad : {"2024-02-30", "2025-13-01", "2025-04-31", "", "25/07/2025", "2025-07", "x-y-z"})
        EXPECT_EQ(daysUntilDayKey(QLatin1String(bad), clock), 0) << bad;
}

TEST(DueDates, DayCountsAcrossDaylightSavingChanges)
{
    // New York springs forward on 9 March 2025 and falls back on 2 November: those days are 23 and
    // 25 hours long, and still count as one day each.
    const calendar::Clock beforeSpring = on(2025, 3, 8, "America/New_York");
    // From midnight on the 8th to midnight on the 10th is 47 hours, so whole 24-hour periods would
    // give 1.
    EXPECT_EQ(daysUntilDayKey(QStringLiteral("2025-03-10"), beforeSpring), 2);
    EXPECT_EQ(daysUntilMonthDay(10, beforeSpring), 2);
    const calendar::Clock beforeFall = on(2025, 11, 1, "America/New_York");
    EXPECT_EQ(daysUntilWeekday(1, beforeFall), 2);
    // Just before midnight local time it is still the earlier day, whatever UTC says.
    const QTimeZone ny("America/New_York");
    // In UTC this moment is already 03:59 on 10 March, which would make the bill below a day
    // overdue.
    const calendar::Clock lateEvening = calendar::Clock::fixed(QDateTime(QDate(2025, 3, 9), QTime(23, 59), ny), ny);
    EXPECT_EQ(lateEvening.today(), QDate(2025, 3, 9));
    EXPECT_EQ(bills::currentDueDate(bill(BillFrequency::monthly, 9), lateEvening), QDate(2025, 3, 9));
    EXPECT_EQ(bills::daysUntilDue(bill(BillFrequency::monthly, 9), lateEvening), 0);
}

TEST(DueDates, Texts)
{
    auto& store = pennrook::locale::LanguageStore::shared();
    // The store is shared, so the language is kept for restoring. The checks use EXPECT, which
    // carries on after a failure, so the last line is still reached.
    const auto previous = store.language();
    store.setLanguage(pennrook::locale::AppLanguage::en);
    const calendar::Clock clock = on(2025, 7, 20);
    EXPECT_EQ(dayOfMonthLabel(12), "Day 12");
    EXPECT_EQ(bills::billDueLabel(bill(BillFrequency::weekly, 1), clock), "Every Monday");
    EXPECT_EQ(bills::billDueLabel(bill(BillFrequency::yearly, 5, 3), clock), "Mar 5");
    // The current period's day, which an unpaid bill is still due on (overdue) once it has passed.
    EXPECT_EQ(bills::billDueLabel(bill(BillFrequency::monthly, 5), clock), "Jul 5");
    EXPECT_EQ(bills::billDueLabel(bill(BillFrequency::monthly, 25), clock), "Jul 25");
    // The year appears only when it differs from the clock's, and a text that is no day key comes
    // back unchanged.
    EXPECT_EQ(dayKeyLabel(QStringLiteral("2025-07-25"), clock), "Jul 25");
    EXPECT_EQ(dayKeyLabel(QStringLiteral("2024-07-25"), clock), "Jul 25, 2024");
    EXPECT_EQ(dayKeyLabel(QStringLiteral("25/07/2025"), clock), "25/07/2025");
    store.setLanguage(pennrook::locale::AppLanguage::id);
    EXPECT_EQ(dayOfMonthLabel(12), "Hari ke-12");
    EXPECT_EQ(bills::billDueLabel(bill(BillFrequency::weekly, 1), clock), "Setiap Senin");
    // The day of the month a due falls on, not the day's count since something ("13일째") nor today
    // ("اليوم 13").
    store.setLanguage(pennrook::locale::AppLanguage::ko);
    EXPECT_EQ(dayOfMonthLabel(12), QStringLiteral("매월 12일"));
    store.setLanguage(pennrook::locale::AppLanguage::ar);
    EXPECT_EQ(dayOfMonthLabel(12), QStringLiteral("يوم 12 من الشهر"));
    store.setLanguage(previous);
}

}  // namespace dueDatesTest

#include "model/reminders/HabitReminders.h"

#include "../TestDocuments.h"
#include "ReminderTestSupport.h"

#include <gtest/gtest.h>

namespace habitRemindersTest {

using namespace pennrook::model;
using namespace remindertest;

namespace {

// Tuesday 10 March 2026, after midnight and before every reminder hour.
const QDate kHabitDay(2026, 3, 10);

SpendingEntry expenseOn(const QDate& day, const char* id)
{
    SpendingEntry e;
    e.id = QString::fromLatin1(id);
    e.category = QStringLiteral("food");
    e.amount = 10;
    e.date = calendar::dayKey(day);
    return e;
}

// Entries on `days` days ending `endOffset` days before kHabitDay.
QList<SpendingEntry> streakEnding(int endOffset, int days)
{
    QList<SpendingEntry> out;
    for (int i = 0; i < days; ++i)
        out.append(expenseOn(kHabitDay.addDays(-(endOffset + i)), QByteArray::number(i).constData()));
    return out;
}

// The slots as "<key>@<slot>" in order; the key is the id after the reminder prefix.
QStringList slotKeys(const QList<reminders::ReminderRequest>& requests, const calendar::Clock& clock)
{
    QStringList out;
    for (const reminders::ReminderRequest& r : requests)
        out.append(r.id.mid(reminders::reminderPrefix.size()) + QLatin1Char('@') +
                   QString::number(clock.today().daysTo(clock.dayOf(r.fireAt))));
    return out;
}

reminders::ReminderPreferences habitPrefs(bool daily = true, bool recaps = false, qint64 payday = 0)
{
    reminders::ReminderPreferences p;
    p.notifications.dailyReminder = daily;
    p.notifications.recaps = recaps;
    p.notifications.paydayDay = payday;
    return p;
}

// Documents that own a card and an asset, so no first-days note applies.
AppData settledDocument(QList<SpendingEntry> entries)
{
    AppData d;
    d.creditLines = {testdocs::line(QStringLiteral("card"))};
    d.assets = {testdocs::asset(QStringLiteral("cash"), QStringLiteral("cash"), 1)};
    d.spendingEntries = std::move(entries);
    return d;
}

}  // namespace

// Streaks: the streak that ended yesterday words today's reminder, the one through today words
// tomorrow's; a streak of one day is no streak.
TEST(HabitReminders, DailyAndStreakWording)
{
    struct Case {
        const char* what;
        QList<SpendingEntry> entries;
        int hour;
        QStringList titles;  // slots 0 and 1, or 1 and 2 when today has no slot
    };
    const Case cases[] = {
        {"recorded today, a 3-day streak", streakEnding(0, 3), 8,
         {"Keep your 3-day streak going", "Logged today's transactions yet?"}},
        {"nothing today, 5 days up to yesterday", streakEnding(1, 5), 8,
         {"Keep your 5-day streak going", "Logged today's transactions yet?"}},
        {"one day only", streakEnding(1, 1), 8, {"Logged today's transactions yet?", "Logged today's transactions yet?"}},
        {"today's hour has passed", streakEnding(1, 5), 20,
         {"Logged today's transactions yet?", "Logged today's transactions yet?"}},
    };
    for (const Case& c : cases) {
        const Rebuild rebuild(settledDocument(c.entries), habitPrefs(), clockAt(kHabitDay, c.hour));
        const QList<reminders::ReminderRequest> requests = reminders::habitReminders(rebuild.context(), std::nullopt);
        ASSERT_GE(requests.size(), 2) << c.what;
        EXPECT_EQ((QStringList{requests[0].title, requests[1].title}), c.titles) << c.what;
        const bool todayHasSlot = !c.entries.isEmpty() && c.hour < 19 &&
                                  c.entries.first().date != calendar::dayKey(kHabitDay);
        EXPECT_EQ(requests[0].id.endsWith(QLatin1String(".0")), todayHasSlot) << c.what;
        EXPECT_EQ(requests[0].route, "addEntry");
    }
    EXPECT_EQ(reminders::streakLength(0, {}, calendar::Clock::atDay(kHabitDay)), 0);
}

// One note per day: higher kinds take a day from lower ones.
TEST(HabitReminders, OneNotePerDayByPriority)
{
    const auto slots = [](const AppData& doc, reminders::ReminderPreferences prefs, QDate day,
                          std::optional<QDateTime> firstSeen = std::nullopt) {
        const Rebuild rebuild(doc, prefs, clockAt(day, 7));
        return slotKeys(reminders::habitReminders(rebuild.context(), firstSeen), rebuild.clock);
    };
    const AppData quiet = settledDocument({});
    EXPECT_EQ(slots(quiet, habitPrefs(), kHabitDay),
              (QStringList{"daily.0@0", "daily.1@1", "daily.2@2", "winback@3", "daily.4@4", "daily.5@5", "daily.6@6"}));

    // An expense this week brings Sunday's recap (in 5 days); the monthly recap lands on the 1st.
    AppData spent = settledDocument({expenseOn(kHabitDay, "today")});
    EXPECT_EQ(slots(spent, habitPrefs(false, true), kHabitDay), (QStringList{"winback@3", "weekly@5", "monthly@22"}));
    // On the last day of a month the monthly recap is tomorrow at 08:00 and names that month.
    const Rebuild monthEnd(quiet, habitPrefs(false, true), clockAt({2026, 4, 30}, 7));
    const QList<reminders::ReminderRequest> recap = reminders::habitReminders(monthEnd.context(), std::nullopt);
    ASSERT_EQ(recap.size(), 2);
    EXPECT_EQ(recap[0].id, "pennrook.reminder.monthly");
    EXPECT_EQ(recap[0].fireAt, QDateTime(QDate(2026, 5, 1), QTime(8, 0), QTimeZone::utc()));
    EXPECT_EQ(recap[0].title, "Your April recap is ready");

    // A payday of 31 falls on the last day of a shorter month; once this month's has passed only
    // next month's is left.
    EXPECT_EQ(slots(quiet, habitPrefs(false, false, 31), {2026, 4, 10}),
              (QStringList{"winback@3", "payday.0@20", "payday.1@51"}));
    EXPECT_EQ(slots(quiet, habitPrefs(false, false, 31), {2026, 2, 10}),
              (QStringList{"winback@3", "payday.0@18", "payday.1@49"}));
    EXPECT_EQ(slots(quiet, habitPrefs(false, false, 5), kHabitDay), (QStringList{"winback@3", "payday.1@26"}));

    // A new, empty account: the card, entry and asset notes on its first three days; the asset note
    // takes day 3 from the win-back note. Ten days on, none.
    const QDateTime seenNow = QDateTime(kHabitDay, QTime(6, 0), QTimeZone::utc());
    EXPECT_EQ(slots(AppData{}, habitPrefs(), kHabitDay, seenNow),
              (QStringList{"daily.0@0", "activation.1@1", "activation.2@2", "activation.3@3", "daily.4@4", "daily.5@5",
                           "daily.6@6"}));
    EXPECT_EQ(slots(AppData{}, habitPrefs(), kHabitDay, seenNow.addDays(-10)).filter(QStringLiteral("activation")),
              QStringList());
    // With daily reminders off there are neither daily nor first-days notes.
    EXPECT_EQ(slots(AppData{}, habitPrefs(false), kHabitDay, seenNow), (QStringList{"winback@3"}));
}

// The win-back note names the dues of the coming week, leaving statements and points out.
TEST(HabitReminders, WinBackNamesTheComingDues)
{
    const auto winBack = [](QList<Bill> bills) {
        AppData doc = settledDocument({});
        doc.bills = std::move(bills);
        const Rebuild rebuild(doc, habitPrefs(false), clockAt(kHabitDay, 7));
        const QList<reminders::ReminderRequest> r = reminders::habitReminders(rebuild.context(), std::nullopt);
        return r.isEmpty() ? reminders::ReminderRequest{} : r[0];
    };
    const auto bill = [](const char* name, qint64 dueDay) {
        Bill b;
        b.id = b.name = QString::fromLatin1(name);
        b.dueDay = dueDay;
        return b;
    };
    const reminders::ReminderRequest none = winBack({bill("Far", 25)});
    EXPECT_EQ(none.title, "Your records are waiting");
    EXPECT_EQ(none.route, "addEntry");
    const reminders::ReminderRequest one = winBack({bill("Water", 14)});
    EXPECT_EQ(one.title, "Water is due this week");
    EXPECT_EQ(one.body, "Water. Take a look so nothing's late.");
    EXPECT_EQ(one.route, "bills");
    const reminders::ReminderRequest three = winBack({bill("Water", 14), bill("Power", 13), bill("Phone", 19), bill("Near", 12)});
    EXPECT_EQ(three.title, "3 bills due this week");
    EXPECT_EQ(three.body, "Power and Water. Take a look so nothing's late.");
}

// Activity days come from creation stamps in the clock's zone, else the written day.
TEST(HabitReminders, ActivityDaysReadStampsInTheZone)
{
    AppData doc;
    SpendingEntry stamped = expenseOn({2026, 3, 1}, "s");
    stamped.createdAt = QStringLiteral("2026-03-09T20:30:00.250Z");  // 10 March in Jakarta
    SpendingEntry unzoned = expenseOn({2026, 3, 2}, "u");
    unzoned.createdAt = QStringLiteral("2026-03-05T10:00:00");  // no zone: the written day counts
    CreditLine card = testdocs::line(QStringLiteral("c"));
    card.transactions = {testdocs::tx(QStringLiteral("t"), QStringLiteral("2026-03-04"), 5)};
    doc.spendingEntries = {stamped, unzoned};
    doc.creditLines = {card};
    const QSet<QString> days =
        reminders::activityDays(doc, calendar::Clock::fixed(QDateTime::currentDateTimeUtc(), QTimeZone("Asia/Jakarta")));
    EXPECT_EQ(days, (QSet<QString>{"2026-03-10", "2026-03-02", "2026-03-04"}));

    // Every shape of stamp, one record each: the day it gives in Jakarta (UTC+7); in Berlin on both
    // sides of its clock changes.
    const struct {
        const char* stamp;
        const char* day;
        const char* zone = "Asia/Jakarta";
    } stamps[] = {
        {"2026-03-28T22:59:59Z", "2026-03-28", "Europe/Berlin"}, {"2026-03-28T23:00:00Z", "2026-03-29", "Europe/Berlin"},
        {"2026-10-24T21:59:59Z", "2026-10-24", "Europe/Berlin"}, {"2026-10-24T22:00:00Z", "2026-10-25", "Europe/Berlin"},
        {"2026-03-09T16:59:59Z", "2026-03-09"},      {"2026-03-09T17:00:00Z", "2026-03-10"},
        {"2026-03-09T17:00:00.5Z", "2026-03-10"},    {"2026-03-09T16:59:59.999Z", "2026-03-09"},
        {"2026-03-09T23:00:00+07:00", "2026-03-09"}, {"2026-02-30T10:00:00Z", "2026-03-01"},
        {"2026-03-09T1a:00:00Z", "2026-03-01"},      {"-026-03-09T10:00:00Z", "2026-03-01"},
        {"2026-03-09T10:00:00.1234Z", "2026-03-09"},
    };
    for (const auto& c : stamps) {
        AppData one;
        SpendingEntry entry = expenseOn({2026, 3, 1}, "e");
        entry.createdAt = QString::fromLatin1(c.stamp);
        one.spendingEntries = {entry};
        const calendar::Clock clock = calendar::Clock::fixed(QDateTime::currentDateTimeUtc(), QTimeZone(c.zone));
        EXPECT_EQ(reminders::activityDays(one, clock), QSet<QString>{QString::fromLatin1(c.day)}) << c.stamp;
    }
    // Many stamps in one zone across a clock change, in no order: each on its own day.
    AppData many;
    for (const char* stamp : {"2026-10-24T22:00:00Z", "2026-03-28T22:59:59Z", "2026-10-24T21:59:59Z", "2026-03-28T23:00:00Z"}) {
        SpendingEntry entry = expenseOn({2026, 3, 1}, stamp);
        entry.createdAt = QString::fromLatin1(stamp);
        many.spendingEntries.append(entry);
    }
    EXPECT_EQ(reminders::activityDays(many, calendar::Clock::fixed(QDateTime::currentDateTimeUtc(), QTimeZone("Europe/Berlin"))),
              (QSet<QString>{"2026-03-28", "2026-03-29", "2026-10-24", "2026-10-25"}));
}

}  // namespace habitRemindersTest

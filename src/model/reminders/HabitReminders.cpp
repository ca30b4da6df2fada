/*
 * Plans at most one habit reminder for a coming day out of several competing kinds: daily nudges,
 * a win-back, recaps, paydays and first steps. habitReminders creates one HabitSlots, and the
 * offer functions hand it candidates with a day offset and a priority from 1 to 6; it keeps the
 * strongest that is still ahead. The daily wording rests on activityDays, which turns record
 * stamps into local day keys through StampDays, and on streakLength, which counts back over those
 * keys. HabitSlots holds the clock by reference, so the context must outlive it.
 */
#include "model/reminders/HabitReminders.h"

#include "locale/DateNames.h"
#include "locale/Localize.h"
#include "model/budgets/BudgetPeriod.h"
#include "model/document/AppData.h"
#include "model/reminders/ReminderTimes.h"
#include "model/spending/SpendingDisplay.h"

#include <QtCore/QMap>

#include <algorithm>
#include <iterator>
#include <limits>

namespace pennrook::model::reminders {

namespace {

// A reminder that still has to win its day. The slot is the number of days from today, the key
// becomes the id behind the common prefix, and a higher priority wins.
struct HabitCandidate {
    qint64 slot = 0;
    int priority = 0;
    QString key;
    int hour = 0;
    QString title;
    QString body;
    QString route;
};

// The day slots of the coming days: a slot keeps the candidate of the highest priority; among equal
// priorities the first one stays.
class HabitSlots {
public:
    explicit HabitSlots(const calendar::Clock& clock) : m_clock(clock) {}

    void offer(HabitCandidate candidate)
    {
        // The time is checked before the slot is looked at, so a candidate whose hour has passed
        // today cannot push out a weaker one that is still to come.
        const auto at = fireDate(candidate.slot, candidate.hour, m_clock);
        if (!at || !(*at > m_clock.now())) return;
        const auto held = m_slots.constFind(candidate.slot);
        // If payday falls on the first of a month, its priority 5 beats the monthly recap's 4 and
        // the recap is dropped for that day, not moved. Different priorities give the same winner
        // in whatever order they are offered.
        if (held != m_slots.cend() && held->priority >= candidate.priority) return;
        ReminderRequest r;
        r.id = reminderPrefix + candidate.key;
        r.fireAt = *at;
        r.title = std::move(candidate.title);
        r.body = std::move(candidate.body);
        r.route = std::move(candidate.route);
        m_slots.insert(candidate.slot, {candidate.priority, std::move(r)});
    }

    QList<ReminderRequest> requests() const
    {
        QList<ReminderRequest> out;
        // The map is ordered by its key, so the requests come out from the nearest day to the
        // farthest.
        for (const Held& held : m_slots) out.append(held.request);
        return out;
    }

private:
    struct Held {
        int priority = 0;
        ReminderRequest request;
    };
    const calendar::Clock& m_clock;
    QMap<qint64, Held> m_slots;  // ordered by slot
};

// The stamps the app writes ("2025-03-01T08:15:00Z", or with up to three digits of a second),
// read without the general date parser: a rebuild reads one per record. Anything else: none, and
// the general parser reads it.
std::optional<QDateTime> plainUtcStamp(QStringView s)
{
    // Lengths 22 to 24 are the 20 characters of a plain stamp plus a point and one to three
    // digits; 21 would be a point without digits and is refused. These tests also keep the fixed
    // positions read below inside the text.
    if (s.size() != 20 && !(s.size() >= 22 && s.size() <= 24 && s[19] == u'.')) return std::nullopt;
    if (s.back() != u'Z' || s[4] != u'-' || s[7] != u'-' || s[10] != u'T' || s[13] != u':' || s[16] != u':')
        return std::nullopt;
    // Gives -1 when a character is not an ASCII digit, which no real field can have, so failures
    // can be gathered and tested once at the end.
    const auto number = [s](qsizetype from, qsizetype count) {
        int value = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const char16_t c = s[i].unicode();
            if (c < u'0' || c > u'9') return -1;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    int ms = 0;
    if (s.size() > 20) {
        const qsizetype digits = s.size() - 21;
        ms = number(20, digits);
        // The digits are a fraction, so they are widened to thousandths: ".5" reads as 5 and
        // becomes 500, ".25" becomes 250. A failed reading of -1 is left alone for the test below.
        for (qsizetype i = digits; i < 3 && ms > 0; ++i) ms *= 10;
    }
    const int parts[] = {number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2), ms};
    if (std::any_of(std::begin(parts), std::end(parts), [](int part) { return part < 0; })) return std::nullopt;
    const QDate date(parts[0], parts[1], parts[2]);
    const QTime time(parts[3], parts[4], parts[5], ms);
    // Digits alone do not make a date: 30 February or hour 25 passes the tests above and is turned
    // away here.
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return QDateTime(date, time, QTimeZone::utc());
}

// The local days of many instants in one zone. A zone keeps one offset from one transition to the
// next, so the offset is asked of the zone once per such stretch met, not once per instant (the
// costly part of reading every record's stamp).
class StampDays {
public:
    explicit StampDays(QTimeZone zone) : m_zone(std::move(zone)) {}

    // Takes the offset from a known stretch, or asks the zone for a new one and keeps it. If the
    // zone cannot name a stretch around the instant, this single instant is converted the general
    // way and nothing is kept.
    QString dayKeyOf(const QDateTime& utc)
    {
        const qint64 ms = utc.toMSecsSinceEpoch();
        const Stretch* stretch = find(ms);
        if (!stretch) stretch = add(utc);
        if (!stretch) return calendar::dayKey(utc.toTimeZone(m_zone).date());
        constexpr qint64 kDayMs = 86'400'000;
        const qint64 local = ms + stretch->offsetSeconds * 1000;
        // Division must round down, not towards zero, or the last day before 1970 would merge with
        // the first one after. One millisecond before the local epoch gives day -1, and exactly
        // one day before gives -1 as well.
        const qint64 days = local >= 0 ? local / kDayMs : -((-local + kDayMs - 1) / kDayMs);
        return calendar::dayKey(QDate::fromJulianDay(QDate(1970, 1, 1).toJulianDay() + days));
    }

private:
    // A span of UTC milliseconds since the epoch in which the zone's offset does not change.
    struct Stretch {
        qint64 from;
        qint64 to;  // exclusive
        int offsetSeconds;
    };
    const Stretch* find(qint64 ms) const
    {
        for (const Stretch& s : m_stretches)
            if (ms >= s.from && ms < s.to) return &s;
        return nullptr;
    }
    const Stretch* add(const QDateTime& utc)
    {
        // The open bounds stay for a zone without transitions, so a single stretch then answers
        // for every instant.
        Stretch s{.from = std::numeric_limits<qint64>::min(), .to = std::numeric_limits<qint64>::max(),
                  .offsetSeconds = m_zone.offsetFromUtc(utc)};
        if (m_zone.hasTransitions()) {
            // The search looks strictly before the given moment, so one millisecond is added: an
            // instant that is itself a transition then starts its stretch instead of falling at
            // the end of the one before. A side without a transition keeps its open bound.
            const QTimeZone::OffsetData before = m_zone.previousTransition(utc.addMSecs(1));
            const QTimeZone::OffsetData after = m_zone.nextTransition(utc);
            if (before.atUtc.isValid()) s.from = before.atUtc.toMSecsSinceEpoch();
            if (after.atUtc.isValid()) s.to = after.atUtc.toMSecsSinceEpoch();
        }
        // No stretch that holds the instant (a zone without data there): the zone answers for it alone.
        if (!(utc.toMSecsSinceEpoch() >= s.from && utc.toMSecsSinceEpoch() < s.to)) return nullptr;
        m_stretches.append(s);
        // The pointer goes into the list and holds only until the next append, so it must be used
        // at once, as dayKeyOf does.
        return &m_stretches.last();
    }

    QTimeZone m_zone;
    QList<Stretch> m_stretches;
};

// Tries the quick reader first and falls back to Qt's parser for other forms, such as a stamp with
// a numeric offset. Without a usable instant it returns nothing, and the caller takes the record's
// own date.
std::optional<QString> stampDayKey(const std::optional<QString>& createdAt, const calendar::Clock& clock, StampDays& days)
{
    if (!createdAt) return std::nullopt;
    if (const auto utc = plainUtcStamp(*createdAt)) return days.dayKeyOf(*utc);
    // Only a full internet date-time names an instant; a stamp without a zone is not trusted.
    const QDateTime instant = QDateTime::fromString(*createdAt, Qt::ISODateWithMs);
    if (!instant.isValid() || instant.timeSpec() == Qt::LocalTime) return std::nullopt;
    return calendar::dayKey(instant, clock);
}

void offerDailyReminders(const ReminderContext& context, HabitSlots& slots)
{
    const calendar::Clock& clock = context.clock;
    // The set is built once and serves both the test for today and the streak counts.
    const QSet<QString> days = activityDays(context.document, clock);
    const bool recordedToday = days.contains(calendar::dayKey(clock.today()));
    // A streak is spoken of only from two days on; one day or none gets the plain reminder.
    const auto wording = [&](qint64 streak, HabitCandidate& c) {
        if (streak >= 2) {
            c.title = locale::localize(u"notifications.streakTitle", {{u"days", qint64(streak)}});
            c.body = locale::localize(u"notifications.streakBody");
        } else {
            c.title = locale::localize(u"notifications.dailyReminderTitle");
            c.body = locale::localize(u"notifications.dailyReminderBody");
        }
    };
    for (qint64 i = 0; i < kHabitDaysAhead; ++i) {
        HabitCandidate c{i, 1, QStringLiteral("daily.") + QString::number(i), int(context.preferences.notifications.dailyHour),
                         {}, {}, QStringLiteral("addEntry")};
        if (i == 0) {
            // Today's nudge has done its work once something was recorded, so the day is left free
            // for another kind.
            if (recordedToday) continue;
            wording(streakLength(1, days, clock), c);  // the streak that ended yesterday
        } else if (i == 1) {
            // Tomorrow's text can count on a streak only if today already belongs to it. With
            // records today and on the two days before it says 3; without one today the plain text
            // is used, because the run may be broken by then.
            wording(recordedToday ? streakLength(0, days, clock) : 0, c);
        } else {
            // From the day after tomorrow on, a streak depends on days not yet lived, so none is
            // claimed.
            wording(0, c);
        }
        slots.offer(std::move(c));
    }
}

void offerWinBack(const ReminderContext& context, HabitSlots& slots)
{
    QList<const calendar::UpcomingItem*> dues;
    // The reminder fires three days from now, so dues 3 to 9 days away are those of that day and
    // the six after it. Statement closings and expiring points are no bills to pay and are left
    // out.
    for (const calendar::UpcomingItem& item : context.upcoming)
        if (item.daysLeft >= 3 && item.daysLeft <= 9 && item.category != calendar::UpcomingCategory::statementClosing &&
            item.category != calendar::UpcomingCategory::pointsExpiry)
            dues.append(&item);
    // Starts as the general nudge to add an entry; the route changes to the bills page when there
    // are dues to name.
    HabitCandidate c{3, 2, QStringLiteral("winback"), 19, {}, {}, QStringLiteral("addEntry")};
    if (dues.isEmpty()) {
        c.title = locale::localize(u"notifications.winBackTitle");
        c.body = locale::localize(u"notifications.winBackBody");
    } else {
        const auto named = [&](const calendar::UpcomingItem* item) { return context.ownedName(item->name, item->ownerAccountId); };
        c.title = dues.size() == 1
                      ? locale::localize(u"notifications.winBackBillTitleOne", {{u"name", named(dues[0])}})
                      : locale::localize(u"notifications.winBackBillsTitle", {{u"count", qint64(dues.size())}});
        QString names = named(dues[0]);
        // At most two names are spelled out, the first two in the order of the upcoming list,
        // while the title gives the full count.
        if (dues.size() > 1) names += locale::localize(u"notifications.and") + named(dues[1]);
        c.body = locale::localize(u"notifications.winBackBillsBody", {{u"names", names}});
        c.route = QStringLiteral("bills");
    }
    slots.offer(std::move(c));
}

void offerRecaps(const ReminderContext& context, HabitSlots& slots)
{
    const QDate today = context.clock.today();
    const budgets::BudgetPeriod week = budgets::BudgetPeriod::containing(today, budgets::BudgetCycle::weekly);
    const bool spentThisWeek = std::any_of(context.spending.cbegin(), context.spending.cend(), [&](const auto& row) {
        if (row.type != SpendingType::expense) return false;
        const QString day = row.date().left(10);
        // Day keys are year, month and day with leading zeros, so comparing them as text compares
        // the dates. Both ends of the week belong to it.
        return day >= week.start && day <= week.end;
    });
    if (spentThisWeek) {
        const int sundayFirst = today.dayOfWeek() % 7 + 1;  // Sunday = 1 ... Saturday = 7
        // The outer remainder makes Sunday itself give 0 instead of 7. Monday is 2 and gives 6,
        // Saturday is 7 and gives 1.
        const qint64 toSunday = (8 - sundayFirst) % 7;
        slots.offer({toSunday, 3, QStringLiteral("weekly"), 19, locale::localize(u"notifications.weeklyRecapTitle"),
                     locale::localize(u"notifications.weeklyRecapBody"), QStringLiteral("spending")});
    }
    const QDate monthStart(today.year(), today.month(), 1);
    const QDate nextMonth = monthStart.addMonths(1);
    if (!nextMonth.isValid()) return;
    // The recap comes on the first of the next month but names the month that has ended: on 20
    // March it is offered for 12 days ahead, 1 April, with March in its title. Unlike the weekly
    // one it does not ask whether anything was spent.
    slots.offer({today.daysTo(nextMonth), 4, QStringLiteral("monthly"), 8,
                 locale::localize(u"notifications.monthlyRecapTitle",
                                  {{u"month", locale::monthSymbol(monthStart.month())}}),
                 locale::localize(u"notifications.monthlyRecapBody"), QStringLiteral("dashboard")});
}

void offerPaydays(const ReminderContext& context, HabitSlots& slots)
{
    const qint64 payday = context.preferences.notifications.paydayDay;
    // A day below 1 means no payday is set, and this is the only switch for the kind.
    if (payday < 1) return;
    const QDate today = context.clock.today();
    // This month and the next are both offered, so a payday is still ahead once this month's has
    // passed. The month number in the key keeps the two ids apart.
    for (int m = 0; m <= 1; ++m) {
        const QDate month = QDate(today.year(), today.month(), 1).addMonths(m);
        if (!month.isValid()) continue;
        // A payday beyond the month's end is paid on its last day.
        const QDate day = month.addDays(std::min<qint64>(month.daysInMonth(), payday) - 1);
        // With payday 31, April gives the 30th. A payday earlier this month gives a negative
        // distance and is skipped; today's gives 0 and is left to the slots to judge by the hour.
        const qint64 n = today.daysTo(day);
        if (n < 0) continue;
        slots.offer({n, 5, QStringLiteral("payday.") + QString::number(m), 9, locale::localize(u"notifications.paydayTitle"),
                     locale::localize(u"notifications.paydayBody", {{u"month", locale::monthSymbol(day.month())}}),
                     QStringLiteral("budget")});
    }
}

void offerActivation(const ReminderContext& context, const std::optional<QDateTime>& firstSeen, HabitSlots& slots)
{
    if (!firstSeen) return;
    const QDate seenDay = context.clock.dayOf(*firstSeen);
    // The largest value marks a first day that could not be worked out, and the loop below then
    // skips the steps before the subtraction.
    const qint64 since = seenDay.isValid() ? seenDay.daysTo(context.clock.today()) : std::numeric_limits<qint64>::max();
    // One hint of the first days: the day after the first use on which it is due, and whether what
    // it asks for is still absent.
    struct Step {
        qint64 day;
        bool applies;
        const char16_t* title;
        const char16_t* body;
        const char* route;
    };
    const AppData& doc = context.document;
    const Step steps[] = {
        {1, doc.creditLines.isEmpty(), u"notifications.activationCardTitle", u"notifications.activationCardBody", "addCard"},
        {2, context.spending.isEmpty(), u"notifications.activationEntryTitle", u"notifications.activationEntryBody",
         "addEntry"},
        {3, doc.assets.isEmpty(), u"notifications.activationAssetTitle", u"notifications.activationAssetBody", "addAsset"},
    };
    for (const Step& step : steps) {
        if (!step.applies || since == std::numeric_limits<qint64>::max()) continue;
        // A step has one fixed day and is not made up for later. If the app was first seen
        // yesterday, the card hint falls on today, the entry hint on tomorrow and the asset hint
        // on the day after.
        const qint64 offset = step.day - since;
        if (offset < 0 || offset >= kHabitDaysAhead) continue;
        // The priority is the highest of the kinds, so while it applies a first-steps hint also
        // takes the day from a payday or a recap.
        slots.offer({offset, 6, QStringLiteral("activation.") + QString::number(step.day),
                     int(context.preferences.notifications.dailyHour), locale::localize(step.title),
                     locale::localize(step.body), QString::fromLatin1(step.route)});
    }
}

}  // namespace

QSet<QString> activityDays(const AppData& document, const calendar::Clock& clock)
{
    QSet<QString> days;
    StampDays stampDays(clock.timeZone());
    // Activity means the day a record was made, not the day it is about: an entry written today
    // for last week counts for today. Only without a usable stamp does the first part of the
    // record's date stand in.
    const auto add = [&](const std::optional<QString>& createdAt, const QString& date) {
        if (auto key = stampDayKey(createdAt, clock, stampDays))
            days.insert(*key);
        else
            days.insert(date.left(10));
    };
    // Spending entries and card transactions both count, and several on one day collapse into one
    // key.
    for (const SpendingEntry& entry : document.spendingEntries) add(entry.createdAt, entry.date);
    for (const CreditLine& line : document.creditLines)
        for (const Transaction& t : line.transactions) add(t.createdAt, t.date);
    return days;
}

qint64 streakLength(qint64 startOffset, const QSet<QString>& days, const calendar::Clock& clock)
{
    const QDate today = clock.today();
    // Counts back from startOffset days ago and stops at the first day without a record, so an
    // offset of 1 measures the run that ended yesterday. With records 1, 2 and 4 days ago it gives
    // 2. The bound also caps the number that can be shown.
    for (qint64 i = 0; i < kMaxStreak; ++i)
        if (!days.contains(calendar::dayKey(today.addDays(-(startOffset + i))))) return i;
    return kMaxStreak;
}

QList<ReminderRequest> habitReminders(const ReminderContext& context, const std::optional<QDateTime>& firstSeen)
{
    HabitSlots slots(context.clock);
    const NotificationPrefs& prefs = context.preferences.notifications;
    // Kinds in ascending priority, so a later kind takes a day from an earlier one.
    if (prefs.dailyReminder) offerDailyReminders(context, slots);
    // The win-back follows no preference of its own, while the daily reminders and the first steps
    // share one switch.
    offerWinBack(context, slots);
    if (prefs.recaps) offerRecaps(context, slots);
    offerPaydays(context, slots);
    if (prefs.dailyReminder) offerActivation(context, firstSeen, slots);
    return slots.requests();
}

}  // namespace pennrook::model::reminders

/*
 * Plans the reminders about money that falls due, as a list of requests with an id, a moment,
 * texts and a route. dueReminders walks the upcoming items for payment warnings and then the
 * credit lines for expiring points and closing statements; confirmPaidReminders walks the same
 * items for the evening check. Both resolve an item through routeForItem to learn where a click
 * leads and what can be marked paid. A moment that is not strictly ahead of the clock is dropped
 * by aheadOfNow. Nothing is stored here: the lists are built anew from the context, with ids made
 * from item ids so that they stay the same from one plan to the next.
 */
#include "model/reminders/DueReminders.h"

#include "locale/Localize.h"
#include "model/calendar/DueDates.h"
#include "model/document/AppData.h"
#include "model/reminders/ReminderTimes.h"
#include "model/rewards/Rewards.h"

#include <QtCore/QLocale>

#include <cmath>

namespace pennrook::model::reminders {

namespace {

// These two kinds carry no payment to make, and points and statements get notices of their own
// from the credit lines below, so the payment loop leaves them out.
bool dueIsWatchedOnly(const calendar::UpcomingItem& item)
{
    return item.category == calendar::UpcomingCategory::statementClosing || item.category == calendar::UpcomingCategory::pointsExpiry;
}

// Points are a count, never money: grouped like "12,500" whatever the app language.
QString pointsFigureText(double points)
{
    // A figure that is not finite or has grown past sensible grouping shows as a dash. Otherwise
    // it is rounded to a whole count, so 12499.6 becomes "12,500".
    if (!std::isfinite(points) || std::abs(points) >= 1e18) return QStringLiteral("-");
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(std::nearbyint(points), 'f', 0);
}

// The due a card's reminder is about: the item's day, `daysLeft` from today.
std::optional<QString> cardPayDue(const calendar::UpcomingItem& item, const ItemRoute& target, const calendar::Clock& clock)
{
    // Only card payments carry a due day; bills and items that cannot be paid get none. For an
    // overdue card daysLeft is negative, so the day lies in the past: -2 gives the day before
    // yesterday.
    if (!target.pay || !target.pay->startsWith(QLatin1String("card:"))) return std::nullopt;
    const QDate day = calendar::addingDays(clock.today(), item.daysLeft);
    if (!day.isValid()) return std::nullopt;
    return calendar::dayKey(day);
}

// Passes on a missing moment and drops one that equals the present, so callers have a single test
// for having nothing to plan.
std::optional<QDateTime> aheadOfNow(std::optional<QDateTime> at, const calendar::Clock& clock)
{
    if (!at || !(*at > clock.now())) return std::nullopt;
    return at;
}

ReminderRequest dueReminderRequest(const calendar::UpcomingItem& item, const QDateTime& at, qint64 leadDay,
                                   const ReminderContext& context)
{
    const ItemRoute target = routeForItem(item.id, context.document, context.clock);
    const QString amount = context.moneyText(item.amount);
    // Overdue is looked at before the lead day, because an overdue item is reminded whatever lead
    // the settings hold and must not read as due today or in some days.
    const bool overdue = item.daysLeft < 0;
    ReminderRequest r;
    // One id per item, without the lead day, so a changed lead gives the same reminder another
    // time instead of a second one.
    r.id = reminderPrefix + QStringLiteral("due.") + item.id;
    r.fireAt = at;
    r.title = context.ownedName(item.name, item.ownerAccountId);
    // The text can use leadDay for the days left because a reminder that is not overdue fires
    // exactly that many days before the due day. A lead of 3 fires three mornings ahead and says
    // 3, whatever daysLeft is now.
    r.body = overdue        ? locale::localize(u"notifications.reminderBodyOverdue", {{u"amount", amount}})
             : leadDay == 0 ? locale::localize(u"notifications.reminderBodyToday", {{u"amount", amount}})
                            : locale::localize(u"notifications.reminderBodyDaysBefore",
                                               {{u"amount", amount}, {u"days", qint64(leadDay)}});
    r.route = target.route;
    r.pay = target.pay;
    r.payDue = cardPayDue(item, target, context.clock);
    r.timeSensitive = overdue || leadDay == 0;
    return r;
}

// The next morning's reminder moment: today's, while it is still ahead, else tomorrow's.
std::optional<QDateTime> nextMorning(const calendar::Clock& clock)
{
    // At 08:30 this gives 09:00 today; at 09:00 sharp or later it gives 09:00 tomorrow.
    if (const auto today = aheadOfNow(fireDate(0, kMorningHour, clock), clock)) return today;
    return aheadOfNow(fireDate(1, kMorningHour, clock), clock);
}

// The caller must have checked that the line has a points program with a manual expiry date, as
// both are dereferenced here without a test.
void appendPointsReminders(const CreditLine& line, const ReminderContext& context, QList<ReminderRequest>& out)
{
    const calendar::Clock& clock = context.clock;
    const QString card = context.ownedName(line.bankName, line.ownerAccountId);
    const PointsProgram& program = *line.pointsProgram;
    const QString& expiry = *program.manualExpiryDate;
    const qint64 days = calendar::daysUntilDayKey(expiry, clock);
    // An amount entered by hand wins over the computed one even when it is 0; the earned points
    // are worked out only when none was entered.
    const double points = program.manualExpiryAmount ? *program.manualExpiryAmount
                                                     : rewards::earnedPoints(line, clock.today());
    const QString figure = pointsFigureText(points);
    for (const qint64 before : {qint64(7), qint64(1)}) {
        // The two notices are judged apart. With 10 days left they fire in 3 and in 9 days; with 5
        // days left the first is skipped and the second fires in 4. A date already past gives
        // neither.
        if (days < before) continue;
        const auto at = aheadOfNow(fireDate(days - before, kMorningHour, clock), clock);
        if (!at) continue;
        ReminderRequest r;
        // The lead is part of the id, so the notices for 7 days and 1 day of the same card do not
        // replace each other.
        r.id = reminderPrefix + QStringLiteral("points.") + line.id + QLatin1Char('.') +
               QString::number(before);
        r.fireAt = *at;
        r.title = before == 7 ? locale::localize(u"notifications.pointsTitle", {{u"points", figure},
                                                                              {u"card", card},
                                                                              {u"days", qint64(7)}})
                              : locale::localize(u"notifications.pointsTitleTomorrow",
                                                 {{u"points", figure}, {u"card", card}});
        r.body = locale::localize(u"notifications.pointsBody", {{u"date", calendar::dayKeyLabel(expiry, clock)}});
        r.route = QStringLiteral("rewards");
        out.append(std::move(r));
    }
}

// Needs a line with a statement day, which the caller checks before the dereference.
void appendStatementReminder(const CreditLine& line, const ReminderContext& context, QList<ReminderRequest>& out)
{
    const calendar::Clock& clock = context.clock;
    const QString closing = calendar::dayKey(calendar::statementDate(*line.statementDay, line.dueDay, clock));
    const qint64 days = calendar::daysUntilDayKey(closing, clock);
    // The notice belongs to the morning before closing, so a statement that closes today has none
    // left. One that closes tomorrow is still announced today if 09:00 has not passed.
    if (days < 1) return;
    const auto at = aheadOfNow(fireDate(days - 1, kMorningHour, clock), clock);
    if (!at) return;
    ReminderRequest r;
    r.id = reminderPrefix + QStringLiteral("statement.") + line.id;
    r.fireAt = *at;
    r.title = locale::localize(u"notifications.statementTitle",
                               {{u"card", context.ownedName(line.bankName + QLatin1Char(' ') + line.productName, line.ownerAccountId)}});
    r.body = locale::localize(u"notifications.statementBody");
    r.route = QStringLiteral("card:") + line.id;
    out.append(std::move(r));
}

}  // namespace

ItemRoute routeForItem(const QString& itemId, const AppData& document, const calendar::Clock& clock)
{
    // The fee's id is the card's id with a suffix, so this test goes first and the suffix is cut
    // off to find the card to open.
    if (itemId.endsWith(calendar::UpcomingIdSuffix::annualFee))
        return {QStringLiteral("card:") + QString(itemId).remove(calendar::UpcomingIdSuffix::annualFee), std::nullopt};
    const QString card = QStringLiteral("card:");
    for (const CreditLine& line : document.creditLines)
        if (line.id == itemId) return {card + itemId, card + itemId};
    // The id may also name a shared limit. Its member with the fewest days to its due day stands
    // for the group; the strict comparison keeps the first in document order on a tie. Members due
    // in 12, 4 and 4 days give the second.
    const CreditLine* chosen = nullptr;
    qint64 chosenDays = 0;
    for (const CreditLine& line : document.creditLines) {
        if (line.sharedLimitGroupId != itemId) continue;
        const qint64 days = calendar::daysUntilMonthDay(line.dueDay, clock);
        if (!chosen || days < chosenDays) {
            chosen = &line;
            chosenDays = days;
        }
    }
    if (chosen) return {card + chosen->id, card + chosen->id};
    for (const Bill& bill : document.bills)
        if (bill.id == itemId) return {QStringLiteral("bills"), QStringLiteral("bill:") + itemId};
    for (const Installment& plan : document.installments)
        if (plan.id == itemId) return {QStringLiteral("installment:") + itemId, std::nullopt};
    // An id that matches nothing still gets a page to open, but nothing to mark as paid.
    return {QStringLiteral("bills"), std::nullopt};
}

QList<ReminderRequest> dueReminders(const ReminderContext& context)
{
    const calendar::Clock& clock = context.clock;
    const ReminderSettings& settings = context.preferences.reminders;
    QList<ReminderRequest> out;
    if (settings.isEnabled) {
        // The switch covers payment and points reminders alike; the statement notices further down
        // follow a preference of their own.
        const qint64 leadDay = settings.leadDay;
        // The list is sorted by days left, so the cap keeps the soonest dues.
        for (const calendar::UpcomingItem& item : context.upcoming) {
            // Skipped items do not count towards the cap, and items exactly 60 days away are still
            // taken.
            if (dueIsWatchedOnly(item) || item.daysLeft > kDueHorizonDays) continue;
            // A payment whose day has passed unpaid is still owed: it is reminded of the next
            // morning, and again each morning the plan is made while it stays overdue.
            const std::optional<QDateTime> at = item.daysLeft < 0 ? (item.amount > 0 ? nextMorning(clock) : std::nullopt)
                                                : item.daysLeft < leadDay
                                                    ? std::nullopt
                                                    : aheadOfNow(fireDate(item.daysLeft - leadDay, kMorningHour, clock), clock);
            // With a lead of 3, an item due in 5 days is reminded in 2 days, one due in 3 days
            // this morning if 09:00 is still ahead, and one due in 2 days not at all. An overdue
            // item with nothing owed gives no reminder either.
            if (at) out.append(dueReminderRequest(item, *at, leadDay, context));
            // The cap counts payment reminders only, since the points and statement notices are
            // appended after this loop.
            if (out.size() >= kMaxDueReminders) break;
        }
        for (const CreditLine& line : context.document.creditLines)
            if (line.pointsProgram && line.pointsProgram->manualExpiryDate) appendPointsReminders(line, context, out);
    }
    if (context.preferences.notifications.statementClosing)
        for (const CreditLine& line : context.document.creditLines)
            if (line.type == CreditLineType::creditCard && line.statementDay) appendStatementReminder(line, context, out);
    return out;
}

QList<ReminderRequest> confirmPaidReminders(const ReminderContext& context)
{
    QList<ReminderRequest> out;
    if (!context.preferences.notifications.confirmPaid) return out;
    const calendar::Clock& clock = context.clock;
    for (const calendar::UpcomingItem& item : context.upcoming) {
        // The check asks on the due day itself, so overdue items are left out. The amount test is
        // written as a negation so that a value that is not a number is skipped too.
        if (item.daysLeft < 0 || item.daysLeft > kPaymentCheckWindowDays || !(item.amount > 0)) continue;
        const ItemRoute target = routeForItem(item.id, context.document, clock);
        // Without something to mark as paid, an answer to the question would have nowhere to go;
        // annual fees and installments end here.
        if (!target.pay) continue;
        if (target.pay->startsWith(QLatin1String("bill:"))) {
            // Five is the length of the "bill:" prefix that was just matched, which leaves the
            // bare bill id.
            const QString billId = target.pay->mid(5);
            const auto bill = std::find_if(context.document.bills.cbegin(), context.document.bills.cend(),
                                           [&](const Bill& b) { return b.id == billId; });
            // The bank takes an automatic debit by itself; asking would only nag.
            if (bill != context.document.bills.cend() && bill->autoDebit) continue;
        }
        // An item due today is asked about this evening, and no longer once 19:00 has come.
        const auto at = aheadOfNow(fireDate(item.daysLeft, kPaymentCheckHour, clock), clock);
        if (!at) continue;
        ReminderRequest r;
        // The prefix differs from that of the payment warnings, so the warning and the check for
        // one item can both be planned.
        r.id = reminderPrefix + QStringLiteral("confirm.") + item.id;
        r.fireAt = *at;
        r.title = locale::localize(u"notifications.confirmPaidTitle", {{u"name", context.ownedName(item.name, item.ownerAccountId)}});
        r.body = locale::localize(u"notifications.confirmPaidBody", {{u"amount", context.moneyText(item.amount)}});
        r.route = target.route;
        r.pay = target.pay;
        r.payDue = cardPayDue(item, target, clock);
        r.timeSensitive = true;
        out.append(std::move(r));
        if (out.size() >= kMaxPaymentChecks) break;
    }
    return out;
}

}  // namespace pennrook::model::reminders

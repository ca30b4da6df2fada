/*
 * Gathers what the separate builders return into one value and delivers nothing itself; only the
 * once-only notices look at the ledger passed in, and the ledger they return travels back in the
 * plan.
 */
#include "model/reminders/ReminderPlan.h"

#include "model/reminders/DueReminders.h"
#include "model/reminders/HabitReminders.h"

namespace pennrook::model::reminders {

ReminderPlan planReminders(const ReminderContext& context, const std::optional<QDateTime>& firstSeen,
                           const SentEvents& sent)
{
    ReminderPlan plan;
    plan.requests = dueReminders(context);
    plan.requests += confirmPaidReminders(context);
    plan.requests += habitReminders(context, firstSeen);
    EventOutcome events =
        eventNotifications(budgetEvents(context), sent, context.clock,
                           context.partner ? std::optional(context.partner->id) : std::nullopt);
    plan.requests += events.requests;
    plan.sent = std::move(events.sent);
    return plan;
}

bool replacedByRebuild(const QString& requestId)
{
    // The legacy id needs its own exact test because it does not begin with the reminder prefix.
    return requestId.startsWith(reminderPrefix) || requestId == legacyDailyReminderId;
}

}  // namespace pennrook::model::reminders

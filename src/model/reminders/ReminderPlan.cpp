#include "model/reminders/ReminderPlan.h"

#include "model/reminders/DueReminders.h"
#include "model/reminders/HabitReminders.h"

namespace pennrook::model {

ReminderPlan planReminders(const ReminderContext& context, const std::optional<QDateTime>& firstSeen,
                           const ReminderEvents::SentEvents& sent)
{
    ReminderPlan plan;
    plan.requests = DueReminders::dueReminders(context);
    plan.requests += DueReminders::confirmPaidReminders(context);
    plan.requests += HabitReminders::habitReminders(context, firstSeen);
    ReminderEvents::Outcome events =
        ReminderEvents::eventNotifications(ReminderEvents::budgetEvents(context), sent, context.clock);
    plan.requests += events.requests;
    plan.sent = std::move(events.sent);
    return plan;
}

bool replacedByRebuild(const QString& requestId)
{
    return requestId.startsWith(ReminderIds::reminderPrefix) || requestId == ReminderIds::legacyDaily;
}

}  // namespace pennrook::model

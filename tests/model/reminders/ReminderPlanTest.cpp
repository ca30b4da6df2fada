/*
 * One bill and one reached goal go through planReminders to pin the order of the requests and the
 * ledger it returns, and a table of ids then shows which requests the next rebuild replaces.
 */
#include "model/document/AppData.h"
#include "model/reminders/ReminderPlan.h"

#include "ReminderTestSupport.h"

#include <gtest/gtest.h>

namespace reminderPlanTest {

using namespace pennrook::model;
using namespace remindertest;

// A rebuild hands over the builders' requests in their order, and only reminders are replaced by
// the next one.
TEST(ReminderPlan, BuildersInOrderAndWhatARebuildReplaces)
{
    AppData doc;
    Bill rent;
    rent.id = rent.name = QStringLiteral("rent");
    rent.amount = 900;
    rent.dueDay = 14;  // in 4 days
    doc.bills = {rent};
    Goal goal;
    goal.id = QStringLiteral("g");
    goal.targetAmount = 1;
    goal.currentAmount = 2;
    doc.goals = {goal};
    reminders::ReminderPreferences prefs = remindersOn(1);
    prefs.notifications.dailyReminder = false;
    prefs.notifications.recaps = false;
    const Rebuild rebuild(doc, prefs, clockAt({2026, 3, 10}, 8));

    // The seeded ledger lets the goal, at 2 of 1, notify instead of being recorded silently.
    const reminders::ReminderPlan plan = reminders::planReminders(rebuild.context(), std::nullopt, reminders::SentEvents{{}, true});
    // The bill alone accounts for the first three requests, since the daily reminder and recaps
    // are off; event notices come last.
    EXPECT_EQ(requestIds(plan.requests), (QStringList{"pennrook.reminder.due.rent", "pennrook.reminder.confirm.rent",
                                                      "pennrook.reminder.winback", "pennrook.event.goal|g"}));
    EXPECT_EQ(plan.sent, (reminders::SentEvents{{"goal|g"}, true}));

    // The match needs the whole prefix with its dot: "pennrook.reminderx" stays, and so does a
    // snooze that merely contains a reminder's id.
    const struct {
        const char* id;
        bool replaced;
    } ids[] = {{"pennrook.reminder.weekly", true},   {"pennrook.dailyTransactionReminder", true},
               {"pennrook.event.goal|g", false},     {"pennrook.snooze.pennrook.reminder.due.x", false},
               {"pennrook.test", false},             {"pennrook.reminderx", false}};
    for (const auto& c : ids) EXPECT_EQ(reminders::replacedByRebuild(QString::fromLatin1(c.id)), c.replaced) << c.id;
}

}  // namespace reminderPlanTest

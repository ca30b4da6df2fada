#pragma once

#include "model/reminders/ReminderContext.h"
#include "model/reminders/ReminderEvents.h"
#include "model/reminders/ReminderRequest.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model::reminders {

// One rebuild of the reminders, short of handing them over: the requests of every builder in a
// fixed order (due reminders, payment checks, habit notes, once-only notices) and the ledger of
// once-only moments to keep after the hand-over.
struct ReminderPlan {
    QList<ReminderRequest> requests;
    SentEvents sent;
    bool operator==(const ReminderPlan&) const = default;
};

ReminderPlan planReminders(const ReminderContext& context, const std::optional<QDateTime>& firstSeen,
                           const SentEvents& sent);

// Whether a pending request is one a rebuild replaces: every reminder, and the daily reminder of
// older versions. Once-only notices, snoozed copies and the test notice stay.
bool replacedByRebuild(const QString& requestId);

}  // namespace pennrook::model::reminders

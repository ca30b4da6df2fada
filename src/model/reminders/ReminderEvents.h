#pragma once

#include "model/reminders/ReminderContext.h"
#include "model/reminders/ReminderRequest.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>

namespace pennrook::platform {
class UserDefaults;
}

namespace pennrook::model::reminders {

// Moments that deserve one notice and never a second: a budget of this month at 80 % or over, a
// card with 80 % of its limit in use (once a month), an installment plan with one payment left or
// paid off, a savings goal reached. Each moment has a stable key; a key once handled is never
// notified again.

// One moment as found in the document.
struct ReminderEvent {
    QString key;
    bool enabled = false;  // false: recorded as handled without a notice (its switch is off)
    QString title;
    QString body;
    QString route;
    bool operator==(const ReminderEvent&) const = default;
};

// The events of the document now: budgets (by category key), then limits, installments and goals,
// each in document order.
QList<ReminderEvent> budgetEvents(const ReminderContext& context);

// The keys already handled for one account. A fresh ledger is not yet seeded: its first run only
// records the moments already true, so old situations never notify. Likewise for a household: the
// run that first sees a partner's records (the pairing) records what is true then without a word,
// so that what the partner reached before is not told as news; the ledger keeps whose records it
// has seen as a key of its own ("partner|<account id>").
struct SentEvents {
    QSet<QString> keys;
    bool seeded = false;
    bool operator==(const SentEvents&) const = default;
};

struct EventOutcome {
    QList<ReminderRequest> requests;  // in event order
    SentEvents sent;                  // to keep once the requests were handed over
    bool operator==(const EventOutcome&) const = default;
};

// The notices of the events not handled before, each shown after `eventDelay`, and the ledger that
// includes them. Nothing is stored here: the caller keeps `sent` only after the requests were
// handed over, so a rebuild cut short never loses a moment.
// `partner`: the household partner whose records the events come from besides the user's own.
EventOutcome eventNotifications(const QList<ReminderEvent>& events, const SentEvents& sent, const calendar::Clock& clock,
                                std::optional<qint64> partner = std::nullopt);

// The ledger of one local account in the preferences suite; an unreadable value reads as empty.
SentEvents readSentEvents(const platform::UserDefaults& defaults, const QString& accountKey);
void writeSentEvents(platform::UserDefaults& defaults, const QString& accountKey, const SentEvents& sent);
// Forgets the ledgers of every account (sign-out clears them all, as it clears every notice).
void removeSentEvents(platform::UserDefaults& defaults);

// When the account was first seen on this computer: the stored moment, else now, stored. None
// without an account.
std::optional<QDateTime> firstSeenDate(platform::UserDefaults& defaults, const QString& accountKey, const calendar::Clock& clock);

}  // namespace pennrook::model::reminders

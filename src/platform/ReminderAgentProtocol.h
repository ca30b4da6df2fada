#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTimeZone>
#include <QtCore/QVariantMap>

#include <optional>

namespace pennrook::platform {

// What the application and the reminders agent ("pennrook-reminders") say to each other on the
// session bus. The agent keeps the reminders the application hands it and shows each at its time,
// whether or not the application runs; a click on one comes back to the application.
//
// The agent: service "org.pennrook.Reminders", object "/org/pennrook/Reminders", interface
// "org.pennrook.Reminders1":
//   Replace(s account, as prefixes, aa{sv} requests)
//       drops the account's pending requests whose id begins with one of `prefixes`, then adds
//       `requests`, each replacing a pending one of the same id; answers once it is on the disk
//       (an error answer when it could not be stored: nothing changed then)
//   Remove(s account, as ids, as prefixes)   drops pending requests by id and by id prefix
//   Clear(s account)                         drops every pending request of the account and
//                                            withdraws what it shows of it; "" means every account
//   Pending(s account) -> aa{sv}             the account's pending requests, soonest first
// A request is a dictionary (see AgentRequest::toMap).
//
// The application: service "org.pennrook.Pennrook", object "/org/pennrook/Pennrook/Reminders",
// interface "org.pennrook.Pennrook.Reminders1":
//   Invoke(s account, s action, a{sv} request)
//       the user clicked a reminder the agent showed ("default") or one of its actions; accepted
//       only from the current owner of "org.pennrook.Reminders"
namespace ReminderAgentBus {
inline constexpr const char* kService = "org.pennrook.Reminders";
inline constexpr const char* kPath = "/org/pennrook/Reminders";
inline constexpr const char* kInterface = "org.pennrook.Reminders1";
inline constexpr const char* kStorageError = "org.pennrook.Reminders1.Error.Storage";
inline constexpr const char* kAppService = "org.pennrook.Pennrook";
inline constexpr const char* kAppPath = "/org/pennrook/Pennrook/Reminders";
inline constexpr const char* kAppInterface = "org.pennrook.Pennrook.Reminders1";
// Registers the bus types of this protocol; safe to call more than once.
void registerTypes();
}  // namespace ReminderAgentBus

// The agent as it is installed: the program "pennrook-reminders" beside this one.
QString reminderAgentProgram();
// Whether that program is there to be run: without it reminders show only while the application runs.
bool reminderAgentInstalled();

// One reminder as it travels on the bus and as the agent keeps it on the disk.
struct AgentRequest {
    QString id;
    QDateTime fireAt;  // an instant (kept and sent in UTC)
    QString title;
    QString body;
    QString route;
    std::optional<QString> pay;
    bool timeSensitive = false;
    QStringList actions;  // key, label, key, label, ... (beyond the click on the notification itself)
    std::optional<QString> payDue{};  // the due a card's "mark paid" marks (a day key)

    // "id" s, "fireAt" x (milliseconds since 1970 UTC), "title" s, "body" s, "route" s, "pay" s
    // (only when payable), "payDue" s (only with a due), "timeSensitive" b, "actions" as.
    QVariantMap toMap() const;
    // None when the id is empty or the time is missing or outside the years 1 to 9999; other keys
    // may be absent.
    static std::optional<AgentRequest> fromMap(const QVariantMap& map);

    bool operator==(const AgentRequest&) const = default;
};

}  // namespace pennrook::platform

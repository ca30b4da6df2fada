/*
 * Converts reminders to and from the dictionary sent over the session bus, and locates the agent
 * program. toMap and fromMap must agree on key names and value types, so a change to one needs the
 * same change in the other.
 */
#include "platform/ReminderAgentProtocol.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusMetaType>

namespace pennrook::platform {

namespace ReminderAgentBus {
void registerTypes() { qDBusRegisterMetaType<QList<QVariantMap>>(); }
}  // namespace ReminderAgentBus

QString reminderAgentProgram() { return QCoreApplication::applicationDirPath() + QStringLiteral("/pennrook-reminders"); }

bool reminderAgentInstalled()
{
    // isFile matters beside the executable bit, since directories usually carry that bit as well.
    const QFileInfo program(reminderAgentProgram());
    return program.isFile() && program.isExecutable();
}

QVariantMap AgentRequest::toMap() const
{
    QVariantMap map{
        {QStringLiteral("id"), id},
        {QStringLiteral("fireAt"), qint64(fireAt.toMSecsSinceEpoch())},
        {QStringLiteral("title"), title},
        {QStringLiteral("body"), body},
        {QStringLiteral("route"), route},
        {QStringLiteral("timeSensitive"), timeSensitive},
        {QStringLiteral("actions"), actions},
    };
    // An absent key and an empty string differ: a `pay` set to "" is sent and comes back set,
    // while an unset one comes back unset.
    if (pay) map.insert(QStringLiteral("pay"), *pay);
    if (payDue) map.insert(QStringLiteral("payDue"), *payDue);
    return map;
}

std::optional<AgentRequest> AgentRequest::fromMap(const QVariantMap& map)
{
    AgentRequest request;
    request.id = map.value(QStringLiteral("id")).toString();
    bool timeOk = false;
    // A missing or non-numeric value leaves timeOk false, so it can't pass for the valid instant
    // 0, the start of 1970.
    const qint64 ms = map.value(QStringLiteral("fireAt")).toLongLong(&timeOk);
    if (request.id.isEmpty() || !timeOk) return std::nullopt;
    request.fireAt = QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
    // The agent keeps the time as a calendar date of four-digit years: one beyond them would be
    // answered as stored and then lost at the agent's next start.
    if (const int year = request.fireAt.date().year(); !request.fireAt.isValid() || year < 1 || year > 9999)
        return std::nullopt;
    // Absent keys yield an empty string here, and false or an empty list further down.
    request.title = map.value(QStringLiteral("title")).toString();
    request.body = map.value(QStringLiteral("body")).toString();
    request.route = map.value(QStringLiteral("route")).toString();
    if (const auto pay = map.constFind(QStringLiteral("pay")); pay != map.cend()) request.pay = pay->toString();
    if (const auto due = map.constFind(QStringLiteral("payDue")); due != map.cend()) request.payDue = due->toString();
    request.timeSensitive = map.value(QStringLiteral("timeSensitive")).toBool();
    // Over the bus a string list may arrive as a plain list of variants.
    const QVariant actions = map.value(QStringLiteral("actions"));
    request.actions = actions.toStringList();
    // Actions are read in pairs, so a key without a label is dropped: "open", "Open", "later"
    // becomes "open", "Open".
    if (request.actions.size() % 2 != 0) request.actions.removeLast();
    return request;
}

}  // namespace pennrook::platform

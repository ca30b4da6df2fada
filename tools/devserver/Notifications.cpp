/*
 * Stores a message as a row of the notifications table and hands back the new row's id, or nothing
 * when the insert fails.
 */
#include "Notifications.h"

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

namespace devserver {

std::optional<qint64> postNotification(DevServer& server, qint64 accountId, const QString& type, const QString& message)
{
    // Serializing escapes quotes and line breaks, so a message holding them stays valid JSON.
    const std::string data = boost::json::serialize(boost::json::object{{"message", jsonString(message)}});
    auto q = server.query(
        QStringLiteral("INSERT INTO notifications(account_id, type, data, created_at) VALUES(?, ?, ?, ?)"),
        {accountId, type, QString::fromStdString(data), server.nowText()});
    if (!q) return std::nullopt;
    return q->lastInsertId().toLongLong();
}

}  // namespace devserver

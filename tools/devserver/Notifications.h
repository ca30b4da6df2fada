#pragma once

#include "DevServer.h"

#include <QtCore/QString>

#include <optional>

namespace devserver {

// Puts an item into the account's notification inbox; returns its identifier. The message is
// the item's payload {"message": ...}, which the app shows under the item's title.
std::optional<qint64> postNotification(DevServer& server, qint64 accountId, const QString& type, const QString& message);

}  // namespace devserver

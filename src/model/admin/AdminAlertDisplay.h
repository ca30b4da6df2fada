#pragma once

#include "model/admin/AdminInbox.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

// How the console's alerts page shows its alerts.
namespace pennrook::model::admin {

// "Mar 1, 10:20 AM" in the computer's time zone; empty when the text is no date.
QString adminAlertTimeText(const QString& createdAt);
// The row's tile takes the accent for new users and testers, the positive colour otherwise.
bool adminAlertTintIsAccent(const QString& destination);
// "Mark shown as read" is offered outside sample mode while a loaded alert is unread.
bool adminAlertsCanMarkRead(const QList<AdminAlert>& alerts, bool sampleMode);

}  // namespace pennrook::model::admin

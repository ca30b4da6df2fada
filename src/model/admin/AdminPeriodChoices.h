#pragma once

#include "model/admin/AdminPeriod.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

// The choices of the console's period menu.
namespace pennrook::model::admin {

// "All time", else the month's full name and its year ("March 2025").
QString adminPeriodLabel(const AdminPeriod& period);
// "All time", then the month of `today` and the eleven before it, newest first: 13 periods.
QList<AdminPeriod> adminRecentPeriods(const QDate& today);

}  // namespace pennrook::model::admin

#pragma once

#include "model/admin/AdminDownloadsGrowth.h"
#include "model/admin/AdminDownloadsScope.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

#include <optional>

// The retention page's frame: which view it shows for the apps in scope, and the downloads-based
// figures of an app that keeps no accounts.
namespace pennrook::model::admin {

// Whether the apps in scope include the product's own server (the only one with retention).
bool adminRetentionIncludesOwnApp(const QStringList& appIdsInScope);

// "Downloads" since launch and in the range, "Paying Customers", "Countries".
QList<AdminGrowthMetric> adminWithoutAccountsMetrics(const AdminDownloadsScope& scope, AdminDownloadsRange range,
                                                     std::optional<qint64> payingCustomers);
// "<name> has no accounts".
QString adminWithoutAccountsTitle(const QString& appName);

}  // namespace pennrook::model::admin

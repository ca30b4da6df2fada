/*
 * Holds the small display decisions for alerts: the time text, the tile's colour choice and
 * whether marking as read is offered.
 */
#include "model/admin/AdminAlertDisplay.h"

#include "model/admin/AdminDates.h"

#include <QtCore/QLocale>

#include <algorithm>

namespace pennrook::model::admin {

QString adminAlertTimeText(const QString& createdAt)
{
    const auto instant = cachedAdminDate(createdAt);
    if (!instant) return {};
    const QDateTime local = instant->toLocalTime();
    const QLocale locale;
    // The month name follows the locale but the order "MMM d" is fixed. Seconds are cut from the
    // locale's pattern, so "HH:mm:ss" becomes "HH:mm".
    return locale.toString(local.date(), QStringLiteral("MMM d")) + QStringLiteral(", ") +
           locale.toString(local.time(), locale.timeFormat(QLocale::ShortFormat).remove(QStringLiteral(":ss")));
}

bool adminAlertTintIsAccent(const QString& destination)
{
    return destination == QLatin1String("users") || destination == QLatin1String("testers");
}

bool adminAlertsCanMarkRead(const QList<AdminAlert>& alerts, bool sampleMode)
{
    // An empty list has no unread alert, so it gives false.
    return !sampleMode && std::any_of(alerts.cbegin(), alerts.cend(), [](const AdminAlert& a) { return !a.read; });
}

}  // namespace pennrook::model::admin

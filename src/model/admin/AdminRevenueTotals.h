#pragma once

#include "model/admin/AdminRevenue.h"

#include <QtCore/QList>

#include <optional>

// What one revenue report earned, and the report of several admin apps folded into one.
namespace pennrook::model::admin {

// The report's revenue series when the server sent one (even empty); otherwise one point per
// recent event, its amount the event's grand total when it has one.
QList<AdminRevenue::SeriesPoint> seriesPoints(const AdminRevenue& report);

// The best total the report offers for the selected period: the period revenue, else the gross
// sales estimate, else (only for all time) the all-history estimate, else the sum of the series.
std::optional<double> periodTotal(const AdminRevenue& report, bool allTime);
// The same, falling back on the series points (recent activity included); 0 when nothing is known.
double periodTotalOrZero(const AdminRevenue& report, bool allTime);

// The report with every recent event marked as coming from the given admin app.
AdminRevenue tagged(AdminRevenue report, const QString& appID, const QString& appName);

// The events newest first by their date text (compared as text), events of one date in the order
// given. A list already in that order comes back as it is.
QList<AdminActivityEvent> newestActivityFirst(QList<AdminActivityEvent> events);

// The purchases of several apps' reports (each page newest first, as loaded so far) as one list by
// time: newest first, down to where every app with more to load still reaches. Each app's pages
// hold its latest purchases, so below the oldest loaded purchase of an app that has more, that
// app's purchases are missing: older ones of the other apps wait there too, and the list never
// shows days of one app alone that the others have not been read for. An app with more but nothing
// loaded sets no bound. `newestFirst` holds the pages' purchases merged newest first (the merged
// report's).
QList<AdminActivityEvent> adminActivityAcrossApps(const QList<AdminRevenue>& pages, const QList<AdminActivityEvent>& newestFirst);

// The reports of several apps (in app order) as one report of the same shape: counts and amounts
// summed, optional figures kept only where every report has them (except where an absent one counts
// as zero), churn rate worked out again, activity newest first. A single report comes back as it is.
// Callers pass at least one report; none gives an empty report.
AdminRevenue merged(const QList<AdminRevenue>& reports);

}  // namespace pennrook::model::admin

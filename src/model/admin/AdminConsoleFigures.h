#pragma once

#include "model/admin/AdminInbox.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model::admin {

// The page statistics the store may hold beside its summary (each loaded by its own page).
struct AdminQueueStats {
    std::optional<AdminFeedbackStats> feedback;
    std::optional<AdminTesterStats> testers;
    std::optional<AdminErrorStats> errors;
    std::optional<qint64> unreadAlerts;
    bool operator==(const AdminQueueStats&) const = default;
};

// The sidebar's badges: none where no record says, and none below 1. Feedback and errors take the
// page's own statistics first and the summary second; testers take the summary first.
std::optional<qint64> feedbackBadge(const std::optional<AdminSummary>& summary, const AdminQueueStats& stats);
std::optional<qint64> testersBadge(const std::optional<AdminSummary>& summary, const AdminQueueStats& stats);
std::optional<qint64> errorsBadge(const std::optional<AdminSummary>& summary, const AdminQueueStats& stats);
std::optional<qint64> alertsBadge(const AdminQueueStats& stats);

// The settings page's work-queue counts: the summary's record first, the page statistics only
// when the summary lacks it, else 0.
struct AdminQueueCounts {
    qint64 openFeedback = 0;
    qint64 newTesters = 0;
    qint64 recentErrors = 0;
    bool operator==(const AdminQueueCounts&) const = default;
};
AdminQueueCounts queueCounts(const std::optional<AdminSummary>& summary, const AdminQueueStats& stats);

// The sidebar's freshness line, by the first rule that applies.
QString consoleStatusText(bool refreshing, bool failed, const std::optional<QDateTime>& lastUpdated,
                          const QDateTime& now);

// "@name" for an account with a user name, else "Administrator".
QString administratorLine(const std::optional<QString>& username);

// The initials of an avatar: "@" and "#" trimmed from both ends, the first letters of the first two
// parts split at ".", "_", " " and "-", upper case.
QString avatarInitials(const QString& name);
// The position in the avatar colours: the sum of the name's Unicode scalars, modulo 8.
int avatarColorIndex(const QString& name);

// "1 connected", "3 connected".
QString connectedAppsText(qsizetype count);

}  // namespace pennrook::model::admin

/*
 * Condenses the console's records into badge numbers, queue counts and short labels. The counts
 * can come from the summary or from a page's own statistics, and which one goes first differs
 * between the badges and the queue counts, so a change of order in one does not carry over to the
 * other. Badges pass through one filter that hides anything below 1, whereas queue counts keep
 * their zeros. The functions hold no state.
 */
#include "model/admin/AdminConsoleFigures.h"

#include <QtCore/QLocale>
#include <QtCore/QStringList>

namespace pennrook::model::admin {

namespace {

std::optional<qint64> positive(std::optional<qint64> count)
{
    if (!count || *count < 1) return std::nullopt;
    return count;
}

std::optional<qint64> openFeedback(const std::optional<AdminFeedbackStats>& stats)
{
    if (!stats) return std::nullopt;
    return stats->features + stats->issues;
}

}  // namespace

std::optional<qint64> feedbackBadge(const std::optional<AdminSummary>& summary, const AdminQueueStats& stats)
{
    // A page record settles the matter even at 0: the badge is then hidden and the summary is not
    // asked.
    if (stats.feedback) return positive(openFeedback(stats.feedback));
    return positive(openFeedback(summary ? summary->feedback : std::nullopt));
}

std::optional<qint64> testersBadge(const std::optional<AdminSummary>& summary, const AdminQueueStats& stats)
{
    if (summary && summary->testers) return positive(summary->testers->new_);
    if (stats.testers) return positive(stats.testers->new_);
    return std::nullopt;
}

std::optional<qint64> errorsBadge(const std::optional<AdminSummary>& summary, const AdminQueueStats& stats)
{
    if (stats.errors) return positive(stats.errors->recent);
    if (summary && summary->errors) return positive(summary->errors->recent);
    return std::nullopt;
}

std::optional<qint64> alertsBadge(const AdminQueueStats& stats) { return positive(stats.unreadAlerts); }

AdminQueueCounts queueCounts(const std::optional<AdminSummary>& summary, const AdminQueueStats& stats)
{
    AdminQueueCounts counts;
    // openFeedback is empty only for an absent record, and each branch has just checked for one,
    // so the dereference has a value.
    if (summary && summary->feedback) counts.openFeedback = *openFeedback(summary->feedback);
    else if (stats.feedback) counts.openFeedback = *openFeedback(stats.feedback);
    if (summary && summary->testers) counts.newTesters = summary->testers->new_;
    else if (stats.testers) counts.newTesters = stats.testers->new_;
    if (summary && summary->errors) counts.recentErrors = summary->errors->recent;
    else if (stats.errors) counts.recentErrors = stats.errors->recent;
    return counts;
}

QString consoleStatusText(bool refreshing, bool failed, const std::optional<QDateTime>& lastUpdated,
                          const QDateTime& now)
{
    // The order matters: a refresh under way hides an earlier failure, and a failure is told even
    // when nothing was ever loaded.
    if (refreshing) return QStringLiteral("Updating\u2026");
    if (failed) return QStringLiteral("Not current");
    if (!lastUpdated) return QStringLiteral("Loading\u2026");
    const qint64 seconds = lastUpdated->secsTo(now);
    // A last update later than now gives negative seconds and also lands here.
    if (seconds < 60) return QStringLiteral("Updated just now");
    // The platform's named relative format, in English with wide units.
    const auto ago = [](qint64 n, const char* unit) {
        return QStringLiteral("%1 %2%3 ago").arg(n).arg(QLatin1StringView(unit)).arg(n == 1 ? "" : "s");
    };
    QString when;
    // Whole division rounds down: 3599 seconds are 59 minutes, 13 days are 1 week. "yesterday"
    // means 24 to under 48 hours elapsed, not the calendar day before.
    if (seconds < 3600) when = ago(seconds / 60, "minute");
    else if (seconds < 86400) when = ago(seconds / 3600, "hour");
    else if (seconds < 7 * 86400) when = seconds < 2 * 86400 ? QStringLiteral("yesterday") : ago(seconds / 86400, "day");
    else when = ago(seconds / (7 * 86400), "week");
    return QStringLiteral("Updated ") + when;
}

QString administratorLine(const std::optional<QString>& username)
{
    if (username && !username->isEmpty()) return u'@' + *username;
    return QStringLiteral("Administrator");
}

QString avatarInitials(const QString& name)
{
    qsizetype from = 0, to = name.size();
    const auto trimmed = [](QChar c) { return c == u'@' || c == u'#'; };
    while (from < to && trimmed(name[from])) ++from;
    while (to > from && trimmed(name[to - 1])) --to;
    QStringList parts;
    QString part;
    // The loop runs one place past the end so that the last part is closed without a separator
    // after it. "@blue.sky_app#" is trimmed to "blue.sky_app", stops after "blue" and "sky", and
    // gives "BS".
    for (qsizetype i = from; i <= to; ++i) {
        const bool end = i == to;
        const QChar c = end ? QChar() : name[i];
        if (end || c == u'.' || c == u'_' || c == u' ' || c == u'-') {
            // Neighbouring separators leave an empty part, which must not be kept: front() below
            // needs a character.
            if (!part.isEmpty()) parts.append(part);
            part.clear();
            if (parts.size() == 2) break;
        } else {
            part += c;
        }
    }
    QString initials;
    for (const QString& p : parts) {
        // The first character, kept whole when it is a surrogate pair.
        initials += p.front().isHighSurrogate() && p.size() > 1 ? p.left(2) : p.left(1);
    }
    return initials.toUpper();
}

int avatarColorIndex(const QString& name)
{
    quint64 sum = 0;
    // Scalars rather than UTF-16 units are added, so a surrogate pair counts once. "ab" is 97 + 98
    // = 195, which gives 3.
    for (const char32_t scalar : name.toUcs4()) sum += scalar;
    return int(sum % 8);
}

QString connectedAppsText(qsizetype count) { return QString::number(count) + QStringLiteral(" connected"); }

}  // namespace pennrook::model::admin

// The console frame's figures: the sidebar's badges, the settings page's counts, the freshness
// line, avatar initials and colours.

#include "model/admin/AdminConsoleFigures.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

namespace adminConsoleFiguresTest {

using namespace pennrook::model::admin;

// Each part may be missing on its own, which is how the tests make a function fall back to the
// page statistics.
AdminSummary summaryWith(std::optional<AdminFeedbackStats> feedback, std::optional<AdminTesterStats> testers,
                         std::optional<AdminErrorStats> errors)
{
    AdminSummary s;
    s.feedback = feedback;
    s.testers = testers;
    s.errors = errors;
    return s;
}

// The total comes first and is kept equal to the sum of features and issues.
AdminFeedbackStats feedback(qint64 features, qint64 issues) { return {features + issues, features, issues, 0}; }
AdminTesterStats testers(qint64 fresh)
{
    AdminTesterStats t;
    t.new_ = fresh;
    return t;
}
AdminErrorStats errors(qint64 recent)
{
    AdminErrorStats e;
    e.recent = recent;
    return e;
}

TEST(AdminConsoleFigures, BadgesTakeTheirSourcesInTheirOwnOrder)
{
    // The two sources carry different numbers, so each result shows which one was used: feedback
    // is 10 in the summary and 3 in the statistics.
    const auto summary = summaryWith(feedback(5, 5), testers(0), errors(7));
    AdminQueueStats stats;
    stats.feedback = feedback(2, 1);
    stats.testers = testers(4);
    // Feedback: the page's own statistics first.
    EXPECT_EQ(feedbackBadge(summary, stats), 3);
    EXPECT_EQ(feedbackBadge(summary, {}), 10);
    EXPECT_EQ(feedbackBadge(std::nullopt, {}), std::nullopt);
    // Testers: the summary wins, and its 0 gives no badge.
    EXPECT_EQ(testersBadge(summary, stats), std::nullopt);
    EXPECT_EQ(testersBadge(std::nullopt, stats), 4);
    // Errors: the summary stands in for missing statistics.
    EXPECT_EQ(errorsBadge(summary, {}), 7);
    AdminQueueStats fewer;
    fewer.errors = errors(0);
    // Statistics that are present win even when they say 0, so the summary's 7 does not come back
    // as a badge.
    EXPECT_EQ(errorsBadge(summary, fewer), std::nullopt);
    EXPECT_EQ(alertsBadge({}), std::nullopt);
    AdminQueueStats unread;
    // An unread count of 0 looks the same as one that was never loaded: no badge in either case.
    unread.unreadAlerts = 0;
    EXPECT_EQ(alertsBadge(unread), std::nullopt);
    unread.unreadAlerts = 3;
    EXPECT_EQ(alertsBadge(unread), 3);
}

TEST(AdminConsoleFigures, QueueCountsUseTheSummaryBeforeThePageStatistics)
{
    AdminQueueStats stats;
    stats.feedback = feedback(1, 0);
    stats.testers = testers(6);
    stats.errors = errors(2);
    // Feedback is 2 + 3 = 5 from the summary, the reverse of the order feedbackBadge() uses. The
    // choice is made per queue: testers are missing from the summary, so the 6 comes from the
    // statistics.
    EXPECT_EQ(queueCounts(summaryWith(feedback(2, 3), std::nullopt, errors(9)), stats), (AdminQueueCounts{5, 6, 9}));
    EXPECT_EQ(queueCounts(std::nullopt, stats), (AdminQueueCounts{1, 6, 2}));
    // Unlike the badges, a count without any source is 0, not absent.
    EXPECT_EQ(queueCounts(std::nullopt, {}), (AdminQueueCounts{0, 0, 0}));
}

TEST(AdminConsoleFigures, StatusLineFollowsTheFirstRuleThatApplies)
{
    const QDateTime now(QDate(2025, 3, 10), QTime(12, 0), QTimeZone::utc());
    struct Case {
        bool refreshing, failed;
        std::optional<int> secondsAgo;
        const char* text;
    };
    // Refreshing beats a failure, and a failure beats any age, so the first two rows ignore their
    // 5 seconds. A missing time reads as loading. After that the age decides: up to 59 seconds is
    // "just now", 60 starts the minutes, and 7200 seconds are 2 hours.
    const Case cases[] = {
        {true, true, 5, "Updating\u2026"},     {false, true, 5, "Not current"},
        {false, false, std::nullopt, "Loading\u2026"}, {false, false, 0, "Updated just now"},
        {false, false, 59, "Updated just now"}, {false, false, 60, "Updated 1 minute ago"},
        {false, false, 180, "Updated 3 minutes ago"}, {false, false, 7200, "Updated 2 hours ago"},
    };
    for (const Case& c : cases) {
        const std::optional<QDateTime> last = c.secondsAgo ? std::optional(now.addSecs(-*c.secondsAgo)) : std::nullopt;
        EXPECT_EQ(consoleStatusText(c.refreshing, c.failed, last, now), QString::fromUtf8(c.text)) << c.text;
    }
}

TEST(AdminConsoleFigures, InitialsAndColoursOfAvatars)
{
    struct Case {
        const char* name;
        const char* initials;
    };
    // Dots, underscores, dashes, spaces, @ and # separate the pieces, and empty pieces do not
    // count. The first two pieces give the letters, not the first and last: "mary-ann lee" is MA.
    // A name made only of separators gives no initials.
    const Case cases[] = {{"jane.doe", "JD"}, {"@bob_smith", "BS"}, {"alice", "A"}, {"mary-ann lee", "MA"},
                          {"#.", ""},         {"", ""},             {"@@x--y##", "XY"}};
    for (const Case& c : cases) EXPECT_EQ(avatarInitials(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials)) << c.name;
    EXPECT_EQ(avatarColorIndex(QStringLiteral("A")), 1);
    EXPECT_EQ(avatarColorIndex(QStringLiteral("B")), 2);
    // An empty name still needs a valid colour and gets the first index.
    EXPECT_EQ(avatarColorIndex(QString()), 0);
    EXPECT_EQ(administratorLine(QStringLiteral("ops")), QStringLiteral("@ops"));
    EXPECT_EQ(administratorLine(std::nullopt), QStringLiteral("Administrator"));
    // An empty user name is treated like a missing one, so that no lone "@" is shown.
    EXPECT_EQ(administratorLine(QString()), QStringLiteral("Administrator"));
    EXPECT_EQ(connectedAppsText(1), QStringLiteral("1 connected"));
    EXPECT_EQ(connectedAppsText(3), QStringLiteral("3 connected"));
}

}  // namespace adminConsoleFiguresTest

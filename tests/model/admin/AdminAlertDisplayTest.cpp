/*
 * Pins down three small rules for admin alerts: which destinations tint a tile with the accent,
 * when marking as read is offered, and how an alert's time is shown.
 */
#include "model/admin/AdminAlertDisplay.h"

#include <gtest/gtest.h>

namespace adminAlertDisplayTest {

using namespace pennrook::model::admin;

TEST(AdminAlertDisplay, TheTileTakesTheAccentOnlyForPeople)
{
    struct Case {
        const char* destination;
        bool accent;
    };
    // The match is exact and case-sensitive: "Users" gets no accent although "users" does.
    const Case cases[] = {{"users", true}, {"testers", true}, {"Users", false}, {"revenue", false}, {"", false}, {"alerts", false}};
    for (const Case& c : cases) EXPECT_EQ(adminAlertTintIsAccent(QString::fromLatin1(c.destination)), c.accent) << c.destination;
}

TEST(AdminAlertDisplay, MarkingReadNeedsAnUnreadAlertOutsideSampleMode)
{
    AdminAlert read;
    read.read = true;
    AdminAlert unread;
    EXPECT_FALSE(adminAlertsCanMarkRead({}, false));
    EXPECT_FALSE(adminAlertsCanMarkRead({read, read}, false));
    EXPECT_TRUE(adminAlertsCanMarkRead({read, unread}, false));
    // The second argument is sample mode, which overrides the unread alert that made the line
    // above true.
    EXPECT_FALSE(adminAlertsCanMarkRead({read, unread}, true));
}

TEST(AdminAlertDisplay, ATimeOnlyForADateItCanRead)
{
    // Month 13 is refused, not rolled over into the next year.
    for (const char* text : {"", "yesterday", "2025-13-40T10:00:00Z"}) EXPECT_TRUE(adminAlertTimeText(QString::fromLatin1(text)).isEmpty()) << text;
    const QString shown = adminAlertTimeText(QStringLiteral("2025-03-09T10:20:30Z"));
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_FALSE(shown.contains(QStringLiteral(":30")));  // hours and minutes, no seconds
}

}  // namespace adminAlertDisplayTest

/*
 * Reminder preferences are stored in a throwaway UserDefaults file and read back in two ways.
 * Plain read leaves the file untouched and may return out-of-range values, while reload repairs
 * them and writes them back, so a read after it sees different numbers. Tests that compare the two
 * must therefore read first. The remaining tests cover stored types and which changed keys concern
 * the reminders.
 */
#include "model/reminders/ReminderPreferences.h"

#include "platform/UserDefaults.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace reminderPreferencesTest {

using namespace pennrook::model;
using pennrook::platform::UserDefaults;

namespace {

// The order of the members matters: defaults takes its path from dir, so dir must be constructed
// first. Each instance has its own directory, which keeps cases apart.
struct PrefsFile {
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("prefs.json"))};
};

QString notificationKey(const char* name) { return reminders::NotificationPrefs::keyPrefix + QLatin1String(name); }

}  // namespace

// An empty store must equal a default-constructed value, so the defaults spelled out here hold for
// both.
TEST(ReminderPreferences, DefaultsWhenNothingIsStored)
{
    PrefsFile f;
    const reminders::ReminderPreferences p = reminders::ReminderPreferences::read(f.defaults);
    EXPECT_EQ(p, reminders::ReminderPreferences{});
    EXPECT_FALSE(p.reminders.isEnabled);
    EXPECT_EQ(p.reminders.leadDay, 1);
    EXPECT_TRUE(p.notifications.confirmPaid && p.notifications.statementClosing && p.notifications.limitAndBudget &&
                p.notifications.dailyReminder && p.notifications.recaps && p.notifications.milestones);
    EXPECT_FALSE(p.notifications.hideAmounts);
    EXPECT_EQ(p.notifications.dailyHour, 19);
    EXPECT_EQ(p.notifications.paydayDay, 0);
    EXPECT_TRUE(f.defaults.keys().isEmpty()) << "reading writes nothing";
}

// What reading takes as stored, and what a reload repairs and writes back.
TEST(ReminderPreferences, ReadKeepsReloadRepairs)
{
    // Each case stores something, then gives the value expected from a plain read and the one
    // after a reload, for lead day, daily hour and payday.
    struct Case {
        const char* what;
        std::function<void(UserDefaults&)> store;
        qint64 readLead, reloadLead;
        qint64 readHour, reloadHour;
        qint64 readPayday, reloadPayday;
    };
    // In "7,3, 1" the piece with a blank doesn't count, and 3 is read rather than 7; "+3,-2" gives
    // -2, so signs are parsed. Reload turns 3, 5 and -2 into 1 but keeps 7. A bad hour already
    // reads as 19, whereas a payday is clamped to 0 to 31 only on reload: 40 reads as 40, then
    // becomes 31.
    const Case cases[] = {
        {"legacy list with a blank piece",
         [](UserDefaults& d) { d.setString(reminders::ReminderSettings::legacyLeadDaysKey, QStringLiteral("7,3, 1")); }, 3, 1, 19,
         19, 0, 0},
        {"legacy list without a number",
         [](UserDefaults& d) { d.setString(reminders::ReminderSettings::legacyLeadDaysKey, QStringLiteral(",,x")); }, 1, 1, 19, 19,
         0, 0},
        {"legacy signs", [](UserDefaults& d) { d.setString(reminders::ReminderSettings::legacyLeadDaysKey, QStringLiteral("+3,-2")); },
         -2, 1, 19, 19, 0, 0},
        {"a lead day outside the choices", [](UserDefaults& d) { d.setInt(reminders::ReminderSettings::leadDayKey, 5); }, 5, 1, 19,
         19, 0, 0},
        {"a lead day beside the legacy list",
         [](UserDefaults& d) {
             // With both keys present the single lead day wins, and the 0 in the old list is
             // ignored.
             d.setInt(reminders::ReminderSettings::leadDayKey, 7);
             d.setString(reminders::ReminderSettings::legacyLeadDaysKey, QStringLiteral("0"));
         },
         7, 7, 19, 19, 0, 0},
        {"hour 7", [](UserDefaults& d) { d.setInt(notificationKey("dailyHour"), 7); }, 1, 1, 19, 19, 0, 0},
        {"hour 21", [](UserDefaults& d) { d.setInt(notificationKey("dailyHour"), 21); }, 1, 1, 19, 19, 0, 0},
        {"hour as text", [](UserDefaults& d) { d.setString(notificationKey("dailyHour"), QStringLiteral("9")); }, 1, 1, 19,
         19, 0, 0},
        {"hour 8", [](UserDefaults& d) { d.setInt(notificationKey("dailyHour"), 8); }, 1, 1, 8, 8, 0, 0},
        {"payday 40", [](UserDefaults& d) { d.setInt(notificationKey("paydayDay"), 40); }, 1, 1, 19, 19, 40, 31},
        {"payday -1", [](UserDefaults& d) { d.setInt(notificationKey("paydayDay"), -1); }, 1, 1, 19, 19, -1, 0},
    };
    for (const Case& c : cases) {
        PrefsFile f;
        c.store(f.defaults);
        // Has to come before the reloads below, which overwrite the raw values this checks.
        const reminders::ReminderPreferences read = reminders::ReminderPreferences::read(f.defaults);
        EXPECT_EQ(read.reminders.leadDay, c.readLead) << c.what;
        EXPECT_EQ(read.notifications.dailyHour, c.readHour) << c.what;
        EXPECT_EQ(read.notifications.paydayDay, c.readPayday) << c.what;
        // Reading must not store the default of a flag that was missing.
        EXPECT_FALSE(f.defaults.contains(reminders::ReminderSettings::enabledKey)) << c.what;

        EXPECT_EQ(reminders::ReminderSettings::reload(f.defaults).leadDay, c.reloadLead) << c.what;
        const reminders::NotificationPrefs reloaded = reminders::NotificationPrefs::reload(f.defaults);
        EXPECT_EQ(reloaded.dailyHour, c.reloadHour) << c.what;
        EXPECT_EQ(reloaded.paydayDay, c.reloadPayday) << c.what;
        // Written back: the next read sees the repaired values.
        EXPECT_EQ(reminders::ReminderPreferences::read(f.defaults), (reminders::ReminderPreferences{{false, c.reloadLead}, reloaded})) << c.what;
        // The lead day now has its own key even where only the old list was stored, so that list
        // is no longer consulted.
        EXPECT_EQ(f.defaults.intValue(reminders::ReminderSettings::leadDayKey), c.reloadLead) << c.what;
    }
}

// A flag that is not a Boolean reads as its default; written values read back with their types.
TEST(ReminderPreferences, FlagsKeepTheirTypes)
{
    PrefsFile f;
    // Both values are chosen so that a lenient conversion would show: 1 taken as true and "false"
    // taken as false would each be the opposite of the default.
    f.defaults.setInt(notificationKey("hideAmounts"), 1);
    f.defaults.setString(notificationKey("recaps"), QStringLiteral("false"));
    EXPECT_FALSE(reminders::NotificationPrefs::read(f.defaults).hideAmounts);
    EXPECT_TRUE(reminders::NotificationPrefs::read(f.defaults).recaps);

    reminders::NotificationPrefs p;
    p.hideAmounts = true;
    p.recaps = false;
    p.dailyHour = 8;
    p.paydayDay = 25;
    p.write(f.defaults);
    EXPECT_EQ(f.defaults.boolValue(notificationKey("hideAmounts")), true);
    // A second instance on the same path shows that the values reached the file and not just
    // memory.
    UserDefaults reopened(f.defaults.filePath());
    EXPECT_EQ(reminders::NotificationPrefs::read(reopened), p);
}

TEST(ReminderPreferences, KeysThatAffectTheReminders)
{
    // The notifications prefix alone doesn't decide: the ledger and the first-seen day share it,
    // yet writing them must not count as a changed preference.
    const struct {
        const char* key;
        bool affects;
    } cases[] = {
        {"app.pennrook.reminders.enabled", true},
        {"app.pennrook.reminders.leadDay", true},
        {"app.pennrook.reminders.leadDays", false},  // read only when the lead day is missing
        {"app.pennrook.notifications.hideAmounts", true},
        {"app.pennrook.notifications.paydayDay", true},
        {"app.pennrook.notifications.sentEvents.alice", false},
        {"app.pennrook.notifications.firstSeen.alice", false},
        {"app.pennrook.language", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reminders::ReminderPreferences::affectsReminders(QString::fromLatin1(c.key)), c.affects) << c.key;
}

}  // namespace reminderPreferencesTest

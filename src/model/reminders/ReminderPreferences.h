#pragma once

#include <QtCore/QString>

#include <array>

namespace pennrook::platform {
class UserDefaults;
}

namespace pennrook::model::reminders {

// The user's choices about local reminders and notifications. They belong to this computer, not
// to the synced document, so every account signed in here shares them. Each field has its own key
// in the preferences suite; a write puts every key back whether or not it changed, so the suite's
// own signal tells observers only of real changes.

// Whether due-date reminders are wanted and how many days ahead of a due day they fire.
struct ReminderSettings {
    bool isEnabled = false;
    qint64 leadDay = 1;  // 0 = on the due day; the settings offer leadDayChoices

    static constexpr std::array<qint64, 4> leadDayChoices{0, 1, 3, 7};

    static inline const QString enabledKey = QStringLiteral("app.pennrook.reminders.enabled");
    static inline const QString leadDayKey = QStringLiteral("app.pennrook.reminders.leadDay");
    // Read-only: a comma-separated list of day counts kept by older versions.
    static inline const QString legacyLeadDaysKey = QStringLiteral("app.pennrook.reminders.leadDays");

    // The values as stored, writing nothing: a stored lead day is taken unchecked; without one the
    // smallest day count of the legacy list stands in (1 when it has none).
    static ReminderSettings read(const platform::UserDefaults& defaults);
    // Reads again, repairs a lead day outside the choices (or not a whole number) to 1, and writes
    // both keys back.
    static ReminderSettings reload(platform::UserDefaults& defaults);
    void write(platform::UserDefaults& defaults) const;

    bool operator==(const ReminderSettings&) const = default;
};

// The switches and numbers the reminder builders read.
struct NotificationPrefs {
    bool confirmPaid = true;       // payment check on the due day
    bool statementClosing = true;  // the day before a statement closes
    bool limitAndBudget = true;    // budget and card-limit warnings
    bool dailyReminder = true;     // the daily entry reminder and the first-days notes
    qint64 dailyHour = 19;         // one of dailyHourChoices
    bool recaps = true;            // weekly and monthly recaps
    bool milestones = true;        // installments paid off, goals reached
    bool hideAmounts = false;      // "•••••" instead of money in notification texts
    qint64 paydayDay = 0;          // day of the month; 0 = no payday note

    static constexpr std::array<qint64, 13> dailyHourChoices{8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    static inline const QString keyPrefix = QStringLiteral("app.pennrook.notifications.");

    // The values as stored, writing nothing: the daily hour is repaired to 19 when it is no whole
    // number among the choices; the payday is taken unchecked.
    static NotificationPrefs read(const platform::UserDefaults& defaults);
    // Reads again with the same repair, clamps the payday to 0...31, and writes all nine keys back.
    static NotificationPrefs reload(platform::UserDefaults& defaults);
    void write(platform::UserDefaults& defaults) const;

    // The Boolean under the prefix and `name`, or `fallback` when the key holds nothing or no
    // Boolean.
    static bool storedFlag(const platform::UserDefaults& defaults, const QString& name, bool fallback);

    bool operator==(const NotificationPrefs&) const = default;
};

// Both sets, as one rebuild of the reminders reads them.
struct ReminderPreferences {
    ReminderSettings reminders;
    NotificationPrefs notifications;

    static ReminderPreferences read(const platform::UserDefaults& defaults)
    {
        return {ReminderSettings::read(defaults), NotificationPrefs::read(defaults)};
    }
    // Whether the key holds one of these preferences, so that a change of it asks for a rebuild.
    static bool affectsReminders(const QString& key);
    bool operator==(const ReminderPreferences&) const = default;
};

}  // namespace pennrook::model::reminders

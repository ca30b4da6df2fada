#pragma once

#include "interface/AreaContext.h"
#include "model/reminders/ReminderPreferences.h"
#include "model/calendar/UpcomingItem.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKit.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>

namespace pennrook::settings {

class AccountInbox;
class NotificationCentre;
class SettingsLinkButton;

// The Notifications page of the settings window: the account's inbox and the dues of the coming
// week, the administrator's console-alerts switch, and the reminder preferences (reminders with
// their lead day and a test, bills and cards, habits, privacy). Every change of a preference is
// written at once and then asks for a rebuild of the reminders. The page keeps view state only.
class NotificationSettings : public SettingsPage {
    Q_OBJECT
public:
    NotificationSettings(app::AreaContext& app, platform::UserDefaults& defaults, NotificationCentre& centre,
                         QWidget* parent = nullptr);

    // The dues shown: those of the document with fewer than eight days left (overdue included).
    static QList<model::calendar::UpcomingItem> dueSoonItems(const app::DocumentView* document);
    static QString leadDayLabel(qint64 days);
    static QString hourLabel(qint64 hour);

    AccountInbox* inbox() const { return m_inbox; }
    bool permissionDenied() const { return m_permissionDenied; }
    bool testSent() const { return m_testSent; }
    bool adminAlerts() const;

    // What the switches, pickers and buttons do.
    void setRemindersEnabled(bool on);
    void setAdminAlerts(bool on);
    void requestAdminAlerts();
    void sendTest();
    // Rereads the permission (when the page comes on screen).
    void checkPermissionStatus();

Q_SIGNALS:
    // A permission question or a test request has been answered (tests wait on it).
    void answered();

protected:
    void showEvent(QShowEvent* event) override;

private:
    static QCoro::Task<> changeRemindersEnabled(QPointer<NotificationSettings> page, bool on);
    static QCoro::Task<> askAdminAlerts(QPointer<NotificationSettings> page);
    static QCoro::Task<> runTest(QPointer<NotificationSettings> page);
    static QCoro::Task<> checkPermission(QPointer<NotificationSettings> page);
    static QCoro::Task<> reschedule(QPointer<NotificationSettings> page);
    void build();
    void refresh();
    void refreshDue();
    void settingChanged();
    void writePrefs(const std::function<void(model::reminders::NotificationPrefs&)>& change);
    SettingsToggleRow* prefToggle(SettingsBlock* block, const char* name, const char16_t* title,
                                  const char16_t* subtitle, bool model::reminders::NotificationPrefs::*field);

    app::AreaContext& m_app;
    platform::UserDefaults& m_defaults;
    NotificationCentre& m_centre;
    model::reminders::ReminderSettings m_reminders;
    model::reminders::NotificationPrefs m_prefs;
    bool m_permissionDenied = false;
    bool m_testSent = false;
    bool m_shownOnce = false;
    std::optional<QString> m_inboxKey;

    AccountInbox* m_inbox = nullptr;
    SettingsBlock* m_adminBlock = nullptr;
    SettingsToggleRow* m_adminRow = nullptr;
    SettingsHint* m_adminWarning = nullptr;
    QList<QWidget*> m_reminderBlocks;
    SettingsToggleRow* m_remindersRow = nullptr;
    SettingsPickerRow* m_leadDayRow = nullptr;
    SettingsRow* m_testRow = nullptr;
    QWidget* m_deniedFooter = nullptr;
    SettingsHint* m_separateHint = nullptr;
    SettingsToggleRow* m_dailyRow = nullptr;
    SettingsPickerRow* m_hourRow = nullptr;
};

}  // namespace pennrook::settings

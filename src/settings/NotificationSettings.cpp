/*
 * Shows the notification settings and carries out their changes: the account inbox, the
 * administrators' alerts and the reminder preferences. Settings are copied from the defaults into
 * m_reminders and m_prefs; a change to them is written back, after which settingChanged() redraws
 * the page and has the reminders rescheduled. Handlers change members first and then call
 * refresh(), which brings the widgets into line. Questions to the notification centre run as
 * coroutines that hold the page by QPointer and stop when it was deleted while they waited.
 */
#include "settings/NotificationSettings.h"

#include "currency/FxContext.h"
#include "interface/AppEvents.h"
#include "interface/DocumentView.h"
#include "interface/SessionState.h"
#include "interface/WindowNavigation.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "model/document/AppData.h"
#include "model/reminders/UpcomingDues.h"
#include "settings/AccountInbox.h"
#include "settings/NotificationCentre.h"
#include "settings/SettingsLinkButton.h"
#include "ui/Accent.h"
#include "ui/controls/KitButton.h"
#include "ui/entry/EntryRows.h"
#include "ui/tokens/Settings.h"

#include <QtWidgets/QHBoxLayout>

namespace pennrook::settings {

namespace T = ui::DesignTokens;

namespace {

// The administrator's choice, read by the presentation of console alerts as well.
const QString kAdminAlertsEnabledKey = QStringLiteral("mac.adminAlertsEnabled");

// "Reminders on this computer are separate…" under the block, or the refusal with its button.
SettingsHint* notificationHint(const char16_t* key, const ui::AdaptiveColor& color)
{
    return new SettingsHint(locale::localize(key), color);
}

}  // namespace

NotificationSettings::NotificationSettings(app::AreaContext& app, platform::UserDefaults& defaults,
                                           NotificationCentre& centre, QWidget* parent)
    : SettingsPage(locale::localize(u"nav.notifications"), parent),
      m_app(app),
      m_defaults(defaults),
      m_centre(centre),
      m_reminders(model::reminders::ReminderSettings::read(defaults)),
      m_prefs(model::reminders::NotificationPrefs::read(defaults))
{
    setObjectName(QStringLiteral("notificationSettings"));
    // The order matters: build() takes its first values from m_reminders and m_prefs, and the two
    // refresh calls dereference the widgets it creates.
    build();
    refresh();
    refreshDue();

    // The document may be missing at first or be replaced later, so every store change connects
    // the current one. The unique connection keeps refreshDue() from running twice per signal when
    // the document is still the same; Qt can check this because the slot is a member function, not
    // a lambda. Without a document, refreshDue() hands the inbox an empty list.
    connect(&m_app.events(), &app::AppEvents::storeChanged, this, [this] {
        if (m_app.document())
            connect(m_app.document(), &app::DocumentView::stateChanged, this, &NotificationSettings::refreshDue,
                    Qt::UniqueConnection);
        refreshDue();
    });
    if (m_app.document())
        connect(m_app.document(), &app::DocumentView::stateChanged, this, &NotificationSettings::refreshDue);
    // The inbox belongs to the account: a sign-in, sign-out or switch loads it again.
    connect(&m_app.events(), &app::AppEvents::accountChanged, this, [this] {
        const auto account = m_app.session().signedInAccount();
        const std::optional<QString> key = account ? account->email : std::nullopt;
        // Before the first showing there is nothing to reload, as showEvent() does the first load.
        // An equal key means the same account, or signed out both times, and the loaded inbox
        // stays.
        if (!m_shownOnce || key == m_inboxKey) return;
        m_inboxKey = key;
        m_inbox->loadInbox();
    });
    connect(&m_app.events(), &app::AppEvents::isDemoChanged, this, &NotificationSettings::refresh);
}

QList<model::calendar::UpcomingItem> NotificationSettings::dueSoonItems(const app::DocumentView* document)
{
    // No document, or one whose state is not loaded yet, gives an empty list.
    if (!document || !document->state()) return {};
    QList<model::calendar::UpcomingItem> soon;
    // Keeps what is due within a week: 7 days left stays, 8 is dropped. There is no lower limit,
    // so an item with a negative count would be kept too.
    for (auto& item : model::reminders::upcomingItems(*document->state(), currency::FxContext::shared().rates(), document->dayClock()))
        if (item.daysLeft < 8) soon.append(std::move(item));
    return soon;
}

QString NotificationSettings::leadDayLabel(qint64 days)
{
    if (days == 0) return locale::localize(u"notifications.leadDayOfDue");
    return locale::localize(u"notifications.leadDaysBefore", {{u"days", qint64(days)}});
}

QString NotificationSettings::hourLabel(qint64 hour)
{
    // Indonesian writes the time with a full stop: hour 9 becomes "09.00" there and "09:00"
    // elsewhere. The hour is padded to two digits and not checked for its range.
    const bool indonesian = locale::LanguageStore::shared().language() == locale::AppLanguage::id;
    return QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0')) + QChar(indonesian ? u'.' : u':') + QStringLiteral("00");
}

// Alerts count as switched on until a choice has been stored.
bool NotificationSettings::adminAlerts() const { return m_defaults.boolValue(kAdminAlertsEnabledKey, true); }

// Creates every widget that refresh() later touches, and runs once, from the constructor. What
// depends on the session or the permission is left for refresh() to set.
void NotificationSettings::build()
{
    m_inbox = new AccountInbox(m_app);
    addWidget(m_inbox);

    // ---- Administrators: the console's alerts ----
    m_adminBlock = new SettingsBlock;
    m_adminBlock->setObjectName(QStringLiteral("adminAlertsBlock"));
    m_adminRow = new SettingsToggleRow(locale::localize(u"mac.adminAlerts"), locale::localize(u"mac.adminAlertsHint"),
                                       adminAlerts(), ui::AccentStore::shared().color());
    m_adminRow->setObjectName(QStringLiteral("adminAlertsRow"));
    // Listens to clicked, not toggled: Qt emits clicked for the user's action but not for
    // setChecked(), so refresh() can set the switch without storing anything.
    connect(m_adminRow->toggle(), &QAbstractButton::clicked, this, [this](bool on) { setAdminAlerts(on); });
    m_adminBlock->addRow(m_adminRow);
    const auto& accent = ui::AccentStore::shared().color();
    auto* allow = new SettingsRow({.title = locale::localize(u"mac.allowNotifications"), .color = accent,
                                   .titleColor = accent, .clickable = true});
    allow->setObjectName(QStringLiteral("allowNotificationsRow"));
    connect(allow, &SettingsRow::clicked, this, &NotificationSettings::requestAdminAlerts);
    m_adminBlock->addRow(allow);
    m_adminWarning = notificationHint(u"mac.notificationsPennrookAreOffMac", T::negative());
    m_adminBlock->setFooter(m_adminWarning);
    addWidget(m_adminBlock);

    // ---- Reminders ----
    auto* reminders = new SettingsBlock(locale::localize(u"notifications.remindersGroup"));
    reminders->setObjectName(QStringLiteral("remindersBlock"));
    m_remindersRow = new SettingsToggleRow(locale::localize(u"notifications.enableReminders"),
                                           locale::localize(u"mac.dueDatesBillsCardsStatement"), m_reminders.isEnabled,
                                           accent);
    m_remindersRow->setObjectName(QStringLiteral("remindersRow"));
    // The switch follows the stored value only: turning it on first asks for permission.
    connect(m_remindersRow->toggle(), &QAbstractButton::clicked, this, [this](bool on) {
        // The button has already flipped when clicked arrives, so it is put back first. Turning
        // reminders on passes `on` as true while the switch shows off again; it moves only when
        // settingChanged() refreshes the page, and stays off after a refusal.
        m_remindersRow->toggle()->setChecked(m_reminders.isEnabled);
        setRemindersEnabled(on);
    });
    reminders->addRow(m_remindersRow);
    QList<SettingsOption> leadDays;
    // Each option carries its number of days as the value, which the handler below stores
    // unchanged; 0 means the day itself.
    for (const qint64 days : {7, 3, 1, 0}) leadDays.append({QVariant(days), leadDayLabel(days)});
    m_leadDayRow = new SettingsPickerRow(locale::localize(u"notifications.remindMeLabel"), leadDays,
                                         QVariant(m_reminders.leadDay), accent);
    m_leadDayRow->setObjectName(QStringLiteral("leadDayRow"));
    connect(m_leadDayRow->menu(), &SettingsMenuButton::chosen, this, [this](const QVariant& value) {
        m_reminders.leadDay = value.toLongLong();
        m_reminders.write(m_defaults);
        settingChanged();
    });
    reminders->addRow(m_leadDayRow);
    m_testRow = new SettingsRow({.title = locale::localize(u"notifications.sendTest"), .color = accent,
                                 .titleColor = accent, .clickable = true});
    m_testRow->setObjectName(QStringLiteral("sendTestRow"));
    connect(m_testRow, &SettingsRow::clicked, this, &NotificationSettings::sendTest);
    reminders->addRow(m_testRow);
    // The footer holds two alternatives, the refusal and the hint about a closed application.
    // refresh() shows exactly one of them, depending on m_permissionDenied.
    auto* footer = new QWidget;
    auto* footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(0, 0, 0, 0);
    m_deniedFooter = new QWidget;
    m_deniedFooter->setObjectName(QStringLiteral("permissionDeniedFooter"));
    auto* denied = new QHBoxLayout(m_deniedFooter);
    denied->setContentsMargins(T::spacing::s, 0, T::spacing::s, 0);
    denied->setSpacing(T::spacing::ml);
    denied->addWidget(new ui::ThemedLabel(locale::localize(u"mac.notificationsPennrookAreOffMac"), 13,
                                          ui::FontWeight::regular, T::negative(), ui::TextLines::wrapped),
                      1);
    // The desktop has no settings pane to open for one application; the hint says what is missing.
    footerColumn->addWidget(m_deniedFooter);
    // Reminders arrive while the application is closed only through the agent beside it.
    m_separateHint = notificationHint(m_centre.remindersWhileClosed() ? u"mac.remindersMacAreSeparateFrom"
                                                                      : u"mac.remindersClosedNeedAgent",
                                      T::inkSecondary());
    m_separateHint->setObjectName(QStringLiteral("remindersWhileClosedHint"));
    footerColumn->addWidget(m_separateHint);
    reminders->setFooter(footer);
    addWidget(reminders);
    // refresh() disables the blocks of this list together in demonstration mode, so a new block of
    // reminder settings has to be appended as well.
    m_reminderBlocks.append(reminders);

    // ---- Bills and cards ----
    auto* bills = new SettingsBlock(locale::localize(u"notifications.billsCardsSection"));
    bills->setObjectName(QStringLiteral("billsCardsBlock"));
    prefToggle(bills, "confirmPaid", u"notifications.prefConfirmPaid", u"notifications.prefConfirmPaidHint",
               &model::reminders::NotificationPrefs::confirmPaid);
    prefToggle(bills, "statementClosing", u"notifications.prefStatement", u"notifications.prefStatementHint",
               &model::reminders::NotificationPrefs::statementClosing);
    prefToggle(bills, "limitAndBudget", u"notifications.prefLimitBudget", u"notifications.prefLimitBudgetHint",
               &model::reminders::NotificationPrefs::limitAndBudget);
    addWidget(bills);
    m_reminderBlocks.append(bills);

    // ---- Habits ----
    auto* habits = new SettingsBlock(locale::localize(u"notifications.habitsSection"));
    habits->setObjectName(QStringLiteral("habitsBlock"));
    // The row is kept because refresh() sets its switch and shows the hour row only while the
    // daily reminder is on.
    m_dailyRow = prefToggle(habits, "dailyReminder", u"notifications.prefDaily", u"notifications.prefDailyHint",
                            &model::reminders::NotificationPrefs::dailyReminder);
    QList<SettingsOption> hours;
    for (const qint64 hour : model::reminders::NotificationPrefs::dailyHourChoices) hours.append({QVariant(hour), hourLabel(hour)});
    m_hourRow = new SettingsPickerRow(locale::localize(u"notifications.prefDailyTime"), hours, QVariant(m_prefs.dailyHour),
                                      accent);
    m_hourRow->setObjectName(QStringLiteral("dailyHourRow"));
    connect(m_hourRow->menu(), &SettingsMenuButton::chosen, this, [this](const QVariant& value) {
        // Capturing by reference is fine here, because writePrefs() calls the change before it
        // returns.
        writePrefs([&](model::reminders::NotificationPrefs& p) { p.dailyHour = value.toLongLong(); });
    });
    habits->addRow(m_hourRow);
    prefToggle(habits, "recaps", u"notifications.prefRecaps", u"notifications.prefRecapsHint",
               &model::reminders::NotificationPrefs::recaps);
    prefToggle(habits, "milestones", u"notifications.prefMilestones", u"notifications.prefMilestonesHint",
               &model::reminders::NotificationPrefs::milestones);
    // The value 0 stands for no payday, so the real days 1 to 31 follow it, which makes 32
    // options.
    QList<SettingsOption> paydays{{QVariant(qint64(0)), locale::localize(u"notifications.paydayOff")}};
    for (qint64 day = 1; day <= 31; ++day)
        paydays.append({QVariant(day), locale::localize(u"notifications.paydayDay", {{u"day", QString::number(day)}})});
    auto* payday = new SettingsPickerRow(locale::localize(u"notifications.prefPayday"), paydays,
                                         QVariant(m_prefs.paydayDay), accent);
    payday->setObjectName(QStringLiteral("paydayRow"));
    connect(payday->menu(), &SettingsMenuButton::chosen, this, [this](const QVariant& value) {
        writePrefs([&](model::reminders::NotificationPrefs& p) { p.paydayDay = value.toLongLong(); });
    });
    habits->addRow(payday);
    addWidget(habits);
    m_reminderBlocks.append(habits);

    // ---- Privacy ----
    auto* privacy = new SettingsBlock(locale::localize(u"notifications.privacySection"));
    privacy->setObjectName(QStringLiteral("privacyBlock"));
    prefToggle(privacy, "hideAmounts", u"notifications.prefHideAmounts", u"notifications.prefHideAmountsHint",
               &model::reminders::NotificationPrefs::hideAmounts);
    privacy->setFooter(notificationHint(u"notifications.quietHoursNote", T::inkSecondary()));
    addWidget(privacy);
    m_reminderBlocks.append(privacy);
}

// One function serves all the yes-or-no preferences: `field` points to the member that the row
// shows and changes. The handler applies it to the preferences that writePrefs() has just read,
// not to those known when the row was made. `name` only forms the object name, as in
// "pref.recaps".
SettingsToggleRow* NotificationSettings::prefToggle(SettingsBlock* block, const char* name, const char16_t* title,
                                                    const char16_t* subtitle, bool model::reminders::NotificationPrefs::*field)
{
    auto* row = new SettingsToggleRow(locale::localize(title), locale::localize(subtitle), m_prefs.*field,
                                      ui::AccentStore::shared().color());
    row->setObjectName(QStringLiteral("pref.") + QLatin1String(name));
    connect(row->toggle(), &QAbstractButton::clicked, this,
            [this, field](bool on) { writePrefs([&](model::reminders::NotificationPrefs& p) { p.*field = on; }); });
    block->addRow(row);
    return row;
}

// Reads, changes and writes back in one go, then announces the change. If another window has
// stored recaps as off while this page still holds them as on, switching milestones here keeps
// recaps off.
void NotificationSettings::writePrefs(const std::function<void(model::reminders::NotificationPrefs&)>& change)
{
    // Read afresh: another window may have changed another preference meanwhile.
    m_prefs = model::reminders::NotificationPrefs::read(m_defaults);
    change(m_prefs);
    m_prefs.write(m_defaults);
    settingChanged();
}

// Common end of every change to the reminder settings. Clearing m_testSent opens the test row
// again, so the new settings can be tried. The page is refreshed first, since rescheduling may
// have to wait for the notification centre.
void NotificationSettings::settingChanged()
{
    m_testSent = false;
    refresh();
    reschedule(QPointer<NotificationSettings>(this));
}

// `page` must be valid on entry; it is checked again only after the wait. The caller drops the
// returned task, which is allowed: a QCoro task starts at once and runs on to its end without its
// handle.
QCoro::Task<> NotificationSettings::reschedule(QPointer<NotificationSettings> page)
{
    // Lets the desktop ask its question once, when it has one; the answer is the scheduler's concern.
    if (page->m_reminders.isEnabled) {
        // The reference is taken while the page surely exists, so the call itself no longer
        // depends on the page.
        NotificationCentre& centre = page->m_centre;
        co_await centre.requestPermission();
        if (!page) co_return;
    }
    // Also reached with reminders switched off, then without any wait, so that turning them off is
    // passed on too.
    page->m_app.navigation().rescheduleReminders();
}

// Sets the widgets from the members and the session and stores nothing, so it may be called at any
// time after build(), and repeatedly.
void NotificationSettings::refresh()
{
    const auto account = m_app.session().signedInAccount();
    // An account that does not say whether it is an administrator's counts as not being one, and
    // the block stays hidden.
    m_adminBlock->setVisible(account && account->isAdmin.value_or(false));
    m_adminBlock->setEnabled(!m_app.session().isDemo());
    m_adminRow->toggle()->setChecked(adminAlerts());
    // The same flag drives the reminders' refusal text below, so both notices appear and vanish
    // together.
    m_adminWarning->setVisible(m_permissionDenied);

    for (QWidget* block : m_reminderBlocks) block->setEnabled(!m_app.session().isDemo());
    m_remindersRow->toggle()->setChecked(m_reminders.isEnabled);
    m_leadDayRow->setVisible(m_reminders.isEnabled);
    m_testRow->setVisible(m_reminders.isEnabled);
    // After a test the row stays disabled, with its text changed, until settingChanged() clears
    // the flag.
    m_testRow->setEnabled(!m_testSent);
    m_testRow->titleLabel()->setText(locale::localize(m_testSent ? u"notifications.testSent" : u"notifications.sendTest"));
    m_testRow->titleLabel()->setColor(m_testSent ? T::inkSecondary() : ui::AccentStore::shared().color());
    m_deniedFooter->setVisible(m_permissionDenied);
    m_separateHint->setVisible(!m_permissionDenied);
    m_dailyRow->toggle()->setChecked(m_prefs.dailyReminder);
    // Only hidden: the chosen hour stays stored and is there again when the daily reminder is
    // switched back on.
    m_hourRow->setVisible(m_prefs.dailyReminder);
}

void NotificationSettings::refreshDue() { m_inbox->setDueItems(dueSoonItems(m_app.document())); }

void NotificationSettings::showEvent(QShowEvent* event)
{
    SettingsPage::showEvent(event);
    // The permission check and the inbox wait for the first showing, so a page that is built but
    // never opened asks for neither. Hiding and showing it again does not repeat them.
    if (m_shownOnce) return;
    m_shownOnce = true;
    checkPermissionStatus();
    const auto account = m_app.session().signedInAccount();
    // Remembered before loading, so that the accountChanged handler can tell a real switch from a
    // repeated signal.
    m_inboxKey = account ? account->email : std::nullopt;
    m_inbox->loadInbox();
}

void NotificationSettings::checkPermissionStatus() { checkPermission(QPointer<NotificationSettings>(this)); }

QCoro::Task<> NotificationSettings::checkPermission(QPointer<NotificationSettings> page)
{
    NotificationCentre& centre = page->m_centre;
    const bool denied = co_await centre.isDenied();
    if (!page) co_return;
    // A missing server is reported only while reminders are on. The setting is read after the
    // wait, so a change made meanwhile counts.
    page->m_permissionDenied = page->m_reminders.isEnabled && denied;
    page->refresh();
    // Emitted after the refresh, so listeners find the page in its final state. The page is not
    // used again after it, here or in the other coroutines.
    Q_EMIT page->answered();
}

void NotificationSettings::setRemindersEnabled(bool on)
{
    // In demonstration mode nothing is stored; the click handler has already put the switch back.
    if (m_app.session().isDemo()) return;
    changeRemindersEnabled(QPointer<NotificationSettings>(this), on);
}

QCoro::Task<> NotificationSettings::changeRemindersEnabled(QPointer<NotificationSettings> page, bool on)
{
    // Only turning on needs permission. A refusal shows the notice and leaves both the stored
    // value and m_reminders as they were.
    if (on) {
        NotificationCentre& centre = page->m_centre;
        const bool allowed = co_await centre.requestPermission();
        if (!page) co_return;
        if (!allowed) {
            page->m_permissionDenied = true;
            page->refresh();
            Q_EMIT page->answered();
            co_return;
        }
    }
    // Reached when permission was given, and also when reminders are turned off, where the notice
    // no longer matters.
    page->m_permissionDenied = false;
    // Read again because the settings may have changed during the wait; only isEnabled is
    // replaced, so a lead day chosen meanwhile survives.
    page->m_reminders = model::reminders::ReminderSettings::read(page->m_defaults);
    page->m_reminders.isEnabled = on;
    page->m_reminders.write(page->m_defaults);
    page->settingChanged();
    Q_EMIT page->answered();
}

void NotificationSettings::setAdminAlerts(bool on)
{
    // No push service reaches this desktop: the key only decides whether console alerts are shown.
    m_defaults.setBool(kAdminAlertsEnabledKey, on);
    refresh();
}

void NotificationSettings::requestAdminAlerts() { askAdminAlerts(QPointer<NotificationSettings>(this)); }

QCoro::Task<> NotificationSettings::askAdminAlerts(QPointer<NotificationSettings> page)
{
    NotificationCentre& centre = page->m_centre;
    const bool allowed = co_await centre.requestPermission();
    if (!page) co_return;
    // Unlike checkPermission(), this shows a refusal even with reminders off, because the
    // administrator asked for alerts explicitly.
    page->m_permissionDenied = !allowed;
    // Permission given also switches the alerts on; a refusal leaves the stored choice alone, and
    // the refresh below then brings up the warning.
    if (allowed) page->setAdminAlerts(true);
    page->refresh();
    Q_EMIT page->answered();
}

void NotificationSettings::sendTest()
{
    if (m_testSent) return;
    runTest(QPointer<NotificationSettings>(this));
}

QCoro::Task<> NotificationSettings::runTest(QPointer<NotificationSettings> page)
{
    NotificationCentre& centre = page->m_centre;
    co_await centre.sendTest();
    if (!page) co_return;
    // sendTest() reports no outcome, so the flag says that the test was handed on, not that it has
    // appeared.
    page->m_testSent = true;
    page->refresh();
    Q_EMIT page->answered();
}

}  // namespace pennrook::settings

#include "moc_NotificationSettings.cpp"

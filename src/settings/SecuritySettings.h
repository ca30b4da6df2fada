#pragma once

#include "interface/AppLockControl.h"
#include "interface/AppEvents.h"
#include "interface/SessionState.h"
#include "interface/CardDetailsKeeper.h"
#include "platform/UserDefaults.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace pennrook::ui {
class EntryHint;
class EntryToggleRow;
class KitButton;
class ThemedLabel;
}  // namespace pennrook::ui

namespace pennrook::settings {

// The Security page of the settings window: the app lock's switch (which asks the computer's owner
// either way and flips only once that succeeded), "lock now" while the lock is on, the lock's hint
// and last failure, and the card-details switch, whose turning off deletes every stored detail.
// Demonstration mode disables all of it.
class SecuritySettings : public QWidget {
    Q_OBJECT
public:
    SecuritySettings(app::SessionState& session, app::AppEvents& events, app::AppLockControl& lock,
                     app::CardDetailsKeeper& details, platform::UserDefaults& defaults, QWidget* parent = nullptr);

    ui::EntryToggleRow* lockRow() const { return m_lockRow; }
    ui::KitButton* lockNowButton() const { return m_lockNow; }
    ui::EntryToggleRow* detailsRow() const { return m_detailsRow; }
    // The lock's last failure as shown under the hint; empty while there is none.
    QString errorText() const;
    bool isChanging() const { return m_changing; }

    // The switches' actions, as a click runs them.
    void requestLockEnabled(bool on);
    void setDetailsEnabled(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QCoro::Task<> changeLock(QPointer<SecuritySettings> page, bool on);
    void refresh();
    void retranslate();

    app::SessionState& m_session;
    app::AppLockControl& m_lock;
    app::CardDetailsKeeper& m_details;
    platform::UserDefaults& m_defaults;
    ui::ThemedLabel* m_title;
    ui::EntryToggleRow* m_lockRow;
    ui::KitButton* m_lockNow;
    ui::EntryHint* m_lockHint;
    ui::ThemedLabel* m_error;
    ui::EntryToggleRow* m_detailsRow;
    ui::EntryHint* m_detailsHint;
    bool m_changing = false;
};

}  // namespace pennrook::settings

#pragma once

#include "interface/AppLockControl.h"
#include "interface/SignIn.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace pennrook::ui {
class KitButton;
class PNCapsuleButton;
class ThemedLabel;
}  // namespace pennrook::ui

namespace pennrook::features {

class ProgressSpinner;

// What fills a window while the app is locked: the lock symbol, the title, Unlock (which asks the
// computer's owner), the last failure, and a way to sign out instead. Coming on screen asks at once,
// so the system's prompt appears without a click; Unlock asks again after a failure.
class LockScreen : public QWidget {
    Q_OBJECT
public:
    LockScreen(app::SignIn& signIn, app::AppLockControl& lock, QWidget* parent = nullptr);

    ui::PNCapsuleButton* unlockButton() const { return m_unlock; }
    ui::KitButton* signOutButton() const { return m_signOut; }
    // The error line as shown; empty while there is none.
    QString errorText() const;

    void unlock();
    // Ends the session here and on the server; the account binding then opens the lock.
    void signOut();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static QCoro::Task<> unlockIn(QPointer<app::AppLockControl> lock);
    void refresh();
    void retranslate();

    app::SignIn& m_signIn;
    app::AppLockControl& m_lock;
    QWidget* m_symbol;
    ui::ThemedLabel* m_title;
    ui::PNCapsuleButton* m_unlock;
    ProgressSpinner* m_progress;
    ui::ThemedLabel* m_error;
    ui::KitButton* m_signOut;
};

}  // namespace pennrook::features

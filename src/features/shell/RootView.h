#pragma once

#include "interface/AreaContext.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QWidget>

#include <functional>

class QStackedLayout;

namespace pennrook::app {
class AppEvents;
class SessionControl;
}  // namespace pennrook::app

namespace pennrook::features {

class LockScreen;
class MainWindow;

// The content of the main window: the progress screen while the session is checked, the lock view
// while the app is locked, the main window once the account's store exists, or the sign-in view. It
// forwards account changes, the application becoming active and the widget's add-expense request
// to the model, and says over whichever screen is up why a reminder's "Mark as Paid" could not be
// done.
class RootView : public QWidget {
    Q_OBJECT
public:
    enum class Screen { progress, lock, main, login };
    Q_ENUM(Screen)

    RootView(app::AreaContext& context, std::function<void()> openSettings, QWidget* parent = nullptr);

    Screen screen() const { return m_screen; }
    MainWindow* mainWindow() const;
    LockScreen* lockScreen() const;
    // The sign-in screen (the login area's view) while it is shown.
    QWidget* loginView() const;
    // The message about a reminder's action that could not be done, while it is shown.
    QMessageBox* reminderNotice() const { return m_reminderNotice; }

    // The start-up task, once per process: lock when enabled, check the session, bind.
    static QCoro::Task<> startUp(QPointer<RootView> root);
    // The widget's add-expense control asked for the form.
    void widgetAddExpense();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void choose();
    void becameActive();
    void showReminderNotice();
    static QCoro::Task<> refreshOnActivation(QPointer<app::AppEvents> alive, app::SessionControl& session);

    app::AreaContext& m_context;
    std::function<void()> m_openSettings;
    QStackedLayout* m_stack;
    QWidget* m_progress;
    QPointer<LockScreen> m_lock;
    QPointer<MainWindow> m_main;
    QPointer<QWidget> m_login;
    // Where the keys were in the main window when the lock covered it.
    QPointer<QWidget> m_mainKeys;
    QPointer<QMessageBox> m_reminderNotice;
    Screen m_screen = Screen::progress;
    bool m_appeared = false;
};

}  // namespace pennrook::features

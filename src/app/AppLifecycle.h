#pragma once

#include "app/AppModel.h"
#include "app/SecureCardPasteboard.h"
#include "platform/IntentsBus.h"
#include "platform/SessionLockMonitor.h"

#include <QtCore/QList>
#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QPointer>

namespace pennrook::app {

// The application's side of the desktop session: it locks the app when the computer is about to
// sleep, the session is locked or left, or the screen saver starts (each heard only from the
// service that owns it, see SessionLockMonitor); opens the add-expense form when the widget asks on
// the application's bus service; and tidies up when the application ends.
//
// The lock runs synchronously inside the monitor's signal, so the computer is let go to sleep only
// after the app has locked and closed what was open. GUI thread only.
class AppLifecycle : public QObject {
    Q_OBJECT
public:
    AppLifecycle(platform::SessionLockMonitor& monitor, SecureCardPasteboard& pasteboard, QObject* parent = nullptr);

    // The running model (none: lock requests and add-expense requests do nothing).
    void setModel(AppModel* model) { m_model = model; }
    // Listens for add-expense requests on the application's bus service.
    void listenForAddExpense(platform::IntentsBus& intents);

    // Starts listening for the session's lock requests (once).
    void finishLaunching();
    // Clears copied card details and stops listening.
    void willQuit();

private:
    void lockRequested();

    platform::SessionLockMonitor& m_monitor;
    SecureCardPasteboard& m_pasteboard;
    QPointer<AppModel> m_model;
    QList<QMetaObject::Connection> m_lockObservers;
};

}  // namespace pennrook::app

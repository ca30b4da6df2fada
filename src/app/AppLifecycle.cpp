/*
 * Connects the session monitor's lock requests and the bus's add-expense requests to the model,
 * checking at each request that there is one.
 */
#include "app/AppLifecycle.h"

namespace pennrook::app {

AppLifecycle::AppLifecycle(platform::SessionLockMonitor& monitor, SecureCardPasteboard& pasteboard, QObject* parent)
    : QObject(parent), m_monitor(monitor), m_pasteboard(pasteboard)
{
}

void AppLifecycle::finishLaunching()
{
    // A kept connection marks that listening has begun, so a second call does nothing. The signal
    // is connected before the monitor starts, so no early request is missed.
    if (!m_lockObservers.isEmpty()) return;
    m_lockObservers.append(connect(&m_monitor, &platform::SessionLockMonitor::lockRequested, this,
                                   &AppLifecycle::lockRequested, Qt::DirectConnection));
    m_monitor.start();
}

void AppLifecycle::listenForAddExpense(platform::IntentsBus& intents)
{
    connect(&intents, &platform::IntentsBus::addExpenseRequested, this, [this] {
        if (m_model) m_model->openPendingAddExpense();
    });
}

void AppLifecycle::lockRequested()
{
    if (m_model) m_model->applyLockState();
}

void AppLifecycle::willQuit()
{
    m_pasteboard.clearIfStillCopied();
    for (const QMetaObject::Connection& observer : m_lockObservers) disconnect(observer);
}

}  // namespace pennrook::app

#include "moc_AppLifecycle.cpp"

/*
 * Passes the session monitor's lock signal and the bus's add-expense request on to the model, and
 * at quit clears the card pasteboard and drops the lock connections.
 */
#include "app/PennrookMacDelegate.h"

namespace pennrook::app {

PennrookMacDelegate::PennrookMacDelegate(platform::SessionLockMonitor& monitor, SecureCardPasteboard& pasteboard,
                                         QObject* parent)
    : QObject(parent), m_monitor(monitor), m_pasteboard(pasteboard)
{
}

void PennrookMacDelegate::applicationDidFinishLaunching()
{
    // A second call would connect again and apply each lock twice.
    if (!m_lockObservers.isEmpty()) return;
    // Connected before the monitor starts, so a lock reported during start already reaches the
    // model.
    m_lockObservers.append(connect(&m_monitor, &platform::SessionLockMonitor::lockRequested, this,
                                   &PennrookMacDelegate::lockRequested, Qt::DirectConnection));
    m_monitor.start();
}

void PennrookMacDelegate::listenForAddExpense(platform::IntentsBus& intents)
{
    connect(&intents, &platform::IntentsBus::addExpenseRequested, this, [this] {
        // Without a model the request is dropped.
        if (m_model) m_model->openPendingAddExpense();
    });
}

void PennrookMacDelegate::lockRequested()
{
    if (m_model) m_model->applyLockState();
}

void PennrookMacDelegate::applicationWillTerminate()
{
    m_pasteboard.clearIfStillCopied();
    for (const QMetaObject::Connection& observer : m_lockObservers) disconnect(observer);
}

}  // namespace pennrook::app

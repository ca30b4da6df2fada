#pragma once

#include "platform/ReminderAgentProtocol.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtDBus/QDBusConnection>

#include <expected>
#include <functional>

namespace pennrook::app {

// The application's side of the reminders agent (platform/ReminderAgentProtocol.h). Every call
// lets the bus start the agent when it does not run (its service file is installed with the agent's
// files); where the bus cannot start it, the `startAgent` hook may start it once, after which the
// call is made again.
class ReminderAgentClient {
public:
    explicit ReminderAgentClient(QDBusConnection bus);

    // Starts the agent by hand; true when a process was started. Tried once per client.
    void setStartAgent(std::function<bool()> start) { m_startAgent = std::move(start); }

    // Replaces the account's pending requests under `prefixes` by `requests`; succeeds once the
    // agent has them on its disk.
    QCoro::Task<std::expected<void, QString>> replace(QString account, QStringList prefixes,
                                                      QList<platform::AgentRequest> requests);
    // Drops every pending request of the account and withdraws what is shown of it ("": everybody).
    // Never starts the agent by hand: one that nothing could start holds nothing (unless this client
    // started one, which is waited for).
    QCoro::Task<std::expected<void, QString>> clear(QString account);

    const QDBusConnection& bus() const { return m_bus; }

private:
    QCoro::Task<std::expected<void, QString>> call(QString method, QVariantList arguments, bool startByHand);

    QDBusConnection m_bus;
    std::function<bool()> m_startAgent;
    bool m_startTried = false;
    bool m_startedByHand = false;
};

}  // namespace pennrook::app

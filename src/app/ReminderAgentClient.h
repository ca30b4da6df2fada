#pragma once

#include "platform/ReminderAgentProtocol.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>

#include <expected>
#include <functional>
#include <optional>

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
    // Never starts the agent by hand. With no agent on the bus and none the bus can start (the
    // first start, before the agent is installed) nothing is shown and there is nothing to clear:
    // that succeeds, and the clear is made before the next hand-over, so an agent started later
    // never shows what its files may still hold. One this client started is waited for.
    QCoro::Task<std::expected<void, QString>> clear(QString account);
    // The account's pending requests, soonest first; none when no agent runs. Never starts the
    // agent by hand.
    QCoro::Task<std::expected<QList<platform::AgentRequest>, QString>> pending(QString account);
    // Drops the account's pending requests of those ids; nothing to do when no agent runs.
    QCoro::Task<std::expected<void, QString>> remove(QString account, QStringList ids);

    // Whether a clear waits for the next hand-over.
    bool clearOwed() const { return m_owedClear.has_value(); }

    const QDBusConnection& bus() const { return m_bus; }

private:
    struct CallFailure {
        QString message;
        bool noAgent = false;  // nothing on the bus answers, and nothing could start the agent
    };
    // The agent's answer.
    QCoro::Task<std::expected<QDBusMessage, CallFailure>> call(QString method, QVariantList arguments, bool startByHand);

    QDBusConnection m_bus;
    std::function<bool()> m_startAgent;
    bool m_startTried = false;
    bool m_startedByHand = false;
    std::optional<QString> m_owedClear;  // the account of a clear no agent took ("": everybody)
};

}  // namespace pennrook::app

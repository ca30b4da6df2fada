#include "app/ReminderAgentClient.h"

#include "platform/AccountGeneration.h"
#include "platform/AsyncSleep.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusError>
#include <QtDBus/QDBusMetaType>
#include <QtDBus/QDBusMessage>

namespace pennrook::app {

namespace {

namespace Bus = platform::ReminderAgentBus;

// How long an agent started by hand has to take its name: ten looks, a fifth of a second apart.
constexpr int kStartLooks = 10;
constexpr std::chrono::milliseconds kStartLookGap{200};
constexpr int kAgentCallTimeoutMs = 15000;

}  // namespace

ReminderAgentClient::ReminderAgentClient(QDBusConnection bus) : m_bus(std::move(bus)) { Bus::registerTypes(); }

QCoro::Task<std::expected<void, QString>> ReminderAgentClient::replace(QString account, QStringList prefixes,
                                                                       QList<platform::AgentRequest> requests)
{
    // A sign-out no agent heard goes first: what an agent keeps from before it is withdrawn before
    // anything new is handed over.
    if (m_owedClear) {
        const QString owed = *m_owedClear;
        QVariantList clearing{owed};
        const auto cleared = co_await call(QStringLiteral("Clear"), std::move(clearing), true);
        if (!cleared) co_return std::unexpected(cleared.error().message);
        if (m_owedClear == owed) m_owedClear.reset();
    }
    QList<QVariantMap> maps;
    maps.reserve(requests.size());
    for (const platform::AgentRequest& request : std::as_const(requests)) maps.append(request.toMap());
    QVariantList arguments{account, prefixes, QVariant::fromValue(maps)};
    const auto replaced = co_await call(QStringLiteral("Replace"), std::move(arguments), true);
    if (!replaced) co_return std::unexpected(replaced.error().message);
    co_return {};
}

QCoro::Task<std::expected<QList<platform::AgentRequest>, QString>> ReminderAgentClient::pending(QString account)
{
    QVariantList arguments{account};
    const auto answered = co_await call(QStringLiteral("Pending"), std::move(arguments), false);
    if (!answered) {
        // No agent holds anything.
        if (answered.error().noAgent) co_return QList<platform::AgentRequest>();
        co_return std::unexpected(answered.error().message);
    }
    QList<platform::AgentRequest> out;
    const QVariant list = answered->arguments().value(0);
    for (const QVariantMap& map : qdbus_cast<QList<QVariantMap>>(list))
        if (auto request = platform::AgentRequest::fromMap(map)) out.append(std::move(*request));
    co_return out;
}

QCoro::Task<std::expected<void, QString>> ReminderAgentClient::remove(QString account, QStringList ids)
{
    QVariantList arguments{account, ids, QStringList()};
    const auto removed = co_await call(QStringLiteral("Remove"), std::move(arguments), false);
    // No agent holds them any more either.
    if (!removed && !removed.error().noAgent) co_return std::unexpected(removed.error().message);
    co_return {};
}

QCoro::Task<std::expected<void, QString>> ReminderAgentClient::clear(QString account)
{
    QVariantList arguments{account};
    const auto cleared = co_await call(QStringLiteral("Clear"), std::move(arguments), false);
    if (cleared) co_return {};
    if (!cleared.error().noAgent) co_return std::unexpected(cleared.error().message);
    // Nothing runs that shows or holds a reminder now; two owed clears of different accounts are
    // one of everybody's.
    m_owedClear = m_owedClear && *m_owedClear != account ? QString() : account;
    co_return {};
}

QCoro::Task<std::expected<QDBusMessage, ReminderAgentClient::CallFailure>> ReminderAgentClient::call(QString method,
                                                                                             QVariantList arguments,
                                                                                             bool startByHand)
{
    if (!m_bus.isConnected()) co_return std::unexpected(CallFailure{QStringLiteral("no session bus")});
    QDBusMessage message = QDBusMessage::createMethodCall(QString::fromLatin1(Bus::kService), QString::fromLatin1(Bus::kPath),
                                                          QString::fromLatin1(Bus::kInterface), method);
    message.setArguments(arguments);
    message.setAutoStartService(true);
    // A hand-over that waits for an agent started by hand goes no further once the account changed:
    // the sign-out's clear has passed it by, and a later try would hand the old account's
    // reminders to the agent again.
    const platform::AccountGenerationGuard generation;
    for (int look = 0;; ++look) {
        if (look > 0 && startByHand && !generation.isCurrent())
            co_return std::unexpected(CallFailure{QStringLiteral("the account changed")});
        QDBusPendingCall pending = m_bus.asyncCall(message, kAgentCallTimeoutMs);
        const QDBusMessage reply = co_await pending;
        if (reply.type() == QDBusMessage::ReplyMessage) co_return reply;
        const bool absent = reply.errorName() == QDBusError::errorString(QDBusError::ServiceUnknown) ||
                            reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner");
        if (!absent) co_return std::unexpected(CallFailure{reply.errorMessage()});
        const CallFailure noAgent{reply.errorMessage(), true};
        // Nothing on the bus could start the agent: start it by hand once, then look again a few times.
        // A clear never starts it, but looks again while one started by hand may still be coming
        // up: it would read its files and show what the clear was to withdraw.
        if (look == 0) {
            if (!startByHand) {
                if (!m_startedByHand) co_return std::unexpected(noAgent);
            } else {
                if (m_startTried || !m_startAgent) co_return std::unexpected(noAgent);
                m_startTried = true;
                if (!m_startAgent()) co_return std::unexpected(noAgent);
                m_startedByHand = true;
            }
        }
        // One started by hand that never took its name is no agent either.
        if (look >= kStartLooks) co_return std::unexpected(noAgent);
        co_await platform::sleepFor(kStartLookGap);
    }
}

}  // namespace pennrook::app

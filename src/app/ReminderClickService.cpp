/*
 * Exports one object on the session bus and turns a remote call of Invoke into the clicked signal.
 * Nothing arrives until publish() has succeeded. The arguments are read while the call is being
 * handled; a coroutine then asks the bus who owns the agent's name, and the signal goes out only
 * if that owner is the caller.
 */
#include "app/ReminderClickService.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QtCore/QPointer>
#include <QtDBus/QDBusMessage>

namespace pennrook::app {

namespace Bus = platform::ReminderAgentBus;

ReminderClickService::ReminderClickService(QDBusConnection bus, QObject* parent) : QObject(parent), m_bus(std::move(bus)) {}

ReminderClickService::~ReminderClickService()
{
    // Only a registration this object made itself is undone.
    if (m_published) m_bus.unregisterObject(QString::fromLatin1(Bus::kAppPath));
}

bool ReminderClickService::publish()
{
    if (m_published) return true;
    if (!m_bus.isConnected()) return false;
    // Of the slots, only those marked Q_SCRIPTABLE are exported, which here means Invoke.
    m_published = m_bus.registerObject(QString::fromLatin1(Bus::kAppPath), this, QDBusConnection::ExportScriptableSlots);
    return m_published;
}

std::optional<ReminderClick> ReminderClickService::readClick(const QString& account, const QString& action,
                                                             const QVariantMap& request)
{
    if (account.isEmpty()) return std::nullopt;
    auto parsed = platform::AgentRequest::fromMap(request);
    if (!parsed) return std::nullopt;
    return ReminderClick{account, action, std::move(*parsed)};
}

void ReminderClickService::Invoke(const QString& account, const QString& action, const QVariantMap& request)
{
    auto click = readClick(account, action, request);
    // message() has meaning only inside a call from the bus, so a direct C++ call ends here.
    if (!click || !calledFromDBus()) return;
    checkSender(message().service(), std::move(click->account), std::move(click->action), std::move(click->request));
}

QCoro::Task<> ReminderClickService::checkSender(QString sender, QString account, QString action,
                                                platform::AgentRequest request)
{
    // The service can be destroyed while the bus is answering, so members must not be touched
    // after the await until this pointer has been checked.
    QPointer<ReminderClickService> self(this);
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    ask << QString::fromLatin1(Bus::kService);
    QDBusPendingCall asking = m_bus.asyncCall(ask, 10000);
    const QDBusMessage owner = co_await asking;
    if (!self) co_return;
    // Both sides are unique connection names such as ":1.42", so they compare directly. An error
    // reply, for instance when nobody owns the name, drops the click.
    if (owner.type() != QDBusMessage::ReplyMessage || owner.arguments().isEmpty() ||
        owner.arguments().constFirst().toString() != sender)
        co_return;
    Q_EMIT clicked(account, action, request);
}

}  // namespace pennrook::app

#include "moc_ReminderClickService.cpp"

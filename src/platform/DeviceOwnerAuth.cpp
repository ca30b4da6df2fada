/*
 * Runs one polkit authorization check at a time over the system bus and turns its answer into an
 * Outcome. authenticate() stores a OneShot in m_pending, sends the call and suspends until either
 * the reply handler or cancel() sets that verdict. m_pending marks the request in flight, and
 * m_cancellationId is the name under which the authority can be told to drop it.
 */
#include "platform/DeviceOwnerAuth.h"

#include <QtCore/QCoreApplication>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusMetaType>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusVariant>

#include <limits>

namespace pennrook::platform {

namespace {

QString authorityService() { return QString::fromLatin1(DeviceOwnerAuth::kAuthorityService); }
QString authorityPath() { return QString::fromLatin1(DeviceOwnerAuth::kAuthorityPath); }
QString authorityInterface() { return QString::fromLatin1(DeviceOwnerAuth::kAuthorityInterface); }

constexpr uint kAllowUserInteraction = 1;

// (bba{ss}): authorized, challenge, details.
DeviceOwnerAuth::Outcome interpret(const QDBusMessage& reply)
{
    using Outcome = DeviceOwnerAuth::Outcome;
    if (reply.type() != QDBusMessage::ReplyMessage) {
        if (reply.errorName() == u"org.freedesktop.PolicyKit1.Error.Cancelled") return Outcome::cancelled;
        // No authority, an authority that does not know our action, or one that will not let us ask:
        // in every case nobody can be asked.
        return Outcome::unavailable;
    }
    // A D-Bus structure arrives as a QDBusArgument still to be unpacked, so an empty reply or a
    // plain value is turned away here, before the extraction below relies on that type.
    if (reply.arguments().isEmpty() || reply.arguments().constFirst().metaType() != QMetaType::fromType<QDBusArgument>())
        return Outcome::unavailable;
    const QDBusArgument result = qvariant_cast<QDBusArgument>(reply.arguments().constFirst());
    bool authorized = false;
    bool challenge = false;
    QMap<QString, QString> details;
    result.beginStructure();
    result >> authorized >> challenge >> details;
    result.endStructure();
    // The order matters: (true, any) is authorized, (false, true) unavailable and (false, false)
    // refused.
    if (authorized) return Outcome::authorized;
    // We allowed interaction, so a challenge left over means no agent could ask the user.
    if (challenge) return Outcome::unavailable;
    return Outcome::refused;
}

}  // namespace

DeviceOwnerAuth::DeviceOwnerAuth(const QDBusConnection& systemBus, QString actionId, QObject* parent)
    : QObject(parent), m_bus(systemBus), m_actionId(std::move(actionId))
{
    // Qt must know this map type before it can marshal the empty details map that authenticate()
    // sends as a QVariant.
    qDBusRegisterMetaType<QMap<QString, QString>>();
}

DeviceOwnerAuth::~DeviceOwnerAuth() { cancel(); }

DeviceOwnerAuth& DeviceOwnerAuth::shared()
{
    static DeviceOwnerAuth* auth = new DeviceOwnerAuth(QDBusConnection::systemBus());
    return *auth;
}

QCoro::Task<DeviceOwnerAuth::Outcome> DeviceOwnerAuth::authenticate()
{
    // Nothing suspends between this check and the assignment of m_pending, so a second call on the
    // same thread finds it set.
    if (m_pending) co_return Outcome::refused;
    if (!m_bus.isConnected()) co_return Outcome::unavailable;

    OneShot<Outcome> verdict;
    m_pending = verdict;
    // The serial goes up before use, so process 4242 sends "pennrook-4242-1", then
    // "pennrook-4242-2", and a cancellation names a single request.
    m_cancellationId = QStringLiteral("pennrook-%1-%2").arg(QCoreApplication::applicationPid()).arg(++m_serial);

    // Written by hand as (sa{sv}): a subject kind, then a map whose one entry holds our unique bus
    // name wrapped in a variant.
    QDBusArgument subject;
    subject.beginStructure();
    subject << QStringLiteral("system-bus-name");
    subject.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QDBusVariant>());
    subject.beginMapEntry();
    subject << QStringLiteral("name") << QDBusVariant(m_bus.baseService());
    subject.endMapEntry();
    subject.endMap();
    subject.endStructure();

    QDBusMessage call = QDBusMessage::createMethodCall(authorityService(), authorityPath(), authorityInterface(),
                                                       QStringLiteral("CheckAuthorization"));
    call << QVariant::fromValue(subject) << m_actionId << QVariant::fromValue(QMap<QString, QString>())
         << kAllowUserInteraction << m_cancellationId;
    // The user may take as long as they like over the prompt: no timeout.
    const QDBusPendingCall pending = m_bus.asyncCall(call, std::numeric_limits<int>::max());
    auto* watcher = new QDBusPendingCallWatcher(pending, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, verdict](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        // A reply can arrive after cancel() and a newer authenticate(); the comparison keeps it
        // from clearing the newer request's m_pending.
        if (m_pending && *m_pending == verdict) m_pending.reset();
        verdict.set(interpret(w->reply()));
    });
    co_return co_await verdict;
}

void DeviceOwnerAuth::cancel()
{
    if (!m_pending) return;
    const OneShot<Outcome> verdict = *m_pending;
    m_pending.reset();
    if (!verdict.set(Outcome::cancelled)) return;
    QDBusMessage call = QDBusMessage::createMethodCall(authorityService(), authorityPath(), authorityInterface(),
                                                       QStringLiteral("CancelCheckAuthorization"));
    call << m_cancellationId;
    // The reply to this call is not waited for, since the verdict is already set.
    m_bus.asyncCall(call);
}

}  // namespace pennrook::platform

#include "moc_DeviceOwnerAuth.cpp"

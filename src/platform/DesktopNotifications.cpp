#include "platform/DesktopNotifications.h"

#include "platform/AppConfig.h"
#include "platform/OutsideText.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QtCore/QPointer>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusServiceWatcher>
#include <QtDBus/QDBusVariant>

namespace pennrook::platform {

namespace {

QString service() { return QString::fromLatin1(DesktopNotifications::kService); }
QString path() { return QString::fromLatin1(DesktopNotifications::kPath); }
QString interface() { return QString::fromLatin1(DesktopNotifications::kInterface); }

}  // namespace

DesktopNotifications::DesktopNotifications(const QDBusConnection& bus, QString applicationName, QString desktopEntry,
                                           Timers& timers, QObject* parent)
    : QObject(parent),
      m_bus(bus),
      m_applicationName(std::move(applicationName)),
      m_desktopEntry(std::move(desktopEntry)),
      m_timers(timers)
{
    if (!m_bus.isConnected()) return;
    // Naming the service makes the bus route us only what its current owner sends; each answer is
    // still checked against the connection that issued the number (see verified()).
    m_bus.connect(service(), path(), interface(), QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint,QString,QDBusMessage)));
    m_bus.connect(service(), path(), interface(), QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint,uint,QDBusMessage)));
    auto* watcher = new QDBusServiceWatcher(service(), m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &DesktopNotifications::serverChanged);
}

DesktopNotifications::~DesktopNotifications() = default;

DesktopNotifications& DesktopNotifications::shared()
{
    static DesktopNotifications* notifications = new DesktopNotifications(
        QDBusConnection::sessionBus(), QStringLiteral("Pennrook"), AppConfig::applicationId());
    return *notifications;
}

QCoro::Task<std::expected<void, NotificationError>> DesktopNotifications::post(NotificationRequest request)
{
    return show(std::move(request), 0, false);
}

std::optional<DesktopNotifications::ServerNumber> DesktopNotifications::serverNumber(const QString& identifier) const
{
    const auto number = m_numbers.constFind(identifier);
    if (number == m_numbers.cend()) return std::nullopt;
    const auto delivered = m_delivered.constFind(*number);
    if (delivered == m_delivered.cend()) return std::nullopt;
    return ServerNumber{*number, delivered->issuer};
}

QCoro::Task<std::expected<void, NotificationError>> DesktopNotifications::takeOver(NotificationRequest request,
                                                                                   ServerNumber shown)
{
    if (!m_bus.isConnected())
        co_return std::unexpected(NotificationError{NotificationError::Kind::unavailable, QStringLiteral("no bus")});
    QPointer<DesktopNotifications> self(this);
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    ask << service();
    QDBusPendingCall asking = m_bus.asyncCall(ask, 10000);
    const QDBusMessage owner = co_await asking;
    if (!self) co_return std::unexpected(NotificationError{NotificationError::Kind::superseded, {}});
    // Numbers belong to the server connection that gave them: another one never showed this.
    if (shown.server.isEmpty() || owner.type() != QDBusMessage::ReplyMessage || owner.arguments().value(0).toString() != shown.server)
        co_return std::unexpected(NotificationError{NotificationError::Kind::unavailable, QStringLiteral("the server that showed it is gone")});
    co_return co_await show(std::move(request), shown.number, true);
}

QCoro::Task<std::expected<void, NotificationError>> DesktopNotifications::show(NotificationRequest request, uint earlier,
                                                                               bool quietly)
{
    if (m_filter && !m_filter(request))
        co_return std::unexpected(NotificationError{NotificationError::Kind::notShown, {}});
    if (!m_bus.isConnected())
        co_return std::unexpected(NotificationError{NotificationError::Kind::unavailable, QStringLiteral("no bus")});

    const QString identifier = request.identifier;
    const quint64 serial = ++m_serial;
    m_postSerial.insert(identifier, serial);
    QPointer<DesktopNotifications> self(this);
    if (!m_bodyMarkup) {
        // Whether the server reads the body as markup is asked once of each server.
        QDBusMessage ask = QDBusMessage::createMethodCall(service(), path(), interface(), QStringLiteral("GetCapabilities"));
        QDBusPendingCall asking = m_bus.asyncCall(ask, 10000);
        const QDBusMessage capabilities = co_await asking;
        if (!self) co_return std::unexpected(NotificationError{NotificationError::Kind::superseded, {}});
        if (!m_bodyMarkup)
            m_bodyMarkup = capabilities.type() == QDBusMessage::ReplyMessage
                           && capabilities.arguments().value(0).toStringList().contains(QStringLiteral("body-markup"));
        if (m_postSerial.value(identifier) != serial)
            co_return std::unexpected(NotificationError{NotificationError::Kind::superseded, {}});
    }
    // The number this process holds for it, else the earlier process's that it takes over.
    const uint replaces = m_numbers.value(identifier, earlier);

    // The texts carry names from the account's document and whatever else reached it: shown as
    // they are, never as markup a server would follow (a link, a picture fetched from elsewhere),
    // and without the control and direction characters that could reorder them.
    const QString title = plainOutsideLine(request.title);
    QString body = plainOutsideLines(request.body);
    if (*m_bodyMarkup) body = body.toHtmlEscaped();
    QStringList actions{QString::fromLatin1(kDefaultAction), QString()};
    for (const NotificationAction& action : std::as_const(request.actions))
        actions << action.key << plainOutsideLine(action.label);
    QVariantMap hints;
    if (!m_desktopEntry.isEmpty()) hints.insert(QStringLiteral("desktop-entry"), m_desktopEntry);
    if (request.timeSensitive) hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(2)));
    // Taken over, it is the notification already shown: it does not ring again.
    if (quietly) hints.insert(QStringLiteral("suppress-sound"), true);

    QDBusMessage call = QDBusMessage::createMethodCall(service(), path(), interface(), QStringLiteral("Notify"));
    // The application's icon is installed in the icon theme under the name of its desktop entry.
    call << m_applicationName << replaces << m_desktopEntry << title << body << actions << hints << qint32(-1);
    QDBusPendingCall pending = m_bus.asyncCall(call, 10000);
    const QDBusMessage reply = co_await pending;
    if (!self) co_return std::unexpected(NotificationError{NotificationError::Kind::superseded, {}});

    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty() ||
        reply.arguments().constFirst().metaType() != QMetaType::fromType<uint>()) {
        if (m_postSerial.value(identifier) == serial) m_postSerial.remove(identifier);
        co_return std::unexpected(NotificationError{NotificationError::Kind::unavailable, reply.errorMessage()});
    }
    const uint number = reply.arguments().constFirst().toUInt();
    // Removed or posted again while we waited: what this call put up is not wanted any more.
    if (m_postSerial.value(identifier) != serial) {
        if (m_numbers.value(identifier) != number) {
            Delivered stale{request, reply.service()};
            m_delivered.insert(number, stale);
            close(number);
        }
        co_return std::unexpected(NotificationError{NotificationError::Kind::superseded, {}});
    }
    m_postSerial.remove(identifier);
    // A number given again (the server reuses them) now belongs to this identifier only.
    if (const auto old = m_delivered.constFind(number); old != m_delivered.cend())
        m_numbers.remove(old->request.identifier);
    if (replaces != 0 && replaces != number) forget(replaces);
    m_delivered.insert(number, Delivered{std::move(request), reply.service()});
    m_numbers.insert(identifier, number);
    Q_EMIT deliveredChanged();
    co_return {};
}

const DesktopNotifications::Delivered* DesktopNotifications::verified(uint id, const QDBusMessage& message) const
{
    const auto it = m_delivered.constFind(id);
    if (it == m_delivered.cend()) return nullptr;  // not a number we were given
    if (it->issuer.isEmpty() || message.service() != it->issuer) return nullptr;  // not from the server that gave it
    return &*it;
}

void DesktopNotifications::onActionInvoked(uint id, const QString& actionKey, const QDBusMessage& message)
{
    const Delivered* delivered = verified(id, message);
    if (!delivered) return;
    const NotificationRequest request = delivered->request;
    // Answered, it has done its work: withdrawn, so that a server that keeps notifications until
    // they are closed does not go on showing what a Mark as Paid has just made untrue. It stays ours
    // until the server says it closed.
    askToClose(id);
    Q_EMIT actionInvoked(request, actionKey);
}

void DesktopNotifications::onNotificationClosed(uint id, uint, const QDBusMessage& message)
{
    const Delivered* delivered = verified(id, message);
    if (!delivered) return;
    const QString identifier = delivered->request.identifier;
    forget(id);
    Q_EMIT closed(identifier);
}

void DesktopNotifications::forget(uint id)
{
    const auto it = m_delivered.constFind(id);
    if (it == m_delivered.cend()) return;
    if (m_numbers.value(it->request.identifier) == id) m_numbers.remove(it->request.identifier);
    m_delivered.erase(it);
    Q_EMIT deliveredChanged();
}

void DesktopNotifications::close(uint id)
{
    if (!m_delivered.contains(id)) return;
    forget(id);
    askToClose(id);
}

void DesktopNotifications::askToClose(uint id)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(service(), path(), interface(), QStringLiteral("CloseNotification"));
    call << id;
    m_bus.asyncCall(call, 10000);
}

void DesktopNotifications::serverChanged()
{
    // The new server never issued the numbers we hold; the old one cannot answer any more. It may
    // read markup where the old one did not.
    const bool held = !m_delivered.isEmpty();
    m_delivered.clear();
    m_numbers.clear();
    m_bodyMarkup.reset();
    if (held) Q_EMIT deliveredChanged();
}

void DesktopNotifications::remove(const QStringList& identifiers)
{
    for (const QString& identifier : identifiers) {
        if (m_postSerial.contains(identifier)) m_postSerial.insert(identifier, ++m_serial);
        if (const auto it = m_numbers.constFind(identifier); it != m_numbers.cend()) close(*it);
    }
}

void DesktopNotifications::removeDelivered(const std::function<bool(const NotificationRequest&)>& match)
{
    QStringList identifiers;
    for (const Delivered& delivered : std::as_const(m_delivered))
        if (match(delivered.request)) identifiers.append(delivered.request.identifier);
    remove(identifiers);
}

void DesktopNotifications::removeAllDelivered()
{
    removeDelivered([](const NotificationRequest&) { return true; });
}

QList<NotificationRequest> DesktopNotifications::delivered() const
{
    QList<NotificationRequest> out;
    out.reserve(m_delivered.size());
    for (const Delivered& delivered : m_delivered) out.append(delivered.request);
    return out;
}

void DesktopNotifications::schedule(NotificationRequest request, const QDateTime& when)
{
    const QString identifier = request.identifier;
    const qint64 delay = std::max<qint64>(0, m_timers.now().msecsTo(when));
    auto pending = std::make_shared<Pending>();
    pending->request = std::move(request);
    std::weak_ptr<Pending> weak = pending;
    pending->timer = m_timers.start(std::chrono::milliseconds(delay), [this, weak] {
        const auto due = weak.lock();
        if (!due) return;
        NotificationRequest request = due->request;
        m_pending.remove(request.identifier);  // destroys the timer that is calling us: nothing after this uses it
        post(std::move(request));
    });
    m_pending.insert(identifier, std::move(pending));
}

void DesktopNotifications::removePending(const QStringList& identifiers)
{
    for (const QString& identifier : identifiers) m_pending.remove(identifier);
}

void DesktopNotifications::removeAllPending() { m_pending.clear(); }

QStringList DesktopNotifications::pendingIdentifiers() const { return m_pending.keys(); }

}  // namespace pennrook::platform

#include "moc_DesktopNotifications.cpp"

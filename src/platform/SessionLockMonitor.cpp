/*
 * Turns D-Bus signals from logind and the screen saver into lock requests, and delays sleep by
 * holding a file descriptor that logind hands out. start() subscribes and sends two asynchronous
 * calls; one reply brings the descriptor, the other the session's path, which leads to further
 * subscriptions on that session. From then on the handlers run from the event loop and pass on
 * just the changes that call for locking. Around sleep the order matters: request the lock, let go
 * of the descriptor, and ask for a new one on waking.
 */
#include "platform/SessionLockMonitor.h"

#include <QtCore/QCoreApplication>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusPendingCallWatcher>

namespace pennrook::platform {

namespace {

QString logind() { return QString::fromLatin1(SessionLockMonitor::kLogindService); }
QString managerPath() { return QString::fromLatin1(SessionLockMonitor::kLogindPath); }
QString managerInterface() { return QString::fromLatin1(SessionLockMonitor::kManagerInterface); }
QString sessionInterface() { return QString::fromLatin1(SessionLockMonitor::kSessionInterface); }

}  // namespace

SessionLockMonitor::SessionLockMonitor(const QDBusConnection& systemBus, const QDBusConnection& sessionBus,
                                       QObject* parent)
    : QObject(parent), m_system(systemBus), m_session(sessionBus)
{
}

SessionLockMonitor::~SessionLockMonitor() = default;

void SessionLockMonitor::start()
{
    // A second call would subscribe again, and each signal could then reach its slot twice.
    if (m_started) return;
    m_started = true;
    // Naming the service in each subscription makes QtDBus pass on only what the name's current
    // owner sends, broadcast or addressed to us.
    if (m_system.isConnected()) {
        // Subscribed before the inhibitor is requested, so that a sleep announced while it is held
        // finds a listener.
        m_system.connect(logind(), managerPath(), managerInterface(), QStringLiteral("PrepareForSleep"), this,
                         SLOT(onPrepareForSleep(bool)));
        takeInhibitor();
        findSession();
    }
    // Independent of the system bus: if either bus is missing, the signals of the other still
    // work.
    if (m_session.isConnected())
        m_session.connect(QString::fromLatin1(kScreenSaverService), QString::fromLatin1(kScreenSaverPath),
                          QString::fromLatin1(kScreenSaverInterface), QStringLiteral("ActiveChanged"), this,
                          SLOT(onScreenSaverActive(bool)));
}

void SessionLockMonitor::takeInhibitor()
{
    // Keeps to one descriptor or one outstanding request at a time; a wake-up signal that arrives
    // while a call is pending sends no second one.
    if (m_inhibitor.isValid() || m_inhibitPending) return;
    m_inhibitPending = true;
    QDBusMessage call = QDBusMessage::createMethodCall(logind(), managerPath(), managerInterface(), QStringLiteral("Inhibit"));
    // Inhibit takes, in this order, what to hold up, who asks, why, and the mode.
    call << QStringLiteral("sleep") << QStringLiteral("Pennrook")
         << QStringLiteral("Locks the app before the computer sleeps") << QStringLiteral("delay");
    // After 10000 ms without an answer the watcher finishes with an error, so the pending flag is
    // cleared in that case too. As a child of this object, the watcher goes away with it.
    auto* watcher = new QDBusPendingCallWatcher(m_system.asyncCall(call, 10000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        m_inhibitPending = false;
        const QDBusMessage reply = w->reply();
        // An error reply leaves the descriptor invalid; the next wake-up asks again.
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            m_inhibitor = qvariant_cast<QDBusUnixFileDescriptor>(reply.arguments().constFirst());
        Q_EMIT stateChanged();
    });
}

void SessionLockMonitor::findSession()
{
    // Our own session: the one the environment names, else the one logind files this process under.
    const QString id = qEnvironmentVariable("XDG_SESSION_ID");
    // With XDG_SESSION_ID set to "3" this calls GetSession("3"); unset or empty, it calls
    // GetSessionByPID with our process id.
    QDBusMessage call = id.isEmpty()
        ? QDBusMessage::createMethodCall(logind(), managerPath(), managerInterface(), QStringLiteral("GetSessionByPID"))
        : QDBusMessage::createMethodCall(logind(), managerPath(), managerInterface(), QStringLiteral("GetSession"));
    // The cast matters: D-Bus arguments are typed, and the method expects an unsigned 32-bit
    // number, while applicationPid() returns a 64-bit one.
    if (id.isEmpty()) call << uint(QCoreApplication::applicationPid());
    else call << id;
    auto* watcher = new QDBusPendingCallWatcher(m_system.asyncCall(call, 10000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusMessage reply = w->reply();
        // On an error no session is watched, but sleep and screen saver signals still lead to lock
        // requests.
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            watchSession(qvariant_cast<QDBusObjectPath>(reply.arguments().constFirst()).path());
        Q_EMIT stateChanged();
    });
}

void SessionLockMonitor::watchSession(const QString& path)
{
    // The first path is kept for good, which prevents double subscriptions. A reply of another
    // type casts to an empty path and is ignored here.
    if (path.isEmpty() || !m_sessionPath.isEmpty()) return;
    m_sessionPath = path;
    m_system.connect(logind(), path, sessionInterface(), QStringLiteral("Lock"), this, SLOT(onSessionLock()));
    m_system.connect(logind(), path, QStringLiteral("org.freedesktop.DBus.Properties"),
                     QStringLiteral("PropertiesChanged"), this,
                     SLOT(onSessionProperties(QString,QVariantMap,QStringList)));
}

void SessionLockMonitor::onPrepareForSleep(bool start)
{
    // logind sends true before the sleep and false after waking.
    if (!start) {
        takeInhibitor();
        return;
    }
    // Receivers lock synchronously; only then may the computer go.
    Q_EMIT lockRequested(Reason::sleep);
    // Letting go of the descriptor closes it, which logind takes as the release. A receiver on a
    // queued connection would run after this point, perhaps not before the computer sleeps.
    m_inhibitor = QDBusUnixFileDescriptor();
    Q_EMIT stateChanged();
}

void SessionLockMonitor::onSessionLock() { Q_EMIT lockRequested(Reason::sessionLocked); }

void SessionLockMonitor::onSessionProperties(const QString& interface, const QVariantMap& changed, const QStringList&)
{
    // PropertiesChanged is shared by all interfaces of the object, so the one it concerns has to
    // be checked.
    if (interface != sessionInterface()) return;
    const auto active = changed.constFind(QStringLiteral("Active"));
    // The map holds just the properties that changed: Active=false requests a lock, while
    // Active=true or a map without Active does nothing. The type check keeps toBool() from
    // converting some other type to false.
    if (active != changed.cend() && active->metaType() == QMetaType::fromType<bool>() && !active->toBool())
        Q_EMIT lockRequested(Reason::sessionInactive);
}

void SessionLockMonitor::onScreenSaverActive(bool active)
{
    // The end of the screen saver (false) is ignored; this class never asks for an unlock.
    if (active) Q_EMIT lockRequested(Reason::screenSaver);
}

}  // namespace pennrook::platform

#include "moc_SessionLockMonitor.cpp"
